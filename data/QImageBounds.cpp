#include "QImageBounds.h"

#include <QCoreApplication>
#include <QPair>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace veltrano::data {

namespace {

using Outcome = ImageBounds::Outcome;

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QString boundsText(const char* text)
{
    return QCoreApplication::translate("QImageBounds", text);
}

quint32 bigEndian(const char* at)
{
    const auto* p = reinterpret_cast<const uchar*>(at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint32 littleEndian(const QByteArray& data, qint64 at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data.at(int(at + i)));
    return value;
}

QSize sizeOf(qint64 width, qint64 height)
{
    return QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
}

// What a walk found out about one picture. `problem` is empty while nothing
// beyond the limits was found.
struct Picture {
    BoundedImage image;
    QString problem;
};

// The bits a PNG pixel takes, 0 for a combination of colour type and bit
// depth the format does not have.
int pngBitsPerPixel(int colourType, int depth)
{
    auto depthIn = [depth](std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), depth) != allowed.end();
    };
    switch (colourType) {
    case 0: // grey
        return depthIn({1, 2, 4, 8, 16}) ? depth : 0;
    case 2: // RGB
        return depthIn({8, 16}) ? 3 * depth : 0;
    case 3: // palette
        return depthIn({1, 2, 4, 8}) ? depth : 0;
    case 4: // grey and alpha
        return depthIn({8, 16}) ? 2 * depth : 0;
    case 6: // RGBA
        return depthIn({8, 16}) ? 4 * depth : 0;
    default:
        return 0;
    }
}

// The PNG stream that starts at `at`, walked up to its IEND chunk (its end
// in `end`). False when the stream is cut or malformed: a chunk running past
// the data, a wrong CRC, a header that is not the first chunk or states an
// impossible picture, picture data split by other chunks or missing, or a
// critical chunk the format does not know (no decoder could show such a
// picture). Otherwise `picture` holds the signature and the kept chunks.
bool walkPng(const QByteArray& data, qint64 at, int maxSide, Picture* picture, qint64* end)
{
    if (data.size() - at < kPngSignature.size()
        || std::memcmp(data.constData() + at, kPngSignature.constData(), size_t(kPngSignature.size())) != 0)
        return false;
    QByteArray kept = kPngSignature;
    qint64 pos = at + kPngSignature.size();
    bool header = false;
    bool pictureDataSeen = false;
    bool pictureDataEnded = false;
    quint64 pictureData = 0;
    quint64 pictureDataBound = 0;
    for (;;) {
        if (data.size() - pos < 12)
            return false;
        const char* chunk = data.constData() + pos;
        const quint32 length = bigEndian(chunk);
        if (length > 0x7fffffffu || quint64(length) > quint64(data.size() - pos - 12))
            return false;
        const char* type = chunk + 4;
        for (int i = 0; i < 4; ++i) {
            const char c = type[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return false;
        }
        const char* body = type + 4;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(type), uInt(4 + length));
        if (crc != bigEndian(body + length))
            return false;
        const QByteArray name = QByteArray::fromRawData(type, 4);
        const QByteArray whole = QByteArray::fromRawData(chunk, int(12 + length));
        pos += 12 + qint64(length);

        if (!header) {
            if (name != "IHDR" || length != 13)
                return false;
            const quint32 width = bigEndian(body);
            const quint32 height = bigEndian(body + 4);
            const int depth = quint8(body[8]);
            const int colourType = quint8(body[9]);
            const int interlace = quint8(body[12]);
            const int bits = pngBitsPerPixel(colourType, depth);
            if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu || bits == 0
                || body[10] != 0 || body[11] != 0 || interlace > 1)
                return false;
            picture->image.size = sizeOf(width, height);
            if (width > quint32(maxSide) || height > quint32(maxSide))
                picture->problem = boundsText("The image of %1 x %2 pixels is larger than %3 x %3 pixels.")
                                       .arg(width)
                                       .arg(height)
                                       .arg(maxSide);
            pictureDataBound = pngWorstCompressedSize(width, height, bits, interlace == 1);
            header = true;
            kept += whole;
            continue;
        }
        if (name == "IDAT") {
            if (pictureDataEnded)
                return false;
            pictureDataSeen = true;
            pictureData += length;
            if (pictureData > pictureDataBound && picture->problem.isEmpty())
                picture->problem =
                    boundsText("The compressed image data is larger than an image of its size can need.");
            // Beyond the bound the chunks are only walked, not kept.
            if (picture->problem.isEmpty())
                kept += whole;
            continue;
        }
        if (pictureDataSeen)
            pictureDataEnded = true;
        if (name == "IHDR")
            return false;
        if (name == "IEND") {
            if (length != 0 || !pictureDataSeen)
                return false;
            kept += whole;
            *end = pos;
            if (picture->problem.isEmpty())
                picture->image.bytes = kept;
            picture->image.format = "png";
            return true;
        }
        if (name == "PLTE") {
            if (length == 0 || length > 3 * 256 || length % 3 != 0 || pictureDataSeen)
                return false;
            kept += whole;
            continue;
        }
        // The few fixed-size chunks that change how the picture looks; one
        // of another length is dropped, as decoders ignore it anyway.
        const bool fixedSize = (name == "gAMA" && length == 4) || (name == "cHRM" && length == 32)
            || (name == "sRGB" && length == 1) || (name == "pHYs" && length == 9)
            || (name == "tRNS" && length <= 256);
        if (fixedSize && !pictureDataSeen) {
            kept += whole;
            continue;
        }
        // Any other critical chunk is one no decoder knows.
        if (type[0] >= 'A' && type[0] <= 'Z')
            return false;
        // Text, colour profiles and anything else: dropped unread.
    }
}

