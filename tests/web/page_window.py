#!/usr/bin/python3
"""The page as the window on the desktop: served from the site folder, it
loads without an error and lays the window out box for box, with its exact
texts, colours and fonts, drawn in the faces it names; a tablet or a
laptop shows it whole, as it is; dark mode keeps the panels' colours.

    page_window.py [-v] [-k NAME]

See pagecase.py for what it is run on; pictures of the page at an iPad's
two viewports and a laptop's go to KOTONAMI_SCREENSHOTS if given.
"""
import unittest

from browser import expect, wait_until
from pagecase import PLAYERS, PageCase, chromium_only
from pagegeometry import LABELS, Geometry

TEXTS = {
    "LabelTitle": "コトナミゲーム",
    "LabelDATE": "２０１９．１０．１７　歌野詠人",
    "ButtonNX": "次の歌",
    "Button1": "終了",
    "N1": "メニュー(X)", "N2": "新規作成(W)", "N3": "開く(X)", "N4": "保存(Y)", "N5": "終了(Z)",
    "N6": "ゲームモード(Y)", "N7": "上の句から下の句(X)", "N8": "下の句から上の句(Y)",
    "N51": "上の句の最初の5文字(5)", "N9": "下の句の最初の五文字(Z)",
    "N10": "画面モード(Z)",
}
# Font: (size, weight, the family named first, the stand-in face).
FONTS = {
    "LabelKami": ("24px", "700", "ＤＨＰ行書体", "KotonamiGyosho"),
    "LabelSimo1": ("21px", "400", "ＤＨＰ行書体", "KotonamiGyosho"),
    "LabelTitle": ("19px", "700", "ＭＳ 明朝", "KotonamiMincho"),
    "LabelDATE": ("11px", "400", "Tahoma", "KotonamiGothic"),
    "ButtonNX": ("11px", "400", "Tahoma", "KotonamiGothic"),
    "Button1": ("11px", "400", "Tahoma", "KotonamiGothic"),
}


