// Every line edit that a page tab or an editor fills from the server, fed a
// stored text one character longer than the field takes when typed, one of
// 32 768 characters and one of four million. Untouched, the field holds the
// text whole and gives it back byte for byte; End and Backspace give the
// whole text less its last character, or, for a text too long to edit in
// place, the replacement the field tells of (typing replaces it: empty).
// Where a field's own check refuses what the edit leaves, nothing is sent and
// the refusal stands on the field.

#include "SideBySideBound.h"
#include "UsersTabRename.h"
#include "Watchdog.h"
#include "WindowTestSupport.h"

#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "AppContextQuorvaneAdmin.h"
#include "storedplaintext.h"
#include "storedtext.h"

#include "acmedomainrow.h"
#include "acmepersistentdnsdialog.h"
#include "acmeproviderdialog.h"
#include "clientpolicydialog.h"
#include "customintegrationtokendialog.h"
#include "gatewayservereditdialog.h"
#include "ipaddressdialog.h"
#include "iporrangedialog.h"
#include "qselfsignedcert.h"
#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumuserstab.h"
#include "resourceeditdialog.h"
#include "serverpolicyaddress.h"
#include "serverpolicydialog.h"
#include "previewdialog.h"
#include "ssotokendialog.h"
#include "stdvalueeditdialog.h"
#include "terminalservereditdialog.h"
#include "vlworkstationeditdialog.h"
#include "wolentrydialog.h"
#include "wolproxydialog.h"

#include "gateway/QPolicies.h"
#include "security/QACMEProvider.h"
#include "security/QIPorRangeEntry.h"
#include "server/QWOL.h"
#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webaccess/QVLWSAgentData.h"
#include "webclient/QCustomIntegrationToken.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using veltrano::gui::keepsLongStoredPlainText;
using veltrano::gui::keepsLongStoredText;
using veltrano::gui::kLongestEditedPlainText;
using veltrano::gui::kLongestUnbrokenRun;
using veltrano::gui::kLongestEditedText;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

constexpr int kFourMillion = 4 * 1000 * 1000;

// How long a stored text is, for a field that takes `limit` characters typed.
enum class Length { PastLimit, PastEditBound, FourMillion };

int lengthFor(Length length, int limit)
{
    switch (length) {
    case Length::PastLimit:
        return limit + 1;
    case Length::PastEditBound:
        return kLongestEditedText + 1;
    case Length::FourMillion:
        return kFourMillion;
    }
    return 0;
}

// A stored text of `size` characters, its own for `seed`, with letters
// outside ASCII; its last character differs from the one before it.
QString storedText(int size, int seed)
{
    static const QString piece = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    QString text;
    text.reserve(size);
    text += QString::number(seed) + QLatin1Char('x');
    while (text.size() < size)
        text += piece;
    text.truncate(size - 1);
    text += QLatin1Char('Z');
    return text.right(size);
}

// What End and Backspace leave of the stored text `field` holds: the text
// less its last character, or nothing where the field keeps a text too long
// to edit in place (typing replaces it, as the field tells).
QString afterBackspace(const QLineEdit* field, const QString& stored)
{
    return keepsLongStoredText(field) ? QString() : stored.chopped(1);
}

// End and Backspace, as the administrator presses them in the field.
void endBackspace(QLineEdit* field)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
}

// Whether the field takes edits, as a screen reader is told (a field keeping
// a long text is read-only while it is drawn, yet typing replaces it).
bool takesEdits(QLineEdit* field)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
    return field->isEnabled() && read && !read->state().readOnly;
}

// Whether the field carries a reason for a refusal (its tool tip or
// accessible description names it) or the dialog's OK is off.
bool refusalStandsOn(QLineEdit* field)
{
    return !field->toolTip().isEmpty() || !field->accessibleDescription().isEmpty();
}

// A server's reply to `method` whose result is `write`'s value (field 0).
std::string replyOf(const char* method, apache::thrift::protocol::TType type,
                    const std::function<void(apache::thrift::protocol::TProtocol&)>& write)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin(method, apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldBegin("success", type, 0);
    write(writer);
    writer.writeFieldEnd();
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

// What the clipboard holds as text.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// ---------------------------------------------------------------------------
// The page tabs

// The server's areas as the stand-in stores them.
struct Areas {
    veltrano::thrift::AllData main;
    veltrano::thrift::rdauthenticator::AllData twoFactor;
    veltrano::thrift::rdwebaccess::AllData webAccess;
    veltrano::thrift::rdwebclient::AllData webClient;
    veltrano::thrift::security::ServerConfig security;
};

// One field of a page tab and the stored text it shows.
struct TabField {
    const char* name;
    std::function<std::string&(Areas&)> text;
};

// The one entry of a stored list; a list of another length reads as none of
// the texts walked.
std::string& onlyEntry(std::vector<std::string>& list)
{
    static std::string none;
    if (list.size() == 1)
        return list.front();
    none = "(" + std::to_string(list.size()) + " entries)";
    return none;
}

// The description of the ACME provider selected.
std::string& selectedProviderDescription(veltrano::thrift::security::ServerConfig& config)
{
    static std::string none;
    for (auto& provider : config.acmeProviders) {
        if (provider.id == config.selectedAcmeProvider)
            return provider.description;
    }
    none = "(no provider selected)";
    return none;
}

std::vector<TabField> tabFields()
{
    return {
        {"serverAdvancedWebAppLogonCustomLineEdit", [](Areas& a) -> std::string& { return a.main.serverConfig.webLogonCustomAppPath; }},
        {"cookiesha256LineEdit", [](Areas& a) -> std::string& { return a.main.serverConfig.cookiesha256key; }},
        {"overwriteHostnameLineEdit", [](Areas& a) -> std::string& { return a.main.serverConfig.overwriteHostname; }},
        {"authenticatorCustomLineEdit", [](Areas& a) -> std::string& { return a.twoFactor.serverconfig.customAppPath; }},
        {"npsHostEdit", [](Areas& a) -> std::string& { return a.twoFactor.serverconfig.npsServer; }},
        {"npsSecretEdit", [](Areas& a) -> std::string& { return a.twoFactor.serverconfig.npsSecret; }},
        {"webAccessSettingsResourceNameLineEdit", [](Areas& a) -> std::string& { return a.webAccess.config.webFeedName; }},
        {"webAccessSettingsResourceDescriptionLineEdit", [](Areas& a) -> std::string& { return a.webAccess.config.webFeedDescription; }},
        {"webAccessCustomLineEdit", [](Areas& a) -> std::string& { return a.webAccess.config.customWebAppPath; }},
        {"webclientSettingsCoreCustomWebAppLineEdit", [](Areas& a) -> std::string& { return a.webClient.serverConfig.customCoreWebAppPath; }},
        {"webclientSettingsClientCustomWebAppLineEdit", [](Areas& a) -> std::string& { return a.webClient.serverConfig.customClientWebAppPath; }},
        {"webclientSettingsPortalCustomWebAppLineEdit", [](Areas& a) -> std::string& { return a.webClient.serverConfig.customPortalWebAppPath; }},
        {"webclientSettingsCustomIntegrationCustomWebAppLineEdit", [](Areas& a) -> std::string& { return a.webClient.serverConfig.customCustomIntegrationWebAppPath; }},
        {"webclientSettingsCustomIntegrationExtraServerLineEdit", [](Areas& a) -> std::string& { return a.webClient.serverConfig.customIntegrationExtraServerPath; }},
        {"bastorinGeoIPAccessTokenLineEdit", [](Areas& a) -> std::string& { return a.security.geoipToken; }},
        // The ACME lists are edited through their list dialogs: their fields
        // take no edit in place.
        {"bastorinACMEHostNamesLineEdit", [](Areas& a) -> std::string& { return onlyEntry(a.security.acmeHosts); }},
        {"bastorinACMEContactEmailLineEdit",
         [](Areas& a) -> std::string& { return onlyEntry(a.security.acmeContactEmails); }},
        {"bastorinACMEProviderLineEdit", [](Areas& a) -> std::string& { return selectedProviderDescription(a.security); }},
    };
}

// Every field switched to take input: custom paths on, NPS and GeoIP on,
// the optional texts sent.
void enableFields(Areas& a)
{
    auto& main = a.main.serverConfig;
    main.__set_webLogonDisabled(0);
    main.__set_webLogonCustomApp(true);
    main.__set_overwriteHostname(main.overwriteHostname);
    main.__set_webLogonCustomAppPath(main.webLogonCustomAppPath);
    auto& twoFactor = a.twoFactor.serverconfig;
    twoFactor.__set_customApp(true);
    twoFactor.__set_npsEnabled(true);
    twoFactor.__set_npsServer(twoFactor.npsServer);
    twoFactor.__set_npsSecret(twoFactor.npsSecret);
    a.webAccess.config.__set_customWebApp(true);
    auto& webClient = a.webClient.serverConfig;
    webClient.__set_coreWebAppDisabled(0);
    webClient.__set_customCoreWebApp(true);
    webClient.__set_clientWebAppDisabled(false);
    webClient.__set_customClientWebApp(true);
    webClient.__set_portalWebAppDisabled(false);
    webClient.__set_customPortalWebApp(true);
    webClient.__set_customIntegrationDisabled(false);
    webClient.__set_customCustomIntegrationWebApp(true);
    a.security.__set_geoipEnabled(true);
    a.security.__set_acmeEnabled(true);
    a.security.acmeHosts.resize(1);
    a.security.acmeContactEmails.resize(1);
}

// ---------------------------------------------------------------------------
// The editors

// One editor open on a stored record, its field showing one stored text.
struct OpenEditor {
    std::unique_ptr<QDialog> dialog;
    QLineEdit* field = nullptr;
    const char* ok = nullptr; // the OK button's name; null: the button box's OK
    std::function<QString()> written; // the field's text as the editor wrote it back
};

using Opener = std::function<OpenEditor(const QString& text)>;

template <typename Dialog>
QLineEdit* fieldOf(Dialog* dialog, const char* name)
{
    auto* field = dialog->template findChild<QLineEdit*>(QLatin1String(name));
    if (!field)
        qFatal("no field %s", name);
    return field;
}

template <typename Record, typename Dialog>
Opener onRecord(const char* name, std::function<void(Record&, const QString&)> set,
                std::function<QString(const Record&)> get, std::function<Dialog*(Record*)> open,
                const char* ok = nullptr, std::function<void(Record&)> prepare = {})
{
    return [=](const QString& text) {
        auto record = std::make_shared<Record>();
        if (prepare)
            prepare(*record);
        set(*record, text);
        OpenEditor editor;
        Dialog* dialog = open(record.get());
        editor.dialog.reset(dialog);
        editor.field = fieldOf(dialog, name);
        editor.ok = ok;
        editor.written = [record, get] { return get(*record); };
        return editor;
    };
}

QAbstractButton* okOf(QDialog* dialog, const char* name)
{
    if (name)
        return dialog->findChild<QAbstractButton*>(QLatin1String(name));
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok))
            return ok;
    }
    return nullptr;
}

