"""What the web page's tests share: cases that each report, failing with
what was expected and what was seen, waiting by the clock, and Chromium
started as they start it, headless, with nothing of its own reaching out
to the network."""
import subprocess
import time
import traceback

from selenium import webdriver
from selenium.common.exceptions import WebDriverException


class Cases:
    """Runs each behaviour's checks as a case, used as a decorator: a
    failure says which and why, and the rest still run. AFTER, if given,
    runs after each case however it ends."""

    def __init__(self, label, after=None):
        self.label = label
        self.after = after
        self.passed = self.failed = 0

    def __call__(self, function):
        name = function.__name__.replace("_", " ")
        try:
            function()
            self.passed += 1
            print(f"PASS: {self.label}: {name}", flush=True)
        except Exception as error:  # noqa: broad, every failure is reported
            self.failed += 1
            print(f"FAIL: {self.label}: {name}: {error}", flush=True)
            if not isinstance(error, AssertionError):
                traceback.print_exc()
        finally:
            if self.after:
                self.after()
        return function

    def report(self):
        """Prints the count; the status to exit with."""
        print(f"{self.label}: {self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_until(condition, what, seconds=10):
    """Waits for a condition by the clock; a wait that gives up says what it
    last saw."""
    deadline = time.monotonic() + seconds
    seen = None
    while time.monotonic() < deadline:
        try:
            seen = condition()
            if seen:
                return seen
        except WebDriverException as error:
            seen = error
        time.sleep(0.05)
    raise AssertionError(f"{what} within {seconds} s (last seen: {seen!r})")


def shown_turn(driver):
    """The question, then "TOP<tab>TEXT" for each slot, as the page shows it,
    each line ending in "<tab>READING", the verse as screen readers are
    given it: the top is the one the turn gave, which each arrangement maps
    to its own spacing."""
    return driver.execute_script("""
        const text = (id) => document.getElementById(id).textContent;
        const lines = [text("VerseKami") + "\\t" + text("YomiKami")];
        for (let k = 1; k <= 8; ++k) {
            const slot = document.getElementById("LabelSimo" + k);
            const top = getComputedStyle(slot).getPropertyValue("--slot-top").trim();
            lines.push(top + "\\t" + text("VerseSimo" + k) + "\\t" + text("YomiSimo" + k));
        }
        return lines.join("\\n");""")


def expect_legal_turn(driver, turncheck, where=""):
    """The page shows a turn the quiz could draw, as TURNCHECK (run by
    node) tells."""
    shown = shown_turn(driver)
    result = subprocess.run(["node", turncheck], input=shown + "\n", text=True,
                            capture_output=True)
    expect(result.returncode == 0, f"{where + ': ' if where else ''}the page shows an illegal "
           f"turn:\n{shown}")


def reopened(driver, start):
    """Chromium quit, and started again by START on the same profile, as a student
    opens the quiz another day: nothing is left in memory of the last
    session (whose memory cache serves a script again even where the
    server said no-store, and survives clearing the browser's cache), and
    its HTTP cache is cleared; a worker and its cache are the profile's,
    and stay."""
    driver.quit()
    driver = start()
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    return driver


def chromium_options(profile=None):
    """Chromium's options; a PROFILE folder of the caller's keeps what the
    browser stores between two starts."""
    options = webdriver.ChromeOptions()
    if profile:
        options.add_argument(f"--user-data-dir={profile}")
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1280,900",
                     "--force-device-scale-factor=1", "--lang=ja", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update"):
        options.add_argument(argument)
    return options


def chromium(options):
    return webdriver.Chrome(service=webdriver.chrome.service.Service("/usr/bin/chromedriver"),
                            options=options)


def quit_all(drivers):
    """Quits every browser in DRIVERS, emptying it, a browser already gone
    passed over: for the end of a case, and of the test however it ends."""
    while drivers:
        try:
            drivers.pop().quit()
        except Exception:  # noqa: a browser already gone
            pass
