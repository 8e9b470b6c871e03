"""The layout the page must hold, and how the page's tests measure it: the
window's boxes in the layout's own CSS pixels, and what a compact
arrangement promises (every verse legible and whole on the screen, the
slots in order, the buttons a thumb can tap), read from the page as the
style sheet lays it out."""
from browser import wait_until

# ---- The layout the page must hold, in CSS pixels of the client area ----

BOXES = {  # left, top, width, height
    "client": (0, 0, 834, 692),
    "Image1": (706, 35, 120, 105),
    "ButtonNX": (706, 160, 120, 39),
    "Button1": (706, 220, 120, 81),
    "ProgressBar": (93, 625, 337, 17),
    "MediaPlayer1": (431, -1, 253, 30),
    "PanelAns": (93, 160, 337, 449),
    "Panel1": (56, 90, 601, 64),
}


LABELS = {  # left, top, height; tops of the slots are those a turn gives
    "LabelTitle": (160, 32, 19),
    "LabelDATE": (690, 16, 13),
    "LabelKami": (37, 16, 26),
    "LabelSimo1": (18, 30, 23),
    "LabelSimo2": (18, 80, 23),
    "LabelSimo3": (18, 130, 23),
    "LabelSimo4": (16, 180, 23),
    "LabelSimo5": (18, 230, 23),
    "LabelSimo6": (18, 280, 23),
    "LabelSimo7": (16, 330, 23),
    "LabelSimo8": (16, 380, 23),
}


# The window's boxes in the layout's own CSS pixels (whatever its scale on
# screen), by offsets up to the client area, the layout's origin.
READ_LAYOUT = """
    const box = (e) => {
        let left = 0, top = 0;
        for (let at = e; at && at.id !== "client"; at = at.offsetParent) {
            left += at.offsetLeft; top += at.offsetTop;
        }
        if (e.id === "client") left = top = 0;
        return [left, top, e.offsetWidth, e.offsetHeight];
    };
    const layout = {};
    for (const id of LAYOUT_IDS) layout[id] = box(document.getElementById(id));
""".replace("LAYOUT_IDS", repr(list(BOXES) + list(LABELS)))


# How far the page can scroll, or has scrolled, either way.
READ_SCROLLS = """
    const root = document.documentElement, v = visualViewport;
    const scrolls = [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight,
                     scrollX, scrollY, v.pageLeft, v.pageTop, innerWidth - root.clientWidth];
"""


def scroll_problems(seen):
    names = ("wider by", "taller by", "scrolled right", "scrolled down",
             "viewport right", "viewport down", "layout wider by")
    return [f"{name} {value}" for name, value in zip(names, seen) if abs(value) > 0.5]


# What a compact arrangement must hold, read from the page: every verse's
# size as drawn (its font size times the window's scale on screen and the
# pinch zoom), every character of the verses inside its panel and inside
# what the screen shows, the slots in order and evenly spaced, the bar
# under them, the buttons' sizes, and where 次の歌 is.
MEASURE_ARRANGED = """
    const form = document.getElementById('Form1');
    const view = visualViewport;
    const scale = form.getBoundingClientRect().width / form.offsetWidth;
    const rect = (id) => document.getElementById(id).getBoundingClientRect();
    const out = {arrangement: getComputedStyle(form).getPropertyValue('--arrangement').trim(),
                 sizes: {}, outside: [], tops: [], bottoms: [], buttons: {}, broken: [],
                 view: [view.width, view.height]};
    const ids = ['LabelKami'];
    for (let k = 1; k <= 8; ++k) ids.push('LabelSimo' + k);
    const range = document.createRange();
    for (const id of ids) {
        const label = document.getElementById(id);
        out.sizes[id] = parseFloat(getComputedStyle(label).fontSize) * scale * view.scale;
        const panel = label.parentElement.getBoundingClientRect();
        // Every character of the label's verse as drawn, whatever elements
        // hold it (the reading beside it in the label is drawn nowhere).
        const verse = document.getElementById(id.replace('Label', 'Verse'));
        const walker = document.createTreeWalker(verse, NodeFilter.SHOW_TEXT);
        const chars = [];
        for (let node = walker.nextNode(); node; node = walker.nextNode())
            for (let i = 0; i < node.length; ++i) chars.push([node, i]);
        let lastTop = null;
        chars.forEach(([node, i], at) => {
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            const rects = [...range.getClientRects()].filter((r) => r.width > 0);
            for (const r of rects) {
                if (r.left < panel.left - 0.5 || r.right > panel.right + 0.5
                    || r.top < panel.top - 0.5 || r.bottom > panel.bottom + 0.5
                    || r.left < -0.5 || r.top < -0.5
                    || r.right > view.width + 0.5 || r.bottom > view.height + 0.5)
                    out.outside.push(id + '[' + at + '] ' + node.data[i]);
            }
            // A line of the question ends only after an ideographic space.
            if (rects.length && lastTop !== null && rects[0].top > lastTop + 1
                && verse.textContent[at - 1] !== '\u3000')
                out.broken.push(id + '[' + at + ']');
            if (rects.length) lastTop = rects[0].top;
        });
        if (id !== 'LabelKami') {
            out.tops.push(label.getBoundingClientRect().top);
            out.bottoms.push(label.getBoundingClientRect().bottom);
        }
    }
    out.answersBottom = rect('PanelAns').bottom;
    out.bar = ['left', 'top', 'right', 'bottom'].map((side) => rect('ProgressBar')[side]);
    for (const id of ['ButtonNX', 'Button1']) {
        const r = rect(id);
        out.buttons[id] = [r.width / view.scale, r.height / view.scale, r.left, r.top, r.right, r.bottom];
    }
"""


