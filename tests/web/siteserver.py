"""Serves a site folder on 127.0.0.1, on a port of its own, as a static
host does; for the web page's tests and its benchmark."""
import functools
import http.server
import threading


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
    }

    def log_message(self, *args):
        pass


def serve(folder, handler=SiteHandler):
    """Starts serving FOLDER in a thread; returns the server and its
    origin."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_port}"
