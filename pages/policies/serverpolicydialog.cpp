#include "serverpolicydialog.h"

#include "addresslist.h"
#include "qlistviewtextonempty.h"
#include "ui_serverpolicyaddress.h"
#include "ui_serverpolicydialog.h"

#include <QItemSelection>
#include <QPushButton>

using veltrano::data::QServerPolicy;

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
const QString kStandardPort = QStringLiteral("3389");

} // namespace

// --- ServerPolicyAddress -------------------------------------------------------

ServerPolicyAddress::ServerPolicyAddress(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , ui(new Ui::ServerPolicyAddress)
{
    ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ServerPolicyAddress::acceptInput);
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &ServerPolicyAddress::cancelInput);
    connect(ui->address, &QLineEdit::textChanged, this, &ServerPolicyAddress::textChanged);
    // An empty address would reach the gateway as a server entry.
    textChanged(ui->address->text());
}

ServerPolicyAddress::~ServerPolicyAddress() = default;

void ServerPolicyAddress::setAddress(const QString& p_address)
{
    ui->address->setText(p_address);
}

QString ServerPolicyAddress::address() const
{
    return ui->address->text().trimmed();
}

void ServerPolicyAddress::acceptInput()
{
    if (address().isEmpty())
        return;
    done(QDialog::Accepted);
}

void ServerPolicyAddress::cancelInput()
{
    done(QDialog::Rejected);
}

void ServerPolicyAddress::textChanged(const QString& p_text)
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!p_text.trimmed().isEmpty());
}

namespace veltrano::gui {

QString ServerPolicyDialog::portListProblem(const QString& p_ports)
{
    if (p_ports.isEmpty())
        return tr("Type the ports to allow, or choose \"Allow connections through any port\".");
    const QStringList parts = p_ports.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (part.isEmpty())
            return tr("The port list has an empty entry: separate the ports by one \";\" each, with none at the end.");
        bool ok = false;
        const int port = part.toInt(&ok, 10);
        if (!ok || port < 1 || port > 65535)
            return tr("\"%1\" is not a port from 1 to 65535: separate the ports by \";\".").arg(part);
    }
    return QString();
}

// --- ServerPolicyDialog ------------------------------------------------------------

ServerPolicyDialog::ServerPolicyDialog(QSharedPointer<QServerPolicy> policy, bool isNew, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , ui(new Ui::ResourceAuthorisationPolicy)
    , m_policy(std::move(policy))
{
    ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // Room for a reason of two lines from the start: the dialog does not
    // grow or jump while OK is refused and allowed again.
    ui->errorMessageLabel->setMinimumHeight(2 * ui->errorMessageLabel->fontMetrics().lineSpacing());

    if (!m_policy)
        m_policy.reset(new QServerPolicy());
    if (isNew)
        m_policy->setEnabled(true);

    m_computerIps = new AddressList(
        ui->computerIpList, ui->computeIpAddIp, ui->computerIpRemoveIp, ui->computerIpEditIp,
        [](QWidget* parent, const QString& current) {
            ServerPolicyAddress dialog(parent, Qt::WindowFlags());
            if (!current.isEmpty())
                dialog.setAddress(current);
            return dialog.exec() == QDialog::Accepted ? dialog.address() : QString();
        },
        this);
    loadValuesFromPolicy();

    connect(ui->userGroupAdd, &QPushButton::clicked, this, &ServerPolicyDialog::addUserGroup);
    connect(ui->userGroupRemove, &QPushButton::clicked, this, &ServerPolicyDialog::removeUserGroup);
    connect(ui->userGroupView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ServerPolicyDialog::selectionChangedUserGroup);
    connect(ui->policyNameEdit, &QLineEdit::textChanged, this, &ServerPolicyDialog::checkConstraints);
    connect(ui->portAllowCustom, &QRadioButton::toggled, this, &ServerPolicyDialog::changedPorts);
    connect(ui->portAllowCustom, &QRadioButton::toggled, this, &ServerPolicyDialog::checkConstraints);
    connect(ui->portAllowCustomEdit, &QLineEdit::textChanged, this, &ServerPolicyDialog::checkConstraints);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ServerPolicyDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ServerPolicyDialog::reject);

    checkConstraints();

    ui->tabWidget->setCurrentWidget(ui->General);
    // Typing is never refused keystroke by keystroke (a refused comma would
    // leave a different port); OK waits for a well-formed list instead.
    ui->portAllowCustomEdit->setValidator(&m_portValidator);
    ui->computerIpList->setTextOnEmpty(tr("any"), Qt::AlignLeft);
}

