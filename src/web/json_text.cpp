#include "web/json_text.h"

#include <cmath>
#include <cstdio>

namespace zuk {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when there is none:
// shortest forms only, no surrogates, nothing past U+10FFFF.
std::size_t utf8_length(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

void json_text::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (empty_.empty()) return;
    if (!empty_.back()) text_ += ',';
    empty_.back() = false;
}

json_text& json_text::open(char bracket) {
    separate();
    text_ += bracket;
    empty_.push_back(true);
    return *this;
}

json_text& json_text::close(char bracket) {
    text_ += bracket;
    empty_.pop_back();
    return *this;
}

json_text& json_text::begin_object() { return open('{'); }
json_text& json_text::end_object() { return close('}'); }
json_text& json_text::begin_array() { return open('['); }
json_text& json_text::end_array() { return close(']'); }

json_text& json_text::key(std::string_view name) {
    string(name);
    text_ += ':';
    after_key_ = true;
    return *this;
}

json_text& json_text::string(std::string_view bytes) {
    separate();
    text_ += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            const std::size_t length = utf8_length(bytes, i);
            if (length > 0) {
                text_.append(bytes.substr(i, length));
                i += length;
                continue;
            }
        }
        if (byte == '"' || byte == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(byte);
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            text_ += escaped;
        } else {
            text_ += static_cast<char>(byte);
        }
        ++i;
    }
    text_ += '"';
    return *this;
}

json_text& json_text::number(std::int64_t value) {
    separate();
    text_ += std::to_string(value);
    return *this;
}

json_text& json_text::number(double value, int decimals) {
    separate();
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    text_ += digits;
    return *this;
}

json_text& json_text::boolean(bool value) {
    separate();
    text_ += value ? "true" : "false";
    return *this;
}

json_text& json_text::null() {
    separate();
    text_ += "null";
    return *this;
}

}  // namespace zuk
