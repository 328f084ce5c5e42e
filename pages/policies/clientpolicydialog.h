#pragma once

// The editor of one client (connection authorization) policy: name, enabled
// state, the users and groups it admits, the client addresses they may come
// from and the device redirection. Used by the RD Gateway and the RD Web
// Client pages; it edits only the policy object it is given.

#include "RejectedInput.h"
#include "gateway/QPolicies.h"
#include "shownstringlistmodel.h"

#include <QDialog>
#include <QSharedPointer>
#include <QStringList>

#include <memory>

class QItemSelection;
class QModelIndex;

namespace Ui {
class ConnectionAuthorisationPolicy;
}

namespace veltrano::gui {

class RefusalLine;

class AddressList;

class ClientPolicyDialog : public QDialog
{
    Q_OBJECT

public:
    // With isNew the policy first gets the defaults of a new policy (enabled,
    // password, redirection of all devices). The object is written only when
    // the dialog is accepted.
    ClientPolicyDialog(QSharedPointer<veltrano::data::QClientPolicy> policy, bool isNew, QWidget* parent = nullptr,
                       Qt::WindowFlags f = Qt::WindowFlags());
    ~ClientPolicyDialog() override;

    Ui::ConnectionAuthorisationPolicy* form() const { return m_ui.get(); }
    // Why OK is disabled (shown above the buttons); empty when the input is
    // valid.
    QString errorMessage() const { return m_errorMessage; }

public slots:
    void accept() override;
    void reject() override;

private slots:
    void addUserGroup();
    void removeUserGroup();
    void selectionChangedUserGroup(const QItemSelection& p_selection);
    void checkConstraints();
    void computerGroupDC(const QModelIndex& p_index);
    void saveValuesToPolicy();
    void updateSummary();
    void deviceRedirection();

private:
    void loadValuesFromPolicy();
    // The method boxes still show what was loaded.
    bool methodsUnedited() const;
    void showUserGroups();

    std::unique_ptr<Ui::ConnectionAuthorisationPolicy> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
    QSharedPointer<veltrano::data::QClientPolicy> m_policy;
    // The client addresses (a child of the dialog).
    AddressList* m_computerGroups = nullptr;
    QStringList m_userGroups;
    ShownStringListModel m_userGroupModel;
    QString m_errorMessage;
    bool m_isNew = false;
    bool m_loadedPassword = false;
    bool m_loadedSmartCard = false;
};

} // namespace veltrano::gui
