"""A small client of the browser's DevTools protocol, standard library only.

It launches a headless chromium on a profile folder, opens pages through the
browser's HTTP endpoints (/json/version, /json/new) and talks to a page over
a websocket whose handshake and frames are written here by hand: commands
with their replies, and the events the page sends in between, kept in order
so that a test can wait for the one it needs.
"""

import base64
import hashlib
import http.client
import json
import os
import select
import shutil
import socket
import struct
import subprocess
import time
import urllib.parse

WEBSOCKET_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

OP_CONTINUATION = 0x0
OP_TEXT = 0x1
OP_BINARY = 0x2
OP_CLOSE = 0x8
OP_PING = 0x9
OP_PONG = 0xA

# Software WebGL through ANGLE's SwiftShader: --use-gl=swiftshader loses the
# WebGL context and shoots black pictures.
HEADLESS_FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--remote-debugging-port=0",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
]


class DevToolsError(Exception):
    """The browser or the protocol did not do what was asked."""


def find_chromium():
    """The chromium executable, or None where none is installed."""
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class WebSocket:
    """A client websocket over a plain TCP socket (RFC 6455, no extensions)."""

    def __init__(self, url, timeout=10):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme != "ws":
            raise DevToolsError(f"not a ws:// address: {url}")
        self._sock = socket.create_connection((parts.hostname, parts.port or 80), timeout=timeout)
        self._buffer = b""
        self._handshake(parts)

    def _handshake(self, parts):
        key = base64.b64encode(os.urandom(16)).decode()
        path = parts.path + (f"?{parts.query}" if parts.query else "")
        request = (
            f"GET {path} HTTP/1.1\r\n"
            f"Host: {parts.hostname}:{parts.port}\r\n"
            "Upgrade: websocket\r\n"
            "Connection: Upgrade\r\n"
            f"Sec-WebSocket-Key: {key}\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n"
        )
        self._sock.sendall(request.encode())
        while b"\r\n\r\n" not in self._buffer:
            self._fill()
        head, self._buffer = self._buffer.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        if " 101 " not in lines[0] + " ":
            raise DevToolsError(f"websocket refused: {lines[0]}")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        expected = base64.b64encode(hashlib.sha1((key + WEBSOCKET_GUID).encode()).digest()).decode()
        if headers.get("sec-websocket-accept") != expected:
            raise DevToolsError("websocket handshake answered with the wrong key")

    def _fill(self):
        chunk = self._sock.recv(1 << 16)
        if not chunk:
            raise DevToolsError("the browser closed the connection")
        self._buffer += chunk

    def _take(self, count):
        while len(self._buffer) < count:
            self._fill()
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def send_text(self, text):
        self._send_frame(OP_TEXT, text.encode())

    def _send_frame(self, opcode, payload):
        # A client masks every frame it sends.
        head = bytes([0x80 | opcode])
        size = len(payload)
        if size < 126:
            head += bytes([0x80 | size])
        elif size < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack("!H", size)
        else:
            head += bytes([0x80 | 127]) + struct.pack("!Q", size)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self._sock.sendall(head + mask + masked)

    def _read_frame(self):
        first, second = self._take(2)
        opcode = first & 0x0F
        size = second & 0x7F
        if size == 126:
            size = struct.unpack("!H", self._take(2))[0]
        elif size == 127:
            size = struct.unpack("!Q", self._take(8))[0]
        mask = self._take(4) if second & 0x80 else None
        payload = self._take(size)
        if mask:
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        return bool(first & 0x80), opcode, payload

    def has_data(self, timeout):
        if self._buffer:
            return True
        ready, _, _ = select.select([self._sock], [], [], max(0.0, timeout))
        return bool(ready)

    def receive_text(self):
        """The next whole text message; pings are answered on the way."""
        message = b""
        while True:
            final, opcode, payload = self._read_frame()
            if opcode == OP_PING:
                self._send_frame(OP_PONG, payload)
                continue
            if opcode == OP_PONG:
                continue
            if opcode == OP_CLOSE:
                raise DevToolsError("the browser closed the websocket")
            message += payload
            if final:
                return message.decode("utf-8")

    def close(self):
        try:
            self._send_frame(OP_CLOSE, struct.pack("!H", 1000))
        except OSError:
            pass
        self._sock.close()


