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

// Qt's ICO reader hands out every image as 32-bit ARGB; the depth stored in
// the file is what the reader reports as the image's format.
int storedDepth(const QImageReader& reader, const QImage& image)
{
    const QImage::Format format = reader.imageFormat();
    if (format != QImage::Format_Invalid)
        return QImage::toPixelFormat(format).bitsPerPixel();
    return image.depth();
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

QString iconRefusal(const QByteArray& data, const char* format)
{
    if (data.size() > kMaxIconBytes)
        return refusalText("The icon data is larger than %1 KB.").arg(kMaxIconBytes / 1024);
    QVector<QSize> sizes;
    if (!iconImageSizes(data, format, &sizes))
        return QString();
    if (sizes.size() > kMaxIcoImages)
        return refusalText("The icon holds more than %1 images.").arg(kMaxIcoImages);
    for (const QSize& size : sizes) {
        if (!size.isValid())
            return refusalText("The size of the icon's image cannot be read.");
        if (size.width() > kMaxIconSide || size.height() > kMaxIconSide)
            return refusalText("The icon's image of %1 x %2 pixels is larger than %3 x %3 pixels.")
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxIconSide);
    }
    return QString();
}

QImage bestIcoImage(const QByteArray& icoData)
{
    if (!iconRefusal(icoData, "ICO").isEmpty())
        return QImage();
    QByteArray data = icoData;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, "ICO");

    QImage best;
    int bestDepth = -1;
    int bestHeight = -1;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            continue;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        const int depth = storedDepth(reader, image);
        if (depth > bestDepth || (depth == bestDepth && image.height() > bestHeight)) {
            best = image;
            bestDepth = depth;
            bestHeight = image.height();
        }
    }
    if (best.isNull() && count <= 0)
        best = reader.read();
    return best;
}

QImage standardResourceIcon(bool remoteApp)
{
    static const QImage desktop(QStringLiteral(":/icons/desktop"));
    static const QImage application(QStringLiteral(":/icons/remoteapp"));
    return remoteApp ? application : desktop;
}

ResourceIconImage resourceIconImage(qint32 iconType, const std::string& data)
{
    ResourceIconImage result;
    switch (iconType) {
    case 1:
        result.image = standardResourceIcon(false);
        break;
    case 2:
        result.image = standardResourceIcon(true);
        break;
    case 3:
        result.refused = !iconRefusal(bytesOf(data), "ICO").isEmpty();
        if (!result.refused)
            result.image = bestIcoImage(bytesOf(data));
        break;
    case 16:
    case 32:
    case 48:
    case 64:
    case 100:
    case 256: {
        result.refused = !iconRefusal(bytesOf(data), "PNG").isEmpty();
        if (!result.refused) {
            QByteArray bytes = bytesOf(data);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "PNG");
            reader.setAutoDetectImageFormat(false);
            result.image = reader.read();
        }
        break;
    }
    default:
        break;
    }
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

QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio)
{
    if (!hasIconPicture(resource.iconType()))
        return QVariant();
    QPixmap pixmap = QPixmap::fromImage(resource.iconImage());
    if (pixmap.isNull())
        return pixmap;

    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    pixmap.setDevicePixelRatio(ratio);
    const int side = static_cast<int>(32 * ratio);
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace veltrano::data::rdwebaccess
