// The page as the window's code sees it, as window/ sees Qt: elements by a
// handle, and a few things to do to them, each a few lines of JavaScript
// in page.js. The page's events come back through onPageEvent, which the
// window's code defines; while one runs, the event* functions tell of it.
#pragma once

#include <string_view>

namespace page {

// An element of the page. The same element always has the same handle;
// none is no element at all.
enum class Element : int { none = 0, document = 1, window = 2 };

// A key, by its code (the key's place on the keyboard, "KeyX", "Escape"):
// the same code always gives the same key.
enum class Key : int { none = 0 };

// What the page's code listens to.
enum class Event : int { click = 0, keyDown = 1, focus = 2, load = 3 };

extern "C" {
// Defined by the window's code: TYPE came to the listener on TARGET.
void onPageEvent(Element target, Event type);
// Defined by the window's code: the timer NUMBER went off.
void onPageTimer(int number);
}

namespace js {
// The page's functions, as page.js defines them: texts are handed over as
// a pointer and a length, in UTF-16 or, for names, ASCII.
extern "C" {
Element kotonami_by_id(const char *id, int length);
Element kotonami_query(Element scope, const char *selector, int length, int index);
int kotonami_count(Element scope, const char *selector, int length);
Element kotonami_closest(Element element, const char *selector, int length);
Element kotonami_parent(Element element);
Element kotonami_active();
bool kotonami_contains(Element outer, Element inner);
void kotonami_set_text(Element element, const char16_t *text, int length);
void kotonami_append(Element parent, const char *tag, int tagLength, const char16_t *text,
                     int length);
void kotonami_set_style(Element element, const char *name, int nameLength, int value);
void kotonami_set_attribute(Element element, const char *name, int nameLength, const char *value,
                            int valueLength);
void kotonami_set_value(Element element, int value);
void kotonami_set_hidden(Element element, bool hidden);
bool kotonami_hidden(Element element);
int kotonami_tab_index(Element element);
void kotonami_set_tab_index(Element element, int index);
void kotonami_focus(Element element);
void kotonami_show_modal(Element dialog);
void kotonami_close(Element dialog);
bool kotonami_open(Element dialog);
Key kotonami_key(const char *code, int length);
Key kotonami_key_of(Element element);
void kotonami_listen(Element target, Event type);
Element kotonami_event_target();
Key kotonami_event_key();
bool kotonami_event_alt();
void kotonami_prevent_default();
void kotonami_stop_propagation();
bool kotonami_has_focus();
bool kotonami_loaded();
bool kotonami_media_matches(const char *query, int length);
void kotonami_close_window();
void kotonami_keep_offline(const char *worker, int length);
void kotonami_started();
int kotonami_set_timer(int number, int milliseconds, bool repeat);
void kotonami_clear_timer(int id);
}

// A text's length as the functions above take it.
template<typename Text>
int length(Text text)
{
    return static_cast<int>(text.size());
}
} // namespace js

// Finding elements.
inline Element byId(std::string_view id)
{
    return js::kotonami_by_id(id.data(), js::length(id));
}
// The INDEXth element under SCOPE that SELECTOR matches, or none.
inline Element query(Element scope, std::string_view selector, int index = 0)
{
    return js::kotonami_query(scope, selector.data(), js::length(selector), index);
}
// How many elements under SCOPE SELECTOR matches.
inline int count(Element scope, std::string_view selector)
{
    return js::kotonami_count(scope, selector.data(), js::length(selector));
}
inline Element closest(Element element, std::string_view selector)
{
    return js::kotonami_closest(element, selector.data(), js::length(selector));
}
inline Element parent(Element element)
{
    return js::kotonami_parent(element);
}
// The element with the focus: the body where none has it.
inline Element activeElement()
{
    return js::kotonami_active();
}
inline bool contains(Element outer, Element inner)
{
    return js::kotonami_contains(outer, inner);
}

// Changing them.
inline void setText(Element element, std::u16string_view text)
{
    js::kotonami_set_text(element, text.data(), js::length(text));
}
// Appends an element TAG to PARENT, with TEXT in it.
inline void append(Element parent, std::string_view tag, std::u16string_view text = {})
{
    js::kotonami_append(parent, tag.data(), js::length(tag), text.data(), js::length(text));
}
inline void setStyleProperty(Element element, std::string_view name, int value)
{
    js::kotonami_set_style(element, name.data(), js::length(name), value);
}
inline void setAttribute(Element element, std::string_view name, std::string_view value)
{
    js::kotonami_set_attribute(element, name.data(), js::length(name), value.data(),
                               js::length(value));
}
// A count as the attribute's value, in decimal; without the standard
// library's number formatting, which would weigh more than the page's one
// use of it.
inline void setAttribute(Element element, std::string_view name, unsigned value)
{
    char digits[10];
    char *const end = digits + sizeof digits;
    char *at = end;
    do
        *--at = static_cast<char>('0' + value % 10);
    while (value /= 10);
    setAttribute(element, name, std::string_view(at, static_cast<std::size_t>(end - at)));
}
inline void setValue(Element element, int value)
{
    js::kotonami_set_value(element, value);
}
inline void setHidden(Element element, bool hidden)
{
    js::kotonami_set_hidden(element, hidden);
}
inline bool isHidden(Element element)
{
    return js::kotonami_hidden(element);
}
inline int tabIndex(Element element)
{
    return js::kotonami_tab_index(element);
}
inline void setTabIndex(Element element, int index)
{
    js::kotonami_set_tab_index(element, index);
}
inline void focus(Element element)
{
    js::kotonami_focus(element);
}
inline void showModal(Element dialog)
{
    js::kotonami_show_modal(dialog);
}
inline void close(Element dialog)
{
    js::kotonami_close(dialog);
}
inline bool isOpen(Element dialog)
{
    return js::kotonami_open(dialog);
}

// Keys: a code's key, and the key an element's data-key names.
inline Key key(std::string_view code)
{
    return js::kotonami_key(code.data(), js::length(code));
}
inline Key keyOf(Element element)
{
    return js::kotonami_key_of(element);
}

// Events: listening, and the one being told of.
inline void listen(Element target, Event type)
{
    js::kotonami_listen(target, type);
}
inline Element eventTarget()
{
    return js::kotonami_event_target();
}
inline Key eventKey()
{
    return js::kotonami_event_key();
}
inline bool eventAltKey()
{
    return js::kotonami_event_alt();
}
inline void preventDefault()
{
    js::kotonami_prevent_default();
}
inline void stopPropagation()
{
    js::kotonami_stop_propagation();
}

// The page as a whole.
inline bool hasFocus()
{
    return js::kotonami_has_focus();
}
// Whether the page and all it loads have loaded.
inline bool loaded()
{
    return js::kotonami_loaded();
}
inline bool mediaMatches(std::string_view query)
{
    return js::kotonami_media_matches(query.data(), js::length(query));
}
inline void closeWindow()
{
    js::kotonami_close_window();
}
// Has the browser keep the site for offline use through WORKER, where it can.
inline void keepOffline(std::string_view worker)
{
    js::kotonami_keep_offline(worker.data(), js::length(worker));
}
// Tells the page's loader that the window has started: its first question
// is drawn. A loader that hears nothing of it takes the code as failed.
inline void started()
{
    js::kotonami_started();
}

// Timers: onPageTimer(NUMBER) after MILLISECONDS, and every MILLISECONDS
// after where REPEAT; an id to stop it with.
inline int setTimer(int number, int milliseconds, bool repeat)
{
    return js::kotonami_set_timer(number, milliseconds, repeat);
}
inline void clearTimer(int id)
{
    js::kotonami_clear_timer(id);
}

} // namespace page
