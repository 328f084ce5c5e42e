// The Automatic Certificate (ACME) tab: the switch, the challenge type, the
// host names and contact addresses, the provider, the HTTP server on port 80
// and the certificate request with their polls, the persistent DNS records,
// and the check that Save runs before it writes.

#include "acmetab.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "statuscolours.h"

#include "acmetab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "MainWindowRoute.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "servertext.h"
#include "acmeinfodialog.h"
#include "acmelogdialog.h"
#include "acmepersistentdnsdialog.h"
#include "acmeproviderdialog.h"
#include "listeditdialog.h"
#include "securitytabhost.h"
#include "ui_acmetab.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTime>

#include <algorithm>

namespace veltrano::gui::security {

using veltrano::data::security::QACMELogEntry;
using veltrano::data::security::QACMEProvider;
using veltrano::data::security::QACMEProviderPtr;
using veltrano::data::security::QServerConfig;

namespace {

// A list of names in its field, shown from its start: the first name is the
// one read first (a field shows the end of what it was given).
void showAcmeList(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker blocker(edit);
    showStoredText(edit, text);
    if (!veltrano::gui::keepsLongStoredText(edit))
        edit->setCursorPosition(0);
}

// States of the server's HTTP server on port 80.
enum HttpServerState { NotRunning = 1, Running = 2, FailedWithMessage = 3, Failed = 4 };

// Equal as sets of the same size: order does not count.
bool samePermutation(QStringList a, QStringList b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Host names and contact addresses are there: a request can be made.
bool requestPossible(const QServerConfig& config)
{
    return config.acmeEnabled() && !config.acmeHosts().isEmpty() && !config.acmeContactEmails().isEmpty();
}

bool sameProviders(const QList<QACMEProviderPtr>& a, const QList<QACMEProviderPtr>& b)
{
    if (a.size() != b.size())
        return false;
    QList<QACMEProviderPtr> rest = b;
    for (const QACMEProviderPtr& provider : a) {
        const auto match = std::find_if(rest.begin(), rest.end(),
                                        [&](const QACMEProviderPtr& other) { return *other == *provider; });
        if (match == rest.end())
            return false;
        rest.erase(match);
    }
    return true;
}

} // namespace

AcmeTab::AcmeTab(PageHost& host, SecurityTabHost& page, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::AcmeTab>())
    , m_page(page)
{
    setObjectName(QStringLiteral("bastorinACMETab"));
}

AcmeTab::~AcmeTab() = default;

void AcmeTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_acmetab);
    // The fill that follows the build shows what the loads showed: the
    // loads ran while the tab was not shown, so it starts no poll (the tab
    // change that shows the tab does).
    m_holdPolls = host().sessionLoaded();
    auto* form = ui();
    connect(form->bastorinACMEEnableGroupBox, &QGroupBox::toggled, this, &AcmeTab::rdsecACMEEnabled);
    connect(form->bastorinACMEEditHostnamesPushButton, &QPushButton::clicked, this, &AcmeTab::rdsecACMEHostsEdit);
    connect(form->bastorinACMERestartHttpServerPushButton, &QPushButton::clicked, this,
            &AcmeTab::rdsecACMERestartHTTPServer);
    connect(form->bastorinACMERecreatePushButton, &QPushButton::clicked, this, &AcmeTab::rdsecACMERequestNewCert);
    connect(form->bastorinACMEEditEmailsPushButton, &QPushButton::clicked, this, &AcmeTab::rdsecACMEEmailsEdit);
    connect(form->bastorinACMEShowLogsPushButton, &QPushButton::clicked, this, &AcmeTab::rdsecACMEShowDetailLog);
    connect(form->bastorinACMEProviderPushButton, &QPushButton::clicked, this,
            &AcmeTab::rdsecACMESelectAndConfigProvider);
    connect(form->bastorinACMEChallengeTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AcmeTab::rdsecACMERequestTypeCurrentIndexChanged);
    connect(form->bastorinACMEPeristentDNSSetStatusPushButton, &QPushButton::clicked, this,
            &AcmeTab::rdsecACMESetPeristentDNSStatus);
    connect(form->bastorinACMEGotoCertPushButton, &QPushButton::clicked, this, &AcmeTab::rdsecACMEGotoCert);

