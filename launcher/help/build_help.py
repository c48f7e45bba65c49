"""Builds the two help files from the manual's source: the HTML manual and the Windows Help file.

Usage: build_help.py SOURCE HTML_OUT HLP_OUT
"""

import sys

from help_source import read_manual
from html_manual import write_html
from winhelp_file import HelpFile, Paragraph

FACE_NAME = "ＭＳ Ｐゴシック"
# Font numbers of the help file: body text, section heading, manual title, table key.
BODY, HEADING, TITLE, KEY = 0, 1, 2, 3
FONTS = [(20, False, (0, 0, 0)), (28, True, (0xC0, 0x39, 0x2B)), (36, True, (0x2A, 0x6F, 0x9E)),
         (20, True, (0, 0, 0))]
# Paragraph settings, in the viewer's half-point units.
HEADING_SPACE = 12
INDENT = 16
KEY_COLUMN = 200


# The contents page's context name: the topic the viewer opens on.
CONTENTS = "CONTENTS"


def write_hlp(manual, path):
    """One topic per section of the manual, behind a contents page that jumps to each."""
    help_file = HelpFile(manual.titles[0], FACE_NAME, FONTS)
    contents = help_file.add_topic(CONTENTS, manual.titles[0])
    title = Paragraph()
    title.font(TITLE)
    title.text(manual.titles[0])
    title.end_line()
    title.font(BODY)
    title.text(manual.titles[1])
    title.end_line()
    contents.add(title)
    links = Paragraph(space_before=HEADING_SPACE, left_indent=INDENT)
    links.font(BODY)
    for section in manual.sections:
        links.text("・")
        links.jump(section.topic_id, section.title)
        links.text(f"  {section.english}")
        links.end_line()
    contents.add(links)
    for section in manual.sections:
        topic = help_file.add_topic(section.topic_id, section.title)
        heading = Paragraph()
        heading.font(HEADING)
        heading.text(f"{section.title}  {section.english}")
        heading.end_line()
        topic.add(heading)
        for block in section.blocks:
            if block.kind == "table":
                rows = Paragraph(left_indent=INDENT, tab_stop=KEY_COLUMN)
                for key, meaning in block.items:
                    rows.font(KEY)
                    rows.text(key)
                    rows.tab()
                    rows.font(BODY)
                    rows.text(meaning)
                    rows.end_line()
                topic.add(rows)
                continue
            paragraph = Paragraph(left_indent=INDENT if block.kind == "list" else 0)
            paragraph.font(BODY)
            for item in block.items:
                paragraph.text(f"・{item}" if block.kind == "list" else item)
                paragraph.end_line()
            topic.add(paragraph)
    help_file.write(path)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    manual = read_manual(argv[1])
    write_html(manual, argv[2])
    write_hlp(manual, argv[3])


if __name__ == "__main__":
    main(sys.argv)
