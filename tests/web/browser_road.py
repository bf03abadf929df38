#!/usr/bin/env python3
"""The web build played in a real headless chromium, as a new player plays it.

The development game server runs on a free loopback port with a fresh
database, the built page (build-web/) is served on another, and chromium
(software WebGL through ANGLE's SwiftShader) opens it with the launch
parameters in its address. The road is clicked through the DevTools protocol:
the start screen's Play, level 1 with its one group, the level end, the map.
Each step waits for the game's own log lines in the console (never a fixed
sleep), with a timeout that names what did not come. The map is
photographed and its pixels checked. A second launch on the same browser
profile must continue the same player on the map, where the next house's
step lets a click on house 2 through; its level start panel must slide in
from the left, as the game's log of the panel's place on each frame shows.
With the panel's step skipped and the panel closed, the settings menu's
full-screen button must switch the page's full screen on and off.

Without chromium on the machine the test says so and passes; everything else
missing is a failure.
"""

import argparse
import functools
import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

# The web build's fixed design stage, drawn 1:1 into the page's canvas.
CANVAS = (760, 700)
# A headless window keeps about 90 pixels of its height for itself: this one
# leaves the page at least the whole stage.
WINDOW = (760, 800)
# What a step may take at most on a loaded CI machine with software WebGL.
STEP_TIMEOUT = 90
START_TIMEOUT = 180
# How long a tutorial bubble takes to come in and take a tap, in seconds.
STEP_SETTLE = 2.0
# How long a person holds the mouse button down in a click, in seconds.
PRESS_HOLD = 0.3

# The places clicked, in the canvas's pixels (the design stage's units).
# Not yet measured on the page: compare them with the pictures each run
# keeps (build-web-test/ under scripts/check) and correct them there.
LEVEL1_GROUP = (380, 466)
LEVEL1_WORD = (380, 300)
SETTINGS = (68, 645)
FULL_SCREEN = (284, 600)
# On the map after the relaunch, where the next house's step opens on house 2.
HOUSE_2 = (275, 350)
# The skip button of the step over the level start panel, and the panel's
# close button.
STEP_SKIP = (640, 645)
START_PANEL_CLOSE = (597, 32)

# The game's own log lines.
START_SCREEN = r"shows screen startScreen"
GAME_SCREEN = r"shows screen gameScreen"
LEVEL1_WON = r"GameModel,endGame,endSuccess,level,1,"
MAP_SCREEN = r"shows screen mapScreen"
TUTORIAL = r"shows screen gameScreen, panels none, tutorial "
NEXT_HOUSE_STEP = r"shows screen mapScreen, panels none, tutorial level2_1_advance"
START_PANEL = r"shows screen mapScreen, panels LevelStartPanel"
START_PANEL_STEP = r"shows screen mapScreen, panels LevelStartPanel, tutorial level2_2_play"
START_PANEL_FREE = r"shows screen mapScreen, panels LevelStartPanel$"
MAP_FREE = r"shows screen mapScreen, panels none$"
# Where a panel stood on each frame while it came in.
PANEL_CAME_IN = r"panel {panel} came in along x ((?:-?\d+ ?)+) \(y ((?:-?\d+ ?)+)\)"
# What the settings menu says once the page's full screen changed.
FULL_SCREEN_SHOWN = r"SettingsPanel2,fullScreen,{on},buttonSelected,{on}"


class Failure(Exception):
    pass