    {
        QComboBox* types = form->bastorinACMEChallengeTypeComboBox;
        const QSignalBlocker blocker(types);
        types->clear();
        types->addItem(tr("HTTP Challenge"), int(QServerConfig::HttpChallenge));
        types->addItem(tr("DNS Persistent Challenge"), int(QServerConfig::PersistentDnsChallenge));
    }

    // The provider, host names and e-mails are changed through their
    // buttons only. Their fields are read-only, not switched off: the text
    // keeps its contrast, a long value can be scrolled with the keyboard
    // and the pointer, and a screen reader reads it.
    for (QLineEdit* edit : {form->bastorinACMEProviderLineEdit, form->bastorinACMEHostNamesLineEdit,
                            form->bastorinACMEContactEmailLineEdit}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::StrongFocus);
    }
    // The two Edit buttons say what each edits; the line between the
    // certificate and the challenge's services is no control, and is not
    // read by the title of the box it stands in.
    form->bastorinACMEEditHostnamesPushButton->setAccessibleName(tr("Edit host names"));
    form->bastorinACMEEditHostnamesPushButton->setAccessibleDescription(
        tr("Opens the list of host names the certificate is made for."));
    form->bastorinACMEEditEmailsPushButton->setAccessibleName(tr("Edit contact e-mails"));
    form->bastorinACMEEditEmailsPushButton->setAccessibleDescription(
        tr("Opens the list of e-mail addresses the provider writes to about the certificate."));
    form->bastorinACMELine->setAccessibleName(tr("Separator"));
    // Server texts (the request log, the HTTP server's message) as they are.
    form->bastorinACMECurrentStatusLabel->setTextFormat(Qt::PlainText);
    form->bastorinACMEHttpCurrentStatusLabel->setTextFormat(Qt::PlainText);
    // Both wrap where they say that the console stopped asking.
    form->bastorinACMECurrentStatusLabel->setWordWrap(true);
    form->bastorinACMEHttpCurrentStatusLabel->setWordWrap(true);
}

void AcmeTab::refill()
{
    if (context()->isBastorinSupported() && context()->rdsecServerConfig())
        updateConfig(false);
    m_holdPolls = false;
}

void AcmeTab::updateConfig(bool statusOnly)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    rdsecACMEUpdateHttpServerStatus(config->acmeEnabled());
    rdsecACMEUpdateCertificateStatus();
    rdsecAcmeUpdatePersistentDNS(config->acmePersistentChallengeInstalled());
    if (statusOnly)
        return;
    // Every field shows the cache again: none holds refused input any more.
    host().rejectedInput().acceptWithin(this);
    fillAcmeTab(*config);
}

bool AcmeTab::holdsRejectedInput() const
{
    if (!isBuilt())
        return false;
    const RejectedInput& rejected = host().rejectedInput();
    return rejected.isRejected(ui()->bastorinACMEEditHostnamesPushButton)
        || rejected.isRejected(ui()->bastorinACMEEditEmailsPushButton);
}

void AcmeTab::sessionEnded()
{
    auto* form = ui();
    for (QLineEdit* edit : {form->bastorinACMEHostNamesLineEdit, form->bastorinACMEContactEmailLineEdit,
                            form->bastorinACMEProviderLineEdit}) {
        const QSignalBlocker blocker(edit);
        // Emptied as a stored text is shown: clear() would note every
        // character of a text of megabytes for its undo, and leave a long
        // text's keeper over the field.
        showStoredText(edit, QString());
    }
    m_serverStoppedAsking = false;
    for (QLabel* label : {form->bastorinACMECurrentStatusLabel, form->bastorinACMEHttpCurrentStatusLabel,
                          form->bastorinACMEPeristentDNSCurrentStatusLabel}) {
        label->clear();
        label->setStyleSheet(QString());
    }
}

