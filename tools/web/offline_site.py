"""Writes the page's service worker for one build of the site: the version's id, a hash of every
file of the site, and the list of files the worker keeps for offline play.

Usage: offline_site.py SITE_DIR SW_TEMPLATE
    writes SITE_DIR/sw.js from SW_TEMPLATE, replacing @BUILD_ID@ and '@SITE_FILES@'
"""
import hashlib
import json
import os
import sys
import urllib.parse

WORKER = "sw.js"


def site_files(site_dir):
    """Every file of the site by its path from the site's root ('/' between folders), sorted; the
    worker itself and hidden files left out."""
    files = []
    for folder, folders, names in os.walk(site_dir):
        folders[:] = sorted(f for f in folders if not f.startswith("."))
        for name in names:
            if name.startswith("."):
                continue
            path = os.path.relpath(os.path.join(folder, name), site_dir).replace(os.sep, "/")
            if path != WORKER:
                files.append(path)
    return sorted(files)


def build_id(site_dir, files):
    """A hash of the files' paths and bytes: any change to the site gives a new id."""
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode("utf-8") + b"\0")
        with open(os.path.join(site_dir, path), "rb") as file:
            digest.update(hashlib.sha256(file.read()).digest())
    return digest.hexdigest()[:16]


def worker_text(template, identity, files):
    # The folder's own address opens the page as well as index.html does; paths as URLs spell them.
    listed = ["./"] + files
    quoted = ", ".join(json.dumps(urllib.parse.quote(path)) for path in listed)
    return template.replace("@BUILD_ID@", identity).replace("'@SITE_FILES@'", quoted)


def main(site_dir, template_path):
    files = site_files(site_dir)
    with open(template_path, encoding="utf-8") as file:
        template = file.read()
    text = worker_text(template, build_id(site_dir, files), files)
    out = os.path.join(site_dir, WORKER)
    if os.path.exists(out):
        with open(out, encoding="utf-8") as file:
            if file.read() == text:
                return 0
    with open(out + ".new", "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(out + ".new", out)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
