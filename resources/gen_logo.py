#!/usr/bin/env python3
"""Draws vrlologo.bmp, the logo of the splash window (Debian's python3-pil and DejaVu fonts).

Run by hand once: /usr/bin/python3 gen_logo.py. The state line of the splash window is drawn by
the program over the band at the bottom (from 208 pixels down).
"""
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu/"
W, H = 377, 232


# The program's blue, from the top of a picture to its bottom.
TOP, BOTTOM = (33, 66, 132), (10, 24, 58)


def vertical_gradient(draw, width, height, top=TOP, bottom=BOTTOM):
    for y in range(height):
        t = y / (height - 1)
        draw.line([(0, y), (width, y)],
                  fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))


def main():
    img = Image.new("RGB", (W, H))
    draw = ImageDraw.Draw(img)
    vertical_gradient(draw, W, H)
    for i, x in enumerate(range(24, W - 24, 14)):
        h = 14 + 44 * abs(((i * 37) % 23) / 22 - 0.5)
        draw.rectangle([x, 192 - h, x + 8, 192], fill=(70, 120, 190))
    title = ImageFont.truetype(FONTS + "DejaVuSans-Bold.ttf", 56)
    small = ImageFont.truetype(FONTS + "DejaVuSans.ttf", 15)
    draw.text((W // 2, 70), "Varelo", font=title, fill=(255, 251, 240), anchor="mm")
    draw.text((W // 2, 118), "data analysis \u00b7 statistics \u00b7 chemometrics", font=small,
              fill=(200, 215, 240), anchor="mm")
    draw.rectangle([0, 204, W, H], fill=(150, 150, 150))
    img.convert("P", palette=Image.ADAPTIVE, colors=64).save(os.path.join(HERE, "vrlologo.bmp"))


if __name__ == "__main__":
    main()