void AcmeTab::fillAcmeTab(const QServerConfig& config)
{
    auto* form = ui();
    {
        const QSignalBlocker blocker(form->bastorinACMEEnableGroupBox);
        form->bastorinACMEEnableGroupBox->setChecked(config.acmeEnabled());
    }
    showAcmeList(form->bastorinACMEHostNamesLineEdit, config.acmeHosts().join(QLatin1Char(';')));
    showAcmeList(form->bastorinACMEContactEmailLineEdit, config.acmeContactEmails().join(QLatin1Char(';')));
    // The switch and the lists as stored, which a fill shows without holding
    // Save: an edit that gives them back is taken so too.
    noteStoredValue(form->bastorinACMEEnableGroupBox, config.acmeEnabled());
    noteStoredValue(form->bastorinACMEHostNamesLineEdit, config.acmeHosts());
    noteStoredValue(form->bastorinACMEContactEmailLineEdit, config.acmeContactEmails());
    {
        const QACMEProviderPtr provider = config.currentAcmeProvider();
        showAcmeList(form->bastorinACMEProviderLineEdit, provider ? provider->description() : QString());
    }
    acmeCompleteness(false);
    {
        const QSignalBlocker blocker(form->bastorinACMEChallengeTypeComboBox);
        form->bastorinACMEChallengeTypeComboBox->setCurrentIndex(
            config.acmeRequestType() == QServerConfig::HttpChallenge ? 0 : 1);
    }
    // A type the box has no entry of its own for goes back as stored while
    // the box shows the entry it was filled with.
    noteStoredValue(form->bastorinACMEChallengeTypeComboBox, config.acmeRequestType());
    rdsecACMEUpdateGuiDNSPersistentSupported(config.acmeRequestTypeAvailable());
    rdsecACMEUpdateGuiForType(config.acmeRequestType());
}

// ---- completeness -----------------------------------------------------------------

bool AcmeTab::rdsecACMEHostEmailsUpdateStatus()
{
    return acmeCompleteness(true);
}

// Certificates need host names and contact addresses. An edit that leaves
// either missing holds Save with the reason; a fill only shows it, and so
// does an edit that gives the switch and the list back as stored.
bool AcmeTab::acmeCompleteness(bool blockSave)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return false;
    auto* form = ui();
    const bool missingHosts = config->acmeEnabled() && config->acmeHosts().isEmpty();
    const bool missingEmails = config->acmeEnabled() && config->acmeContactEmails().isEmpty();

    RejectedInput& rejected = host().rejectedInput();
    const bool switchStored = holdsStoredValue(form->bastorinACMEEnableGroupBox);
    auto show = [&](QWidget* field, const QLineEdit* list, QLabel* label, bool missing, const QString& reason) {
        if (!missing) {
            rejected.accept(field);
            label->setStyleSheet(QString());
        } else if (blockSave && !(switchStored && holdsStoredValue(list))) {
            if (!rejected.isRejected(field))
                label->setStyleSheet(QString());
            rejected.reject(field, label, reason);
        } else {
            rejected.accept(field);
            label->setStyleSheet(veltrano::gui::errorStyleSheet());
        }
    };
    show(form->bastorinACMEEditHostnamesPushButton, form->bastorinACMEHostNamesLineEdit,
         form->bastorinACMEHostNamesLabel, missingHosts, tr("Automatic certificates need at least one host name."));
    show(form->bastorinACMEEditEmailsPushButton, form->bastorinACMEContactEmailLineEdit,
         form->bastorinACMEContactEmailLabel, missingEmails,
         tr("Automatic certificates need at least one contact e-mail address."));
    form->bastorinACMERecreatePushButton->setEnabled(acmeRequestAllowed(*config));
    return missingHosts || missingEmails;
}

bool AcmeTab::acmeRequestAllowed(const QServerConfig& config) const
{
    // A request without host names or contact addresses cannot succeed. The
    // HTTP challenge needs the server's listener on port 80; the DNS
    // challenge does not, so that row holds nothing then.
    if (!requestPossible(config))
        return false;
    if (config.acmeRequestType() == QServerConfig::PersistentDnsChallenge)
        return true;
    const int state = context()->rdsecHttpServerStatus();
    return state != NotRunning && state != FailedWithMessage && state != Failed;
}

// ---- settings ---------------------------------------------------------------------

void AcmeTab::rdsecACMEEnabled(bool checked)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    if (checked) {
        AcmeInfoDialog info(host().dialogParent());
        if (info.exec() != QDialog::Accepted) {
            // Unchecked with the signal live: this slot runs again with false.
            ui()->bastorinACMEEnableGroupBox->setChecked(false);
            return;
        }
    }
    config->setAcmeEnabled(checked);
    rdsecACMEHostEmailsUpdateStatus();
    host().updateSaveEnabled();
    rdsecACMEUpdateHttpServerStatus(checked);
    rdsecACMEUpdateCertificateStatus();
    host().fillers().detectWarningsErrors();
    host().fillers().updateWarningsErrors();
    m_page.setAcmePersistentDnsAsked(false);
}

