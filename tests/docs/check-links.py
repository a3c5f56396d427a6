#!/usr/bin/env python3
"""Checks that every relative link in the README and the pages under docs/
resolves: the file or folder it names exists, and an #anchor matches a heading
of the page it points into, as GitHub makes anchors from headings (lower case,
punctuation dropped, blanks as hyphens, "-1", "-2" for repeats).

Links to other sites (http:, https:, mailto:) are not fetched. Links inside
code, fenced or inline, are not links.

Usage: check-links.py REPOSITORY
Prints one line for each broken link and exits with their number."""

import pathlib
import re
import sys

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
INLINE_CODE = re.compile(r"`+[^`]*`+")
# [text](target) and ![alt](target), the target up to a blank or ")".
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(text):
    """The lines outside fenced code, with their numbers."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def heading_text(markdown):
    """A heading's text as GitHub renders it: links as their text, code and
    emphasis without their marks."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", markdown)
    return text.replace("`", "").replace("*", "")


def anchor(text):
    text = "".join(c for c in text.lower() if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path):
    made = set()
    repeats = {}
    for _, line in prose_lines(path.read_text(encoding="utf-8")):
        match = HEADING.match(line)
        if not match:
            continue
        base = anchor(heading_text(match.group(2)))
        count = repeats.get(base, 0)
        repeats[base] = count + 1
        made.add(base if count == 0 else f"{base}-{count}")
    return made


def link_targets(path):
    for number, line in prose_lines(path.read_text(encoding="utf-8")):
        line = INLINE_CODE.sub("", line)
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(1)
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            yield number, definition.group(1)


def broken_links(repository):
    pages = [repository / "README.md"] + sorted((repository / "docs").glob("*.md"))
    known_anchors = {}
    for page in pages:
        for number, target in link_targets(page):
            if not target or EXTERNAL.match(target):
                continue
            file_part, _, fragment = target.partition("#")
            linked = (page.parent / file_part).resolve() if file_part else page
            where = f"{page.relative_to(repository)}:{number}: {target}"
            if not linked.exists():
                yield f"{where}: no such file"
                continue
            if not fragment:
                continue
            if linked.suffix != ".md" or not linked.is_file():
                yield f"{where}: an anchor into something that is no Markdown page"
                continue
            if linked not in known_anchors:
                known_anchors[linked] = anchors(linked)
            if fragment not in known_anchors[linked]:
                yield f"{where}: no heading makes the anchor #{fragment}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = list(broken_links(pathlib.Path(sys.argv[1]).resolve()))
    for fault in faults:
        print(fault)
    sys.exit(len(faults))


if __name__ == "__main__":
    main()
