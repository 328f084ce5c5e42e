#pragma once

// File names for the RDP files of exported resources.

#include <QSet>
#include <QString>

namespace veltrano::gui::webaccess {

// The title without line feeds, carriage returns and tabs; nothing else
// changes. The name proposed when one resource is exported.
QString getFilenameNormalized(const QString& text);

// The file name (with ".rdp") of one resource in an export into a chosen
// directory. The name never leaves the directory: "/" and "\" become "_",
// leading dots become "_" (no ".", ".." or hidden file), an empty title
// becomes "unnamed". A name already in `taken` (compared ignoring case) gets
// a number: "title (2).rdp", "title (3).rdp", ...; the result is added to
// `taken`.
QString rdpExportFileName(const QString& title, QSet<QString>& taken);

} // namespace veltrano::gui::webaccess
