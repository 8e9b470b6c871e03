#!/usr/bin/python3
"""What the page may do: its content security policy refuses a script
written into it, and it stores nothing but its own cache and asks no one
but its own server.

    page_security.py [-v] [-k NAME]

See pagecase.py for what it is run on.
"""
import unittest

from browser import expect
from pagecase import PageCase


class Security(PageCase):
    def test_its_content_security_policy_refuses_injected_script(self):
        # The policy the page really runs under: a script written into the page
        # is refused, with the violation reported, and never runs.
        seen = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            document.addEventListener('securitypolicyviolation',
                (e) => done([e.effectiveDirective || e.violatedDirective, e.originalPolicy]), {once: true});
            const script = document.createElement('script');
            script.textContent = 'window.injected = true;';
            document.body.appendChild(script);
            setTimeout(() => done(window.injected ? 'ran' : 'no report'), 3000);""")
        expect(seen != "ran", "an injected inline script ran")
        expect(isinstance(seen, list), f"an injected inline script was refused with {seen!r}")
        directive, policy = seen
        expect(directive.startswith("script-src"), f"the script was refused by {directive}, not script-src")
        for part in ("default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'", "base-uri 'none'"):
            expect(part in policy, f"the page's policy lacks {part}: {policy}")
        expect(self.js("return window.injected") is None, "an injected inline script ran")

    def test_stores_nothing_and_asks_no_one_else(self):
        stored = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            Promise.all([
                indexedDB.databases ? indexedDB.databases() : Promise.resolve([]),
                caches.keys(),
            ]).then(([databases, keys]) => done({
                cookie: document.cookie, local: localStorage.length,
                session: sessionStorage.length, databases: databases.length, caches: keys}));""")
        expect(stored["cookie"] == "" and stored["local"] == 0 and stored["session"] == 0
               and stored["databases"] == 0, f"the page stored {stored}")
        expect(all(key.startswith("kotonami-") for key in stored["caches"]) and len(stored["caches"]) <= 1,
               f"caches: {stored['caches']}")
        urls = self.js("return performance.getEntriesByType('resource').map(e => e.name)"
                       ".concat(performance.getEntriesByType('navigation').map(e => e.name))")
        others = [url for url in urls if not url.startswith(self.origin + "/")]
        expect(not others, f"requests to other origins: {others}")


if __name__ == "__main__":
    unittest.main()
