#pragma once

// The picture shown for an icon file: the resource editor's icon and the
// previews of the icon selector.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace veltrano::gui::rdwebaccess {

// Walks the images of the data in file order (the format recognised from
// the content, or the one named), chooses from their headers the last one
// whose colour depth and height are both at least those of the image chosen
// before it (the first image when no later one qualifies), and decodes only
// that one. A null image when the data holds no
// readable image, and for data refused before decoding: too large for an
// icon, or data that cannot be walked (iconRefusal of QResourceIcon.h; its
// reason in `refusal` when given).
QImage iconPreviewImage(const QByteArray& data, const char* format = nullptr, QString* refusal = nullptr);

} // namespace veltrano::gui::rdwebaccess
