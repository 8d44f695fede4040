#!/usr/bin/python3
"""Writes a Tesseract-shaped OCR project: one hOCR or ALTO file per page.

   bench/make-markup-project.py hocr|alto FOLDER PAGES [SEED]

Each page is 2480 x 3508 pixels with 3 to 5 text blocks of 38 to 42 lines in
all, 8 to 12 words a line, words of 1 to 14 letters (half of the pages mostly
Russian), shaped as Tesseract 5 writes them: hOCR with ocr_carea, ocr_par,
ocr_line and ocrx_word spans whose titles carry bbox, baseline, x_size and
x_wconf; ALTO v3 with ComposedBlock, TextBlock, TextLine, String and SP. The
same seed always gives the same files.
"""

import os
import random
import sys

LATIN = "abcdefghijklmnopqrstuvwxyz"
CYRILLIC = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


def page_words(rng):
    russian = rng.random() < 0.5
    blocks = []
    lines_left = rng.randint(38, 42)
    count = rng.randint(3, 5)
    y = 200
    for b in range(count):
        n = lines_left // (count - b)
        lines_left -= n
        lines = []
        for _ in range(n):
            x = 200
            words = []
            for _ in range(rng.randint(8, 12)):
                letters = CYRILLIC if russian and rng.random() < 0.8 else LATIN
                text = "".join(rng.choice(letters) for _ in range(rng.randint(1, 14)))
                if rng.random() < 0.05:
                    text += rng.choice(",.;:")
                w = 16 * len(text) + 4
                words.append((text, x, y + rng.randint(0, 6), x + w, y + 60, rng.randint(80, 97)))
                x += w + 24
            lines.append((200, y, x - 24, y + 66, words))
            y += 78
        blocks.append(lines)
        y += 40
    return blocks


def hocr(rng, number):
    out = ["""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN"
    "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="en" lang="en">
 <head>
  <title></title>
  <meta http-equiv="Content-Type" content="text/html;charset=utf-8"/>
  <meta name='ocr-system' content='tesseract 5.3.0' />
  <meta name='ocr-capabilities' content='ocr_page ocr_carea ocr_par ocr_line ocrx_word ocrp_wconf'/>
 </head>
 <body>
"""]
    out.append(f"  <div class='ocr_page' id='page_1' title='image \"page{number:05d}.tif\"; "
               f"bbox 0 0 2480 3508; ppageno 0; scan_res 300 300'>\n")
    word_id = line_id = 0
    for b, lines in enumerate(page_words(rng), 1):
        l0, t0 = lines[0][0], lines[0][1]
        r0, b0 = max(l[2] for l in lines), lines[-1][3]
        out.append(f"   <div class='ocr_carea' id='block_1_{b}' title=\"bbox {l0} {t0} {r0} {b0}\">\n")
        out.append(f"    <p class='ocr_par' id='par_1_{b}' lang='eng' title=\"bbox {l0} {t0} {r0} {b0}\">\n")
        for (l, t, r, bt, words) in lines:
            line_id += 1
            out.append(f"     <span class='ocr_line' id='line_1_{line_id}' title=\"bbox {l} {t} {r} {bt}; "
                       f"baseline 0.001 -14; x_size 60; x_descenders 14; x_ascenders 16\">\n")
            for (text, x1, y1, x2, y2, conf) in words:
                word_id += 1
                out.append(f"      <span class='ocrx_word' id='word_1_{word_id}' "
                           f"title='bbox {x1} {y1} {x2} {y2}; x_wconf {conf}'>{text}</span>\n")
            out.append("     </span>\n")
        out.append("    </p>\n   </div>\n")
    out.append("  </div>\n </body>\n</html>\n")
    return "".join(out)


def alto(rng, number):
    out = [f"""<?xml version="1.0" encoding="UTF-8"?>
<alto xmlns="http://www.loc.gov/standards/alto/ns-v3#" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.loc.gov/standards/alto/ns-v3# http://www.loc.gov/alto/v3/alto-3-0.xsd">
\t<Description>
\t\t<MeasurementUnit>pixel</MeasurementUnit>
\t\t<sourceImageInformation>
\t\t\t<fileName>page{number:05d}.tif</fileName>
\t\t</sourceImageInformation>
\t</Description>
\t<Layout>
\t\t<Page WIDTH="2480" HEIGHT="3508" PHYSICAL_IMG_NR="0" ID="page_0">
\t\t\t<PrintSpace HPOS="0" VPOS="0" WIDTH="2480" HEIGHT="3508">
"""]
    sid = lid = 0
    for b, lines in enumerate(page_words(rng)):
        l0, t0 = lines[0][0], lines[0][1]
        r0, b0 = max(l[2] for l in lines), lines[-1][3]
        box = f'HPOS="{l0}" VPOS="{t0}" WIDTH="{r0 - l0}" HEIGHT="{b0 - t0}"'
        out.append(f'\t\t\t\t<ComposedBlock ID="cblock_{b}" {box}>\n\t\t\t\t\t<TextBlock ID="block_{b}" {box}>\n')
        for (l, t, r, bt, words) in lines:
            out.append(f'\t\t\t\t\t\t<TextLine ID="line_{lid}" HPOS="{l}" VPOS="{t}" WIDTH="{r - l}" HEIGHT="{bt - t}">\n')
            lid += 1
            for i, (text, x1, y1, x2, y2, conf) in enumerate(words):
                out.append(f'\t\t\t\t\t\t\t<String ID="string_{sid}" HPOS="{x1}" VPOS="{y1}" WIDTH="{x2 - x1}" '
                           f'HEIGHT="{y2 - y1}" WC="0.{conf}" CONTENT="{text}"/>')
                sid += 1
                if i + 1 < len(words):
                    out.append(f'<SP WIDTH="24" VPOS="{y1}" HPOS="{x2}"/>')
                out.append("\n")
            out.append("\t\t\t\t\t\t</TextLine>\n")
        out.append("\t\t\t\t\t</TextBlock>\n\t\t\t\t</ComposedBlock>\n")
    out.append("\t\t\t</PrintSpace>\n\t\t</Page>\n\t</Layout>\n</alto>\n")
    return "".join(out)


def main():
    kind, folder, pages = sys.argv[1], sys.argv[2], int(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    os.makedirs(folder, exist_ok=True)
    for n in range(1, pages + 1):
        rng = random.Random(seed * 1_000_003 + n)
        text = hocr(rng, n) if kind == "hocr" else alto(rng, n)
        with open(os.path.join(folder, f"page{n:05d}." + ("hocr" if kind == "hocr" else "xml")), "w",
                  encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
