#include "serverpolicydialog.h"

#include "addresslist.h"
#include "inputchecks.h"
#include "qlistviewtextonempty.h"
#include "refusalline.h"
#include "storedtext.h"
#include "serverpolicyaddress.h"
#include "ui_serverpolicydialog.h"
#include "dialogflags.h"

#include <QItemSelection>
#include <QPushButton>

using veltrano::data::QServerPolicy;

namespace {

const QString kStandardPort = QStringLiteral("3389");

} // namespace

namespace veltrano::gui {

QString ServerPolicyDialog::portListProblem(const QString& p_ports)
{
    if (p_ports.isEmpty())
        return tr("Type the ports to allow, or choose \"Allow connections through any port\".");
    return InputCheck::portListProblem(p_ports);
}

// --- ServerPolicyDialog ------------------------------------------------------------

ServerPolicyDialog::ServerPolicyDialog(QSharedPointer<QServerPolicy> policy, bool isNew, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ResourceAuthorisationPolicy>())
    , m_policy(std::move(policy))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // The reason why OK is off, with its room kept from the start.
    m_refusal = std::make_unique<RefusalLine>(m_ui->errorMessageLabel, m_ui->buttonBox->button(QDialogButtonBox::Ok));

    if (!m_policy)
        m_policy.reset(new QServerPolicy());
    m_isNew = isNew;
    if (isNew)
        m_policy->setEnabled(true);

    m_computerIps = new AddressList(
        m_ui->computerIpList, m_ui->computeIpAddIp, m_ui->computerIpRemoveIp, m_ui->computerIpEditIp,
        [](QWidget* parent, const QString& current) {
            ServerPolicyAddress dialog(parent, Qt::WindowFlags());
            if (!current.isEmpty())
                dialog.setAddress(current);
            return dialog.exec() == QDialog::Accepted ? dialog.address() : QString();
        },
        this);
    loadValuesFromPolicy();

    connect(m_ui->userGroupAdd, &QPushButton::clicked, this, &ServerPolicyDialog::addUserGroup);
    connect(m_ui->userGroupRemove, &QPushButton::clicked, this, &ServerPolicyDialog::removeUserGroup);
    connect(m_ui->userGroupView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ServerPolicyDialog::selectionChangedUserGroup);
    connect(m_ui->policyNameEdit, &QLineEdit::textChanged, this, &ServerPolicyDialog::checkConstraints);
    connect(m_ui->portAllowCustom, &QRadioButton::toggled, this, &ServerPolicyDialog::changedPorts);
    connect(m_ui->portAllowCustom, &QRadioButton::toggled, this, &ServerPolicyDialog::checkConstraints);
    connect(m_ui->portAllowCustomEdit, &QLineEdit::textChanged, this, &ServerPolicyDialog::checkConstraints);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &ServerPolicyDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &ServerPolicyDialog::reject);

    checkConstraints();

    m_ui->tabWidget->setCurrentWidget(m_ui->General);
    // Typing is never refused keystroke by keystroke (a refused comma would
    // leave a different port); OK waits for a well-formed list instead.
    m_ui->portAllowCustomEdit->setValidator(&m_portValidator);
    m_ui->computerIpList->setTextOnEmpty(tr("any"), Qt::AlignLeft);
}

ServerPolicyDialog::~ServerPolicyDialog()
{
    // The edit must not keep a pointer to the validator that goes first.
    m_ui->portAllowCustomEdit->setValidator(nullptr);
}

void ServerPolicyDialog::loadValuesFromPolicy()
{
    m_userGroups = m_policy->userGroups();
    showUserGroups();

    m_ui->enablePolicy->setChecked(m_policy->enabled());
    // Stored texts longer than the fields allow are not cut short.
    showStoredText(m_ui->policyDescriptionEdit, m_policy->policyDescription());
    showStoredText(m_ui->policyNameEdit, m_policy->policyName());

    const QString ports = m_policy->portList();
    if (ports.isEmpty()) {
        m_ui->portAllowAny->setChecked(true);
        m_ui->portAllowCustomFrame->setEnabled(false);
        m_shownPortOption = m_ui->portAllowAny;
    } else {
        const QStringList parts = ports.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (parts.size() == 1 && parts.first() == kStandardPort) {
            m_ui->portAllow3389->setChecked(true);
            m_ui->portAllowCustomFrame->setEnabled(false);
            m_shownPortOption = m_ui->portAllow3389;
        } else {
            m_ui->portAllowCustomFrame->setEnabled(true);
            m_ui->portAllowCustom->setChecked(true);
            m_shownPortOption = m_ui->portAllowCustom;
            showStoredText(m_ui->portAllowCustomEdit, ports);
            m_loadedPorts = ports;
        }
    }

    m_computerIps->setEntries(m_policy->computerIps());
}