// An ICO file of the one directory entry at `entry`, its data `bytes`.
QByteArray oneEntryIco(const QByteArray& data, qint64 entry, const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(22 + bytes.size());
    out.append(data.constData(), 4); // reserved, icon or cursor
    out.append("\x01\x00", 2);
    out.append(data.constData() + entry, 8);
    const quint32 length = quint32(bytes.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((length >> (8 * i)) & 0xff));
    out.append("\x16\x00\x00\x00", 4); // the data follows the entry
    return out + bytes;
}

// A bitmap entry of an ICO file: its header states the size (counting the
// mask in its height) and what follows it; `end` gets the end of the bytes
// it takes. False when the header is cut or states a palette larger than its
// bit depth has.
bool walkIcoBitmap(const QByteArray& data, qint64 at, quint32 directoryBits, int maxSide, Picture* picture,
                   qint64* end)
{
    if (data.size() - at < 40)
        return false;
    const quint32 headerSize = littleEndian(data, at, 4);
    const qint64 width = qAbs(qint64(qint32(littleEndian(data, at + 4, 4))));
    const qint64 height = qAbs(qint64(qint32(littleEndian(data, at + 8, 4)))) / 2;
    const quint32 statedBits = littleEndian(data, at + 14, 2);
    const quint32 bits = statedBits ? statedBits : directoryBits;
    const quint32 compression = littleEndian(data, at + 16, 4);
    const quint32 coloursUsed = littleEndian(data, at + 32, 4);
    if (headerSize < 40 || headerSize > 1024)
        return false;
    picture->image.size = sizeOf(width, height);
    picture->image.depth = int(std::min<quint32>(bits, 64));
    if (width > maxSide || height > maxSide) {
        picture->problem = boundsText("The image of %1 x %2 pixels is larger than %3 x %3 pixels.")
                               .arg(width)
                               .arg(height)
                               .arg(maxSide);
        *end = at + headerSize;
        return true;
    }
    qint64 palette = 0;
    if (bits <= 8) {
        const quint32 most = 1u << bits;
        if (coloursUsed > most)
            return false;
        palette = 4 * qint64(coloursUsed ? coloursUsed : most);
    }
    const qint64 masks = compression == 3 ? 12 : 0;
    const qint64 rowBytes = (width * qint64(bits) + 31) / 32 * 4;
    const qint64 maskRowBytes = (width + 31) / 32 * 4;
    const qint64 needed = qint64(headerSize) + masks + palette + height * (rowBytes + maskRowBytes);
    picture->image.bytes = data.mid(int(at), int(std::min<qint64>(needed, data.size() - at)));
    *end = at + picture->image.bytes.size();
    return true;
}

// The pictures of an ICO (or CUR) file. False when its directory or an
// entry is cut or malformed; `refusal` is set for a file that is readable
// but refused as a whole (too many entries, entries that overlap).
bool walkIco(const QByteArray& data, int maxSide, int maxImages, QVector<Picture>* pictures, QString* refusal)
{
    if (data.size() < 6 || littleEndian(data, 0, 2) != 0)
        return false;
    const quint32 kind = littleEndian(data, 2, 2);
    const int count = int(littleEndian(data, 4, 2));
    if ((kind != 1 && kind != 2) || count == 0 || 6 + 16 * qint64(count) > data.size())
        return false;
    if (count > maxImages) {
        *refusal = boundsText("The icon holds more than %1 images.").arg(maxImages);
        return true;
    }
    // The bytes each entry takes, to find entries that share them.
    QVector<QPair<qint64, qint64>> taken;
    taken.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * qint64(i);
        const qint64 offset = littleEndian(data, entry + 12, 4);
        if (offset > data.size() || data.size() - offset < 24)
            return false;
        Picture picture;
        qint64 end = 0;
        if (data.mid(int(offset), kPngSignature.size()) == kPngSignature) {
            if (!walkPng(data, offset, maxSide, &picture, &end))
                return false;
            // The header chunk follows the signature: width, height, bit
            // depth and colour type.
            const qint64 header = offset + kPngSignature.size() + 8;
            picture.image.depth =
                pngBitsPerPixel(quint8(data.at(int(header + 9))), quint8(data.at(int(header + 8))));
        } else if (!walkIcoBitmap(data, offset, littleEndian(data, entry + 6, 2), maxSide, &picture, &end)) {
            return false;
        }
        for (const auto& other : qAsConst(taken)) {
            if (offset < other.second && other.first < end) {
                *refusal = boundsText("The icon's images overlap: two entries share their bytes.");
                pictures->clear();
                return true;
            }
        }
        taken.append({offset, end});
        if (picture.problem.isEmpty())
            picture.image.bytes = oneEntryIco(data, entry, picture.image.bytes);
        picture.image.format = "ico";
        pictures->append(picture);
    }
    return true;
}

