// The word a user most likely meant, for "did you mean".
#pragma once

#include <span>
#include <string_view>

namespace zuk {

// The number of edits (a letter added, left out or changed, or two letters
// beside each other swapped) that make `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate nearest `word`, when it is near enough to be what was meant
// (at most 2 edits, and fewer than half of its letters); empty otherwise.
// A tie goes to the candidate listed first.
std::string_view nearest_word(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace zuk
