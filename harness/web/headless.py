# SPDX-License-Identifier: MIT
"""The site served from 127.0.0.1, and headless Chromium looking at it.

Chromium and ChromeDriver are found on PATH, or named by LIGHTING_CHROMIUM
and LIGHTING_CHROMEDRIVER. WebGL is drawn by SwiftShader, on the CPU.
"""
import functools
import http.server
import io
import os
import shutil
import tempfile
import threading

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class Site:
    """A folder served on a free port of 127.0.0.1 until close()."""

    def __init__(self, folder):
        class QuietHandler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_port}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def _program(setting, name):
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        raise RuntimeError(f"no {name} on PATH (or set {setting})")
    return path


class Browser:
    """Headless Chromium with a viewport of exactly width x height CSS
    pixels, one device pixel each."""

    def __init__(self, width=400, height=300):
        options = webdriver.ChromeOptions()
        options.binary_location = _program("LIGHTING_CHROMIUM", "chromium")
        self._profile = tempfile.TemporaryDirectory(prefix="lighting-chromium-")
        for flag in (
            "--headless=new",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--force-color-profile=srgb",
            f"--user-data-dir={self._profile.name}",
        ):
            options.add_argument(flag)
        # Chromium's sandbox refuses to start as root; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(_program("LIGHTING_CHROMEDRIVER", "chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.resize(width, height)

    def close(self):
        self.driver.quit()
        self._profile.cleanup()

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def resize(self, width, height):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width,
                 height=height, deviceScaleFactor=1, mobile=False)

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def screenshot(self):
        """The viewport as an RGB image."""
        png = self.driver.get_screenshot_as_png()
        return Image.open(io.BytesIO(png)).convert("RGB")

    def click(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y,
                     button=button, clickCount=1)

    def press_key(self, key, code, key_code):
        """A key pressed and released, as DOM key, code and keyCode."""
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                     windowsVirtualKeyCode=key_code)

    def console(self):
        """What the page wrote to its console since last asked."""
        return [entry["message"] for entry in self.driver.get_log("browser")]
