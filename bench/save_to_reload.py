#!/usr/bin/env python3
"""How long a save takes to reach the pages that qnhost serve shows, beside inotify's own delay.

Starts `qnhost serve` on the default project and on one of 100 objects, listens to its event
stream as an open page does, and saves the project as editors and qnhost do (a new file renamed
over it). For each save it takes, side by side, the time from the rename to inotify telling this
script (the floor: what any watcher waits at least) and to the page's reload event. Prints the
median and the spread of each. A figure, not a test: nothing here fails a build.

    python3 bench/save_to_reload.py BUILD_DIR [--saves N]
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import re
import select
import socket
import statistics
import subprocess
import sys
import tempfile
import time

IN_MOVED_TO = 0x80
libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


def hundred_objects(project):
    """The default project's object 100 times, each with a name, id and place of its own."""
    with open(project) as f:
        data = json.load(f)
    first = data["objects"][0]
    data["objects"] = [
        dict(first, name=f"Velquor{i}", id=i, rect=[20 + 40 * (i % 10), 20 + 40 * (i // 10), 30, 30])
        for i in range(1, 101)
    ]
    with open(project, "w") as f:
        json.dump(data, f)


def start_serve(qnhost, project, tmp):
    env = dict(os.environ, TMPDIR=tmp)
    child = subprocess.Popen([qnhost, "serve", project, "--port", "0"], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=env, text=True)
    line = child.stdout.readline()
    port = re.search(r" at http://127\.0\.0\.1:(\d+)/ ", line)
    if not port:
        child.kill()
        sys.exit(f"qnhost serve did not start: {line}{child.stderr.read()}")
    return child, int(port.group(1))


def open_stream(port):
    """The event stream as the page of the current site opens it."""
    host = f"Host: 127.0.0.1:{port}\r\n"
    with socket.create_connection(("127.0.0.1", port)) as page:
        page.sendall(f"GET / HTTP/1.1\r\n{host}Connection: close\r\n\r\n".encode())
        html = b""
        while chunk := page.recv(65536):
            html += chunk
    site = re.search(rb"/__qnhost/live\.js\?site=([\w-]+)", html).group(1).decode()
    stream = socket.create_connection(("127.0.0.1", port))
    stream.sendall(f"GET /__qnhost/events?site={site} HTTP/1.1\r\n{host}\r\n".encode())
    stream.recv(65536)  # the fields and the retry line
    return stream


def measure(qnhost, project, saves):
    with tempfile.TemporaryDirectory() as tmp:
        child, port = start_serve(qnhost, project, tmp)
        try:
            stream = open_stream(port)
            watch = libc.inotify_init1(os.O_NONBLOCK)
            libc.inotify_add_watch(watch, os.path.dirname(project).encode(), IN_MOVED_TO)
            with open(project, "rb") as f:
                text = f.read()
            floor, reload = [], []
            for _ in range(saves):
                with open(project + ".tmp", "wb") as f:
                    f.write(text)
                start = time.perf_counter()
                os.rename(project + ".tmp", project)
                told = heard = None
                heard_bytes = b""
                while told is None or heard is None:
                    ready, _, _ = select.select([watch, stream], [], [], 5)
                    if not ready:
                        sys.exit("no reload event within 5 s")
                    now = time.perf_counter()
                    if watch in ready and told is None:
                        os.read(watch, 4096)
                        told = now
                    if stream in ready:
                        heard_bytes += stream.recv(65536)
                        if b"event: reload" in heard_bytes and heard is None:
                            heard = now
                floor.append((told - start) * 1000)
                reload.append((heard - start) * 1000)
                time.sleep(0.2)  # as far apart as saves by hand
            os.close(watch)
            stream.close()
            return floor, reload
        finally:
            child.terminate()
            child.wait()


def summary(values):
    return f"median {statistics.median(values):6.2f} ms  (min {min(values):6.2f}, max {max(values):6.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--saves", type=int, default=40)
    args = parser.parse_args()
    qnhost = os.path.join(args.build, "qnhost")
    with tempfile.TemporaryDirectory() as work:
        for name, build in (("default project", None), ("100 objects", hundred_objects)):
            project = os.path.join(work, name.replace(" ", "-") + ".qnp")
            subprocess.run([qnhost, "new", project], check=True, stdout=subprocess.DEVNULL)
            if build:
                build(project)
            floor, reload = measure(qnhost, project, args.saves)
            ratio = statistics.median(reload) / statistics.median(floor)
            print(f"{name}, {args.saves} saves by rename:")
            print(f"  inotify to this script  {summary(floor)}")
            print(f"  save to reload event    {summary(reload)}   ({ratio:.0f}x the floor)")


if __name__ == "__main__":
    main()
