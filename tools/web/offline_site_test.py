"""The service worker's file list and version id, on a small made-up site."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import offline_site  # noqa: E402

TEMPLATE = "const BUILD_ID = '@BUILD_ID@';\nconst SITE_FILES = ['@SITE_FILES@'];\n"


def put(site, path, data):
    full = os.path.join(site, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as file:
        file.write(data)


class OfflineSite(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.site = os.path.join(self.folder.name, "site")
        self.template = os.path.join(self.folder.name, "sw.js.in")
        with open(self.template, "w", encoding="utf-8") as file:
            file.write(TEMPLATE)
        put(self.site, "index.html", b"<html>")
        put(self.site, "kerimo2.wasm", b"\0asm")
        put(self.site, "manual/ケリモⅡ.html", b"manual")
        put(self.site, ".hidden", b"x")

    def tearDown(self):
        self.folder.cleanup()

    def worker(self):
        self.assertEqual(offline_site.main(self.site, self.template), 0)
        with open(os.path.join(self.site, "sw.js"), encoding="utf-8") as file:
            return file.read()

    def build_id(self, worker):
        return worker.split("'")[1]

    def test_every_file_listed_but_the_worker_and_hidden_ones(self):
        first = self.worker()
        second = self.worker()  # the worker of the first run is not one of the site's files
        self.assertEqual(first, second)
        self.assertIn('const SITE_FILES = ["./", "index.html", "kerimo2.wasm", '
                      '"manual/%E3%82%B1%E3%83%AA%E3%83%A2%E2%85%A1.html"];', first)
        self.assertNotIn("@", first)

    def test_any_change_of_a_file_gives_a_new_version(self):
        before = self.build_id(self.worker())
        self.assertRegex(before, "^[0-9a-f]{16}$")
        put(self.site, "kerimo2.wasm", b"\0asm2")
        changed = self.build_id(self.worker())
        self.assertNotEqual(changed, before)
        os.rename(os.path.join(self.site, "kerimo2.wasm"), os.path.join(self.site, "k.wasm"))
        self.assertNotEqual(self.build_id(self.worker()), changed)
        os.rename(os.path.join(self.site, "k.wasm"), os.path.join(self.site, "kerimo2.wasm"))
        self.assertEqual(self.build_id(self.worker()), changed)


if __name__ == "__main__":
    unittest.main()
