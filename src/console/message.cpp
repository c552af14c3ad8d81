#include "console/message.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace zuk {
namespace {

// Formats one value by `spec`, a single conversion that takes it, as printf does.
template <typename Value>
void append_printed(std::string& text, std::string_view spec, Value value) {
    char format[32];
    const std::size_t size = std::min(spec.size(), sizeof format - 1);
    std::memcpy(format, spec.data(), size);
    format[size] = '\0';
    char shown[64];
    const int length = std::snprintf(shown, sizeof shown, format, value);
    if (length <= 0) return;
    if (static_cast<std::size_t>(length) < sizeof shown) {
        text.append(shown, static_cast<std::size_t>(length));
        return;
    }
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data() + at, static_cast<std::size_t>(length) + 1, format, value);
    text.pop_back();
}

// A conversion of at most a width and the flag '-' (%d, %-14s, %10llu),
// which is put together by hand, as printf would, without its cost: the
// lines of list are millions.
struct simple_spec {
    bool simple = false;
    bool left = false;
    std::size_t width = 0;
    char letter = 0;
};

simple_spec simple_spec_of(std::string_view spec) {
    simple_spec found;
    std::size_t i = 1;
    if (i < spec.size() && spec[i] == '-') {
        found.left = true;
        ++i;
    }
    if (i < spec.size() && spec[i] == '0') return found;
    while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9')
        found.width = found.width * 10 + static_cast<std::size_t>(spec[i++] - '0');
    while (i < spec.size() && (spec[i] == 'l' || spec[i] == 'z')) ++i;
    if (i + 1 != spec.size()) return found;
    found.letter = spec[i];
    found.simple =
        found.letter == 'd' || found.letter == 'i' || found.letter == 'u' || found.letter == 's';
    return found;
}

void append_padded(std::string& text, std::string_view value, const simple_spec& spec) {
    const std::size_t pad = spec.width > value.size() ? spec.width - value.size() : 0;
    if (!spec.left) text.append(pad, ' ');
    text.append(value);
    if (spec.left) text.append(pad, ' ');
}

template <typename Integer>
void append_integer(std::string& text, std::string_view spec, Integer value) {
    const simple_spec simple = simple_spec_of(spec);
    if (!simple.simple || simple.letter == 's') return append_printed(text, spec, value);
    char digits[24];
    // As printf takes the value: %u as unsigned, %d as signed.
    const auto shown =
        simple.letter == 'u'
            ? std::to_chars(digits, digits + sizeof digits, std::make_unsigned_t<Integer>(value))
            : std::to_chars(digits, digits + sizeof digits, std::make_signed_t<Integer>(value));
    append_padded(text, std::string_view(digits, static_cast<std::size_t>(shown.ptr - digits)),
                  simple);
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

void message::put_value(std::string_view spec, int value) { append_integer(text_, spec, value); }
void message::put_value(std::string_view spec, unsigned value) {
    append_integer(text_, spec, value);
}
void message::put_value(std::string_view spec, long value) { append_integer(text_, spec, value); }
void message::put_value(std::string_view spec, unsigned long value) {
    append_integer(text_, spec, value);
}
void message::put_value(std::string_view spec, long long value) {
    append_integer(text_, spec, value);
}
void message::put_value(std::string_view spec, unsigned long long value) {
    append_integer(text_, spec, value);
}
void message::put_value(std::string_view spec, double value) { append_printed(text_, spec, value); }
void message::put_value(std::string_view spec, const char* value) {
    const simple_spec simple = simple_spec_of(spec);
    if (simple.simple && simple.letter == 's') return append_padded(text_, value, simple);
    append_printed(text_, spec, value);
}

}  // namespace zuk
