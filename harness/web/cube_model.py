# SPDX-License-Identifier: MIT
"""What the page's cube should look like, from the scene's own numbers.

Lighting (OpenGL ES 1.1, light 0 from the viewer, d = N.L from 0 to 1):
  grey material 0.6 under the bluish light (0.2, 0.3, 0.6):
    0.2 * 0.6 + light ambient * 0.6 + d * light diffuse * 0.6
    = (0.24, 0.30, 0.48) + d * (0.12, 0.18, 0.36)
  colour material, one channel of the face colour:
    red 0.4 + 0.2 d, green 0.5 + 0.3 d, blue 0.8 + 0.6 d (clamped to 1)
Geometry: the cube of edge 1 seen from (0, 0, 3), turned rotX about x then
rotY about y, in a 45 degree perspective of the page's aspect.
"""
import math

STEPS = 2  # of 255, for rounding in the browser's rasteriser

GREY_BASE = (0.24, 0.30, 0.48)
GREY_SLOPE = (0.12, 0.18, 0.36)
FACE_LINES = ((0.4, 0.2), (0.5, 0.3), (0.8, 0.6))  # base, slope per channel


def _near(value, expected):
    return abs(value - round(255 * min(1.0, expected))) <= STEPS


def on_grey_line(rgb):
    """Whether the pixel is the grey material at some angle to the light."""
    for step in range(101):
        d = step / 100
        if all(_near(c, b + d * s) for c, b, s in zip(rgb, GREY_BASE, GREY_SLOPE)):
            return True
    return False


def pure_channel(rgb):
    """0, 1 or 2 for a pixel of a red, green or blue face lit by the model,
    else None."""
    lit = [i for i, c in enumerate(rgb) if c > STEPS]
    if len(lit) != 1 or any(rgb[i] != 0 for i in range(3) if i != lit[0]):
        return None
    channel = lit[0]
    base, slope = FACE_LINES[channel]
    if any(_near(rgb[channel], base + slope * step / 100) for step in range(101)):
        return channel
    return None


def lit_pixels(image):
    return [p for p in image.getdata() if p != (0, 0, 0)]


# Lit pixels enough for a cube drawn, not a stray edge or a first clear.
LEAST_LIT = 500


def is_grey(image):
    """The cube in the grey material: every lit pixel on its line."""
    lit = lit_pixels(image)
    return len(lit) > LEAST_LIT and all(map(on_grey_line, lit))


def in_face_colors(image):
    """The cube in its faces' colours, however many the pose shows (a
    paused cube, or a slow browser's, may show one face for long)."""
    lit = lit_pixels(image)
    return len(lit) > LEAST_LIT and None not in {pure_channel(p) for p in lit}


def is_colored(image):
    """The cube in its faces' colours, two of them at least."""
    lit = lit_pixels(image)
    channels = {pure_channel(p) for p in lit}
    return len(lit) > LEAST_LIT and None not in channels and len(channels) >= 2


def bounding_box(image):
    """(left, top, right, bottom) of the non-black pixels, inclusive."""
    box = image.point(lambda v: 255 if v else 0).convert("L").getbbox()
    return None if box is None else (box[0], box[1], box[2] - 1, box[3] - 1)


def _multiply(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)]
            for r in range(4)]


def _rotation(degrees, axis):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    m = [[1.0 if r == c_ else 0.0 for c_ in range(4)] for r in range(4)]
    i, j = {"x": (1, 2), "y": (2, 0)}[axis]
    m[i][i], m[i][j], m[j][i], m[j][j] = c, -s, s, c
    return m


def projected_box(rot_x, rot_y, width, height, aspect=None):
    """The cube's outline's box in window pixels (top row 0), drawn with the
    projection of `aspect` (the window's own when None)."""
    aspect = width / height if aspect is None else aspect
    f = 1 / math.tan(math.radians(22.5))
    model = _multiply(_rotation(rot_x, "x"), _rotation(rot_y, "y"))
    xs, ys = [], []
    for corner in range(8):
        v = [((corner >> k) & 1) - 0.5 for k in range(3)] + [1.0]
        x, y, z, _ = [sum(model[r][k] * v[k] for k in range(4)) for r in range(4)]
        depth = 3 - z  # the eye is at z = 3
        xs.append((f / aspect * x / depth + 1) / 2 * width)
        ys.append((1 - f * y / depth) / 2 * height)
    # The pixels whose centres are inside, within the window.
    return (max(0, math.ceil(min(xs) - 0.5)), max(0, math.ceil(min(ys) - 0.5)),
            min(width - 1, math.floor(max(xs) - 0.5)),
            min(height - 1, math.floor(max(ys) - 0.5)))


def best_pose(box, width, height, aspect=None):
    """The idle pass n (rotX 2n, rotY 3n) whose outline best matches the
    box, and the largest distance in pixels of any side then."""
    best = None
    for n in range(360):
        predicted = projected_box(2 * n, 3 * n, width, height, aspect)
        error = max(abs(a - b) for a, b in zip(box, predicted))
        if best is None or error < best[1]:
            best = (n, error)
    return best


def poses(box, width, height, tolerance=1):
    """Every idle pass n (of 360: the outline repeats after them) whose
    outline is within tolerance pixels of the box."""
    return [n for n in range(360)
            if max(abs(a - b) for a, b in
                   zip(box, projected_box(2 * n, 3 * n, width, height))) <= tolerance]
