#include "tform1.h"

#include "answerbar.h"
#include "toolbar.h"

#include <string>
#include <utility>

namespace {

// The one window of the page, which the page's events are told to.
TForm1 *form = nullptr;

// The page's timers.
enum Timer : int { tick, settle };

} // namespace

void page::onPageEvent(page::Element target, page::Event type)
{
    form->pageEvent(target, type);
}

void page::onPageTimer(int number)
{
    form->timer(number);
}

TForm1::TForm1()
    : Form1(page::byId("Form1"))
    , m_questionReading(page::byId("YomiKami"))
    , m_question(page::byId("VerseKami"))
    , ProgressBar(page::byId("ProgressBar"))
    , ButtonNX(page::byId("ButtonNX"))
    , Button1(page::byId("Button1"))
    , MainMenu1(page::byId("MainMenu1"))
    , MediaPlayer1(page::byId("MediaPlayer1"))
    , m_announcer(page::byId("announcer"))
    , m_errorBox(page::byId("errorbox"))
    , m_errorOk(page::byId("errorbox-ok"))
    , m_ended(page::byId("ended"))
    , m_again(page::byId("again"))
    , m_menuBar(MainMenu1, ButtonNX)
{
    form = this;
    char slot[] = "LabelSimo0";
    char reading[] = "YomiSimo0";
    char verse[] = "VerseSimo0";
    for (int k = 1; k <= quiz::slotCount; ++k) {
        slot[sizeof slot - 2] = static_cast<char>('0' + k);
        reading[sizeof reading - 2] = static_cast<char>('0' + k);
        verse[sizeof verse - 2] = static_cast<char>('0' + k);
        m_slots[k - 1] = page::byId(slot);
        m_readings[k - 1] = page::byId(reading);
        m_verses[k - 1] = page::byId(verse);
    }

    using page::Event;
    for (const page::Element target : {ButtonNX, Button1, m_again, m_errorOk, MainMenu1})
        page::listen(target, Event::click);
    for (int i = 0, count = page::count(MediaPlayer1, ".player"); i < count; ++i)
        page::listen(page::query(MediaPlayer1, ".player", i), Event::click);
    page::listen(page::Element::document, Event::keyDown);
    page::listen(page::Element::document, Event::click);
    page::listen(page::Element::window, Event::focus);

    // The bar's range is the quiz's; the page's bar starts empty.
    page::setAttribute(ProgressBar, "max", quiz::answerbar::maximum);
    startTimer();
    FormCreate();
    focusNextWhereNothingHasIt();

    // The first question is told once the page has the focus and has
    // loaded (focused, loadSettled).
    if (page::loaded())
        pageLoaded();
    else
        page::listen(page::Element::window, Event::load);
    page::started();
}

void TForm1::pageEvent(page::Element target, page::Event type)
{
    using page::Event;
    if (type == Event::keyDown)
        keyDown();
    else if (type == Event::focus)
        focused();
    else if (type == Event::load)
        pageLoaded();
    else if (target == ButtonNX)
        ButtonNXClick();
    else if (target == Button1)
        Button1Click();
    else if (target == m_again)
        startAgain();
    else if (target == m_errorOk)
        page::close(m_errorBox);
    else if (target == MainMenu1)
        m_menuBar.clicked();
    else if (target == page::Element::document)
        m_menuBar.close();
    else if (type == Event::click)
        pressPlayerButton();
}

void TForm1::timer(int number)
{
    if (number == tick)
        TimerGameTimer();
    else
        loadSettled();
}

