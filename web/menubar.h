// The page's menu bar worked as a desktop's is, which HTML's elements do
// not do by themselves: a title's click opens and closes its menu, Alt with
// a title's letter opens it, and in an open menu the arrows go round its
// items, Escape closes it and an item's letter chooses the item.
#pragma once

#include <emscripten/val.h>

class MenuBar
{
public:
    // BAR is the menu bar's element; the focus goes back to RESTING when a
    // menu that had it closes.
    MenuBar(emscripten::val bar, emscripten::val resting);

    // A click inside the bar.
    void clicked(emscripten::val event);
    // A key pressed anywhere on the page: whether the bar took it.
    bool keyDown(emscripten::val event);
    // Closes the open menu, if any.
    void close();

private:
    emscripten::val items(const emscripten::val &title) const;
    void open(emscripten::val title, bool focusFirst);

    emscripten::val m_document;
    emscripten::val m_bar;
    emscripten::val m_resting;
    emscripten::val m_open;
};