void AcmeTab::rdsecACMERequestTypeCurrentIndexChanged(int index)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    QComboBox* const types = ui()->bastorinACMEChallengeTypeComboBox;
    const QVariant stored = storedValue(types);
    const int type = stored.isValid() ? stored.toInt() : types->itemData(index).toInt();
    config->setAcmeRequestType(type);
    rdsecACMEHostEmailsUpdateStatus();
    host().updateSaveEnabled();
    rdsecACMEUpdateGuiForType(type);
    host().fillers().detectWarningsErrors();
    host().fillers().updateWarningsErrors();
    m_page.setAcmePersistentDnsAsked(false);
}

void AcmeTab::rdsecACMEUpdateGuiForType(int type)
{
    auto* form = ui();
    const bool http = type == QServerConfig::HttpChallenge;
    for (QWidget* widget : {static_cast<QWidget*>(form->bastorinACMEPeristentDNSStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMEPeristentDNSCurrentStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMEPeristentDNSSetStatusPushButton)})
        widget->setVisible(!http);
    for (QWidget* widget : {static_cast<QWidget*>(form->bastorinACMEHttpStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMEHttpCurrentStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMERestartHttpServerPushButton)})
        widget->setVisible(http);
}

void AcmeTab::rdsecACMEUpdateGuiDNSPersistentSupported(bool supported)
{
    auto* form = ui();
    for (QWidget* widget : {static_cast<QWidget*>(form->bastorinACMEChallengeTypeLabel),
                            static_cast<QWidget*>(form->bastorinACMEChallengeTypeComboBox),
                            static_cast<QWidget*>(form->bastorinACMEPeristentDNSStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMEPeristentDNSCurrentStatusLabel),
                            static_cast<QWidget*>(form->bastorinACMEPeristentDNSSetStatusPushButton)})
        widget->setVisible(supported);
}

void AcmeTab::rdsecACMEHostsEdit()
{
    editAcmeList(ListEditDialog::HostMode);
}

void AcmeTab::rdsecACMEEmailsEdit()
{
    editAcmeList(ListEditDialog::EmailMode);
}

void AcmeTab::editAcmeList(int mode)
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    const bool hosts = mode == ListEditDialog::HostMode;
    QStringList list = hosts ? config->acmeHosts() : config->acmeContactEmails();
    ListEditDialog dialog(&list, quint8(mode), 0, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only another set of names counts; a new order alone is not stored.
    if (!samePermutation(list, hosts ? config->acmeHosts() : config->acmeContactEmails())) {
        QLineEdit* edit = hosts ? ui()->bastorinACMEHostNamesLineEdit : ui()->bastorinACMEContactEmailLineEdit;
        if (hosts)
            config->setAcmeHosts(list);
        else
            config->setAcmeContactEmails(list);
        showAcmeList(edit, list.join(QLatin1Char(';')));
        m_page.setAcmePersistentDnsAsked(false);
    }
    rdsecACMEHostEmailsUpdateStatus();
    host().updateSaveEnabled();
}

void AcmeTab::rdsecACMESelectAndConfigProvider()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    int selected = config->selectedAcmeProvider();
    QList<QACMEProviderPtr> copies;
    for (const QACMEProviderPtr& provider : config->acmeProviders())
        copies.append(QACMEProviderPtr(new QACMEProvider(*provider)));
    ACMEProviderDialog dialog(&copies, &selected, host().dialogParent());
    // OK that changed nothing is no edit: it neither marks nor holds Save.
    if (dialog.exec() != QDialog::Accepted
        || (sameProviders(copies, config->acmeProviders()) && selected == config->selectedAcmeProvider()))
        return;
    {
        // Each provider takes what its copy holds, where it stands: Save
        // sends them in the server's order, the changed ones among them.
        const QList<QACMEProviderPtr>& providers = config->acmeProviders();
        for (int i = 0; i < providers.size() && i < copies.size(); ++i)
            *providers.at(i) = *copies.at(i);
        config->setSelectedAcmeProvider(selected);
        const QACMEProviderPtr current = config->currentAcmeProvider();
        showAcmeList(ui()->bastorinACMEProviderLineEdit, current ? current->description() : QString());
        m_page.setAcmePersistentDnsAsked(false);
    }
    rdsecACMEHostEmailsUpdateStatus();
    host().updateSaveEnabled();
}

void AcmeTab::rdsecACMEGotoCert()
{
    host().switchToPage(veltrano::gui::ServerCertificate);
}

// ---- the HTTP server on port 80 ---------------------------------------------------

