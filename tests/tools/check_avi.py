#!/usr/bin/python3
"""Reads an AVI file by the public RIFF layout and checks it as a Motion-JPEG movie.

    check_avi.py FILE [--frames N] [--width W] [--height H]

RIFF 'AVI ' holds LIST 'hdrl' (the 'avih' main header and one LIST 'strl' with 'strh' and
'strf'), LIST 'movi' with the frame chunks and 'idx1', the index. Every chunk is a four-byte
tag, a little-endian 32-bit size and the data, padded to an even length. The script checks:
the RIFF size; the main header's frame count, stream count, index flag and picture size; a
video stream 'vids' with handler 'MJPG' whose length is the frame count; the BITMAPINFOHEADER
with compression 'MJPG' and the picture size; one '00dc' chunk per frame holding one JPEG
picture (SOI ... EOI) whose start-of-frame marker gives the picture size; and an index entry
per frame whose offset (from the 'movi' tag) and size find that chunk.

Prints one line "frames=N fps=R width=W height=H" and exits 0 when every check holds; else
prints what is wrong on stderr and exits 1.
"""
import argparse
import struct
import sys

errors = []


def fail(text):
    errors.append(text)


def chunks(data, start, end):
    """Yields (tag, data start, size) of the chunks between start and end."""
    pos = start
    while pos + 8 <= end:
        tag = data[pos:pos + 4]
        (size,) = struct.unpack_from("<I", data, pos + 4)
        if pos + 8 + size > end:
            fail("chunk %r at %d runs past its list (size %d)" % (tag, pos, size))
            return
        yield tag, pos + 8, size
        pos += 8 + size + (size & 1)
    if pos != end:
        fail("the list ends inside a chunk header (at %d of %d)" % (pos, end))


