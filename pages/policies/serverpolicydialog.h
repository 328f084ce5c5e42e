#pragma once

// The editor of one server (resource authorization) policy: name,
// description, enabled state, the users and groups it applies to, the
// servers they may reach and the allowed ports. Used by the RD Gateway and
// the RD Web Client pages; it edits only the policy object it is given.

#include "RejectedInput.h"
#include "gateway/QPolicies.h"
#include "portvalidator.h"
#include "shownstringlistmodel.h"

#include <QDialog>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QItemSelection;
class QModelIndex;

namespace Ui {
class ResourceAuthorisationPolicy;
}

namespace veltrano::gui {

class RefusalLine;

class AddressList;

class ServerPolicyDialog : public QDialog
{
    Q_OBJECT

public:
    // With isNew the policy is first enabled. The object is written only when
    // the dialog is accepted.
    ServerPolicyDialog(QSharedPointer<veltrano::data::QServerPolicy> policy, bool isNew, QWidget* parent = nullptr,
                       Qt::WindowFlags f = Qt::WindowFlags());
    ~ServerPolicyDialog() override;

    Ui::ResourceAuthorisationPolicy* form() const { return m_ui.get(); }
    // Why OK is disabled (shown above the buttons); empty when the input is
    // valid.
    QString errorMessage() const { return m_errorMessage; }

    // Why a typed port list cannot be stored ("" when every entry is a port
    // from 1 to 65535, separated by ";"); an empty list is refused.
    static QString portListProblem(const QString& p_ports);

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
    void changedPorts();

private:
    void loadValuesFromPolicy();
    void showUserGroups();

    std::unique_ptr<Ui::ResourceAuthorisationPolicy> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
    QSharedPointer<veltrano::data::QServerPolicy> m_policy;
    ShownStringListModel m_userGroupModel;
    QString m_errorMessage;
    bool m_isNew = false;
    QStringList m_userGroups;
    // The server addresses (a child of the dialog).
    AddressList* m_computerIps = nullptr;
    // The custom port list as loaded ("" when another option was stored).
    QString m_loadedPorts;
    // The port option shown for the stored list.
    const QAbstractButton* m_shownPortOption = nullptr;
    PortValidator m_portValidator;
};

} // namespace veltrano::gui
