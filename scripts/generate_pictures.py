#!/usr/bin/env python3
"""Draws the game's pictures (menu controls, icons, weapons, enemies, wall textures, the logo) as
PNG files into content/. Everything is drawn here from shapes and noise; run again to regenerate.

Shapes are signed-distance functions sampled once per pixel, which gives smooth edges without
supersampling; the PNG writer is the standard library's zlib.
"""
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, rgb, a):
        if a <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        p = self.px[y * self.w + x]
        da = p[3]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * da * (1 - a)) / oa
        p[3] = oa

    def shape(self, sdf, colour, box=None, alpha=1.0):
        """Fills where sdf(x, y) < 0; `colour` is an RGB tuple or a function of (x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                d = sdf(x + 0.5, y + 0.5)
                a = clamp(0.5 - d) * alpha
                if a > 0:
                    self.blend(x, y, colour(x, y) if callable(colour) else colour, a)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0, alpha=1.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        self.shape(lambda x, y: rounded_box(x - cx, y - cy, hx, hy, radius), colour, (x0 - 1, y0 - 1, x1 + 1, y1 + 1), alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, colour, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), alpha)

    def ring(self, cx, cy, r, width, colour, alpha=1.0):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, colour,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), alpha)

    def line(self, ax, ay, bx, by, width, colour, alpha=1.0):
        box = (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width)
        self.shape(lambda x, y: segment(x, y, ax, ay, bx, by) - width / 2, colour, box, alpha)

    def polygon(self, points, colour, alpha=1.0):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(lambda x, y: polygon_sdf(x, y, points), colour, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), alpha)

    def save(self, relative):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes((int(clamp(p[0]) * 255 + 0.5), int(clamp(p[1]) * 255 + 0.5),
                              int(clamp(p[2]) * 255 + 0.5), int(clamp(p[3]) * 255 + 0.5)))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def rounded_box(px, py, hx, hy, r):
    qx, qy = abs(px) - hx + r, abs(py) - hy + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1))
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


def polygon_sdf(px, py, pts):
    d = float("inf")
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        d = min(d, segment(px, py, xi, yi, xj, yj))
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return -d if inside else d


def value_noise(seed):
    rnd = random.Random(seed)
    table = [rnd.random() for _ in range(256)]

    def lattice(ix, iy):
        return table[(ix * 73 + iy * 151 + (ix * iy) % 97) & 255]

    def noise(x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = lattice(ix, iy), lattice(ix + 1, iy)
        c, d = lattice(ix, iy + 1), lattice(ix + 1, iy + 1)
        return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy

    return noise


def sprite_asset(picture, w, h, tint, border=None):
    """Writes the sprite asset beside a picture; `border` (left, bottom, right, top in pixels) is
    the frame that the renderer keeps at its size when it draws the picture sliced."""
    asset = {"type": "Sprite", "file": picture, "width": w, "height": h, "tint": list(tint)}
    if border:
        asset["border"] = list(border)
    path = os.path.join(ROOT, picture[:-len(".png")] + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(asset) + "\n")


# ---------------------------------------------------------------- menu controls and icons

# Frames are drawn sliced, so everything that is not plain stretchable middle lies in the border:
# the rounded corners, the rim and the top highlight.
BUTTON_BORDER = (24, 24, 24, 24)
PANEL_BORDER = (28, 28, 28, 28)


def button(name, top, bottom, border, tint):
    c = Canvas(240, 80)
    c.rect(1, 1, 239, 79, border, radius=18)
    c.rect(5, 5, 235, 75, lambda x, y: mix(top, bottom, y / 80), radius=14)
    c.rect(10, 8, 230, 21, (1, 1, 1), radius=6, alpha=0.18)
    c.save(name)
    sprite_asset(name, 240, 80, tint, BUTTON_BORDER)


def panel():
    c = Canvas(128, 128)
    c.rect(0, 0, 128, 128, (0.55, 0.6, 0.7), radius=20)
    c.rect(4, 4, 124, 124, lambda x, y: mix((0.16, 0.18, 0.24), (0.09, 0.1, 0.14), y / 128), radius=17)
    c.save("UI/Panel.png")
    sprite_asset("UI/Panel.png", 128, 128, (0.12, 0.13, 0.18), PANEL_BORDER)


def coin():
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (0.45, 0.28, 0.02))
    c.circle(32, 32, 27, lambda x, y: mix((1, 0.88, 0.35), (0.86, 0.58, 0.08), y / 64))
    c.ring(32, 32, 20, 2.5, (0.62, 0.4, 0.04))
    # A raised mark in the middle: a bar with two serifs.
    c.rect(28, 18, 36, 46, (0.62, 0.4, 0.04), radius=2)
    c.rect(22, 18, 42, 23, (0.62, 0.4, 0.04), radius=2)
    c.rect(22, 41, 42, 46, (0.62, 0.4, 0.04), radius=2)
    c.rect(12, 12, 30, 20, (1, 1, 1), radius=4, alpha=0.35)
    c.save("UI/Coin.png")
    sprite_asset("UI/Coin.png", 64, 64, (0.95, 0.75, 0.2))


# HUD icons: a dark rim around every shape keeps them readable over light and dark walls alike.
HUD_RIM = (0.05, 0.05, 0.07)


def hud_icons():
    c = Canvas(64, 64)
    c.rect(20, 4, 44, 60, HUD_RIM, radius=6)
    c.rect(4, 20, 60, 44, HUD_RIM, radius=6)
    c.rect(24, 8, 40, 56, (0.95, 0.22, 0.2), radius=3)
    c.rect(8, 24, 56, 40, (0.95, 0.22, 0.2), radius=3)
    c.save("UI/Hud/Health.png")
    sprite_asset("UI/Hud/Health.png", 64, 64, (0.95, 0.22, 0.2))

    c = Canvas(64, 64)
    for x in (10, 26, 42):
        c.polygon([(x, 22), (x + 6, 4), (x + 12, 22)], HUD_RIM)
        c.rect(x - 2, 20, x + 14, 62, HUD_RIM, radius=2)
        c.polygon([(x + 2, 22), (x + 6, 9), (x + 10, 22)], (0.95, 0.78, 0.35))
        c.rect(x + 2, 24, x + 10, 58, (0.85, 0.62, 0.2), radius=1)
    c.save("UI/Hud/Ammo.png")
    sprite_asset("UI/Hud/Ammo.png", 64, 64, (0.85, 0.62, 0.2))

    c = Canvas(64, 64)
    c.ring(32, 32, 21, 10, HUD_RIM)
    for (ax, ay, bx, by) in [(32, 2, 32, 22), (32, 42, 32, 62), (2, 32, 22, 32), (42, 32, 62, 32)]:
        c.line(ax, ay, bx, by, 9, HUD_RIM)
    c.ring(32, 32, 21, 4, (1, 1, 1))
    for (ax, ay, bx, by) in [(32, 5, 32, 22), (32, 42, 32, 59), (5, 32, 22, 32), (42, 32, 59, 32)]:
        c.line(ax, ay, bx, by, 4, (1, 1, 1))
    c.circle(32, 32, 5, HUD_RIM)
    c.circle(32, 32, 3, (0.95, 0.22, 0.2))
    c.save("UI/Hud/Kills.png")
    sprite_asset("UI/Hud/Kills.png", 64, 64, (1, 1, 1))


def level_tile():
    c = Canvas(180, 180)
    c.rect(2, 2, 178, 178, (0.3, 0.34, 0.45), radius=24)
    c.rect(8, 8, 172, 172, lambda x, y: mix((0.92, 0.94, 1.0), (0.66, 0.7, 0.8), y / 180), radius=19)
    c.save("UI/LevelTile.png")
    sprite_asset("UI/LevelTile.png", 180, 180, (0.8, 0.8, 0.85), (32, 32, 32, 32))
    c = Canvas(190, 190)
    c.shape(lambda x, y: abs(rounded_box(x - 95, y - 95, 91, 91, 26)) - 3, (1, 0.84, 0.12))
    c.save("UI/LevelBorder.png")
    sprite_asset("UI/LevelBorder.png", 190, 190, (0.8, 0.8, 0.85), (34, 34, 34, 34))


def padlock():
    c = Canvas(80, 80)
    c.ring(40, 32, 15, 7, (0.82, 0.84, 0.88))
    c.rect(14, 34, 66, 74, lambda x, y: mix((0.98, 0.8, 0.25), (0.78, 0.52, 0.1), y / 80), radius=8)
    c.circle(40, 50, 6, (0.25, 0.17, 0.05))
    c.rect(37, 52, 43, 64, (0.25, 0.17, 0.05), radius=2)
    c.save("UI/Padlock.png")


def arrow():
    c = Canvas(60, 60)
    c.polygon([(30, 56), (6, 26), (20, 26), (20, 4), (40, 4), (40, 26), (54, 26)], (1, 0.84, 0.12))
    c.polygon([(30, 48), (16, 30), (26, 30), (26, 8), (34, 8), (34, 30), (44, 30)], (1, 0.95, 0.55), alpha=0.5)
    c.save("UI/Arrow.png")


def volume(on):
    c = Canvas(64, 64)
    white = (0.95, 0.96, 1.0)
    c.rect(8, 24, 20, 40, white, radius=2)
    c.polygon([(18, 24), (34, 10), (34, 54), (18, 40)], white)
    if on:
        # Sound waves: the right halves of two rings beside the speaker.
        for r in (12, 22):
            c.shape(lambda x, y, r=r: max(abs(math.hypot(x - 30, y - 32) - r) - 2, 36 - x), white)
    else:
        red = (0.95, 0.25, 0.2)
        c.line(40, 22, 58, 42, 5, red)
        c.line(58, 22, 40, 42, 5, red)
    c.save("UI/VolumeOn.png" if on else "UI/VolumeOff.png")


def crosshair():
    c = Canvas(48, 48)
    for (ax, ay, bx, by) in [(24, 4, 24, 17), (24, 31, 24, 44), (4, 24, 17, 24), (31, 24, 44, 24)]:
        c.line(ax, ay, bx, by, 4, (0, 0, 0), alpha=0.6)
        c.line(ax, ay, bx, by, 2, (1, 1, 1))
    c.circle(24, 24, 1.6, (1, 0.2, 0.2))
    c.save("Level/Crosshair.png")


def controls():
    c = Canvas(128, 128)
    c.circle(64, 64, 62, (1, 1, 1), alpha=0.18)
    c.ring(64, 64, 60, 4, (1, 1, 1), alpha=0.5)
    c.save("UI/Controls/StickBase.png")
    c = Canvas(64, 64)
    c.circle(32, 32, 30, lambda x, y: mix((0.95, 0.95, 1), (0.6, 0.65, 0.75), y / 64), alpha=0.85)
    c.save("UI/Controls/StickKnob.png")
    for name, colour, icon in [("Fire", (0.85, 0.2, 0.15), "fire"), ("Zoom", (0.2, 0.45, 0.85), "zoom"),
                               ("Reload", (0.85, 0.65, 0.15), "reload"), ("Jump", (0.3, 0.7, 0.35), "jump")]:
        c = Canvas(96, 96)
        c.circle(48, 48, 46, colour, alpha=0.55)
        c.ring(48, 48, 44, 4, (1, 1, 1), alpha=0.7)
        w = (1, 1, 1)
        if icon == "fire":
            c.ring(48, 48, 20, 4, w)
            c.line(48, 18, 48, 36, 4, w), c.line(48, 60, 48, 78, 4, w)
            c.line(18, 48, 36, 48, 4, w), c.line(60, 48, 78, 48, 4, w)
        elif icon == "zoom":
            c.ring(42, 42, 16, 5, w)
            c.line(54, 54, 70, 70, 7, w)
        elif icon == "reload":
            c.shape(lambda x, y: max(abs(math.hypot(x - 48, y - 48) - 20) - 3, -(x - 48) - (y - 48) * 0.2), w)
            c.polygon([(48, 18), (62, 28), (48, 38)], w)
            c.polygon([(48, 58), (34, 68), (48, 78)], w)
        else:
            c.polygon([(48, 22), (70, 50), (56, 50), (56, 72), (40, 72), (40, 50), (26, 50)], w)
        c.save("UI/Controls/%s.png" % name)


def radar():
    c = Canvas(256, 256)
    c.circle(128, 128, 126, (0.05, 0.12, 0.08), alpha=0.75)
    for r in (40, 80, 120):
        c.ring(128, 128, r, 2, (0.3, 0.9, 0.4), alpha=0.45)
    c.line(128, 8, 128, 248, 1.5, (0.3, 0.9, 0.4), alpha=0.3)
    c.line(8, 128, 248, 128, 1.5, (0.3, 0.9, 0.4), alpha=0.3)
    c.save("UI/Radar/Map.png")
    c = Canvas(24, 24)
    c.circle(12, 12, 10, (1, 0.2, 0.15))
    c.ring(12, 12, 10, 2, (0.3, 0, 0))
    c.save("UI/Radar/Enemy.png")
    c = Canvas(24, 24)
    c.polygon([(12, 1), (22, 22), (12, 17), (2, 22)], (0.3, 1, 0.4))
    c.save("UI/Radar/Arrow.png")


# ---------------------------------------------------------------- weapons

WEAPONS = {
    # name: (body colour, barrel length, stock, magazine, scope, drum)
    "Pistol": ((0.22, 0.23, 0.26), 0.35, False, "grip", False),
    "SMG": ((0.2, 0.22, 0.2), 0.5, "wire", "long", False),
    "Shotgun": ((0.35, 0.22, 0.12), 0.9, "wood", "pump", False),
    "AssaultRifle": ((0.24, 0.26, 0.2), 0.8, "solid", "curved", False),
    "SniperRifle": ((0.18, 0.2, 0.24), 1.0, "solid", "short", True),
    "MachineGun": ((0.25, 0.25, 0.22), 0.95, "solid", "box", False),
}


def weapon_side(name, parts):
    body, barrel, stock, mag, scope = parts
    c = Canvas(400, 200)
    dark = tuple(v * 0.6 for v in body)
    metal = lambda x, y: mix(tuple(v * 1.5 for v in body), dark, (y % 40) / 40)
    if name == "Pistol":
        c.rect(90, 60, 330, 100, metal, radius=6)
        c.rect(320, 70, 345, 88, dark, radius=3)
        c.polygon([(110, 96), (180, 96), (170, 170), (120, 170)], dark)
        c.ring(200, 110, 16, 5, dark)
    else:
        x_end = 60 + 330 * barrel
        c.rect(120, 78, x_end, 96, dark, radius=4)
        c.rect(100, 66, 270, 112, metal, radius=8)
        if stock == "wood":
            c.polygon([(20, 80), (110, 70), (110, 112), (30, 140)], (0.45, 0.27, 0.12))
            c.rect(200, 100, 280, 118, (0.45, 0.27, 0.12), radius=6)
        elif stock == "wire":
            c.line(30, 74, 100, 74, 6, dark), c.line(30, 112, 100, 100, 6, dark), c.line(30, 74, 30, 112, 6, dark)
        else:
            c.polygon([(20, 72), (105, 70), (105, 110), (30, 132), (20, 132)], dark)
        c.polygon([(150, 108), (180, 108), (172, 160), (146, 160)], dark)
        if mag == "curved":
            c.polygon([(200, 110), (230, 110), (245, 170), (215, 176)], dark)
        elif mag == "long":
            c.rect(200, 110, 222, 180, dark, radius=3)
        elif mag == "box":
            c.rect(190, 110, 250, 160, (0.3, 0.32, 0.2), radius=4)
        elif mag == "short":
            c.rect(200, 110, 225, 140, dark, radius=3)
        if scope:
            c.rect(150, 40, 270, 62, (0.1, 0.1, 0.12), radius=10)
            c.circle(268, 51, 9, (0.3, 0.5, 0.8))
            c.rect(180, 60, 190, 68, dark), c.rect(230, 60, 240, 68, dark)
        c.rect(108, 70, 265, 76, (1, 1, 1), alpha=0.15)
    c.save("UI/Weapons/%s.png" % name)


def weapon_hand(name, parts):
    """The weapon held in the view, seen from behind its stock as it points into the screen: the
    receiver in the weapon's colours with its top catching the light, the barrel narrowing to the
    muzzle, sights, magazine or pump, a scope on the sniper rifle, and two gloved hands. The muzzle
    is at (0.38, 0.22) of the picture for every weapon, where the view draws the flash."""
    body, barrel, stock, mag, scope = parts
    w, h = 320, 240
    c = Canvas(w, h)
    dark = tuple(v * 0.5 for v in body)
    light = tuple(min(1, v * 2.0 + 0.08) for v in body)
    metal, black = (0.16, 0.16, 0.18), (0.05, 0.05, 0.06)
    glove, glove_light = (0.2, 0.16, 0.12), (0.34, 0.27, 0.2)
    pistol = name == "Pistol"
    # A pistol is short: held out in front, its grip well up the picture.
    near, muzzle = ((200.0, 178.0) if pistol else (262.0, 262.0)), (122.0, 53.0)
    dx, dy = muzzle[0] - near[0], muzzle[1] - near[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = -uy, ux  # across the weapon, toward its right

    def at(t, across=0.0, up=0.0):
        return (near[0] + dx * t + px * across, near[1] + dy * t + py * across - up)

    def band(t0, t1, w0, w1, colour, shift=0.0):
        c.polygon([at(t0, -w0 / 2 + shift), at(t1, -w1 / 2 + shift), at(t1, w1 / 2 + shift), at(t0, w0 / 2 + shift)], colour)

    body_end = 1.0 if pistol else 0.58
    w_near, w_body = (46, 24) if pistol else (74, 30)
    # The stock or grip end, the receiver, and its lit top.
    if stock == "wood":
        band(0.0, 0.3, w_near, w_near * 0.75, (0.42, 0.25, 0.12))
        band(0.3, body_end, w_near * 0.75, w_body, lambda x, y: mix(body, dark, clamp((x - 120) / 220)))
    else:
        band(0.0, body_end, w_near, w_body, lambda x, y: mix(body, dark, clamp((x - 120) / 220)))
    band(0.02, body_end, w_near * 0.32, w_body * 0.32, light, shift=-w_near * 0.3)
    # Ribs along the receiver.
    for k in range(4):
        t = 0.18 + k * 0.09 * body_end
        c.line(*at(t, -w_near * 0.2), *at(t, w_near * 0.1), 2, dark)
    if not pistol:
        # The barrel and its hand-guard, narrowing to the muzzle.
        band(body_end, 0.78, 20, 15, dark)
        band(0.78, 0.985, 11, 9, metal)
        if mag == "pump":
            band(0.62, 0.8, 26, 20, (0.36, 0.22, 0.1))
            for k in range(4):
                t = 0.64 + k * 0.04
                c.line(*at(t, -11), *at(t, 11), 2, (0.22, 0.13, 0.06))
        # Front sight post.
        c.polygon([at(0.93, -3, 0), at(0.93, -3, 10), at(0.95, -2, 10), at(0.95, -2, 0)], black)
    # Rear sight, a notch on the top of the receiver.
    rear = 0.5 if not pistol else 0.8
    c.polygon([at(rear, -10, 0), at(rear, -10, 9), at(rear + 0.02, -9, 9), at(rear + 0.02, -9, 0)], black)
    c.polygon([at(rear, 4, 0), at(rear, 4, 9), at(rear + 0.02, 3, 9), at(rear + 0.02, 3, 0)], black)
    # Muzzle.
    c.circle(muzzle[0], muzzle[1], 6, metal)
    c.circle(muzzle[0], muzzle[1], 3.5, black)
    # Magazine below the receiver.
    mx, my = at(0.36, w_near * 0.1)
    if mag == "curved":
        c.polygon([(mx - 8, my), (mx + 12, my + 4), (mx + 2, my + 70), (mx - 22, my + 62)], dark)
    elif mag == "long":
        c.polygon([(mx - 6, my), (mx + 10, my + 2), (mx + 8, my + 80), (mx - 8, my + 78)], dark)
    elif mag == "box":
        c.rect(mx - 22, my + 2, mx + 18, my + 46, (0.28, 0.3, 0.2), radius=4)
        c.line(mx - 20, my + 24, mx + 16, my + 24, 2, (0.18, 0.2, 0.12))
    elif mag == "short":
        c.polygon([(mx - 6, my), (mx + 10, my + 2), (mx + 8, my + 34), (mx - 8, my + 32)], dark)
    if scope:
        band(0.36, 0.62, 26, 20, black, shift=-6)
        band(0.36, 0.62, 8, 6, (0.22, 0.22, 0.25), shift=-12)
        lx, ly = at(0.62, -6)
        c.circle(lx, ly, 10, (0.12, 0.12, 0.14))
        c.circle(lx, ly, 7, (0.3, 0.5, 0.85))
        c.circle(lx - 2, ly - 2, 2.5, (0.8, 0.9, 1.0))
    # The hands: the right one round the grip, the left one under the fore-end (both on the grip
    # of the pistol).
    gx, gy = at(0.12 if not pistol else 0.1, w_near * 0.25)
    c.polygon([(gx - 30, gy - 6), (gx + 20, gy - 24), (gx + 60, gy + 10), (gx + 50, gy + 60), (gx - 20, gy + 60)], glove)
    for k in range(3):
        c.rect(gx - 26 + k * 14, gy - 8 - k * 5, gx - 14 + k * 14, gy + 16 - k * 5, glove_light, radius=5)
    if pistol:
        # The grip below the slide, and the left hand cupping the right.
        c.polygon([at(0.15, -6), at(0.3, -2), (gx + 6, gy + 56), (gx - 14, gy + 60)], black)
        c.polygon([(gx - 56, gy + 14), (gx - 22, gy - 4), (gx - 4, gy + 44), (gx - 30, gy + 66), (gx - 66, gy + 60)], glove)
        c.rect(gx - 50, gy + 8, gx - 24, gy + 18, glove_light, radius=4)
    else:
        hx, hy = at(0.66, -4)
        c.polygon([(hx - 26, hy + 4), (hx + 4, hy - 6), (hx + 26, hy + 10), (hx + 10, hy + 34), (hx - 20, hy + 30)], glove)
        for k in range(3):
            c.rect(hx - 20 + k * 11, hy - 2 + k * 3, hx - 11 + k * 11, hy + 14 + k * 3, glove_light, radius=4)
    c.save("Level/Hands/%s.png" % name)


def muzzle_flash():
    c = Canvas(128, 128)
    rnd = random.Random(7)
    for i in range(9):
        a = i / 9 * 2 * math.pi + rnd.uniform(-0.2, 0.2)
        r = rnd.uniform(40, 62)
        c.polygon([(64 + math.cos(a - 0.25) * 14, 64 + math.sin(a - 0.25) * 14), (64 + math.cos(a) * r, 64 + math.sin(a) * r),
                   (64 + math.cos(a + 0.25) * 14, 64 + math.sin(a + 0.25) * 14)], (1, 0.75, 0.2), alpha=0.85)
    c.circle(64, 64, 24, (1, 0.92, 0.55))
    c.circle(64, 64, 12, (1, 1, 0.9))
    c.save("Level/MuzzleFlash.png")


# ---------------------------------------------------------------- enemies

# Each kind has its own build, gear and colours, so a player tells them apart at a glance:
# the Grunt a plain rifleman in a cap, the Soldier helmeted in green with a vest, the Hunter lean and
# hooded in red with a blade, the Brute a wide armoured bulk with a heavy gun, the Sniper in brown
# camouflage with a long scoped rifle. Sizes: (canvas width at a height of 256, shoulder half-width,
# leg width, head radius).
ENEMY_KINDS = {
    "Grunt": dict(width=128, shoulders=30, legs=20, head=22, cloth=(0.5, 0.45, 0.3), trim=(0.3, 0.27, 0.18),
                  skin=(0.86, 0.66, 0.5), hat="cap", gun="carbine"),
    "Soldier": dict(width=128, shoulders=34, legs=22, head=23, cloth=(0.24, 0.36, 0.2), trim=(0.12, 0.18, 0.1),
                    skin=(0.8, 0.6, 0.45), hat="helmet", gun="rifle", vest=(0.15, 0.2, 0.12)),
    "Hunter": dict(width=108, shoulders=22, legs=15, head=19, cloth=(0.62, 0.12, 0.1), trim=(0.15, 0.05, 0.05),
                   skin=(0.78, 0.58, 0.44), hat="hood", gun="blade", lean=10),
    "Brute": dict(width=184, shoulders=62, legs=30, head=25, cloth=(0.34, 0.36, 0.4), trim=(0.18, 0.19, 0.22),
                  skin=(0.72, 0.52, 0.4), hat="mask", gun="cannon", vest=(0.45, 0.47, 0.52)),
    "Sniper": dict(width=164, shoulders=27, legs=18, head=21, cloth=(0.5, 0.38, 0.22), trim=(0.3, 0.22, 0.12),
                   skin=(0.8, 0.6, 0.45), hat="hood", gun="long", camo=True),
}
# Frames of a fall: (tilt in degrees, how far the body has sunk).
ENEMY_FALL = [("Dying1", 28, 0.08), ("Dying2", 62, 0.12), ("Dead", 90, 0.0)]


def enemy_figure(kind, look):
    """The kind standing, facing the player, its feet at the bottom edge."""
    w, h = look["width"], 256
    c = Canvas(w, h)
    cx = w / 2 - (12 if look["gun"] == "long" else 0)
    cloth, trim, skin = look["cloth"], look["trim"], look["skin"]
    boots = (0.1, 0.09, 0.08)
    sh, lw, hr = look["shoulders"], look["legs"], look["head"]
    lean = look.get("lean", 0)
    noise = value_noise(len(kind) * 7)
    if look.get("camo"):
        cloth_at = lambda x, y: mix(cloth, (0.3, 0.34, 0.18), clamp(noise(x / 9, y / 9) * 1.6 - 0.5))
    else:
        cloth_at = lambda x, y: mix(cloth, trim, clamp((x - cx + sh) / (4 * sh)))
    hip_y, neck_y = 176, 64 + hr
    # Legs and boots, apart for a steady stance.
    for side in (-1, 1):
        lx = cx + side * (lw * 0.75)
        c.rect(lx - lw / 2, hip_y - 6, lx + lw / 2, 246, trim, radius=6)
        c.rect(lx - lw / 2 - 3, 236, lx + lw / 2 + 3, 255, boots, radius=4)
    # Torso: shoulders to hips, wider at the top (the Brute's much wider).
    c.polygon([(cx - sh + lean, neck_y), (cx + sh + lean, neck_y), (cx + lw * 1.4, hip_y + 4), (cx - lw * 1.4, hip_y + 4)],
              cloth_at)
    if "vest" in look:
        c.rect(cx - sh * 0.62 + lean, neck_y + 10, cx + sh * 0.62 + lean, hip_y - 30, look["vest"], radius=8)
        for k in range(3):
            c.rect(cx - sh * 0.5 + lean + k * sh * 0.36, hip_y - 56, cx - sh * 0.5 + lean + k * sh * 0.36 + sh * 0.26,
                   hip_y - 36, trim, radius=3)
    c.rect(cx - lw * 1.45, hip_y - 10, cx + lw * 1.45, hip_y, (0.12, 0.1, 0.08), radius=3)  # belt
    # Arms: down the sides, the right one forward holding the weapon.
    arm = max(12, sh * 0.4)
    c.rect(cx - sh - arm * 0.7 + lean, neck_y + 4, cx - sh + arm * 0.5 + lean, hip_y - 10, cloth, radius=arm / 2)
    c.rect(cx + sh - arm * 0.5 + lean, neck_y + 4, cx + sh + arm * 0.7 + lean, neck_y + 70, cloth, radius=arm / 2)
    hand = (cx + sh * 0.4 + lean, neck_y + 78)
    # Weapons, held across the body toward the player.
    gun = look["gun"]
    metal, dark = (0.2, 0.2, 0.22), (0.07, 0.07, 0.08)
    if gun == "carbine":
        c.line(cx - sh * 0.6, neck_y + 60, cx + sh + 14, neck_y + 84, 10, dark)
        c.rect(cx + 2, neck_y + 80, cx + 12, neck_y + 104, dark, radius=2)
    elif gun == "rifle":
        c.line(cx - sh * 0.9, neck_y + 50, cx + sh + 24, neck_y + 88, 11, dark)
        c.rect(cx + 6, neck_y + 78, cx + 16, neck_y + 110, dark, radius=2)
        c.line(cx + sh + 8, neck_y + 84, cx + sh + 26, neck_y + 90, 5, metal)
    elif gun == "blade":
        c.polygon([(hand[0] + 4, hand[1] - 4), (hand[0] + 30, hand[1] - 70), (hand[0] + 14, hand[1] + 2)], (0.82, 0.84, 0.88))
        c.line(hand[0], hand[1] + 2, hand[0] + 12, hand[1] - 6, 8, (0.2, 0.12, 0.08))
        # The other hand, clawed and low.
        c.circle(cx - sh - 2 + lean, hip_y - 6, 7, skin)
    elif gun == "cannon":
        c.rect(cx - 10, neck_y + 64, cx + sh + 22, neck_y + 96, metal, radius=8)
        c.circle(cx + sh + 18, neck_y + 80, 12, dark)
        c.rect(cx - 6, neck_y + 60, cx + 30, neck_y + 100, (0.28, 0.28, 0.3), radius=6)
        for k in range(3):
            c.rect(cx + 34 + k * 10, neck_y + 66, cx + 38 + k * 10, neck_y + 94, dark)
    elif gun == "long":
        c.line(cx - sh * 0.8, neck_y + 70, w - 2, neck_y + 30, 8, dark)
        c.rect(cx + 4, neck_y + 36, cx + 42, neck_y + 50, (0.05, 0.05, 0.06), radius=6)
        c.circle(cx + 42, neck_y + 43, 5, (0.55, 0.8, 1.0))
    c.circle(hand[0], hand[1], max(6, arm * 0.45), skin if gun != "cannon" else trim)
    # Head and headgear.
    hx, hy = cx + lean, 60
    c.rect(hx - hr * 0.45, hy + hr * 0.6, hx + hr * 0.45, neck_y + 6, skin, radius=4)  # neck
    c.circle(hx, hy, hr, skin)
    hat = look["hat"]
    if hat == "cap":
        c.shape(lambda x, y: max(math.hypot(x - hx, y - hy + 2) - hr - 2, y - hy + 4), trim)
        c.rect(hx - hr - 2, hy - 6, hx + hr + 12, hy, trim, radius=3)
        c.rect(hx - hr * 0.6, hy + 2, hx - hr * 0.2, hy + 7, (0.1, 0.08, 0.06))  # eyes
        c.rect(hx + hr * 0.2, hy + 2, hx + hr * 0.6, hy + 7, (0.1, 0.08, 0.06))
    elif hat == "helmet":
        c.shape(lambda x, y: max(math.hypot(x - hx, y - hy + 3) - hr - 5, y - hy), look["trim"])
        c.rect(hx - hr - 6, hy - 4, hx + hr + 6, hy + 2, look["trim"], radius=2)
        c.rect(hx - hr * 0.7, hy + 4, hx + hr * 0.7, hy + 12, (0.08, 0.08, 0.08), radius=3, alpha=0.9)  # goggles
    elif hat == "hood":
        hood = look["trim"] if not look.get("camo") else (0.36, 0.3, 0.16)
        c.shape(lambda x, y: max(math.hypot(x - hx, y - hy) - hr - 6, -(math.hypot(x - hx, y - hy - 6) - hr * 0.72)), hood)
        glow = (1.0, 0.85, 0.3) if kind == "Hunter" else (0.12, 0.1, 0.08)
        c.rect(hx - hr * 0.55, hy + 2, hx - hr * 0.15, hy + 6, glow, radius=2)
        c.rect(hx + hr * 0.15, hy + 2, hx + hr * 0.55, hy + 6, glow, radius=2)
    elif hat == "mask":
        c.shape(lambda x, y: math.hypot(x - hx, y - hy) - hr - 3, (0.25, 0.26, 0.28))
        c.rect(hx - hr * 0.75, hy - 4, hx + hr * 0.75, hy + 6, (0.9, 0.25, 0.1), radius=3)  # visor
        for k in range(4):
            c.rect(hx - hr * 0.5 + k * hr * 0.32, hy + 12, hx - hr * 0.5 + k * hr * 0.32 + 3, hy + 22, (0.12, 0.12, 0.13))
        # Shoulder plates.
        for side in (-1, 1):
            c.circle(cx + side * (sh - 6), neck_y + 8, 20, look["vest"])
    return c


def enemy_rotated(src, degrees, sink):
    """The standing picture tipped over to the right about its feet, on a canvas twice as wide,
    sunk toward the floor by `sink` of its height: a frame of its fall."""
    h = src.h
    w = 2 * h
    c = Canvas(w, h)
    pivot_src = (src.w / 2, src.h - 1)
    pivot = (h, h - 1)
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    drop = sink * h
    for y in range(h):
        for x in range(w):
            # Inverse of a clockwise turn about the pivot.
            dx, dy = x + 0.5 - pivot[0], y + 0.5 - pivot[1] - drop
            sx = ca * dx + sa * dy + pivot_src[0]
            sy = -sa * dx + ca * dy + pivot_src[1]
            ix, iy = int(sx), int(sy)
            if 0 <= ix < src.w and 0 <= iy < src.h:
                p = src.px[iy * src.w + ix]
                if p[3] > 0:
                    c.px[y * w + x] = list(p)
    return c


def enemy_sprite(name, canvas, tint):
    """The sprite asset beside a picture."""
    path = os.path.join(ROOT, "Level/Enemies/%s.json" % name)
    with open(path, "w") as f:
        f.write('{"type": "Sprite", "file": "Level/Enemies/%s.png", "width": %d, "height": %d, "tint": [%g, %g, %g]}\n'
                % (name, canvas.w, canvas.h, tint[0], tint[1], tint[2]))


def enemy_pictures(kind, look):
    standing = enemy_figure(kind, look)
    standing.save("Level/Enemies/%s.png" % kind)
    enemy_sprite(kind, standing, look["cloth"])
    for name, degrees, sink in ENEMY_FALL:
        frame = enemy_rotated(standing, degrees, sink)
        if name == "Dead":
            pool = Canvas(frame.w, frame.h)
            pool.shape(lambda x, y: math.hypot((x - frame.h * 1.45) / 2.6, (y - frame.h + 6) * 1.4) - 34, (0.4, 0.02, 0.02),
                       alpha=0.75)
            for i, p in enumerate(frame.px):
                if p[3] > 0:
                    pool.px[i] = p
            frame = pool
        frame.save("Level/Enemies/%s%s.png" % (kind, name))
        enemy_sprite(kind + name, frame, look["cloth"])


def enemies():
    for kind, look in ENEMY_KINDS.items():
        enemy_pictures(kind, look)


# ---------------------------------------------------------------- walls

def wall(name, kind, base, seed):
    n = value_noise(seed)
    size = 64
    c = Canvas(size, size, (0, 0, 0, 1))
    for y in range(size):
        for x in range(size):
            grain = n(x / 6, y / 6) * 0.6 + n(x / 2, y / 2) * 0.4
            col = tuple(v * (0.75 + 0.4 * grain) for v in base)
            if kind == "brick":
                row = y // 16
                off = 16 if row % 2 else 0
                mortar = y % 16 < 2 or (x + off) % 32 < 2
                if mortar:
                    col = (0.55, 0.53, 0.5)
                else:
                    tone = n(((x + off) // 32) * 3.7, row * 5.3)
                    col = tuple(v * (0.8 + 0.35 * tone) for v in col)
            elif kind == "metal":
                if x % 32 < 2 or y % 32 < 2:
                    col = tuple(v * 0.5 for v in base)
                elif (x % 32 - 6) ** 2 + (y % 32 - 6) ** 2 < 5:
                    col = tuple(min(1, v * 1.5) for v in base)
            elif kind == "wood":
                ring = math.sin((x + n(x / 8, y / 24) * 12) * 0.9) * 0.5 + 0.5
                col = tuple(v * (0.75 + 0.3 * ring) for v in base)
                if x % 16 == 0:
                    col = tuple(v * 0.45 for v in base)
            elif kind == "concrete":
                if y % 32 == 0:
                    col = tuple(v * 0.7 for v in col)
            c.px[y * size + x] = [clamp(col[0]), clamp(col[1]), clamp(col[2]), 1.0]
    c.save("Level/Walls/%s.png" % name)


# ---------------------------------------------------------------- logo and backgrounds

def logo():
    c = Canvas(512, 512)
    c.circle(256, 256, 230, lambda x, y: mix((1, 0.68, 0.18), (0.85, 0.35, 0.05), y / 512))
    c.ring(256, 256, 200, 18, (0.2, 0.1, 0.02))
    c.ring(256, 256, 110, 40, (0.2, 0.1, 0.02))
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        c.line(256 + math.cos(ang) * 150, 256 + math.sin(ang) * 150, 256 + math.cos(ang) * 215,
               256 + math.sin(ang) * 215, 22, (0.2, 0.1, 0.02))
    c.circle(256, 256, 22, (0.2, 0.1, 0.02))
    c.save("Logo/Corporation.png")


def background(name, top, bottom, seed):
    n = value_noise(seed)
    c = Canvas(320, 180, (0, 0, 0, 1))
    for y in range(180):
        for x in range(320):
            col = mix(top, bottom, y / 180)
            v = 0.9 + 0.2 * n(x / 20, y / 20)
            c.px[y * 320 + x] = [col[0] * v, col[1] * v, col[2] * v, 1.0]
    c.save(name)


def main():
    button("UI/Button.png", (0.96, 0.97, 1.0), (0.78, 0.8, 0.86), (0.35, 0.37, 0.45), (0.85, 0.86, 0.9))
    button("UI/Equip.png", (0.45, 0.7, 1.0), (0.15, 0.42, 0.85), (0.05, 0.18, 0.4), (0.2, 0.5, 0.9))
    button("UI/Equipped.png", (0.45, 0.9, 0.5), (0.12, 0.62, 0.22), (0.04, 0.3, 0.1), (0.2, 0.7, 0.3))
    panel()
    coin()
    hud_icons()
    level_tile()
    padlock()
    arrow()
    volume(True)
    volume(False)
    crosshair()
    controls()
    radar()
    for name, parts in WEAPONS.items():
        weapon_side(name, parts[:4] + (parts[4],))
        weapon_hand(name, parts[:4] + (parts[4],))
    muzzle_flash()
    enemies()
    wall("Brick", "brick", (0.62, 0.3, 0.22), 1)
    wall("Concrete", "concrete", (0.55, 0.55, 0.56), 2)
    wall("Metal", "metal", (0.4, 0.45, 0.5), 3)
    wall("Wood", "wood", (0.55, 0.38, 0.2), 4)
    logo()
    background("Logo/Background.png", (0.05, 0.05, 0.08), (0.12, 0.1, 0.16), 5)
    background("UI/MenuBackground.png", (0.1, 0.14, 0.22), (0.03, 0.04, 0.07), 6)


if __name__ == "__main__":
    main()
