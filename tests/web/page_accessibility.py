#!/usr/bin/python3
"""What the page hands a screen reader: every control's name, each turn
once through a polite live region, each verse as it is recited (and drawn
as it is written), and a heading and landmarks to move by.

    page_accessibility.py [-v] [-k NAME]

See pagecase.py for what it is run on. (What Orca really says of the page
is screen-reader.py's.)
"""
import os
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains

from browser import expect, wait_until
from pagecase import PLAYERS, PageCase

VERSES = ["Kami"] + [f"Simo{k}" for k in range(1, 9)]
# Each verse's box as drawn, the part of it its panel shows, and its reading.
DRAWN_VERSES = """return arguments[0].map((v) => {
    const label = document.getElementById('Label' + v);
    const box = label.getBoundingClientRect();
    const panel = label.offsetParent.getBoundingClientRect();
    return {verse: v, box: [box.left, box.top, box.width, box.height],
            shown: [Math.max(box.left, panel.left), box.top, Math.min(box.right, panel.right), box.bottom],
            reading: document.getElementById('Yomi' + v).textContent};
});"""
# Where a screen reader looks across a verse: near its start, its middle
# and near its end, half way down.
ACROSS = (0.1, 0.5, 0.9)


def points(verse):
    left, top, right, bottom = verse["shown"]
    return [(left + (right - left) * f, (top + bottom) / 2) for f in ACROSS]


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

    def found_where_drawn(self):
        """What Chromium's accessibility tree has where each verse is drawn, at
        points across it: the first object kept for screen readers above
        what is drawn there, its role, its text and its box, each verse's
        box and reading beside it."""
        self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": -1})
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        found = []
        for verse in self.js(DRAWN_VERSES, VERSES):
            for x, y in points(verse):
                hit = self.driver.execute_cdp_cmd("DOM.getNodeForLocation", {"x": int(x), "y": int(y)})
                nodes = self.driver.execute_cdp_cmd("Accessibility.getAXNodeAndAncestors",
                                                    {"backendNodeId": hit["backendNodeId"]})["nodes"]
                kept = next(n for n in nodes if not n.get("ignored"))
                texts = self.driver.execute_cdp_cmd("Accessibility.queryAXTree", {
                    "backendNodeId": kept["backendDOMNodeId"], "role": "StaticText"})["nodes"]
                text = "".join(t.get("name", {}).get("value", "") for t in texts if not t.get("ignored"))
                quad = self.driver.execute_cdp_cmd("DOM.getBoxModel", {
                    "backendNodeId": kept["backendDOMNodeId"]})["model"]["border"]
                found.append((verse, kept.get("role", {}).get("value"), text,
                              [quad[0], quad[1], quad[4] - quad[0], quad[5] - quad[1]]))
        return found

    def expect_each_verse_found_where_drawn(self, where):
        for verse, role, text, box in self.found_where_drawn():
            at = f"{where}, at Label{verse['verse']}"
            expect(role == "paragraph", f"{at} a screen reader finds a {role}, not the verse's label")
            expect(text == verse["reading"], f"{at} a screen reader finds {text!r}, not its reading "
                   f"{verse['reading']!r}")
            expect(all(abs(a - b) < 0.5 for a, b in zip(box, verse["box"])),
                   f"{at} what a screen reader finds stands at {box}, not at the verse's {verse['box']}")

    def test_a_screen_reader_finds_each_verse_as_it_is_recited_where_it_is_drawn(self):
        # Exploring by touch (VoiceOver, TalkBack, ChromeVox) or with the
        # pointer (Orca's mouse review), a screen reader asks for what is at
        # a point: at any point of a drawn verse it finds the verse's label,
        # with the verse's box, and in it the reading alone.
        if self.engine == "webkit":
            self.expect_found_where_drawn_in_webkit()
            return
        self.expect_each_verse_found_where_drawn("on a laptop")
        self.press_until_new(lambda: self.element("ButtonNX").click(), "次の歌 drew nothing new")
        self.expect_each_verse_found_where_drawn("after 次の歌")
        for width, height, screen in ((390, 844, "a phone upright"), (844, 390, "a phone sideways"),
                                      (820, 1180, "an iPad")):
            self.as_a_phone(width, height)
            wait_until(lambda: self.js("return innerWidth") == width, f"the page did not become {screen}",
                       seconds=3)
            self.js("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
            self.expect_each_verse_found_where_drawn(f"on {screen}")
            self.as_a_desktop()
        self.set_viewport(1920, 1200)
        self.expect_each_verse_found_where_drawn("on a large display")

    def expect_found_where_drawn_in_webkit(self):
        """The same, over AT-SPI, as Orca asks WebKitGTK: the verse's label,
        a paragraph at the verse's box, whose text begins with the reading.
        (WebKitGTK gives a label's text with the written verse after the
        reading, hidden from screen readers as it is.)"""
        # The desktop tests' own reader of the accessibility bus.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
        from atspi import Atspi, at_point, children, descendants

        def text(node):
            # Its text, each embedded object's own text in its place.
            # (Through Atspi.Text: Debian 13's Atspi.Accessible has a get_text
            # of its own, with no range.)
            own = (Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
                   if "Text" in node.get_interfaces() else "")
            embedded = list(children(node))
            return "".join(text(embedded.pop(0)) if c == "\ufffc" and embedded else c for c in own)

        def page():
            for app in children(Atspi.get_desktop(0)):
                for node in descendants(app):
                    if node.get_role() == Atspi.Role.DOCUMENT_WEB:
                        return node
            return None
        document = wait_until(page, "WebKit's page is not on the accessibility bus")
        answers = wait_until(lambda: next((n for n in descendants(document) if n.get_name() == "解答"), None),
                             "the answers' section is not on the accessibility bus")
        # Where the page stands on the screen: the section's box both ways.
        extents = answers.get_extents(Atspi.CoordType.SCREEN)
        left, top = self.js("const b = document.getElementById('PanelAns').getBoundingClientRect();"
                            "return [b.left, b.top];")
        for verse in self.js(DRAWN_VERSES, VERSES):
            for x, y in points(verse):
                node = at_point(document, int(x + extents.x - left), int(y + extents.y - top))
                at = f"at Label{verse['verse']}"
                expect(node.get_role() == Atspi.Role.PARAGRAPH,
                       f"{at} WebKit's screen reader finds a {node.get_role().value_nick}, not the verse's label")
                expect(text(node).startswith(verse["reading"].strip()),
                       f"{at} WebKit's screen reader finds {text(node)!r}, not the reading {verse['reading']!r}")
                box = node.get_extents(Atspi.CoordType.SCREEN)
                drawn = [verse["box"][0] + extents.x - left, verse["box"][1] + extents.y - top]
                expect(abs(box.x - drawn[0]) <= 1 and abs(box.y - drawn[1]) <= 1,
                       f"{at} what WebKit's screen reader finds stands at {box.x}, {box.y}, not at {drawn}")

    def test_a_drag_or_a_double_click_on_a_verse_selects_its_written_text(self):
        # The eye selects and copies what it reads: a drag from a verse's
        # start along it, or a double click on it, selects its written text
        # and no reading.
        verse = next(v for v in self.js(DRAWN_VERSES, VERSES) if v["verse"] == "Simo3")
        label = self.element("LabelSimo3")
        width = label.size["width"]
        ActionChains(self.driver).move_to_element_with_offset(label, -width // 2 + 3, 0).click_and_hold() \
            .move_by_offset(min(width - 6, 200), 0).release().perform()
        selected = self.js("return getSelection().toString()")
        written = self.js("return document.getElementById('VerseSimo3').textContent")
        expect(selected and selected in written, f"a drag across the verse selected {selected!r}, not of {written!r}")
        expect(not any(c in selected for c in verse["reading"] if c not in written),
               f"a drag across the verse selected its reading: {selected!r}")
        self.js("getSelection().removeAllRanges()")
        # A double click on it selects a word of it, as written.
        ActionChains(self.driver).move_to_element_with_offset(label, -width // 2 + 12, 0).double_click() \
            .perform()
        selected = self.js("return getSelection().toString()")
        expect(selected and selected in written, f"a double click on the verse selected {selected!r}")
        self.js("getSelection().removeAllRanges()")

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
