#!/usr/bin/python3
"""The site on the servers schools run, as they come: Debian's own Apache
with its stock configuration and modules (the folder's overrides allowed),
at the host's root and in a folder; Debian's own nginx with its stock
nginx.conf and mime.types; and a server that answers as IIS does with its
stock list of types, a file of a type it does not know a 404, honouring
the site's web.config as IIS applies it (a type added that its list
already has is a 500 for the whole folder), and once ignoring it.

    servers.py SITE TURNCHECK OFFLINE_TOOL LISTING WORKER_TEMPLATE

In each, in Chromium: the page plays, from the WebAssembly wherever the
server serves it; its three faces load; the worker keeps every file it
fetched, and the page plays offline with the browser's HTTP cache cleared;
the manifest is read with no installability error where the server serves
it; and the server check (check.html) finds nothing wrong where the
server serves the site right, and names what is wrong, and the
web.config, where IIS ignores it. At the root of Debian's Apache, a page
of the host's own beside the site reaches the browser from the server,
untouched by the site's worker, before, while and after a new build of
the site (made by OFFLINE_TOOL from WORKER_TEMPLATE, as a rebuild makes it)
takes over. Each server is started here, in the foreground on loopback,
and stopped after, however a case ends.
"""
import contextlib
import functools
import glob
import http.server
import json
import os
import posixpath
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ElementTree

from browser import Cases, chromium, chromium_options, expect, expect_legal_turn, reopened, wait_until
from siteserver import SiteServer

SITE, TURNCHECK, OFFLINE_TOOL, LISTING, TEMPLATE = os.path.abspath(sys.argv[1]), *sys.argv[2:6]
FACES = {"KotonamiGyosho", "KotonamiMincho", "KotonamiGothic"}
FOLDER = "kotonami-web"

work = tempfile.mkdtemp()
os.chmod(work, 0o755)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def answers(origin, seconds=10):
    """Waits for a server to answer on ORIGIN."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            urllib.request.urlopen(origin + "/", timeout=1).close()
            return
        except urllib.error.HTTPError:
            return
        except OSError:
            time.sleep(0.1)
    raise AssertionError(f"no server answered on {origin} within {seconds} s")


# A page of the host's own, which a school keeps beside the site.
NOTICE = "school/notice.html"
NOTICE_TITLE = "学校からのお知らせ"


def docroot(name, folder=None):
    """A document root holding the site, at its root or in FOLDER, and a
    page of the host's own; readable by the server's own user."""
    root = os.path.join(work, name, "www")
    shutil.copytree(SITE, os.path.join(root, folder) if folder else root)
    os.makedirs(os.path.join(root, os.path.dirname(NOTICE)))
    with open(os.path.join(root, NOTICE), "w", encoding="utf-8") as f:
        f.write(f'<!DOCTYPE html><html lang="ja"><meta charset="utf-8"><title>{NOTICE_TITLE}'
                '</title><p id="notice">明日は始業式です。</p></html>\n')
    for path, dirs, _ in os.walk(os.path.join(work, name)):
        os.chmod(path, 0o755)
    return root


@contextlib.contextmanager
def running(command, origin, env=None, log=None):
    """Runs a server in the foreground, in a process group of its own that
    is ended whole, however the block ends."""
    out = open(log, "wb") if log else subprocess.DEVNULL
    server = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT,
                              start_new_session=True)
    try:
        try:
            answers(origin)
        except AssertionError:
            if log:
                out.flush()
                with open(log, encoding="utf-8", errors="replace") as f:
                    raise AssertionError(f"{command[0]} did not start: {f.read()[-2000:]}")
            raise
        yield
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(server.pid, signal.SIGTERM)
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
        if log:
            out.close()


# ---- Debian's Apache, as it comes ----

@contextlib.contextmanager
def apache(folder=None, name=None):
    """Debian's apache2.conf, modules and configuration as installed, with
    a site of the test's own on loopback in place of the default one; NAME
    the folder of the test's it is kept in."""
    name = name or "apache-" + (folder or "root")
    root = os.path.join(work, name, "etc")
    www = docroot(name, folder)
    os.makedirs(root)
    for part in ("apache2.conf", "mods-available", "mods-enabled", "conf-available",
                 "conf-enabled", "magic"):
        os.symlink(os.path.join("/etc/apache2", part), os.path.join(root, part))
    port = free_port()
    # Named by its address, so that Apache does not ask the resolver for
    # the machine's own name as it starts: on a machine whose name no
    # resolver knows, that took seconds.
    with open(os.path.join(root, "ports.conf"), "w", encoding="utf-8") as f:
        f.write(f"Listen 127.0.0.1:{port}\nServerName 127.0.0.1\n")
    os.makedirs(os.path.join(root, "sites-enabled"))
    with open(os.path.join(root, "sites-enabled", "site.conf"), "w", encoding="utf-8") as f:
        f.write(f"<VirtualHost 127.0.0.1:{port}>\n    DocumentRoot {www}\n"
                f"    <Directory {www}>\n        AllowOverride All\n"
                "        Require all granted\n    </Directory>\n</VirtualHost>\n")
    state = os.path.join(work, name, "run")
    os.makedirs(state)
    os.chmod(state, 0o755)
    env = dict(os.environ, APACHE_RUN_USER="www-data", APACHE_RUN_GROUP="www-data",
               APACHE_PID_FILE=os.path.join(state, "apache2.pid"), APACHE_RUN_DIR=state,
               APACHE_LOCK_DIR=state, APACHE_LOG_DIR=state, LANG="C")
    origin = f"http://127.0.0.1:{port}"
    with running(["/usr/sbin/apache2", "-d", root, "-f", os.path.join(root, "apache2.conf"),
                  "-DFOREGROUND"], origin, env, os.path.join(state, "error.log")):
        yield origin + (f"/{folder}/" if folder else "/")