ServerPolicyDialog::~ServerPolicyDialog()
{
    // The edit must not keep a pointer to the validator that goes first.
    ui->portAllowCustomEdit->setValidator(nullptr);
}

void ServerPolicyDialog::loadValuesFromPolicy()
{
    m_userGroups = m_policy->userGroups();
    showUserGroups();

    ui->enablePolicy->setChecked(m_policy->enabled());
    ui->policyDescriptionEdit->setText(m_policy->policyDescription());
    ui->policyNameEdit->setText(m_policy->policyName());

    const QString ports = m_policy->portList();
    if (ports.isEmpty()) {
        ui->portAllowAny->setChecked(true);
        ui->portAllowCustomFrame->setEnabled(false);
    } else {
        const QStringList parts = ports.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (parts.size() == 1 && parts.first() == kStandardPort) {
            ui->portAllow3389->setChecked(true);
            ui->portAllowCustomFrame->setEnabled(false);
        } else {
            ui->portAllowCustomFrame->setEnabled(true);
            ui->portAllowCustom->setChecked(true);
            ui->portAllowCustomEdit->setText(ports);
            m_loadedPorts = ports;
        }
    }

    m_computerIps->setEntries(m_policy->computerIps());
}

void ServerPolicyDialog::showUserGroups()
{
    m_userGroupModel.setStringList(m_userGroups);
    ui->userGroupView->setModel(&m_userGroupModel);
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
    const QModelIndexList selected = ui->userGroupView->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        m_userGroups.removeOne(m_userGroupModel.data(selected.first(), Qt::DisplayRole).toString());
    showUserGroups();
    ui->userGroupRemove->setEnabled(false);
    checkConstraints();
}

void ServerPolicyDialog::selectionChangedUserGroup(const QItemSelection& p_selection)
{
    ui->userGroupRemove->setEnabled(!p_selection.isEmpty());
}

void ServerPolicyDialog::changedPorts()
{
    ui->portAllowCustomFrame->setEnabled(ui->portAllowCustom->isChecked());
}

void ServerPolicyDialog::addComputerIp()
{
    m_computerIps->add();
}

void ServerPolicyDialog::removeComputerIp()
{
    m_computerIps->removeSelected();
}

void ServerPolicyDialog::selectionChangedComputerIp(const QItemSelection& p_selection)
{
    m_computerIps->selectionChanged(p_selection);
}

void ServerPolicyDialog::editComputerIp()
{
    m_computerIps->editSelected();
}

void ServerPolicyDialog::computerGroupDC(const QModelIndex& p_index)
{
    m_computerIps->editAt(p_index);
}

QStringList ServerPolicyDialog::updateValue(QStringList p_currentList, QString p_oldString, QString p_newString)
{
    return replaceEntries(std::move(p_currentList), p_oldString, p_newString);
}

void ServerPolicyDialog::checkConstraints()
{
    m_errorMessage.clear();
    // An empty list would mean any port. A list as the server sent it stays
    // as it is while nobody edits it.
    const QString ports = ui->portAllowCustomEdit->text();
    if (ui->portAllowCustom->isChecked() && (ports.isEmpty() || ports != m_loadedPorts))
        m_errorMessage = portListProblem(ports);
    if (m_userGroups.isEmpty())
        m_errorMessage = tr("There is at least one user group required!");
    if (ui->policyNameEdit->text().trimmed().isEmpty())
        m_errorMessage = tr("Policy name is missing!");
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_errorMessage.isEmpty());
    ui->errorMessageLabel->setText(m_errorMessage);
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
    if (ui->portAllow3389->isChecked())
        m_policy->setPortList(kStandardPort);
    else if (ui->portAllowAny->isChecked())
        m_policy->setPortList(QString());
    else
        m_policy->setPortList(ui->portAllowCustomEdit->text());
    m_policy->setEnabled(ui->enablePolicy->isChecked());
    m_policy->setPolicyDescription(ui->policyDescriptionEdit->text());
    m_policy->setPolicyName(ui->policyNameEdit->text());
    m_policy->setComputerIps(m_computerIps->entries());
}

} // namespace veltrano::gui
