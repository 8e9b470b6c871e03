#!/usr/bin/python3
"""Every screen, laid out by the style sheet alone: each size from 320 x 320
to 1920 x 1200 either way up, in Chromium's phone layout, and a sample of
them in a frame of that size, stand right, the window as it is or
arranged compactly; every box stands where it stands before the page's
script runs; an older engine, reading only the rules it knows, lays out a
sample of phones', tablets' and laptops' screens.

    page_screens.py [-v] [-k NAME]

See pagecase.py for what it is run on; pictures of the older engine's
sample go to KOTONAMI_SCREENSHOTS if given.
"""
import time
import unittest

from browser import expect, wait_until
from pagecase import PageCase, chromium_only
from pagegeometry import Geometry

# Every 40 px from 320 x 320 to 1920 x 1200, held sideways and upright.
SWEEP = sorted({size for long in range(320, 1921, 40) for short in range(320, 1201, 40)
                for size in ((long, short), (short, long))})
# A sample of the sweep in a frame of each size, as an engine whose window
# cannot be that small lays the page out; and the longest verses in it.
FRAMED_SAMPLE = ((320, 320), (360, 600), (480, 480), (400, 320), (548, 375), (620, 560),
                 (640, 560), (1000, 520), (760, 1000))
# Where each arrangement places what a player sees first, before and after
# the page's script runs.
PLACED = ["MainMenu1", "MediaPlayer1", "Panel1", "PanelAns", "ButtonNX", "Button1", "ProgressBar"]
READ_PLACED = """return [getComputedStyle(document.getElementById('Form1'))
        .getPropertyValue('--arrangement').trim(),
    arguments[0].map((id) => { const r = document.getElementById(id).getBoundingClientRect();
                               return [r.left, r.top, r.width, r.height]; })];"""
# Screens of phones, tablets and laptops either way up, where an older
# engine lays the page out by the rules it knows.
OLDER_SAMPLE = ((320, 480), (360, 640), (390, 664), (412, 915), (480, 320), (568, 320),
                (640, 360), (740, 360), (844, 390), (600, 600), (800, 1100), (768, 1024),
                (1024, 768), (820, 1180), (1180, 820), (1366, 655), (1366, 768), (1920, 1080))


class EveryScreen(Geometry, PageCase):
    @chromium_only
    def test_every_screen_from_320_to_1920_stands_right(self):
        # One phone's browser, turned and resized through every size: the
        # boxes are read from the page as the style sheet lays them out.
        self.as_a_phone(*SWEEP[0])
        self.open_page()
        self.show_the_longest_verses()
        began = time.monotonic()
        failures = []
        for width, height in SWEEP:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
            for _ in range(50):
                problems = self.arranged_problems(width, height)
                if problems is not None:
                    break
                time.sleep(0.02)
            else:
                problems = ["the viewport never took that size"]
            if problems:
                failures.append(f"{width} x {height}: " + "; ".join(problems))
        print(f"  {len(SWEEP)} viewports in {time.monotonic() - began:.1f} s", flush=True)
        expect(not failures, f"{len(failures)} of {len(SWEEP)} viewports fail: " + " | ".join(failures[:4]))

    def test_a_sample_of_screens_stands_right_in_a_frame(self):
        failures = self.framed_failures(FRAMED_SAMPLE)
        expect(not failures, " | ".join(failures))

    def test_every_box_stands_where_it_stands_without_script(self):
        # Chromium turns script off for the page; WebKit's driver cannot, so
        # it is handed the page's own HTML with its script element taken out.
        if self.engine == "chromium":
            self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setScriptExecutionDisabled",
                            {"value": False})

        def read(width, height, script):
            if self.engine == "chromium":
                self.as_a_phone(width, height)
                self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": not script})
                self.driver.get(self.origin + "/")
            else:
                page = "" if script else "?page=noscript.html"
                self.driver.get(f"{self.origin}/test-frame/{width}x{height}{page}")
                self.driver.switch_to.frame(self.element("frame"))
            wait_until(lambda: self.js("return document.readyState") == "complete", "the page did not load")
            wait_until(lambda: self.js("return document.fonts.status") == "loaded", "the faces did not load")
            if script:
                self.wait_for_question("the page drew no question")
            seen = self.js(READ_PLACED, PLACED)
            self.driver.switch_to.default_content()
            return seen

        for width, height, arranged in ((1180, 820, "window"), (390, 664, "upright"),
                                        (740, 360, "sideways")):
            with_script, without = read(width, height, True), read(width, height, False)
            where = f"at {width} x {height}"
            expect(with_script[0] == without[0] == arranged,
                   f"{where} arranged {with_script[0]!r} with script, {without[0]!r} without")
            moved = [f"{ident} {[round(v, 1) for v in a]} -> {[round(v, 1) for v in b]}"
                     for ident, a, b in zip(PLACED, without[1], with_script[1])
                     if any(abs(x - y) > 0.5 for x, y in zip(a, b))]
            expect(not moved, f"{where} the script moved {moved}")

    def test_an_older_engine_lays_out_a_sample_of_screens(self):
        # The window is scaled in steps of 3 % there: it fills 97 % of the
        # screen one way at least.
        failures = self.framed_failures(OLDER_SAMPLE, page="as/older-css/", fill=0.97, shot="older")
        expect(not failures, " | ".join(failures))


if __name__ == "__main__":
    unittest.main()
