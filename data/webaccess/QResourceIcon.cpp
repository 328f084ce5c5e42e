#include "webaccess/QResourceIcon.h"

#include "QImageBounds.h"
#include "webaccess/QResourceData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>
#include <QVector>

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

// The walked images decoded, each from the bytes the walk kept of it.
QVector<IconFileImage> decodeBounded(const ImageBounds& bounds)
{
    QVector<IconFileImage> images;
    if (bounds.outcome != ImageBounds::Outcome::Fine)
        return images;
    for (const BoundedImage& bounded : bounds.images) {
        QBuffer buffer;
        buffer.setData(bounded.bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            return {};
        QImageReader reader(&buffer, bounded.format);
        reader.setAutoDetectImageFormat(false);
        const QImage::Format reported = reader.imageFormat();
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        if (!withinIconLimits(image.size()))
            return {};
        images.append({image, storedDepth(reported, image)});
    }
    return images;
}

// The image of the greatest colour depth, among those the tallest; the
// first of equals.
QImage bestImage(const QVector<IconFileImage>& images)
{
    QImage best;
    int bestDepth = -1;
    int bestHeight = -1;
    for (const IconFileImage& candidate : images) {
        if (candidate.depth > bestDepth || (candidate.depth == bestDepth && candidate.image.height() > bestHeight)) {
            best = candidate.image;
            bestDepth = candidate.depth;
            bestHeight = candidate.image.height();
        }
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

QImage bestIcoImage(const QByteArray& icoData)
{
    return bestImage(decodeIconImages(icoData, "ICO"));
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

ResourceIconImage resourceIconImage(qint32 iconType, const std::string& data)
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
    const QVector<IconFileImage> images = decodeBounded(bounds);
    result.image = iconType == 3 ? bestImage(images) : images.value(0).image;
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

QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio)
{
    if (!hasIconPicture(resource.iconType()))
        return QVariant();
    return resource.iconPixmap(devicePixelRatio);
}

} // namespace veltrano::data::rdwebaccess
