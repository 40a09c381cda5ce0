#!/usr/bin/env python3
"""Draws chart images with known axes and curves for the digitizer tests (Debian's python3-pil)
and writes the true pixel positions of the calibration ticks and curve points to
digitizer/charts.txt. Run by hand from this folder; the tests read only the committed files."""
import math
from PIL import Image, ImageDraw

W, H = 320, 240
LEFT, RIGHT, TOP, BOTTOM = 40.0, 300.0, 20.0, 210.0


def chart(name, fmt, save, logy=False, angle=0.0):
    cx, cy = W / 2, H / 2
    a = math.radians(angle)

    def turn(x, y):  # turned counter-clockwise on screen by angle about the centre
        dx, dy = x - cx, y - cy
        return (cx + dx * math.cos(a) + dy * math.sin(a), cy - dx * math.sin(a) + dy * math.cos(a))

    def to_pixel(vx, vy):
        px = LEFT + (vx - 0.0) / 10.0 * (RIGHT - LEFT)
        t = (math.log10(vy) - 0.0) / 2.0 if logy else (vy - 0.0) / 100.0
        return turn(px, BOTTOM - t * (BOTTOM - TOP))

    img = Image.new("RGB", (W, H), "white")
    d = ImageDraw.Draw(img)
    d.line([to_pixel(0, 1 if logy else 0), to_pixel(10, 1 if logy else 0)], fill="black")
    d.line([to_pixel(0, 1 if logy else 0), to_pixel(0, 100)], fill="black")
    ticks = [(0, 1), (10, 1), (0, 100), (10, 100)] if logy else [(0, 0), (10, 0), (0, 100), (10, 100)]
    if logy:
        ticks.insert(2, (0, 10))
    lines = []
    for vx, vy in ticks:
        px, py = to_pixel(vx, vy)
        d.line([(px - 3, py), (px + 3, py)], fill="black")
        lines.append("tick %.6f %.6f %.10g %.10g" % (px, py, vx, vy))
    curve = []
    for k in range(11):
        vx = k * 1.0
        vy = 10 ** (2.0 * k / 10.0) if logy else 5.0 + 8.0 * k + 0.1 * k * k
        curve.append((vx, vy))
    pix = [to_pixel(vx, vy) for vx, vy in curve]
    d.line(pix, fill=(200, 0, 0), width=3)
    for (vx, vy), (px, py) in zip(curve, pix):
        lines.append("point %.6f %.6f %.10g %.10g" % (px, py, vx, vy))
    if fmt == "P":
        img = img.convert("P", palette=Image.ADAPTIVE, colors=16)
    elif fmt == "RGBA":
        img = img.convert("RGBA")
    save(img, "digitizer/" + name)
    return ["image %s %d %d %d" % (name, W, H, 1 if logy else 0)] + lines


out = []
out += chart("palette.png", "P", lambda i, n: i.save(n, "PNG"))
out += chart("logy_rgba.png", "RGBA", lambda i, n: i.save(n, "PNG"), logy=True)
out += chart("progressive.jpg", "RGB", lambda i, n: i.save(n, "JPEG", progressive=True, quality=90))
out += chart("rgb24.bmp", "RGB", lambda i, n: i.save(n, "BMP"))
out += chart("turned5.png", "RGB", lambda i, n: i.save(n, "PNG"), angle=5.0)
with open("digitizer/charts.txt", "w") as f:
    f.write("\n".join(out) + "\n")
