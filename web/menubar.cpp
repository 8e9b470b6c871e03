#include "menubar.h"

#include <string>
#include <utility>

using emscripten::val;

MenuBar::MenuBar(val bar, val resting)
    : m_document(val::global("document"))
    , m_bar(std::move(bar))
    , m_resting(std::move(resting))
    , m_open(val::null())
{
}

val MenuBar::items(const val &title) const
{
    // A menu's items stand in the element named after its title; a title
    // with none (画面モード) gives null.
    return m_document.call<val>("getElementById", val(title["id"].as<std::string>() + "-items"));
}

void MenuBar::open(val title, bool focusFirst)
{
    close();
    m_open = title;
    title.call<void>("setAttribute", val("aria-expanded"), val("true"));
    val menu = items(title);
    if (menu.isNull()) {
        title.call<void>("focus");
        return;
    }
    menu.set("hidden", val(false));
    if (focusFirst)
        menu["firstElementChild"].call<void>("focus");
    else
        title.call<void>("focus");
}

void MenuBar::close()
{
    if (m_open.isNull())
        return;
    val title = m_open;
    m_open = val::null();
    title.call<void>("setAttribute", val("aria-expanded"), val("false"));
    val menu = items(title);
    if (!menu.isNull())
        menu.set("hidden", val(true));
    // The focus leaves the menus for where it is when the window becomes
    // active.
    if (m_bar.call<bool>("contains", m_document["activeElement"]))
        m_resting.call<void>("focus");
}

void MenuBar::clicked(val event)
{
    // A click on a menu's title opens or closes it; on an item, it closes
    // the menu and does nothing else, as no item has an action.
    const val button = event["target"].call<val>("closest", val("button"));
    if (button.isNull())
        return;
    event.call<void>("stopPropagation");
    const bool isTitle = button["parentElement"]["className"].as<std::string>() == "menu";
    if (isTitle && !m_open.isNull() && m_open["id"].strictlyEquals(button["id"]))
        close();
    else if (isTitle)
        open(button, false);
    else
        close();
}

bool MenuBar::keyDown(val event)
{
    const std::string code = event["code"].as<std::string>();
    const val active = m_document["activeElement"];

    // Alt with a menu's key opens it.
    if (event["altKey"].as<bool>()) {
        const val title = m_bar.call<val>(
            "querySelector", val(":scope > .menu > button[data-key=\"" + code + "\"]"));
        if (!title.isNull()) {
            event.call<void>("preventDefault");
            open(title, true);
        }
        return true;
    }
    if (m_open.isNull())
        return false;
    // In an open menu, an item's key chooses the item, which does nothing
    // but close the menu.
    const val menu = items(m_open);
    if (code == "Escape") {
        event.call<void>("preventDefault");
        close();
    } else if (!menu.isNull() && (code == "ArrowDown" || code == "ArrowUp")) {
        event.call<void>("preventDefault");
        val next
            = code == "ArrowDown" ? active["nextElementSibling"] : active["previousElementSibling"];
        if (next.isNull() || !active["parentElement"].strictlyEquals(menu))
            next = code == "ArrowDown" ? menu["firstElementChild"] : menu["lastElementChild"];
        next.call<void>("focus");
    } else if (!menu.isNull()
               && !menu.call<val>("querySelector", val("button[data-key=\"" + code + "\"]"))
                       .isNull()) {
        event.call<void>("preventDefault");
        close();
    }
    return true;
}
