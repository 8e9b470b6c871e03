// The page's window against a page of the test's own, under Node.js: every
// turn's question, answers, tops and bar reach the page through the page's
// functions, the bar's timer fills it, 次の歌 draws and tells a new turn, and
// 終了 ends the quiz and it starts again. The page's functions here keep
// what they are given in a small model of the page, which the checks read.
#include "cases.h"
#include "page.h"
#include "shownturn.h"
#include "tform1.h"

#include <emscripten.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using checks::check;
using page::Element;
using page::Event;
using page::Key;

namespace {

struct Node
{
    std::string id;
    std::u16string text; // as set, before any appended children
    std::vector<std::pair<std::string, std::u16string>> children; // tag, text
    std::map<std::string, int> style;
    std::map<std::string, std::string> attributes;
    int value = 0;
    bool hidden = false;
    bool open = false;
};

struct Timer
{
    int number;
    int milliseconds;
    bool repeat;
    bool running;
};

std::vector<Node> nodes(3); // none, the document, the window
std::vector<std::pair<Element, Event>> listeners;
std::vector<Timer> timers;
Element focused = Element::none;
bool windowClosed = false;
int startsTold = 0; // the times the window told the loader it has started

Node &node(Element element)
{
    return nodes.at(static_cast<std::size_t>(element));
}

// Every write to the page, and those that wrote what was already there,
// which an idle page must never make.
int writes = 0;
std::vector<std::string> rewrites;

void written(Element element, bool same, const std::string &what)
{
    ++writes;
    if (same)
        rewrites.push_back(node(element).id + ": " + what);
}

Element named(const std::string &id)
{
    for (std::size_t i = 3; i < nodes.size(); ++i)
        if (nodes[i].id == id)
            return Element(i);
    nodes.push_back(Node{id, {}, {}, {}, {}, 0, false, false});
    return Element(nodes.size() - 1);
}

std::string ascii(const char *text, int length)
{
    return std::string(text, static_cast<std::size_t>(length));
}

// What an element shows: its text and its children's.
std::u16string shown(Element element)
{
    std::u16string text = node(element).text;
    for (const auto &[tag, child] : node(element).children)
        text += child;
    return text;
}

// The turn the page shows, as the turn check reads it, each line ending
// in the reading that screen readers are given.
std::vector<std::string> shownTurn()
{
    std::vector<std::string> lines{web::utf8(shown(named("VerseKami"))) + '\t'
                                   + web::utf8(shown(named("YomiKami")))};
    for (int k = 1; k <= quiz::slotCount; ++k) {
        const Element slot = named("LabelSimo" + std::to_string(k));
        const auto top = node(slot).style.find("--slot-top");
        lines.push_back((top == node(slot).style.end() ? "none" : std::to_string(top->second))
                        + '\t' + web::utf8(shown(named("VerseSimo" + std::to_string(k)))) + '\t'
                        + web::utf8(shown(named("YomiSimo" + std::to_string(k)))));
    }
    return lines;
}

// What telling the turn on show says: the question, then the answers, as
// they are recited.
std::string toldTurn()
{
    std::string told;
    for (const std::string &line : shownTurn())
        told += (told.empty() ? "" : "\n") + line.substr(line.rfind('\t') + 1);
    return told;
}

int bar()
{
    return node(named("ProgressBar")).value;
}

void fire(Element target, Event type)
{
    bool heard = false;
    for (const auto &[listening, event] : listeners)
        heard = heard || (listening == target && event == type);
    check(heard, "the window listens to an event it is sent", node(target).id);
    if (heard)
        page::onPageEvent(target, type);
}

void runTimer(int number)
{
    for (const Timer &timer : timers)
        if (timer.running && timer.number == number) {
            page::onPageTimer(number);
            return;
        }
}

bool ticking()
{
    for (const Timer &timer : timers)
        if (timer.running && timer.repeat && timer.milliseconds == quiz::answerbar::tickMilliseconds)
            return true;
    return false;
}

void fillTheBar(int ticks)
{
    for (const Timer &timer : std::vector<Timer>(timers))
        if (timer.running && timer.repeat)
            for (int i = 0; i < ticks; ++i)
                runTimer(timer.number);
}

} // namespace

// ---- The page's functions ----