# ---- Debian's nginx, as it comes ----

@contextlib.contextmanager
def nginx():
    """Debian's nginx.conf as installed, its logs and process id moved to
    the test's folder and the default site replaced by one of the test's
    own, the same as Debian's but on loopback."""
    name = "nginx"
    www = docroot(name)
    state = os.path.join(work, name)
    port = free_port()
    with open("/etc/nginx/nginx.conf", encoding="utf-8") as f:
        conf = f.read()
    for stock, ours in (("/run/nginx.pid", f"{state}/nginx.pid"),
                        ("/var/log/nginx/", f"{state}/"),
                        ("include /etc/nginx/sites-enabled/*;", f"include {state}/site.conf;")):
        expect(stock in conf, f"Debian's nginx.conf no longer has {stock}")
        conf = conf.replace(stock, ours)
    with open(os.path.join(state, "nginx.conf"), "w", encoding="utf-8") as f:
        f.write(conf)
    with open(os.path.join(state, "site.conf"), "w", encoding="utf-8") as f:
        f.write(f"server {{\n    listen 127.0.0.1:{port};\n    root {www};\n"
                "    index index.html;\n    location / { try_files $uri $uri/ =404; }\n"
                + "".join(f"    {kind}_temp_path {state}/{kind};\n"
                          for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
                + "}\n")
    origin = f"http://127.0.0.1:{port}"
    with running(["/usr/sbin/nginx", "-e", f"{state}/error.log", "-c", f"{state}/nginx.conf",
                  "-g", "daemon off;"], origin, log=os.path.join(state, "out.log")):
        yield origin + "/"


# ---- A server that answers as IIS does ----

# IIS 10's list of types as it comes, for the endings a site like this one
# has; an older IIS (8.5 and before) does not know .woff2 either.
IIS_TYPES = {".html": "text/html", ".htm": "text/html", ".css": "text/css",
             ".js": "application/javascript", ".json": "application/json", ".png": "image/png",
             ".txt": "text/plain", ".svg": "image/svg+xml", ".woff": "font/woff",
             ".woff2": "font/woff2"}
OLDER_IIS_TYPES = {k: v for k, v in IIS_TYPES.items() if k != ".woff2"}


class ConfigError(Exception):
    pass


def apply_config(types, path):
    """The types after the web.config at PATH, as IIS applies its
    staticContent: a type added that the list already has is an error for
    the whole folder."""
    section = ElementTree.parse(path).getroot().find("system.webServer/staticContent")
    for entry in [] if section is None else section:
        extension = entry.get("fileExtension", "").lower()
        if entry.tag == "clear":
            types.clear()
        elif entry.tag == "remove":
            types.pop(extension, None)
        elif entry.tag == "mimeMap":
            if extension in types:
                raise ConfigError(f"500.19: a duplicate mimeMap for {extension} in {path}")
            types[extension] = entry.get("mimeType")
    return types


class IIS(http.server.BaseHTTPRequestHandler):
    types = IIS_TYPES
    honour_config = True
    root = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(self.path).path))
        parts = [p for p in path.split("/") if p]
        local = os.path.join(self.root, *parts)
        if os.path.isdir(local):
            local = os.path.join(local, "index.html")
            parts.append("index.html")
        types = dict(self.types)
        if self.honour_config:
            # Each folder's web.config, from the root down to the file's.
            try:
                for depth in range(len(parts)):
                    config = os.path.join(self.root, *parts[:depth], "web.config")
                    if os.path.isfile(config):
                        apply_config(types, config)
            except ConfigError as error:
                self.answer(500, str(error).encode(), "text/plain")
                return
        extension = os.path.splitext(local)[1].lower()
        # IIS never serves its own configuration, nor a type it does not know.
        if (parts and parts[-1].lower() == "web.config") or extension not in types \
                or not os.path.isfile(local):
            self.answer(404, b"404", "text/html")
            return
        with open(local, "rb") as f:
            self.answer(200, f.read(), types[extension])

    def answer(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


@contextlib.contextmanager
def iis(types, honour_config):
    www = docroot("iis-" + ("older" if types is OLDER_IIS_TYPES else "10")
                  + ("" if honour_config else "-ignoring"))
    handler = type("Handler", (IIS,), {"types": types, "honour_config": honour_config,
                                       "root": www})
    server = SiteServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/"
    finally:
        server.shutdown()
        server.server_close()


# ---- In Chromium ----

case = Cases("servers")
drivers = []


def fresh_browser(profile, network_log=False):
    options = chromium_options(profile)
    if network_log:
        # What the network tells of each response, whose served by a worker.
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = chromium(options)
    drivers.append(driver)
    driver.set_script_timeout(60)
    return driver


def fetched(driver):
    return driver.execute_script("return performance.getEntriesByType('resource')"
                                 ".map((e) => e.name.split('/').pop())")


def draws_a_turn(driver, where):
    wait_until(lambda: driver.execute_script(
        "return document.getElementById('LabelKami').textContent").startswith("問題　　　"),
        f"{where}: the page drew no question")
    expect_legal_turn(driver, TURNCHECK, where)


def unkept(driver):
    """What the page fetched from its site that the worker has not kept."""
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const page = (url) => url.replace(/index\\.html$/, '').replace(/\\?.*$/, '');
        const fetched = performance.getEntriesByType('navigation')
            .concat(performance.getEntriesByType('resource'))
            .filter((e) => e.responseStatus === undefined || e.responseStatus === 200)
            .map((e) => page(e.name)).filter((url) => url.startsWith(location.origin));
        setTimeout(() => done(['(no worker has kept the site yet)']), 3000);
        navigator.serviceWorker.ready
            .then(() => caches.keys())
            .then((keys) => Promise.all(keys.map((key) => caches.open(key).then((c) => c.keys()))))
            .then((lists) => {
                const kept = new Set([].concat(...lists).map((r) => page(r.url)));
                done(fetched.filter((url) => !kept.has(url)));
            })
            .catch((error) => done([String(error)]));""")


def server_check(driver, address):
    """What check.html says, item by item: (✓ or ✗, its text)."""
    driver.get(address + "check.html")
    wait_until(lambda: driver.execute_script(
        "return document.getElementById('status').className"), "check.html came to no end",
        seconds=60)
    return driver.execute_script("""return [...document.querySelectorAll('.results li')]
        .map((item) => [item.className, item.textContent])""")


def on_server(name, start, wasm=True, manifest=True, wrong=()):
    """The page on the server START starts: it plays (from the WebAssembly
    if WASM), its faces load, the manifest is read if MANIFEST, the server
    check finds the items WRONG wrong and no other, and the worker keeps
    every file, so that the page plays offline."""
    def plays_keeps_itself_and_checks_out():
        profile = tempfile.mkdtemp(dir=work)
        driver = fresh_browser(profile)
        try:
            with start() as address:
                driver.get(address)
                draws_a_turn(driver, name)
                files = fetched(driver)
                if wasm:
                    expect("kotonami.wasm" in files and "kotonami-js.js" not in files,
                           f"{name}: the page did not run the WebAssembly: it fetched {files}")
                else:
                    expect("kotonami-js.js" in files,
                           f"{name}: the page did not run its JavaScript: it fetched {files}")
                wait_until(lambda: set(driver.execute_script(
                    "return [...document.fonts].filter((f) => f.status === 'loaded')"
                    ".map((f) => f.family.replace(/\"/g, ''))")) >= FACES,
                    f"{name}: the three faces loaded")
                left = []

                def all_kept():
                    left[:] = unkept(driver)
                    return not left
                try:
                    wait_until(all_kept, "kept", seconds=30)
                except AssertionError:
                    raise AssertionError(f"{name}: the worker did not keep {left} within 30 s")

                got = driver.execute_cdp_cmd("Page.getAppManifest", {})
                errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
                errors = [e["errorId"] for e in errors.get("installabilityErrors", [])]
                if manifest:
                    expect(got.get("data") and not got.get("errors"),
                           f"{name}: the manifest was not read: {got.get('errors')}")
                    expect(not errors, f"{name}: Chromium finds the site not installable: {errors}")
                else:
                    expect(not got.get("data"), f"{name}: a manifest was read, though the server "
                           "serves none")

                said = server_check(driver, address)
                failed = [text for kind, text in said if kind != "ok"]
                expect(len(said) > 10, f"{name}: check.html checked only {said}")
                for item in wrong:
                    expect(any(item in text for text in failed),
                           f"{name}: check.html does not name {item!r} among what is wrong: "
                           f"{failed}")
                unexpected = [text for text in failed if not any(item in text for item in wrong)]
                expect(not unexpected, f"{name}: check.html finds wrong: {unexpected}")
                driver.get(address)
                draws_a_turn(driver, name)
            # The server is gone, and the browser is started again with its
            # cache cleared, as a student opens the quiz another day: only
            # the worker can serve the page.
            drivers.remove(driver)
            driver = reopened(driver, lambda: fresh_browser(profile))
            driver.get(address)
            draws_a_turn(driver, f"{name}, offline")
            before = driver.execute_script("return document.getElementById('LabelKami').textContent")
            for _ in range(5):
                driver.find_element("id", "ButtonNX").click()
                if driver.execute_script(
                        "return document.getElementById('LabelKami').textContent") != before:
                    break
            draws_a_turn(driver, f"{name}, offline, after 次の歌")
        finally:
            with contextlib.suppress(Exception):
                driver.quit()
            if driver in drivers:
                drivers.remove(driver)
    plays_keeps_itself_and_checks_out.__name__ = name
    case(plays_keeps_itself_and_checks_out)


def from_the_server(driver, url, when):
    """Opens URL, the host's own page, and checks that it came from the
    server as it stands, no worker's answer."""
    driver.get_log("performance")
    driver.get(url)
    wait_until(lambda: driver.execute_script("return document.readyState") == "complete",
               f"{when}: the host's page loads")
    title = driver.execute_script("return document.title")
    expect(title == NOTICE_TITLE, f"{when}: the host's page came back as {title!r}, "
           f"{driver.execute_script('return document.documentElement.outerHTML')[:200]!r}")
    responses = [json.loads(entry["message"])["message"] for entry in driver.get_log("performance")]
    responses = [m["params"]["response"] for m in responses
                 if m["method"] == "Network.responseReceived" and m["params"]["response"]["url"] == url]
    expect(responses, f"{when}: no response for {url} was seen")
    expect(not any(r.get("fromServiceWorker") for r in responses),
           f"{when}: the site's worker answered for the host's page {url}: {responses}")


@case
def a_page_of_the_host_beside_the_site_is_the_servers_before_during_and_after_an_update():
    profile = tempfile.mkdtemp(dir=work)
    driver = fresh_browser(profile, network_log=True)
    try:
        with apache(name="apache-beside") as address:
            www = os.path.join(work, "apache-beside", "www")
            notice = address + NOTICE
            driver.get(address)
            draws_a_turn(driver, "the site at the root")
            driver.set_script_timeout(30)
            expect(driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(() => done(true), () => done(false));"""),
                "the site's worker is in")
            from_the_server(driver, notice, "before an update")

            # A new build, made as a rebuild makes it, put on the server
            # over the old: the next visit to the site fetches it, and it
            # waits.
            build = os.path.join(work, "next-build")
            shutil.copytree(SITE, build)
            with open(os.path.join(build, "kotonami.css"), "a", encoding="utf-8") as f:
                f.write('\n#Form1 { --build: "next"; }\n')
            subprocess.run([OFFLINE_TOOL, "worker", build, LISTING, TEMPLATE], check=True)
            shutil.copytree(build, www, dirs_exist_ok=True)
            driver.get(address)
            draws_a_turn(driver, "the site, as its new build comes")
            wait_until(lambda: driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.getRegistration()
                    .then((r) => r.update().then(() => r), () => r)
                    .then((r) => done(Boolean(r && r.waiting)), () => done(false));"""),
                "the new build is fetched and waits", seconds=30)
            from_the_server(driver, notice, "while the new build waits")

            # The next visit to the site hands it over.
            driver.get(address)
            wait_until(lambda: driver.execute_script(
                "return getComputedStyle(document.getElementById('Form1'))"
                ".getPropertyValue('--build').trim()") == '"next"',
                "the new build takes over at the next visit", seconds=30)
            draws_a_turn(driver, "the site's new build")
            from_the_server(driver, notice, "after the update")
    finally:
        with contextlib.suppress(Exception):
            driver.quit()
        if driver in drivers:
            drivers.remove(driver)