void TForm1::pageLoaded()
{
    // Kept for offline use, and installable, where the browser can; only
    // now, as a new worker fetches the whole site again, which would hold
    // up the first question.
    page::keepOffline("sw.js");
    // A screen reader takes in a page that has finished loading before it
    // says what a live region gets, and drops what came while the page was
    // still loading: the first question is told a moment after the load.
    constexpr int settleMilliseconds = 250;
    page::setTimer(settle, settleMilliseconds, false);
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

void TForm1::showTurn(quiz::Turn turn)
{
    // The page starts with nothing in its panels; after that, what a turn
    // leaves as it was (a slot's place or verse, the question when a poem
    // comes again) is not written again.
    const bool first = m_turn.question.empty();
    if (turn.question != m_turn.question) {
        showQuestion(turn.question, first);
        page::setText(m_questionReading, turn.questionReading);
    }
    for (int k = 0; k < quiz::slotCount; ++k) {
        const quiz::Slot &slot = turn.answers[k];
        const quiz::Slot &shown = m_turn.answers[k];
        // The arrangement in use maps the top to its own spacing.
        if (first || slot.top != shown.top)
            page::setStyleProperty(m_slots[k], "--slot-top", slot.top);
        if (first || slot.text != shown.text) {
            page::setText(m_verses[k], slot.text);
            page::setText(m_readings[k], slot.reading);
        }
    }
    showBar(turn.bar);
    m_turn = std::move(turn);
}

void TForm1::showBar(int position)
{
    // The bar keeps its position here, as the desktop's bar does, and is
    // written only when it moves: writing a progress element its own value
    // still costs the page a style pass, ten times a second for as long as
    // the page stays open.
    if (position == m_position)
        return;
    m_position = position;
    page::setValue(ProgressBar, m_position);
}

void TForm1::showQuestion(std::u16string_view question, bool first)
{
    // Each phrase with the ideographic spaces after it in an element of its
    // own, which the compact arrangements keep whole on a line, with a
    // place to break between phrases: the label's text is the question as
    // it stands.
    constexpr char16_t ideographicSpace = u'\u3000';
    if (!first)
        page::setText(m_question, {});
    std::size_t at = 0;
    while (at < question.size()) {
        std::size_t end = question.find(ideographicSpace, at);
        if (end == std::u16string_view::npos)
            end = question.size();
        while (end < question.size() && question[end] == ideographicSpace)
            ++end;
        if (at > 0)
            page::append(m_question, "wbr");
        page::append(m_question, "span", question.substr(at, end - at));
        at = end;
    }
}

void TForm1::announceTurn()
{
    // The question, then the answers in slot order, a line each, as they
    // are recited; a polite live region has screen readers say it once
    // they are done speaking.
    std::u16string told = m_turn.questionReading;
    for (const quiz::Slot &slot : m_turn.answers)
        (told += u'\n') += slot.reading;
    page::setText(m_announcer, told);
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
    const page::Element active = page::activeElement();
    if (!page::isHidden(Form1) && active == page::query(page::Element::document, "body"))
        page::focus(ButtonNX);
}

void TForm1::focused()
{
    focusNextWhereNothingHasIt();
    // The first question is told once the page has the focus and has
    // loaded, whichever comes last.
    if (!m_turnTold && !page::isHidden(Form1) && m_loaded && page::hasFocus())
        announceTurn();
}

void TForm1::TimerGameTimer()
{
    showBar(quiz::answerbar::ticked(m_position));
}

void TForm1::startTimer()
{
    m_timer = page::setTimer(tick, quiz::answerbar::tickMilliseconds, true);
}

void TForm1::Button1Click()
{
    page::clearTimer(m_timer);
    m_timer = 0;
    m_menuBar.close();
    // An installed app's window closes, where the browser allows it; a tab
    // the user opened cannot be closed by its page, so the page says the
    // quiz has ended and offers to start again.
    if (page::mediaMatches("(display-mode: standalone)"))
        page::closeWindow();
    page::setHidden(Form1, true);
    page::setHidden(m_ended, false);
    page::focus(m_again);
}

void TForm1::startAgain()
{
    page::setHidden(m_ended, true);
    page::setHidden(Form1, false);
    page::focus(ButtonNX);
    startTimer();
    // The same run goes on: its random source is seeded already.
    showTurn(quiz::drawTurn(m_random));
    announceTurn();
}

void TForm1::pressPlayerButton()
{
    // No medium is ever opened, so every button of the strip fails as the
    // player does with no device; the quiz goes on behind the box.
    page::showModal(m_errorBox);
    page::focus(m_errorOk);
}

void TForm1::keyDown()
{
    if (page::isOpen(m_errorBox) || !page::isHidden(m_ended))
        return;
    if (!m_menuBar.keyDown())
        toolbar::keyDown();
}
