#!/usr/bin/python3
"""Prints what the web page costs in headless Chromium over loopback, beside
two floors measured in the same run: the page as it stands once it has
drawn its first question, with its script taken out (the same document,
style, faces and texts, with nothing to run: bench/floors.py builds it
from the page itself), from the browser's cache; and that static page
again under a service worker that serves it from its own cache, as the
page is served offline.

    web.py SITE [RUNS] [--phone]

The server answers as a static host does (GitHub Pages, say): text
compressed with gzip for a browser that asks for it, and every file
cacheable for ten minutes. For each of RUNS runs (default 7), in turn, the
page and the two floors are each opened in a new browser with an empty
cache (cold), then once more in the same browser (warm). It prints, as
medians with the page's ratio to the floor run by run:

- the bytes the server sent on the first visit, until the page is idle
  after its first question and, where there is a worker, it has kept the
  site for offline use;
- the time from navigation to the first frame with the question drawn
  (the question's element timing), cold and warm;
- the main thread's time from navigation until the page is first idle
  after its first question, from Chromium's own counters
  (Performance.getMetrics), by kind: all tasks, script, layout, style;
- the main thread's time for one turn once the page is idle (twenty
  presses of 次の歌, each drawn before the next), by the same counters;
- the main thread's time each second with the page left alone, while its
  bar fills and once the bar is full, beside the static page with an
  empty 100 ms timer and with a few lines of script that fill the same
  progress element (fewer runs, as each waits ten seconds for a bar);
- the longest main-thread task, from a longtask observer set up before the
  page's first script, and the longest that the page's own script ran at
  once, from the long animation frames' script entries (the rest of a long
  task is the browser's own laying out and drawing, which the floor has
  too).

Then the same again as a mid-range phone, as Lighthouse's mobile run models
one: Chromium's phone layout at 390 x 664, its processor slowed four times,
and a slow 4G network (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up).
"""
import collections
import email.utils
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from siteserver import SiteHandler, serve  # noqa: E402

import floors  # noqa: E402

arguments = [a for a in sys.argv[1:] if a != "--phone"]
SITE = os.path.abspath(arguments[0])
RUNS = int(arguments[1]) if len(arguments) > 1 else 7
PHONE_ONLY = "--phone" in sys.argv

# ---- The floors, beside a copy of the site ----

work = tempfile.mkdtemp()
site = os.path.join(work, "site")
shutil.copytree(SITE, site)

# The page at its folder's address, as a player is sent to it.
VARIANTS = {"page": "", "floor": "floor.html", "floor under a worker": "floor-sw.html"}
IDLE_VARIANTS = {"page": "", **{name: floors.idle_page(name) for name in floors.IDLE}}
# Fewer runs at rest than for the rest, as each waits for a bar to fill.
IDLE_RUNS = min(RUNS, 5)

# ---- A static host ----

COMPRESSED = {".html", ".css", ".js", ".wasm", ".webmanifest", ".json", ".svg", ".txt"}
sent = {"wire": 0, "raw": 0}


class Host(SiteHandler):
    """Sends files as a static host does, and counts the bytes."""

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        sent["raw"] += len(data)
        packed = (os.path.splitext(path)[1] in COMPRESSED
                  and "gzip" in self.headers.get("Accept-Encoding", ""))
        if packed:
            data = gzip.compress(data, 6, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if packed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "max-age=600")
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        sent["wire"] += len(data)


server, origin = serve(site, Host)

# ---- The browser ----

# The mid-range phone that Lighthouse's mobile run models.
PHONE = {"width": 390, "height": 664, "deviceScaleFactor": 3, "mobile": True}
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}
# Every long task of the page's main thread, from its very start; and
# what the page's own scripts ran in each long frame, which tells the
# page's tasks from the browser's own work of laying the page out.
WATCH_LONG_TASKS = """window.longTasks = [];
    window.ownScripts = [];
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push(e.duration);
    }).observe({type: 'longtask'});
    new PerformanceObserver((list) => {
        for (const frame of list.getEntries())
            for (const s of frame.scripts)
                if (s.sourceURL.startsWith(location.origin)) window.ownScripts.push(s.duration);
    }).observe({type: 'long-animation-frame', buffered: true});"""
MAIN_THREAD = {"TaskDuration": "all tasks", "ScriptDuration": "script",
               "LayoutDuration": "layout", "RecalcStyleDuration": "style"}


def browser(phone):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1180,820",
                     "--force-device-scale-factor=1", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=webdriver.chrome.service.Service("/usr/bin/chromedriver"),
                              options=options)
    driver.set_script_timeout(60)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_LONG_TASKS})
    driver.execute_cdp_cmd("Performance.enable", {})
    if phone:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_4G)
    return driver


