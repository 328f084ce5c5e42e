#pragma once

// A group of the server's own user database: its name (while new), its
// description and its members. Member changes go into the group it is given
// at once, name and description on OK; the caller hands in a scratch group
// and adopts it only when the dialog is accepted.

#include "RejectedInput.h"
#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QDialog>
#include <QItemSelection>
#include <QList>

#include <memory>

namespace Ui {
class qvumGroupGui;
}

namespace veltrano::gui {
class FieldRefusals;
}

namespace veltrano::gui::qvusermanagement {

class qvumGroup : public QDialog
{
    Q_OBJECT

public:
    qvumGroup(veltrano::user::management::QQVGroup* group, bool isNew, QWidget* parent = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumGroup() override;

    Ui::qvumGroupGui* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void cancelInput();
    void addUser();
    void save();

    void checkInputUser(const QString& text);
    void updateUsersView();
    void userSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void removeUser();

private:
    std::unique_ptr<Ui::qvumGroupGui> m_ui;
    veltrano::user::management::QQVGroup* m_group;
    QList<veltrano::user::management::QQVUserPtr> m_members;
    veltrano::user::management::QQVUserModel* m_model = nullptr;
    veltrano::user::management::QQVUserFilterProxyModel* m_proxy = nullptr;
    bool m_isNew;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::qvusermanagement
