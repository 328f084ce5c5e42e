#include "iconpreview.h"

#include "webaccess/QResourceIcon.h"

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::IconImageHeader;

QImage iconPreviewImage(const QByteArray& data, const char* format, QString* refusal)
{
    // The data is walked first: nothing is decoded of data too large for an
    // icon or of data that cannot be walked, and of the rest only the image
    // chosen from the walked headers.
    const auto choose = [](const QVector<IconImageHeader>& headers) {
        int chosen = headers.isEmpty() ? -1 : 0;
        for (int i = 1; i < headers.size(); ++i) {
            const IconImageHeader& candidate = headers.at(i);
            if (candidate.depth >= headers.at(chosen).depth
                && candidate.size.height() >= headers.at(chosen).size.height())
                chosen = i;
        }
        return chosen;
    };
    return veltrano::data::rdwebaccess::decodeChosenIconImage(data, format, choose, refusal).image;
}

} // namespace veltrano::gui::rdwebaccess
