#include "vlworkstationeditdialog.h"
#include "storedtext.h"

#include "ui_vlworkstationeditdialog.h"
#include "servertext.h"

#include "RejectedInput.h"
#include "editorsupport.h"
#include "inputchecks.h"
#include "gatewayservereditdialog.h"
#include "vlworkstationprogressdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "usergroupselectiondialog.h"
#include "webaccess/QServerData.h"
#include "webaccess/QVLWSAgentData.h"
#include "dialogflags.h"

#include <QMessageBox>
#include <QSignalBlocker>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QGatewayServerDataPtr;
using veltrano::data::rdwebaccess::QVLWSAgentData;
using veltrano::data::rdwebaccess::QVLWSAgentDataPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Items of the gateway choice before the servers.
constexpr int kAddNewGateway = 0;
constexpr int kNoGateway = 1;
constexpr int kAutomatic = 2;

bool checkFilled(QLineEdit* edit, QLabel* label)
{
    const bool valid = !edit->text().trimmed().isEmpty();
    markLabel(label, valid);
    return valid;
}

} // namespace

VLWorkstationEditDialog::VLWorkstationEditDialog(QVLWSAgentData* agent, bool isNew, QWidget* parent,
                                                 Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::VLWorkStationDialog>())
    , m_agent(agent)
    , m_isNew(isNew)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // Says why OK or the test was refused; both stay on and check again.
    m_refusal = std::make_unique<RefusalLine>(this);
    m_fieldReasons = new RejectedInput(this);
    connect(m_ui->testsaveButton, &QPushButton::clicked, this, &VLWorkstationEditDialog::testSave);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLWorkstationEditDialog::reject);

    // Stored texts longer than the fields take when typed come back whole.
    showStoredText(m_ui->hostEdit, m_agent->host());
    m_storedHost = m_agent->host();
    if (m_isNew) {
        m_agent->setPort(kDefaultAgentPort);
        m_agent->setEnabled(true);
        // The built-in Users group as the server names it; no entry when it
        // names none.
        const QString users = AppContextQuorvaneAdmin::instance()->rdwaResolveWellKnownSid(kWellKnownBuiltinUsers);
        m_agent->setAccessControl(users.trimmed().isEmpty() ? QStringList() : QStringList{users});
        m_ui->passwordStackedWidget->setCurrentIndex(0);
        m_agent->setHasPassword(true);
    } else {
        m_ui->passwordStackedWidget->setCurrentIndex(1);
    }

    showStoredText(m_ui->portEdit, QString::number(m_agent->port()));
    m_storedPort = m_ui->portEdit->text();
    showStoredText(m_ui->userNameEdit, m_agent->username());
    m_storedUser = m_agent->username();
    showStoredText(m_ui->passwordEdit, m_agent->password());
    m_ui->VLWSEnabledCheckBox->setChecked(m_agent->enabled());
    m_userGroupModel.setStringList(m_agent->accessControl());
    m_ui->userGroupList->setModel(&m_userGroupModel);

    connect(m_ui->userGroupAddGroup, &QPushButton::clicked, this, &VLWorkstationEditDialog::addUserGroup);
    connect(m_ui->userGroupRemoveGroup, &QPushButton::clicked, this, &VLWorkstationEditDialog::removeUserGroup);
    connect(m_ui->passwordEditButton, &QPushButton::clicked, this, &VLWorkstationEditDialog::editPassword);
    connect(m_ui->userGroupList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) { selectionChangedUserGroup(selected); });
    connect(m_ui->userNameEdit, &QLineEdit::textEdited, this, &VLWorkstationEditDialog::usernameEdited);
    connect(m_ui->gatewayServerComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VLWorkstationEditDialog::gsCurrentIndexChanged);
    m_ui->userGroupRemoveGroup->setEnabled(false);

    updateLastError(m_agent->lastError());
    fillGatewayServerComboBox();
}

VLWorkstationEditDialog::~VLWorkstationEditDialog() = default;

