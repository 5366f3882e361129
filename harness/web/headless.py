# SPDX-License-Identifier: MIT
"""The site served from 127.0.0.1, and headless Chromium looking at it.

Chromium and ChromeDriver are found on PATH, or named by LIGHTING_CHROMIUM
and LIGHTING_CHROMEDRIVER. WebGL is drawn by SwiftShader, on the CPU.
What the tests and tools await (a frame, a look, a text) is awaited here,
each with a deadline: an idle machine's, times LIGHTING_TEST_PATIENCE
(patience.py), and so are the browser driver's own timeouts.
"""
import functools
import http.server
import io
import os
import shutil
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.remote_connection import RemoteConnection

from patience import patient


# Every call to the browser's driver ends, answered or not: a driver that
# hangs fails the test that called it, saying so.
RemoteConnection.set_timeout(patient(60))


def wait_for(condition, what, timeout=10.0):
    """condition()'s first true value, polled until the timeout (an idle
    machine's, times the patience)."""
    timeout = patient(timeout)
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {timeout:g} s for {what}")
        time.sleep(0.05)


class LookNotSeen(AssertionError):
    """The look awaited did not come; image is the last screenshot."""

    def __init__(self, message, image):
        super().__init__(message)
        self.image = image


class Site:
    """A folder served on a free port of 127.0.0.1 until close(); headers
    are (name, value) pairs added to every answer."""

    def __init__(self, folder, headers=()):
        class QuietHandler(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                for name, value in headers:
                    self.send_header(name, value)
                super().end_headers()

            def log_message(self, *args):
                pass

        self.folder = folder
        handler = functools.partial(QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_port}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def serve_copy(test, folder, leave_out=()):
    """Serves a copy of folder, less the files named in leave_out, until
    test's clean-up, which closes the server before it removes the copy."""
    copy = tempfile.TemporaryDirectory(prefix="lighting-site-")
    test.addCleanup(copy.cleanup)
    shutil.copytree(folder, copy.name, dirs_exist_ok=True,
                    ignore=shutil.ignore_patterns(*leave_out))
    site = Site(copy.name)
    test.addCleanup(site.close)
    return site


def _program(setting, name):
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise RuntimeError(f"no {name} on PATH (or set {setting})")
    return path


# How the tests' Chromium runs: headless, WebGL drawn by SwiftShader.
HEADLESS_FLAGS = ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader")


def chromium():
    """The Chromium the tests run."""
    return _program("LIGHTING_CHROMIUM", "chromium")


def sandbox_flags():
    """Chromium's sandbox refuses to start as root; users are not root."""
    return ("--no-sandbox",) if hasattr(os, "geteuid") and os.geteuid() == 0 else ()


class Browser:
    """Headless Chromium with a viewport of exactly width x height CSS
    pixels, scale device pixels each; flags are more of Chromium's
    command-line options (a browser without WebGL, say)."""

    SCRIPT_TIMEOUT = patient(30)

    def __init__(self, width=400, height=300, scale=1, flags=()):
        options = webdriver.ChromeOptions()
        options.binary_location = chromium()
        self._profile = tempfile.TemporaryDirectory(prefix="lighting-chromium-")
        for flag in (
            *HEADLESS_FLAGS,
            *sandbox_flags(),
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--force-color-profile=srgb",
            f"--user-data-dir={self._profile.name}",
            *flags,
        ):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(_program("LIGHTING_CHROMEDRIVER", "chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(patient(30))
        self.driver.set_script_timeout(self.SCRIPT_TIMEOUT)
        self.resize(width, height, scale)

    def close(self):
        self.driver.quit()
        self._profile.cleanup()

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def resize(self, width, height, scale=1):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width,
                 height=height, deviceScaleFactor=scale, mobile=False)

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def screenshot(self):
        """The viewport as an RGB image."""
        png = self.driver.get_screenshot_as_png()
        return Image.open(io.BytesIO(png)).convert("RGB")

    def window_rect(self):
        """The program's window (the canvas) on the page: left, top, width,
        height in CSS pixels."""
        return self.js(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def window_image(self, image=None):
        """The program's window, cut from a screenshot (a new one if None)."""
        image = image or self.screenshot()
        scale = self.js("return window.devicePixelRatio;")
        left, top, width, height = (round(v * scale) for v in self.window_rect())
        return image.crop((left, top, left + width, top + height))

    def wait_for_look(self, what, look, timeout=10.0, window=False):
        """The first screenshot for which look(image) is true; with window,
        of the program's window alone."""
        seen = []

        def looks_so():
            try:
                seen[:] = [self.screenshot()]
            except TimeoutException as error:
                # A page between two documents has nothing to show yet:
                # the driver says so and the look is awaited further.
                if "Not attached to an active page" not in str(error):
                    raise
                return False
            return look(self.window_image(seen[0]) if window else seen[0])

        try:
            wait_for(looks_so, what, timeout)
        except AssertionError as error:
            raise LookNotSeen(str(error), seen[0] if seen else None) from None
        return self.window_image(seen[0]) if window else seen[0]

    def wait_for_frames(self, count, timeout=10.0):
        """Returns once the page has run count more animation frames. A
        program drawn in animation frames (a toolkit may draw a
        redisplay asked for in one frame in the next) has by then drawn
        count - 1 more, and its answer to what came before the call."""
        timeout = patient(timeout)
        self.driver.set_script_timeout(timeout)
        try:
            self.driver.execute_async_script(
                "var left = arguments[0], done = arguments[arguments.length - 1];"
                "function frame() {"
                "  if (--left > 0) requestAnimationFrame(frame); else done();"
                "}"
                "requestAnimationFrame(frame);", count)
        except TimeoutException:
            raise AssertionError(f"waited {timeout:g} s for {count} frames") from None
        finally:
            self.driver.set_script_timeout(self.SCRIPT_TIMEOUT)

    def click(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y,
                     button=button, clickCount=1)

    def tap(self, x, y):
        """A finger put down and lifted at (x, y), as a touch screen
        reports it."""
        self.cdp("Input.dispatchTouchEvent", type="touchStart",
                 touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def press_key(self, key, code, key_code):
        """A key pressed and released, as DOM key, code and keyCode."""
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                     windowsVirtualKeyCode=key_code)

    def console(self):
        """What the page wrote to its console since last asked."""
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def uncaught(self):
        """The exceptions nothing caught since the console was last read,
        in the pages the browser opened: not in its own (chrome://), which
        log to the same console, and with script turned off sometimes
        fail."""
        return [line for line in self.console()
                if "Uncaught" in line and not line.startswith("chrome://")]
