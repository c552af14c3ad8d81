#include "console/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zuk {
namespace {

// Formats one value by `spec`, a single conversion that takes it.
template <typename Value>
void append(std::string& text, std::string_view spec, Value value) {
    char format[32];
    const std::size_t size = std::min(spec.size(), sizeof format - 1);
    std::memcpy(format, spec.data(), size);
    format[size] = '\0';
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return;
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data() + at, static_cast<std::size_t>(length) + 1, format, value);
    text.pop_back();
}

}  // namespace

void message::put_fixed(std::string_view text) {
    // A conversion %% in the fixed text is one percent sign.
    for (std::size_t i = 0; i < text.size(); ++i) {
        text_ += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
}

void message::put_outside(const char* text) {
    const std::size_t size = std::strlen(text);
    outside_.push_back({text_.size(), size});
    text_.append(text, size);
}

void message::put_message(const message& inner) {
    for (const part& p : inner.outside_) outside_.push_back({text_.size() + p.at, p.size});
    text_ += inner.text_;
}

void message::put_value(std::string_view spec, int value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, unsigned value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, long value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, unsigned long value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, long long value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, unsigned long long value) {
    append(text_, spec, value);
}
void message::put_value(std::string_view spec, double value) { append(text_, spec, value); }
void message::put_value(std::string_view spec, const char* value) { append(text_, spec, value); }

}  // namespace zuk
