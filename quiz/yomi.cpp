// How a verse is recited, from the verse as it is written: a synthesizer
// reads historical kana letter by letter and guesses a kanji's reading, so
// what it is handed is written for the ear, in modern kana as reciters say
// it. The rules are those of modern kana; a few words the rules would
// misread are listed with them.
#include "yomi.h"

#include <array>

namespace quiz {
namespace {

constexpr char16_t ideographicSpace = u'\u3000';

bool isHiragana(char16_t c)
{
    return c >= u'ぁ' && c <= u'ゖ';
}

struct Spelling
{
    std::u16string_view written;
    std::u16string_view recited;
};

// Words that the rules below would misread, as they stand in the table's
// kana, and how they are recited; then the pairs of kana recited as one
// long sound. The first that a verse's kana begin with is taken.
constexpr std::array spellings = {
    // Words that begin inside a phrase, whose first kana the rule for ハ行
    // inside a word would turn to わ, い, う, え or お: 人 and 一
    // (いまひとたび, わが身ひとつ, いでそよひとを), 経る, 干す, 外, 文,
    // 吹く, 更け, 速み, 隙, 干ぬ, and the place 松帆.
    Spelling{u"ひと", u"ひと"},
    Spelling{u"よにふる", u"よにふる"},
    Spelling{u"ほす", u"ほす"},
    Spelling{u"ほか", u"ほか"},
    Spelling{u"ふみ", u"ふみ"},
    Spelling{u"ふく", u"ふく"},
    Spelling{u"ふけ", u"ふけ"},
    Spelling{u"はやみ", u"はやみ"},
    Spelling{u"ひま", u"ひま"},
    Spelling{u"まだひぬ", u"まだひぬ"},
    Spelling{u"まつほ", u"まつほ"},
    // を that begins or stands inside a word, not the particle: 惜し, 萎る.
    Spelling{u"をし", u"おし"},
    Spelling{u"しをる", u"しおる"},
    // む of a verb at a phrase's end, not the auxiliary: 住む, 摘む.
    Spelling{u"すむ", u"すむ"},
    Spelling{u"つむ", u"つむ"},
    // つて voiced in a compound, which modern kana writes づ too: 人づて.
    Spelling{u"づて", u"づて"},
    // The pillow word that reciters say as written.
    Spelling{u"ちはやぶる", u"ちはやぶる"},
    // In katakana, as a synthesizer would read いまはた as いま and the
    // particle は.
    Spelling{u"いまはたおなじ", u"いまハタおなじ"},
    // Pairs of kana recited as one long sound.
    Spelling{u"てふ", u"ちょう"},
    Spelling{u"けふ", u"きょう"},
    Spelling{u"あふ", u"おう"},
};

// One kana of historical kana as it is recited: `initial` where it begins
// a phrase, `next` the character written after it.
char16_t modern(char16_t c, bool initial, char16_t next)
{
    switch (c) {
    case u'ゐ':
        return u'い';
    case u'ゑ':
        return u'え';
    case u'ぢ':
        return u'じ';
    case u'づ':
        return u'ず';
    // ハ行 inside a word, and the particle は, as they sound.
    case u'は':
        return initial ? c : u'わ';
    case u'ひ':
        return initial ? c : u'い';
    case u'ふ':
        return initial ? c : u'う';
    case u'へ':
        return initial ? c : u'え';
    case u'ほ':
        return initial ? c : u'お';
    // The particle を keeps its letter, which every synthesizer reads お;
    // at a word's start it is お.
    case u'を':
        return initial ? u'お' : c;
    // The auxiliary む (らむ, けむ, なむ) as reciters say it, at a
    // phrase's end or before と.
    case u'む':
        return !initial && (next == ideographicSpace || next == u'と') ? u'ん' : c;
    default:
        return c;
    }
}

// The first of the spellings that `rest` begins with, if any.
const Spelling *spelledAt(std::u16string_view rest)
{
    for (const Spelling &spelling : spellings) {
        if (rest.substr(0, spelling.written.size()) == spelling.written)
            return &spelling;
    }
    return nullptr;
}

} // namespace

std::u16string recite(std::u16string_view verse)
{
    std::u16string out;
    bool initial = true;
    std::size_t at = 0;
    while (at < verse.size()) {
        const char16_t c = verse[at];
        if (c == ideographicSpace) {
            // One space after each phrase: a second is no phrase.
            if (!out.empty() && out.back() != ideographicSpace)
                out += c;
            ++at;
            initial = true;
            continue;
        }
        if (!isHiragana(c)) {
            std::size_t end = at;
            while (end < verse.size() && !isHiragana(verse[end]) && verse[end] != ideographicSpace
                   && verse[end] != u'《')
                ++end;
            const bool ruby = end < verse.size() && verse[end] == u'《';
            const std::size_t close = ruby ? verse.find(u'》', end) : verse.npos;
            if (close != verse.npos) {
                out += verse.substr(end + 1, close - end - 1);
                at = close + 1;
            } else {
                out += unreadKanji;
                // A ruby left open reads as nothing to the verse's end.
                at = ruby ? verse.size() : end;
            }
            initial = false;
            continue;
        }
        if (const Spelling *word = spelledAt(verse.substr(at))) {
            out += word->recited;
            at += word->written.size();
        } else {
            out += modern(c, initial, at + 1 < verse.size() ? verse[at + 1] : ideographicSpace);
            ++at;
        }
        initial = false;
    }
    return out;
}

} // namespace quiz
