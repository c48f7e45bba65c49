"""Reads the manual's source (manual.txt), the one text that both help files are made from.

The source is plain UTF-8 text, one item a line:
    % text            the manual's title (first line Japanese, second English)
    # 見出し | Heading  a new section, Japanese and English title
    - text            a list item
    : key | meaning   a row of a key or value table
    text              a paragraph
"""

from dataclasses import dataclass, field


@dataclass
class Block:
    kind: str  # "paragraph", "list" or "table"
    items: list = field(default_factory=list)  # texts, or (key, meaning) pairs for tables


@dataclass
class Section:
    title: str
    english: str
    blocks: list = field(default_factory=list)

    @property
    def topic_id(self):
        """The section's name in both manuals: the help file's context name and the web page's
        anchor, made of the English title ("Keys: play screen" gives "KEYS_PLAY_SCREEN")."""
        words = "".join(char if char.isascii() and char.isalnum() else " "
                        for char in self.english).split()
        return "_".join(words).upper()


@dataclass
class Manual:
    titles: list
    sections: list


def read_manual(path):
    titles, sections = [], []
    with open(path, encoding="utf-8") as source:
        for number, raw in enumerate(source, 1):
            line = raw.rstrip("\n").strip()
            if not line:
                continue
            mark, rest = line[:2], line[2:].strip()
            if mark == "% ":
                titles.append(rest)
                continue
            if mark == "# ":
                title, _, english = rest.partition("|")
                sections.append(Section(title.strip(), english.strip()))
                continue
            if not sections:
                raise ValueError(f"{path}:{number}: text before the first section")
            blocks = sections[-1].blocks
            if mark == "- ":
                kind, item = "list", rest
            elif mark == ": ":
                key, bar, meaning = rest.partition("|")
                if not bar:
                    raise ValueError(f"{path}:{number}: a table row needs 'key | meaning'")
                kind, item = "table", (key.strip(), meaning.strip())
            else:
                kind, item = "paragraph", line
            # A list or table goes on while its lines follow one another; paragraphs stand alone.
            if kind != "paragraph" and blocks and blocks[-1].kind == kind:
                blocks[-1].items.append(item)
            else:
                blocks.append(Block(kind, [item]))
    if len(titles) != 2 or not sections:
        raise ValueError(f"{path}: needs two title lines and at least one section")
    ids = [section.topic_id for section in sections]
    if "" in ids or len(set(ids)) != len(ids):
        raise ValueError(f"{path}: every section needs an English title of its own")
    return Manual(titles, sections)
