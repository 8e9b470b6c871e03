// The hundred poems of the anthology, each cut into its upper and lower verse.
#pragma once

#include <string_view>

namespace quiz {

inline constexpr int poemCount = 100;
inline constexpr int utaSize = 2 * poemCount;

// Entry `index` of the table, 1 to utaSize: poem n has its upper verse at
// 2n - 1 and its lower verse at 2n. Every phrase ends in one U+3000.
std::u16string_view uta(int index);

} // namespace quiz
