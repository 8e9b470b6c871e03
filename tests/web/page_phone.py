#!/usr/bin/python3
"""Where the window as it is would draw the answers too small (a phone held
either way, in Chromium's phone layout, or a narrow window), the page is
arranged compactly, whole and legible, with buttons a thumb can tap: before
its script runs, with the longest verses, clear of a notch and a home
indicator, turned either way, and never zoomed by a quick second tap.

    page_phone.py [-v] [-k NAME]

See pagecase.py for what it is run on; pictures of a phone held either way,
light and dark, and of narrow windows go to KOTONAMI_SCREENSHOTS if given.
"""
import time
import unittest

from selenium.webdriver.common.keys import Keys
from browser import expect, wait_until
from pagecase import PageCase, chromium_only
from pagegeometry import Geometry

PHONES = ((360, 640, "upright"), (390, 664, "upright"), (412, 780, "upright"),
          (740, 360, "sideways"), (844, 340, "sideways"))


class Phone(Geometry, PageCase):
    def test_a_narrow_window_is_arranged_compactly(self):
        # Both engines, with no phone's layout: an iPad's split view, a narrow
        # desktop window; then one wide and low.
        for width, height in ((500, 760), (700, 380)):
            frame = self.set_viewport(width, height)
            wait_until(lambda: self.arrangement() in ("upright", "sideways"),
                       f"at {width} x {height} the page is not compact")
            problems = self.compact_problems()
            expect(not problems, f"at {width} x {height}: " + "; ".join(problems))
            moved = self.focus_keeps_the_window_in_place()
            expect(not moved, f"at {width} x {height} focusing {moved} moved the window")
            self.press_until_new(lambda: self.element("ButtonNX").click(),
                                 f"at {width} x {height} a click on 次の歌 drew nothing new")
            self.expect_legal_turn()
            self.shoot(f"narrow-{width}x{height}", frame, (width, height))

    @chromium_only
    def test_a_phone_fits_before_the_script_runs(self):
        # What a phone's browser lays out from the HTML and CSS alone: the
        # window at its desktop size must not widen the page.
        self.without_script()
        for width, height, _ in PHONES:
            self.as_a_phone(width, height)
            self.driver.get(self.origin + "/")
            wait_until(lambda: self.js("return document.readyState") == "complete", "the page did not load")
            problems = self.page_scrolls()
            expect(not problems, f"at {width} x {height} without script: " + "; ".join(problems))

    @chromium_only
    def test_a_phone_shows_the_whole_quiz_legibly(self):
        for width, height, held in PHONES:
            self.as_a_phone(width, height)
            self.open_page()
            where = f"on a phone {held} at {width} x {height}"
            arranged = self.arrangement()
            expect(arranged == held, f"{where} the page is arranged {arranged!r}")
            problems = self.compact_problems()
            expect(not problems, f"{where}: " + "; ".join(problems))
            moved = self.focus_keeps_the_window_in_place()
            expect(not moved, f"{where} focusing {moved} moved the window")
            self.show_the_longest_verses()
            problems = self.compact_problems()
            expect(not problems, f"{where}, the longest verses: " + "; ".join(problems))
            self.element("ButtonNX").click()
            if (width, height) in ((390, 664), (844, 340)):
                self.shoot(f"phone-{held}")

    @chromium_only
    def test_a_phone_keeps_its_notch_and_home_indicator_clear(self):
        # An iPhone's insets, held upright and sideways: every control and
        # panel stands inside the area they leave.
        viewport = self.js("return document.querySelector('meta[name=viewport]').content")
        expect("viewport-fit=cover" in viewport, f"the page does not ask for the whole screen: {viewport}")
        expect("user-scalable" not in viewport and "maximum-scale" not in viewport,
               f"the page limits pinch zoom: {viewport}")
        try:
            for width, height, insets in ((390, 844, {"top": 47, "bottom": 34, "left": 0, "right": 0}),
                                          (844, 390, {"top": 0, "bottom": 21, "left": 47, "right": 47})):
                self.as_a_phone(width, height)
                self.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": insets})
                self.open_page()
                outside = self.js("""const [w, h, i] = arguments;
                    const ids = ['MainMenu1', 'MediaPlayer1', 'Panel1', 'PanelAns', 'ProgressBar',
                                 'ButtonNX', 'Button1', 'LabelTitle', 'LabelDATE'];
                    return ids.filter((id) => {
                        const r = document.getElementById(id).getBoundingClientRect();
                        return r.left < i.left - 0.5 || r.top < i.top - 0.5
                            || r.right > w - i.right + 0.5 || r.bottom > h - i.bottom + 0.5;
                    });""", width, height, insets)
                expect(not outside, f"at {width} x {height} with insets {insets}, {outside} stand under them")
                problems = self.compact_problems()
                expect(not problems, f"at {width} x {height} with insets: " + "; ".join(problems))
        finally:
            self.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": {}})

    @chromium_only
    def test_taps_on_a_phone_draw_turns_and_never_zoom(self):
        self.as_a_phone(390, 664)
        self.open_page()
        self.press_until_new(lambda: self.touch_tap("ButtonNX"), "a tap on 次の歌 drew no new question")
        self.expect_legal_turn()
        # Two quick taps: two turns, and no double-tap zoom. Each click
        # that reaches the page, once 次の歌 has drawn its turn, notes the
        # turn on show (question and answers, alike twice once in 20,000).
        # (A mutation observer would not count turns: two taps can reach the
        # page before its callback runs once.)
        shown = """[...document.querySelectorAll('#LabelKami, #PanelAns [id^=LabelSimo]')]
            .map((e) => e.textContent).join('\\n')"""
        before = self.js(f"return {shown}")
        self.js(f"window.turns = []; window.addEventListener('click', () => window.turns.push({shown}));")
        self.touch_tap("ButtonNX")
        self.touch_tap("ButtonNX")
        wait_until(lambda: len(self.js("return window.turns")) >= 2, "two quick taps did not draw two turns",
                   seconds=3)
        time.sleep(0.5)  # a time that passes: a double-tap zoom would animate in it
        turns = self.js("return window.turns")
        expect(len(turns) == 2, f"two quick taps drew {len(turns)} turns")
        expect(before != turns[0] != turns[1], "a quick tap drew no new turn")
        expect(self.js("return visualViewport.scale") == 1, "two quick taps zoomed the page")
        self.expect_legal_turn()

    def test_no_control_zooms_on_a_double_tap(self):
        # Safari on an iPhone zooms on a quick second tap wherever the page
        # does not say touch-action: manipulation (or none) on the element or
        # an ancestor; Chromium's phone layout does not zoom either way, so the
        # style is what is checked, in both engines.
        loose = self.js("""return [...document.querySelectorAll('button, #Panel1, #PanelAns, #ProgressBar')]
            .filter((control) => {
                for (let e = control; e; e = e.parentElement)
                    if (['manipulation', 'none'].includes(getComputedStyle(e).touchAction)) return false;
                return true;
            }).map((control) => control.id || control.getAttribute('aria-label'));""")
        expect(not loose, f"a double tap zooms on {loose}")

    @chromium_only
    def test_turning_a_phone_keeps_the_turn_the_bar_and_the_focus(self):
        self.as_a_phone(390, 664)
        self.open_page()
        self.element("Button1").click()  # the focus somewhere other than where it starts
        self.element("again").click()
        wait_until(lambda: self.element("Form1").is_displayed(), "the quiz did not start again")
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        expect(self.js("return document.activeElement.id") == "Button1", "Tab did not reach 終了")
        for width, height, held in ((664, 390, "sideways"), (390, 664, "upright")):
            before, at = self.turn(), self.bar()
            self.as_a_phone(width, height)
            wait_until(lambda: self.arrangement() == held,
                       f"turned to {width} x {height}, the page is not arranged {held}")
            expect(self.turn() == before, f"turning to {held} changed the turn")
            expect(self.bar() >= at, f"turning to {held} took the bar back from {at} to {self.bar()}")
            expect(self.js("return document.activeElement.id") == "Button1", f"turning to {held} lost the focus")
            problems = self.compact_problems()
            expect(not problems, f"turned {held}: " + "; ".join(problems))

    def touch_tap(self, ident):
        """A finger's tap on the middle of an element, as the screen sends it."""
        r = self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return [r.left + r.width / 2, r.top + r.height / 2]", ident)
        point = {"x": r[0], "y": r[1], "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


if __name__ == "__main__":
    unittest.main()
