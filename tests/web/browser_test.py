#!/usr/bin/python3
"""The browser build in headless Chromium, driven over the DevTools protocol as a person would use
it on a phone: a portrait viewport with touch, the page served on 127.0.0.1 by this script.

Checks that the page starts without console errors, a finger drag moves the character, seeded
autoplay completes its levels and ends with the desktop build's stateDigest, a reload keeps money
and level, the page starts again with the network off, and a screenshot shows the yard. Prints the
budget: build size (plain and gzipped), first frame, frames a second and the page's memory.

  tests/web/browser_test.py --web-dir build/web --desktop build/debug/app/storage-yard
Exit status: 0 all checks passed, 1 a check failed, 2 bad usage or nothing to test.
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import base64

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT, RATIO = 360, 640, 2  # a phone's viewport in CSS pixels and its device pixel ratio
SIZE_GOAL, GZIP_GOAL = 5 * 1000 * 1000, 2 * 1000 * 1000
FIRST_FRAME_GOAL, FPS_GOAL = 1.0, 60


class Failed(Exception):
    pass


class Server:
    """build/web on 127.0.0.1 at a free port, in a thread; stop() takes it off the network."""

    def __init__(self, folder):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                              ".js": "text/javascript", ".data": "application/octet-stream"}

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.thread.is_alive():
            self.httpd.shutdown()
            self.httpd.server_close()


def screen_options(device):
    """The desktop options that give a run the page's screen: the layout is part of the game's state."""
    try:
        width, height = (int(v) for v in device["screen"])
        x, y, w, h = (int(round(v)) for v in device["safeArea"])
        dpi = float(device["dpi"])
    except (KeyError, TypeError, ValueError) as e:
        raise Failed("the page's summary has no usable screen (%s): %r" % (e, device))
    options = ["--screen", "%dx%d" % (width, height), "--safe-area", "%d,%d,%d,%d" % (x, y, w, h)]
    if dpi > 0:
        options += ["--dpi", "%g" % dpi]
    return options


def desktop_digest(binary, seed, levels, screen):
    with tempfile.TemporaryDirectory(prefix="sy-desktop-") as data:
        run = subprocess.run([binary, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
                              "--data-dir", data] + screen, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise Failed("the desktop run exited with %d: %s" % (run.returncode, run.stderr.strip()[-500:]))
    for line in reversed(run.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)["stateDigest"]
    raise Failed("the desktop run printed no summary")


def machine_busy_seconds():
    """CPU seconds the whole machine has been busy so far (/proc/stat); None where it cannot tell."""
    try:
        with open("/proc/stat") as f:
            ticks = [int(v) for v in f.readline().split()[1:9]]
        return (sum(ticks) - ticks[3] - ticks[4]) / os.sysconf("SC_CLK_TCK")  # all but idle and iowait
    except (OSError, ValueError, IndexError):
        return None


class Usage:
    """What the page, the browser and the machine did from one moment to another."""

    def __init__(self, session):
        self.probe = session.probe()
        self.browser = session.browser.cpu_seconds()
        self.machine = machine_busy_seconds()
        self.at = time.monotonic()

    @staticmethod
    def split(before, after):
        """Where a frame goes: the game's callback on the page's thread, the GPU process's CPU (SwiftShader
        draws there), and how busy the machine was meanwhile; None where a figure is missing."""
        frames = after.probe["frames"] - before.probe["frames"]
        seconds = after.at - before.at
        if frames <= 0 or seconds <= 0 or "callbackMs" not in after.probe:
            return None
        split = {"callbackMs": (after.probe["callbackMs"] - before.probe["callbackMs"]) / frames}
        if before.browser and after.browser:
            split["gpuMs"] = (after.browser.get("gpu-process", 0) - before.browser.get("gpu-process", 0)) * 1000 / frames
            split["browserCores"] = (sum(after.browser.values()) - sum(before.browser.values())) / seconds
        if before.machine is not None and after.machine is not None:
            split["machineCores"] = (after.machine - before.machine) / seconds
        return split


def build_size(folder):
    total = packed = 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            total += len(data)
            packed += len(gzip.compress(data, 9))
    return total, packed


class Session:
    """One browser and its page, with the checks' shared steps."""

    def __init__(self, chromium, base_url):
        self.base = base_url
        self.browser = devtools.Browser(chromium, WIDTH, HEIGHT)
        self.page = self.browser.page()
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.page.send(domain + ".enable")
        self.page.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                       deviceScaleFactor=RATIO, mobile=True)
        self.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def wait(self, expression, timeout, what):
        """Polls a page expression until it is truthy; a page that stopped (an abort) fails at once."""
        seen = len(self.page.console)

        def threw():
            thrown = [text for level, text in self.page.console[seen:] if level == "exception"]
            return "the page threw: " + thrown[0] if thrown else None

        value = self.page.wait_for(
            "(() => { if (typeof Module !== 'object') return null;"
            " if (Module.syAborted) return {aborted: String(Module.syAborted)};"
            " const value = (%s); return value ? {value: value} : null; })()" % expression, timeout, what, threw)
        if "aborted" in value:
            raise Failed("%s: the game stopped: %s" % (what, value["aborted"]))
        return value["value"]

    def open(self, query):
        """Navigates to the page with a query and waits until the game runs its frames."""
        self.page.navigate(self.base + query)
        self.wait("!!Module.syResult || (!!Module.syProbe && Module.syProbe().frames > 0)", 120,
                  "the game's first frame after opening " + query)

    def result(self, query, timeout):
        """Opens the page for a run that ends (levels or frames) and returns its summary."""
        self.open(query)
        result = self.wait("Module.syResult", timeout, "the end of the run " + query)
        if result.get("code") != 0:
            raise Failed("%s ended with code %s: %s" % (query, result.get("code"), result.get("message")))
        return json.loads(result["summary"])

    def synced(self, timeout=60):
        """Waits until the page's data folder has reached the browser's storage."""
        self.wait("!!Module.syStorage && Module.syStorage.ready &&"
                  " !(Module.syStorage.syncing || Module.syStorage.again || Module.syStorage.timer)",
                  timeout, "the data folder's sync to the browser's storage")

    def probe(self):
        return self.page.evaluate("Module.syProbe ? Module.syProbe() : null")

    def frames_past(self, count, timeout, what):
        """Waits until the game has run `count` more frames than now and returns the probe then."""
        start = self.probe()["frames"]
        return self.wait("Module.syProbe().frames >= %d && Module.syProbe()" % (start + count), timeout, what)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def close(self):
        self.page.close()
        self.browser.close()