def jpeg_size(frame):
    """The (width, height) of a JPEG picture's start-of-frame marker, or None."""
    if frame[:2] != b"\xff\xd8":
        fail("a frame does not start with the JPEG SOI marker")
        return None
    if frame.rstrip(b"\x00")[-2:] != b"\xff\xd9":
        fail("a frame does not end with the JPEG EOI marker")
    pos = 2
    while pos + 4 <= len(frame):
        if frame[pos] != 0xFF:
            fail("no JPEG marker at %d of a frame" % pos)
            return None
        marker = frame[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        (length,) = struct.unpack_from(">H", frame, pos + 2)
        # Start of frame: C0 to CF except C4 (tables), C8 (reserved) and CC (arithmetic).
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack_from(">HH", frame, pos + 5)
            return width, height
        if marker == 0xDA:
            break
        pos += 2 + length
    fail("a frame has no JPEG start-of-frame marker")
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--frames", type=int)
    ap.add_argument("--width", type=int, default=600)
    ap.add_argument("--height", type=int, default=600)
    args = ap.parse_args()
    with open(args.file, "rb") as f:
        data = f.read()

    if data[0:4] != b"RIFF" or data[8:12] != b"AVI ":
        print("not a RIFF 'AVI ' file", file=sys.stderr)
        return 1
    (riff_size,) = struct.unpack_from("<I", data, 4)
    if riff_size + 8 != len(data):
        fail("RIFF size %d + 8 is not the file size %d" % (riff_size, len(data)))
    end = min(len(data), 8 + riff_size)

    avih = strh = strf = None
    movi = None  # (position of the 'movi' tag, end of the list)
    idx1 = None
    for tag, start, size in chunks(data, 12, end):
        if tag == b"LIST":
            kind = data[start:start + 4]
            if kind == b"hdrl":
                for t, s, n in chunks(data, start + 4, start + size):
                    if t == b"avih":
                        avih = data[s:s + n]
                    elif t == b"LIST" and data[s:s + 4] == b"strl":
                        for t2, s2, n2 in chunks(data, s + 4, s + n):
                            if t2 == b"strh" and strh is None:
                                strh = data[s2:s2 + n2]
                            elif t2 == b"strf" and strf is None:
                                strf = data[s2:s2 + n2]
            elif kind == b"movi":
                movi = (start, start + size)
        elif tag == b"idx1":
            idx1 = data[start:start + size]

    if avih is None or len(avih) < 56:
        fail("no main header 'avih' of 56 bytes")
        avih = bytes(56)
    if strh is None or len(strh) < 56:
        fail("no stream header 'strh' of 56 bytes")
        strh = bytes(56)
    if strf is None or len(strf) < 40:
        fail("no stream format 'strf' holding a BITMAPINFOHEADER")
        strf = bytes(40)
    if movi is None:
        print("no LIST 'movi'", file=sys.stderr)
        return 1
    if idx1 is None:
        fail("no index 'idx1'")
        idx1 = b""

    (usec, _maxbps, _pad, flags, total, _initial, streams, _buf, width, height) = struct.unpack_from("<10I", avih, 0)
    if flags & 0x10 == 0:
        fail("the main header does not say that the file has an index")
    if streams != 1:
        fail("the main header counts %d streams" % streams)
    if (width, height) != (args.width, args.height):
        fail("the main header gives %d x %d" % (width, height))

    fcc_type, handler = strh[0:4], strh[4:8]
    (scale, rate, _start, length) = struct.unpack_from("<4I", strh, 20)
    if fcc_type != b"vids" or handler != b"MJPG":
        fail("the stream is %r %r, not 'vids' 'MJPG'" % (fcc_type, handler))
    if scale == 0 or rate == 0:
        fail("the stream has no frame rate (rate %d, scale %d)" % (rate, scale))
    fps = rate / scale if scale else 0
    if usec and fps and abs(1e6 / usec - fps) > 0.01:
        fail("the main header's frame time %d us does not match the rate %g" % (usec, fps))

    (bi_size, bi_width, bi_height, _planes, _bits) = struct.unpack_from("<IiiHH", strf, 0)
    compression = strf[16:20]
    if bi_size < 40 or (bi_width, abs(bi_height)) != (args.width, args.height) or compression != b"MJPG":
        fail("the stream format is %d x %d %r" % (bi_width, bi_height, compression))

    movi_tag, movi_end = movi
    frames = []  # (offset from the 'movi' tag to the chunk header, size)
    for tag, start, size in chunks(data, movi_tag + 4, movi_end):
        if tag == b"LIST" and data[start:start + 4] == b"rec ":
            fail("'rec ' lists are not expected")
            continue
        if tag != b"00dc":
            fail("unexpected chunk %r in 'movi'" % tag)
            continue
        if (start - 8) % 2:
            fail("the chunk at %d is not word-aligned" % (start - 8))
        frames.append((start - 8 - movi_tag, size))
        size_wh = jpeg_size(data[start:start + size])
        if size_wh is not None and size_wh != (args.width, args.height):
            fail("frame %d is %d x %d" % (len(frames), size_wh[0], size_wh[1]))

    n = len(frames)
    if total != n:
        fail("the main header counts %d frames, the file holds %d" % (total, n))
    if length != n:
        fail("the stream header counts %d frames, the file holds %d" % (length, n))
    if args.frames is not None and n != args.frames:
        fail("%d frames, expected %d" % (n, args.frames))

    if len(idx1) != 16 * n:
        fail("the index holds %d bytes for %d frames" % (len(idx1), n))
    for i in range(min(n, len(idx1) // 16)):
        ckid, ckflags, offset, size = struct.unpack_from("<4sIII", idx1, 16 * i)
        if ckid != b"00dc" or ckflags & 0x10 == 0:
            fail("index entry %d is %r with flags %#x" % (i, ckid, ckflags))
        if (offset, size) != frames[i]:
            fail("index entry %d gives offset %d size %d, the chunk is at %d size %d"
                 % (i, offset, size, frames[i][0], frames[i][1]))
        at = movi_tag + offset
        if data[at:at + 4] != b"00dc" or struct.unpack_from("<I", data, at + 4)[0] != size:
            fail("index entry %d does not point at its chunk" % i)

    for e in errors:
        print(e, file=sys.stderr)
    print("frames=%d fps=%g width=%d height=%d" % (n, fps, width, height))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
