#include "tform1.h"

#include "answerbar.h"
#include "toolbar.h"
#include "turn.h"

#include <emscripten/bind.h>
#include <emscripten/eventloop.h>
#include <string>

using emscripten::val;

namespace {

// The one window of the page, for the event handlers below.
TForm1 *form = nullptr;

val byId(const val &document, const char *id)
{
    return document.call<val>("getElementById", val(id));
}

// The page's events reach the window through these, which the bindings at
// the end hand to the page as functions.
void onNext(val)
{
    form->ButtonNXClick();
}
void onQuit(val)
{
    form->Button1Click();
}
void onAgain(val)
{
    form->startAgain();
}
void onPlayer(val)
{
    form->pressPlayerButton();
}
void onErrorOk(val)
{
    form->closeErrorBox();
}
void onKeyDown(val event)
{
    form->keyDown(event);
}
void onMenuClick(val event)
{
    form->menuClicked(event);
}
void onPageClick(val event)
{
    form->pageClicked(event);
}
void onFocus(val)
{
    form->focused();
}
void onTick(void *)
{
    form->TimerGameTimer();
}
void onLoaded(val)
{
    form->pageLoaded();
}
void onSettled(void *)
{
    form->loadSettled();
}
// A page that cannot keep itself for offline use still plays.
void onNoOffline(val) { }

void listen(const val &target, const char *type, const char *handler)
{
    target.call<void>("addEventListener", val(type), val::module_property(handler));
}

std::u16string toString(std::u16string_view text)
{
    return std::u16string(text);
}

} // namespace

EMSCRIPTEN_BINDINGS(kotonami)
{
    emscripten::function("onNext", &onNext);
    emscripten::function("onQuit", &onQuit);
    emscripten::function("onAgain", &onAgain);
    emscripten::function("onPlayer", &onPlayer);
    emscripten::function("onErrorOk", &onErrorOk);
    emscripten::function("onKeyDown", &onKeyDown);
    emscripten::function("onMenuClick", &onMenuClick);
    emscripten::function("onPageClick", &onPageClick);
    emscripten::function("onFocus", &onFocus);
    emscripten::function("onLoaded", &onLoaded);
    emscripten::function("onNoOffline", &onNoOffline);
}

TForm1::TForm1()
    : m_document(val::global("document"))
    , Form1(byId(m_document, "Form1"))
    , LabelKami(byId(m_document, "LabelKami"))
    , ProgressBar(byId(m_document, "ProgressBar"))
    , ButtonNX(byId(m_document, "ButtonNX"))
    , m_announcer(byId(m_document, "announcer"))
    , m_errorBox(byId(m_document, "errorbox"))
    , m_ended(byId(m_document, "ended"))
    , m_menuBar(byId(m_document, "MainMenu1"), ButtonNX)
{
    form = this;
    for (int k = 1; k <= quiz::slotCount; ++k)
        m_slots.push_back(byId(m_document, ("LabelSimo" + std::to_string(k)).c_str()));

    listen(ButtonNX, "click", "onNext");
    listen(byId(m_document, "Button1"), "click", "onQuit");
    listen(byId(m_document, "again"), "click", "onAgain");
    listen(byId(m_document, "errorbox-ok"), "click", "onErrorOk");
    listen(byId(m_document, "MainMenu1"), "click", "onMenuClick");
    const val players = m_document.call<val>("querySelectorAll", val("#MediaPlayer1 .player"));
    for (int i = 0; i < players["length"].as<int>(); ++i)
        listen(players[i], "click", "onPlayer");
    listen(m_document, "keydown", "onKeyDown");
    listen(m_document, "click", "onPageClick");
    const val window = val::global("window");
    listen(window, "focus", "onFocus");

    startTimer();
    FormCreate();
    focusNextWhereNothingHasIt();

    // The first question is told once the page has the focus and has
    // loaded (focused, loadSettled).
    if (m_document["readyState"].as<std::string>() == "complete")
        pageLoaded();
    else
        listen(window, "load", "onLoaded");
}

void TForm1::pageLoaded()
{
    // Kept for offline use, and installable, where the browser can; only
    // now, as a new worker fetches the whole site again, which would hold
    // up the first question.
    keepOffline();
    // A screen reader takes in a page that has finished loading before it
    // says what a live region gets, and drops what came while the page was
    // still loading: the first question is told a moment after the load.
    constexpr double settleMilliseconds = 250;
    emscripten_set_timeout(&onSettled, settleMilliseconds, nullptr);
}

void TForm1::keepOffline()
{
    const val navigator = val::global("navigator");
    if (!navigator["serviceWorker"].isUndefined())
        navigator["serviceWorker"]
            .call<val>("register", val("sw.js"))
            .call<void>("catch", val::module_property("onNoOffline"));
}

void TForm1::FormCreate()
{
    m_random.seedFromClock();
    ButtonNXClick();
}