def question_drawn(driver):
    """Milliseconds from navigation to the frame that first drew the
    question's text."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        at = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            new PerformanceObserver((list) => {
                const e = list.getEntries().find((e) => e.identifier === 'question');
                if (e) done(e.renderTime || e.loadTime);
            }).observe({type: 'element', buffered: true});
            setTimeout(() => done(null), 500);""")
        if at:
            return at
    raise SystemExit("web.py: the question was never drawn")


def idle(driver):
    """Waits until the page has loaded and its main thread is first idle."""
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const quiet = () => requestIdleCallback(() => done(), {timeout: 5000});
        if (document.readyState === 'complete') quiet();
        else addEventListener('load', quiet, {once: true});""")


def turn_costs(driver, turns=20):
    """The main thread's time for one turn, by kind, in milliseconds: the
    counters' growth over TURNS presses of 次の歌, each drawn before the
    next, divided among them."""
    def counters():
        return {m["name"]: m["value"]
                for m in driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    before = counters()
    driver.execute_async_script("""
        const [turns, done] = arguments;
        const button = document.getElementById('ButtonNX');
        const next = (left) => {
            if (!left) return done();
            button.click();
            requestAnimationFrame(() => requestAnimationFrame(() => next(left - 1)));
        };
        next(turns);""", turns)
    after = counters()
    return {kind: (after[key] - before[key]) * 1000 / turns for key, kind in MAIN_THREAD.items()}


def main_thread_per_second(driver, seconds=4.0):
    """The main thread's busy time, in milliseconds per second, over
    SECONDS of the page left alone."""
    def busy():
        return next(m["value"] for m in driver.execute_cdp_cmd("Performance.getMetrics", {})
                    ["metrics"] if m["name"] == "TaskDuration")
    started, before = time.monotonic(), busy()
    time.sleep(seconds)
    return (busy() - before) * 1000 / (time.monotonic() - started)


def at_rest(name, phone, figures):
    """The main thread per second while the bar fills from empty, and once
    it is full: the page's bar started anew by 次の歌, the plain bar's set
    back to empty."""
    driver = browser(phone)
    try:
        driver.get(f"{origin}/{IDLE_VARIANTS[name]}")
        question_drawn(driver)
        idle(driver)
        if name == "page":
            kept_offline(driver)
            driver.execute_script("document.getElementById('ButtonNX').click()")
        elif name == "plain bar":
            driver.execute_script("document.getElementById('ProgressBar').value = 0")
        restarted = time.monotonic()
        time.sleep(0.3)
        if name != "empty timer":
            figures[f"{name}: while the bar fills"].append(main_thread_per_second(driver))
        # Ten seconds fill the bar; a moment more, and it stands full.
        time.sleep(max(0.0, restarted + 10.5 - time.monotonic()))
        if name != "empty timer":
            value = driver.execute_script("return document.getElementById('ProgressBar').value")
            if value != built.maximum:
                raise SystemExit(f"web.py: {name}: the bar stands at {value}, not full at "
                                 f"{built.maximum}, after ten seconds")
        figures[f"{name}: at rest"].append(main_thread_per_second(driver))
    finally:
        driver.quit()


def kept_offline(driver):
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready.then(() => setTimeout(done, 300));""")


def visit(name, phone, figures):
    driver = browser(phone)
    try:
        address = f"{origin}/{VARIANTS[name]}"
        sent["wire"] = sent["raw"] = 0
        driver.get(address)
        figures[f"{name}: question drawn, cold"].append(question_drawn(driver))
        idle(driver)
        metrics = {m["name"]: m["value"]
                   for m in driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
        for key, kind in MAIN_THREAD.items():
            figures[f"{name}: main thread, {kind}"].append(metrics[key] * 1000)
        figures[f"{name}: longest task"].append(
            max(driver.execute_script("return window.longTasks"), default=0))
        figures[f"{name}: longest own script"].append(
            max(driver.execute_script("return window.ownScripts"), default=0))
        if name == "page":
            for key, value in turn_costs(driver).items():
                figures[f"page: a turn, {key}"].append(value)
        if name != "floor":
            kept_offline(driver)
        figures[f"{name}: bytes on the wire"].append(sent["wire"])
        figures[f"{name}: bytes of the files"].append(sent["raw"])
        driver.get(address)
        figures[f"{name}: question drawn, warm"].append(question_drawn(driver))
        if name == "page":
            figures["page: JavaScript heap"].append(
                driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"])
    finally:
        driver.quit()


def measure(phone):
    figures = collections.defaultdict(list)
    for run in range(RUNS):
        for name in VARIANTS:
            visit(name, phone, figures)
        print(f"{'phone' if phone else 'desktop'}: run {run + 1} of {RUNS} done", file=sys.stderr)
    for run in range(IDLE_RUNS):
        for name in IDLE_VARIANTS:
            at_rest(name, phone, figures)
        print(f"{'phone' if phone else 'desktop'}: at rest, run {run + 1} of {IDLE_RUNS} done",
              file=sys.stderr)
    return figures


def verdict(figure, target, unit, digits):
    """Whether FIGURE meets TARGET ("at most N"), and where it does not,
    by how much."""
    bound = float(target.split()[-1])
    if round(figure, digits) <= bound:
        return "met"
    over = figure - bound
    return f"NOT MET, over by {over:.{digits}f} {unit} ({over / bound:.0%})"


def row(label, values, unit, scale=1.0, target=""):
    values = [v / scale for v in values]
    digits = 2 if unit == "x" else 1
    median = statistics.median(values)
    text = (f"  {label:44} median {median:8.{digits}f} {unit:2}"
            f"  (min {min(values):.{digits}f}, max {max(values):.{digits}f})")
    if target.startswith("at most"):
        return text + f"  target: {target}: {verdict(median, target, unit, digits)}"
    return text + (f"  target: {target}" if target else "")


def ratio_row(figures, key, floor, target="", floor_key=None):
    page = figures[f"page: {key}"]
    below = figures[f"{floor}: {floor_key or key}"]
    return row(f"  page / {floor}", [p / f for p, f in zip(page, below)], "x", target=target)


def code_size():
    """The page's code as built, and as a host sends it compressed."""
    files = [os.path.join(SITE, name) for name in ("kotonami.js", "kotonami.wasm")]
    raw = packed = 0
    for path in files:
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 6, mtime=0))
    print("The page's code, JavaScript and WebAssembly together:")
    for label, size, target in (("as built", raw, "at most 28"),
                                ("compressed (gzip)", packed, "at most 13")):
        print(f"  {label} {size / 1000:8.1f} KB  target: {target}: "
              f"{verdict(size / 1000, target, 'KB', 1)}")