namespace page::js {
extern "C" {
Element kotonami_by_id(const char *id, int length)
{
    return named(ascii(id, length));
}
// The page's body, and the strip's nine buttons.
Element kotonami_query(Element scope, const char *selector, int length, int index)
{
    if (scope == Element::document && ascii(selector, length) == "body")
        return named("body");
    if (node(scope).id == "MediaPlayer1" && ascii(selector, length) == ".player")
        return named("player" + std::to_string(index));
    return Element::none;
}
int kotonami_count(Element scope, const char *selector, int length)
{
    return node(scope).id == "MediaPlayer1" && ascii(selector, length) == ".player" ? 9 : 0;
}
Element kotonami_closest(Element, const char *, int)
{
    return Element::none;
}
Element kotonami_parent(Element)
{
    return Element::none;
}
Element kotonami_active()
{
    return focused == Element::none ? named("body") : focused;
}
bool kotonami_contains(Element outer, Element inner)
{
    return outer == inner;
}
void kotonami_set_text(Element element, const char16_t *text, int length)
{
    const std::u16string_view set(text, static_cast<std::size_t>(length));
    written(element, node(element).text == set && node(element).children.empty(), "its text");
    node(element).text.assign(set);
    node(element).children.clear();
}
void kotonami_append(Element parent, const char *tag, int tagLength, const char16_t *text,
                     int length)
{
    written(parent, false, "a child");
    node(parent).children.emplace_back(ascii(tag, tagLength),
                                       std::u16string(text, static_cast<std::size_t>(length)));
}
void kotonami_set_style(Element element, const char *name, int nameLength, int value)
{
    const auto style = node(element).style.find(ascii(name, nameLength));
    written(element, style != node(element).style.end() && style->second == value,
            ascii(name, nameLength) + " " + std::to_string(value));
    node(element).style[ascii(name, nameLength)] = value;
}
void kotonami_set_attribute(Element element, const char *name, int nameLength, const char *value,
                            int valueLength)
{
    written(element, false, {});
    node(element).attributes[ascii(name, nameLength)] = ascii(value, valueLength);
}
void kotonami_set_value(Element element, int value)
{
    written(element, node(element).value == value, "its value " + std::to_string(value));
    node(element).value = value;
}
void kotonami_set_hidden(Element element, bool hidden)
{
    // The model starts every element shown, so it cannot tell a rewrite.
    written(element, false, {});
    node(element).hidden = hidden;
}
bool kotonami_hidden(Element element)
{
    return node(element).hidden;
}
int kotonami_tab_index(Element)
{
    return 0;
}
void kotonami_set_tab_index(Element, int) { }
void kotonami_focus(Element element)
{
    focused = element;
}
void kotonami_show_modal(Element dialog)
{
    node(dialog).open = true;
}
void kotonami_close(Element dialog)
{
    node(dialog).open = false;
}
bool kotonami_open(Element dialog)
{
    return node(dialog).open;
}
Key kotonami_key(const char *, int)
{
    return Key::none;
}
Key kotonami_key_of(Element)
{
    return Key::none;
}
void kotonami_listen(Element target, Event type)
{
    listeners.emplace_back(target, type);
}
Element kotonami_event_target()
{
    return Element::none;
}
Key kotonami_event_key()
{
    return Key::none;
}
bool kotonami_event_alt()
{
    return false;
}
void kotonami_prevent_default() { }
void kotonami_stop_propagation() { }
bool kotonami_has_focus()
{
    return true;
}
bool kotonami_loaded()
{
    return true;
}
bool kotonami_media_matches(const char *, int)
{
    return false;
}
void kotonami_close_window()
{
    windowClosed = true;
}
void kotonami_keep_offline(const char *, int) { }
void kotonami_started()
{
    ++startsTold;
}
int kotonami_set_timer(int number, int milliseconds, bool repeat)
{
    timers.push_back(Timer{number, milliseconds, repeat, true});
    return static_cast<int>(timers.size());
}
void kotonami_clear_timer(int id)
{
    if (id > 0 && id <= static_cast<int>(timers.size()))
        timers[static_cast<std::size_t>(id - 1)].running = false;
}
}
} // namespace page::js

// ---- The checks ----

namespace {

void aTurnReachesThePage(const char *when)
{
    check(isDrawableTurn(shownTurn()), "the page shows a turn the quiz could draw, tops and all",
          when);
    check(bar() == 1, "the bar stands at 1 after a turn", when);
    // The question in its phrases, each ending in its spaces, with a place
    // to break between them.
    const auto &phrases = node(named("VerseKami")).children;
    bool whole = phrases.size() >= 7;
    for (std::size_t i = 0; whole && i < phrases.size(); ++i)
        whole = phrases[i].first == (i % 2 ? "wbr" : "span")
            && (i % 2 ? phrases[i].second.empty() : phrases[i].second.back() == u'\u3000');
    check(whole, "the question is its phrases, with a break between each two", when);
}

void told(const char *when)
{
    check(web::utf8(shown(named("announcer"))) == toldTurn(),
          "the turn is told: the question, then the answers, a line each", when);
}

} // namespace

// The clocks as a page reads them, held: the wall clock (Date.now) at WALL
// milliseconds, and the one a page reads for the high-resolution clock, the
// time since the load, at SINCE_LOAD (Node.js's hrtime here, the browser's
// performance.now on a page).
// clang-format off
EM_JS(void, holdClocks, (double wall, double sinceLoad), {
    Date.now = () => wall;
    process.hrtime = () => [Math.floor(sinceLoad / 1e3), (sinceLoad % 1e3) * 1e6];
    globalThis.performance.now = () => sinceLoad;
});
// clang-format on

