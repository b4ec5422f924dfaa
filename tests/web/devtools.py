"""A small client of Chromium's DevTools protocol: starts a headless Chromium, talks to one page
over a WebSocket, and collects the page's console messages and exceptions as they arrive."""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """A headless Chromium with a profile of its own, removed when closed."""

    def __init__(self, chromium, width, height):
        self.profile = tempfile.mkdtemp(prefix="sy-chromium-")
        args = [
            chromium, "--headless=new",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile,
            "--window-size=%d,%d" % (width, height),
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--disable-background-networking", "--disable-component-update",
            "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
            "--disable-backgrounding-occluded-windows",
            "--autoplay-policy=no-user-gesture-required",
            "--enable-precise-memory-info",
            "about:blank",
        ]
        # Chromium's sandbox refuses to start as root; as anyone else it stays on.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        # A session of its own, so closing ends the renderer and GPU processes with the browser.
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.port = self._wait_for_port()

    def _wait_for_port(self):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError("chromium exited with status %d before it could be driven; its output: %s"
                                    % (self.process.returncode, self.output()))
            try:
                with open(marker) as f:
                    port = f.readline().strip()
                if port:
                    return int(port)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise DevToolsError("chromium did not open its DevTools port within 30 s; its output: " + self.output())

    def output(self):
        self.log.flush()
        try:
            with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
                return f.read().decode("utf-8", "replace")[-2000:]
        except OSError:
            return ""

    def cpu_seconds(self):
        """CPU seconds used so far by the browser's processes, by kind ("gpu-process", "renderer",
        "browser", ...), from /proc; None where /proc cannot tell."""
        try:
            ticks = os.sysconf("SC_CLK_TCK")
            names = os.listdir("/proc")
        except (OSError, ValueError):
            return None
        used = {}
        for pid in names:
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % pid) as f:
                    stat = f.read()
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    command = f.read().replace(b"\0", b" ")
            except OSError:
                continue  # gone meanwhile
            fields = stat[stat.rindex(")") + 2:].split()
            if int(fields[2]) != self.process.pid:  # its process group, which is the browser's own
                continue
            kind = re.search(rb"--type=([a-z-]+)", command)
            kind = kind.group(1).decode() if kind else "browser"
            used[kind] = used.get(kind, 0.0) + (int(fields[11]) + int(fields[12])) / ticks
        return used or None

    def page(self):
        """The browser's first page target, driven through a Page."""
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port, timeout=10) as r:
            targets = json.load(r)
        pages = [t for t in targets if t.get("type") == "page"]
        if not pages:
            raise DevToolsError("chromium has no page to drive")
        return Page(pages[0]["webSocketDebuggerUrl"])

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
            # Children that outlive the browser by a moment go too.
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page: commands wait for their answer; events are kept in order for the checks."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []  # (level, text) of every console message and exception, in order

    def send(self, method, timeout=60, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError("no answer to %s within %d s" % (method, timeout))
            message = self._receive(left)
            if message is None:
                continue
            if message.get("id") == mine:
                if "error" in message:
                    raise DevToolsError("%s failed: %s" % (method, message["error"].get("message")))
                return message.get("result", {})

    def _receive(self, timeout):
        self.ws.settimeout(max(0.01, min(timeout, 1.0)))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in message:
            self._note(message)
        return message

    def _note(self, event):
        self.events.append(event)
        method, params = event["method"], event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_describe(a) for a in params.get("args", []))
            self.console.append((params.get("type", "log"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(("exception", text))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append((entry.get("level", "info") + " (" + entry.get("source", "") + ")",
                                 entry.get("text", "") + (" " + entry["url"] if entry.get("url") else "")))

    def pump(self, seconds):
        """Receives events for a while (the page keeps running meanwhile)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._receive(deadline - time.monotonic())

    def evaluate(self, expression, await_promise=False, timeout=60):
        result = self.send("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError("evaluating %r threw: %s" % (
                expression, details.get("exception", {}).get("description") or details.get("text")))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what, give_up=None):
        """Polls an expression until it is truthy and returns its value; give_up() naming a reason
        (the page threw) ends the wait early."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            reason = give_up() if give_up else None
            if reason:
                raise DevToolsError("%s: %s" % (what, reason))
            if time.monotonic() > deadline:
                raise DevToolsError("%s: not within %d s" % (what, timeout))
            self.pump(0.1)

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def close(self):
        self.ws.close()


def _describe(arg):
    if "value" in arg:
        return str(arg["value"])
    return arg.get("description", arg.get("type", ""))
