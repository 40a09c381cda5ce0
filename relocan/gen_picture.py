#!/usr/bin/env python3
"""Draws relocan.png, the update copier's built-in picture (366 x 229), with Pillow and the
DejaVu fonts of Debian (fonts-dejavu-core). Run by hand after a change; the build reads the PNG."""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

W, H = 366, 229
FONTS = Path("/usr/share/fonts/truetype/dejavu")


def gradient(img):
    top, bottom = (18, 52, 96), (64, 128, 176)
    px = img.load()
    for y in range(H):
        t = y / (H - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(W):
            px[x, y] = c


def arrows(draw):
    # Two bent arrows in a circle: the old program replaced by the new one.
    cx, cy, r = 300, 78, 44
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=(230, 240, 255), width=3)
    draw.arc((cx - 28, cy - 28, cx + 28, cy + 28), 200, 340, fill=(255, 200, 60), width=6)
    draw.arc((cx - 28, cy - 28, cx + 28, cy + 28), 20, 160, fill=(255, 200, 60), width=6)
    draw.polygon([(cx + 30, cy - 14), (cx + 16, cy - 6), (cx + 32, cy + 2)], fill=(255, 200, 60))
    draw.polygon([(cx - 30, cy + 14), (cx - 16, cy + 6), (cx - 32, cy - 2)], fill=(255, 200, 60))


def texts(draw):
    big = ImageFont.truetype(str(FONTS / "DejaVuSans-Bold.ttf"), 26)
    small = ImageFont.truetype(str(FONTS / "DejaVuSans.ttf"), 13)
    draw.text((22, 40), "Korvel", font=big, fill=(255, 255, 255))
    draw.text((22, 72), "Product Update", font=big, fill=(255, 255, 255))
    draw.text((22, 122), "The new version is being installed.", font=small, fill=(220, 232, 248))
    draw.text((22, 142), "The program starts again when it is done.", font=small,
              fill=(220, 232, 248))


def main():
    img = Image.new("RGB", (W, H))
    gradient(img)
    draw = ImageDraw.Draw(img)
    draw.rectangle((0, 0, W - 1, H - 1), outline=(10, 30, 60))
    arrows(draw)
    texts(draw)
    img.save(Path(__file__).with_name("relocan.png"), optimize=True)


if __name__ == "__main__":
    main()