void VLWorkstationEditDialog::fillGatewayServerComboBox()
{
    QComboBox* combo = m_ui->gatewayServerComboBox;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(tr("add new Gateway Server"), QString());
    combo->addItem(tr("none"), QString());
    combo->addItem(tr("automatic"), QString::fromLatin1(kAutomaticGateway));
    combo->setCurrentIndex(kNoGateway);
    for (const QGatewayServerDataPtr& server : AppContextQuorvaneAdmin::instance()->rdwaGatewayServers()) {
        if (!server || server->lastUpdated() == -1)
            continue;
        // A title of megabytes is shown by its start; the id picks the server.
        veltrano::gui::addServerItem(combo, server->title(), server->id());
        if (server->id() == m_agent->gatewayID())
            combo->setCurrentIndex(combo->count() - 1);
    }
    if (m_agent->gatewayID() == QLatin1String(kAutomaticGateway))
        combo->setCurrentIndex(kAutomatic);
}

void VLWorkstationEditDialog::gsCurrentIndexChanged(int p_index)
{
    if (p_index < 0)
        return;
    if (p_index != kAddNewGateway) {
        m_agent->setGatewayID(m_ui->gatewayServerComboBox->itemData(p_index).toString());
        return;
    }
    // A new gateway server with the defaults of the gateway-servers tab.
    QGatewayServerData server;
    GatewayServerEditDialog editor(&server, this);
    if (editor.exec() == QDialog::Accepted) {
        // Added to the web feed at once; it stays even if this editor is cancelled.
        AppContextQuorvaneAdmin::instance()->rdwaAddGatewayServer(server);
        m_agent->setGatewayID(server.id());
    }
    // Either way the choice shows the agent's gateway again, so that "add new
    // Gateway Server" can be chosen anew.
    fillGatewayServerComboBox();
}

void VLWorkstationEditDialog::showAccessList()
{
    m_userGroupModel.setStringList(m_agent->accessControl());
}

void VLWorkstationEditDialog::addUserGroup()
{
    UserGroupSelectionDialog picker(3, true, this);
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    QStringList access = m_agent->accessControl();
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        if (name.isEmpty() || access.contains(name, Qt::CaseInsensitive))
            continue;
        access.prepend(name);
    }
    m_agent->setAccessControl(access);
    showAccessList();
}

void VLWorkstationEditDialog::removeUserGroup()
{
    const QModelIndexList selected = m_ui->userGroupList->selectionModel()->selectedIndexes();
    // The selected row itself: the list shows a long name by its start only,
    // and a name may stand in it more than once.
    QStringList access = m_agent->accessControl();
    if (!selected.isEmpty() && selected.first().row() < access.size()) {
        access.removeAt(selected.first().row());
        m_agent->setAccessControl(access);
        showAccessList();
    }
    m_ui->userGroupRemoveGroup->setEnabled(false);
}

void VLWorkstationEditDialog::selectionChangedUserGroup(QItemSelection)
{
    m_ui->userGroupRemoveGroup->setEnabled(true);
}

void VLWorkstationEditDialog::editPassword()
{
    m_agent->setHasPassword(true);
    m_ui->passwordStackedWidget->setCurrentIndex(0);
}

void VLWorkstationEditDialog::usernameEdited(QString)
{
    // A new account needs its password again.
    editPassword();
}

void VLWorkstationEditDialog::updateLastError(QString p_error)
{
    if (p_error.isEmpty()) {
        m_ui->lastError->hide();
        return;
    }
    // The server's words, as plain text and by their start when very long.
    veltrano::gui::setServerText(m_ui->lastError, p_error);
    m_ui->lastError->show();
}

