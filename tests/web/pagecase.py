"""What the page's tests share: the site served on 127.0.0.1 as each test
needs it (as an older engine or a broken server has it too), a browser
engine driven through WebDriver, and the steps a user takes, for cases of
Python's unittest. Each case starts on the page just opened, in a browser
of its class's own, so that any one can run alone:

    tests/e2e/with-xvfb tests/web/page_controls.py -v -k tab_goes_from_next
    tests/e2e/with-xvfb python3 -m unittest discover -s tests/web -p "page_*.py" -k phone

The environment says what to test, each with a default for a checkout
where make web has built the site:
    KOTONAMI_ENGINE       chromium (the default) or webkit
    KOTONAMI_SITE         the site folder (build-web/site)
    KOTONAMI_TURNCHECK    the command that tells a legal turn, run by node
                          (build-web/tests/web/turncheck_wasm.js)
    KOTONAMI_SCREENSHOTS  a folder for pictures of the page, if any
WebKitGTK's MiniBrowser needs an X display: tests/e2e/with-xvfb gives one.
"""
import contextlib
import glob
import inspect
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
import selenium.webdriver.webkitgtk.service  # noqa: F401, for webdriver.webkitgtk.service
from browser import chromium as start_chromium, chromium_options, expect, wait_until
from browser import expect_legal_turn, reopened, shown_turn
from siteserver import SiteHandler, serve

CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENGINE = os.environ.get("KOTONAMI_ENGINE", "chromium")
SITE = os.environ.get("KOTONAMI_SITE", os.path.join(CHECKOUT, "build-web", "site"))
TURNCHECK = os.environ.get("KOTONAMI_TURNCHECK",
                           os.path.join(CHECKOUT, "build-web", "tests", "web", "turncheck_wasm.js"))
SHOTS = os.environ.get("KOTONAMI_SCREENSHOTS") or None

# The strip's buttons, by the names screen readers are given.
PLAYERS = ["再生", "一時停止", "停止", "次へ", "前へ", "コマ送り", "コマ戻し", "録音", "取り出し"]


def question_drawn(driver):
    """Whether the page (or the frame the driver is in) shows a question."""
    return driver.execute_script("return document.getElementById('LabelKami').textContent").startswith("問題　　　")


# Waits for the page's worker to be active.
WORKER_READY = """const done = arguments[arguments.length - 1];
    navigator.serviceWorker.ready.then(() => done(true));"""
# What became of the page's worker: each registration's workers, by state.
WORKER_STATE = """const done = arguments[arguments.length - 1];
    navigator.serviceWorker.getRegistrations().then((all) => done(all.map((r) =>
        ["installing", "waiting", "active"].filter((w) => r[w]).map((w) => w + " " + r[w].state)
            .join(", ") || "none").join("; ") || "no registration"), (e) => done(String(e)));"""
# Waits for the page to be drawn: the frame after its first.
DRAWN = """const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done(true)));"""

# ---- The site as an older engine reads its style sheet ----


def blocks(css):
    """A style sheet's (or a block's) statements as (prelude, body), read
    here as an engine reads them, apart from the reading of the tool that
    writes the older engines' rules: a body is None for a declaration or a
    statement ended by a semicolon; comments dropped; braces and semicolons
    in strings taken as text."""
    found, depth, at, prelude = [], 0, 0, ""
    text = []  # the statement's text so far, comments left out
    while at < len(css):
        c = css[at]
        if css.startswith("/*", at):
            at = css.index("*/", at + 2) + 2
            continue
        if c in "\"'":
            end = at + 1
            while css[end] != c:
                end += 2 if css[end] == "\\" else 1
            text.append(css[at:end + 1])
            at = end + 1
            continue
        if c == "{":
            if depth == 0:
                prelude, text = "".join(text).strip(), []
                depth = 1
                at += 1
                continue
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                found.append((prelude, "".join(text)))
                text = []
                at += 1
                continue
        elif c == ";" and depth == 0:
            found.append(("".join(text).strip(), None))
            text = []
            at += 1
            continue
        text.append(c)
        at += 1
    if "".join(text).strip():
        found.append(("".join(text).strip(), None))
    return found


# Newer CSS an older engine does not know, and drops where it meets it:
# container queries and their units, trigonometric functions. (Registered
# properties, which it does not know either, are dropped as @property.)
NEWER_CSS = re.compile(r"\bcontainer(-type|-name)?\s*:|\d(cqw|cqh|cqi|cqb|cqmin|cqmax)\b"
                       r"|\b(tan|atan2|sin|cos|asin|acos|atan)\(")