def log(text):
    print(f"browser test: {text}", flush=True)


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    """The page's files, never cached, without a line per request."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve_folder(folder):
    handler = functools.partial(QuietFiles, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class GameServer:
    """The development game server on a free port, its database fresh."""

    def __init__(self, binary, data, database, log_path):
        self._log = open(log_path, "ab")
        self._process = subprocess.Popen(
            [binary, "--port", "0", "--db", database, "--data", data],
            stdout=subprocess.PIPE,
            stderr=self._log,
        )
        first = self._process.stdout.readline().decode()
        found = re.search(r"listening on (http://\S+)", first)
        if not found:
            self.stop()
            raise Failure(f"the game server did not start: {first!r} (see {log_path})")
        self.url = found.group(1)

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._log.close()


class GamePage:
    """The game's page in one browser launch: its console, clicks and pictures."""

    def __init__(self, browser, url, transcript):
        self.page = browser.new_page("about:blank")
        self.transcript = transcript
        for domain in ("Runtime.enable", "Log.enable", "Page.enable", "Network.enable"):
            self.page.call(domain)
        self.page.call("Page.navigate", url=url)

    def lines(self):
        """Every console line so far, in order."""
        texts = (devtools.console_text(e) for e in self.page.events)
        return [t for t in texts if t is not None]

    def wait_line(self, pattern, timeout=STEP_TIMEOUT, what=None, seen_before=False):
        """The first console line after the last one waited for that matches
        (or any line of the page with `seen_before`, for lines whose order
        among themselves does not matter); a clear failure with the console's
        last lines after the timeout."""
        regex = re.compile(pattern)
        if seen_before:
            for text in self.lines():
                if regex.search(text):
                    return text

        def matches(event):
            text = devtools.console_text(event)
            return text is not None and regex.search(text) is not None

        try:
            return devtools.console_text(self.page.wait_for(matches, timeout, what or pattern))
        except devtools.DevToolsError as error:
            tail = "\n  ".join(self.lines()[-25:])
            raise Failure(f"{error} (no console line /{pattern}/ within {timeout} s); last lines:\n  {tail}")

    def canvas_box(self):
        """Where the canvas stands on the page: left, top, width, height."""
        return self.page.evaluate(
            "(() => { const r = document.querySelector('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()"
        )

    def canvas_to_page(self, point):
        left, top, width, height = self.canvas_box()
        return left + point[0] * width / CANVAS[0], top + point[1] * height / CANVAS[1]

    def click(self, point, hold=0.0):
        x, y = self.canvas_to_page(point)
        self.page.click(x, y, hold)

    def close(self):
        """Writes the page's console to the transcript."""
        for text in self.lines():
            self.transcript.write(text + "\n")
        self.transcript.flush()
        self.page.close()


def read_png(path):
    """Width, height and rows of RGB(A) pixels of a PNG chromium wrote
    (8-bit RGB or RGBA, not interlaced)."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    pos, chunks, header = 8, b"", None
    while pos < len(data):
        size, kind = struct.unpack("!I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            header = struct.unpack("!IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"{path}: a PNG of a kind this reader does not take")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1 : pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels : x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def picture_facts(path):
    """How many distinct colours (in coarse steps) the picture holds, and the
    share of its pixels that are nearly black or nearly white."""
    width, height, rows = read_png(path)
    colours, dark, light, total = set(), 0, 0, 0
    for row in rows[::4]:
        for r, g, b in row[::4]:
            colours.add((r // 16, g // 16, b // 16))
            total += 1
            dark += r < 16 and g < 16 and b < 16
            light += r > 240 and g > 240 and b > 240
    return {"size": (width, height), "colours": len(colours), "dark": dark / total, "light": light / total}


def is_drawn(facts):
    return facts["colours"] >= 60 and facts["dark"] <= 0.6 and facts["light"] <= 0.6


def expect_drawn(page, pictures, name, what):
    """A picture of the canvas once the screen is drawn: the screen's line
    comes as it starts loading its pictures, and the loading view shows
    meanwhile."""
    deadline = time.monotonic() + STEP_TIMEOUT
    while True:
        path = pictures.take(page, name, again=True)
        facts = picture_facts(path)
        if is_drawn(facts):
            log(f"{what}: {path} {facts}")
            return path
        if time.monotonic() > deadline:
            raise Failure(f"{what} is not drawn: {path} {facts}")
        page.page.pump(1.0)


def expect_background(page, path):
    """The level's background picture (a JPEG) came: no console line of a
    background the page could not load, and the stage's sides beside the
    board show a picture, not one plain colour."""
    failed = [text for text in page.lines() if re.search(r"skipped \S*/backgrounds/", text)]
    if failed:
        raise Failure(f"the level's background was not loaded: {failed[0]}")
    width, height, rows = read_png(path)
    edge = width // 10
    sides = [pixel for row in rows[height // 4 : height * 3 // 4 : 2] for pixel in row[:edge:2] + row[-edge::2]]
    # The plain clear colour is one; the snowy sky of the pictures some twenty.
    colours = {(r // 4, g // 4, b // 4) for r, g, b in sides}
    log(f"the level's background: {len(colours)} colours beside the board in {path}")
    if len(colours) < 8:
        raise Failure(f"no background picture beside the board: {len(colours)} colours in {path}")


def page_url(files, server, user_id, first_run):
    # The development server makes a new player of an unknown id that comes
    # with a token.
    query = urllib.parse.urlencode(
        {
            "userId": user_id,
            "accessToken": f"sandbox-{user_id}",
            "apiEndpoint": server.url,
            "firstRun": "true" if first_run else "false",
        }
    )
    return f"http://127.0.0.1:{files.server_port}/index.html?{query}"


class Pictures:
    """The pictures of a run, numbered in the order taken."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.last = None

    def take(self, page, name, again=False):
        """The canvas alone, as the player sees it; `again` replaces the
        picture of the same name just taken."""
        if not (again and self.last == name):
            self.count += 1
        self.last = name
        return page.page.screenshot(os.path.join(self.folder, f"{self.count:02d}-{name}.png"), page.canvas_box())