@case
def the_iis_stand_in_refuses_a_type_added_twice():
    # What makes the site's web.config remove each type before adding it.
    folder = os.path.join(work, "twice")
    os.makedirs(folder)
    with open(os.path.join(folder, "web.config"), "w", encoding="utf-8") as f:
        f.write('<configuration><system.webServer><staticContent><mimeMap fileExtension=".woff2" '
                'mimeType="font/woff2" /></staticContent></system.webServer></configuration>')
    try:
        apply_config(dict(IIS_TYPES), os.path.join(folder, "web.config"))
        raise AssertionError("a second .woff2 was taken")
    except ConfigError:
        pass
    taken = apply_config(dict(OLDER_IIS_TYPES), os.path.join(SITE, "web.config"))
    expect(taken[".wasm"] == "application/wasm" and taken[".woff2"] == "font/woff2"
           and taken[".webmanifest"] == "application/manifest+json",
           f"the site's web.config gives {taken}")


# The folders IIS never serves, in any site.
IIS_HIDDEN = {"bin", "app_code", "app_data", "app_browsers", "app_globalresources",
              "app_localresources", "app_webreferences"}


@case
def the_site_takes_no_path_a_server_keeps_for_itself():
    # What Debian's Apache, as it comes, maps to folders of its own or
    # answers itself at every host's root (/icons/, /cgi-bin/,
    # /server-status), read from its configuration.
    kept = set()
    for conf in ["/etc/apache2/apache2.conf"] + glob.glob("/etc/apache2/mods-enabled/*.conf") \
            + glob.glob("/etc/apache2/conf-enabled/*.conf"):
        with open(conf, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"\s*(?:Alias|ScriptAlias|<Location)\s+\"?/([^/\s\">]+)", line)
                if m:
                    kept.add(m.group(1).lower())
    expect("icons" in kept, f"Debian's Apache keeps no /icons/ (read: {sorted(kept)})")
    taken = {name.lower() for name in os.listdir(SITE)} & (kept | IIS_HIDDEN)
    expect(not taken, f"the site takes {sorted(taken)}, which a server keeps for itself")


try:
    on_server("Debian's Apache, the site at the host's root", apache)
    on_server("Debian's Apache, the site in a folder", functools.partial(apache, FOLDER))
    on_server("Debian's nginx", nginx)
    on_server("IIS 10 with the site's web.config", functools.partial(iis, IIS_TYPES, True))
    on_server("an older IIS with the site's web.config",
              functools.partial(iis, OLDER_IIS_TYPES, True))
    on_server("IIS 10 ignoring the site's web.config", functools.partial(iis, IIS_TYPES, False),
              wasm=False, manifest=False,
              wrong=("kotonami.wasm", "manifest.webmanifest", "web.config"))
finally:
    for driver in drivers:
        driver.quit()
    shutil.rmtree(work, ignore_errors=True)
sys.exit(case.report())
