#!/usr/bin/python3
"""Prints what the web page costs in headless Chromium over loopback, beside
a floor measured in the same run: a static page with the same texts in the
same cut-down faces and no script.

    web.py SITE [RUNS]

For each of RUNS runs (default 5), in turn, the page and the floor are
opened in a new browser with an empty cache (cold), then once more in the
same browser (warm: the page from its service worker, the floor from the
browser's cache). It prints the bytes the server sent on the first visit,
the time from navigation to the first frame with the question drawn (the
question's element timing), cold and warm, and the page's memory.

Then the same again as a mid-range phone: Chromium's phone layout at 390 x
664, its processor slowed four times and a slow 4G network (150 ms round
trip, 1.6 Mbit/s down, 750 kbit/s up), with the page's longest main-thread
task and the time its tasks ran past 50 ms, from a longtask observer.
"""
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from siteserver import SiteHandler, serve  # noqa: E402

SITE = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5

# The floor: the page's own HTML with a drawn question in place and its
# script taken out, beside the same style and faces.
work = tempfile.mkdtemp()
shutil.copytree(SITE, os.path.join(work, "site"))
with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
    page = f.read()
floor = re.sub(r'<script[^>]*></script>\n', "", page)
floor = floor.replace('<link rel="manifest" href="manifest.webmanifest">\n', "")
floor = re.sub(r'(<span id="LabelKami"[^>]*>)', r"\1問題　　　あしびきの　山鳥の尾の　しだり尾の　", floor)
answers = ["花ぞ昔の　香ににほひける　", "雲のいづこに　月やどるらむ　", "ながながし夜を　ひとりかも寝む　",
           "つらぬきとめぬ　玉ぞ散りける　", "しづこころなく　花の散るらむ　", "人のいのちの　惜しくもあるかな　",
           "ながれもあへぬ　紅葉なりけり　", "あまりてなどか　人の恋しき　"]
for k, text in enumerate(answers, 1):
    floor = floor.replace(f'<span id="LabelSimo{k}" class="label slot">',
                          f'<span id="LabelSimo{k}" class="label slot">{text}')
with open(os.path.join(work, "site", "floor.html"), "w", encoding="utf-8") as f:
    f.write(floor)

sent = [0]


class Site(SiteHandler):
    """Counts the bytes of the files it sends."""

    def copyfile(self, source, outputfile):
        data = source.read()
        sent[0] += len(data)
        outputfile.write(data)


server, origin = serve(os.path.join(work, "site"), Site)


# The mid-range phone that Lighthouse's mobile run models.
PHONE = {"width": 390, "height": 664, "deviceScaleFactor": 3, "mobile": True}
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}
# Every long task of the page's main thread, from its very start.
WATCH_LONG_TASKS = """window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push(e.duration);
    }).observe({type: 'longtask'});"""


def browser(phone=False):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1180,820",
                     "--force-device-scale-factor=1", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=webdriver.chrome.service.Service("/usr/bin/chromedriver"),
                              options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_LONG_TASKS})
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
    deadline = time.monotonic() + 20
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


def kept_offline(driver):
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready.then(() => setTimeout(done, 500));""")


def measure(phone):
    figures = {key: [] for key in ("page bytes", "floor bytes", "page cold", "floor cold",
                                   "page warm", "floor warm", "js heap", "wasm memory",
                                   "longest task", "past 50 ms")}
    for run in range(RUNS):
        for name in ("page", "floor"):
            driver = browser(phone)
            try:
                driver.set_script_timeout(60)
                sent[0] = 0
                driver.get(f"{origin}/{'index.html' if name == 'page' else 'floor.html'}")
                figures[f"{name} cold"].append(question_drawn(driver))
                if name == "page":
                    # The tasks of starting: loading, compiling, the first turn.
                    time.sleep(1)
                    tasks = driver.execute_script("return window.longTasks")
                    figures["longest task"].append(max(tasks, default=0))
                    figures["past 50 ms"].append(sum(t - 50 for t in tasks))
                    kept_offline(driver)
                else:
                    time.sleep(0.5)
                figures[f"{name} bytes"].append(sent[0])
                driver.get(f"{origin}/{'index.html' if name == 'page' else 'floor.html'}")
                figures[f"{name} warm"].append(question_drawn(driver))
                if name == "page":
                    heap = driver.execute_cdp_cmd("Runtime.getHeapUsage", {})
                    figures["js heap"].append(heap["usedSize"])
                    figures["wasm memory"].append(driver.execute_script("return HEAP8.length"))
            finally:
                driver.quit()
        print(f"{'phone' if phone else 'desktop'}: run {run + 1} of {RUNS} done", file=sys.stderr)
    return figures


desktop = measure(False)
phone = measure(True)
server.shutdown()
shutil.rmtree(work)


def row(label, values, unit, scale=1.0):
    values = [v / scale for v in values]
    return (f"{label:34} median {statistics.median(values):9.1f} {unit}"
            f"  (min {min(values):.1f}, max {max(values):.1f})")


def report(figures, title):
    print(title)
    print(row("first visit, bytes of files: page", figures["page bytes"], "KB", 1000)
          + "  target: at most 300 KB")
    print(row("first visit, bytes of files: floor", figures["floor bytes"], "KB", 1000))
    for when in ("cold", "warm"):
        page, floor = figures[f"page {when}"], figures[f"floor {when}"]
        print(row(f"question drawn, {when}: page", page, "ms"))
        print(row(f"question drawn, {when}: floor", floor, "ms"))
        ratios = [p / f for p, f in zip(page, floor)]
        print(row(f"question drawn, {when}: page / floor", ratios, "x")
              + "  target: at most 1.10")
    print(row("longest main-thread task", figures["longest task"], "ms"))
    print(row("main-thread time past 50 ms", figures["past 50 ms"], "ms"))
    print(row("JavaScript heap used", figures["js heap"], "KB", 1000))
    print(row("WebAssembly memory", figures["wasm memory"], "KB", 1000))


report(desktop, f"The web page in headless Chromium over loopback, {RUNS} runs of each, in turn:")
report(phone, "As a mid-range phone (390 x 664, processor 4 x slower, slow 4G); "
       "target: no task over 50 ms:")
