#pragma once

// The icon of a web-access resource as the resource list shows it.
//
// Icon data comes from the server (or an icon file) and is walked before
// anything is decoded (QImageBounds.h): a file beyond kMaxIconBytes, an image
// the file states to be wider or taller than kMaxIconSide pixels, and a PNG
// whose compressed picture data exceeds what its size can need are refused,
// so that a small file claiming a huge picture costs nothing; data that is
// cut, malformed or of another format than PNG, ICO or BMP is not decoded
// either. A decoder sees only the chunks a picture needs: text and other
// extra chunks of a PNG, alone or inside an ICO file, are dropped unread. A
// refused icon shows the standard picture of the resource's kind, unreadable
// data none; the bytes are kept as they are.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <string>

namespace veltrano::data::rdwebaccess {

// The largest icon the console decodes, in pixels per side, and the largest
// icon data, in bytes.
inline constexpr int kMaxIconSide = 256;
inline constexpr int kMaxIconBytes = 1024 * 1024;

// Empty when the data may be decoded; otherwise why not ("larger than 256 x
// 256 pixels", ...). Data that cannot be walked (cut, malformed, another
// format) is refused as well, since nothing then bounds what a decoder would
// make of it; `unreadable` tells that case apart (such data holds no picture
// the console shows).
QString iconRefusal(const QByteArray& data, const char* format, bool* unreadable = nullptr);

// One image of an icon file with the colour depth the file states for it.
struct IconFileImage {
    QImage image;
    int depth = 0;
};

// The images of the data in file order: every image of ICO data, the one
// image of a PNG or BMP (the format told by the content when `format` is
// null). The data is walked once; nothing is decoded of data iconRefusal
// refuses (its reason in `refusal` when given), and each decoded image's size
// is checked again: one larger than the limits ends the reading with an empty
// result. Images that fail to decode are left out.
QVector<IconFileImage> decodeIconImages(const QByteArray& data, const char* format, QString* refusal = nullptr);

// The size and colour depth an image of icon data states in its headers.
struct IconImageHeader {
    QSize size;
    int depth = 0;
};

// The one image of the data that `choose` picks from the walked headers (an
// index into them, -1 for none) decoded; nothing else of the data is
// decoded. A null image for data iconRefusal refuses (its reason in
// `refusal` when given), and when the chosen image fails to decode.
IconFileImage decodeChosenIconImage(const QByteArray& data, const char* format,
                                    const std::function<int(const QVector<IconImageHeader>&)>& choose,
                                    QString* refusal = nullptr);

// The most the icons of one reply may cost to decode together, in bytes:
// the bytes handed to the decoder and the pixels it makes (4 bytes each).
inline constexpr qint64 kMaxReplyIconDecodeBytes = 64 * 1024 * 1024;

// What is left of that for one reply, shared by the resources that came
// with it. Used on the GUI thread only.
class IconDecodeBudget {
public:
    explicit IconDecodeBudget(qint64 bytes = kMaxReplyIconDecodeBytes);
    // Takes `bytes` if that much is left; false (nothing taken) otherwise.
    bool take(qint64 bytes);
    qint64 remaining() const { return m_remaining; }

private:
    qint64 m_remaining;
};

// The standard picture of a desktop or a remote application.
QImage standardResourceIcon(bool remoteApp);

struct ResourceIconImage {
    QImage image;
    bool refused = false;
};

// True for the icon types that have a picture: 1 and 2 (the standard
// pictures), 3 (ICO data) and the PNG sizes 16, 32, 48, 64, 100 and 256.
bool hasIconPicture(qint32 iconType);

// The data of an icon of the given type is refused before decoding (too large
// for an icon); false for the types without data.
bool resourceIconRefused(qint32 iconType, const std::string& data);

// The picture of an icon of the given type and data: the standard pictures
// for types 1 and 2, the best image of ICO data for 3 (chosen from the
// headers, only it decoded), the PNG data for the PNG types; a null image
// for any other type and for data that cannot be read; refused (and a null
// image) for data iconRefusal refuses, and for an image whose decoding the
// budget of its reply (when given) no longer covers.
ResourceIconImage resourceIconImage(qint32 iconType, const std::string& data, IconDecodeBudget* budget = nullptr);

// The image as the resource list shows it: fitted into 32 x 32 logical
// pixels at the device pixel ratio. A null image gives an empty pixmap.
QPixmap resourceListPixmap(const QImage& image, qreal devicePixelRatio);

} // namespace veltrano::data::rdwebaccess