class TheWindow(Geometry, PageCase):
    def test_loads_without_errors(self):
        expect(self.js("return document.title") == "Form1", f"title {self.js('return document.title')}")
        expect(self.js("return document.documentElement.lang") == "ja", "the page's language is not ja")
        self.expect_legal_turn()
        # The bar runs from the first question on.
        at = self.bar()
        wait_until(lambda: self.bar() > at or self.bar() == self.full_bar(), f"the bar stood still at {at}")
        if self.engine == "chromium":
            errors = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
            expect(not errors, f"console errors: {errors}")

    def test_holds_the_window_layout(self):
        problems = self.layout_problems()
        expect(not problems, "; ".join(problems))
        # A label sizes itself to its text; the panels cut off what reaches
        # past their edges.
        for ident in LABELS:
            widths = self.js("const e = document.getElementById(arguments[0]);"
                             "return [e.offsetWidth, e.scrollWidth]", ident)
            expect(widths[1] <= widths[0] + 1, f"{ident} is narrower than its text: {widths}")
        for panel in ("Panel1", "PanelAns"):
            overflow = self.js("return getComputedStyle(document.getElementById(arguments[0])).overflow", panel)
            expect(overflow in ("hidden", "clip"), f"{panel} does not cut off its labels")

    def test_shows_the_exact_texts(self):
        for ident, want in TEXTS.items():
            got = self.js("return document.getElementById(arguments[0]).textContent", ident)
            expect(got == want, f"{ident} reads {got!r}, not {want!r}")
        names = self.js("return [...document.querySelectorAll('#MediaPlayer1 button')]"
                        ".map(b => b.getAttribute('aria-label'))")
        expect(names == PLAYERS, f"the strip's buttons are {names}")
        question = self.turn().split("\n")[0]
        expect(question.startswith("問題　　　"), "the question does not begin 問題　　　")

    def test_keeps_the_colours_and_fonts(self):
        for panel, colour in (("Panel1", "rgb(254, 241, 211)"), ("PanelAns", "rgb(187, 210, 198)")):
            got = self.js("return getComputedStyle(document.getElementById(arguments[0])).backgroundColor", panel)
            expect(got == colour, f"{panel} is {got}, not {colour}")
        for ident, (size, weight, family, stand_in) in FONTS.items():
            style = self.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                            "return [s.fontSize, s.fontWeight, s.fontFamily]", ident)
            families = [f.strip().strip('"') for f in style[2].split(",")]
            expect(style[:2] == [size, weight], f"{ident}'s font is {style[:2]}, not {[size, weight]}")
            expect(families[:2] == [family, stand_in], f"{ident}'s families are {families}")
        for ident in ("LabelKami", "LabelSimo1"):
            colour = self.js("return getComputedStyle(document.getElementById(arguments[0])).color", ident)
            expect(colour == "rgb(0, 0, 0)", f"{ident}'s text is {colour}, not black")

    def test_draws_in_the_faces_it_names(self):
        # Each stand-in face holds every character it is asked to draw: of a
        # verse's label, its verse as written (the reading beside it in the
        # label is drawn nowhere).
        drawn = {"LabelKami": "VerseKami", "LabelSimo1": "VerseSimo1"}
        checks = self.js("""
            const out = [];
            for (const [id, face] of arguments[0]) {
                const e = document.getElementById(id);
                const s = getComputedStyle(e);
                out.push([id, document.fonts.check(`${s.fontWeight} ${s.fontSize} "${face}"`, e.textContent)]);
            }
            return out;""", [[drawn.get(i, i), f[3]] for i, f in FONTS.items()])
        for ident, ok in checks:
            expect(ok, f"{ident}'s face cannot draw its text")
        if self.engine != "chromium":
            return
        # The faces Chromium really drew with: only the named stand-ins, every
        # glyph from them and none from a face of the system's.
        self.driver.execute_cdp_cmd("DOM.enable", {})
        self.driver.execute_cdp_cmd("CSS.enable", {})
        root = self.driver.execute_cdp_cmd("DOM.getDocument", {"depth": -1})["root"]["nodeId"]
        for ident, (_, _, _, stand_in) in list(FONTS.items()) + [("N1", (0, 0, 0, "KotonamiGothic"))]:
            node = self.driver.execute_cdp_cmd("DOM.querySelector",
                                               {"nodeId": root, "selector": f"#{drawn.get(ident, ident)}"})
            fonts = self.driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": node["nodeId"]})["fonts"]
            used = {f["familyName"] for f in fonts}
            if ident == "N1":  # the menu's font is the system's; its Japanese is the stand-in's
                expect(stand_in in used, f"{ident} drew with {fonts}")
                continue
            expect(used == {stand_in} and all(f["isCustomFont"] for f in fonts),
                   f"{ident} drew with {fonts}, not {stand_in} alone")

    @chromium_only
    def test_panels_keep_their_colours_in_dark_mode(self):
        self.in_the_dark()
        try:
            styles = self.js("""return ['Panel1', 'PanelAns', 'LabelKami', 'LabelSimo1', 'LabelTitle']
                .map(id => [getComputedStyle(document.getElementById(id)).backgroundColor,
                            getComputedStyle(document.getElementById(id)).color])
                .concat([[getComputedStyle(document.body).backgroundColor, '']])""")
            expect(styles[0][0] == "rgb(254, 241, 211)" and styles[1][0] == "rgb(187, 210, 198)",
                   f"the panels are {styles[0][0]} and {styles[1][0]} in dark mode")
            expect(styles[2][1] == styles[3][1] == "rgb(0, 0, 0)", f"the verses are {styles[2][1]}")
            expect(styles[4][1] != "rgb(0, 0, 0)", "the title stays black on the dark window")
        finally:
            self.in_the_dark(False)

    def test_fits_a_tablet_or_laptop_as_it_is(self):
        for width, height, name in ((1180, 820, "ipad-landscape"), (820, 1180, "ipad-portrait"),
                                    (1366, 768, "laptop")):
            frame = self.set_viewport(width, height)
            where = f"at {width} x {height}"
            try:
                wait_until(self.fitted, "not fitted", seconds=5)
            except AssertionError:
                box = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                              "return [innerWidth, innerHeight, r.left, r.top, r.right, r.bottom];")
                raise AssertionError(f"{where} the window is not fitted: {box}")
            arranged = self.arrangement()
            expect(arranged == "window", f"{where} the window is arranged {arranged!r}, not as it is")
            problems = self.layout_problems() + self.page_scrolls()
            expect(not problems, f"{where}: " + "; ".join(problems))
            self.shoot(name, frame, (width, height))


if __name__ == "__main__":
    unittest.main()
