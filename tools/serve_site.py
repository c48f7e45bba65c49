"""Serves the page's static site on 127.0.0.1, on a free port, with the types a browser needs
(application/wasm above all), and prints its address until stopped with Ctrl+C.

Usage: serve_site.py SITE_FOLDER
"""

import functools
import http.server
import sys

MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".zip": "application/zip",
    ".txt": "text/plain; charset=utf-8",
    ".bmp": "image/bmp",
    ".png": "image/png",
    ".wav": "audio/wav",
    ".ogg": "audio/ogg",
    ".opus": "audio/ogg",
    ".bin": "application/octet-stream",
    ".krp": "application/octet-stream",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files with their types; never cached, so a rebuilt page shows at once."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class SiteServer(http.server.ThreadingHTTPServer):
    """A browser that closes a tab or leaves a page mid-download drops its connections: no
    trace printed for that."""

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def make_server(folder, port=0):
    """A server of the folder on 127.0.0.1 (a free port unless one is given), not yet serving."""
    handler = functools.partial(SiteHandler, directory=str(folder))
    return SiteServer(("127.0.0.1", port), handler)


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    server = make_server(arguments[0])
    print(f"ケリモⅡ in the browser: http://127.0.0.1:{server.server_address[1]}/"
          " (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