def init_platform(page):
    """The platform the game's start-up call named, from the request itself."""
    for event in page.page.events:
        if event.get("method") != "Network.requestWillBeSent":
            continue
        request = event["params"]["request"]
        if "initGame" not in request["url"] and "initGame" not in request.get("postData", ""):
            continue
        body = urllib.parse.unquote_plus(request.get("postData", ""))
        found = re.search(r'"platform"\s*:\s*"([^"]*)"', body)
        if found:
            return found.group(1)
    return None


def user_loaded(page):
    """The user id the loading chain names once the start-up reply is in."""
    line = page.wait_line(r"LoadController,userLoaded,", what="the player's start-up", seen_before=True)
    return line.split("LoadController,userLoaded,", 1)[1].split(",", 1)[0]


def first_launch(page, user_id, pictures):
    """A new player's road: the start screen, Play, level 1 won through its
    tutorial, the map."""
    page.wait_line(START_SCREEN, START_TIMEOUT, "the start screen")
    loaded = user_loaded(page)
    if loaded != user_id:
        raise Failure(f"the game took the player {loaded}, not the address's userId {user_id}")
    platform = init_platform(page)
    if platform != "FB":
        raise Failure(f"the start-up call named the platform {platform!r}, not \"FB\"")
    log(f"the player {loaded} from the address, the platform {platform} in the start-up call")
    # A new player is taken straight into level 1.
    page.wait_line(GAME_SCREEN, what="level 1 for a new player")
    # Level 1's tutorial: a word on groups, the one group, a word on the goal.
    # Each step's bubble takes a moment to come in before it takes a tap.
    page.wait_line(TUTORIAL, what="level 1's first tutorial step")
    page.page.pump(STEP_SETTLE)
    expect_background(page, pictures.take(page, "level-1"))
    page.click(LEVEL1_GROUP)
    page.wait_line(TUTORIAL, what="level 1's step on the group")
    page.page.pump(STEP_SETTLE)
    page.click(LEVEL1_GROUP)
    page.wait_line(TUTORIAL, what="level 1's step on the goal")
    page.page.pump(STEP_SETTLE)
    page.click(LEVEL1_WORD)
    won = page.wait_line(LEVEL1_WON, what="level 1 won")
    log(f"level 1: {won}")
    page.wait_line(MAP_SCREEN, what="the map after level 1")
    expect_drawn(page, pictures, "map", "the map")


def is_full_screen(page):
    return bool(page.page.evaluate("document.fullscreenElement !== null"))


