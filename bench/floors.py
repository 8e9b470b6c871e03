"""The floors that the web page is measured against, built from the page as
it stands: its own document as a browser holds it once the first question
is drawn (the same elements with the same attributes, the nine verses and
their readings at the places the turn gave them, the bar's range as the
page's code set it), less what its script brings. Where the page lacks a
thing a floor is built by, building stops and says what, so that a change
to the page cannot leave a floor that draws something else.

- floor.html: the drawn page with nothing to run;
- floor-sw.html: the same, registering floor-sw.js once it has loaded,
  the site's own worker keeping the floor's files instead of the page's;
- floor-empty-timer.html and floor-plain-bar.html: the same with an empty
  100 ms timer, and with a few lines of script that fill the same bar
  every 100 ms to its maximum, writing it only while it fills.
"""
import json
import os
import re

# What the page's script brings, which every floor goes without: the
# script, the preload of its code and the manifest; and the page's policy,
# which refuses the style attributes that hold the slots' places (the
# page's code sets them through the style's object model).
DROPPED = {
    "the page's script": 'script[src="kotonami.js"]',
    "the preload of the page's code": 'link[rel="preload"][href="kotonami.wasm"]',
    "the page's manifest": 'link[rel="manifest"]',
    "the page's content security policy": 'meta[http-equiv="Content-Security-Policy"]',
}
# What a turn draws, by element: the question and the eight answers.
VERSES = ["LabelKami"] + [f"LabelSimo{k}" for k in range(1, 9)]
# What a turn gives screen readers beside them, drawn nowhere.
READINGS = ["YomiKami"] + [f"YomiSimo{k}" for k in range(1, 9)]
BAR = "ProgressBar"
ANNOUNCER = "announcer"

# The page as drawn, as a document of its own: each element of DROPPED
# taken out, where it stands once; the announcer emptied, as it is when a
# question is first drawn (it is told a moment after the load). Returns
# the document, the same-origin files it refers to, and what it draws.
SNAPSHOT = """
    const [dropped, verses, readings, bar, announcer] = arguments;
    const missing = (what) => ({missing: what});
    const root = document.documentElement.cloneNode(true);
    for (const [what, selector] of Object.entries(dropped)) {
        const found = root.querySelectorAll(selector);
        if (found.length !== 1)
            return missing(what + " (" + selector + ", found " + found.length + " times)");
        found[0].remove();
    }
    for (const id of verses.concat(readings, [bar, announcer]))
        if (!root.querySelector("#" + id)) return missing("element #" + id);
    for (const id of verses)
        if (!document.getElementById(id).textContent) return missing("verse in #" + id);
    if (!root.querySelector("#" + bar).hasAttribute("max"))
        return missing("maximum on the bar #" + bar);
    root.querySelector("#" + announcer).textContent = "";
    const files = [...root.querySelectorAll("link[href], script[src]")]
        .map((e) => e.getAttribute("href") || e.getAttribute("src"))
        .filter((path) => new URL(path, location.href).origin === location.origin);
    return {
        html: "<!DOCTYPE html>\\n" + root.outerHTML + "\\n",
        files: files,
        drawn: drawn(verses, bar),
    };
"""

# What a page draws of a turn: each verse's text and box, and the bar's
# range; the same script reads it from the page and from a floor.
DRAWN = """
    function drawn(verses, bar) {
        const boxes = {};
        for (const id of verses) {
            const element = document.getElementById(id);
            if (!element) continue;
            const box = element.getBoundingClientRect();
            boxes[id] = [element.textContent, box.left, box.top, box.width, box.height];
        }
        const progress = document.getElementById(bar);
        return {verses: boxes, maximum: progress ? progress.max : null};
    }
"""


class Floors:
    """The floors as built: the page as drawn (html), the same-origin files
    it refers to (files), and what it drew (drawn: each verse's text and
    box, and the bar's maximum)."""

    def __init__(self, snapshot):
        self.html = snapshot["html"]
        self.files = snapshot["files"]
        self.drawn = snapshot["drawn"]
        self.maximum = self.drawn["maximum"]


def drawn(driver):
    """What the page open in DRIVER draws of its turn."""
    return driver.execute_script(DRAWN + "return drawn(arguments[0], arguments[1]);", VERSES, BAR)


def settled(driver, question):
    """Waits until the page open in DRIVER has drawn the text of its element
    QUESTION, in its faces."""
    driver.execute_async_script("""
        const [question, done] = arguments;
        const drawn = () => document.getElementById(question).textContent
            ? document.fonts.ready.then(() => requestAnimationFrame(() => done()))
            : setTimeout(drawn, 20);
        drawn();""", question)


def snapshot(driver, address):
    """The page at ADDRESS, opened in DRIVER, as it stands once its first
    question is drawn."""
    driver.get(address)
    driver.set_script_timeout(30)
    settled(driver, VERSES[0])
    return capture(driver)


def capture(driver):
    """The page open in DRIVER as it stands now."""
    result = driver.execute_script(DRAWN + SNAPSHOT, DROPPED, VERSES, READINGS, BAR, ANNOUNCER)
    if "missing" in result:
        raise SystemExit(f"floors: the page has no {result['missing']}, which the floors are "
                         "built from")
    return Floors(result)


def worker_files(worker, floors):
    """The floor's worker's list: of the files the site's worker keeps for
    the page, those the floor refers to, with the floor's own page and
    script in place of the page's."""
    found = re.search(r"const FILES = (\[.*?\]);", worker, flags=re.S)
    if not found:
        raise SystemExit("floors: the site's worker lists its files in no 'const FILES = [...];'")
    kept = json.loads(found.group(1))
    return ["floor-sw.html", "floor-register.js"] + [path for path in kept if path in floors.files]


def with_script(html, name):
    """HTML with a deferred script NAME before the end of its head."""
    if html.count("</head>") != 1:
        raise SystemExit("floors: the page has no one end of its head for a floor's script")
    return html.replace("</head>", f'<script src="{name}" defer></script>\n</head>')


# The floors at rest: an empty 100 ms timer, and a few lines of script that
# fill the page's bar to its maximum, writing it only while it fills.
IDLE = {
    "empty timer": "setInterval(() => {}, 100);\n",
    "plain bar": (f'const bar = document.getElementById("{BAR}");\n'
                  "setInterval(() => { if (bar.value < bar.max) bar.value += 1; }, 100);\n"),
}


def idle_page(name):
    return "floor-" + name.replace(" ", "-") + ".html"


def write(site, floors):
    """Writes every floor into SITE, a copy of the site whose worker is
    sw.js."""
    def put(name, text):
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(text)

    put("floor.html", floors.html)
    put("floor-sw.html", with_script(floors.html, "floor-register.js"))
    put("floor-register.js",
        'addEventListener("load", () => navigator.serviceWorker.register("floor-sw.js"));\n')
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    kept = json.dumps(worker_files(worker, floors))
    put("floor-sw.js", re.sub(r"const FILES = \[.*?\];", lambda _: f"const FILES = {kept};",
                              worker, count=1, flags=re.S))
    for name, code in IDLE.items():
        page = idle_page(name)
        script = page.replace(".html", ".js")
        put(page, with_script(floors.html, script))
        put(script, code)