class Page:
    """One page's protocol session: commands, replies and its events in order."""

    def __init__(self, websocket_url):
        self._ws = WebSocket(websocket_url)
        self._next_id = 0
        self.events = []
        self._read = 0

    def close(self):
        self._ws.close()

    def call(self, method, timeout=30, **params):
        """Sends a command and returns its result; an error reply raises."""
        self._next_id += 1
        ident = self._next_id
        self._ws.send_text(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline, f"the reply to {method}")
            if message.get("id") != ident:
                continue
            if "error" in message:
                raise DevToolsError(f"{method} failed: {message['error']}")
            return message.get("result", {})

    def _receive(self, deadline, waiting_for):
        """The next message; events are kept on the way."""
        if not self._ws.has_data(deadline - time.monotonic()):
            raise DevToolsError(f"timed out waiting for {waiting_for}")
        message = json.loads(self._ws.receive_text())
        if "method" in message:
            self.events.append(message)
        return message

    def pump(self, seconds):
        """Reads whatever events arrive for the given time."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self._ws.has_data(deadline - time.monotonic()):
                self._receive(deadline, "events")

    def wait_for(self, predicate, timeout, waiting_for):
        """The first event not yet looked at by an earlier wait that the
        predicate accepts; raises with `waiting_for` named after `timeout`."""
        deadline = time.monotonic() + timeout
        while True:
            while self._read < len(self.events):
                event = self.events[self._read]
                self._read += 1
                if predicate(event):
                    return event
            self._receive(deadline, waiting_for)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression} threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def click(self, x, y, hold=0.0):
        """A left click at a point of the page's viewport, as a mouse gives it;
        the button is held down for `hold` seconds (a person's click takes
        about a tenth of a second)."""
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1, clickCount=1)
        if hold > 0:
            self.pump(hold)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", buttons=0, clickCount=1)

    def screenshot(self, path, box=None):
        """The page as a PNG file; with a box (left, top, width, height) only that part."""
        params = {"format": "png"}
        if box:
            left, top, width, height = box
            params["clip"] = {"x": left, "y": top, "width": width, "height": height, "scale": 1}
        data = self.call("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path


def console_text(event):
    """The text of a console line the page printed, or None for other events."""
    method = event.get("method")
    params = event.get("params", {})
    if method == "Runtime.consoleAPICalled":
        parts = []
        for arg in params.get("args", []):
            parts.append(str(arg["value"]) if "value" in arg else arg.get("description", ""))
        return " ".join(parts)
    if method == "Log.entryAdded":
        return params.get("entry", {}).get("text", "")
    return None


class Browser:
    """A headless chromium on a profile folder; the same folder relaunched
    keeps the pages' storage."""

    def __init__(self, executable, profile, window=(450, 800), extra_flags=(), log_path=None):
        self.profile = profile
        os.makedirs(profile, exist_ok=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        flags = HEADLESS_FLAGS + [f"--user-data-dir={profile}", f"--window-size={window[0]},{window[1]}"]
        self._log = open(log_path, "ab") if log_path else subprocess.DEVNULL
        self._process = subprocess.Popen(
            [executable, *flags, *extra_flags, "about:blank"],
            stdout=self._log,
            stderr=self._log,
            start_new_session=True,
        )
        self.port = self._read_port(port_file)

    def _read_port(self, port_file, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise DevToolsError(f"chromium ended at start with status {self._process.returncode}")
            try:
                with open(port_file) as lines:
                    first = lines.readline().strip()
                if first.isdigit():
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise DevToolsError(f"chromium wrote no DevToolsActivePort within {timeout} s")

    def _http(self, method, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request(method, path)
            reply = connection.getresponse()
            body = reply.read().decode()
            if reply.status != 200:
                raise DevToolsError(f"{method} {path}: {reply.status} {body}")
            return json.loads(body)
        finally:
            connection.close()

    def version(self):
        return self._http("GET", "/json/version")

    def new_page(self, url="about:blank"):
        """A new tab with its protocol session; the page loads the address."""
        target = self._http("PUT", "/json/new?" + urllib.parse.quote(url, safe=""))
        return Page(target["webSocketDebuggerUrl"])

    def close(self, timeout=10):
        """Asks the browser to quit (so its profile is written whole), then
        ends it if it does not."""
        try:
            browser = WebSocket(self.version()["webSocketDebuggerUrl"])
            browser.send_text(json.dumps({"id": 1, "method": "Browser.close"}))
            browser.close()
        except (DevToolsError, OSError):
            pass
        try:
            self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        if self._log is not subprocess.DEVNULL:
            self._log.close()
