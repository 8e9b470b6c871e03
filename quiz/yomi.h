// Each verse of the poem table as it is recited, for the ear.
#pragma once

#include "uta.h"

#include <string>
#include <string_view>

namespace quiz {

// The reading of entry `index` of the poem table, 1 to utaSize: in kana, in
// modern pronunciation, phrase by phrase as the entry, each phrase ending in
// one U+3000.
std::u16string_view yomi(int index);

// Stands in a reading for a run of kanji that `recite` was given no reading
// for.
inline constexpr char16_t unreadKanji = u'\uFFFC';

// A verse as it is recited: its historical kana in modern kana as they
// sound, each run of kanji read as the ruby that follows it in 《》
// (春日《かすが》), or as one unreadKanji where none follows; one U+3000
// after each phrase.
std::u16string recite(std::u16string_view verse);

} // namespace quiz
