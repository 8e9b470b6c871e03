#!/usr/bin/python3
"""The web benchmark's floors, built from the built site as make bench-web
builds them, draw what the page draws: its nine verses with their texts in
the same boxes, a bar that fills to the page's maximum and stays there,
and, under the floor's worker, every file the floor fetched kept. A change
to the page that a floor no longer follows fails here, naming the floor.
Nothing here is timed.

    bench_floors.py SITE
"""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import floors  # noqa: E402
from browser import chromium, chromium_options, wait_until  # noqa: E402
from siteserver import serve  # noqa: E402

SITE = os.path.abspath(sys.argv.pop(1)) if __name__ == "__main__" else os.environ["KOTONAMI_SITE"]
ALL = ["floor.html", "floor-sw.html"] + [floors.idle_page(name) for name in floors.IDLE]


class Floors(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        work = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, work)
        cls.site = os.path.join(work, "site")
        shutil.copytree(SITE, cls.site)
        cls.server, cls.origin = serve(cls.site)
        cls.addClassCleanup(cls.server.shutdown)
        cls.driver = chromium(chromium_options())
        cls.addClassCleanup(cls.driver.quit)
        cls.driver.set_script_timeout(30)
        cls.built = floors.snapshot(cls.driver, f"{cls.origin}/")
        floors.write(cls.site, cls.built)

    def open(self, floor):
        self.driver.get(f"{self.origin}/{floor}")
        floors.settled(self.driver, floors.VERSES[0])
        return floors.drawn(self.driver)

    def test_each_floor_draws_the_page_s_nine_verses_where_the_page_draws_them(self):
        page = self.built.drawn["verses"]
        self.assertEqual(sorted(page), sorted(floors.VERSES))
        for floor in ALL:
            with self.subTest(floor=floor):
                drawn = self.open(floor)["verses"]
                for id in floors.VERSES:
                    self.assertEqual(drawn.get(id), page[id],
                                     f"{floor}: #{id} is not drawn as the page draws it")

    def test_each_floor_s_bar_has_the_page_s_range_and_the_plain_bar_fills_it(self):
        for floor in ALL:
            with self.subTest(floor=floor):
                self.assertEqual(self.open(floor)["maximum"], self.built.maximum,
                                 f"{floor}: the bar's maximum is not the page's")
        self.open(floors.idle_page("plain bar"))
        bar = f"document.getElementById('{floors.BAR}')"
        self.driver.execute_script(f"{bar}.value = {bar}.max - 2")
        wait_until(lambda: self.driver.execute_script(f"return {bar}.value") == self.built.maximum,
                   "the plain bar's floor did not fill its bar to the page's maximum", seconds=2)
        self.driver.execute_script("return new Promise((done) => setTimeout(done, 300))")
        self.assertEqual(self.driver.execute_script(f"return {bar}.value"), self.built.maximum,
                         "the plain bar's floor took its bar past the page's maximum")

    def test_the_floor_s_worker_keeps_every_file_the_floor_fetches(self):
        self.open("floor-sw.html")
        missing = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(async () => {
                const fetched = [location.href].concat(performance.getEntriesByType("resource")
                    .map((e) => e.name).filter((url) => url.startsWith(location.origin)
                        && !url.endsWith("/floor-sw.js")));
                for (let tries = 0; tries < 100; ++tries) {
                    const missing = [];
                    for (const url of fetched)
                        if (!(await caches.match(url))) missing.push(url);
                    if (!missing.length) return done([]);
                    await new Promise((wait) => setTimeout(wait, 100));
                }
                done(missing);
            });""")
        self.assertEqual(missing, [], "floor-sw.html: its worker does not keep what it fetched")

    def test_a_page_without_what_a_floor_is_built_by_stops_the_build_saying_what(self):
        for what, selector in [("the page's script", floors.DROPPED["the page's script"]),
                               ("element #LabelSimo8", "#LabelSimo8")]:
            with self.subTest(missing=what):
                self.driver.get(f"{self.origin}/")
                floors.settled(self.driver, floors.VERSES[0])
                # The page's document as a later page might have it, the
                # element left out.
                self.driver.execute_script(
                    "document.querySelectorAll(arguments[0]).forEach((e) => e.remove())", selector)
                with self.assertRaises(SystemExit) as stopped:
                    floors.capture(self.driver)
                self.assertIn(what, str(stopped.exception))


if __name__ == "__main__":
    unittest.main()
