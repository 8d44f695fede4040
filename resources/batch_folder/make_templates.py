#!/usr/bin/env python3
"""Writes the files that the decoder puts into a FineReader batch folder besides
the images: the batch-options records "FRBatch7.opt" and "FRBatch8.opt" (our own
records in FineReader's layout) and the folder icons "packet7.ico" (16 and 32
pixels, 4 bits per pixel) and "packet8.ico" (16, 32 and 48 pixels, each at 4, 8
and 24 bits per pixel). Run it in this folder to remake them."""
import struct

def wide(text):
    """A u8 length, then the text as UTF-16LE units."""
    return bytes([len(text)]) + text.encode("utf-16-le")

def batch_options(first_byte, size, option_words):
    head = bytes([first_byte, 1]) + wide("ShellBatchOptionsNew")
    head += bytes([22]) + b"ShellBatchOptionsClass"
    # Option values: a few flags, the recognition language and the three fonts.
    body = b"".join(struct.pack("<I", w) for w in option_words)
    body += wide("English")
    body += struct.pack("<I", 1) + wide("Times New Roman")
    body += struct.pack("<I", 2) + wide("Arial")
    body += struct.pack("<I", 3) + wide("Courier New")
    record = head + body
    assert len(record) <= size
    return record + bytes(size - len(record))

# The 16 colours of the classic 4-bit palette.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
PALETTE8 = VGA + [(v, v, v) for v in range(0, 240)]

def pixel(x, y, n):
    """The picture: a yellow folder with a white page sticking out, or None (transparent)."""
    u, v = x / n, y / n
    if 0.30 <= u <= 0.80 and 0.08 <= v <= 0.60:  # the page, with ruled lines
        if 0.36 <= u <= 0.74 and int(v * n) % max(2, n // 8) == 0 and v > 0.15:
            return (0, 0, 128)
        return (255, 255, 255) if u < 0.78 and v > 0.10 else (128, 128, 128)
    if 0.05 <= u <= 0.40 and 0.25 <= v <= 0.35:  # the folder's tab
        return (255, 200, 0)
    if 0.05 <= u <= 0.95 and 0.35 <= v <= 0.90:  # the folder
        return (200, 150, 0) if v > 0.86 or u > 0.92 else (255, 220, 40)
    return None

def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))

def icon_image(n, bits):
    rows = [[pixel(x, y, n) for x in range(n)] for y in range(n)]
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, bits, 0, 0, 0, 0, 0, 0)
    palette = VGA if bits == 4 else PALETTE8 if bits == 8 else []
    data = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    stride = ((n * bits + 31) // 32) * 4
    for row in reversed(rows):  # bottom up
        line = bytearray()
        if bits == 24:
            for c in row:
                r, g, b = c or (0, 0, 0)
                line += bytes([b, g, r])
        else:
            indices = [nearest(palette, c) if c else 0 for c in row]
            if bits == 4:
                for i in range(0, n, 2):
                    line.append(indices[i] << 4 | indices[i + 1])
            else:
                line += bytes(indices)
        data += bytes(line) + bytes(stride - len(line))
    mask_stride = ((n + 31) // 32) * 4
    for row in reversed(rows):  # 1 where transparent
        line = bytearray(mask_stride)
        for x, c in enumerate(row):
            if c is None:
                line[x // 8] |= 0x80 >> (x % 8)
        data += bytes(line)
    return header + data

def icon_file(formats):
    images = [icon_image(n, bits) for n, bits in formats]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (n, bits), image in zip(formats, images):
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", n % 256, n % 256, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    return out + b"".join(images)

def write(name, data, size):
    assert len(data) == size, (name, len(data))
    with open(name, "wb") as f:
        f.write(data)

write("FRBatch7.opt", batch_options(18, 332, [7, 0, 1, 1, 0, 300]), 332)
write("FRBatch8.opt", batch_options(27, 367, [8, 0, 1, 1, 0, 300, 1, 0]), 367)
write("packet7.ico", icon_file([(16, 4), (32, 4)]), 1078)
write("packet8.ico", icon_file([(n, bits) for n in (16, 32, 48) for bits in (4, 8, 24)]), 21630)