// Presses OK; a question that comes up (the resource editor asks before it
// keeps a resource nobody may use) is answered Yes, a message closed.
bool pressOk(const OpenEditor& editor)
{
    QAbstractButton* ok = okOf(editor.dialog.get(), editor.ok);
    if (!ok)
        qFatal("no OK");
    if (!ok->isEnabled())
        return false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->reject();
        }
    });
    watch.start(20);
    ok->click();
    return editor.dialog->result() == QDialog::Accepted;
}

using veltrano::data::QClientPolicy;
using veltrano::data::QServerPolicy;
using veltrano::data::QWOLEntry;
using veltrano::data::QWOLProxy;
using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::data::rdwebaccess::QVLWSAgentData;
using veltrano::data::rdwebclient::QCustomIntegrationToken;
using veltrano::data::security::QACMEProvider;
using veltrano::data::security::QACMEProviderPtr;
using veltrano::data::security::QIPorRangeEntry;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVUser;

// A server policy the administrator may keep: a name and a group.
Opener serverPolicyField(const char* name, std::function<void(QServerPolicy&, const QString&)> set,
                         std::function<QString(const QServerPolicy&)> get)
{
    return [=](const QString& text) {
        auto policy = QSharedPointer<QServerPolicy>::create();
        policy->setPolicyName(QStringLiteral("Servers"));
        policy->setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
        set(*policy, text);
        OpenEditor editor;
        auto* dialog = new veltrano::gui::ServerPolicyDialog(policy, false);
        editor.dialog.reset(dialog);
        editor.field = fieldOf(dialog, name);
        editor.written = [policy, get] { return get(*policy); };
        return editor;
    };
}

// A client policy the administrator may keep: a name and a group.
Opener clientPolicyName()
{
    return [](const QString& text) {
        auto policy = QSharedPointer<QClientPolicy>::create();
        policy->setUserGroupMemebership({QStringLiteral("EXAMPLE\\Domain Users")});
        policy->setPolicyName(text);
        OpenEditor editor;
        auto* dialog = new veltrano::gui::ClientPolicyDialog(policy, false);
        editor.dialog.reset(dialog);
        editor.field = fieldOf(dialog, "policyNameEdit");
        editor.written = [policy] { return policy->policyName(); };
        return editor;
    };
}

Opener resourceField(const char* name, std::function<void(QResourceData&, const QString&)> set,
                     std::function<QString(const QResourceData&)> get, int type = 0)
{
    return onRecord<QResourceData, veltrano::gui::rdwebaccess::ResourceEditDialog>(
        name, set, get, [](QResourceData* r) { return new veltrano::gui::rdwebaccess::ResourceEditDialog(r, false, false); },
        "okButton", [type](QResourceData& r) {
            r.setTitle(QStringLiteral("Desktop"));
            r.setType(static_cast<quint8>(type));
            r.setAccessControl({QStringLiteral("EXAMPLE\\Domain Users")});
        });
}

// An ACME provider of the administrator's own, with its directory and a
// binding.
Opener acmeField(const char* name, std::function<void(QACMEProvider&, const QString&)> set,
                 std::function<QString(const QACMEProvider&)> get)
{
    return [=](const QString& text) {
        auto providers = std::make_shared<QList<QACMEProviderPtr>>();
        auto provider = QACMEProviderPtr::create();
        provider->setId(10000);
        provider->setDescription(QStringLiteral("Own"));
        provider->setDirecotryUrl(QStringLiteral("https://acme.example.com/directory"));
        provider->setRenewDaysBeforeExpiry(30);
        provider->setExternalAccountBinding(true);
        provider->setExternalAccountBindingKeyIdentifier(QStringLiteral("kid"));
        provider->setExternalAccountBindingHMAC(QStringLiteral("hmac"));
        set(*provider, text);
        providers->append(provider);
        auto selected = std::make_shared<int>(10000);
        OpenEditor editor;
        auto* dialog = new veltrano::gui::security::ACMEProviderDialog(providers.get(), selected.get());
        editor.dialog.reset(dialog);
        editor.field = fieldOf(dialog, name);
        editor.ok = "AcmeProviderSelectButtonFrameExitButton";
        editor.written = [providers, selected, get] { return get(*providers->first()); };
        return editor;
    };
}

template <typename Dialog>
Opener addressField(const char* name)
{
    return [=](const QString& text) {
        auto* dialog = new Dialog;
        dialog->setAddress(text);
        OpenEditor editor;
        editor.dialog.reset(dialog);
        editor.field = fieldOf(dialog, name);
        editor.written = [dialog] { return dialog->address(); };
        return editor;
    };
}

// The host and port fields of a stored server address ("host:port"): each
// field shows its part of the stored address, which Save writes back whole
// while both are left alone, and put together from the two once either is
// edited. `part` reads the field's part back from the address written: the
// host before ":port", the port after "host:"; an address written without a
// port has the default one (the port field left empty).
struct AddressPart {
    const char* field;
    bool host; // the host field (else the port field)
    QString other; // the other part, as stored
};

QString addressOf(const AddressPart& part, const QString& text)
{
    return part.host ? text + QLatin1Char(':') + part.other : part.other + QLatin1Char(':') + text;
}

QString partOf(const AddressPart& part, const QString& written)
{
    if (part.host) {
        const QString suffix = QLatin1Char(':') + part.other;
        return written.endsWith(suffix) ? written.chopped(suffix.size()) : QStringLiteral("(written as) ") + written;
    }
    const QString prefix = part.other + QLatin1Char(':');
    if (written == part.other)
        return QString();
    return written.startsWith(prefix) ? written.mid(prefix.size()) : QStringLiteral("(written as) ") + written;
}