namespace {

// The first turn of a page loaded anew and started with the clocks held.
// Each start is a window of its own on a page of its own, kept to the end,
// as the page's events find the last.
std::vector<std::string> firstTurn(double wall, double sinceLoad)
{
    static std::vector<std::unique_ptr<TForm1>> starts;
    nodes.resize(3);
    listeners.clear();
    timers.clear();
    focused = Element::none;
    holdClocks(wall, sinceLoad);
    starts.push_back(std::make_unique<TForm1>());
    return shownTurn();
}

// Devices of one class load the page alike: every start here is 350 ms
// after its load, and they differ only in the wall clock, by a
// millisecond, a second or a day. Each draws a first turn of its own; the
// same two clocks give the same turn, so nothing else tells them apart.
void startsDifferByTheWallClock()
{
    constexpr double lessonStart = 1797670800000.0; // a Tuesday morning in 2026, in Tokyo
    std::map<std::vector<std::string>, double> seen;
    std::string same;
    for (double offset : {0.0, 1.0, 2.0, 17.0, 1000.0, 60000.0, 86400000.0, 86400001.0}) {
        const auto turn = firstTurn(lessonStart + offset, 350.0);
        const auto [where, fresh] = seen.emplace(turn, offset);
        if (!fresh)
            same += (same.empty() ? "" : "; ")
                + std::to_string(static_cast<long long>(where->second)) + " ms and "
                + std::to_string(static_cast<long long>(offset)) + " ms";
    }
    check(same.empty(), "starts that differ only in the wall clock draw different first turns",
          "the same at " + same);
    check(firstTurn(lessonStart, 350.0) == firstTurn(lessonStart, 350.0),
          "starts with the same two clocks draw the same first turn");
}

} // namespace

int main()
{
    static TForm1 form;
    aTurnReachesThePage("the start");
    check(startsTold == 1, "the window tells the loader once that it has started, its question drawn",
          std::to_string(startsTold) + " times");
    check(shown(named("announcer")).empty(), "the first turn waits for the page to settle");
    check(focused == named("ButtonNX"), "次の歌 has the focus at the start");
    check(ticking(), "the bar's timer ticks every tick period of the quiz's");
    check(node(named("ProgressBar")).attributes["max"] == std::to_string(quiz::answerbar::maximum),
          "the page's bar runs to the quiz's maximum", node(named("ProgressBar")).attributes["max"]);

    // The load settles, and the first turn is told.
    for (const Timer &timer : std::vector<Timer>(timers))
        if (timer.running && !timer.repeat)
            runTimer(timer.number);
    told("the start");

    int writesBefore = writes;
    constexpr int toFull = quiz::answerbar::maximum - 1;
    fillTheBar(toFull - 1);
    check(bar() == toFull, "the ticks take the bar from 1 to one short of full",
          std::to_string(bar()));
    check(writes - writesBefore == toFull - 1, "each tick of a filling bar writes the bar once",
          std::to_string(writes - writesBefore) + " writes");
    fillTheBar(5);
    check(bar() == quiz::answerbar::maximum, "the bar stops full", std::to_string(bar()));
    // A page left open with its bar full writes nothing at all.
    writesBefore = writes;
    fillTheBar(600);
    check(writes == writesBefore, "a full bar's ticks write nothing to the page",
          std::to_string(writes - writesBefore) + " writes in a minute");

    const std::vector<std::string> before = shownTurn();
    for (int i = 0; i < 20 && shownTurn() == before; ++i)
        fire(named("ButtonNX"), Event::click);
    check(shownTurn() != before, "次の歌 draws a new turn");
    aTurnReachesThePage("次の歌");
    told("次の歌");

    fire(named("Button1"), Event::click);
    check(!ticking(), "終了 stops the bar");
    check(node(named("Form1")).hidden && !node(named("ended")).hidden && focused == named("again"),
          "終了 ends the quiz, with the focus on starting again");
    check(!windowClosed, "a tab's window is not closed");
    fire(named("again"), Event::click);
    check(!node(named("Form1")).hidden && node(named("ended")).hidden
              && focused == named("ButtonNX"),
          "starting again shows the quiz, with the focus on 次の歌");
    check(ticking(), "starting again starts the bar");
    aTurnReachesThePage("starting again");
    told("starting again");

    // The strip fails as a player with no device does; OK closes its box.
    fire(named("player4"), Event::click);
    check(node(named("errorbox")).open && focused == named("errorbox-ok"),
          "a button of the strip opens the error box, with the focus on OK");
    fire(named("errorbox-ok"), Event::click);
    check(!node(named("errorbox")).open, "OK closes the error box");

    // Nothing in all of this wrote what the page already had: a poem drawn
    // again, a slot that keeps its place or verse, a bar that stays.
    std::string which;
    for (const std::string &rewrite : rewrites)
        which += (which.empty() ? "" : "; ") + rewrite;
    check(rewrites.empty(), "nothing is written that the page already shows", which);

    startsDifferByTheWallClock();
    return checks::report("the page's window");
}
