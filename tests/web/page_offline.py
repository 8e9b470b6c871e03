#!/usr/bin/python3
"""The page keeps working offline once loaded: every file it fetched is
kept by its worker (the JavaScript too, where the browser ran it), and
with the server gone it opens again another day, draws legal turns, and
in Chromium plays from its JavaScript without WebAssembly as well.

    page_offline.py [-v] [-k NAME]

See pagecase.py for what it is run on. Its server ends with the case, so
the case has a class, a server and a browser of its own.
"""
import unittest

from browser import expect, wait_until
from pagecase import PageCase

# Every file the page fetched from its server that its worker does not
# keep, once the worker is ready; or why that could not be read. The
# worker answers for an address whatever its query, and its own script is
# the browser's to keep (WebKit lists its fetch among the page's).
NOT_KEPT = """
    const done = arguments[arguments.length - 1];
    const page = (url) => url.replace(/\\?.*$/, '').replace(/index\\.html$/, '');
    const fetched = performance.getEntriesByType('navigation')
        .concat(performance.getEntriesByType('resource'))
        .map((e) => page(e.name)).filter((url) => url.startsWith(location.origin));
    navigator.serviceWorker.ready
        .then((registration) => caches.keys().then((keys) => [registration.active.scriptURL, keys]))
        .then(([worker, keys]) => (keys.length === 1 ? caches.open(keys[0]).then((c) => c.keys()) : [])
            .then((requests) => {
                const kept = new Set(requests.map((r) => page(r.url)).concat([worker]));
                done(fetched.filter((url) => !kept.has(url)));
            }))
        .catch((error) => done(String(error)));"""


class Offline(PageCase):
    def expect_all_kept(self, where):
        left = []

        def all_kept():
            left[:] = self.driver.execute_async_script(NOT_KEPT)
            return not left
        try:
            wait_until(all_kept, "the site was kept", seconds=20)
        except AssertionError:
            raise AssertionError(f"{where}, the site was not kept for offline use within 20 s: "
                                 f"missing {left}")

    def test_opens_offline_once_loaded(self):
        self.expect_all_kept("once loaded")
        if self.engine == "chromium":
            # A browser that ran the JavaScript, as one without WebAssembly
            # does, has it kept too.
            with self.without_webassembly():
                self.driver.get(self.origin + "/?without-webassembly")
                self.plays("without WebAssembly")
                expect(self.fetched("kotonami-js.js"),
                       "without WebAssembly, the page did not fetch its JavaScript")
                self.expect_all_kept("without WebAssembly")
        self.server.shutdown()
        self.server.server_close()
        # Offline, as a student opens it another day: in Chromium, started
        # again, with nothing in memory and its cache cleared; WebKit, which
        # cannot be started again on the same profile here, was sent nothing
        # it may keep (no-store).
        if self.engine == "chromium":
            self.reopen()
            self.driver.get(self.origin + "/")
        else:
            self.driver.refresh()
        self.wait_for_question("offline, the reloaded page drew no question")
        self.expect_legal_turn()
        self.element("ButtonNX").click()
        self.expect_legal_turn()
        if self.engine == "chromium":
            with self.without_webassembly():
                self.driver.get(self.origin + "/?offline-without-webassembly")
                self.plays("offline, without WebAssembly")


if __name__ == "__main__":
    unittest.main()