// A stored gateway entry (it has an id) with the stored text in its address.
Opener gatewayAddressField(const AddressPart& part)
{
    using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
    return onRecord<QGatewayServerData, GatewayServerEditDialog>(
        part.field, [part](QGatewayServerData& s, const QString& t) { s.setHostname(addressOf(part, t)); },
        [part](const QGatewayServerData& s) { return partOf(part, s.hostname()); },
        [](QGatewayServerData* s) { return new GatewayServerEditDialog(s); }, "saveButton", [](QGatewayServerData& s) {
            s.setId(QStringLiteral("gw-1"));
            s.setTitle(QStringLiteral("Gateway"));
        });
}

// A stored terminal server with the stored text in its address, or in its
// alternate address (the alternate group then shows).
Opener terminalServerAddressField(const AddressPart& part, bool alternate)
{
    using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
    return onRecord<QTerminalServerData, TerminalServerEditDialog>(
        part.field,
        [part, alternate](QTerminalServerData& s, const QString& t) {
            if (alternate)
                s.setAlternateHostname(addressOf(part, t));
            else
                s.setHostname(addressOf(part, t));
        },
        [part, alternate](const QTerminalServerData& s) {
            return partOf(part, alternate ? s.alternateHostname() : s.hostname());
        },
        [](QTerminalServerData* s) { return new TerminalServerEditDialog(s); }, "saveButton",
        [](QTerminalServerData& s) {
            s.setId(QStringLiteral("ts-1"));
            s.setTitle(QStringLiteral("Desktops"));
            s.setHostname(QStringLiteral("rds.example.com"));
        });
}

// A stored workstation agent (it may be used by a group) with the stored
// text in one of its fields. OK runs the agent's connection test, which the
// stand-in passes at once. The password field shows once Edit password is
// pressed.
Opener agentField(const char* name, std::function<void(QVLWSAgentData&, const QString&)> set,
                  std::function<QString(const QVLWSAgentData&)> get, bool password = false)
{
    using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;
    return [=](const QString& text) {
        auto agent = std::make_shared<QVLWSAgentData>();
        agent->setId(7);
        agent->setLastUpdated(1700000000);
        agent->setHost(QStringLiteral("ws.example.com"));
        agent->setPort(33333);
        agent->setUsername(QStringLiteral("agent"));
        agent->setEnabled(true);
        agent->setAccessControl({QStringLiteral("EXAMPLE\\Domain Users")});
        set(*agent, text);
        OpenEditor editor;
        auto* dialog = new VLWorkstationEditDialog(agent.get(), false);
        editor.dialog.reset(dialog);
        if (password)
            dialog->findChild<QPushButton*>(QStringLiteral("passwordEditButton"))->click();
        editor.field = fieldOf(dialog, name);
        editor.ok = "testsaveButton";
        editor.written = [agent, get] { return get(*agent); };
        return editor;
    };
}

struct EditorField {
    const char* row;
    Opener open;
};

