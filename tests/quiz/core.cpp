// The quiz core's tests: the poem table and its readings, the bar, the turn
// and its draws, and long runs of them. Plain C++, built natively and with
// emscripten, so that one source checks the core wherever it runs; a case
// runs alone by its name (unit_core turn_draws_in_order), --list names them.
#include "answerbar.h"
#include "audited.h"
#include "cases.h"
#include "chisquare.h"
#include "randomsource.h"
#include "turn.h"
#include "utf8.h"
#include "uta.h"
#include "yomi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

using namespace quiz;

using checks::check;
using checks::Registered;
using web::utf8;

namespace {

constexpr char16_t ideographicSpace = u'\u3000';

std::string number(int n)
{
    return std::to_string(n);
}

// The phrases of a verse, without the spaces after them.
std::vector<std::u16string_view> phrases(std::u16string_view verse)
{
    std::vector<std::u16string_view> out;
    std::size_t at = 0;
    while (at < verse.size()) {
        std::size_t end = verse.find(ideographicSpace, at);
        if (end == verse.npos)
            end = verse.size();
        if (end > at)
            out.push_back(verse.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Entry index of every text in the table, to tell which entry a slot shows.
int entryOf(std::u16string_view text)
{
    static const std::map<std::u16string_view, int> index = [] {
        std::map<std::u16string_view, int> map;
        for (int i = 1; i <= utaSize; ++i)
            map.emplace(uta(i), i);
        return map;
    }();
    const auto it = index.find(text);
    return it == index.end() ? 0 : it->second;
}

// The poem of the lower verse in each slot.
std::array<int, slotCount> poemsIn(const Turn &turn)
{
    std::array<int, slotCount> poems{};
    for (int k = 0; k < slotCount; ++k)
        poems[k] = entryOf(turn.answers[k].text) / 2;
    return poems;
}

int slotsHolding(const Turn &turn, std::u16string_view text)
{
    int count = 0;
    for (const Slot &slot : turn.answers)
        count += slot.text == text ? 1 : 0;
    return count;
}

// ---- The poem table ----

struct Entry
{
    const char *row;
    int index;
    std::u16string_view text;
};

const Registered tableEntries{"table_entries", [] {
    const Entry rows[] = {
        {"1, first upper verse", 1, u"秋の田の　かり穂の庵の　苫をあらみ　"},
        {"2, first lower verse", 2, u"わが衣手は　露にぬれつつ　"},
        {"60, poem 30's lower verse", 60, u"あかつきばかり　うきものはなし　"},
        {"128, the iteration mark", 128, u"あらはれわたる　瀬々の網代木　"},
        {"130, two spaces at the end", 130, u"恋にくちなむ　名こそをしけれ　　"},
        {"199, last upper verse", 199, u"ももしきや　ふるき軒ばの　しのぶにも　"},
        {"200, last lower verse", 200, u"なほあまりある　昔なりけり　"},
    };
    for (const Entry &row : rows)
        check(uta(row.index) == row.text, "the entry reads as the anthology has it", row.row);
}};

// The verses that once read otherwise than the anthology's standard text,
// each with the slip it held: the entry reads as it does now, and the slip
// is found nowhere in the table, in this row or any other.
const Registered tableMended{"table_mended", [] {
    struct Mended
    {
        const char *row;
        int index;
        std::u16string_view text;
        std::u16string_view slip;
    };
    const Mended rows[] = {
        {"12, poem 6's lower verse, ぞ…ける", 12, u"白きを見れば　夜ぞ更けにける　",
         u"夜ぞ更けにけり"},
        {"17, poem 9's upper verse, historical づ", 17, u"花の色は　うつりにけりな　いたづらに　",
         u"いたずらに"},
        {"35, poem 18's upper verse, historical へ", 35, u"すみの江の　岸による波　よるさへや　",
         u"よるさえや"},
        {"47, poem 24's upper verse, historical へ", 47, u"このたびは　ぬさもとりあへず　手向山　",
         u"とりあえず"},
        {"49, poem 25's upper verse, historical づ", 49, u"名にしおはば　逢坂山の　さねかづら　",
         u"さねかずら"},
        {"56, poem 28's lower verse, historical へ", 56, u"人めも草も　枯れぬと思へば　",
         u"思えば"},
        {"75, poem 38's upper verse, historical ひ", 75, u"忘らるる　身をば思はず　ちかひてし　",
         u"ちかいてし"},
        {"91, poem 46's upper verse, 絶え is たえ", 91, u"由良のとを　わたる舟人　かぢをたえ　",
         u"かぢをたへ"},
        {"102, poem 51's lower verse, historical ひ", 102, u"さしもしらじな　燃ゆる想ひを　",
         u"想いを"},
        {"140, poem 70's lower verse, historical づ", 140, u"いづこもおなじ　秋の夕ぐれ　",
         u"いずこも"},
        {"153, poem 77's upper verse, せかるる", 153, u"瀬をはやみ　岩にせかるる　滝川の　",
         u"せかかる"},
        {"164, poem 82's lower verse, 憂き with its き", 164, u"憂きにたへぬは　涙なりけり　",
         u"憂にたへ"},
        {"176, poem 88's lower verse, 恋ひ with its ひ", 176, u"みをつくしてや　恋ひわたるべき　",
         u"恋わたる"},
        {"178, poem 89's lower verse, 忍ぶる with its ぶ", 178, u"忍ぶることの　弱りもぞする　",
         u"忍ること"},
        {"198, poem 99's lower verse, historical ふ", 198, u"世を思ふゆゑに　物思ふ身は　",
         u"物思う"},
    };
    for (const Mended &row : rows) {
        check(uta(row.index) == row.text, "the mended entry reads as it does now", row.row);
        for (int i = 1; i <= utaSize; ++i)
            check(uta(i).find(row.slip) == std::u16string_view::npos,
                  "the slip is found nowhere in the table",
                  std::string(row.row) + ", entry " + number(i));
    }
}};

const Registered tableStructure{"table_structure", [] {
    std::set<std::u16string_view> seen;
    for (int i = 1; i <= utaSize; ++i) {
        const std::u16string_view entry = uta(i);
        const std::string where = "entry " + number(i);
        const auto spaces = std::count(entry.begin(), entry.end(), ideographicSpace);
        check(entry.size() >= 12 && entry.size() <= 21, "12 to 21 characters", where);
        check(spaces == (i % 2 == 1 || i == 130 ? 3 : 2),
              "three ideographic spaces above and two below (130: three)", where);
        check(!entry.empty() && entry.back() == ideographicSpace, "ends in U+3000", where);
        check(entry.find(u' ') == entry.npos, "no ASCII space", where);
        check(entry.find(u"\u3000\u3000") == (i == 130 ? entry.size() - 2 : entry.npos),
              "two spaces in a row only at the end of entry 130", where);
        check(seen.insert(entry).second, "no two entries alike", where);
    }
}};

// Guards every character of the table at once: any edit to it changes this.
const Registered tableFingerprint{"table_fingerprint", [] {
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t characters = 0;
    for (int i = 1; i <= utaSize; ++i) {
        const std::u16string_view entry = uta(i);
        characters += entry.size();
        for (char16_t c : entry)
            hash = (hash ^ c) * 0x100000001b3u;
        hash = (hash ^ 0u) * 0x100000001b3u;
    }
    check(characters == 3228, "the table holds 3228 characters", number(int(characters)));
    check(hash == 0x37972b416e4962f1u, "the table's fingerprint");
}};

// ---- The readings ----

bool isKana(char16_t c)
{
    return (c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヶ');
}

// Every verse has a reading in kana alone, phrase by phrase as the verse,
// with none of the letters that historical kana has and modern kana not.
const Registered readingsStructure{"readings_structure", [] {
    for (int i = 1; i <= utaSize; ++i) {
        const std::u16string_view reading = yomi(i);
        const std::string where = "entry " + number(i) + " " + utf8(reading);
        check(!reading.empty() && reading.back() == ideographicSpace, "ends in U+3000", where);
        check(reading.find(u"\u3000\u3000") == reading.npos, "one space after each phrase",
              where);
        // (std::ranges is not in every emscripten's libc++.)
        check(std::all_of(reading.begin(), reading.end(),
                          [](char16_t c) { return isKana(c) || c == ideographicSpace; }),
              "kana alone", where);
        check(std::none_of(reading.begin(), reading.end(),
                           [](char16_t c) {
                               return c == u'ゐ' || c == u'ゑ' || c == u'ヰ' || c == u'ヱ';
                           }),
              "no letter of historical kana", where);
        check(phrases(reading).size() == phrases(uta(i)).size(), "as many phrases as the verse",
              where);
    }
}};

// Where `reading` falls short of `written` as the rules recite it, phrase by
// phrase, each run of kanji standing for one or more kana; empty where it
// does not.
std::string readingFault(std::u16string_view written, std::u16string_view reading)
{
    const std::u16string pattern = recite(written);
    const std::vector<std::u16string_view> wanted = phrases(pattern);
    const std::vector<std::u16string_view> given = phrases(reading);
    if (wanted.size() != given.size())
        return number(int(given.size())) + " phrases, not " + number(int(wanted.size()));
    // Whether `text` is `shape`, an unreadKanji in it standing for one or more kana.
    const auto fits = [](auto &self, std::u16string_view shape, std::u16string_view text) -> bool {
        if (shape.empty())
            return text.empty();
        if (shape.front() != unreadKanji)
            return !text.empty() && text.front() == shape.front()
                && self(self, shape.substr(1), text.substr(1));
        for (std::size_t taken = 1; taken <= text.size(); ++taken) {
            if (self(self, shape.substr(1), text.substr(taken)))
                return true;
        }
        return false;
    };
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        if (!fits(fits, wanted[k], given[k])) {
            std::u16string shown(wanted[k]);
            std::replace(shown.begin(), shown.end(), unreadKanji, u'＊');
            return "phrase " + number(int(k + 1)) + " " + utf8(given[k]) + " is not "
                + utf8(shown) + " (＊ a kanji's reading)";
        }
    }
    return {};
}

// The readings as they were typed by hand hold, entry by entry, the kana
// each verse is written with, recited by the rules: a historical kana
// left in, a mora dropped or added outside a kanji, or a neighbour's
// reading is told, with its entry and phrase.
const Registered readingsFollowTheRules{"readings_follow_the_rules", [] {
    for (int i = 1; i <= utaSize; ++i) {
        const std::string fault = readingFault(uta(i), auditedReadings[i - 1]);
        check(fault.empty(), "the reading holds the verse's kana as recited",
              "entry " + number(i) + ": " + fault);
    }
}};

// The check above, on readings with one fault each, and on two that are
// right; the faults are those a hand makes.
const Registered readingFaultsTold{"reading_faults_told", [] {
    const std::tuple<const char *, int, std::u16string_view, bool> rows[] = {
        {"right", 26, u"こいぞつもりて　ふちとなりぬる　", true},
        {"right, katakana for a kanji", 33, u"ちはやぶる　かみよもきかず　タツタがわ　", true},
        {"a historical kana left in", 26, u"こひぞつもりて　ふちとなりぬる　", false},
        {"a particle left as は", 2, u"わがころもでは　つゆにぬれつつ　", false},
        {"the auxiliary む left in", 6, u"ながながしよを　ひとりかもねむ　", false},
        {"a mora dropped", 26, u"こいぞつもて　ふちとなりぬる　", false},
        {"a mora added", 26, u"こいぞつもりてに　ふちとなりぬる　", false},
        {"a kanji read as nothing", 1, u"あきのの　かりほのいおの　とまをあらみ　", false},
        {"a neighbour's reading", 26, u"みだれそめにし　われならなくに　", false},
        {"a phrase missing", 26, u"こいぞつもりて　", false},
    };
    for (const auto &[row, index, reading, right] : rows)
        check(readingFault(uta(index), reading).empty() == right,
              right ? "a right reading passes" : "a faulty reading is told", row);
}};

// The rules on verses of their own: a kanji's ruby read, a kanji without
// one left to a check, a ruby left open ending the verse.
const Registered recitedByTheRules{"recited_by_the_rules", [] {
    const std::tuple<const char *, std::u16string_view, std::u16string_view> rows[] = {
        {"ruby", u"春日《かすが》なる　", u"かすがなる　"},
        {"no ruby", u"春日なる　", u"\uFFFCなる　"},
        {"てふ, は, む", u"恋すてふ　わが名はまだき　とどめむ　", u"\uFFFCすちょう　わが\uFFFCわまだき　とどめん　"},
        {"a ruby left open", u"秋《あき", u"\uFFFC"},
        {"two spaces, one phrase", u"名《な》こそをしけれ　　", u"なこそおしけれ　"},
    };
    for (const auto &[row, verse, recited] : rows)
        check(recite(verse) == recited, "the verse is recited by the rules",
              std::string(row) + ": " + utf8(recite(verse)));
}};

// What the program recites is what was typed by hand and checked, entry
// by entry.
const Registered readingsAsAudited{"readings_as_audited", [] {
    for (int i = 1; i <= utaSize; ++i)
        check(yomi(i) == auditedReadings[i - 1], "the verse is recited as audited",
              "entry " + number(i) + ": " + utf8(yomi(i)) + ", not "
                  + utf8(auditedReadings[i - 1]));
}};

// The readings that a synthesizer, given the verse as it is written, says
// otherwise than a reciter, one row for each kind of difference.
const Registered readingsRecited{"readings_recited", [] {
    const Entry rows[] = {
        {"2, the particle は as わ", 2, u"わがころもでわ　つゆにぬれつつ　"},
        {"4, てふ as ちょう, 天 as あま", 4, u"ころもほすちょう　あまのかぐやま　"},
        {"6, the auxiliary む as ん", 6, u"ながながしよを　ひとりかもねん　"},
        {"13, 天の原 and 春日", 13, u"あまのはら　ふりさけみれば　かすがなる　"},
        {"16, いふ as いう", 16, u"よをうじやまと　ひとわいうなり　"},
        {"20, あふ坂 as おうさか", 20, u"しるもしらぬも　おうさかのせき　"},
        {"21, 八十島 as やそしま", 21, u"わたのはら　やそしまかけて　こぎいでぬと　"},
        {"23, かよひ路 as かよいじ", 23, u"あまつかぜ　くものかよいじ　ふきとじよ　"},
        {"24, を as お within a word, む as ん", 24, u"おとめのすがた　しばしとどめん　"},
        {"27, 誰 as たれ", 27, u"みちのくの　しのぶもじずり　たれゆえに　"},
        {"33, たつた in katakana, not たった", 33, u"ちはやぶる　かみよもきかず　タツタがわ　"},
        {"39, はた in katakana, not the particle", 39, u"わびぬれば　いまハタおなじ　なにわなる　"},
        {"70, 花 in katakana, not は + なぞ", 70, u"ハナぞむかしの　かににおいける　"},
        {"87, あふ as the reciter's おう", 87, u"おうことの　たえてしなくわ　なかなかに　"},
        {"89, 思ほえで as おもおえで", 89, u"あわれとも　いうべきひとわ　おもおえで　"},
        {"114, 夜半 as よわ", 114, u"くもがくれにし　よわのつきかな　"},
        {"122, けふ, 九重 and にほひ", 122, u"きょうここのえに　においぬるかな　"},
        {"177, 玉の緒 as たまのお", 177, u"たまのおよ　たえなばたえね　ながらえば　"},
    };
    for (const Entry &row : rows)
        check(yomi(row.index) == row.text, "the verse is read as it is recited", row.row);
}};

// ---- The bar ----

const Registered barTick{"bar_tick", [] {
    namespace bar = answerbar;
    const std::array<std::tuple<const char *, int, int>, 4> rows = {{
        {"empty", bar::minimum, bar::minimum + 1},
        {"fresh question", bar::minimum + 1, bar::minimum + 2},
        {"one short of full", bar::maximum - 1, bar::maximum},
        {"full stays full", bar::maximum, bar::maximum},
    }};
    for (const auto &[row, position, expected] : rows)
        check(bar::ticked(position) == expected, "a tick moves the bar one step", row);
}};

// A question shows the bar at 1; the ticks after it, one each tick period,
// fill it within ten seconds, the last of them just under ten seconds after
// the question (9.9 s: one tick period short), and any number of later
// ticks leave it full. The bar's figures are checked here, once.
const Registered barFills{"bar_fills_just_under_ten_seconds", [] {
    namespace bar = answerbar;
    check(bar::maximum == 100, "the bar runs to 100");
    check(bar::tickMilliseconds == 100, "the bar ticks every 100 ms");
    int position = bar::ticked(bar::emptied());
    check(position == 1, "a question leaves the bar at 1");
    int ticks = 0;
    while (position < bar::maximum) {
        position = bar::ticked(position);
        ++ticks;
    }
    const int milliseconds = ticks * bar::tickMilliseconds;
    check(milliseconds < 10000 && milliseconds >= 10000 - bar::tickMilliseconds,
          "the bar fills just under ten seconds after the question", number(milliseconds));
    for (int tick = 0; tick < 100000; ++tick)
        position = bar::ticked(position);
    check(position == bar::maximum, "a full bar stays full");
}};

// ---- The turn ----

// Every combination of legal draws gives a legal turn, which a screen
// reader is given recited.
const Registered turnEveryLegalTurn{"turn_every_legal_turn", [] {
    // The layout's own figures: the slots' tops, and the wrong answers'
    // places around their base, from the middle out.
    constexpr std::array<int, slotCount> offsets = {0, 2, -2, 4, -4, 6, -6, 8};
    int turns = 0;
    for (int RandKami = 1; RandKami <= poemCount; ++RandKami) {
        const int ans = 2 * RandKami;
        const SimoRange range = simoRange(ans);
        for (int Simo = range.first; Simo <= range.last; Simo += 2) {
            for (int Kesi = 1; Kesi <= slotCount; ++Kesi) {
                ++turns;
                const Turn turn = makeTurn(RandKami, Simo, Kesi);
                const std::string where = number(RandKami) + "/" + number(Simo) + "/" + number(Kesi);
                const std::u16string_view question = turn.question;
                const std::u16string_view spoken = turn.questionReading;
                check(question.substr(0, questionPrefix.size()) == questionPrefix
                          && question.substr(questionPrefix.size()) == uta(ans - 1),
                      "the question is the poem's upper verse after its word", where);
                check(spoken.substr(0, questionPrefix.size()) == questionPrefix
                          && spoken.substr(questionPrefix.size()) == yomi(ans - 1),
                      "the question is recited as its upper verse's reading", where);
                check(turn.bar == 1, "a turn leaves the bar at 1", where);
                for (int k = 1; k <= slotCount; ++k) {
                    const Slot &slot = turn.answers[k - 1];
                    const int entry = entryOf(slot.text);
                    const std::string at = where + " slot " + number(k);
                    check(slot.top == 30 + 50 * (k - 1), "the slot stands at its top", at);
                    check(entry != 0 && entry % 2 == 0, "the slot shows a lower verse", at);
                    check(slot.reading == yomi(entry), "the slot is recited as its verse", at);
                    if (k == Kesi)
                        check(entry == ans, "the right answer in its slot", at);
                    else
                        check(entry == Simo + offsets[k - 1] && entry >= 2 && entry <= 98,
                              "the wrong answers from the middle out around the base", at);
                }
            }
        }
    }
    check(turns == 100 * 25 * 8, "every poem, base and slot is a turn", number(turns));
}};

// Wrong answers come from poems 18 to 49 for an early poem and from poems 1
// to 32 for a later one; the right answer still stands in just one slot
// whenever the poem itself lies outside that window.
const Registered turnWrongAnswersByBranch{"turn_wrong_answers_by_branch", [] {
    struct Row
    {
        const char *row;
        int RandKami, firstSimo, lastSimo, firstPoem, lastPoem;
    };
    const Row rows[] = {
        {"poem 1", 1, 42, 90, 18, 49},
        {"poem 24, ans 48", 24, 42, 90, 18, 49},
        {"poem 25, ans 50", 25, 8, 56, 1, 32},
        {"poem 100", 100, 8, 56, 1, 32},
    };
    for (const Row &row : rows) {
        const SimoRange range = simoRange(2 * row.RandKami);
        check(range.first == row.firstSimo && range.last == row.lastSimo,
              "the base's range by the poem's half", row.row);
        int lowest = poemCount;
        int highest = 1;
        for (int Simo = range.first; Simo <= range.last; Simo += 2) {
            for (int Kesi = 1; Kesi <= slotCount; ++Kesi) {
                const Turn turn = makeTurn(row.RandKami, Simo, Kesi);
                const auto poems = poemsIn(turn);
                for (int k = 0; k < slotCount; ++k) {
                    if (k + 1 == Kesi)
                        continue;
                    lowest = std::min(lowest, poems[k]);
                    highest = std::max(highest, poems[k]);
                }
                if (row.RandKami < row.firstPoem || row.RandKami > row.lastPoem)
                    check(slotsHolding(turn, uta(2 * row.RandKami)) == 1,
                          "the right answer in just one slot", row.row);
            }
        }
        check(lowest == row.firstPoem && highest == row.lastPoem,
              "the wrong answers' poems span the window", row.row);
    }
}};

// Poem 30 with Simo 56 (m = 28): the wrong answers are poems 25 to 32, laid
// out from the middle outwards, poem 30's own in slot 4. Nothing removes it.
const Registered turnRightAnswerAlsoAmongWrongOnes{"turn_right_answer_also_among_wrong_ones", [] {
    const std::array<std::tuple<const char *, int, int>, 3> rows = {{
        {"Kesi 1: twice", 1, 2},
        {"Kesi 4: over its own copy", 4, 1},
        {"Kesi 8: twice", 8, 2},
    }};
    for (const auto &[row, Kesi, copies] : rows) {
        const Turn turn = makeTurn(30, 56, Kesi);
        std::array<int, slotCount> expected = {28, 29, 27, 30, 26, 31, 25, 32};
        expected[Kesi - 1] = 30;
        check(poemsIn(turn) == expected, "the slots' poems", row);
        check(slotsHolding(turn, u"あかつきばかり　うきものはなし　") == copies,
              "the right answer's copies", row);
        check(turn.question == u"問題　　　ありあけの　つれなく見えし　別れより　", "the question",
              row);
    }
}};

// Plays the given draws back and records the ranges asked for.
struct ScriptedDraws
{
    std::vector<int> values;
    std::vector<std::pair<int, int>> asked;

    int operator()(int low, int high)
    {
        asked.emplace_back(low, high);
        return values.at(asked.size() - 1);
    }
};

// The draws come in the order poem, base, slot, each over its own range.
const Registered turnDrawsInOrder{"turn_draws_in_order", [] {
    struct Row
    {
        const char *row;
        int RandKami, half, Kesi, low, high;
    };
    const Row rows[] = {
        {"poem 24: base from 42..90", 24, 21, 8, 21, 45},
        {"poem 25: base from 8..56", 25, 28, 1, 4, 28},
    };
    for (const Row &row : rows) {
        ScriptedDraws draws{{row.RandKami, row.half, row.Kesi}, {}};
        const Turn turn = drawTurn(draws);
        const std::vector<std::pair<int, int>> asked = {{1, 100}, {row.low, row.high}, {1, 8}};
        check(draws.asked == asked, "poem, base and slot drawn in order over their ranges",
              row.row);
        check(turn == makeTurn(row.RandKami, 2 * row.half, row.Kesi), "the turn of those draws",
              row.row);
    }
}};

// Chi-square against a uniform spread over exactly each range, on a fixed
// seed. A range one off at either end leaves a value unseen or shows one
// that cannot be, and fails by far.
const Registered turnDrawsAreUniform{"turn_draws_are_uniform", [] {
    constexpr int turns = 200000;
    RandomSource random(20191017);
    std::vector<int> poems(poemCount + 1), early(46), late(29), slots(slotCount + 1);
    std::vector<int> drawn;
    bool inRange = true;
    const auto recording = [&](int low, int high) { return drawn.emplace_back(random(low, high)); };
    for (int i = 0; i < turns && inRange; ++i) {
        drawn.clear();
        drawTurn(recording);
        const int poem = drawn.at(0), base = drawn.at(1), slot = drawn.at(2);
        inRange = poem >= 1 && poem <= poemCount && slot >= 1 && slot <= slotCount
            && (poem <= 24 ? base >= 21 && base <= 45 : base >= 4 && base <= 28);
        if (!inRange)
            break;
        ++poems[poem];
        ++slots[slot];
        ++(poem <= 24 ? early : late)[base];
    }
    check(inRange, "every draw lies in its range");
    // Critical values at p = 0.001 for 99, 24 and 7 degrees of freedom.
    check(chiSquare(poems, 1, 100) < 148.23, "the poem is drawn uniformly");
    check(chiSquare(early, 21, 45) < 51.18, "the base is drawn uniformly, poems 1 to 24");
    check(chiSquare(late, 4, 28) < 51.18, "the base is drawn uniformly, poems 25 to 100");
    check(chiSquare(slots, 1, 8) < 24.32, "the slot is drawn uniformly");
}};

// ---- Long runs, without waiting in real time ----

// A seed of the run's own, said so that a failure can be run again:
// KOTONAMI_SEED=N replays run N.
std::uint_fast32_t runSeed()
{
    const char *given = std::getenv("KOTONAMI_SEED");
    const std::uint_fast32_t seed = given && *given
        ? static_cast<std::uint_fast32_t>(std::strtoul(given, nullptr, 10))
        : std::random_device()();
    std::printf("the long run's seed: %lu (KOTONAMI_SEED=%lu runs it again)\n",
                static_cast<unsigned long>(seed), static_cast<unsigned long>(seed));
    return seed;
}

// A million turns drawn by a seeded random source keep every invariant and
// reach every turn there is.
const Registered longrunMillionTurns{"longrun_million_turns", [] {
    // Slot texts are views into the table, so an entry is known by where its
    // text starts.
    std::unordered_map<const char16_t *, int> entryAt;
    for (int i = 1; i <= utaSize; ++i)
        entryAt.emplace(uta(i).data(), i);

    RandomSource random(runSeed());
    std::vector<int> drawn;
    const auto recording = [&](int low, int high) { return drawn.emplace_back(random(low, high)); };
    std::set<std::tuple<int, int, int>> seen;
    // What a turn drew and showed; said only where it fails, as a million
    // of them would otherwise cost more than the turns.
    const auto failedAt = [](const char *what, int n) {
        check(false, what, "turn " + number(n));
    };
    for (int n = 0; n < 1000000; ++n) {
        drawn.clear();
        const Turn turn = drawTurn(recording);
        if (drawn.size() != 3)
            return failedAt("three draws a turn", n);
        const int RandKami = drawn[0];
        const int Simo = 2 * drawn[1];
        const int Kesi = drawn[2];
        const int ans = 2 * RandKami;
        // The base of the wrong answers, from the other half of the anthology.
        const bool legal = RandKami >= 1 && RandKami <= poemCount && Kesi >= 1
            && Kesi <= slotCount && (ans >= 50 ? Simo >= 8 && Simo <= 56 : Simo >= 42 && Simo <= 90);
        if (!legal)
            return failedAt("legal draws", n);
        seen.emplace(RandKami, Simo, Kesi);
        const std::u16string_view question = turn.question;
        if (question.substr(0, questionPrefix.size()) != questionPrefix
            || question.substr(questionPrefix.size()) != uta(ans - 1) || turn.bar != 1)
            return failedAt("the question and the bar", n);
        for (int k = 1; k <= slotCount; ++k) {
            const Slot &slot = turn.answers[k - 1];
            const auto found = entryAt.find(slot.text.data());
            const int entry = found == entryAt.end() ? 0 : found->second;
            const bool right = k == Kesi
                ? entry == ans
                : entry == Simo + simoOffsets[k - 1] && entry >= 2 && entry <= 98;
            if (!right || slot.top != yr(k) || slot.text != uta(entry))
                return failedAt("each slot's verse and top", n);
        }
    }
    // Every poem, every base on its side and every slot for the right answer:
    // 100 × 25 × 8 turns, each drawn about fifty times in a million.
    check(seen.size() == std::size_t(100 * 25 * 8), "every turn there is was drawn",
          number(int(seen.size())));
}};

// A hundred thousand ticks keep the bar's rule: it fills from empty a step a
// tick, and then stays full.
const Registered longrunHundredThousandTicks{"longrun_hundred_thousand_ticks", [] {
    int position = answerbar::emptied();
    check(position == answerbar::minimum, "an emptied bar is empty");
    int full = 0;
    for (int tick = 1; tick <= 100000; ++tick) {
        const int next = answerbar::ticked(position);
        const bool rises = position < answerbar::maximum && next == position + 1;
        const bool stays = position == answerbar::maximum && next == answerbar::maximum;
        if (!check(rises || stays, "a tick rises a step or stays full",
                   "tick " + number(tick) + ": from " + number(position) + " to " + number(next)))
            return;
        if (next == answerbar::maximum && full == 0)
            full = tick;
        position = next;
    }
    check(full == answerbar::maximum - answerbar::minimum, "the bar fills a step a tick",
          number(full));
}};

} // namespace

int main(int argc, char **argv)
{
#ifdef __EMSCRIPTEN__
    return checks::runCases("the core, on WebAssembly", argc, argv);
#else
    return checks::runCases("the core", argc, argv);
#endif
}
