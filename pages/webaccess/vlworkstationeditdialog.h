#pragma once

// The editor of one workstation agent: switch, host and port, the account
// the server connects with, the RD Gateway server in between and the RD Web
// Access users and groups that may use the workstation. It closes with
// success only through "Test and Save": the server tests the connection with
// the form's values first, and only a passed test (or "Save Anyway" after a
// failed deferred one) writes the form into the agent.
//
// The agent record carries the password: it goes to the server inside the
// test call and the web-access save only, and is never logged.

#include "shownstringlistmodel.h"

#include <QDialog>
#include <QItemSelection>
#include <QString>

#include <memory>

namespace Ui {
class VLWorkStationDialog;
}

namespace veltrano::data::rdwebaccess {
class QVLWSAgentData;
}

namespace veltrano::gui {
class RejectedInput;
}

namespace veltrano::gui::rdwebaccess {

class RefusalLine;

class VLWorkstationEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The port a new agent starts with.
    static constexpr int kDefaultAgentPort = 33333;
    // The well-known account a new agent is offered to: the built-in Users
    // group.
    static constexpr int kWellKnownBuiltinUsers = 27;
    // The gateway choice that lets the server pick.
    static constexpr const char* kAutomaticGateway = "AUTOMATIC";

    // isNew: writes the new-agent defaults into the agent before showing it.
    VLWorkstationEditDialog(veltrano::data::rdwebaccess::QVLWSAgentData* agent, bool isNew,
                            QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~VLWorkstationEditDialog() override;

private slots:
    // Saves the form without a connection test (no widget uses it).
    void save();

    void addUserGroup();
    void removeUserGroup();
    void selectionChangedUserGroup(QItemSelection p_selection);
    void gsCurrentIndexChanged(int p_index);
    void testSave();
    void editPassword();
    void updateLastError(QString p_error);
    void usernameEdited(QString p_text);

private:
    bool checkInput();
    // The form's host, port, account, password and switch; false (nothing
    // further copied) when the port is no port number.
    bool copyFormToAgent(veltrano::data::rdwebaccess::QVLWSAgentData* target);
    void fillGatewayServerComboBox();
    // Asks whether to go on without any user or group; true to go on.
    bool confirmEmptyAccessList();
    void showAccessList();

    std::unique_ptr<Ui::VLWorkStationDialog> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // The reasons on their fields (a child of the dialog).
    RejectedInput* m_fieldReasons = nullptr;
    veltrano::data::rdwebaccess::QVLWSAgentData* m_agent;
    ShownStringListModel m_userGroupModel;
    bool m_isNew;
    // The host, port and user name as the agent came.
    QString m_storedHost;
    QString m_storedPort;
    QString m_storedUser;
};

} // namespace veltrano::gui::rdwebaccess
