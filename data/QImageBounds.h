#pragma once

// Image data from elsewhere (the server, a file) walked before any decoder
// sees it, so that what a decoder is given costs no more than its stated
// picture size can need.
//
// The walk reads each header once and needs no decompression. It yields, per
// picture, the bytes a decoder may be given and the reader to give them to:
// - PNG: the chunk list is walked and its CRCs checked; only the chunks a
//   picture needs are kept (IHDR, PLTE, tRNS, IDAT, IEND and the fixed-size
//   gAMA, cHRM, sRGB, pHYs); text, profiles and any other ancillary chunk are
//   dropped, so no decoder inflates them. The compressed picture data (IDAT)
//   may not exceed what the stated size needs at worst.
// - ICO (and CUR): the directory and the header each entry starts with; an
//   entry holding a PNG is walked as above, a bitmap entry is cut to the
//   bytes its header needs. Each picture is handed on as an ICO file of that
//   one entry, with the size and colour depth its header states, so that a
//   caller can choose the one picture to decode. Entries whose bytes
//   overlap (two entries at one offset, say) are refused: each stands for a
//   picture of its own.
// - BMP: the file and bitmap headers; the palette may hold no more colours
//   than the bit depth has.
// Any other format is refused before decoding.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVector>

namespace veltrano::data {

// One picture of image data as a decoder may see it.
struct BoundedImage {
    QByteArray bytes;  // what to decode
    QByteArray format; // the reader to decode it with ("png", "ico", "bmp")
    QSize size;        // as the picture's own header states it
    int depth = 0;     // bits per pixel as the header states it (ICO entries)
};

struct ImageBounds {
    enum class Outcome {
        Fine,       // every picture may be decoded
        Refused,    // readable, but beyond the limits (`reason` says which)
        Unreadable, // cut, malformed or of a format not read here
    };
    Outcome outcome = Outcome::Unreadable;
    QString reason; // translated; empty when Fine
    QVector<BoundedImage> images;
};

// Walks `data` of the named format ("PNG", "ICO", "BMP", any case), or of the
// format its first bytes tell when `format` is null or empty. A picture wider
// or taller than `maxSide` pixels, and more than `maxImages` pictures, are
// refused. The images are filled only when the outcome is Fine.
ImageBounds boundImageData(const QByteArray& data, const char* format, int maxSide, int maxImages);

// The most compressed bytes a PNG picture of the stated size and pixel
// layout may need: its filtered rows (interlaced or not) stored by the
// costliest encoding a sensible encoder makes.
quint64 pngWorstCompressedSize(quint32 width, quint32 height, int bitsPerPixel, bool interlaced);

} // namespace veltrano::data
