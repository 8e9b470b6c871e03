"""What the web page's tests share: failing with what was expected and
what was seen, waiting by the clock, and Chromium started as they start
it, headless, with nothing of its own reaching out to the network."""
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException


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


def chromium_options():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1280,900",
                     "--force-device-scale-factor=1", "--lang=ja", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update"):
        options.add_argument(argument)
    return options


def chromium(options):
    return webdriver.Chrome(service=webdriver.chrome.service.Service("/usr/bin/chromedriver"),
                            options=options)
