#include "terminalservereditdialog.h"

#include "ui_terminalservereditdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "webaccess/QServerData.h"
#include "dialogflags.h"

#include <algorithm>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Whether the web feed lists an entry equal to `entry`: an entry edited
// since the load (marked changed) that a server stored without an id.
bool feedListsTerminalServer(const QTerminalServerData& entry)
{
    const auto servers = AppContextQuorvaneAdmin::instance()->rdwaTerminalServers();
    return std::any_of(servers.cbegin(), servers.cend(), [&entry](const auto& listed) { return listed && *listed == entry; });
}

// The port rule of the editors: an empty port is the default one (Save
// writes it into the field), anything else must be a port number.
bool checkPortField(const ServerAddressField& address, QLineEdit* host, QLineEdit* edit, QLabel* label,
                    QStringList& reasons, const QString& field, RejectedInput& fields)
{
    const bool valid = edit->text().isEmpty() || readPort(edit->text())
        || address.isStoredUnedited(host->text(), edit->text());
    markLabel(label, valid);
    const QString problem =
        valid ? QString() : TerminalServerEditDialog::tr("%1: enter a number from 1 to 65535.").arg(field);
    if (!valid)
        reasons << problem;
    fields.tell(edit, problem);
    return valid;
}

bool checkHostField(const ServerAddressField& address, QLineEdit* host, QLineEdit* port, QLabel* label,
                    const QString& field, QStringList& reasons, RejectedInput& fields)
{
    const QString problem = address.hostProblem(host->text(), port->text(), field);
    markLabel(label, problem.isEmpty());
    if (!problem.isEmpty())
        reasons << problem;
    fields.tell(host, problem);
    return problem.isEmpty();
}

} // namespace

TerminalServerEditDialog::TerminalServerEditDialog(QTerminalServerData* server, QWidget* parent,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::TerminalServerDialog>())
    , m_server(server)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // The reasons stand while the fields are typed, and keep Save off.
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->saveButton);

    connect(m_ui->saveButton, &QPushButton::clicked, this, &TerminalServerEditDialog::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &TerminalServerEditDialog::reject);
    connect(m_ui->alternateAdvancedCheckBox, &QCheckBox::stateChanged, this,
            &TerminalServerEditDialog::advancedSettingsValueChanged);

    // A server may store an entry without an id: one with a server's marker,
    // or one the feed lists (edited since the load), is a stored one all the
    // same. Only Add opens the editor on an entry of neither kind.
    m_stored = m_server
        && (!m_server->id().isEmpty() || m_server->lastUpdated() != 0 || feedListsTerminalServer(*m_server));

    const QString host = m_server ? m_server->hostname() : QString();
    const QString alternate = m_server ? m_server->alternateHostname() : QString();

    if (!alternate.isEmpty() && alternate != host) {
        // The signal shows the group and ends the following.
        m_ui->alternateAdvancedCheckBox->setCheckState(Qt::Checked);
    } else {
        m_ui->alternateAdvancedCheckBox->setCheckState(Qt::Unchecked);
        advancedSettingsValueChanged(Qt::Unchecked);
    }

    // Stored texts longer than the fields take when typed come back whole.
    showStoredText(m_ui->nameEdit, m_server ? m_server->title() : QString());
    const ServerAddress primary = m_address.load(host, m_stored);
    showStoredText(m_ui->hostEdit, primary.host);
    showStoredText(m_ui->portEdit, primary.port);
    const ServerAddress secondary = m_alternateAddress.load(alternate, m_stored);
    showStoredText(m_ui->alternateHostEdit, secondary.host);
    showStoredText(m_ui->alternatePortEdit, secondary.port);

    for (QLineEdit* edit : {m_ui->nameEdit, m_ui->hostEdit, m_ui->portEdit, m_ui->alternateHostEdit,
                            m_ui->alternatePortEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { checkInput(); });
    checkInput();
}

