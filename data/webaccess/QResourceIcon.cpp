#include "webaccess/QResourceIcon.h"

#include "QImageBounds.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>
#include <QVector>

#include <functional>

namespace veltrano::data::rdwebaccess {

namespace {

// An ICO file with more images than this is not an icon anyone made.
constexpr int kMaxIcoImages = 64;

// The colour depth the file states for the reader's current image. Qt's ICO
// reader hands out every image as 32-bit ARGB and tells the stored depth
// through the image format it reports (RGB32 for 24 bits).
int storedDepth(QImage::Format reported, const QImage& image)
{
    switch (reported) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        return 8;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        return 24;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 32;
    default:
        return image.depth();
    }
}

bool withinIconLimits(const QSize& size)
{
    return size.isValid() && size.width() <= kMaxIconSide && size.height() <= kMaxIconSide;
}

QByteArray bytesOf(const std::string& data)
{
    return QByteArray::fromRawData(data.data(), static_cast<int>(data.size()));
}

// The one walk of icon data: its byte budget, then its structure.
ImageBounds boundIconData(const QByteArray& data, const char* format)
{
    if (data.size() > kMaxIconBytes) {
        ImageBounds bounds;
        bounds.outcome = ImageBounds::Outcome::Refused;
        bounds.reason = QCoreApplication::translate("QResourceIcon", "The icon data is larger than %1 KB.")
                            .arg(kMaxIconBytes / 1024);
        return bounds;
    }
    return boundImageData(data, format, kMaxIconSide, kMaxIcoImages);
}

// One walked image decoded from the bytes the walk kept of it; a null image
// when it fails to decode or comes out larger than its header said.
IconFileImage decodeOne(const BoundedImage& bounded, bool* tooLarge = nullptr)
{
    QBuffer buffer;
    buffer.setData(bounded.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, bounded.format);
    reader.setAutoDetectImageFormat(false);
    const QImage::Format reported = reader.imageFormat();
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!withinIconLimits(image.size())) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    return {image, storedDepth(reported, image)};
}

// The walked images decoded, each from the bytes the walk kept of it.
QVector<IconFileImage> decodeBounded(const ImageBounds& bounds)
{
    QVector<IconFileImage> images;
    if (bounds.outcome != ImageBounds::Outcome::Fine)
        return images;
    for (const BoundedImage& bounded : bounds.images) {
        bool tooLarge = false;
        const IconFileImage decoded = decodeOne(bounded, &tooLarge);
        // Larger than stated: nothing of the data is shown.
        if (tooLarge)
            return {};
        if (!decoded.image.isNull())
            images.append(decoded);
    }
    return images;
}

QVector<IconImageHeader> headersOf(const ImageBounds& bounds)
{
    QVector<IconImageHeader> headers;
    headers.reserve(bounds.images.size());
    for (const BoundedImage& bounded : bounds.images)
        headers.append({bounded.size, bounded.depth});
    return headers;
}

// The image of the greatest stated colour depth, among those the tallest;
// the first of equals. -1 for none.
int deepestTallest(const QVector<IconImageHeader>& headers)
{
    int best = -1;
    for (int i = 0; i < headers.size(); ++i) {
        const IconImageHeader& candidate = headers.at(i);
        if (best < 0 || candidate.depth > headers.at(best).depth
            || (candidate.depth == headers.at(best).depth && candidate.size.height() > headers.at(best).size.height()))
            best = i;
    }
    return best;
}

} // namespace

QString iconRefusal(const QByteArray& data, const char* format, bool* unreadable)
{
    const ImageBounds bounds = boundIconData(data, format);
    if (unreadable)
        *unreadable = bounds.outcome == ImageBounds::Outcome::Unreadable;
    return bounds.reason;
}

QVector<IconFileImage> decodeIconImages(const QByteArray& data, const char* format, QString* refusal)
{
    const ImageBounds bounds = boundIconData(data, format);
    if (refusal)
        *refusal = bounds.reason;
    return decodeBounded(bounds);
}

IconFileImage decodeChosenIconImage(const QByteArray& data, const char* format,
                                    const std::function<int(const QVector<IconImageHeader>&)>& choose,
                                    QString* refusal)
{
    const ImageBounds bounds = boundIconData(data, format);
    if (refusal)
        *refusal = bounds.reason;
    if (bounds.outcome != ImageBounds::Outcome::Fine)
        return {};
    const int chosen = choose(headersOf(bounds));
    if (chosen < 0 || chosen >= bounds.images.size())
        return {};
    return decodeOne(bounds.images.at(chosen));
}

IconDecodeBudget::IconDecodeBudget(qint64 bytes)
    : m_remaining(bytes)
{
}

bool IconDecodeBudget::take(qint64 bytes)
{
    if (bytes > m_remaining)
        return false;
    m_remaining -= bytes;
    return true;
}

QImage standardResourceIcon(bool remoteApp)
{
    static const QImage desktop(QStringLiteral(":/icons/desktop"));
    static const QImage application(QStringLiteral(":/icons/remoteapp"));
    return remoteApp ? application : desktop;
}

namespace {

// The format of the icon data of a type, null for the standard pictures and
// the types without a picture.
const char* iconDataFormat(qint32 iconType)
{
    switch (iconType) {
    case 3:
        return "ICO";
    case 16:
    case 32:
    case 48:
    case 64:
    case 100:
    case 256:
        return "PNG";
    default:
        return nullptr;
    }
}

} // namespace

bool resourceIconRefused(qint32 iconType, const std::string& data)
{
    const char* format = iconDataFormat(iconType);
    if (!format)
        return false;
    bool unreadable = false;
    return !iconRefusal(bytesOf(data), format, &unreadable).isEmpty() && !unreadable;
}

ResourceIconImage resourceIconImage(qint32 iconType, const std::string& data, IconDecodeBudget* budget)
{
    ResourceIconImage result;
    if (iconType == 1 || iconType == 2) {
        result.image = standardResourceIcon(iconType == 2);
        return result;
    }
    const char* format = iconDataFormat(iconType);
    if (!format)
        return result;
    // Data that cannot be read holds no picture; data too large for an icon
    // is refused. Neither is decoded.
    const ImageBounds bounds = boundIconData(bytesOf(data), format);
    if (bounds.outcome != ImageBounds::Outcome::Fine) {
        result.refused = bounds.outcome == ImageBounds::Outcome::Refused;
        return result;
    }
    // One image is decoded: the one chosen from the walked headers.
    const int chosen = iconType == 3 ? deepestTallest(headersOf(bounds)) : 0;
    if (chosen < 0 || chosen >= bounds.images.size())
        return result;
    const BoundedImage& bounded = bounds.images.at(chosen);
    // What the decoder is given and what it makes of it count against the
    // budget of the reply the icon came with.
    const qint64 cost = qint64(bounded.bytes.size()) + 4 * qint64(bounded.size.width()) * bounded.size.height();
    if (budget && !budget->take(cost)) {
        result.refused = true;
        return result;
    }
    result.image = decodeOne(bounded).image;
    return result;
}

bool hasIconPicture(qint32 iconType)
{
    switch (iconType) {
    case 1:
    case 2:
    case 3:
    case 16:
    case 32:
    case 48:
    case 64:
    case 100:
    case 256:
        return true;
    default:
        return false;
    }
}

QPixmap resourceListPixmap(const QImage& image, qreal devicePixelRatio)
{
    if (image.isNull())
        return QPixmap();
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = static_cast<int>(32 * ratio);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace veltrano::data::rdwebaccess
