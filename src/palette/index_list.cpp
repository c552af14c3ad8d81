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

// A part of a list, "N" or "A-B": its two ends as written, in either
// order; out_of_range when both are numbers and one is above 255.
list_fault parse_part(std::string_view part, int& from, int& to) {
    const std::size_t dash = part.find('-');
    const std::string_view first = part.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : part.substr(dash + 1);
    bool from_too_large = false, to_too_large = false;
    const bool from_ok = parse_number(first, from, from_too_large);
    const bool to_ok = parse_number(last, to, to_too_large);
    if (from_ok && to_ok) return list_fault::none;
    return (from_ok || from_too_large) && (to_ok || to_too_large) ? list_fault::out_of_range
                                                                  : list_fault::malformed;
}

// Calls use(part) for each part between commas; false as soon as it does.
template <typename Use>
bool each_part(std::string_view text, Use use) {
    for (;;) {
        const std::size_t comma = text.find(',');
        if (!use(text.substr(0, comma))) return false;
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// One side of a map: numbers and ranges, in the order written.
bool parse_sequence(std::string_view text, std::vector<int>& into, map_result& result) {
    if (text.empty()) {
        result.fault = map_fault::malformed;
        return false;
    }
    return each_part(text, [&](std::string_view part) {
        int from = 0, to = 0;
        const list_fault fault = parse_part(part, from, to);
        if (fault != list_fault::none) {
            result.fault =
                fault == list_fault::out_of_range ? map_fault::out_of_range : map_fault::malformed;
            result.bad_part = std::string(part);
            return false;
        }
        const int step = from <= to ? 1 : -1;
        for (int i = from;; i += step) {
            into.push_back(i);
            if (i == to) break;
        }
        return true;
    });
}

}  // namespace

map_result parse_index_map(std::string_view text) {
    map_result result;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || text.find('=', equals + 1) != std::string_view::npos) {
        result.fault = map_fault::malformed;
        result.bad_part = std::string(text);
        return result;
    }
    std::vector<int> old_entries, new_entries;
    if (!parse_sequence(text.substr(0, equals), old_entries, result) ||
        !parse_sequence(text.substr(equals + 1), new_entries, result)) {
        if (result.bad_part.empty()) result.bad_part = std::string(text);
        return result;
    }
    if (new_entries.size() != old_entries.size() && new_entries.size() != 1) {
        result.fault = map_fault::lengths_differ;
        result.bad_part = std::string(text);
        result.old_count = old_entries.size();
        result.new_count = new_entries.size();
        return result;
    }
    for (std::size_t i = 0; i < old_entries.size(); ++i)
        result.pairs.push_back({old_entries[i], new_entries[new_entries.size() == 1 ? 0 : i]});
    return result;
}

list_result parse_index_list(std::string_view text) {
    list_result result;
    if (text.empty()) {
        result.fault = list_fault::empty;
        return result;
    }
    each_part(text, [&](std::string_view part) {
        int low = 0, high = 0;
        result.fault = parse_part(part, low, high);
        if (result.fault == list_fault::none && low > high) result.fault = list_fault::malformed;
        if (result.fault != list_fault::none) {
            result.bad_part = std::string(part);
            return false;
        }
        for (int i = low; i <= high; ++i) result.indices.set(static_cast<std::size_t>(i));
        return true;
    });
    return result;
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