// A BMP file: its file header and the bitmap header after it (the short
// OS/2 form or a Windows one).
bool walkBmp(const QByteArray& data, int maxSide, Picture* picture)
{
    if (data.size() < 26 || !data.startsWith("BM"))
        return false;
    const quint32 headerSize = littleEndian(data, 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bits = 0;
    quint32 coloursUsed = 0;
    if (headerSize == 12) {
        width = littleEndian(data, 18, 2);
        height = littleEndian(data, 20, 2);
        bits = littleEndian(data, 24, 2);
    } else if (headerSize >= 40 && data.size() >= 14 + 40) {
        width = qAbs(qint64(qint32(littleEndian(data, 18, 4))));
        height = qAbs(qint64(qint32(littleEndian(data, 22, 4))));
        bits = littleEndian(data, 28, 2);
        coloursUsed = littleEndian(data, 46, 4);
    } else {
        return false;
    }
    if (width == 0 || height == 0 || bits == 0 || bits > 32 || (bits <= 8 && coloursUsed > (1u << bits)))
        return false;
    picture->image.size = sizeOf(width, height);
    if (width > maxSide || height > maxSide)
        picture->problem = boundsText("The image of %1 x %2 pixels is larger than %3 x %3 pixels.")
                               .arg(width)
                               .arg(height)
                               .arg(maxSide);
    else
        picture->image.bytes = data;
    picture->image.format = "bmp";
    return true;
}

// The format the first bytes tell, of those walked here; empty for any
// other.
QByteArray formatOf(const QByteArray& data)
{
    if (data.startsWith(kPngSignature))
        return "png";
    if (data.startsWith("BM"))
        return "bmp";
    if (data.startsWith(QByteArray("\0\0\1\0", 4)) || data.startsWith(QByteArray("\0\0\2\0", 4)))
        return "ico";
    return QByteArray();
}

} // namespace

quint64 pngWorstCompressedSize(quint32 width, quint32 height, int bitsPerPixel, bool interlaced)
{
    auto rows = [bitsPerPixel](quint64 columns, quint64 lines) {
        if (columns == 0 || lines == 0)
            return quint64(0);
        // Each row starts with its filter byte.
        return lines * (1 + (columns * quint64(bitsPerPixel) + 7) / 8);
    };
    quint64 raw = 0;
    if (!interlaced) {
        raw = rows(width, height);
    } else {
        // The seven passes of the interlaced layout: first column and row,
        // and the steps between them.
        static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : passes) {
            const quint64 columns = width > quint32(pass[0]) ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
            const quint64 lines = height > quint32(pass[1]) ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
            raw += rows(columns, lines);
        }
    }
    // Stored blocks add 5 bytes per block of at most 64 KB, fixed codes at
    // most a ninth bit per byte; the zlib header and checksum, and block
    // ends of an encoder that flushes often, stay within the last 1 KB.
    return raw + raw / 8 + 5 * (raw / 65535 + 1) + 1024;
}

ImageBounds boundImageData(const QByteArray& data, const char* format, int maxSide, int maxImages)
{
    ImageBounds bounds;
    const QByteArray named = QByteArray(format ? format : "").toLower();
    const QByteArray kind = named.isEmpty() ? formatOf(data) : named;

    QVector<Picture> pictures;
    QString refusal;
    bool readable = false;
    if (kind == "png") {
        Picture picture;
        qint64 end = 0;
        readable = walkPng(data, 0, maxSide, &picture, &end);
        pictures.append(picture);
    } else if (kind == "ico" || kind == "cur") {
        readable = walkIco(data, maxSide, maxImages, &pictures, &refusal);
    } else if (kind == "bmp") {
        Picture picture;
        readable = walkBmp(data, maxSide, &picture);
        pictures.append(picture);
    }
    if (!readable || (pictures.isEmpty() && refusal.isEmpty())) {
        bounds.outcome = Outcome::Unreadable;
        bounds.reason = kind.isEmpty() ? boundsText("The data is no PNG, ICO or BMP image.")
                                       : boundsText("The image data is cut or malformed.");
        return bounds;
    }
    if (!refusal.isEmpty()) {
        bounds.outcome = Outcome::Refused;
        bounds.reason = refusal;
        return bounds;
    }
    for (const Picture& picture : pictures) {
        if (!picture.problem.isEmpty()) {
            bounds.outcome = Outcome::Refused;
            bounds.reason = picture.problem;
            return bounds;
        }
    }
    bounds.outcome = Outcome::Fine;
    for (const Picture& picture : pictures)
        bounds.images.append(picture.image);
    return bounds;
}

} // namespace veltrano::data
