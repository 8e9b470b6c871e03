#include "toolbar.h"

#include <string>

using emscripten::val;

namespace toolbar {
namespace {

void move(const val &document, const val &bar, int step)
{
    // A toolbar that is one stop of the tab order (the strip: its other
    // buttons are out of it) moves that stop to the button the arrows leave
    // the focus on; where each button is a stop (次の歌, 終了), they stay so.
    const val buttons = bar.call<val>("querySelectorAll", val("button"));
    const int count = buttons["length"].as<int>();
    int current = 0;
    bool oneStop = false;
    for (int i = 0; i < count; ++i) {
        if (buttons[i].strictlyEquals(document["activeElement"]))
            current = i;
        oneStop = oneStop || buttons[i]["tabIndex"].as<int>() < 0;
    }
    const int next = (current + step + count) % count;
    if (oneStop)
        for (int i = 0; i < count; ++i)
            buttons[i].set("tabIndex", val(i == next ? 0 : -1));
    buttons[next].call<void>("focus");
}

} // namespace

bool keyDown(const val &document, val event)
{
    const val bar = document["activeElement"]["parentElement"];
    if (bar.isNull() || !bar.call<val>("getAttribute", val("role")).strictlyEquals(val("toolbar")))
        return false;
    const std::string code = event["code"].as<std::string>();
    int step = 0;
    if (code == "ArrowLeft" || code == "ArrowUp")
        step = -1;
    else if (code == "ArrowRight" || code == "ArrowDown")
        step = 1;
    else
        return false;
    event.call<void>("preventDefault");
    move(document, bar, step);
    return true;
}

} // namespace toolbar
