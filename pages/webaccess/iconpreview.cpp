#include "iconpreview.h"

#include "webaccess/QResourceIcon.h"

namespace veltrano::gui::rdwebaccess {

QImage iconPreviewImage(const QByteArray& data, const char* format, QString* refusal)
{
    // The data is walked first: nothing is decoded of data too large for an
    // icon or of data that cannot be walked.
    QImage chosen;
    int bestDepth = 0;
    int bestHeight = 0;
    for (const auto& candidate : veltrano::data::rdwebaccess::decodeIconImages(data, format, refusal)) {
        if (chosen.isNull() || (candidate.depth >= bestDepth && candidate.image.height() >= bestHeight)) {
            chosen = candidate.image;
            bestDepth = candidate.depth;
            bestHeight = candidate.image.height();
        }
    }
    return chosen;
}

} // namespace veltrano::gui::rdwebaccess
