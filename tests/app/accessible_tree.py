#!/usr/bin/env python3
"""A failed window as a screen reader meets it through AT-SPI.

Run on a private session bus: dbus-run-session -- accessible_tree.py PROGRAM.
Starts a private Xvfb, the program with the stand-in's scenario
`upload-refused`, and reads the window's accessible tree: the window is a frame
named by its title; each caption is heard once and labels its value, which is
read whole; the status is read whole; the pictures are named; nothing reads as
markup. Exits 77 (skipped) when the accessibility bus or Xvfb cannot start.
"""
import os
import subprocess
import sys
import time

SKIP = 77

ITEMS = [  # caption, value with the stand-in's healthy data
    ("Байгууллагын Регистер №:", "5012345"),
    ("Салбарын №:", None),
    ("posId:", "100004217"),
    ("Илгээгдээгүй баримтын тоо:", "37"),
    ("Үлдсэн сугалааны тоо:", "4963"),
    ("PosApi сангийн ажиллагаа:", "Хэвийн"),
    ("Мэдээллийн сан:", "Хэвийн"),
    ("Интернэт орчин:", "Хэвийн"),
    ("Database - ийн зам:", None),
]
STATUS = "104-Посын бүртгэл идэвхгүй байна."
PICTURES = ["Лого", "Цахим баримтын үйлчилгээний лого"]


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


def start_display():
    read, write = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        skip("Xvfb is not installed")
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            skip("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def main():
    program = sys.argv[1]
    try:
        import pyatspi
    except ImportError:
        skip("python3-pyatspi is not installed")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no session bus: run under dbus-run-session")
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", POSAPI_STANDIN="upload-refused")
    window = None
    proc = subprocess.Popen([program], env=env)
    try:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception as error:  # the bus launcher could not start
            skip(f"the accessibility bus is not available: {error}")
        deadline = time.monotonic() + 20
        while window is None and time.monotonic() < deadline:
            time.sleep(0.2)
            for app in desktop:
                if app is None:
                    continue
                for node in walk(app):
                    if node.getRoleName() == "frame" and node.name == "Tolvex Send Data" and any(
                            n.name == STATUS for n in walk(node)):
                        window = node
        if window is None:
            roles = [(a.name, [c.getRoleName() for c in a]) for a in desktop if a is not None]
            print(f"FAIL: no frame 'Tolvex Send Data' with the failure's status; seen {roles}")
            return 1

        failures = []

        def check(condition, what):
            if not condition:
                failures.append(what)

        nodes = list(walk(window))
        names = [n.name for n in nodes]
        inner = [n.getRoleName() for n in nodes[1:] if n.getRoleName() in ("frame", "window")]
        check(not inner, f"windows within the window: {inner}")
        for caption, value in ITEMS:
            check(names.count(caption) == 1, f"caption {caption!r} heard {names.count(caption)} times")
            captions = [n for n in nodes if n.name == caption]
            if not captions:
                continue
            after = nodes[nodes.index(captions[0]) + 1]
            check(after.name == value or value is None, f"{caption!r} is followed by {after.name!r}")
            labelled = [r.getTarget(0) for r in captions[0].getRelationSet()
                        if r.getRelationType() == pyatspi.RELATION_LABEL_FOR]
            check(len(labelled) == 1, f"{caption!r} labels no value")
            if labelled:
                node = labelled[0]
                check(node.getRoleName() == "label", f"{caption!r}: value's role {node.getRoleName()}")
                if value is not None:
                    check(node.name == value, f"{caption!r}: value read as {node.name!r}")
                back = [r.getTarget(0) for r in node.getRelationSet()
                        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                check([b.name for b in back] == [caption], f"{caption!r}: value labelled by {back}")
        status = [n for n in nodes if n.name == STATUS]
        check(len(status) == 1 and status[0].getRoleName() == "label", "the status read whole")
        for picture in PICTURES:
            found = [n.getRoleName() for n in nodes if n.name == picture]
            check(found == ["image"], f"picture {picture!r}: {found}")
        check(any(n.name == "Хаах" and n.getRoleName() == "push button" for n in nodes),
              "the close button")
        for node in nodes:
            for text in (node.name, node.description):
                check("<" not in text or text == STATUS, f"markup reaches the reader: {text!r}")

        for failure in failures:
            print("FAIL:", failure)
        print(f"read {len(nodes)} accessible objects of the window")
        return 1 if failures else 0
    finally:
        proc.terminate()
        proc.wait(10)
        server.terminate()
        server.wait(10)


if __name__ == "__main__":
    sys.exit(main())