def errors_in(console):
    return [(level, text) for level, text in console
            if level in ("error", "exception", "assert") or level.startswith("error (")]


def check_screenshot(data):
    """The yard: many colours, no single colour over most of the screen, its grass and ground."""
    width, height, rows = png.read_png(data)
    counts = {}
    for row in rows[::2]:
        for r, g, b in row[::2]:
            key = (r >> 3, g >> 3, b >> 3)
            counts[key] = counts.get(key, 0) + 1
    samples = sum(counts.values())
    top = max(counts.values()) / samples

    def share(test):
        return sum(n for (r, g, b), n in counts.items() if test(r * 8 + 4, g * 8 + 4, b * 8 + 4)) / samples

    grass = share(lambda r, g, b: g > r + 25 and g > b + 40)
    ground = share(lambda r, g, b: r > 140 and r >= g >= b and r - b > 20 and r - b < 90)
    blue = share(lambda r, g, b: b > r + 60 and b > g + 20)
    figures = "%dx%d, %d colours, the commonest %.0f%%, grass %.0f%%, ground %.0f%%, blue walls %.1f%%" % (
        width, height, len(counts), top * 100, grass * 100, ground * 100, blue * 100)
    problems = []
    if len(counts) < 40:
        problems.append("too few colours")
    if top > 0.8:
        problems.append("one colour covers the screen")
    if grass < 0.05:
        problems.append("no grass")
    if ground < 0.03:
        problems.append("no yard ground")
    if blue < 0.002:
        problems.append("no blue storage walls")
    return figures, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--web-dir", required=True, help="the built page (build/web)")
    parser.add_argument("--desktop", help="the desktop storage-yard binary of the same commit, for the digest")
    parser.add_argument("--chromium", help="the browser (default: chromium on the PATH)")
    parser.add_argument("--screenshot", help="also write the yard's screenshot here")
    args = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)  # each check's line as it ends, in a log too

    if not os.path.isfile(os.path.join(args.web_dir, "index.html")):
        print("browser_test: %s has no index.html: build it with scripts/web" % args.web_dir, file=sys.stderr)
        return 2
    if args.desktop and not os.access(args.desktop, os.X_OK):
        print("browser_test: --desktop %s is not a program" % args.desktop, file=sys.stderr)
        return 2
    chromium = args.chromium or devtools.find_chromium()
    if not chromium:
        print("browser_test: no chromium on the PATH: run scripts/deps", file=sys.stderr)
        return 2

    failures, figures = [], []

    def check(name, step):
        started = time.monotonic()
        try:
            detail = step()
            print("browser_test: ok    %s%s (%.1f s)" % (name, ": " + detail if detail else "",
                                                         time.monotonic() - started))
        except (Failed, devtools.DevToolsError) as e:
            print("browser_test: FAIL  %s: %s" % (name, e))
            failures.append(name)

    # The budget is printed, with the goals it misses named, rather than failing the run: the figures
    # move with the machine (frame rate, first frame) and with every asset added (size).
    def against(value, goal, text, within):
        return text + ("" if within(value, goal) else "  <- misses the goal")

    total, packed = build_size(args.web_dir)
    figures.append(against(total, SIZE_GOAL, "size %.2f MB uncompressed (goal < 5 MB)" % (total / 1e6),
                           lambda v, g: v < g))
    figures.append(against(packed, GZIP_GOAL, "size %.2f MB gzipped (goal < 2 MB)" % (packed / 1e6),
                           lambda v, g: v < g))

    # A run stopped from outside (a CI timeout) still closes the browser and the server below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    server = Server(args.web_dir)
    session = None
    try:
        session = Session(chromium, server.url)
        state = {}

        def same_game():
            summary = session.result("?autoplay=1&seed=7&levels=3", 900)
            state["firstFrame"] = summary.get("firstFrameSeconds")
            if summary.get("levelsCompleted") != 3:
                raise Failed("completed %s levels of 3" % summary.get("levelsCompleted"))
            if not args.desktop:
                return "digest %s (no desktop build given to compare)" % summary["stateDigest"]
            screen = screen_options(summary.get("device"))
            wanted = desktop_digest(args.desktop, 7, 3, screen)
            if summary["stateDigest"] != wanted:
                raise Failed("the page ended with stateDigest %s, the desktop build with %s on the same screen (%s)" % (
                    summary["stateDigest"], wanted, " ".join(screen)))
            return "stateDigest %s in both (%s)" % (wanted, " ".join(screen))

        def loads_cleanly():
            errors = errors_in(session.page.console)
            if errors:
                raise Failed("; ".join("%s: %s" % e for e in errors[:5]))
            return "%d console messages, no errors" % len(session.page.console)

        check("seeded autoplay of 3 levels plays the desktop's game", same_game)
        check("the page starts without console errors", loads_cleanly)

        def two_levels():
            session.page.send("Storage.clearDataForOrigin", origin=server.url.rstrip("/"), storageTypes="all")
            summary = session.result("?autoplay=1&seed=7&levels=2", 900)
            if summary.get("levelsCompleted") != 2:
                raise Failed("completed %s levels of 2" % summary.get("levelsCompleted"))
            state["money"], state["level"] = summary["money"], summary["level"]
            session.synced()
            return "level %s, money %s" % (summary["level"], summary["money"])

        check("autoplay completes two levels", two_levels)

        def reload_keeps():
            if "level" not in state:
                raise Failed("nothing to compare: the two-level run did not finish")
            summary = session.result("?frames=30", 120)
            got = (summary.get("level"), summary.get("money"))
            if got != (state["level"], state["money"]):
                raise Failed("after a reload level %s, money %s; before it level %s, money %s" % (
                    got[0], got[1], state["level"], state["money"]))
            return "level %s, money %s" % got

        check("a reload keeps money and level", reload_keeps)

        def drag_moves():
            session.open("")
            # The yard settles (the level's first frames) before the finger goes down.
            session.wait("Module.syProbe().player !== null", 60, "the character in the yard")
            before = session.frames_past(30, 120, "the yard's first half second")["player"]
            x, y = WIDTH / 2, HEIGHT * 0.75
            session.touch("touchStart", x, y)
            # The finger slides up over 20 frames and is held for 40 more, so the joystick is seen
            # however slowly the machine draws.
            for step in range(1, 21):
                session.touch("touchMove", x, y - 2 * step)
                session.frames_past(1, 60, "a frame while the finger moves")
            after = session.frames_past(40, 120, "the frames while the finger is held")["player"]
            session.touch("touchEnd", 0, 0)
            moved = sum((a - b) ** 2 for a, b in zip(after, before)) ** 0.5
            if moved < 0.5:
                raise Failed("the character moved %.2f units (from %s to %s)" % (moved, before, after))
            return "moved %.1f units" % moved

        check("a finger drag moves the character", drag_moves)

        def yard_picture():
            session.open("?autoplay=1")
            session.frames_past(120, 180, "two seconds of the autoplaying yard")
            shot = base64.b64decode(session.page.send("Page.captureScreenshot", format="png")["data"])
            if args.screenshot:
                with open(args.screenshot, "wb") as f:
                    f.write(shot)
            described, problems = check_screenshot(shot)
            if problems:
                raise Failed(", ".join(problems) + " (" + described + ")")
            # Frames a second and memory in the autoplaying yard, and where the frames' time went.
            before = Usage(session)
            fps = session.page.evaluate(
                "new Promise(done => { let n = 0; const t0 = performance.now();"
                " const tick = () => { ++n; if (performance.now() - t0 < 3000) requestAnimationFrame(tick);"
                " else done(n * 1000 / (performance.now() - t0)); }; requestAnimationFrame(tick); })",
                await_promise=True, timeout=30)
            state["split"] = Usage.split(before, Usage(session))
            state["fps"] = fps
            state["load"] = os.getloadavg()[0]
            memory = session.page.evaluate(
                "({js: performance.memory ? performance.memory.usedJSHeapSize : null,"
                " jsTotal: performance.memory ? performance.memory.totalJSHeapSize : null,"
                " wasm: Module.HEAP8 ? Module.HEAP8.length : null})")
            session.page.send("Performance.enable")
            metrics = {m["name"]: m["value"] for m in session.page.send("Performance.getMetrics").get("metrics", [])}
            state["memory"] = (memory, metrics)
            return described

        check("a screenshot shows the yard", yard_picture)

        def offline():
            session.page.wait_for("navigator.serviceWorker && navigator.serviceWorker.controller ? 1 : 0", 30,
                                  "a service worker controlling the page")
            server.stop()
            session.page.send("Network.emulateNetworkConditions", offline=True, latency=0,
                              downloadThroughput=-1, uploadThroughput=-1)
            summary = session.result("?frames=30", 120)
            return "started from the offline copy at level %s" % summary.get("level")

        check("with the network off a reload still starts the game", offline)

        if state.get("firstFrame") is not None:
            figures.append(against(state["firstFrame"], FIRST_FRAME_GOAL, "first frame %.2f s after navigation"
                                   " (goal <= 1 s)" % state["firstFrame"], lambda v, g: v <= g))
        if state.get("fps") is not None:
            # SwiftShader draws on the CPU: the machine's load is part of the figure.
            figures.append(against(state["fps"], FPS_GOAL, "%.0f frames a second on SwiftShader while autoplaying"
                                   " (goal 60; load average %.1f on %d cores)" % (
                                       state["fps"], state["load"], os.cpu_count()), lambda v, g: v >= g - 1))
        if state.get("split"):
            split = state["split"]
            line = "a frame: the game's callback %.1f ms on the page's thread" % split["callbackMs"]
            if "gpuMs" in split:
                line += ", the GPU process %.0f ms of CPU (SwiftShader draws there, on many threads)" % split["gpuMs"]
            if "machineCores" in split:
                line += "; meanwhile the machine was busy on %.1f of %d cores" % (split["machineCores"], os.cpu_count())
                if "browserCores" in split:
                    line += ", %.1f of them the browser's" % split["browserCores"]
            figures.append(line)
        if state.get("memory"):
            memory, metrics = state["memory"]
            parts = []
            if memory.get("js") is not None:
                parts.append("JS heap %.1f MB used of %.1f MB" % (memory["js"] / 1e6, memory["jsTotal"] / 1e6))
            if memory.get("wasm") is not None:
                parts.append("wasm memory %.1f MB" % (memory["wasm"] / 1e6))
            if "JSHeapUsedSize" in metrics:
                parts.append("DevTools JSHeapUsedSize %.1f MB" % (metrics["JSHeapUsedSize"] / 1e6))
            figures.append("memory: " + ", ".join(parts))
    except devtools.DevToolsError as e:
        print("browser_test: FAIL  driving the browser: %s" % e)
        failures.append("driving the browser")
    finally:
        if session:
            session.close()
        server.stop()

    for line in figures:
        print("browser_test: budget: " + line)
    if failures:
        print("browser_test: %d check(s) failed: %s" % (len(failures), "; ".join(failures)))
        return 1
    print("browser_test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
