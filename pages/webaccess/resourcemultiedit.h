#pragma once

// Editing several resources at once. The merge fills one edit object from the
// selected resources: a field equal in all of them keeps its value, a field
// that differs gets its "different" marker. The resource editor shows the
// markers as mixed and writes them back untouched; after OK the write-back
// copies every field that is not at its marker into the selected resources
// and marks the resources it changes (lastUpdated 0).
//
// Markers: "<different options>" in texts, 2 in one-byte flags and in type,
// -1 in 16-bit options, 65535 in desktopwidth and desktopheight, 257 in
// iconType (with the bytes of "<different options>" as icon data when the
// data differ), and the one-entry list "<different options>" in
// accessControl.

#include "webaccess/QResourceData.h"

#include <QList>
#include <QString>

#include <string>

namespace veltrano::gui::rdwebaccess {

// The text that stands for a value that differs between merged resources.
inline QString differentOptions()
{
    return QStringLiteral("<different options>");
}
// The same as icon bytes.
inline std::string differentIconData()
{
    return std::string("<different options>");
}

constexpr quint8 kDifferentType = 2;
constexpr quint8 kDifferentFlag = 2;
constexpr qint16 kDifferentOption = -1;
constexpr qint32 kDifferentSize = 65535;
constexpr qint16 kDifferentIconType = 257;
// Combo entries that stand for a mixed 16-bit option carry this item data;
// stored into a 16-bit field it reads -1.
constexpr int kDifferentItemData = 65535;

} // namespace veltrano::gui::rdwebaccess

namespace veltrano::gui::webaccess {

// `edit` holds a field-by-field copy of the first of `resources`; the merge
// only lowers fields to their markers. With one resource nothing changes.
// With several, iconChanged starts false: the editor raises it only when the
// administrator picks a new icon for all of them.
void rdwaMergeResourcesForEdit(veltrano::data::rdwebaccess::QResourceData& edit,
                               const QList<veltrano::data::rdwebaccess::QResourceDataPtr>& resources);

// Writes the accepted edit object into the cached resources (through the
// shared pointers). Fields at their marker keep each resource's value. An
// access list that still holds the "<different options>" entry adds the other
// entries to each resource's own list; a list without it replaces every
// resource's list. iconChanged is only ever raised (a new icon chosen), never
// cleared, so a resource's pending icon change survives.
void rdwaApplyResourceMultiEdit(const veltrano::data::rdwebaccess::QResourceData& edit,
                                const QList<veltrano::data::rdwebaccess::QResourceDataPtr>& resources);

} // namespace veltrano::gui::webaccess
