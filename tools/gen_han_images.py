#!/usr/bin/python3
"""Draws the product pictures of the comparison workbook: one schematic front view of each
bought reaction-body product and shape, 200 x 150 pixels at 96 dpi, written as BMP files under
assets/HanData/BMP/ with the names the program looks for.

    /usr/bin/python3 tools/gen_han_images.py [output folder]

The pictures are our own drawings: the outline of the shape (cross, semi-square, square,
octagon, polygon, star, panel, plate), the anchor head in the centre and the product name."""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 200, 150
CX, CY = 100, 68

# name of the file (without .bmp) -> the shape drawn
PICTURES = {
    "GRASP": "grid",
    "PCクロス": "cross", "PCセミスクエア": "semisquare", "PCスクエア": "square",
    "PUCクロス": "cross", "PUCセミスクエア": "semisquare", "PUCスクエア": "square",
    "FITN型": "ntype", "FITWEB型": "web",
    "FFUクロス": "cross", "FFUスクエア": "square", "FFUスクエアRF": "square_rib", "FFUスクエアFRC": "square_fibre",
    "KTBクロス": "cross", "KTBセミスクエア": "semisquare", "KTBスクエア": "square", "KTBオクト": "octagon",
    "ACRクロス": "cross", "ACRセミスクエア": "semisquare",
    "GETポリゴン": "polygon", "GETスター": "star",
    "KALクロス": "cross", "KALクロス組立": "cross_parts", "KALセミスクエア": "semisquare",
    "RCCクロス": "cross", "RCCスクエア": "square",
    "KITクロス": "cross", "KITセミスクエア": "semisquare",
    "DSCD": "disc", "DSCDS": "disc_small",
    "アンカーパネル": "panel",
    "AS": "plate",
    "ASRCクロス": "cross", "ASRCスクエア": "square",
    "ESCONクロス": "cross", "ESCONセミスクエア": "semisquare",
}

FILL = (190, 190, 180)
LINE = (40, 40, 40)


def font(size):
    for path in ("/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
                 "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def regular(n, r, turn=0.0):
    return [(CX + r * math.cos(turn + 2 * math.pi * k / n), CY + r * math.sin(turn + 2 * math.pi * k / n)) for k in range(n)]


def cross(d, arm=52, width=20):
    w = width
    d.polygon([(CX - w, CY - arm), (CX + w, CY - arm), (CX + w, CY - w), (CX + arm, CY - w), (CX + arm, CY + w),
               (CX + w, CY + w), (CX + w, CY + arm), (CX - w, CY + arm), (CX - w, CY + w), (CX - arm, CY + w),
               (CX - arm, CY - w), (CX - w, CY - w)], fill=FILL, outline=LINE)


def shape(d, kind):
    if kind in ("cross", "cross_parts"):
        cross(d)
        if kind == "cross_parts":
            for dx, dy in ((0, -36), (0, 36), (-36, 0), (36, 0)):
                d.line([(CX + dx - 20, CY + dy), (CX + dx + 20, CY + dy)] if dx == 0 else
                       [(CX + dx, CY + dy - 20), (CX + dx, CY + dy + 20)], fill=LINE, width=2)
    elif kind == "semisquare":
        c = 18
        d.polygon([(CX - 50 + c, CY - 50), (CX + 50 - c, CY - 50), (CX + 50, CY - 50 + c), (CX + 50, CY + 50 - c),
                   (CX + 50 - c, CY + 50), (CX - 50 + c, CY + 50), (CX - 50, CY + 50 - c), (CX - 50, CY - 50 + c)],
                  fill=FILL, outline=LINE)
        d.line([(CX, CY - 50), (CX, CY + 50)], fill=LINE)
        d.line([(CX - 50, CY), (CX + 50, CY)], fill=LINE)
    elif kind in ("square", "square_rib", "square_fibre"):
        d.rectangle([CX - 50, CY - 50, CX + 50, CY + 50], fill=FILL, outline=LINE)
        if kind == "square_rib":
            for k in (-30, 30):
                d.line([(CX + k, CY - 50), (CX + k, CY + 50)], fill=LINE, width=3)
                d.line([(CX - 50, CY + k), (CX + 50, CY + k)], fill=LINE, width=3)
        if kind == "square_fibre":
            for k in range(-44, 50, 8):
                d.line([(CX + k, CY - 50), (CX - 50, CY + k)] if k < 0 else [(CX + k, CY - 50), (CX + k - 50, CY)],
                       fill=(120, 120, 110))
    elif kind == "octagon":
        d.polygon(regular(8, 54, math.pi / 8), fill=FILL, outline=LINE)
    elif kind == "polygon":
        d.polygon(regular(6, 54), fill=FILL, outline=LINE)
    elif kind == "star":
        pts = []
        for k in range(10):
            r = 56 if k % 2 == 0 else 26
            a = -math.pi / 2 + math.pi * k / 5
            pts.append((CX + r * math.cos(a), CY + r * math.sin(a)))
        d.polygon(pts, fill=FILL, outline=LINE)
    elif kind in ("disc", "disc_small"):
        r = 52 if kind == "disc" else 40
        d.ellipse([CX - r, CY - r, CX + r, CY + r], fill=FILL, outline=LINE)
    elif kind == "panel":
        d.rectangle([CX - 70, CY - 44, CX + 70, CY + 44], fill=FILL, outline=LINE)
        d.rectangle([CX - 62, CY - 36, CX + 62, CY + 36], outline=LINE)
    elif kind == "plate":
        d.rectangle([CX - 40, CY - 40, CX + 40, CY + 40], fill=FILL, outline=LINE, width=3)
    elif kind == "grid":
        d.rectangle([CX - 56, CY - 50, CX + 56, CY + 50], fill=FILL, outline=LINE)
        for k in (-28, 0, 28):
            d.line([(CX + k, CY - 50), (CX + k, CY + 50)], fill=LINE)
        for k in (-25, 25):
            d.line([(CX - 56, CY + k), (CX + 56, CY + k)], fill=LINE)
    elif kind == "ntype":
        d.polygon([(CX - 54, CY + 30), (CX - 30, CY - 40), (CX + 30, CY - 40), (CX + 54, CY + 30)], fill=FILL, outline=LINE)
    elif kind == "web":
        cross(d, 54, 16)
        for a in range(0, 360, 45):
            r = math.radians(a)
            d.line([(CX, CY), (CX + 54 * math.cos(r), CY + 54 * math.sin(r))], fill=LINE)
    # The anchor head in the centre.
    d.ellipse([CX - 8, CY - 8, CX + 8, CY + 8], fill=(90, 90, 90), outline=LINE)


def draw(name, kind):
    img = Image.new("RGB", (W, H), (255, 255, 255))
    d = ImageDraw.Draw(img)
    shape(d, kind)
    f = font(13)
    box = d.textbbox((0, 0), name, font=f)
    d.text(((W - (box[2] - box[0])) / 2, H - 20), name, fill=LINE, font=f)
    d.rectangle([0, 0, W - 1, H - 1], outline=(150, 150, 150))
    return img


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "HanData", "BMP")
    os.makedirs(out, exist_ok=True)
    for name, kind in PICTURES.items():
        # 8-bit pictures: a few grey tones are all they hold.
        img = draw(name, kind).convert("P", palette=Image.ADAPTIVE, colors=64)
        img.save(os.path.join(out, name + ".bmp"), "BMP", dpi=(96, 96))
    print(f"{len(PICTURES)} pictures in {out}")


if __name__ == "__main__":
    main()