TerminalServerEditDialog::~TerminalServerEditDialog() = default;

void TerminalServerEditDialog::advancedSettingsValueChanged(int state)
{
    if (state == Qt::Checked) {
        if (m_alternateFollowsPrimary) {
            // Taken whole, however long the stored address is.
            showStoredText(m_ui->alternateHostEdit, m_ui->hostEdit->text());
            showStoredText(m_ui->alternatePortEdit, m_ui->portEdit->text());
            m_alternateFollowsPrimary = false;
        }
        m_ui->alternateAddressGroupBox->show();
    } else {
        m_ui->alternateAddressGroupBox->hide();
        m_alternateFollowsPrimary = true;
    }
    checkInput();
    adjustSize();
}

bool TerminalServerEditDialog::checkInput()
{
    QStringList reasons;
    // A stored name left as it came passes.
    const bool name = !m_ui->nameEdit->text().trimmed().isEmpty()
        || (m_stored && m_ui->nameEdit->text() == m_server->title());
    markLabel(m_ui->nameLabel, name);
    if (!name)
        reasons << tr("Name: enter a name.");
    m_fieldReasons.tell(m_ui->nameEdit, name ? QString() : reasons.last());
    bool valid = checkHostField(m_address, m_ui->hostEdit, m_ui->portEdit, m_ui->hostLabel, tr("Server"), reasons,
                                m_fieldReasons)
        && name;
    valid = checkPortField(m_address, m_ui->hostEdit, m_ui->portEdit, m_ui->portLabel, reasons, tr("Port"),
                           m_fieldReasons)
        && valid;
    if (!m_alternateFollowsPrimary) {
        valid = checkHostField(m_alternateAddress, m_ui->alternateHostEdit, m_ui->alternatePortEdit,
                               m_ui->alternateHostLabel, tr("Alternate server"), reasons, m_fieldReasons)
            && valid;
        valid = checkPortField(m_alternateAddress, m_ui->alternateHostEdit, m_ui->alternatePortEdit,
                               m_ui->alternatePortLabel, reasons, tr("Alternate port"), m_fieldReasons)
            && valid;
    } else {
        m_fieldReasons.tell(m_ui->alternateHostEdit, QString());
        m_fieldReasons.tell(m_ui->alternatePortEdit, QString());
    }
    m_refusal->show(reasons);
    return valid;
}

void TerminalServerEditDialog::save()
{
    // An empty port is the default one, and is saved as it; a stored
    // address left as it came stays as it is.
    const struct {
        const ServerAddressField& address;
        QLineEdit* host;
        QLineEdit* port;
    } fields[] = {{m_address, m_ui->hostEdit, m_ui->portEdit},
                  {m_alternateAddress, m_ui->alternateHostEdit, m_ui->alternatePortEdit}};
    for (const auto& field : fields) {
        if (field.port->text().isEmpty() && !field.address.isStoredUnedited(field.host->text(), QString()))
            field.port->setText(QString::number(kDefaultPort));
    }
    if (!checkInput() || !m_server)
        return;
    m_server->setTitle(m_ui->nameEdit->text());
    const QString host = m_address.store(m_ui->hostEdit->text(), m_ui->portEdit->text());
    m_server->setHostname(host);
    if (m_alternateFollowsPrimary) {
        // Without a separate alternate address the entry carries its own
        // address twice; an entry stored without one keeps it that way while
        // its address is not edited.
        const bool keepEmpty = m_alternateAddress.loadedText().isEmpty()
            && m_address.isUnedited(m_ui->hostEdit->text(), m_ui->portEdit->text());
        m_server->setAlternateHostname(keepEmpty ? QString() : host);
    } else {
        m_server->setAlternateHostname(
            m_alternateAddress.store(m_ui->alternateHostEdit->text(), m_ui->alternatePortEdit->text()));
    }
    accept();
}

} // namespace veltrano::gui::rdwebaccess