def report(figures, title, phone):
    print(title)
    for key, unit, scale in (("bytes on the wire", "KB", 1000), ("bytes of the files", "KB", 1000)):
        for name in VARIANTS:
            print(row(f"first visit, {key}: {name}", figures[f"{name}: {key}"], unit, scale))
        print(ratio_row(figures, key, "floor", "at most 1.12" if key == "bytes on the wire" else ""))
    for when in ("cold", "warm"):
        key = f"question drawn, {when}"
        for name in VARIANTS:
            print(row(f"{key}: {name}", figures[f"{name}: {key}"], "ms"))
        print(ratio_row(figures, key, "floor", "at most 1.10" if when == "cold" else ""))
        print(ratio_row(figures, key, "floor under a worker",
                        "at most 1.05" if when == "cold" else "at most 1.02"))
    for kind in MAIN_THREAD.values():
        key = f"main thread, {kind}"
        for name in ("page", "floor"):
            target = "at most 30" if phone and kind == "script" and name == "page" else ""
            print(row(f"{key}: {name}", figures[f"{name}: {key}"], "ms", target=target))
        print(ratio_row(figures, key, "floor",
                        "at most 1.15" if kind == "all tasks" and phone else ""))
    for name in ("page", "floor"):
        print(row(f"longest main-thread task: {name}", figures[f"{name}: longest task"], "ms"))
    print(row("longest run of the page's own script", figures["page: longest own script"], "ms",
              target="under 30 in every run" if phone else ""))
    if phone:
        long_runs = sum(1 for t in figures["page: longest own script"] if t >= 30)
        print(f"  runs where the page's own script ran 30 ms or more at once: {long_runs} of {RUNS}"
              f": {'met' if not long_runs else 'NOT MET'}")
    for kind in MAIN_THREAD.values():
        print(row(f"one turn, main thread, {kind}: page", figures[f"page: a turn, {kind}"], "ms"))
    print(row("JavaScript heap used: page", figures["page: JavaScript heap"], "KB", 1000))
    print(f"  the main thread left alone, {IDLE_RUNS} runs, in ms a second:")
    for name in ("page", "plain bar"):
        print(row(f"while the bar fills: {name}", figures[f"{name}: while the bar fills"], "ms/s"))
    print(ratio_row(figures, "while the bar fills", "plain bar", "at most 1.1"))
    for name in IDLE_VARIANTS:
        print(row(f"the bar full, at rest: {name}", figures[f"{name}: at rest"], "ms/s"))
    print(ratio_row(figures, "at rest", "empty timer", "at most 1.2"))


# The floors, from the page as it stands once drawn.
driver = browser(False)
try:
    built = floors.snapshot(driver, f"{origin}/")
finally:
    driver.quit()
floors.write(site, built)

desktop = None if PHONE_ONLY else measure(False)
phone = measure(True)
server.shutdown()
shutil.rmtree(work)

code_size()
if desktop:
    report(desktop, f"The web page in headless Chromium over loopback, {RUNS} runs of each, in turn:",
           False)
report(phone, f"As a mid-range phone (390 x 664, processor 4 x slower, slow 4G), {RUNS} runs of "
       "each, in turn:", True)
