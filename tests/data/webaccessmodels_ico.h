#pragma once

// Small ICO files built in memory: each image a solid colour, stored as an
// uncompressed bitmap of the given size and bit depth (8, 24 or 32). And
// icon bombs: a PNG header claiming a huge picture in a few bytes, a small
// PNG carrying text chunks that inflate to megabytes, alone or inside an ICO
// file.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <sys/resource.h>

namespace webaccessico {

// The most memory the process has held so far, in KB.
inline long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Image {
    int size;
    int bits;
    QColor colour;
};

inline void putLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// BITMAPINFOHEADER, palette (8 bits: entry 1 is the colour), colour rows
// bottom-up and an all-opaque AND mask; the header's height counts both.
inline QByteArray bitmap(const Image& image)
{
    const int size = image.size;
    const int rowBytes = ((size * image.bits + 31) / 32) * 4;
    const int maskRowBytes = ((size + 31) / 32) * 4;
    const int paletteEntries = image.bits <= 8 ? (1 << image.bits) : 0;
    const quint32 bgr = quint32(image.colour.blue()) | quint32(image.colour.green()) << 8
        | quint32(image.colour.red()) << 16;

    QByteArray out;
    putLE(out, 40, 4);
    putLE(out, quint32(size), 4);
    putLE(out, quint32(2 * size), 4);
    putLE(out, 1, 2);
    putLE(out, quint32(image.bits), 2);
    putLE(out, 0, 4);
    putLE(out, quint32((rowBytes + maskRowBytes) * size), 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    putLE(out, quint32(paletteEntries), 4);
    putLE(out, 0, 4);
    for (int i = 0; i < paletteEntries; ++i)
        putLE(out, i == 1 ? bgr : 0, 4);
    for (int y = 0; y < size; ++y) {
        QByteArray row;
        for (int x = 0; x < size; ++x) {
            if (image.bits == 32)
                putLE(row, bgr | 0xff000000u, 4);
            else if (image.bits == 24)
                putLE(row, bgr, 3);
            else
                row.append(char(1));
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        out.append(row);
    }
    out.append(QByteArray(maskRowBytes * size, '\0'));
    return out;
}

inline QByteArray ico(const QList<Image>& images)
{
    QList<QByteArray> bitmaps;
    for (const Image& image : images)
        bitmaps.append(bitmap(image));

    QByteArray out;
    putLE(out, 0, 2); // reserved
    putLE(out, 1, 2); // icon
    putLE(out, quint32(images.size()), 2);
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int n = 0; n < images.size(); ++n) {
        const Image& image = images.at(n);
        out.append(char(image.size >= 256 ? 0 : image.size)); // 0 means 256
        out.append(char(image.size >= 256 ? 0 : image.size));
        out.append(char(0)); // no colour count
        out.append(char(0));
        putLE(out, 1, 2);
        putLE(out, quint32(image.bits), 2);
        putLE(out, quint32(bitmaps.at(n).size()), 4);
        putLE(out, offset, 4);
        offset += quint32(bitmaps.at(n).size());
    }
    for (const QByteArray& b : bitmaps)
        out.append(b);
    return out;
}

inline void putBE(QByteArray& out, quint32 value)
{
    for (int i = 3; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

inline quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void pngChunk(QByteArray& out, const QByteArray& type, const QByteArray& data)
{
    putBE(out, quint32(data.size()));
    out.append(type + data);
    putBE(out, crc32(type + data));
}

// A PNG file of width x height 8-bit grey pixels whose compressed rows are
// cut short after the first: a correct header, so every reader believes the
// size, and a few hundred bytes in all.
inline QByteArray claimedPng(quint32 width, quint32 height)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBE(header, width);
    putBE(header, height);
    header.append(char(8)); // bit depth
    header.append(char(0)); // grey
    header.append(QByteArray(3, '\0'));
    pngChunk(out, "IHDR", header);
    // qCompress puts the length in front of the zlib stream.
    pngChunk(out, "IDAT", qCompress(QByteArray(int(qMin<quint32>(width, 4096)) + 1, '\0')).mid(4));
    pngChunk(out, "IEND", QByteArray());
    return out;
}

// A PNG file of one colour, as Qt writes it.
inline QByteArray png(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The chunks of a PNG file after its signature: offset, length and type.
struct PngChunk {
    int at;
    int length;
    QByteArray type;
};

inline QList<PngChunk> pngChunks(const QByteArray& png)
{
    QList<PngChunk> chunks;
    for (int at = 8; at + 12 <= png.size();) {
        const int length = int(quint8(png.at(at))) << 24 | int(quint8(png.at(at + 1))) << 16
            | int(quint8(png.at(at + 2))) << 8 | int(quint8(png.at(at + 3)));
        chunks.append({at, length, png.mid(at + 4, 4)});
        at += 12 + length;
    }
    return chunks;
}

// `png` with `count` compressed text chunks of `kind` ("zTXt" or "iTXt")
// after its header, each inflating to `inflated` bytes: every one small,
// together a few hundred megabytes or gigabytes for a decoder that reads
// them.
inline QByteArray pngWithTextChunks(const QByteArray& png, const QByteArray& kind, int count, int inflated)
{
    // keyword, NUL, then for iTXt the compression flag, method, and the empty
    // language tag and translated keyword; for zTXt the method.
    QByteArray body = kind == "iTXt" ? QByteArray("Comment\0\1\0\0\0", 12) : QByteArray("Comment\0\0", 9);
    // qCompress puts the length in front of the zlib stream.
    body += qCompress(QByteArray(inflated, 'A'), 9).mid(4);
    const int afterHeader = 8 + 12 + 13;
    QByteArray out = png.left(afterHeader);
    for (int i = 0; i < count; ++i)
        pngChunk(out, kind, body);
    return out + png.mid(afterHeader);
}

// `png` with the chunk of `type` replaced by `data` (its CRC made anew).
inline QByteArray pngWithChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data)
{
    for (const PngChunk& chunk : pngChunks(png)) {
        if (chunk.type == type) {
            QByteArray replaced;
            pngChunk(replaced, type, data);
            return png.left(chunk.at) + replaced + png.mid(chunk.at + 12 + chunk.length);
        }
    }
    return png;
}

// An ICO file of one entry holding `png`; its directory claims 256 x 256.
inline QByteArray icoWithPng(const QByteArray& png)
{
    QByteArray out;
    putLE(out, 0, 2);
    putLE(out, 1, 2);
    putLE(out, 1, 2);
    out.append(char(0));
    out.append(char(0));
    out.append(char(0));
    out.append(char(0));
    putLE(out, 1, 2);
    putLE(out, 32, 2);
    putLE(out, quint32(png.size()), 4);
    putLE(out, 22, 4);
    return out + png;
}

// An ICO file of two entries: the first holds `png`, the second (16 x 16 by
// its directory) points past the end of the file.
inline QByteArray icoWithBrokenSecondEntry(const QByteArray& png)
{
    const quint32 first = 6 + 2 * 16;
    QByteArray out;
    putLE(out, 0, 2);
    putLE(out, 1, 2);
    putLE(out, 2, 2);
    out.append(QByteArray(4, '\0')); // 256 x 256, no colour count
    putLE(out, 1, 2);
    putLE(out, 32, 2);
    putLE(out, quint32(png.size()), 4);
    putLE(out, first, 4);
    out.append(char(16));
    out.append(char(16));
    out.append(QByteArray(2, '\0'));
    putLE(out, 1, 2);
    putLE(out, 32, 2);
    putLE(out, 1024, 4);
    putLE(out, first + quint32(png.size()) + 4096, 4);
    return out + png;
}

// An ICO file whose `entries` directory entries all point at the one
// bitmap of `image`.
inline QByteArray icoWithSharedOffset(const Image& image, int entries)
{
    const QByteArray single = ico({image});
    const QByteArray entry = single.mid(6, 16);
    const quint32 offset = 6 + 16 * quint32(entries);
    QByteArray out;
    putLE(out, 0, 2);
    putLE(out, 1, 2);
    putLE(out, quint32(entries), 2);
    for (int n = 0; n < entries; ++n) {
        out.append(entry.left(12));
        putLE(out, offset, 4);
    }
    return out + single.mid(22);
}

// An ICO file of `entries` PNG entries nested in each other: each a PNG of
// `side` x `side` pixels of `colour` that carries the next one whole in a
// private chunk after its header. Every entry starts at an offset of its own
// and is a sound picture, but each shares its bytes with the ones around it.
inline QByteArray icoOfNestedPngs(int side, const QColor& colour, int entries)
{
    const QByteArray plain = png(side, side, colour);
    const int afterHeader = 8 + 12 + 13;
    QList<QByteArray> nested{plain};
    for (int n = 1; n < entries; ++n) {
        QByteArray outer = plain.left(afterHeader);
        pngChunk(outer, "prVt", nested.first());
        nested.prepend(outer + plain.mid(afterHeader));
    }
    quint32 offset = 6 + 16 * quint32(entries);
    QByteArray out;
    putLE(out, 0, 2);
    putLE(out, 1, 2);
    putLE(out, quint32(entries), 2);
    for (const QByteArray& entry : nested) {
        out.append(char(side < 256 ? side : 0));
        out.append(char(side < 256 ? side : 0));
        out.append(QByteArray(2, '\0'));
        putLE(out, 1, 2);
        putLE(out, 32, 2);
        putLE(out, quint32(entry.size()), 4);
        putLE(out, offset, 4);
        // The next entry starts inside this one, after its header chunk and
        // the private chunk's length and type.
        offset += quint32(afterHeader + 8);
    }
    return out + nested.first();
}

} // namespace webaccessico
