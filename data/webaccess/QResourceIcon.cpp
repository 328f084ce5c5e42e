#include "webaccess/QResourceIcon.h"

#include "webaccess/QResourceData.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

namespace veltrano::data::rdwebaccess {

namespace {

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
    return QByteArray(data.data(), static_cast<int>(data.size()));
}

} // namespace

QImage bestIcoImage(const QByteArray& icoData)
{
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

QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio)
{
    QPixmap pixmap;
    switch (resource.iconType()) {
    case 1:
        pixmap.load(QStringLiteral(":/icons/desktop"));
        break;
    case 2:
        pixmap.load(QStringLiteral(":/icons/remoteapp"));
        break;
    case 3:
        pixmap = QPixmap::fromImage(bestIcoImage(bytesOf(resource.iconData())));
        break;
    case 16:
    case 32:
    case 48:
    case 64:
    case 100:
    case 256: {
        const std::string& data = resource.iconData();
        pixmap.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<uint>(data.size()), "PNG");
        break;
    }
    default:
        return QVariant();
    }
    if (pixmap.isNull())
        return pixmap;

    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    pixmap.setDevicePixelRatio(ratio);
    const int side = static_cast<int>(32 * ratio);
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace veltrano::data::rdwebaccess
