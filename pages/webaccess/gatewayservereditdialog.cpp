#include "gatewayservereditdialog.h"

#include "ui_gatewayservereditdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "webaccess/QServerData.h"
#include "dialogflags.h"

#include <algorithm>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// gatewaycredentialssource values of the logon methods, in combo box order.
constexpr int kSelectLater = 4;
constexpr int kAskForPassword = 0;
constexpr int kSmartCard = 1;

// Whether the web feed lists an entry equal to `entry`: an entry edited
// since the load (marked changed) that a server stored without an id.
bool feedListsGateway(const QGatewayServerData& entry)
{
    const auto servers = AppContextQuorvaneAdmin::instance()->rdwaGatewayServers();
    return std::any_of(servers.cbegin(), servers.cend(), [&entry](const auto& listed) { return listed && *listed == entry; });
}

} // namespace

GatewayServerEditDialog::GatewayServerEditDialog(QGatewayServerData* server, QWidget* parent,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::GatewayServerDialog>())
    , m_server(server)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // The reasons stand while the fields are typed, and keep Save off.
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->saveButton);

    connect(m_ui->saveButton, &QPushButton::clicked, this, &GatewayServerEditDialog::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &GatewayServerEditDialog::reject);

    QComboBox* methods = m_ui->logonMethodeComboBox;
    methods->addItem(tr("Allow me to select later"), kSelectLater);
    methods->addItem(tr("Ask for password"), kAskForPassword);
    methods->addItem(tr("Smart Card"), kSmartCard);

    const QGatewayServerData loaded = m_server ? *m_server : QGatewayServerData();
    const int source = methods->findData(int(loaded.gatewaycredentialssource()));
    if (source >= 0) {
        methods->setCurrentIndex(source);
    } else {
        // A logon method this console has no entry for stays as it is unless
        // the administrator chooses another.
        methods->addItem(tr("Keep the current setting (%1)").arg(loaded.gatewaycredentialssource()),
                         int(loaded.gatewaycredentialssource()));
        methods->setCurrentIndex(methods->count() - 1);
    }

    // Stored texts longer than the fields take when typed come back whole.
    showStoredText(m_ui->nameEdit, loaded.title());
    m_loadedTitle = loaded.title();
    // A server may store an entry without an id: one with a server's
    // marker, or one the feed lists (edited since the load), is a stored one
    // all the same. Only Add opens the editor on an entry of neither kind.
    const bool stored = !loaded.id().isEmpty() || loaded.lastUpdated() != 0 || feedListsGateway(loaded);
    const ServerAddress address = m_address.load(loaded.hostname(), stored);
    showStoredText(m_ui->hostEdit, address.host);
    showStoredText(m_ui->portEdit, address.port);

    // A new entry (no id yet) is written as its boxes read; a stored one keeps
    // the values behind a box the administrator leaves as it opened, also
    // those the box cannot show (no gateway, automatic detection, the
    // default profile).
    m_isNew = !stored;
    m_bypassLoaded = loaded.gatewayusagemethod() == 2 && loaded.gatewayprofileusagemethod() == 1;
    m_promptLoaded = loaded.promptcredentialonce() == 1;
    m_ui->bypassCheckBox->setChecked(m_bypassLoaded);
    m_ui->promptcredentialonceCheckBox->setChecked(m_promptLoaded);

    if (!AppContextQuorvaneAdmin::instance()->isRDWebClientSupported()) {
        m_ui->rdWebClientConfigGroupBox->hide();
    } else if (loaded.ignoredforrdwebclientIsSet()) {
        m_ui->rdWebClientConfigGroupBox->setEnabled(true);
        m_ui->rdWebClientConfigIgnoreCheckBox->setChecked(loaded.ignoredforrdwebclient());
        m_webClientLoaded = true;
    } else {
        m_ui->rdWebClientConfigGroupBox->setEnabled(false);
        m_ui->rdWebClientConfigIgnoreCheckBox->setChecked(false);
    }

    for (QLineEdit* edit : {m_ui->nameEdit, m_ui->hostEdit, m_ui->portEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { checkInput(); });
    checkInput();
}

GatewayServerEditDialog::~GatewayServerEditDialog() = default;

bool GatewayServerEditDialog::checkInput()
{
    QStringList reasons;
    // A stored name left as it came passes.
    const bool name = !m_ui->nameEdit->text().trimmed().isEmpty()
        || (!m_isNew && m_ui->nameEdit->text() == m_loadedTitle);
    markLabel(m_ui->nameLabel, name);
    if (!name)
        reasons << tr("Name: enter a name.");
    m_fieldReasons.tell(m_ui->nameEdit, name ? QString() : reasons.last());
    const QString hostProblem = m_address.hostProblem(m_ui->hostEdit->text(), m_ui->portEdit->text(), tr("Server"));
    markLabel(m_ui->hostLabel, hostProblem.isEmpty());
    if (!hostProblem.isEmpty())
        reasons << hostProblem;
    m_fieldReasons.tell(m_ui->hostEdit, hostProblem);
    // An empty port is the default one (Save writes it into the field).
    const bool port = m_ui->portEdit->text().isEmpty() || readPort(m_ui->portEdit->text())
        || m_address.isStoredUnedited(m_ui->hostEdit->text(), m_ui->portEdit->text());
    if (!port)
        reasons << tr("Port: enter a number from 1 to 65535.");
    m_fieldReasons.tell(m_ui->portEdit, port ? QString() : reasons.last());
    markLabel(m_ui->portLabel, port);
    m_refusal->show(reasons);
    return reasons.isEmpty();
}

void GatewayServerEditDialog::save()
{
    if (m_ui->portEdit->text().isEmpty() && !m_address.isStoredUnedited(m_ui->hostEdit->text(), QString()))
        m_ui->portEdit->setText(QString::number(kDefaultPort));
    if (!checkInput() || !m_server)
        return;
    m_server->setTitle(m_ui->nameEdit->text());
    m_server->setHostname(m_address.store(m_ui->hostEdit->text(), m_ui->portEdit->text()));
    const bool bypass = m_ui->bypassCheckBox->isChecked();
    if (m_isNew || bypass != m_bypassLoaded) {
        m_server->setGatewayusagemethod(bypass ? 2 : 1);
        m_server->setGatewayprofileusagemethod(1);
    }
    const bool prompt = m_ui->promptcredentialonceCheckBox->isChecked();
    if (m_isNew || prompt != m_promptLoaded)
        m_server->setPromptcredentialonce(prompt ? 1 : 0);
    m_server->setGatewaycredentialssource(
        static_cast<qint16>(m_ui->logonMethodeComboBox->currentData().toInt()));
    // Only a box loaded from the entry speaks for it: with the group hidden
    // (no RD Web Client on the server) the stored value stays.
    if (m_webClientLoaded)
        m_server->setIgnoredforrdwebclient(m_ui->rdWebClientConfigIgnoreCheckBox->isChecked());
    accept();
}

} // namespace veltrano::gui::rdwebaccess
