#!/usr/bin/env python3
"""Draws varelo.png, the program's icon (256 x 256, Debian's python3-pil and DejaVu fonts).

Run by hand once: /usr/bin/python3 gen_icon.py. The colours are those of the splash logo
(gen_logo.py): a blue tile with a bar chart and the letter V, drawn four times larger and scaled
down so that the edges stay smooth.
"""
import os

from PIL import Image, ImageDraw, ImageFont

from gen_logo import BOTTOM, FONTS, vertical_gradient

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE, SCALE = 256, 4


def main():
    s = SIZE * SCALE
    tile = Image.new("RGBA", (s, s))
    draw = ImageDraw.Draw(tile)
    vertical_gradient(draw, s, s)
    mask = Image.new("L", (s, s))
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, s - 1, s - 1], radius=s // 6, fill=255)
    bars = [0.30, 0.52, 0.40, 0.70, 0.58]
    width, gap, base = s // 9, s // 30, s * 7 // 8
    left = (s - len(bars) * width - (len(bars) - 1) * gap) // 2
    for i, h in enumerate(bars):
        x = left + i * (width + gap)
        draw.rectangle([x, base - round(h * s * 0.62), x + width, base], fill=(70, 120, 190))
    font = ImageFont.truetype(FONTS + "DejaVuSans-Bold.ttf", s * 5 // 8)
    draw.text((s // 2, s * 9 // 20), "V", font=font, fill=(255, 251, 240), anchor="mm",
              stroke_width=s // 64, stroke_fill=BOTTOM)
    icon = Image.new("RGBA", (s, s))
    icon.paste(tile, (0, 0), mask)
    icon.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(HERE, "varelo.png"))


if __name__ == "__main__":
    main()