def legible_screen(width, height):
    """Whether a screen is large enough for every verse to be drawn at 16
    px or more, and a compact arrangement's buttons at 44 x 44 or more."""
    return (width >= 320 and height >= 480) or (width >= 540 and height >= 320)


# The longest verses the table holds, of 26 and 17 characters.
LONGEST_QUESTION = "問題　　　めぐりあひて　見しやそれとも　わかぬまに　"
LONGEST_ANSWER = "みをつくしても　あはむとぞおもふ　"


class Geometry:
    """Measuring the page, for a PageCase."""

    def layout_problems(self, boxes=None):
        """Where the window differs from its layout, in the layout's own CSS
        pixels (whatever its scale on screen): a list of what is wrong."""
        if boxes is None:
            boxes = self.js(READ_LAYOUT + "return layout;")
        problems = []
        for ident, want in BOXES.items():
            if tuple(boxes[ident]) != want:
                problems.append(f"{ident} stands at {boxes[ident]}, not {list(want)}")
        for ident, (left, top, height) in LABELS.items():
            got = boxes[ident]
            parent = {"LabelKami": "Panel1"}.get(ident, "PanelAns" if ident.startswith("LabelSimo") else None)
            if parent:  # in the panel's own coordinates
                got = [got[0] - boxes[parent][0], got[1] - boxes[parent][1]] + got[2:]
            if (got[0], got[1], got[3]) != (left, top, height):
                problems.append(f"{ident} stands at {got[0]},{got[1]}, {got[3]} high, "
                                f"not {left},{top}, {height} high")
            if got[2] <= 0:
                problems.append(f"{ident} has no width")
        return problems

    def page_scrolls(self):
        """How far the page can scroll, or has scrolled, either way: [] where
        it cannot and has not."""
        return scroll_problems(self.js(READ_SCROLLS + "return scrolls;"))

    def fitted(self):
        """Whether the window is scaled to fit without cropping: whole in view,
        and as large as the viewport allows one way."""
        return self.js("""
            const r = document.getElementById('Form1').getBoundingClientRect();
            const w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
            return r.left >= -0.5 && r.top >= -0.5 && r.right <= w + 0.5 && r.bottom <= h + 0.5
                && (Math.abs(r.width - w) < 1 || Math.abs(r.height - h) < 1);""")

    def compact_problems(self, seen=None, legible=True):
        """What a compact arrangement fails of its promises, as measured (or
        read now): a list. Where the screen is too small to promise it
        (LEGIBLE false), verses may be drawn under 16 px and buttons under
        44 x 44."""
        if seen is None:
            seen = self.js(MEASURE_ARRANGED + READ_SCROLLS + "out.scrolls = scrolls; return out;")
        problems = []
        if seen["arrangement"] not in ("upright", "sideways"):
            problems.append(f"arranged {seen['arrangement']!r}, not compactly")
        small = {k: round(v, 1) for k, v in seen["sizes"].items() if v < 16 - 0.01}
        if small and legible:
            problems.append(f"verses drawn under 16 CSS px: {small}")
        if seen["outside"]:
            problems.append(f"characters outside their panel or the screen: {seen['outside'][:6]}")
        if seen["broken"]:
            problems.append(f"lines broken inside a phrase: {seen['broken']}")
        tops, bottoms = seen["tops"], seen["bottoms"]
        steps = [b - a for a, b in zip(tops, tops[1:])]
        if max(steps) - min(steps) > 1 or min(steps) <= 0:
            problems.append(f"the slots are not evenly spaced in order: tops {tops}")
        if any(bottom > top + 0.5 for bottom, top in zip(bottoms, tops[1:])):
            problems.append(f"slots overlap: tops {tops}, bottoms {bottoms}")
        if seen["bar"][1] < seen["answersBottom"] - 0.5:
            problems.append("the bar is not under the answers")
        left, top, right, bottom = seen["bar"]
        if left < -0.5 or top < -0.5 or right > seen["view"][0] + 0.5 or bottom > seen["view"][1] + 0.5:
            problems.append(f"the bar is not wholly on the screen: {seen['bar']}")
        for ident, (width, height, left, top, right, bottom) in seen["buttons"].items():
            if (width < 44 or height < 44) and legible:
                problems.append(f"{ident} is {width:.0f} x {height:.0f} CSS px, under 44 x 44")
            view = seen["view"]
            if left < -0.5 or top < -0.5 or right > view[0] + 0.5 or bottom > view[1] + 0.5:
                problems.append(f"{ident} is not wholly on the screen")
        nx = seen["buttons"]["ButtonNX"]
        if (nx[3] + nx[5]) / 2 < seen["view"][1] / 2:
            problems.append("次の歌 is in the top half of the screen, away from the thumb")
        return problems + scroll_problems(seen["scrolls"])

    def focus_keeps_the_window_in_place(self):
        """Focuses every control in turn: none scrolls the page or moves the
        window. A list of those that did."""
        return self.js("""
            const form = document.getElementById('Form1');
            const before = JSON.stringify(form.getBoundingClientRect());
            const moved = [];
            const controls = ['ButtonNX', 'Button1', 'N1', 'N6', 'N10']
                .map((id) => document.getElementById(id))
                .concat([...document.querySelectorAll('#MediaPlayer1 button')]);
            for (const control of controls) {
                control.focus();
                if (scrollX || scrollY || visualViewport.pageLeft || visualViewport.pageTop
                    || JSON.stringify(form.getBoundingClientRect()) !== before)
                    moved.push(control.id || control.getAttribute('aria-label'));
            }
            document.getElementById('ButtonNX').focus();
            return moved;""")

    def show_the_longest_verses(self):
        """The longest question and answer of the table in the labels,
        whichever turn came: the question in phrases, as the page writes it."""
        self.js("""const question = document.getElementById('VerseKami');
            question.textContent = '';
            arguments[0].match(/[^\u3000]+\u3000*/g).forEach((text, at) => {
                if (at) question.append(document.createElement('wbr'));
                const phrase = document.createElement('span');
                phrase.textContent = text;
                question.append(phrase);
            });
            for (let k = 1; k <= 8; ++k)
                document.getElementById('VerseSimo' + k).textContent = arguments[1];""",
                LONGEST_QUESTION, LONGEST_ANSWER)

    def arranged_problems(self, width, height, fill=1.0):
        """What the arrangement in force fails of its promises at a viewport of
        WIDTH x HEIGHT: a list, or None while the viewport is not that yet. The
        window as it is keeps its boxes exactly, whole in view and as large as
        the screen allows one way (or FILL of that), its verses at 16 px or
        more; a compact one keeps every character of its verses in its panel
        and on the screen."""
        seen = self.js(MEASURE_ARRANGED + READ_SCROLLS + READ_LAYOUT + """
            out.scrolls = scrolls;
            out.layout = layout;
            out.inner = [innerWidth, innerHeight];
            const r = form.getBoundingClientRect();
            out.form = [r.left, r.top, r.right, r.bottom];
            return out;""")
        if seen["inner"] != [width, height]:
            return None
        if seen["arrangement"] != "window":
            return self.compact_problems(seen, legible_screen(width, height))
        problems = self.layout_problems(seen["layout"]) + scroll_problems(seen["scrolls"])
        left, top, right, bottom = seen["form"]
        if (left < -0.5 or top < -0.5 or right > width + 0.5 or bottom > height + 0.5
                or (right - left <= fill * width - 1 and bottom - top <= fill * height - 1)):
            problems.append(f"the window is not fitted: {seen['form']}")
        small = {k: round(v, 1) for k, v in seen["sizes"].items() if v < 16 - 0.01}
        if small:
            problems.append(f"verses drawn under 16 CSS px: {small}")
        return problems

    def framed_failures(self, sizes, page="", fill=1.0, shot=None):
        """What the arrangement fails of its promises (see arranged_problems)
        with the page, or PAGE, in a frame of each of SIZES and the longest
        verses in its labels: a list, a line a size. Pictures go to SHOT-WxH
        where SHOT is given."""
        failures = []
        for width, height in sizes:
            self.driver.get(f"{self.origin}/test-frame/{width}x{height}" + (f"?page={page}" if page else ""))
            frame = self.element("frame")
            self.driver.switch_to.frame(frame)
            self.wait_for_question(f"the page framed at {width} x {height} drew no question")
            wait_until(lambda: self.js("return document.fonts.status") == "loaded", "the faces did not load")
            self.show_the_longest_verses()
            problems = self.arranged_problems(width, height, fill)
            if problems:
                failures.append(f"{width} x {height}: " + "; ".join(problems))
            if shot:
                self.shoot(f"{shot}-{width}x{height}", frame, (width, height))
            self.driver.switch_to.default_content()
        return failures
