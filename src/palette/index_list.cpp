#include "palette/index_list.h"

#include <charconv>

namespace zuk {
namespace {

// A colour index: a whole number of at most nine digits, nothing else, and
// not above 255; `too_large` says a longer run of digits or a larger number.
bool parse_number(std::string_view text, int& value, bool& too_large) {
    if (text.empty() || text.size() > 9) {
        too_large =
            text.size() > 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
        return false;
    }
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size()) return false;
    too_large = value > 255;
    return !too_large;
}

}  // namespace

list_result parse_index_list(std::string_view text) {
    list_result result;
    if (text.empty()) {
        result.fault = list_fault::empty;
        return result;
    }
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const std::size_t dash = part.find('-');
        const std::string_view first = part.substr(0, dash);
        const std::string_view last =
            dash == std::string_view::npos ? first : part.substr(dash + 1);
        int low = 0;
        int high = 0;
        bool low_too_large = false;
        bool high_too_large = false;
        const bool low_ok = parse_number(first, low, low_too_large);
        const bool high_ok = parse_number(last, high, high_too_large);
        if (!low_ok || !high_ok || low > high) {
            result.fault = (low_too_large || high_too_large) && (low_ok || low_too_large) &&
                                   (high_ok || high_too_large)
                               ? list_fault::out_of_range
                               : list_fault::malformed;
            result.bad_part = std::string(part);
            return result;
        }
        for (int i = low; i <= high; ++i) result.indices.set(static_cast<std::size_t>(i));
        if (comma == std::string_view::npos) return result;
        text.remove_prefix(comma + 1);
    }
}

std::string index_list_text(const index_set& indices) {
    std::string text;
    for (std::size_t i = 0; i < indices.size();) {
        if (!indices.test(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < indices.size() && indices.test(end + 1)) ++end;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
        if (end > i) text += '-' + std::to_string(end);
        i = end + 1;
    }
    return text;
}

}  // namespace zuk
