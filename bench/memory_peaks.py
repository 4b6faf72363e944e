#!/usr/bin/env python3
"""Peak memory and time of qnhost's commands on the largest projects it accepts.

Builds projects at the limits (the records of all objects together just within 512 kB, the
file just within 16 MB) and runs every reading command on each under /usr/bin/time, printing
the peak resident size in MB and the seconds. A figure, not a test: nothing here fails a build.

    python3 bench/memory_peaks.py BUILD_DIR [--only NAME]
"""
import argparse
import base64
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

MAX_RECORD_BYTES = 512 * 1024
MAX_PROJECT_SIZE = 16 * 1024 * 1024


def write_count(out, n):
    out += struct.pack("<H", n) if n < 0xFFFF else struct.pack("<HI", 0xFFFF, n)


def write_string(out, text):
    data = text.encode("utf-16-le")
    n = len(data) // 2
    out += b"\xff\xfe\xff"
    if n < 0xFF:
        out += bytes([n])
    elif n < 0xFFFE:
        out += b"\xff" + struct.pack("<H", n)
    else:
        out += b"\xff" + struct.pack("<HI", 0xFFFF, n)
    out += data


def record(items, library="Font Awesome", svg=0, icon="at", text="", breakpoints=(-1,), url="", button="th"):
    """A record in the persisted layout: `items` top-level items without children, and rules
    for the breakpoints of the given ids. `icon` is one name for every item, or a list of
    names taken in turn."""
    icons = [icon] if isinstance(icon, str) else list(icon)
    out = bytearray(struct.pack("<ii", 100, 1))
    write_count(out, items)
    for i in range(items):
        for s in (text, url, "", icons[i % len(icons)], ""):
            write_string(out, s)
        out += struct.pack("<II", 0xFF000000, 0xFF000000)
        write_count(out, 0)
    write_string(out, button)
    out += struct.pack("<6I", *([0x424242] * 6))
    out += struct.pack("<9i", 0, 24, 356, 1, 500, 3, 1, 32, 2)
    out += struct.pack("<6I", *([0xFFFFFF] * 6))
    out += struct.pack("<i", 0)
    write_string(out, "999")
    write_count(out, len(breakpoints))
    for b in breakpoints:
        write_string(out, str(b))
        write_string(out, "24|356|32")
    write_string(out, library)
    out += struct.pack("<i", svg)
    return bytes(out)


def project(records, breakpoints=1, site="", folders=("pdf|files",)):
    objects = []
    for i, rec in enumerate(records):
        x = 100 + (i % 200) * 70
        y = 100 + (i // 200) * 70
        objects.append({"name": "M%d" % i, "id": i + 1, "rect": [x, y, x + 60, y + 60],
                        "record": base64.b64encode(rec).decode("ascii")})
    top = {"qnhostProject": 1,
           "breakpoints": [{"id": b, "maxWidth": 2000 - b % 1900, "buttonSize": 40} for b in range(breakpoints)],
           "publishFolders": list(folders), "objects": objects}
    if site:
        top["siteStructure"] = site
    return json.dumps(top, separators=(",", ":")).encode("utf-8")


def largest_single(library, svg):
    """One object with as many of the smallest items as the records may hold."""
    one = len(record(1, library, svg))
    per = len(record(2, library, svg)) - one
    return [record(1 + (MAX_RECORD_BYTES - one) // per, library, svg)]


def many_objects(library, svg):
    """As many objects of one item as the records may hold."""
    rec = record(1, library, svg)
    return [rec] * (MAX_RECORD_BYTES // len(rec))


MAX_LIST_ENTRIES = 1000


def breakpoint_rules():
    """One object with rules for as many breakpoints as a project may have."""
    return project([record(1, breakpoints=range(MAX_LIST_ENTRIES))], MAX_LIST_ENTRIES)


def most_settings(records):
    """The most breakpoints and publish folders a project may have."""
    return project(records, MAX_LIST_ENTRIES,
                   folders=["x%d|folder%d" % (i, i) for i in range(MAX_LIST_ENTRIES - 1)] + ["pdf|files"])


def fill_site(records):
    """The file filled up to its limit with a site structure of many pages."""
    page = "<page name='p%06d' url='p%06d.html'/>"
    count = (MAX_PROJECT_SIZE - len(project(records)) - 200) // len(page % (0, 0))
    return project(records, site="<website>" + "".join(page % (i, i) for i in range(count)) + "</website>")


def cases():
    fa, gly = "Font Awesome", "Glyphicons Halflings"
    yield "one object, font icons", project(largest_single(fa, 0))
    yield "one object, inline SVG (built-in font)", project(largest_single(fa, 1))
    yield "one object, inline SVG (library font)", project(largest_single(gly, 1))
    yield "many objects, font icons", project(many_objects(fa, 0))
    yield "many objects, inline SVG (library font)", project(many_objects(gly, 1))
    yield "many objects, 1000 breakpoints and publish folders", most_settings(many_objects(fa, 0))
    yield "many objects with a linked file, 1000 publish folders", most_settings(
        [record(1, url="file:///nonexistent/r.pdf")] * (MAX_RECORD_BYTES // len(record(1, url="file:///nonexistent/r.pdf"))))
    yield "one object, rules for 1000 breakpoints", breakpoint_rules()
    yield "one object, 16 MB site structure", fill_site([record(1)])
    yield "many objects, 16 MB site structure", fill_site(many_objects(fa, 0))


def commands(path, scratch):
    return [
        ["info", path],
        ["links", path],
        ["output", path, "--what", "html"],
        ["output", path, "--what", "css"],
        ["output", path, "--what", "breakpoint-css", "--breakpoint", "0", "--height", "40"],
        ["export", path, "--out", os.path.join(scratch, "menu.json")],
        ["preview", path, "--out", os.path.join(scratch, "p.png")],
        ["publish", path, "--out", os.path.join(scratch, "site"), "--keep-going"],
    ]


ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def measure(qnhost, args):
    run = subprocess.run(["/usr/bin/time", "-f", "%M %e", qnhost] + args, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, env=ENV)
    last = run.stderr.strip().splitlines()[-1]
    m = re.match(r"(\d+) ([\d.]+)", last)
    errors = [line for line in run.stderr.splitlines() if line.startswith("qnhost:")]
    note = "" if run.returncode == 0 else "exit %d: %s" % (run.returncode, (errors or [""])[0][:100])
    return int(m.group(1)) // 1024, float(m.group(2)), note


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--only", help="run only the cases whose name holds this text")
    a = parser.parse_args()
    qnhost = os.path.join(a.build, "qnhost")
    worst = 0
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "p.qnp")
        ENV["XDG_RUNTIME_DIR"] = scratch
        for name, data in cases():
            if a.only and a.only not in name:
                continue
            with open(path, "wb") as f:
                f.write(data)
            print("%s (%.1f MB)" % (name, len(data) / 1048576))
            for args in commands(path, scratch):
                mb, seconds, note = measure(qnhost, args)
                worst = max(worst, mb)
                print("  %-16s %5d MB %7.2f s %s" % (" ".join(args[:1] + args[2:4]).replace(path, "")[:16], mb,
                                                      seconds, note))
                sys.stdout.flush()
    print("highest peak: %d MB" % worst)


if __name__ == "__main__":
    main()