def older_supports(condition):
    """How an older engine answers an @supports condition: a feature it
    supports unless it is newer CSS."""
    features = re.sub(r"\([a-z-]+\s*:[^()]*(\([^()]*(\([^()]*\))?[^()]*\))*[^()]*\)",
                      lambda m: " False " if NEWER_CSS.search(m.group(0)) else " True ",
                      condition)
    return eval(features.replace("(", " ( ").replace(")", " ) "), {"__builtins__": {}})


def as_an_older_engine_reads(css):
    """The style sheet as an engine without container queries, CSS
    trigonometry and registered properties reads it: what it does not know
    dropped, and each @supports block taken or left as it answers."""
    out = []
    for prelude, body in blocks(css):
        if body is None or prelude.startswith(("@property", "@container")):
            continue
        if prelude.startswith("@supports"):
            if older_supports(prelude[len("@supports"):]):
                out.append(as_an_older_engine_reads(body))
        elif prelude.startswith("@media"):
            out.append(f"{prelude} {{{as_an_older_engine_reads(body)}}}")
        elif prelude.startswith("@"):
            out.append(f"{prelude} {{{body}}}")
        else:
            kept = [d for d in body.split(";") if d.strip() and not NEWER_CSS.search(d)]
            out.append(f"{prelude} {{{';'.join(kept)}}}")
    return "\n".join(out)


# ---- A server of the test's own ----