void ServerPolicyDialog::showUserGroups()
{
    m_userGroupModel.setStringList(m_userGroups);
    m_ui->userGroupView->setModel(&m_userGroupModel);
}

void ServerPolicyDialog::addUserGroup()
{
    if (!addPickedUsersAndGroups(this, m_userGroups))
        return;
    showUserGroups();
    checkConstraints();
}

void ServerPolicyDialog::removeUserGroup()
{
    const QModelIndexList selected = m_ui->userGroupView->selectionModel()->selectedIndexes();
    // The selected row itself (the list shows a long name by its start only).
    if (!selected.isEmpty() && selected.first().row() < m_userGroups.size())
        m_userGroups.removeAt(selected.first().row());
    showUserGroups();
    m_ui->userGroupRemove->setEnabled(false);
    checkConstraints();
}

void ServerPolicyDialog::selectionChangedUserGroup(const QItemSelection& p_selection)
{
    m_ui->userGroupRemove->setEnabled(!p_selection.isEmpty());
}

void ServerPolicyDialog::changedPorts()
{
    m_ui->portAllowCustomFrame->setEnabled(m_ui->portAllowCustom->isChecked());
}

void ServerPolicyDialog::computerGroupDC(const QModelIndex& p_index)
{
    m_computerIps->editAt(p_index);
}

void ServerPolicyDialog::checkConstraints()
{
    // An empty list would mean any port. A list as the server sent it stays
    // as it is while nobody edits it.
    QString ports;
    const QString typedPorts = m_ui->portAllowCustomEdit->text();
    if (m_ui->portAllowCustom->isChecked() && (typedPorts.isEmpty() || typedPorts != m_loadedPorts))
        ports = portListProblem(typedPorts);
    // What is stored and left as it came passes: the rules are for edits.
    QString groups;
    if (m_userGroups.isEmpty() && (m_isNew || m_userGroups != m_policy->userGroups()))
        groups = tr("There is at least one user group required!");
    QString name;
    const QString typedName = m_ui->policyNameEdit->text();
    if (typedName.trimmed().isEmpty() && (m_isNew || typedName != m_policy->policyName()))
        name = tr("Policy name is missing!");
    // The line names one reason, the name's first; each field carries its own.
    m_errorMessage = !name.isEmpty() ? name : !groups.isEmpty() ? groups : ports;
    m_refusal->show(m_errorMessage);
    m_fieldReasons.tell(m_ui->policyNameEdit, name);
    m_fieldReasons.tell(m_ui->userGroupView, groups);
    m_fieldReasons.tell(m_ui->portAllowCustomEdit, ports);
}

void ServerPolicyDialog::accept()
{
    // OK is disabled for invalid input; Return could still reach here.
    checkConstraints();
    if (!m_errorMessage.isEmpty())
        return;
    saveValuesToPolicy();
    done(QDialog::Accepted);
}

void ServerPolicyDialog::reject()
{
    done(QDialog::Rejected);
}

void ServerPolicyDialog::saveValuesToPolicy()
{
    m_policy->setUserGroups(m_userGroups);
    // The port list is written anew only when it was edited: one stored in
    // another form than the dialog writes ("3389;") goes back as stored.
    const bool portsUnedited = m_shownPortOption && m_shownPortOption->isChecked()
        && (m_shownPortOption != m_ui->portAllowCustom || m_ui->portAllowCustomEdit->text() == m_loadedPorts);
    if (!portsUnedited) {
        if (m_ui->portAllow3389->isChecked())
            m_policy->setPortList(kStandardPort);
        else if (m_ui->portAllowAny->isChecked())
            m_policy->setPortList(QString());
        else
            m_policy->setPortList(m_ui->portAllowCustomEdit->text());
    }
    m_policy->setEnabled(m_ui->enablePolicy->isChecked());
    m_policy->setPolicyDescription(m_ui->policyDescriptionEdit->text());
    m_policy->setPolicyName(m_ui->policyNameEdit->text());
    m_policy->setComputerIps(m_computerIps->entries());
}

} // namespace veltrano::gui
