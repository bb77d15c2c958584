#!/usr/bin/env python3
"""Writes the binary seeds of the fuzz corpora: small valid ZIP archives and
extended-attribute lists. Run once from this folder; the output is committed,
so nothing runs this during a build or a test."""
import io
import os
import struct
import zipfile

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data)


def archive(entries, compression, comment=b""):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", compression) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = compression
            info.external_attr = (0o40755 << 16) | 0x10 if name.endswith("/") else 0o100644 << 16
            z.writestr(info, data)
        z.comment = comment
    return buf.getvalue()


files = [("readme.txt", b"hello, hello, hello\n" * 4), ("dir/", b""), ("dir/sub/data.bin", bytes(range(64))),
         ("dir/empty.txt", b"")]
write("zip_fuzz", "stored.zip", archive(files, zipfile.ZIP_STORED))
write("zip_fuzz", "deflated.zip", archive(files, zipfile.ZIP_DEFLATED))
write("zip_fuzz", "comment.zip", archive([("a", b"a" * 100)], zipfile.ZIP_DEFLATED, b"an archive comment"))
write("zip_fuzz", "empty.zip", archive([], zipfile.ZIP_STORED))
# A stored entry whose data no longer matches its checksum.
bad = bytearray(archive([("crc.txt", b"checked text")], zipfile.ZIP_STORED))
bad[bad.index(b"checked text")] ^= 0x20
write("zip_fuzz", "badcrc.zip", bytes(bad))


def fea2list(entries):
    body = b""
    for i, (name, flags, value) in enumerate(entries):
        entry = struct.pack("<IBBH", 0, flags, len(name), len(value)) + name + b"\0" + value
        entry += b"\0" * (-len(entry) % 4)
        if i + 1 < len(entries):
            entry = struct.pack("<I", len(entry)) + entry[4:]
        body += entry
    return struct.pack("<I", 4 + len(body)) + body


def ascii_value(text):
    return struct.pack("<HH", 0xFFFD, len(text)) + text


write("eas_fuzz", "one.bin", fea2list([(b".LONGNAME", 0, ascii_value(b"A long name"))]))
write("eas_fuzz", "two.bin", fea2list([(b".TYPE", 0x80, struct.pack("<HHHH", 0xFFDF, 0, 1, 0xFFFD) +
                                        struct.pack("<H", 5) + b"Plain"), (b".COMMENTS", 0, ascii_value(b"x"))]))
write("eas_fuzz", "remove.bin", fea2list([(b".LONGNAME", 0, b"")]))
