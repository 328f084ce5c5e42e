#include "iconpreview.h"

#include "webaccess/QResourceIcon.h"

#include <QBuffer>
#include <QImageReader>

namespace veltrano::gui::rdwebaccess {

namespace {

// The colour depth the file states for the image. Qt's ICO reader hands out
// every image as 32-bit ARGB and tells the stored depth through the image
// format it reports.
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

} // namespace

QImage iconPreviewImage(const QByteArray& data, const char* format, QString* refusal)
{
    // Sizes first: nothing is decoded of data too large for an icon.
    const QString refused = veltrano::data::rdwebaccess::iconRefusal(data, format);
    if (refusal)
        *refusal = refused;
    if (!refused.isEmpty())
        return QImage();

    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);

    QImage chosen = reader.read();
    if (chosen.isNull())
        return chosen;

    int bestDepth = 0;
    int bestHeight = 0;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            continue;
        const QImage::Format reported = reader.imageFormat();
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        const int depth = storedDepth(reported, image);
        if (depth >= bestDepth && image.height() >= bestHeight) {
            chosen = image;
            bestDepth = depth;
            bestHeight = image.height();
        }
    }
    return chosen;
}

} // namespace veltrano::gui::rdwebaccess
