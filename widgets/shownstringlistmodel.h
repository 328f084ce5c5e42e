#pragma once

// A list of texts as a list view shows them: the display role gives each
// text as a cell shows it (its start and "…" past what any cell
// holds, so that a text of megabytes is never laid out whole), while the
// edit role and stringList() keep the texts whole, as stored.

#include <QStringListModel>

namespace veltrano::gui {

class ShownStringListModel : public QStringListModel
{
    Q_OBJECT

public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace veltrano::gui
