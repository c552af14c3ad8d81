#include "console/message.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace zuk {
namespace {

// Formats one value by `directive`, a single conversion of printf's that takes it.
template <typename Value>
void append_printed(std::string& text, std::string_view directive, Value value) {
    char format[32];
    const std::size_t size = std::min(directive.size(), sizeof format - 1);
    std::memcpy(format, directive.data(), size);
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
struct simple_directive {
    bool simple = false;
    bool left = false;
    std::size_t width = 0;
    char letter = 0;
};

simple_directive simple_directive_of(std::string_view directive) {
    simple_directive found;
    std::size_t i = 1;
    if (i < directive.size() && directive[i] == '-') {
        found.left = true;
        ++i;
    }
    if (i < directive.size() && directive[i] == '0') return found;
    while (i < directive.size() && directive[i] >= '0' && directive[i] <= '9')
        found.width = found.width * 10 + static_cast<std::size_t>(directive[i++] - '0');
    while (i < directive.size() && (directive[i] == 'l' || directive[i] == 'z')) ++i;
    if (i + 1 != directive.size()) return found;
    found.letter = directive[i];
    found.simple =
        found.letter == 'd' || found.letter == 'i' || found.letter == 'u' || found.letter == 's';
    return found;
}

void append_padded(std::string& text, std::string_view value, const simple_directive& directive) {
    const std::size_t pad = directive.width > value.size() ? directive.width - value.size() : 0;
    if (!directive.left) text.append(pad, ' ');
    text.append(value);
    if (directive.left) text.append(pad, ' ');
}

template <typename Integer>
void append_integer(std::string& text, std::string_view directive, Integer value) {
    const simple_directive simple = simple_directive_of(directive);
    if (!simple.simple || simple.letter == 's') return append_printed(text, directive, value);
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

void message::put_value(std::string_view directive, int value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, unsigned value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, long value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, unsigned long value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, long long value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, unsigned long long value) {
    append_integer(text_, directive, value);
}
void message::put_value(std::string_view directive, double value) {
    append_printed(text_, directive, value);
}
void message::put_value(std::string_view directive, const char* value) {
    const simple_directive simple = simple_directive_of(directive);
    if (simple.simple && simple.letter == 's') return append_padded(text_, value, simple);
    append_printed(text_, directive, value);
}

}  // namespace zuk
