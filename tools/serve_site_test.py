"""The run command's server of the page: the site's files with the types a browser needs, on
127.0.0.1 only."""

import tempfile
import threading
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


if __name__ == "__main__":
    unittest.main()
