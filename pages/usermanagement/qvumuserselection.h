#pragma once

// Searches the cached users of the server's own user database by name and
// hands back the uid of the one chosen. Users marked deleted are listed too.

#include "usermanagement/QUserDatabaseModels.h"

#include <QDialog>
#include <QItemSelection>

#include <memory>

class QSortFilterProxyModel;

namespace Ui {
class qvumUserSelectionGui;
}

namespace veltrano::gui::qvusermanagement {

class qvumUserSelection : public QDialog
{
    Q_OBJECT

public:
    explicit qvumUserSelection(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumUserSelection() override;

    // The chosen user's uid after Accepted; 0 before.
    int selectedUid() const { return m_selectedUid; }

    Ui::qvumUserSelectionGui* form() const { return m_ui.get(); }

private slots:
    void cancel();
    void search();

    void save();
    void doubleSelected();
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    std::unique_ptr<Ui::qvumUserSelectionGui> m_ui;
    int m_selectedUid = 0;
    veltrano::user::management::QQVUserModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
};

} // namespace veltrano::gui::qvusermanagement
