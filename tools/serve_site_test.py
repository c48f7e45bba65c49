"""The run command's server of the page: the site's files with the types a browser needs, on
127.0.0.1 only."""

import contextlib
import io
import socket
import struct
import tempfile
import threading
import time
import unittest
import urllib.request
from pathlib import Path

import serve_site


class ServeSiteTest(unittest.TestCase):
    def test_the_sites_files_come_with_their_types(self):
        with tempfile.TemporaryDirectory() as folder:
            files = {"index.html": "text/html", "kerimo2.js": "text/javascript",
                     "kerimo2.wasm": "application/wasm", "data/files.txt": "text/plain",
                     "data/fhsprite.bmp": "image/bmp", "data/glyphs.bin":
                     "application/octet-stream", "kerimo2.css": "text/css"}
            for name in files:
                path = Path(folder) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(b"x")
            server = serve_site.make_server(folder)
            self.assertEqual(server.server_address[0], "127.0.0.1")
            thread = threading.Thread(target=server.serve_forever, daemon=True)
            thread.start()
            try:
                for name, wanted in files.items():
                    address = f"http://127.0.0.1:{server.server_address[1]}/{name}"
                    with urllib.request.urlopen(address) as answer:
                        self.assertEqual(answer.headers["Content-Type"].split(";")[0], wanted,
                                         name)
                        self.assertEqual(answer.headers["Cache-Control"], "no-store", name)
                        self.assertEqual(answer.read(), b"x", name)
            finally:
                server.shutdown()
                server.server_close()

    def test_a_download_the_browser_drops_leaves_no_trace(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "music1.ogg").write_bytes(bytes(8 << 20))
            server = serve_site.make_server(folder)
            thread = threading.Thread(target=server.serve_forever, daemon=True)
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                thread.start()
                try:
                    client = socket.create_connection(server.server_address)
                    client.sendall(b"GET /music1.ogg HTTP/1.0\r\n\r\n")
                    client.recv(1024)
                    # Closed with unread data: the server's next writes fail, as when a tab goes.
                    client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    client.close()
                    time.sleep(0.5)
                    address = f"http://127.0.0.1:{server.server_address[1]}/music1.ogg"
                    with urllib.request.urlopen(address) as answer:
                        self.assertEqual(len(answer.read()), 8 << 20)
                finally:
                    server.shutdown()
                    server.server_close()
            self.assertEqual(errors.getvalue(), "")


if __name__ == "__main__":
    unittest.main()
