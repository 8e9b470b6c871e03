// The quiz's window as a web page: the page's own elements, found by the
// names the desktop window gives its components, filled and wired here.
#pragma once

#include "menubar.h"
#include "page.h"
#include "randomsource.h"
#include "turn.h"

#include <array>
#include <string>

class TForm1
{
public:
    // Finds the page's elements, wires their events, starts the timer,
    // draws the first question and tells the page's loader it has started.
    TForm1();
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    // Seeds the random source and draws a question.
    void FormCreate();
    // "次の歌": one question turn.
    void ButtonNXClick();
    // "終了": ends the quiz.
    void Button1Click();
    // One tick of the answer-time bar.
    void TimerGameTimer();

    // What the page tells the window: an event on one of its elements, and
    // its timers going off.
    void pageEvent(page::Element target, page::Event type);
    void timer(int number);

private:
    void startAgain();
    void pressPlayerButton();
    void keyDown();
    void focused();
    void pageLoaded();
    void loadSettled();
    void focusNextWhereNothingHasIt();
    void showTurn(quiz::Turn turn);
    void showQuestion(std::u16string_view question, bool first);
    void showBar(int position);
    void announceTurn();
    void startTimer();

    page::Element Form1;
    // The answers' labels, LabelSimo1 to LabelSimo8, whose tops a turn
    // sets; inside each verse's label (LabelKami's too), the verse as it is
    // recited, which screen readers read, and as it is written, hidden
    // from them.
    std::array<page::Element, quiz::slotCount> m_slots;
    page::Element m_questionReading;
    page::Element m_question;
    std::array<page::Element, quiz::slotCount> m_readings;
    std::array<page::Element, quiz::slotCount> m_verses;
    page::Element ProgressBar;
    page::Element ButtonNX;
    page::Element Button1;
    page::Element MainMenu1;
    page::Element MediaPlayer1;
    page::Element m_announcer;
    page::Element m_errorBox;
    page::Element m_errorOk;
    page::Element m_ended;
    page::Element m_again;
    MenuBar m_menuBar;

    quiz::RandomSource m_random;
    // What the page shows: the last turn (none at first), and the bar's
    // position, which starts empty as the page's bar does.
    quiz::Turn m_turn;
    int m_position = quiz::answerbar::minimum;
    int m_timer = 0;
    bool m_turnTold = false;
    bool m_loaded = false;
};
