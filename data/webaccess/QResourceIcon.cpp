#include "webaccess/QResourceIcon.h"

#include "webaccess/QResourceData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>
#include <QVector>

#include <climits>

namespace veltrano::data::rdwebaccess {

namespace {

// An ICO file with more images than this is not an icon anyone made.
constexpr int kMaxIcoImages = 64;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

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

quint32 littleEndian(const QByteArray& data, int at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

quint32 bigEndian(const QByteArray& data, int at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

// The image sizes of an ICO file from its directory and the header each
// entry's data starts with (a bitmap header counts the mask in its height;
// an embedded PNG states its own size, whatever the directory says).
bool icoImageSizes(const QByteArray& data, QVector<QSize>* sizes)
{
    if (data.size() < 6 || littleEndian(data, 0, 2) != 0)
        return false;
    const quint32 kind = littleEndian(data, 2, 2);
    const int count = int(littleEndian(data, 4, 2));
    if ((kind != 1 && kind != 2) || count == 0 || 6 + 16 * count > data.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const int entry = 6 + 16 * i;
        const quint32 offset = littleEndian(data, entry + 12, 4);
        if (offset > quint32(data.size()) || data.size() - int(offset) < 24)
            return false;
        const int at = int(offset);
        if (data.mid(at, kPngSignature.size()) == kPngSignature) {
            sizes->append(QSize(int(qMin<quint32>(bigEndian(data, at + 16), INT_MAX)),
                                int(qMin<quint32>(bigEndian(data, at + 20), INT_MAX))));
        } else {
            const qint64 width = qint32(littleEndian(data, at + 4, 4));
            const qint64 height = qint32(littleEndian(data, at + 8, 4));
            sizes->append(QSize(int(qMin<qint64>(qAbs(width), INT_MAX)), int(qMin<qint64>(qAbs(height) / 2, INT_MAX))));
        }
    }
    return true;
}

QString refusalText(const char* text)
{
    return QCoreApplication::translate("QResourceIcon", text);
}

} // namespace

bool iconImageSizes(const QByteArray& data, const char* format, QVector<QSize>* sizes)
{
    sizes->clear();
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // ICO files: their own directory, also when the format is told by the
    // content.
    const QByteArray detected = format ? QByteArray(format) : QImageReader::imageFormat(&buffer);
    if (detected.compare("ICO", Qt::CaseInsensitive) == 0)
        return icoImageSizes(data, sizes);

    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    if (!reader.canRead())
        return false;
    sizes->append(reader.size());
    return true;
}

QString iconRefusal(const QByteArray& data, const char* format, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    if (data.size() > kMaxIconBytes)
        return refusalText("The icon data is larger than %1 KB.").arg(kMaxIconBytes / 1024);
    QVector<QSize> sizes;
    if (!iconImageSizes(data, format, &sizes) || sizes.isEmpty()) {
        if (unreadable)
            *unreadable = true;
        return refusalText("The sizes of the icon's images cannot be read.");
    }
    if (sizes.size() > kMaxIcoImages)
        return refusalText("The icon holds more than %1 images.").arg(kMaxIcoImages);
    for (const QSize& size : sizes) {
        if (!size.isValid())
            return refusalText("The size of the icon's image cannot be read.");
        if (!withinIconLimits(size))
            return refusalText("The icon's image of %1 x %2 pixels is larger than %3 x %3 pixels.")
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxIconSide);
    }
    return QString();
}

QVector<IconFileImage> decodeIconImages(const QByteArray& data, const char* format)
{
    QVector<IconFileImage> images;
    if (!iconRefusal(data, format).isEmpty())
        return images;
    QVector<QSize> sizes;
    if (!iconImageSizes(data, format, &sizes))
        return images;

    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return images;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    const bool ico = reader.format().compare("ico", Qt::CaseInsensitive) == 0;
    // Every image of an ICO file, as its directory lists them; the first of
    // any other file.
    if (ico && reader.imageCount() != sizes.size())
        return images;
    const int count = ico ? sizes.size() : 1;
    for (int i = 0; i < count; ++i) {
        if (ico && !reader.jumpToImage(i))
            return {};
        // What the reader would make: the size the headers stated, never
        // more. The reader's own figure comes from the directory entry (at
        // most 256), the stated one from the image's header.
        const QSize claimed = reader.size();
        if (!withinIconLimits(sizes.at(i)) || (claimed.isValid() && !withinIconLimits(claimed)))
            return {};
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

QImage bestIcoImage(const QByteArray& icoData)
{
    QImage best;
    int bestDepth = -1;
    int bestHeight = -1;
    for (const IconFileImage& candidate : decodeIconImages(icoData, "ICO")) {
        if (candidate.depth > bestDepth || (candidate.depth == bestDepth && candidate.image.height() > bestHeight)) {
            best = candidate.image;
            bestDepth = candidate.depth;
            bestHeight = candidate.image.height();
        }
    }
    return best;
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
    bool unreadable = false;
    if (!iconRefusal(bytesOf(data), format, &unreadable).isEmpty()) {
        result.refused = !unreadable;
        return result;
    }
    if (iconType == 3)
        result.image = bestIcoImage(bytesOf(data));
    else
        result.image = decodeIconImages(bytesOf(data), format).value(0).image;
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
