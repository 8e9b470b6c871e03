// The quiz's window as a web page: the page's own elements, found by the
// names the desktop window gives its components, filled and wired here.
#pragma once

#include "menubar.h"
#include "randomsource.h"

#include <emscripten/val.h>
#include <string_view>
#include <vector>

namespace quiz {
struct Turn;
}

class TForm1
{
public:
    // Finds the page's elements, wires their events, starts the timer and
    // draws the first question.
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

    // What the page's events come to.
    void startAgain();
    void pressPlayerButton();
    void closeErrorBox();
    void keyDown(emscripten::val event);
    void menuClicked(emscripten::val event);
    void pageClicked(emscripten::val event);
    void focused();
    void pageLoaded();
    void loadSettled();

private:
    void keepOffline();
    void focusNextWhereNothingHasIt();
    void showTurn(const quiz::Turn &turn);
    void showQuestion(std::u16string_view question);
    void announceTurn();
    void startTimer();

    emscripten::val m_document;
    emscripten::val Form1;
    emscripten::val LabelKami;
    std::vector<emscripten::val> m_slots;
    emscripten::val ProgressBar;
    emscripten::val ButtonNX;
    emscripten::val m_announcer;
    emscripten::val m_errorBox;
    emscripten::val m_ended;
    MenuBar m_menuBar;

    quiz::RandomSource m_random;
    int m_position = 0;
    int m_timer = 0;
    bool m_turnTold = false;
    bool m_loaded = false;
};