void TForm1::ButtonNXClick()
{
    showTurn(quiz::drawTurn(m_random));
    // The first question waits for the focus; every later one is told as
    // it is drawn.
    if (m_turnTold)
        announceTurn();
}

void TForm1::showTurn(const quiz::Turn &turn)
{
    showQuestion(turn.question);
    for (int k = 0; k < quiz::slotCount; ++k) {
        const quiz::Slot &slot = turn.answers[k];
        // The arrangement in use maps the top to its own spacing.
        m_slots[k]["style"].call<void>("setProperty", val("--slot-top"),
                                       val(std::to_string(slot.top)));
        m_slots[k].set("textContent", val(toString(slot.text)));
    }
    m_position = turn.bar;
    ProgressBar.set("value", val(m_position));
}

void TForm1::showQuestion(std::u16string_view question)
{
    // Each phrase with the ideographic spaces after it in an element of its
    // own, which the compact arrangements keep whole on a line, with a
    // place to break between phrases: the label's text is the question as
    // it stands.
    constexpr char16_t ideographicSpace = u'\u3000';
    LabelKami.set("textContent", val(std::string()));
    std::size_t at = 0;
    while (at < question.size()) {
        std::size_t end = question.find(ideographicSpace, at);
        if (end == std::u16string_view::npos)
            end = question.size();
        while (end < question.size() && question[end] == ideographicSpace)
            ++end;
        if (at > 0)
            LabelKami.call<void>("append", m_document.call<val>("createElement", val("wbr")));
        val phrase = m_document.call<val>("createElement", val("span"));
        phrase.set("textContent", val(toString(question.substr(at, end - at))));
        LabelKami.call<void>("append", phrase);
        at = end;
    }
}

void TForm1::announceTurn()
{
    // The question, then the answers in slot order, a line each; a polite
    // live region has screen readers say it once they are done speaking.
    std::u16string text = LabelKami["textContent"].as<std::u16string>();
    for (const val &slot : m_slots)
        text += u'\n' + slot["textContent"].as<std::u16string>();
    m_announcer.set("textContent", val(text));
    m_turnTold = true;
}

void TForm1::loadSettled()
{
    m_loaded = true;
    focused();
}

void TForm1::focusNextWhereNothingHasIt()
{
    // When the window becomes active the focus is on 次の歌. The page asks
    // for it with autofocus, which a browser may skip (on a reload, say).
    const val active = m_document["activeElement"];
    if (!Form1["hidden"].as<bool>()
        && (active.isNull() || active.strictlyEquals(m_document["body"])))
        ButtonNX.call<void>("focus");
}

void TForm1::focused()
{
    focusNextWhereNothingHasIt();
    // The first question is told once the page has the focus and has
    // loaded, whichever comes last.
    if (!m_turnTold && !Form1["hidden"].as<bool>() && m_loaded && m_document.call<bool>("hasFocus"))
        announceTurn();
}

void TForm1::TimerGameTimer()
{
    // The bar's position lives here as on the desktop, where the bar keeps
    // it; the element shows it.
    m_position = quiz::answerbar::ticked(m_position);
    ProgressBar.set("value", val(m_position));
}

void TForm1::startTimer()
{
    m_timer = static_cast<int>(emscripten_set_interval(&onTick, 100, nullptr));
}

void TForm1::Button1Click()
{
    emscripten_clear_interval(m_timer);
    m_timer = 0;
    m_menuBar.close();
    // An installed app's window closes, where the browser allows it; a tab
    // the user opened cannot be closed by its page, so the page says the
    // quiz has ended and offers to start again.
    const val window = val::global("window");
    if (window.call<val>("matchMedia", val("(display-mode: standalone)"))["matches"].as<bool>())
        window.call<void>("close");
    Form1.set("hidden", val(true));
    m_ended.set("hidden", val(false));
    byId(m_document, "again").call<void>("focus");
}

void TForm1::startAgain()
{
    m_ended.set("hidden", val(true));
    Form1.set("hidden", val(false));
    ButtonNX.call<void>("focus");
    startTimer();
    // The same run goes on: its random source is seeded already.
    showTurn(quiz::drawTurn(m_random));
    announceTurn();
}

void TForm1::pressPlayerButton()
{
    // No medium is ever opened, so every button of the strip fails as the
    // player does with no device; the quiz goes on behind the box.
    m_errorBox.call<void>("showModal");
    byId(m_document, "errorbox-ok").call<void>("focus");
}

void TForm1::closeErrorBox()
{
    m_errorBox.call<void>("close");
}

void TForm1::menuClicked(val event)
{
    m_menuBar.clicked(event);
}

void TForm1::pageClicked(val)
{
    m_menuBar.close();
}

void TForm1::keyDown(val event)
{
    if (m_errorBox["open"].as<bool>() || !m_ended["hidden"].as<bool>())
        return;
    if (!m_menuBar.keyDown(event))
        toolbar::keyDown(m_document, event);
}