void AcmeTab::rdsecACMEUpdateHttpServerStatus(bool acmeEnabled)
{
    auto* form = ui();
    QLabel* label = form->bastorinACMEHttpCurrentStatusLabel;
    if (!acmeEnabled) {
        label->setStyleSheet(QString());
        label->clear();
        form->bastorinACMERestartHttpServerPushButton->setEnabled(false);
        form->bastorinACMERecreatePushButton->setEnabled(false);
        return;
    }
    const int state = context()->rdsecHttpServerStatus();
    m_serverStoppedAsking = false;
    switch (state) {
    case Running:
        label->setText(tr("Running"));
        label->setStyleSheet(veltrano::gui::goodStyleSheet());
        break;
    case NotRunning:
        label->setText(tr("Not running"));
        label->setStyleSheet(veltrano::gui::errorStyleSheet());
        break;
    case FailedWithMessage:
        veltrano::gui::setServerText(label, context()->rdsecHttpServerStatusMessage());
        label->setStyleSheet(veltrano::gui::errorStyleSheet());
        break;
    case Failed:
        label->setText(tr("Error"));
        label->setStyleSheet(veltrano::gui::errorStyleSheet());
        break;
    default:
        return; // a state the console does not know leaves the row as it is
    }
    form->bastorinACMERestartHttpServerPushButton->setEnabled(state != Running);
    const auto config = context()->rdsecServerConfig();
    form->bastorinACMERecreatePushButton->setEnabled(config && acmeRequestAllowed(*config));
}

void AcmeTab::rdsecACMEHttpServerStatus()
{
    const int state = context()->rdsecHttpServerStatus();
    // The web server's row alone: the poll makes its own call and no other
    // (the request's state would download the certificate).
    if (const auto config = context()->rdsecServerConfig())
        rdsecACMEUpdateHttpServerStatus(config->acmeEnabled());
    if (state == Running) {
        m_page.resetPollCount(SecurityTabHost::Poll::AcmeServer);
        return;
    }
    // Past the polls' limit the web server may come up unseen: the row says
    // since when it is not asked about.
    if (m_page.pollAgain(SecurityTabHost::Poll::AcmeServer) == SecurityTabHost::PollAgain::LimitReached)
        m_serverStoppedAsking = markStoppedAsking(ui()->bastorinACMEHttpCurrentStatusLabel);
}

