#pragma once

// A byte count of a connection as the monitoring details show it.

#include <QString>
#include <QtGlobal>

namespace veltrano::gui {

// Whole kibibytes up to 1024 KB ("0 KB", "1024 KB"), then whole mebibytes up
// to 1024 MB ("1 MB"), then gibibytes with two truncated decimals
// ("1.50 GB"). Works on the full 64-bit count.
QString getBytesInText(quint64 p_size);

} // namespace veltrano::gui
