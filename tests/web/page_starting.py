#!/usr/bin/python3
"""Older browsers, and a page that cannot start: the page plays from its
JavaScript where an older policy refuses WebAssembly or there is none,
unzipped and opened from a file too; where its code cannot start (missing,
a page in its place, or a code that never says it started) it says so, and
the console says why; another script's failure changes nothing; with
script off, the window says what to do.

    page_starting.py [-v] [-k NAME]

See pagecase.py for what it is run on.
"""
import glob
import os
import shutil
import tempfile
import unittest
import zipfile

from selenium.webdriver.common.by import By
from browser import expect, wait_until
from pagecase import SITE, PageCase, chromium_only

# The site's archive, which the build makes beside it.
ARCHIVE = glob.glob(os.path.join(SITE, "..", "kotonami-*-web.zip"))


class Starting(PageCase):
    def test_plays_from_javascript_where_the_policy_refuses_webassembly(self):
        # As Chromium before 97 reads the policy: no 'wasm-unsafe-eval', so
        # no WebAssembly compiles.
        self.driver.get(self.origin + "/as/wasm-refused/")
        self.plays("under a policy without 'wasm-unsafe-eval'")
        if self.engine == "chromium":
            expect(self.fetched("kotonami-js.js"), "under a policy that refuses WebAssembly, the page "
                   "did not fetch its JavaScript")

    @chromium_only
    def test_plays_from_javascript_without_webassembly(self):
        with self.without_webassembly():
            self.driver.get(self.origin + "/?without-webassembly")
            self.plays("with WebAssembly taken away")
            expect(self.fetched("kotonami-js.js"),
                   "without WebAssembly, the page did not fetch its JavaScript")

    def test_plays_unzipped_and_opened_from_a_file(self):
        expect(len(ARCHIVE) == 1, f"no one archive of the site beside it: {ARCHIVE}")
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with zipfile.ZipFile(ARCHIVE[0]) as archive:
            archive.extractall(folder)
        self.driver.get("file://" + glob.glob(os.path.join(folder, "*", "index.html"))[0])
        self.plays("opened from a file")

    def test_says_so_where_its_code_cannot_start(self):
        # Neither the WebAssembly nor the JavaScript on the server, or a page
        # where each should be.
        for kind, what in (("no-code", "with its code missing"),
                           ("page-for-code", "with a page in place of its code")):
            self.driver.get(f"{self.origin}/as/{kind}/")
            wait_until(lambda: self.element("unstarted").is_displayed(),
                       f"{what}, the page did not say it could not start")
            said = self.element("unstarted").text
            expect(said == "クイズを始められませんでした。ページを開き直してください。",
                   f"{what}, the page says {said!r}")
            if self.engine == "chromium":
                # And the console says why.
                logged = self.console()
                expect(any("kotonami: the quiz could not start" in line for line in logged),
                       f"{what}, the console does not say why: {logged}")

    def test_a_code_that_never_says_it_started_is_not_taken_for_started(self):
        # The loader takes the quiz for started only once the window says so,
        # its first question drawn: a code whose promise is kept without that
        # word is tried as JavaScript, and then the page says it did not start.
        self.driver.get(f"{self.origin}/as/unsignalled/")
        wait_until(lambda: self.element("unstarted").is_displayed(),
                   "with a code that never says it started, the page did not say it could not start")
        if self.engine == "chromium":
            expect(self.fetched("kotonami-js.js"), "the page did not try its JavaScript when its "
                   "WebAssembly never said it started")
            logged = self.console()
            expect(any("the window did not start" in line for line in logged),
                   f"the console does not say why: {logged}")

    @chromium_only
    def test_a_failure_that_is_not_its_codes_changes_nothing(self):
        # A promise of another script's that fails with nothing to catch it,
        # as the page fetches its WebAssembly: the page still plays from it.
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const fetchAsBefore = window.fetch;
            window.fetch = function (resource) {
                if (String(resource).endsWith("kotonami.wasm"))
                    Promise.reject(new Error("not the quiz's"));
                return fetchAsBefore.apply(this, arguments);
            };"""})
        try:
            self.driver.get(self.origin + "/?another-failure")
            self.plays("with another script's failure on the page")
            expect(not self.fetched("kotonami-js.js"), "another script's failure made the page start its "
                   "JavaScript")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added["identifier"]})

    @chromium_only
    def test_says_so_where_script_is_off(self):
        # WebKit's driver cannot turn script off.
        self.without_script()
        self.driver.get(self.origin + "/")
        notice = self.driver.find_element(By.CSS_SELECTOR, "#Panel1 noscript .notice")
        expect(notice.is_displayed() and notice.text == "このクイズを遊ぶには、JavaScript を有効にしてください。",
               f"with script off, the window says {notice.text!r}")
        inside = self.js("const n = arguments[0].getBoundingClientRect(),"
                         " p = document.getElementById('Panel1').getBoundingClientRect();"
                         "return n.left >= p.left && n.right <= p.right && n.top >= p.top"
                         " && n.bottom <= p.bottom", notice)
        expect(inside, "with script off, what the window says does not stand whole in the question's panel")


if __name__ == "__main__":
    unittest.main()