bool VLWorkstationEditDialog::checkInput()
{
    QStringList reasons;
    // Each reason stands on its field too, for a screen reader.
    const auto tell = [this, &reasons](QLineEdit* field, const QString& reason) {
        if (!reason.isEmpty())
            reasons << reason;
        m_fieldReasons->tell(field, reason);
    };
    bool portValid = true;
    if (m_ui->portEdit->text().isEmpty()) {
        m_ui->portEdit->setText(QString::number(kDefaultAgentPort));
    } else {
        // A stored port left as it came passes, also one out of range.
        portValid = readPort(m_ui->portEdit->text()) || (!m_isNew && m_ui->portEdit->text() == m_storedPort);
        markLabel(m_ui->portLabel, portValid);
    }
    tell(m_ui->portEdit, portValid ? QString() : tr("Port: enter a number from 1 to 65535."));
    const QString host = m_ui->hostEdit->text();
    // The check applies to a typed host; the stored one stays as the server
    // has it (a NetBIOS name with a blank, letters beyond ASCII).
    const QString hostProblem = !m_isNew && host == m_storedHost ? QString() : InputCheck::hostProblem(host);
    markLabel(m_ui->hostLabel, hostProblem.isEmpty());
    tell(m_ui->hostEdit, hostProblem.isEmpty() ? QString() : tr("Host: %1").arg(hostProblem));
    const bool userValid = (!m_isNew && m_ui->userNameEdit->text() == m_storedUser)
        ? (markLabel(m_ui->userNameLabel, true), true)
        : checkFilled(m_ui->userNameEdit, m_ui->userNameLabel);
    tell(m_ui->userNameEdit, userValid ? QString() : tr("Enter the user name the agent logs on with."));
    m_refusal->show(reasons);
    return reasons.isEmpty();
}

bool VLWorkstationEditDialog::copyFormToAgent(QVLWSAgentData* target)
{
    target->setHost(m_ui->hostEdit->text());
    int port = 0;
    if (!m_isNew && m_ui->portEdit->text() == m_storedPort)
        port = m_agent->port();
    else if (!readPort(m_ui->portEdit->text(), &port))
        return false;
    target->setPort(port);
    target->setUsername(m_ui->userNameEdit->text());
    target->setPassword(m_ui->passwordEdit->text());
    target->setEnabled(m_ui->VLWSEnabledCheckBox->isChecked());
    // An empty entry keeps the password the server has.
    target->setHasPassword(!m_ui->passwordEdit->text().isEmpty());
    return true;
}

bool VLWorkstationEditDialog::confirmEmptyAccessList()
{
    if (!m_agent->accessControl().isEmpty())
        return true;
    return QMessageBox::question(this, QStringLiteral("No Access Rights assigned!"),
                                 QStringLiteral("There are no Users or Groups assigned! Do you want to continue?"),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void VLWorkstationEditDialog::testSave()
{
    if (!checkInput() || !confirmEmptyAccessList())
        return;

    const QVLWSAgentDataPtr probe = QVLWSAgentDataPtr::create();
    copyFormToAgent(probe.data());
    probe->setId(m_agent->id());

    bool finished = false;
    int futureResultId = 0;
    int error = 0;
    QString errorText;
    if (!AppContextQuorvaneAdmin::instance()->rdwaTestVLWorkStationAgentConnection(probe, finished, futureResultId,
                                                                                   error, errorText)) {
        reject();
        return;
    }

    if (finished) {
        if (error != 0) {
            updateLastError(errorText);
            return;
        }
    } else {
        VLWorkstationProgressDialog progress(futureResultId, this);
        if (progress.exec() != QDialog::Accepted) {
            updateLastError(progress.lastError());
            return;
        }
    }
    copyFormToAgent(m_agent);
    m_agent->setLastError(QString());
    accept();
}

void VLWorkstationEditDialog::save()
{
    if (!checkInput() || !confirmEmptyAccessList())
        return;
    m_agent->setHost(m_ui->hostEdit->text());
    int port = 0;
    if (readPort(m_ui->portEdit->text(), &port))
        m_agent->setPort(port);
    m_agent->setUsername(m_ui->userNameEdit->text());
    m_agent->setPassword(m_ui->passwordEdit->text());
    m_agent->setEnabled(m_ui->VLWSEnabledCheckBox->isChecked());
    accept();
}

} // namespace veltrano::gui::rdwebaccess