std::vector<EditorField> editorFields()
{
    using namespace veltrano::gui;
    return {
        {"server policy name", serverPolicyField("policyNameEdit", [](QServerPolicy& p, const QString& t) { p.setPolicyName(t); },
                                                 [](const QServerPolicy& p) { return p.policyName(); })},
        {"server policy description",
         serverPolicyField("policyDescriptionEdit", [](QServerPolicy& p, const QString& t) { p.setPolicyDescription(t); },
                           [](const QServerPolicy& p) { return p.policyDescription(); })},
        {"server policy ports", serverPolicyField("portAllowCustomEdit", [](QServerPolicy& p, const QString& t) { p.setPortList(t); },
                                                  [](const QServerPolicy& p) { return p.portList(); })},
        {"server policy address", addressField<ServerPolicyAddress>("address")},
        {"client policy name", clientPolicyName()},
        {"address", addressField<IpAddress>("ipaddress")},
        {"resource title", resourceField("Title_lineEdit", [](QResourceData& r, const QString& t) { r.setTitle(t); },
                                         [](const QResourceData& r) { return r.title(); })},
        {"resource folder", resourceField("Folder_lineEdit", [](QResourceData& r, const QString& t) { r.setFolder(t); },
                                          // An edited folder is written with its leading "/".
                                          [](const QResourceData& r) {
                                              return r.folder().startsWith(QLatin1Char('/')) ? r.folder().mid(1) : r.folder();
                                          })},
        {"resource program",
         resourceField("remoteApplicationProgramEdit", [](QResourceData& r, const QString& t) { r.setRemoteApplicationProgram(t); },
                       [](const QResourceData& r) { return r.remoteApplicationProgram(); }, 1)},
        {"resource command line",
         resourceField("remoteApplicationCmdLineEdit", [](QResourceData& r, const QString& t) { r.setRemoteApplicationCmdLine(t); },
                       [](const QResourceData& r) { return r.remoteApplicationCmdLine(); }, 1)},
        {"resource working folder",
         resourceField("shellWorkingDirectoryEdit", [](QResourceData& r, const QString& t) { r.setShellWorkingDirectory(t); },
                       [](const QResourceData& r) { return r.shellWorkingDirectory(); })},
        {"resource custom settings",
         resourceField("CS_lineEdit", [](QResourceData& r, const QString& t) { r.setCustomSettings(t); },
                       [](const QResourceData& r) { return r.customSettings(); })},
        {"gateway server name",
         onRecord<QGatewayServerData, rdwebaccess::GatewayServerEditDialog>(
             "nameEdit", [](QGatewayServerData& s, const QString& t) { s.setTitle(t); },
             [](const QGatewayServerData& s) { return s.title(); },
             [](QGatewayServerData* s) { return new rdwebaccess::GatewayServerEditDialog(s); }, "saveButton",
             [](QGatewayServerData& s) { s.setHostname(QStringLiteral("gw.example.com:443")); })},
        {"terminal server name",
         onRecord<QTerminalServerData, rdwebaccess::TerminalServerEditDialog>(
             "nameEdit", [](QTerminalServerData& s, const QString& t) { s.setTitle(t); },
             [](const QTerminalServerData& s) { return s.title(); },
             [](QTerminalServerData* s) { return new rdwebaccess::TerminalServerEditDialog(s); }, "saveButton",
             [](QTerminalServerData& s) { s.setHostname(QStringLiteral("rds.example.com:3389")); })},
        {"gateway server host", gatewayAddressField({"hostEdit", true, QStringLiteral("8443")})},
        {"gateway server port", gatewayAddressField({"portEdit", false, QStringLiteral("gw.example.com")})},
        {"terminal server host", terminalServerAddressField({"hostEdit", true, QStringLiteral("3390")}, false)},
        {"terminal server port", terminalServerAddressField({"portEdit", false, QStringLiteral("rds.example.com")}, false)},
        {"terminal server alternate host",
         terminalServerAddressField({"alternateHostEdit", true, QStringLiteral("3391")}, true)},
        {"terminal server alternate port",
         terminalServerAddressField({"alternatePortEdit", false, QStringLiteral("rds2.example.com")}, true)},
        {"workstation agent host", agentField("hostEdit", [](QVLWSAgentData& a, const QString& t) { a.setHost(t); },
                                              [](const QVLWSAgentData& a) { return a.host(); })},
        {"workstation agent user name",
         agentField("userNameEdit", [](QVLWSAgentData& a, const QString& t) { a.setUsername(t); },
                    [](const QVLWSAgentData& a) { return a.username(); })},
        {"workstation agent password",
         agentField("passwordEdit", [](QVLWSAgentData& a, const QString& t) { a.setPassword(t); },
                    [](const QVLWSAgentData& a) { return a.password(); }, true)},
        {"custom setting value",
         onRecord<QStandardSettingsData, rdwebaccess::StdValueEditDialog>(
             "ValueEdit", [](QStandardSettingsData& s, const QString& t) { s.setStringdata(t); },
             [](const QStandardSettingsData& s) { return s.stringdata(); },
             [](QStandardSettingsData* s) { return new rdwebaccess::StdValueEditDialog(s, true); }, "saveButton",
             [](QStandardSettingsData& s) {
                 s.setName(QStringLiteral("username"));
                 s.setType(1);
             })},
        {"custom setting name",
         onRecord<QStandardSettingsData, rdwebaccess::StdValueEditDialog>(
             "NameEdit", [](QStandardSettingsData& s, const QString& t) { s.setName(t); },
             [](const QStandardSettingsData& s) { return s.name(); },
             [](QStandardSettingsData* s) { return new rdwebaccess::StdValueEditDialog(s, true); }, "saveButton",
             [](QStandardSettingsData& s) {
                 s.setType(1);
                 s.setStringdata(QStringLiteral("value"));
             })},
        {"token description",
         onRecord<QCustomIntegrationToken, webclient::CustomIntegrationTokenDialog>(
             "customIntegrationTokenDescriptionLineEdit",
             [](QCustomIntegrationToken& t, const QString& text) { t.setTokenDescription(text); },
             [](const QCustomIntegrationToken& t) { return t.tokenDescription(); },
             [](QCustomIntegrationToken* t) { return new webclient::CustomIntegrationTokenDialog(t); })},
        {"ACME key identifier",
         acmeField("AcmeProviderSelectKeyIdentifierLineEdit",
                   [](QACMEProvider& p, const QString& t) { p.setExternalAccountBindingKeyIdentifier(t); },
                   [](const QACMEProvider& p) { return p.externalAccountBindingKeyIdentifier(); })},
        {"ACME HMAC", acmeField("AcmeProviderSelectHMACLineEdit",
                                [](QACMEProvider& p, const QString& t) { p.setExternalAccountBindingHMAC(t); },
                                [](const QACMEProvider& p) { return p.externalAccountBindingHMAC(); })},
        {"ACME directory", acmeField("AcmeProviderSelectDirecotryLineEdit",
                                     [](QACMEProvider& p, const QString& t) { p.setDirecotryUrl(t); },
                                     [](const QACMEProvider& p) { return p.direcotryUrl(); })},
        {"allowed address",
         onRecord<QIPorRangeEntry, security::IpOrRange>(
             "ipaddress", [](QIPorRangeEntry& e, const QString& t) { e.setIpOrRange(t); },
             [](const QIPorRangeEntry& e) { return e.ipOrRange(); },
             [](QIPorRangeEntry* e) { return new security::IpOrRange(e, true, true); })},
        {"Wake-on-LAN host",
         onRecord<QWOLEntry, WOLEntryDialog>(
             "wolHostIPLineEdit", [](QWOLEntry& e, const QString& t) { e.setHostIP(t); },
             [](const QWOLEntry& e) { return e.HostIP(); }, [](QWOLEntry* e) { return new WOLEntryDialog(e); }, nullptr,
             [](QWOLEntry& e) { e.setMACAddress(QStringLiteral("00:11:22:33:44:55")); })},
        // The MAC and SecureOn fields show a stored text through their
        // hexadecimal mask and keep it while it shows so (the stored-records
        // properties cover them).
        {"Wake-on-LAN proxy host",
         onRecord<QWOLProxy, WOLProxyDialog>("wolProxyHostLineEdit", [](QWOLProxy& p, const QString& t) { p.setHost(t); },
                                             [](const QWOLProxy& p) { return p.host(); },
                                             [](QWOLProxy* p) { return new WOLProxyDialog(p); }, nullptr,
                                             [](QWOLProxy& p) {
                                                 p.setPort(9);
                                                 p.setLastUpdated(1700000000);
                                             })},
        {"user description",
         onRecord<QQVUser, qvusermanagement::qvumUser>(
             "qvumUserDescriptionLineEdit", [](QQVUser& u, const QString& t) { u.setDescription(t); },
             [](const QQVUser& u) { return u.description(); },
             [](QQVUser* u) { return new qvusermanagement::qvumUser(u, false); }, nullptr, [](QQVUser& u) {
                 u.setUid(1004);
                 u.setName(QStringLiteral("anna"));
             })},
        {"user name",
         onRecord<QQVUser, qvusermanagement::qvumUser>(
             "qvumUserNameLineEdit", [](QQVUser& u, const QString& t) { u.setName(t); },
             [](const QQVUser& u) { return u.name(); },
             [](QQVUser* u) { return new qvusermanagement::qvumUser(u, false); }, nullptr,
             [](QQVUser& u) { u.setUid(1004); })},
        {"group name",
         onRecord<QQVGroup, qvusermanagement::qvumGroup>(
             "qvumGroupNameLineEdit", [](QQVGroup& g, const QString& t) { g.setName(t); },
             [](const QQVGroup& g) { return g.name(); },
             [](QQVGroup* g) { return new qvusermanagement::qvumGroup(g, false); }, nullptr,
             [](QQVGroup& g) { g.setGid(2001); })},
        {"group description",
         onRecord<QQVGroup, qvusermanagement::qvumGroup>(
             "qvumGroupDescriptionLineEdit", [](QQVGroup& g, const QString& t) { g.setDescription(t); },
             [](const QQVGroup& g) { return g.description(); },
             [](QQVGroup* g) { return new qvusermanagement::qvumGroup(g, false); }, nullptr, [](QQVGroup& g) {
                 g.setGid(2001);
                 g.setName(QStringLiteral("staff"));
             })},
        {"domain DNS name",
         onRecord<QQVDomain, qvusermanagement::qvumDomain>(
             "qvumDomainDNS", [](QQVDomain& d, const QString& t) { d.setDnsName(t); },
             [](const QQVDomain& d) { return d.dnsName(); },
             [](QQVDomain* d) { return new qvusermanagement::qvumDomain(d); }, nullptr,
             [](QQVDomain& d) { d.setNetBiosName(QStringLiteral("EXAMPLE")); })},
        {"domain NetBIOS name",
         onRecord<QQVDomain, qvusermanagement::qvumDomain>(
             "qvumDomainNetBIOS", [](QQVDomain& d, const QString& t) { d.setNetBiosName(t); },
             [](const QQVDomain& d) { return d.netBiosName(); },
             [](QQVDomain* d) { return new qvusermanagement::qvumDomain(d); }, nullptr,
             [](QQVDomain& d) { d.setDnsName(QStringLiteral("example.com")); })},
    };
}

} // namespace

Q_DECLARE_METATYPE(Length)

class StoredTextFieldsTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;

    auto& mainService() { return m_session.service<quorvane::standin::MainStandin>("qv"); }
    auto& twoFactorService() { return m_session.service<quorvane::standin::AuthenticatorStandin>("aca"); }
    auto& webAccessService() { return m_session.service<quorvane::standin::WebAccessStandin>("waa"); }
    auto& webClientService() { return m_session.service<quorvane::standin::WebClientStandin>("wca"); }
    auto& securityService() { return m_session.service<quorvane::standin::SecurityStandin>("sec"); }
    auto& gatewayService() { return m_session.service<quorvane::standin::GatewayStandin>("gw"); }

    Areas stored()
    {
        return {mainService().allData(), twoFactorService().data(), webAccessService().data(),
                webClientService().data(), securityService().config()};
    }

    void store(const Areas& areas)
    {
        mainService().setAllData(areas.main);
        twoFactorService().setData(areas.twoFactor);
        webAccessService().setData(areas.webAccess);
        webClientService().setData(areas.webClient);
        securityService().setConfig(areas.security);
    }

    QLineEdit* field(const char* name) { return windowtest::child<QLineEdit>(m_session.window(), name); }
    QPushButton* saveButton() { return m_session.widget<QPushButton>("saveButton"); }

    void load()
    {
        // A row that ended the session fails alone; the next logs on again.
        if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
            QVERIFY(m_session.connect());
        windowtest::ModalWatcher watcher;
        QVERIFY(windowtest::reload(m_session.window()));
        QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(), qPrintable(watcher.texts().join(QLatin1String("; "))));
        windowtest::buildTabsUnder(m_session.window());
    }

    // The limits the fields take typed, read while they hold short texts.
    QHash<QString, int> m_tabLimits;

    QWidget* window() { return m_session.window(); }

    // The rows of a walk of one field: its stored text one character past
    // its limit, of 32 768 characters and of four million.
    static void lengthRows()
    {
        QTest::addColumn<Length>("length");
        QTest::newRow("limit + 1") << Length::PastLimit;
        QTest::newRow("32 768") << Length::PastEditBound;
        QTest::newRow("4 million") << Length::FourMillion;
    }

    // The user `uid` as the console holds it, and as the server stores it.
    static veltrano::user::management::QQVUserPtr cachedUser(int uid)
    {
        for (const auto& user : AppContextQuorvaneAdmin::instance()->qvumUsers()) {
            if (user->uid() == uid)
                return user;
        }
        return {};
    }
    std::string storedUserName(int uid)
    {
        for (const auto& user : mainService().userDatabase().users) {
            if (user.uid == uid)
                return user.name;
        }
        return "(no such user)";
    }

    // Selects the user `uid` in the Users list, as a click on its row does.
    void selectUser(int uid)
    {
        auto* view = windowtest::child<QTableView>(window(), "usersView");
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto user = model->index(row, 0)
                                  .data(veltrano::user::management::QQVUserModel::EntryRole)
                                  .value<veltrano::user::management::QQVUserPtr>();
            if (user && user->uid() == uid) {
                view->selectRow(row);
                return;
            }
        }
        QFAIL("the user is not listed");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
        QVERIFY(m_session.connect());
        m_session.buildEveryTab();
        for (const TabField& tabField : tabFields())
            m_tabLimits.insert(QLatin1String(tabField.name), field(tabField.name)->maxLength());
    }
    void cleanupTestCase() { m_session.stop(); }
    // A workstation agent's connection test passes at once (OK of its
    // editor runs it).
    void init() { webAccessService().setAgentTestBehaviour(0, 0, std::string()); }

    void tabFieldsKeepStoredTexts_data()
    {
        QTest::addColumn<Length>("length");
        QTest::addColumn<int>("only"); // the one field given the long text; -1: every field
        QTest::newRow("limit + 1") << Length::PastLimit << -1;
        QTest::newRow("32 768") << Length::PastEditBound << -1;
        // Four million characters in one field at a time: a reply of every
        // field's would pass the transport's bound on one reply.
        const std::vector<TabField> fields = tabFields();
        for (size_t i = 0; i < fields.size(); ++i)
            QTest::addRow("4 million, %s", fields[i].name) << Length::FourMillion << int(i);
    }

    // Every field of the page tabs holds its own long text at once: each
    // shows it whole and Save stays off; then each field in turn takes End
    // and Backspace, and Save sends that field's edit with every other text
    // as stored, byte for byte.
    void tabFieldsKeepStoredTexts()
    {
        QFETCH(Length, length);
        QFETCH(int, only);
        m_session.server().reset();
        Areas areas = stored();
        enableFields(areas);
        const std::vector<TabField> fields = tabFields();
        QStringList texts;
        for (size_t i = 0; i < fields.size(); ++i) {
            const int limit = m_tabLimits.value(QLatin1String(fields[i].name));
            texts << storedText(only < 0 || only == int(i) ? lengthFor(length, limit) : limit + 1, int(i));
            fields[i].text(areas) = texts.last().toStdString();
        }
        store(areas);
        load();
        if (QTest::currentTestFailed())
            return;

        for (size_t i = 0; i < fields.size(); ++i) {
            QLineEdit* edit = field(fields[i].name);
            QVERIFY2(edit->isEnabled(), fields[i].name);
            QVERIFY2(edit->text() == texts.at(int(i)), fields[i].name);
        }
        QVERIFY(!saveButton()->isEnabled());

        int sent = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (only >= 0 && only != int(i))
                continue;
            const char* name = fields[i].name;
            QLineEdit* edit = field(name);
            windowtest::reveal(edit);
            if (!takesEdits(edit)) {
                // A field that takes no edit keeps the text, and marks nothing.
                endBackspace(edit);
                QVERIFY2(edit->text() == texts.at(int(i)), name);
                QVERIFY2(!saveButton()->isEnabled(), name);
                continue;
            }
            const QString expected = afterBackspace(edit, texts.at(int(i)));
            endBackspace(edit);
            QVERIFY2(edit->text() == expected, name);
            // Undo gives the stored text back whole (a secret too) and Save
            // goes off; Redo gives the edit back as it was.
            const bool saveAfterEdit = saveButton()->isEnabled();
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(edit->text() == texts.at(int(i)), name);
            QVERIFY2(!saveButton()->isEnabled(), name);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(edit->text() == expected, name);
            QVERIFY2(saveButton()->isEnabled() == saveAfterEdit, name);
            if (!saveButton()->isEnabled()) {
                // The field's own check refuses what is left: nothing goes.
                QVERIFY2(refusalStandsOn(edit), name);
                load();
                QVERIFY2(field(name)->text() == texts.at(int(i)), name);
                continue;
            }
            {
                windowtest::ModalWatcher watcher;
                saveButton()->click();
                QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                         qPrintable(watcher.texts().join(QLatin1String("; "))));
            }
            ++sent;
            texts[int(i)] = expected;
            Areas after = stored();
            for (size_t j = 0; j < fields.size(); ++j)
                QVERIFY2(QString::fromStdString(fields[j].text(after)) == texts.at(int(j)),
                         qPrintable(QStringLiteral("%1 after the edit of %2").arg(QLatin1String(fields[j].name), QLatin1String(name))));
            windowtest::buildTabsUnder(m_session.window());
            QVERIFY2(field(name)->text() == expected, name);
        }
        // Paths, descriptions and names take the edit whatever its length.
        if (only < 0)
            QVERIFY2(sent >= 8, qPrintable(QString::number(sent)));
    }

    // Disconnect leaves no text of the server in the two-factor fields: a
    // long text they kept goes, and Undo brings none back.
    void disconnectLetsGoOfKeptTexts()
    {
        m_session.server().reset();
        Areas areas = stored();
        enableFields(areas);
        areas.twoFactor.serverconfig.__set_npsServer(storedText(40000, 61).toStdString());
        areas.twoFactor.serverconfig.__set_customAppPath(storedText(40000, 67).toStdString());
        store(areas);
        load();
        if (QTest::currentTestFailed())
            return;
        const char* names[] = {"npsHostEdit", "authenticatorCustomLineEdit"};
        for (const char* name : names)
            QVERIFY2(keepsLongStoredText(field(name)), name);
        QVERIFY(windowtest::disconnectFromMenu(window()));
        QVERIFY(!AppContextQuorvaneAdmin::instance()->isLoggedIn());
        for (const char* name : names) {
            QLineEdit* edit = field(name);
            QVERIFY2(!keepsLongStoredText(edit) && edit->text().isEmpty(), name);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(edit->text().isEmpty(), name);
        }
        QVERIFY(m_session.connect());
    }

    void renameStartsFromTheStoredName_data() { lengthRows(); }

    // Rename opens on the user's stored name, whole in both its fields, and
    // OK stays off, with its reason on the field, while the name is as it
    // came: Cancel leaves the user as stored. End and Backspace rename the
    // user to the name less its last character (a name too long to edit in
    // place is replaced: the empty field is refused, with its reason), and
    // Save sends that name.
    void renameStartsFromTheStoredName()
    {
        using veltrano::gui::qvusermanagement::qvumRename;
        QFETCH(Length, length);
        int limit = 0;
        {
            qvumRename probe(QStringLiteral("x"));
            limit = fieldOf(&probe, "qvumRenameNewName")->maxLength();
        }
        const QString name = storedText(lengthFor(length, limit), 31);
        m_session.server().reset();
        auto database = mainService().userDatabase();
        int uid = -1;
        for (auto& user : database.users) {
            if (user.name == "anna") {
                user.__set_name(name.toStdString());
                uid = user.uid;
            }
        }
        QVERIFY(uid >= 0);
        mainService().setUserDatabase(database);
        load();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::UserMgmtUsers));
        selectUser(uid);
        if (QTest::currentTestFailed())
            return;
        auto* users = window()->findChild<veltrano::gui::usermanagement::QvumUsersTab*>();
        QVERIFY(users);

        struct {
            bool seen = false;
            bool whole = false;
            bool okOff = false;
            bool reason = false;
        } untouched;
        windowtest::whenModal<qvumRename>(
            [&](qvumRename* dialog) {
                QLineEdit* typed = fieldOf(dialog, "qvumRenameNewName");
                untouched.whole = fieldOf(dialog, "qvumRenameOriginalName")->text() == name && typed->text() == name;
                untouched.okOff = !okOf(dialog, nullptr)->isEnabled();
                untouched.reason = refusalStandsOn(typed);
                dialog->reject();
            },
            &untouched.seen);
        // Rename has no button of its own: the users tab runs it.
        UsersTabRename::start(users);
        QVERIFY(untouched.seen);
        QVERIFY(untouched.whole);
        QVERIFY(untouched.okOff);
        QVERIFY(untouched.reason);
        QVERIFY(cachedUser(uid) && cachedUser(uid)->name() == name);
        QVERIFY(!saveButton()->isEnabled());

        struct {
            bool seen = false;
            bool edited = false;
            bool taken = false;
            bool reason = false;
        } edit;
        QString expected;
        windowtest::whenModal<qvumRename>(
            [&](qvumRename* dialog) {
                QLineEdit* typed = fieldOf(dialog, "qvumRenameNewName");
                expected = afterBackspace(typed, name);
                endBackspace(typed);
                edit.edited = typed->text() == expected;
                QAbstractButton* ok = okOf(dialog, nullptr);
                edit.reason = refusalStandsOn(typed);
                if (ok->isEnabled()) {
                    edit.taken = true;
                    ok->click();
                }
                if (dialog->isVisible())
                    dialog->reject();
            },
            &edit.seen);
        UsersTabRename::start(users);
        QVERIFY(edit.seen);
        QVERIFY(edit.edited);
        if (!edit.taken) {
            QVERIFY(edit.reason);
            QVERIFY(cachedUser(uid) && cachedUser(uid)->name() == name);
            QVERIFY(!saveButton()->isEnabled());
            return;
        }
        QVERIFY(cachedUser(uid) && cachedUser(uid)->name() == expected);
        QVERIFY(saveButton()->isEnabled());
        {
            windowtest::ModalWatcher watcher;
            saveButton()->click();
            QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                     qPrintable(watcher.texts().join(QLatin1String("; "))));
        }
        QVERIFY(QString::fromStdString(storedUserName(uid)) == expected);
    }

    void ssoTokenKeptWhole_data() { lengthRows(); }

    // The single-sign-on token the server issues shows whole in its field,
    // Copy copies it whole, and the keys change nothing of it (the field is
    // read-only).
    void ssoTokenKeptWhole()
    {
        using veltrano::gui::webclient::SSOTokenDialog;
        QFETCH(Length, length);
        int limit = 0;
        {
            SSOTokenDialog probe;
            limit = fieldOf(&probe, "SSOTokenLineEdit")->maxLength();
        }
        const QString token = storedText(lengthFor(length, limit), 37);
        m_session.server().reset();
        load();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientCustomIntegration));
        auto* open = windowtest::child<QPushButton>(window(), "webclientCustomIntegrationSSOPushButton");
        QVERIFY(open->isEnabled());
        m_session.server().faults().rawReply(
            "wca:generateCustomIntegrationSSOToken",
            replyOf("generateCustomIntegrationSSOToken", apache::thrift::protocol::T_STRING,
                    [&](apache::thrift::protocol::TProtocol& out) { out.writeString(token.toStdString()); }));
        struct {
            bool seen = false;
            bool whole = false;
            bool kept = false;
            bool copied = false;
            bool keysChangeNothing = false;
            bool copiedAfterKeys = false;
        } r;
        windowtest::whenModal<SSOTokenDialog>(
            [&](SSOTokenDialog* dialog) {
                QTest::keyClicks(fieldOf(dialog, "userNameLineEdit"), QStringLiteral("anna"));
                QTest::keyClicks(fieldOf(dialog, "userPasswordLineEdit"), QStringLiteral("Pass word 1"));
                dialog->findChild<QPushButton*>(QStringLiteral("generatePushButton"))->click();
                QLineEdit* shown = fieldOf(dialog, "SSOTokenLineEdit");
                auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("copyToClipboardPushButton"));
                r.whole = shown->text() == token;
                r.kept = keepsLongStoredText(shown) == (token.size() > kLongestEditedText);
                copy->click();
                r.copied = clipboardText() == token;
                endBackspace(shown);
                r.keysChangeNothing = shown->text() == token;
                copy->click();
                r.copiedAfterKeys = clipboardText() == token;
                dialog->reject();
            },
            &r.seen);
        open->click();
        QVERIFY(r.seen);
        QVERIFY(r.whole);
        QVERIFY(r.kept);
        QVERIFY(r.copied);
        QVERIFY(r.keysChangeNothing);
        QVERIFY(r.copiedAfterKeys);
    }

    void acmeDnsRecordKeptWhole_data() { lengthRows(); }

    // The persistent DNS record of a stored ACME host name: its row shows
    // the record's name whole, and Copy copies it whole.
    void acmeDnsRecordKeptWhole()
    {
        using veltrano::gui::security::AcmeDomainRow;
        using veltrano::gui::security::AcmePersistentDNSDialog;
        QFETCH(Length, length);
        int limit = 0;
        {
            AcmeDomainRow probe(QStringLiteral("x"), QString(), QString());
            limit = fieldOf(&probe, "txtNameValueLineEdit")->maxLength();
        }
        const QString host = storedText(lengthFor(length, limit), 41);
        const QString recordName = QStringLiteral("_validation-persist.") + host;
        m_session.server().reset();
        securityService().setAcmeRequestTypeSupported(true);
        Areas areas = stored();
        areas.security.__set_acmeEnabled(true);
        areas.security.__set_acmeHosts({host.toStdString()});
        areas.security.__set_acmeRequestType(2);
        areas.security.__set_acmePersistentChallengeInstalled(false);
        store(areas);
        load();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::BastorinAutomaticCertificate));
        auto* open = windowtest::child<QPushButton>(window(), "bastorinACMEPeristentDNSSetStatusPushButton");
        QVERIFY(open->isEnabled());
        struct {
            bool seen = false;
            int rows = 0;
            bool whole = false;
            bool kept = false;
            bool copied = false;
        } r;
        windowtest::whenModal<AcmePersistentDNSDialog>(
            [&](AcmePersistentDNSDialog* dialog) {
                const QList<AcmeDomainRow*> rows = dialog->findChildren<AcmeDomainRow*>();
                r.rows = rows.size();
                if (rows.size() == 1) {
                    QLineEdit* name = fieldOf(rows.first(), "txtNameValueLineEdit");
                    r.whole = name->text() == recordName;
                    r.kept = keepsLongStoredText(name) == (recordName.size() > kLongestEditedText);
                    rows.first()->findChild<QPushButton*>(QStringLiteral("txtNamePushButton"))->click();
                    r.copied = clipboardText() == recordName;
                }
                dialog->reject();
            },
            &r.seen);
        open->click();
        QVERIFY(r.seen);
        QCOMPARE(r.rows, 1);
        QVERIFY(r.whole);
        QVERIFY(r.kept);
        QVERIFY(r.copied);
    }

    void selfSignedHostKeptWhole_data() { lengthRows(); }

    // The host name of the certificate in place, proposed for a self-signed
    // one: the field holds it whole, and End and Backspace leave it less its
    // last character (or replace a name too long to edit in place). No host
    // name is that long: OK stays off, with the reason on the field.
    void selfSignedHostKeptWhole()
    {
        using veltrano::gui::QSelfSignedCert;
        QFETCH(Length, length);
        int limit = 0;
        {
            QSelfSignedCert probe(QStringLiteral("x"));
            limit = fieldOf(&probe, "m_hostName")->maxLength();
        }
        const QString host = storedText(lengthFor(length, limit), 43);
        m_session.server().reset();
        // The automatic certificate off: the administrator may replace the
        // certificate.
        Areas areas = stored();
        areas.security.__set_acmeEnabled(false);
        store(areas);
        load();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::ServerCertificate));
        auto* open = windowtest::child<QPushButton>(window(), "createSelfSignedCertPushButton");
        QVERIFY(open->isEnabled());
        veltrano::thrift::common::CertInfo info;
        info.__set_error(0);
        info.__set_version(3);
        info.__set_serialNumber(1);
        info.__set_issuerName("CN=" + host.toStdString());
        info.__set_alogoUsed("sha256RSA");
        info.__set_activationDate("2026-01-01");
        info.__set_expireDate("2027-01-01");
        info.__set_certHostName(host.toStdString());
        m_session.server().faults().rawReply(
            "qv:getCertificateInfo",
            replyOf("getCertificateInfo", apache::thrift::protocol::T_STRUCT,
                    [&](apache::thrift::protocol::TProtocol& out) { info.write(&out); }));
        struct {
            bool seen = false;
            bool whole = false;
            bool untouchedRefused = false;
            bool edited = false;
            bool editRefused = false;
        } r;
        windowtest::whenModal<QSelfSignedCert>(
            [&](QSelfSignedCert* dialog) {
                QLineEdit* field = fieldOf(dialog, "m_hostName");
                QAbstractButton* ok = okOf(dialog, nullptr);
                r.whole = field->text() == host;
                r.untouchedRefused = !ok->isEnabled() && refusalStandsOn(field);
                const QString expected = afterBackspace(field, host);
                endBackspace(field);
                r.edited = field->text() == expected;
                r.editRefused = !ok->isEnabled() && refusalStandsOn(field);
                dialog->reject();
            },
            &r.seen);
        open->click();
        QVERIFY(r.seen);
        QVERIFY(r.whole);
        QVERIFY(r.untouchedRefused);
        QVERIFY(r.edited);
        QVERIFY(r.editRefused);
    }

    void messagesKeepStoredTexts_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<bool>("logon"); // the logon message, else the system message
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("enable"); // the message's switch
        QTest::addColumn<QString>("preview");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("blanks"); // a blank every eleven characters, else none
        QTest::addColumn<bool>("inPlace"); // edited in place, else kept and replaced by typing
        QTest::addColumn<bool>("separators"); // a no-break space, a line and a paragraph separator in it
        using namespace veltrano::gui;
        const struct {
            const char* row;
            bool gateway;
            bool logon;
            MainWindowRoute route;
            const char* editor;
            const char* enable;
            const char* preview;
            int limit; // for typed text; 0: none
        } messages[] = {
            {"RD Gateway logon message", true, true, GatewayLogonMessage, "m_logonMessageTextEdit",
             "m_enableLogonMessage", "m_logonMessagePreview", 65535},
            {"RD Gateway system message", true, false, GatewaySystemMessage, "m_SystemMessage",
             "m_enableSystemMessaging", "m_systemMessagePreview", 0},
            {"RD Web Client logon message", false, true, WebClientLogonMessage, "webclientConsentMessageTextEdit",
             "webclientConsentMessageEnableCheckBox", "webclientConsentMessagePreviewPushButton", 0},
            {"RD Web Client system message", false, false, WebClientSystemMessage, "webclientSystemMessageTextEdit",
             "webclientSystemMessageCheckBox", "webclientSystemMessagePreviewPushButton", 0},
        };
        // Beside the walk's lengths, the longest texts the editors lay out:
        // a run without a blank costs time with its square, so a message
        // with no blank is laid out only up to a shorter run than one of
        // words. A message editor without a limit for typed text has no
        // "limit + 1" row.
        for (const auto& m : messages) {
            const auto row = [&](const char* length, int size, bool blanks, bool inPlace, bool separators = false) {
                QTest::addRow("%s, %s", m.row, length) << m.gateway << m.logon << int(m.route) << m.editor << m.enable
                                                       << m.preview << size << blanks << inPlace << separators;
            };
            row("300 with separators", 300, true, true, true);
            row("2 048 without a blank", kLongestUnbrokenRun, false, true);
            row("2 049 without a blank", kLongestUnbrokenRun + 1, false, false);
            row("32 767 with blanks", kLongestEditedText, true, true);
            row("40 000 with blanks and separators", 40000, true, true, true);
            row("65 535 with blanks", kLongestEditedPlainText, true, true);
            row("65 536 with blanks", kLongestEditedPlainText + 1, true, false);
            if (m.limit > 0)
                row("limit + 1", m.limit + 1, false, false);
            row("32 768", kLongestEditedText + 1, false, false);
            row("4 million", kFourMillion, false, false);
        }
    }

    // A stored message shows whole where its editor lays it out quickly, or
    // by its start and length, told on the editor; either way in about the
    // time a short message takes. Untouched, Save sends it back byte for
    // byte; Ctrl+End and Backspace send the message less its last character,
    // or replace a kept message (empty).
    void messagesKeepStoredTexts()
    {
        QFETCH(bool, gateway);
        QFETCH(bool, logon);
        QFETCH(int, route);
        QFETCH(QString, editor);
        QFETCH(QString, enable);
        QFETCH(QString, preview);
        QFETCH(int, size);
        QFETCH(bool, blanks);
        QFETCH(bool, inPlace);
        QFETCH(bool, separators);
        QString message = storedText(size, 53);
        if (blanks) {
            for (int i = 10; i < size - 1; i += 11)
                message[i] = QLatin1Char(' ');
        }
        if (separators) {
            // Characters an editor reads back as others: they are stored as
            // they came wherever nobody edits them.
            const QChar marks[] = {QChar(0x00a0), QChar(0x2028), QChar(0x2029)};
            for (int i = 21, n = 0; i < size - 2; i += 97, ++n)
                message[i] = marks[n % 3];
        }
        const auto sent = [&]() -> std::string {
            if (gateway) {
                const auto server = gatewayService().config().serverConfig;
                return logon ? server.consentMessage : server.serviceMessage;
            }
            const auto server = webClientService().data().serverConfig;
            return logon ? server.consentMessage : server.serviceMessage;
        };
        const auto shownIn = [](QAbstractScrollArea* edit) {
            if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
                return plain->toPlainText();
            return qobject_cast<QTextEdit*>(edit)->toPlainText();
        };
        const auto save = [&] {
            windowtest::ModalWatcher watcher;
            saveButton()->click();
            QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                     qPrintable(watcher.texts().join(QLatin1String("; "))));
        };
        struct Seen {
            bool usable = false;
            bool kept = false;
            QString shown;
            QString toolTip;
            QString description;
            QString preview;
            bool saveOff = false;
            std::string sentUntouched;
            QString shownAfterEdit;
            bool keptAfterEdit = true;
            QString toolTipAfterEdit;
            std::string sentSwitchedOn;
            QString shownAfterUndo;
            bool keptAfterUndo = false;
            bool saveOffAfterUndo = false;
            QString shownAfterRedo;
            bool saveOnAfterRedo = false;
            std::string sentEdited;
        };
        // What the administrator meets: the message shown, its preview, an
        // untouched Save (the switch turned off), the switch on again and
        // Save, then Ctrl+End, Backspace, Undo, Redo and Save.
        const auto walk = [&](const QString& text, Seen& seen) {
            m_session.server().reset();
            if (gateway) {
                auto config = gatewayService().config();
                auto& server = config.serverConfig;
                if (logon) {
                    server.__set_consentEnabled(true);
                    server.__set_consentMessage(text.toStdString());
                } else {
                    server.__set_serviceMessageEnabled(true);
                    server.__set_serviceMessage(text.toStdString());
                }
                gatewayService().setConfig(config);
            } else {
                Areas areas = stored();
                auto& server = areas.webClient.serverConfig;
                if (logon) {
                    server.__set_useGatewayConsentMessage(false);
                    server.__set_consentMessageEnabled(true);
                    server.__set_consentMessage(text.toStdString());
                } else {
                    server.__set_useGatewayServiceMessage(false);
                    server.__set_serviceMessageEnabled(true);
                    server.__set_serviceMessage(text.toStdString());
                }
                store(areas);
            }
            load();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_session.window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(route)));
            auto* edit = windowtest::child<QAbstractScrollArea>(window(), qPrintable(editor));
            edit->repaint();
            seen.usable = edit->isVisible() && edit->isEnabled();
            seen.kept = keepsLongStoredPlainText(edit);
            seen.shown = shownIn(edit);
            seen.toolTip = edit->toolTip();
            if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit))
                seen.description = read->text(QAccessible::Description);
            seen.saveOff = !saveButton()->isEnabled();

            bool previewed = false;
            windowtest::whenModal<veltrano::gui::rdgateway::PreviewDialog>(
                [&](veltrano::gui::rdgateway::PreviewDialog* dialog) {
                    seen.preview = dialog->findChild<QTextEdit*>(QStringLiteral("m_previewText"))->toPlainText();
                    dialog->reject();
                },
                &previewed);
            windowtest::child<QPushButton>(window(), qPrintable(preview))->click();
            QVERIFY(previewed);

            windowtest::child<QCheckBox>(window(), qPrintable(enable))->click();
            save();
            seen.sentUntouched = sent();
            // The switch on again and saved: the message is the only change
            // left to make.
            windowtest::child<QCheckBox>(window(), qPrintable(enable))->click();
            save();
            seen.sentSwitchedOn = sent();
            edit = windowtest::child<QAbstractScrollArea>(window(), qPrintable(editor));
            QVERIFY(edit->isEnabled());
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            seen.shownAfterEdit = shownIn(edit);
            seen.keptAfterEdit = keepsLongStoredPlainText(edit);
            seen.toolTipAfterEdit = edit->toolTip();
            // Undo gives back the message as stored, with nothing to save;
            // Redo the edit, to save. A Save reloads the editor, so both
            // come before it.
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            seen.shownAfterUndo = shownIn(edit);
            seen.keptAfterUndo = keepsLongStoredPlainText(edit);
            seen.saveOffAfterUndo = !saveButton()->isEnabled();
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            seen.shownAfterRedo = shownIn(edit);
            seen.saveOnAfterRedo = saveButton()->isEnabled();
            save();
            seen.sentEdited = sent();
        };

        const QString shortMessage = QStringLiteral("Authorised use only.");
        Seen plain;
        std::chrono::milliseconds plainThread{};
        const auto plainTime =
            sidebyside::timed([&] { plainThread = sidebyside::threadTimed([&] { walk(shortMessage, plain); }); });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(plain.usable && !plain.kept && plain.shown == shortMessage && plain.saveOff);
        QVERIFY(plain.shownAfterUndo == shortMessage && !plain.keptAfterUndo && plain.saveOffAfterUndo);
        QVERIFY(plain.shownAfterRedo == shortMessage.chopped(1) && plain.saveOnAfterRedo);
        QVERIFY(plain.sentEdited == shortMessage.chopped(1).toStdString());

        // Carrying four million characters to and from the server costs
        // some hundred milliseconds; laying them out in an editor would
        // cost minutes. The bound is on the window thread's processor time
        // on both sides, which a busy machine does not lengthen as it does
        // the wall time (that of the stand-in's thread, carrying the
        // message, least of all); the clock only ends a walk that waits on
        // and on.
        Seen seen;
        {
            const auto limit = sidebyside::bound(plainThread, {10, std::chrono::milliseconds(3000)});
            const auto hang = sidebyside::bound(plainTime, {20, std::chrono::milliseconds(30000)});
            const watchdog::Watchdog dog(watchdog::ThreadTime{limit}, hang, "the walk of the message");
            const auto thread = sidebyside::threadTimed([&] { walk(message, seen); });
            qInfo("%s", qPrintable(sidebyside::sides("the walk of the message (window's thread)",
                                                     sidebyside::Millis(plainThread), sidebyside::Millis(thread),
                                                     sidebyside::Millis(limit))));
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(seen.usable);
        QVERIFY(seen.saveOff);
        QVERIFY(seen.sentUntouched == message.toStdString());
        QVERIFY(seen.sentSwitchedOn == message.toStdString());
        QVERIFY(seen.shownAfterUndo == seen.shown);
        QCOMPARE(seen.keptAfterUndo, !inPlace);
        QVERIFY(seen.saveOffAfterUndo);
        QVERIFY(seen.shownAfterRedo == seen.shownAfterEdit);
        QVERIFY(seen.saveOnAfterRedo);
        if (inPlace) {
            // An editor reads a no-break space back as a blank, a line or
            // paragraph separator as a line break.
            QString read = message;
            for (QChar& c : read) {
                if (c == QChar(0x00a0))
                    c = QLatin1Char(' ');
                else if (c == QChar(0x2028) || c == QChar(0x2029))
                    c = QLatin1Char('\n');
            }
            QVERIFY(!seen.kept);
            QVERIFY(seen.shown == read);
            QVERIFY(seen.preview == read);
            QVERIFY(seen.shownAfterEdit == read.chopped(1));
            QVERIFY(seen.sentEdited == message.chopped(1).toStdString());
        } else {
            // The start shown, the length told on the editor and to a screen
            // reader; the preview shows what the editor does.
            QVERIFY(seen.kept);
            QVERIFY(seen.shown.startsWith(message.left(1000)) && seen.shown.size() < 2000);
            const QString length = QLocale().toString(size);
            QVERIFY2(seen.shown.contains(length), qPrintable(seen.shown.right(300)));
            QVERIFY(seen.toolTip.contains(length));
            QVERIFY(seen.description.contains(length));
            QVERIFY(seen.preview == seen.shown);
            // Typed over, the editor is an editor again, with nothing more to
            // tell.
            QVERIFY(seen.shownAfterEdit.isEmpty());
            QVERIFY(!seen.keptAfterEdit && !seen.toolTipAfterEdit.contains(length));
            QVERIFY(seen.sentEdited.empty());
        }
    }

    void alternateAddressStartsFromTheStoredAddress_data() { lengthRows(); }

    // A terminal server stored without an alternate address: checking the
    // alternate address starts it from the address, whole, and an edit of
    // the alternate host starts from the whole host.
    void alternateAddressStartsFromTheStoredAddress()
    {
        using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
        QFETCH(Length, length);
        int limit = 0;
        {
            TerminalServerEditDialog probe(nullptr);
            limit = fieldOf(&probe, "hostEdit")->maxLength();
        }
        const QString host = storedText(lengthFor(length, limit), 47);
        QTerminalServerData server;
        server.setId(QStringLiteral("ts-1"));
        server.setTitle(QStringLiteral("Desktops"));
        server.setHostname(host + QStringLiteral(":3390"));
        TerminalServerEditDialog dialog(&server);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* alternate = dialog.findChild<QAbstractButton*>(QStringLiteral("alternateAdvancedCheckBox"));
        QVERIFY(alternate && !alternate->isChecked());
        alternate->click();
        QLineEdit* alternateHost = fieldOf(&dialog, "alternateHostEdit");
        QVERIFY(alternateHost->isVisible());
        QVERIFY(alternateHost->text() == host);
        QCOMPARE(fieldOf(&dialog, "alternatePortEdit")->text(), QStringLiteral("3390"));
        const QString expected = afterBackspace(alternateHost, host);
        endBackspace(alternateHost);
        QVERIFY(alternateHost->text() == expected);
        // The address itself stays as stored.
        QVERIFY(fieldOf(&dialog, "hostEdit")->text() == host);
    }

    void editorFieldsKeepStoredTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<Length>("length");
        const std::vector<EditorField> fields = editorFields();
        for (size_t i = 0; i < fields.size(); ++i) {
            QTest::addRow("%s, limit + 1", fields[i].row) << int(i) << Length::PastLimit;
            QTest::addRow("%s, 32 768", fields[i].row) << int(i) << Length::PastEditBound;
            QTest::addRow("%s, 4 million", fields[i].row) << int(i) << Length::FourMillion;
        }
    }

    // Every editor's field filled from a stored record: an untouched OK
    // writes the text back whole; End, Backspace and OK write the text less
    // its last character (or the told replacement), unless the editor
    // refuses what is left, with its reason on the field.
    void editorFieldsKeepStoredTexts()
    {
        QFETCH(int, field);
        QFETCH(Length, length);
        const Opener open = editorFields().at(size_t(field)).open;
        int limit = 0;
        bool dots = false;
        {
            const OpenEditor probe = open(QStringLiteral("x"));
            limit = probe.field->maxLength();
            dots = probe.field->echoMode() != QLineEdit::Normal;
        }
        const QString text = storedText(lengthFor(length, limit), field);
        {
            const OpenEditor editor = open(text);
            QVERIFY(editor.field->text() == text);
            QCOMPARE(keepsLongStoredText(editor.field), text.size() > kLongestEditedText);
            if (keepsLongStoredText(editor.field)) {
                // Read as the text field it is, with what it shows: a
                // secret's dots, never its text.
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(editor.field);
                QVERIFY(read && read->role() == QAccessible::EditableText && read->state().passwordEdit == dots);
                QCOMPARE(read->text(QAccessible::Value).startsWith(text.left(20)), !dots);
            }
            QVERIFY(pressOk(editor));
            QVERIFY(editor.written() == text);
        }
        {
            const OpenEditor editor = open(text);
            editor.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor.dialog.get()));
            // A field that takes no edit here (an address the editor keeps)
            // stays as it is.
            const bool takesEdits =
                editor.field->isEnabled() && (!editor.field->isReadOnly() || keepsLongStoredText(editor.field));
            const QString expected = takesEdits ? afterBackspace(editor.field, text) : text;
            endBackspace(editor.field);
            QVERIFY(editor.field->text() == expected);
            if (pressOk(editor)) {
                QVERIFY(editor.written() == expected);
            } else {
                QVERIFY(refusalStandsOn(editor.field));
            }
        }
    }
};

QTEST_MAIN(StoredTextFieldsTest)
#include "tst_storedtextfields.moc"
