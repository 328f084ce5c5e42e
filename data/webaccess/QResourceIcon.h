#pragma once

// The icon of a web-access resource as the resource list shows it.

#include <QByteArray>
#include <QImage>
#include <QVariant>

namespace veltrano::data::rdwebaccess {

class QResourceData;

// The best image of an ICO file: the one of the greatest colour depth (as the
// file's directory states it), among those the tallest; the first of equals.
// A null image when the data holds no readable image.
QImage bestIcoImage(const QByteArray& icoData);

// The resource's icon as a pixmap scaled to fit 32 x 32 logical pixels at the
// given device pixel ratio: the standard desktop or remote-application image,
// the PNG or ICO data the resource carries, or an invalid QVariant for any
// other icon type. Unreadable data gives an empty pixmap.
QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio);

} // namespace veltrano::data::rdwebaccess