bool AcmeTab::markStoppedAsking(QLabel* label)
{
    if (label->text().isEmpty())
        return false;
    label->setText(tr("%1 (as of %2: the console stopped asking the server; open this tab again to ask again)")
                       .arg(label->text(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    return true;
}

void AcmeTab::askAgainIfStopped()
{
    if (m_serverStoppedAsking) {
        m_page.resetPollCount(SecurityTabHost::Poll::AcmeServer);
        rdsecAcmeServerCheckForResults();
    }
}

void AcmeTab::rdsecAcmeServerCheckForResults()
{
    context()->loadSecurityConfig(true);
    rdsecACMEHttpServerStatus();
}

void AcmeTab::rdsecACMERestartHTTPServer()
{
    context()->rdsecTryRestartHttpServer();
    m_page.resetPollCount(SecurityTabHost::Poll::AcmeServer);
    rdsecACMEHttpServerStatus();
}

// ---- the certificate request -------------------------------------------------------

void AcmeTab::rdsecACMEUpdateCertificateStatus()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    QLabel* label = ui()->bastorinACMECurrentStatusLabel;
    // The request log's message is the server's: its start, with a note of
    // its length where it is long.
    if (!config->acmeEnabled()) {
        label->setStyleSheet(QString());
        veltrano::gui::setServerText(label, QString());
        return;
    }
    const auto log = context()->rdsecAcmeLog();
    const auto last = log.isEmpty() ? veltrano::data::security::QACMELogEntryPtr() : log.last();
    if (context()->rdsecAcmeLogFinished()) {
        if (!last) {
            veltrano::gui::setServerText(label, QString());
        } else {
            label->setStyleSheet(last->type() == QACMELogEntry::Success ? veltrano::gui::goodStyleSheet()
                                 : last->type() == QACMELogEntry::Error ? veltrano::gui::errorStyleSheet()
                                                                        : veltrano::gui::warningStyleSheet());
            veltrano::gui::setServerText(label, last->message());
        }
        m_page.resetPollCount(SecurityTabHost::Poll::Acme);
        // The request may have installed a new certificate.
        context()->downloadCertificate();
        host().fillers().updateCertificateInfo();
        host().fillers().updateOverview();
        return;
    }
    label->setStyleSheet(veltrano::gui::warningStyleSheet());
    veltrano::gui::setServerText(label, last ? last->message() : QString());
    // Past the polls' limit the request's row says since when it is not
    // asked about; choosing the tab again starts the polls again.
    if (!m_holdPolls && m_page.pollAgain(SecurityTabHost::Poll::Acme) == SecurityTabHost::PollAgain::LimitReached)
        markStoppedAsking(label);
}

void AcmeTab::rdsecAcmeCheckForResults()
{
    context()->loadSecurityConfig(true);
    const auto config = context()->rdsecServerConfig();
    if (!config || !context()->isBastorinSupported())
        return;
    rdsecACMEUpdateCertificateStatus();
    host().fillers().detectWarningsErrors();
    host().fillers().updateWarningsErrors();
    rdsecAcmeUpdatePersistentDNS(config->acmePersistentChallengeInstalled());
    if (context()->rdsecAcmeLogFinished()) {
        if (!config->acmePersistentChallengeInstalled()
            && config->acmeRequestType() == QServerConfig::PersistentDnsChallenge && !m_page.acmePersistentDnsAsked()
            && config->acmeEnabled() && acmeDnsRecordsKnown())
            rdsecACMESetPeristentDNSStatus();
        ui()->bastorinACMERecreatePushButton->setEnabled(acmeRequestAllowed(*config));
    }
    m_page.refreshDetailDialogs();
}

void AcmeTab::rdsecACMERequestNewCert()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    const QStringList hosts =
        ui()->bastorinACMEHostNamesLineEdit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    context()->rdsecRequestNewAcmeCert(hosts, config->acmeContactEmails());
    if (m_page.hasUnsavedSecurityEdits()) {
        // The edits stay: only the state of the request is read.
        context()->loadSecurityConfig(true);
    } else if (context()->loadSecurityConfig(false)) {
        m_page.refillAfterReload();
    }
    m_page.rdsecUpdateConfig(true);
    host().updateSaveEnabled();
    m_page.startPollAfterReset(SecurityTabHost::Poll::Acme);
}

void AcmeTab::rdsecACMEShowDetailLog()
{
    AcmeLogDialog dialog(host().dialogParent());
    m_page.onDetailDialogRefresh(&dialog, [&dialog] { dialog.refresh(); });
    dialog.exec();
}

// ---- persistent DNS records ----------------------------------------------------------

void AcmeTab::rdsecAcmeUpdatePersistentDNS(bool installed)
{
    auto* form = ui();
    const auto config = context()->rdsecServerConfig();
    QLabel* label = form->bastorinACMEPeristentDNSCurrentStatusLabel;
    label->setText(installed ? tr("Confirmed") : tr("Not Confirmed"));
    label->setStyleSheet(installed ? veltrano::gui::goodStyleSheet() : veltrano::gui::errorStyleSheet());
    QPushButton* button = form->bastorinACMEPeristentDNSSetStatusPushButton;
    button->setText(installed ? tr("Show") : tr("Confirm"));
    button->setEnabled(acmeDnsRecordsKnown() && config && config->acmeEnabled());
}

bool AcmeTab::acmeDnsRecordsKnown() const
{
    // A record is the CAA identity and the account address together; one of
    // them empty gives "; accounturi=", which no zone should hold.
    return !context()->rdsecAcmeCAAIdentity().isEmpty() && !context()->rdsecAcmeAccountURL().isEmpty();
}

void AcmeTab::rdsecACMESetPeristentDNSStatus()
{
    const auto config = context()->rdsecServerConfig();
    if (!config || !acmeDnsRecordsKnown())
        return;
    const bool installed = config->acmePersistentChallengeInstalled();
    AcmePersistentDNSDialog dialog(config->acmeHosts(), context()->rdsecAcmeAccountURL(),
                                   context()->rdsecAcmeCAAIdentity(), installed, host().dialogParent());
    dialog.exec();
    if (!config->acmePersistentChallengeInstalled()) {
        config->setAcmePersistentChallengeInstalled(dialog.isConfirmed());
        rdsecAcmeUpdatePersistentDNS(config->acmePersistentChallengeInstalled());
        host().updateSaveEnabled();
    }
    m_page.setAcmePersistentDnsAsked(true);
}

} // namespace veltrano::gui::security