class Site(SiteHandler):
    def do_GET(self):
        # The site as an older engine or a broken server has it, under
        # /as/WHAT/: the page under a policy without 'wasm-unsafe-eval',
        # which an engine before it refuses WebAssembly under; its code,
        # both builds, missing, or a page in their place (as a host that
        # answers every address with a page does); its style sheet as an
        # older engine reads it; its code, both builds, with the window's
        # word to the loader that it has started taken out. None keeps a
        # worker.
        variant = re.match(
            r"/as/(wasm-refused|no-code|page-for-code|older-css|unsignalled)(/[^?]*)", self.path)
        if variant:
            kind, path = variant.groups()
            code = path in ("/kotonami.wasm", "/kotonami-js.js")
            if path == "/sw.js" or (kind == "no-code" and code):
                self.send_error(404)
                return
            if kind == "page-for-code" and code:
                self.send_page("<!DOCTYPE html><title>Not here</title>")
                return
            if kind == "wasm-refused" and path == "/":
                with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
                    self.send_page(f.read().replace(" 'wasm-unsafe-eval'", ""))
                return
            if kind == "unsignalled" and path in ("/kotonami.js", "/kotonami-js.js"):
                with open(os.path.join(SITE, path[1:]), encoding="utf-8") as f:
                    # The page's function that passes the word on, as the
                    # loader's minifier writes it or as emscripten does.
                    code, told = re.subn(r"\b(\w+)\.started&&\1\.started\(\)"
                                         r"|if\(Module\[\"started\"\]\)Module\[\"started\"\]\(\)",
                                         "0", f.read())
                if told != 1:
                    self.send_error(500, f"{path}: the word to the loader found {told} times")
                    return
                self.send_page(code, "text/javascript")
                return
            if kind == "older-css" and path == "/kotonami.css":
                with open(os.path.join(SITE, "kotonami.css"), encoding="utf-8") as f:
                    self.send_page(as_an_older_engine_reads(f.read()), "text/css")
                return
            self.path = path
        # A frame of a given size around the page (or around PAGE, given
        # as ?page=PAGE), for viewports smaller than a browser's window can
        # be; and the page with its script taken out, for an engine whose
        # driver cannot turn script off. Neither is part of the site.
        if self.path.startswith("/test-frame/"):
            size, _, query = self.path.removeprefix("/test-frame/").partition("?")
            width, height = size.split("x")
            page = query.removeprefix("page=") if query.startswith("page=") else ""
            self.send_page(f'<!DOCTYPE html><body style="margin:0"><iframe id="frame" src="/{page}" '
                           f'width="{int(width)}" height="{int(height)}" style="border:0;display:block">'
                           '</iframe></body>')
            return
        if self.path == "/noscript.html":
            with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
                self.send_page(re.sub(r"<script[^>]*></script>\n?", "", f.read()))
            return
        super().do_GET()

    def end_headers(self):
        # No browser keeps a file in its own cache, so that offline only the
        # worker's copy can serve the page (WebKit's driver cannot clear
        # that cache, as Chromium's can).
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_page(self, text, kind="text/html"):
        body = text.encode()
        self.send_response(200)
        self.send_header("Content-Type", f"{kind}; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


# ---- The browser ----


def webkit():
    # MiniBrowser, WebKitGTK's own, in the X server the test runs in.
    browsers = glob.glob("/usr/lib/*/webkit*gtk-*/MiniBrowser")
    if not browsers:
        raise RuntimeError("no WebKitGTK MiniBrowser")
    options = webdriver.WebKitGTKOptions()
    options.binary_location = sorted(browsers)[-1]
    options.add_argument("--automation")
    options.add_argument("--geometry=1280x900")
    driver_path = shutil.which("WebKitWebDriver")
    if not driver_path:
        raise RuntimeError("no WebKitWebDriver")
    # Selenium takes the driver's full path as a service from 4.10 on (Debian
    # 13), and as an argument before (Debian 12).
    if "service" in inspect.signature(webdriver.WebKitGTK.__init__).parameters:
        service = webdriver.webkitgtk.service.Service(executable_path=driver_path)
        return webdriver.WebKitGTK(service=service, options=options)
    return webdriver.WebKitGTK(executable_path=driver_path, options=options)


def focus_the_browser():
    """Gives MiniBrowser's window the keyboard, as a desktop gives the
    window it opens: the test's X server has no window manager to, and a
    page whose window never has the focus waits to tell its first turn."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "MiniBrowser"],
                           capture_output=True, text=True, timeout=10, check=True)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)


def chromium_only(case):
    """A case for Chromium alone: WebKit's driver cannot do what it does."""
    return unittest.skipUnless(ENGINE == "chromium", "Chromium's alone")(case)


class PageCase(unittest.TestCase):
    """A server and a browser for the cases of a class, and each case on
    the page just opened, its focus on 次の歌 and its first turn drawn."""

    engine = ENGINE
    # Whether WebKit's window is given the keyboard's focus, for the cases
    # that need it: the page tells its first turn once it has the focus.
    window_focus = False

    @classmethod
    def setUpClass(cls):
        cls.server, cls.origin = serve(SITE, Site)
        cls.addClassCleanup(cls.server.server_close)
        cls.addClassCleanup(cls.server.shutdown)
        # Chromium's profile, which keeps a worker and its cache when the
        # browser is started again.
        cls.profile = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, cls.profile, True)
        cls.driver = cls.start_browser()
        # However the class ends, the browser and its driver end with it.
        cls.addClassCleanup(lambda: cls.driver.quit())
        # A page that draws no question fails the class before its first
        # case, not each case after a wait of its own.
        cls.driver.get(cls.origin + "/")
        wait_until(lambda: question_drawn(cls.driver), "the page drew no question")
        # The first visit installs the site's worker, and the cases start
        # once it is in, as for a student back another day: WebKit can
        # leave a worker that a page left while it installed waiting for
        # good, and the offline case with it.
        try:
            cls.driver.execute_async_script(WORKER_READY)
        except TimeoutException:
            # It is ready in a tenth of a second, under load too: this one
            # is stuck, and what it is stuck in says where.
            raise AssertionError("the site's worker was not ready within the script timeout (its workers: "
                                 f"{cls.driver.execute_async_script(WORKER_STATE)}; the page is "
                                 f"{cls.driver.execute_script('return document.readyState')})")

    @classmethod
    def start_browser(cls):
        if ENGINE == "chromium":
            options = chromium_options(cls.profile)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
            driver = start_chromium(options)
        else:
            driver = webkit()
            if cls.window_focus:
                focus_the_browser()
        driver.set_script_timeout(30)
        return driver

    def setUp(self):
        self.driver.switch_to.default_content()
        if ENGINE == "chromium":
            self.driver.get_log("browser")  # what the console says next is this case's
        self.open_page()

    # ---- Reading the page ----

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, ident):
        return self.driver.find_element(By.ID, ident)

    def console(self):
        """What Chromium's console said since it was last read."""
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def arrangement(self):
        """The arrangement the style sheet picked for the screen: window,
        upright or sideways."""
        return self.js("return getComputedStyle(document.getElementById('Form1'))"
                       ".getPropertyValue('--arrangement').trim()")

    def turn(self):
        return shown_turn(self.driver)

    def bar(self):
        return self.js("return document.getElementById('ProgressBar').value")

    def full_bar(self):
        """Where the bar is full: its maximum, which the quiz gives the page."""
        return self.js("return document.getElementById('ProgressBar').max")

    def expect_legal_turn(self):
        expect_legal_turn(self.driver, TURNCHECK)

    def fetched(self, name):
        return self.js("return performance.getEntriesByType('resource')"
                       ".some((e) => e.name.endsWith('/' + arguments[0]))", name)

    # ---- What a user does ----

    def open_page(self):
        self.driver.get(self.origin + "/")
        self.wait_for_question("the page drew no question")
        # The faces are in, so what is measured is what is drawn.
        wait_until(lambda: self.js("return document.fonts.status") == "loaded",
                   "the faces did not load")
        # And it has been drawn, as a user sees it before they press a key.
        # A browser runs a page's autofocus as it draws the page's first
        # frame, and Debian 13's WebKitGTK, under load, drew it a tenth of a
        # second after the question and the faces were in: its autofocus
        # then took the focus to 次の歌 from where the case's first keys had
        # put it, in a menu or on the strip.
        try:
            self.driver.execute_async_script(DRAWN)
        except TimeoutException:
            raise AssertionError("the page was not drawn within the script timeout")

    def wait_for_question(self, what):
        wait_until(lambda: question_drawn(self.driver), what)

    def press_until_new(self, press, what):
        """Presses until the question changes (now and then the same poem comes
        again): five presses at the most, two seconds each."""
        before = self.turn()
        for _ in range(5):
            press()
            try:
                wait_until(lambda: self.turn() != before, what, seconds=2)
                return
            except AssertionError:
                continue
        raise AssertionError(f"{what}: five presses drew nothing new")

    def plays(self, where):
        """The page just opened draws a legal turn, fills its bar, draws anew
        on 次の歌, and says nothing of not starting."""
        self.wait_for_question(f"{where}, the page drew no question")
        self.expect_legal_turn()
        at = self.bar()
        wait_until(lambda: self.bar() > at, f"{where}, the bar stood still")
        self.press_until_new(lambda: self.element("ButtonNX").click(), f"{where}, 次の歌 drew nothing new")
        self.expect_legal_turn()
        expect(not self.element("unstarted").is_displayed(), f"{where}, the page says it did not start")

    @contextlib.contextmanager
    def without_webassembly(self):
        """Pages opened meanwhile have no WebAssembly, as in Lockdown Mode (in
        Chromium: WebKit's driver cannot run a script before the page's own)."""
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": "delete globalThis.WebAssembly;"})
        try:
            yield
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added["identifier"]})

    def reopen(self):
        """Chromium started again on the same profile (see reopened)."""
        type(self).driver = reopened(self.driver, self.start_browser)

    # ---- Screens ----

    def set_viewport(self, width, height):
        """Sets the viewport (not the window) to WIDTH x HEIGHT CSS pixels;
        where the browser's window cannot be that small, the page is opened in
        a frame of that size, and the frame's document is the one read. The
        window is given back its size when the case ends."""
        driver = self.driver
        self.addCleanup(driver.set_window_size, 1280, 900)
        driver.switch_to.default_content()
        before = self.js("return [innerWidth, innerHeight]")
        driver.set_window_size(width, height)
        # What the window takes beyond its viewport, once the resize is in (a
        # window that cannot be that small keeps a larger viewport).
        try:
            wait_until(lambda: self.js("return [innerWidth, innerHeight]") != before,
                       "the window did not resize", seconds=3)
        except AssertionError:
            pass
        inner = self.js("return [innerWidth, innerHeight]")
        driver.set_window_size(width + max(0, width - inner[0]), height + max(0, height - inner[1]))
        try:
            wait_until(lambda: self.js("return [innerWidth, innerHeight]") == [width, height],
                       "the viewport did not change", seconds=3)
            return None
        except AssertionError:
            driver.set_window_size(width + 200, height + 200)
            driver.get(f"{self.origin}/test-frame/{width}x{height}")
            frame = self.element("frame")
            driver.switch_to.frame(frame)
            self.wait_for_question("the framed page drew no question")
            return frame

    def as_a_phone(self, width, height):
        """Lays the page out as a phone's browser does, WIDTH x HEIGHT CSS
        pixels at three device pixels each, with touch, until the case
        ends."""
        self.addCleanup(self.as_a_desktop)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": True, "maxTouchPoints": 5})

    def as_a_desktop(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def without_script(self):
        """Chromium runs no script on the page until the case ends."""
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setScriptExecutionDisabled",
                        {"value": False})
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})

    def in_the_dark(self, dark=True):
        """Chromium tells the page that the system's theme is dark (or,
        DARK false, says nothing of it)."""
        features = [{"name": "prefers-color-scheme", "value": "dark"}] if dark else []
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})

    def shoot(self, name, frame=None, size=None):
        """Keeps a picture of the page as NAME, and in Chromium one under a
        dark theme beside it."""
        if not SHOTS:
            return
        driver = self.driver
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, f"{ENGINE}-{name}.png")
        if frame is None:
            driver.save_screenshot(path)
        else:
            # The frame stands at the top left of the page around it.
            driver.switch_to.default_content()
            driver.save_screenshot(path)
            subprocess.run(["convert", path, "-crop", f"{size[0]}x{size[1]}+0+0", "+repage", path],
                           check=True)
            driver.switch_to.frame(frame)
        if ENGINE == "chromium":
            self.in_the_dark()
            driver.save_screenshot(os.path.join(SHOTS, f"{ENGINE}-{name}-dark.png"))
            self.in_the_dark(False)