def switch_full_screen(page, wanted, pictures):
    """The settings menu's full-screen button, clicked from the open fan; the
    page's own full-screen state is what counts, and the game's menu must
    say the same of itself."""
    page.click(SETTINGS)
    # The fan takes about a quarter of a second to open: nothing is logged.
    page.page.pump(1.0)
    # The game hears the press on its next frame and asks the page then; the
    # browser grants the page's full screen during the release that follows,
    # as it does to a person's click, which is held that long.
    page.click(FULL_SCREEN, hold=PRESS_HOLD)
    wait_full_screen(page, wanted, pictures)
    log(f"full screen {'on' if wanted else 'off'}: document.fullscreenElement and the menu's button follow")


def wait_full_screen(page, wanted, pictures):
    """The page's full screen as wanted, and the game's menu saying the same
    of its button."""
    deadline = time.monotonic() + 10
    while is_full_screen(page) != wanted:
        if time.monotonic() > deadline:
            pictures.take(page, "full-screen-failed")
            raise Failure(f"the page's full screen did not become {wanted}")
        page.page.pump(0.1)
    state = "true" if wanted else "false"
    page.wait_line(FULL_SCREEN_SHOWN.format(on=state), what=f"the menu's button showing full screen {state}")
    page.page.pump(STEP_SETTLE)
    pictures.take(page, f"full-screen-{'on' if wanted else 'off'}")


def expect_canvas_keeps_its_size(page, when):
    """The canvas keeps the stage's size while its style scales it, so the
    game's picture and its touch places stay where they were."""
    size = page.page.evaluate("Module.canvas.width + 'x' + Module.canvas.height")
    if size != f"{CANVAS[0]}x{CANVAS[1]}":
        raise Failure(f"the canvas is {size} {when}, not the stage's {CANVAS[0]}x{CANVAS[1]}")


def full_screen_on_and_off(page, pictures):
    """On with the menu's button and left by the page, then on and off again
    with the button alone, which must still stand where it was drawn."""
    switch_full_screen(page, True, pictures)
    expect_canvas_keeps_its_size(page, "in full screen")
    leave_full_screen_as_the_browser(page, pictures)
    expect_canvas_keeps_its_size(page, "after full screen")
    switch_full_screen(page, True, pictures)
    switch_full_screen(page, False, pictures)
    expect_canvas_keeps_its_size(page, "after the button left full screen")


def leave_full_screen_as_the_browser(page, pictures):
    """The page's full screen left without the game's button, as the
    browser's Escape leaves it (headless chromium takes no Escape for that
    from the protocol's keys): the game follows."""
    page.page.evaluate("document.exitFullscreen().then(() => true)")
    wait_full_screen(page, False, pictures)
    log("full screen left by the page: document.fullscreenElement and the menu's button follow")


def panel_path(page, panel):
    """Where the panel stood on each frame as it came in, from the game's
    log: the x and y of every frame."""
    line = page.wait_line(PANEL_CAME_IN.format(panel=panel), what=f"{panel} coming in")
    found = re.search(PANEL_CAME_IN.format(panel=panel), line)
    return [int(x) for x in found.group(1).split()], [int(y) for y in found.group(2).split()]


def expect_slide_from_the_left(page, panel):
    """The web build's panels come in from the left, sideways only."""
    xs, ys = panel_path(page, panel)
    log(f"{panel} came in along x {xs}, y {ys}")
    # Whole units in the log: the last steps of the ease may round alike.
    if len(xs) < 2 or xs[0] >= 0 or xs[-1] <= xs[0] or any(b < a for a, b in zip(xs, xs[1:])):
        raise Failure(f"{panel} did not slide in rightwards from left of the stage: x {xs}")
    if len(set(ys)) != 1:
        raise Failure(f"{panel} moved up or down while it came in: y {ys}")


def next_house_through_its_step(page, pictures):
    """The step's opening lies on house 2: a click there passes and opens
    the level start panel, which slides in from the left."""
    page.click(HOUSE_2)
    page.wait_line(START_PANEL, what="house 2's level start panel through the step")
    expect_slide_from_the_left(page, "LevelStartPanel")
    # The step comes a few frames after the panel, while it still slides.
    page.wait_line(START_PANEL_STEP, what="the step on the level start panel's Play", seen_before=True)
    page.page.pump(STEP_SETTLE)
    pictures.take(page, "level-2-start")


