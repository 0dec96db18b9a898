#!/usr/bin/python3
"""The pages of the documentation hold together: every relative link of
README.md, HACKING.md and docs/ (Markdown links and images) names a file of
the tree, and every page of docs/ and HACKING.md is reachable from README.md
by following them.

    /usr/bin/python3 tests/docs_links.py [ROOT]
"""
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def pages(root):
    found = [os.path.join(root, "README.md"), os.path.join(root, "HACKING.md")]
    for folder, _, names in os.walk(os.path.join(root, "docs")):
        found += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]
    return [os.path.normpath(p) for p in found if os.path.exists(p)]


def links(page):
    """The files a page links to (relative links only, anchors dropped)."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # Code (indented or fenced) is not prose: its brackets are no links.
    prose, fenced = [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and not line.startswith("    "):
            prose.append(line)
    text = "\n".join(prose)
    out = []
    for target in LINK.findall(text):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            continue
        path = target.split("#")[0]
        out.append((target, os.path.normpath(os.path.join(os.path.dirname(page), path))))
    return out


def main(root):
    root = os.path.abspath(root)
    problems = []
    graph = {}
    for page in pages(root):
        graph[page] = []
        for target, path in links(page):
            if not os.path.exists(path):
                problems.append(f"{os.path.relpath(page, root)}: link to {target}: no such file")
            elif path.endswith(".md"):
                graph[page].append(path)
    seen, todo = set(), [os.path.join(root, "README.md")]
    while todo:
        page = todo.pop()
        if page in seen:
            continue
        seen.add(page)
        todo += graph.get(page, [])
    for page in graph:
        if page not in seen:
            problems.append(f"{os.path.relpath(page, root)}: not reachable from README.md")
    for p in problems:
        print(p)
    print(f"{len(graph)} pages, {sum(len(v) for v in graph.values())} links between them"
          + (": FAILED" if problems else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
