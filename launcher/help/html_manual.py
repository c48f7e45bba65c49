"""Writes the manual as one self-contained HTML page (no outside files, styles inline)."""

from html import escape

STYLE = """
body { font-family: "Meiryo", "Yu Gothic", "MS PGothic", "Noto Sans CJK JP", sans-serif;
       margin: 0; background: #f4f7fb; color: #222; line-height: 1.7; }
header { background: #2a6f9e; color: #fff; padding: 1.2em 2em; }
header h1 { margin: 0; font-size: 1.8em; }
header p { margin: 0.2em 0 0; opacity: 0.85; }
nav { background: #fff; padding: 0.8em 2em; border-bottom: 1px solid #cdd8e4; }
nav a { margin-right: 1.2em; color: #2a6f9e; text-decoration: none; white-space: nowrap; }
main { max-width: 46em; margin: 0 auto; padding: 1em 2em 3em; }
section { background: #fff; border-radius: 6px; padding: 0.6em 1.4em 1em; margin: 1.2em 0;
          box-shadow: 0 1px 3px rgba(0, 0, 0, 0.12); }
h2 { color: #c0392b; border-bottom: 2px solid #f1c4bd; padding-bottom: 0.2em; }
h2 small { color: #777; font-weight: normal; font-size: 0.6em; margin-left: 0.6em; }
table { border-collapse: collapse; margin: 0.6em 0; }
td { border: 1px solid #cdd8e4; padding: 0.25em 0.8em; }
td:first-child { background: #eef3f8; font-weight: bold; white-space: nowrap; }
"""


def write_html(manual, path):
    title, english = manual.titles
    parts = [
        "<!DOCTYPE html>",
        '<html lang="ja">',
        '<head><meta charset="utf-8">',
        f"<title>{escape(title)}</title>",
        f"<style>{STYLE}</style></head>",
        "<body>",
        f"<header><h1>{escape(title)}</h1><p>{escape(english)}</p></header>",
        "<nav>",
    ]
    for section in manual.sections:
        parts.append(f'<a href="#{section.topic_id.lower()}">{escape(section.title)}</a>')
    parts.append("</nav><main>")
    for section in manual.sections:
        parts.append(f'<section id="{section.topic_id.lower()}">')
        parts.append(f"<h2>{escape(section.title)}<small>{escape(section.english)}</small></h2>")
        for block in section.blocks:
            if block.kind == "paragraph":
                parts.append(f"<p>{escape(block.items[0])}</p>")
            elif block.kind == "list":
                items = "".join(f"<li>{escape(item)}</li>" for item in block.items)
                parts.append(f"<ul>{items}</ul>")
            else:
                rows = "".join(
                    f"<tr><td>{escape(key)}</td><td>{escape(meaning)}</td></tr>"
                    for key, meaning in block.items)
                parts.append(f"<table>{rows}</table>")
        parts.append("</section>")
    parts.append("</main></body></html>")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(parts) + "\n")