def back_to_the_free_map(page):
    """The start panel's step skipped and the panel closed: the map with
    nothing over it."""
    page.click(STEP_SKIP)
    page.wait_line(START_PANEL_FREE, what="the start panel without its step")
    page.page.pump(STEP_SETTLE)
    page.click(START_PANEL_CLOSE)
    page.wait_line(MAP_FREE, what="the map with no panel or step")
    page.page.pump(STEP_SETTLE)


def relaunch(page, user_id, pictures):
    """The same profile again: the same player, taken to the map with level 1
    won, where the next house's step waits."""
    page.wait_line(START_SCREEN, START_TIMEOUT, "the start screen after the relaunch")
    loaded = user_loaded(page)
    if loaded != user_id:
        raise Failure(f"after the relaunch the game took the player {loaded}, not {user_id}")
    page.wait_line(MAP_SCREEN, what="the map after the relaunch")
    page.wait_line(NEXT_HOUSE_STEP, what="level 2's step on the map, level 1 being won", seen_before=True)
    page.page.pump(STEP_SETTLE)
    expect_drawn(page, pictures, "map-relaunched", "the map after the relaunch")


def launch(chromium, profile, url, out, transcript):
    browser = devtools.Browser(chromium, profile, window=WINDOW, log_path=os.path.join(out, "chromium.log"))
    log(f"{browser.version()['Browser']} on {profile}")
    return browser, GamePage(browser, url, transcript)


def run(args):
    chromium = args.chromium or devtools.find_chromium()
    if not chromium:
        log("skipped: no chromium on this machine (scripts/setup installs it)")
        return 0
    index = os.path.join(args.page, "index.html")
    if not os.path.exists(index):
        raise Failure(f"no page at {index}: run scripts/build-web first")
    for needed in (args.server, args.data):
        if not os.path.exists(needed):
            raise Failure(f"{needed} is missing: run scripts/build first")
    work = tempfile.mkdtemp(prefix="dromly-browser-")
    out = args.out or os.path.join(work, "pictures")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    pictures = Pictures(out)
    profile = os.path.join(work, "profile")
    user_id = "1000000000001"
    with open(os.path.join(out, "console.txt"), "w") as transcript:
        server = GameServer(args.server, args.data, os.path.join(work, "server.db"), os.path.join(out, "server.log"))
        files = serve_folder(args.page)
        try:
            browser, page = launch(chromium, profile, page_url(files, server, user_id, True), out, transcript)
            try:
                first_launch(page, user_id, pictures)
            finally:
                page.close()
                browser.close()
            browser, page = launch(chromium, profile, page_url(files, server, user_id, False), out, transcript)
            try:
                relaunch(page, user_id, pictures)
                next_house_through_its_step(page, pictures)
                back_to_the_free_map(page)
                if args.full_screen:
                    full_screen_on_and_off(page, pictures)
            finally:
                page.close()
                browser.close()
        finally:
            files.shutdown()
            server.stop()
    shutil.rmtree(work, ignore_errors=True) if args.out else shutil.rmtree(profile, ignore_errors=True)
    log(f"passed; pictures and console in {out}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--page", default=os.path.join(root, "build-web"), help="the built page's folder")
    parser.add_argument("--server", default=os.path.join(root, "build", "tools", "dromly-server"))
    parser.add_argument("--data", default=os.path.join(root, "build", "data", "mobileData.bin"))
    parser.add_argument("--chromium", help="the browser (default: chromium on the PATH)")
    parser.add_argument("--out", help="where the pictures and the console go (default: a fresh folder)")
    parser.add_argument(
        "--no-full-screen", dest="full_screen", action="store_false", help="leave the page's full screen alone"
    )
    parser.add_argument("--keep", action="store_true", help="keep the browser profile")
    args = parser.parse_args()
    try:
        return run(args)
    except (Failure, devtools.DevToolsError) as error:
        log(f"FAILED: {error}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
