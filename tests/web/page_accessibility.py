#!/usr/bin/python3
"""What the page hands a screen reader: every control's name, each turn
once through a polite live region, each verse as it is recited (and drawn
as it is written), and a heading and landmarks to move by.

    page_accessibility.py [-v] [-k NAME]

See pagecase.py for what it is run on. (What Orca really says of the page
is screen-reader.py's.)
"""
import time
import unittest

from browser import expect, wait_until
from pagecase import PLAYERS, PageCase


class Accessibility(PageCase):
    # The first turn is told once the page's window has the focus.
    window_focus = True

    def test_screen_readers_hear_every_control_and_each_turn_once(self):
        # Each turn is told once, through the polite live region: the question
        # and the answers in slot order; the bar's ticks tell nothing.
        expect(self.js("return document.getElementById('announcer').getAttribute('aria-live')") == "polite",
               "the turns are not told politely")
        # The first turn is told once the page has loaded and has the
        # focus; what is told after it is the press's.
        wait_until(lambda: self.js("return document.getElementById('announcer').textContent"),
                   "the first turn was never told")
        self.js("""window.told = [];
            new MutationObserver(() => window.told.push(
                document.getElementById('announcer').textContent))
                .observe(document.getElementById('announcer'),
                         {childList: true, characterData: true, subtree: true});""")
        self.element("ButtonNX").click()
        wait_until(lambda: self.js("return window.told.length") >= 1, "次の歌 told nothing")
        time.sleep(0.5)  # a time that passes: ticks, which must tell nothing
        told = self.js("return window.told")
        shown = [line.split("\t")[-1] for line in self.turn().split("\n")]
        expect(told == ["\n".join(shown)], f"one press told {told!r}, not the turn once")
        if self.engine != "chromium":
            return
        # What Chromium hands a screen reader, read through the DevTools protocol.
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

        def named(role):
            return [n.get("name", {}).get("value", "") for n in nodes
                    if n.get("role", {}).get("value") == role and not n.get("ignored")]
        buttons = named("button")
        for name in ["次の歌", "終了"] + PLAYERS:
            expect(name in buttons, f"no button named {name} among {buttons}")
        expect(named("menubar"), "no menu bar")
        items = named("menuitem")
        for name in ("メニュー(X)", "ゲームモード(Y)", "画面モード(Z)"):
            expect(name in items, f"no menu item {name} among {items}")
        expect("解答時間" in named("progressbar"), "no progress bar named 解答時間")
        bars = [n for n in nodes if n.get("role", {}).get("value") == "progressbar"]
        value = bars[0].get("value", {}).get("value")
        expect(isinstance(value, (int, float)) and 0 <= value <= self.full_bar(), f"the bar has no value: {bars[0]}")
        live = [n for n in nodes
                if any(p["name"] == "live" and p["value"]["value"] == "polite"
                       for p in n.get("properties", []))]
        expect(live, "no polite live region in the tree")
        texts = [n.get("name", {}).get("value", "") for n in nodes
                 if n.get("role", {}).get("value") == "StaticText"]
        expect(any(shown[0] in t for t in texts), "the live region's text is not in the tree")

    def test_screen_readers_are_given_each_verse_as_it_is_recited(self):
        # Each verse is drawn as it is written and given to screen readers as
        # it is recited: its reading stands beside it, drawn nowhere, and the
        # written verse is hidden from them. The turn's checker finds the
        # readings to be those of the turn on show.
        self.expect_legal_turn()
        lines = [line.split("\t") for line in self.turn().split("\n")]
        written = [lines[0][0]] + [line[1] for line in lines[1:]]
        recited = [lines[0][1]] + [line[2] for line in lines[1:]]
        readings = ["YomiKami"] + [f"YomiSimo{k}" for k in range(1, 9)]
        # (A pixel of the page's, as the window is scaled to the screen.)
        boxes = self.js("""return arguments[0].map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [box.width, box.height]; });""", readings)
        expect(all(side <= 2 for box in boxes for side in box),
               f"the readings take room on the page: {boxes}")
        hidden = self.js("""return ['VerseKami'].concat([1, 2, 3, 4, 5, 6, 7, 8].map((k) => 'VerseSimo' + k))
            .filter((id) => document.getElementById(id).getAttribute('aria-hidden') !== 'true')""")
        expect(not hidden, f"written verses that screen readers read as written: {hidden}")
        # What a selection of the answers copies is the verses as written.
        selected = self.js("""const range = document.createRange();
            range.selectNodeContents(document.getElementById('PanelAns'));
            const selection = getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            const text = selection.toString();
            selection.removeAllRanges();
            return text;""")
        expect(all(verse.strip() in selected for verse in written[1:]),
               f"a selection of the answers copies {selected!r}, not the verses as written")
        expect(not any(reading.strip() in selected for reading in recited[1:]),
               f"a selection of the answers copies their readings: {selected!r}")
        if self.engine != "chromium":
            return
        # What Chromium hands a screen reader, in browse mode as well: the
        # tree's text, in which each verse stands as its reading and nowhere
        # as it is written.
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        texts = [n.get("name", {}).get("value", "").strip() for n in nodes
                 if n.get("role", {}).get("value") == "StaticText" and not n.get("ignored")]
        for verse, reading in zip(written, recited):
            expect(reading.strip() in texts, f"{reading} is not in the accessibility tree")
            expect(verse == reading or not any(verse.strip() in text for text in texts),
                   f"{verse} is in the accessibility tree as it is written")

    def test_has_a_heading_and_every_element_in_a_landmark(self):
        # Screen-reader users move through a page by its headings and landmarks.
        headings = self.js("return [...document.querySelectorAll('h1, h2, h3, h4, h5, h6')]"
                           ".map((h) => [h.tagName, h.id, h.textContent])")
        expect(headings == [["H1", "LabelTitle", "コトナミゲーム"]],
               f"the page's headings are {headings}, not コトナミゲーム alone at level one")
        homeless = self.js("""return [...document.querySelectorAll('#Form1 *')]
            .filter((e) => !e.closest('nav, main')).map((e) => e.id || e.tagName);""")
        expect(not homeless, f"elements outside every landmark: {homeless}")
        expect(self.js("return document.getElementById('MainMenu1').closest('nav') !== null"),
               "the menu bar is not in a navigation landmark")
        if self.engine != "chromium":
            return
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        roles = {n.get("role", {}).get("value") for n in nodes if not n.get("ignored")}
        for role in ("navigation", "main", "heading"):
            expect(role in roles, f"no {role} in the accessibility tree")
        levels = [p["value"]["value"] for n in nodes if n.get("role", {}).get("value") == "heading"
                  for p in n.get("properties", []) if p["name"] == "level"]
        expect(levels == [1], f"the headings' levels are {levels}")


if __name__ == "__main__":
    unittest.main()
