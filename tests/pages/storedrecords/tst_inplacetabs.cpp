// The tabs that edit stored records in place, through the real window against
// the stand-in, on generated configurations of every area (RecordGenerators.h)
// loaded with every page and tab built:
// - left untouched, and with one row's editor closed with OK untouched, no
//   area is marked changed and Save stays off;
// - one field changed on one page: Save writes that area only, and every
//   other record and list of it exactly as stored, order and duplicates
//   included (read from the stand-in's journal);
// - the client policies sorted by any column: Move up and Move down swap the
//   selected policy with its neighbour in the order, and Save sends that;
//   the summary shows the stored methods and devices as they are.
//
// A longer run by hand:
//   RC_PARAMS="max_success=300 noshrink=1" build/tests/pages/storedrecords/pages_storedrecords_inplacetabs
// (A failing case is not shrunk: each case loads every area through the
// window; the failure names the editor or list and the field.)

#include "ViewClicks.h"
#include "WindowTestSupport.h"

#include "RecordGenerators.h"
#include "JournalArguments.h"
#include "ConversionNormalisations.h"
#include "RecordProperty.h"

#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDSecurityAdminService.h"
#include "RDWebAccessAdminService.h"
#include "RDWebClientAdminService.h"

#include "areapages.h"
#include "iporrangedialog.h"
#include "clientpoliciestab.h"
#include "serverpoliciestab.h"
#include "gateway/QPolicies.h"
#include "security/QIPorRangeEntry.h"
#include "security/QServerConfig.h"
#include "webaccess/QStandardSettingsData.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace quorvane::testsupport;
using veltrano::gui::AreaPages;
using veltrano::gui::ClientPoliciesTab;
using veltrano::gui::security::IpOrRange;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

namespace common = veltrano::thrift::common;
namespace rdgateway = veltrano::thrift::rdgateway;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;
namespace security = veltrano::thrift::security;
namespace rdwebclient = veltrano::thrift::rdwebclient;
namespace rdauthenticator = veltrano::thrift::rdauthenticator;

AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

// One generated configuration of every area, as the server stores it.
struct StoredConfiguration {
    veltrano::thrift::AllData server;
    rdgateway::RDGatewayConfig gateway;
    rdwebaccess::AllData webAccess;
    common::QVUserDatabase users;
    rdauthenticator::AllData twoFactor;
    security::ServerConfig security;
    rdwebclient::AllData webClient;
};

StoredConfiguration generatedConfiguration()
{
    StoredConfiguration c;
    c.server = *gen::mainAllData(gen::Marker::Stored);
    c.gateway = *gen::gatewayConfig(gen::Marker::Stored);
    c.webAccess = *gen::webAccessAllData(gen::Marker::Stored);
    c.users = *gen::qvUserDatabase(gen::Marker::Stored);
    c.twoFactor = *gen::authenticatorAllData(gen::Marker::Stored);
    c.security = *gen::securityServerConfig(gen::Marker::Stored);
    c.webClient = *gen::webClientAllData(gen::Marker::Stored);
    return c;
}

// Fails the case with the first field in which `sent` differs.
template <typename Wire>
void expectSent(const std::string& what, const Wire& expected, const Wire& sent)
{
    if (!(expected == sent)) {
        const std::string where = firstDifference(expected, sent);
        RC_FAIL(what + ": " + (where.empty() ? std::string("a set flag differs") : where));
    }
}

// The areas the context marks changed, by name; empty when none.
std::string modifiedAreas()
{
    const struct {
        const char* name;
        bool (AppContextQuorvaneAdmin::*modified)() const;
    } areas[] = {
        {"server settings", &AppContextQuorvaneAdmin::isServerConfigModified},
        {"gateway client policies", &AppContextQuorvaneAdmin::rdgwIsClientPoliciesModified},
        {"gateway server policies", &AppContextQuorvaneAdmin::rdgwIsServerPoliciesModified},
        {"gateway settings", &AppContextQuorvaneAdmin::rdgwIsServerConfigModified},
        {"resources", &AppContextQuorvaneAdmin::rdwaIsResourcesModified},
        {"terminal servers", &AppContextQuorvaneAdmin::rdwaIsTerminalServersModified},
        {"gateway servers", &AppContextQuorvaneAdmin::rdwaIsGatewayServersModified},
        {"standard settings", &AppContextQuorvaneAdmin::rdwaIsStandardSettingsModified},
        {"workstation agents", &AppContextQuorvaneAdmin::rdwaIsWorkstationAgentsModified},
        {"web-access allow list", &AppContextQuorvaneAdmin::rdwaIsAllowListModified},
        {"web-access settings", &AppContextQuorvaneAdmin::rdwaIsServerConfigModified},
        {"user database domain", &AppContextQuorvaneAdmin::qvumIsDomainModified},
        {"users", &AppContextQuorvaneAdmin::qvumIsUsersModified},
        {"groups", &AppContextQuorvaneAdmin::qvumIsGroupsModified},
        {"two-factor users", &AppContextQuorvaneAdmin::rdauIsUsersModified},
        {"two-factor settings", &AppContextQuorvaneAdmin::rdauIsServerConfigModified},
        {"paused two-factor users", &AppContextQuorvaneAdmin::rdauIsTemporaryDisabled2FAModified},
        {"security settings", &AppContextQuorvaneAdmin::rdsecIsServerConfigModified},
        {"web-client settings", &AppContextQuorvaneAdmin::rdwcIsServerConfigModified},
        {"web-client client policies", &AppContextQuorvaneAdmin::rdwcIsClientPoliciesModified},
        {"web-client server policies", &AppContextQuorvaneAdmin::rdwcIsServerPoliciesModified},
        {"integration tokens", &AppContextQuorvaneAdmin::rdwcIsCustomIntegrationTokensModified},
    };
    std::string names;
    for (const auto& area : areas) {
        if ((ctx()->*area.modified)())
            names += (names.empty() ? "" : ", ") + std::string(area.name);
    }
    if (names.empty() && ctx()->isAnyConfigModified())
        names = "an area";
    return names;
}

// A row editor of an in-place tab: its list, on which Return edits the
// selected rows, or else the Edit button that does.
struct RowEditor {
    const char* name;
    const char* view;
    int maxRows; // rows selected at once (the resources' multi-edit takes several)
    const char* button = nullptr;
};

const RowEditor kRowEditors[] = {
    {"gateway client policy", "page3_capsListe", 1},
    {"gateway server policy", "page4_rapsListe", 1},
    {"web-client client policy", "webclientClientPoliciesList", 1},
    {"web-client server policy", "webclientServerPoliciesList", 1},
    {"integration token", "webclientCustomIntegrationList", 1},
    {"allow-list entry", "bastorinAllowListList", 1},
    {"logon hours", "bastorinLogonHoursListView", 1},
    {"two-factor user", "serverAuthenticatorUsersView", 1},
    {"user", "usersView", 1},
    {"group", "groupsView", 1},
    {"wake-on-LAN entry", "serverWOLEntriesTableView", 1},
    {"resource", "resourceView", 3},
    {"terminal server", "terminalServerView", 1, "TerminalServerEditButton"},
    {"gateway server", "gatewayServerView", 1, "GatewayServerEditButton"},
    {"administrator range", "adminIpRangeList", 1, "adminIpRangeEdit"},
    // The workstation-agent editor's OK first tests the agent on the server;
    // its untouched OK has a property of its own (tests/pages/webaccess).
};

// A row editor inside a list dialog that a page's button opens: the
// dialog's list and Edit button.
struct ListDialogEditor {
    const char* name;
    const char* open;
    const char* view;
    const char* edit;
};

const ListDialogEditor kListDialogEditors[] = {
    {"wake-on-LAN proxy", "serverWOLProxiesPushButton", "rdgwWOLProxiesTableView", "rdgwWOLProxiesFrameEditButton"},
    {"standard value", "StandardSettingsButton", "stdValueView", "StdValueEditButton"},
};

// Selects the given rows of a view (view rows, as shown).
void selectRows(QAbstractItemView* view, const std::vector<int>& rows)
{
    QItemSelectionModel* selection = view->selectionModel();
    selection->clearSelection();
    bool first = true;
    for (int row : rows) {
        const QModelIndex index = view->model()->index(row, 0);
        if (first)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
}

// The OK of an editor: its button box's, else the button its form names so.
QAbstractButton* okOf(QDialog* dialog)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok))
            return ok;
    }
    for (const char* name : {"okButton", "saveButton", "ButtonFrameSaveButton"}) {
        if (auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name)))
            return button;
    }
    return nullptr;
}

// Runs `invoke` and presses OK untouched on the editor it opens. A question
// on the way (the resource editor asks before it keeps a resource nobody may
// use) is answered Yes; any other message box is a finding. Empty when the
// editor took OK, else what went wrong.
std::string okUntouched(const std::function<void()>& invoke)
{
    std::string finding;
    bool pressed = false;
    QPointer<QDialog> editor;
    // Set when OK's click has returned: the editor may be still open only
    // while the queued click waits to run.
    const auto clickReturned = std::make_shared<QElapsedTimer>();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal->property("inplace-handled").toBool())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            modal->setProperty("inplace-handled", true);
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection);
                return;
            }
            finding += "a message box: " + box->text().toStdString() + "; ";
            box->reject();
            return;
        }
        if (pressed) {
            // Still open a while after OK's click returned: refused. The
            // time counts from the click's return, not from when it was
            // queued, so a busy machine's delay before it runs is not
            // counted.
            if (modal == editor && !(clickReturned->isValid() && clickReturned->elapsed() > 1500))
                return;
            modal->setProperty("inplace-handled", true);
            finding += "OK did not close the editor; ";
            modal->reject();
            return;
        }
        editor = modal;
        QAbstractButton* ok = okOf(modal);
        if (!ok || !ok->isEnabled()) {
            modal->setProperty("inplace-handled", true);
            finding += ok ? "OK is off: " + ok->toolTip().toStdString() + "; " : std::string("no OK; ");
            modal->reject();
            return;
        }
        pressed = true;
        // Clicked from the event loop, not from this timer's own call: a
        // question the click opens runs its loop there, and the timer
        // answers it.
        QMetaObject::invokeMethod(
            ok,
            [ok, clickReturned] {
                ok->click();
                clickReturned->start();
            },
            Qt::QueuedConnection);
    });
    watch.start(10);
    invoke();
    watch.stop();
    if (!pressed && finding.empty())
        finding = "no editor opened";
    return finding;
}

// Clicks `open` and, in the list dialog it opens, the Edit button on row
// `pick` (modulo the rows) of the list `view`; presses OK untouched on the
// editor that opens, then OK on the list dialog, or Cancel where the list
// takes over nothing unchanged (its OK off). A list without rows is closed
// so at once. Any message box is a finding. Empty when all went so, else
// what went wrong.
std::string okUntouchedInList(QAbstractButton* open, const char* viewName, const char* editName, int pick)
{
    std::string finding;
    enum Stage { OpenEditor, EditorOpen, EditorClosed, ListClosing, Done };
    Stage stage = OpenEditor;
    QPointer<QDialog> list;
    QPointer<QDialog> editor;
    // Pressed from the event loop, not from the timer's own call. A dialog
    // still open a while after its OK's click returned refused it; the wait
    // starts when the click is done, not when it is queued, so a busy
    // machine's delay before the click runs is not counted.
    const auto clickReturned = std::make_shared<QElapsedTimer>();
    const auto press = [clickReturned](QAbstractButton* button) {
        clickReturned->invalidate();
        QMetaObject::invokeMethod(
            button,
            [button, clickReturned] {
                button->click();
                clickReturned->start();
            },
            Qt::QueuedConnection);
    };
    const auto stillOpenAfterClick = [clickReturned] {
        return clickReturned->isValid() && clickReturned->elapsed() > 1500;
    };
    const auto closeList = [&](QDialog* dialog) {
        QAbstractButton* ok = okOf(dialog);
        if (ok && ok->isEnabled()) {
            stage = ListClosing;
            press(ok);
            return;
        }
        dialog->reject();
        stage = Done;
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || stage == Done)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            finding += "a message box: " + box->text().toStdString() + "; ";
            box->reject();
            return;
        }
        switch (stage) {
        case OpenEditor: {
            list = modal;
            auto* view = modal->findChild<QAbstractItemView*>(QLatin1String(viewName));
            const int rows = view && view->model() ? view->model()->rowCount() : 0;
            if (rows == 0) {
                closeList(modal);
                return;
            }
            selectRows(view, {pick % rows});
            auto* edit = modal->findChild<QAbstractButton*>(QLatin1String(editName));
            if (!edit || !edit->isEnabled()) {
                finding += "Edit is off on a selected row; ";
                modal->reject();
                stage = Done;
                return;
            }
            stage = EditorOpen;
            press(edit);
            return;
        }
        case EditorOpen: {
            if (modal == list)
                return;
            editor = modal;
            QAbstractButton* ok = okOf(modal);
            if (!ok || !ok->isEnabled()) {
                finding += ok ? "OK is off: " + ok->toolTip().toStdString() + "; " : std::string("no OK; ");
                modal->reject();
                stage = EditorClosed;
                return;
            }
            stage = EditorClosed;
            press(ok);
            return;
        }
        case EditorClosed: {
            if (modal == editor) {
                if (stillOpenAfterClick()) {
                    finding += "OK did not close the editor; ";
                    modal->reject();
                }
                return;
            }
            closeList(modal);
            return;
        }
        case ListClosing:
            if (modal == list && stillOpenAfterClick()) {
                finding += "OK did not close the list; ";
                modal->reject();
                stage = Done;
            }
            return;
        case Done:
            return;
        }
    });
    watch.start(10);
    open->click();
    watch.stop();
    if (stage == OpenEditor && finding.empty())
        finding = "no list opened";
    return finding;
}

// A number from 0 to n - 1, the whole range from the first case on (the
// library's own ranges grow with the case count).
rc::Gen<int> anyBelow(int n)
{
    return rc::gen::resize(100, rc::gen::inRange(0, n));
}

// The texts the client-policy summary shows for the stored methods and
// devices, read from the wire values at their full width.
QString expectedMethods(std::int32_t methods)
{
    switch (methods) {
    case 3:
        return QStringLiteral("password or smart card");
    case 1:
        return QStringLiteral("password");
    case 2:
        return QStringLiteral("smartcard");
    default:
        return QString();
    }
}

QString expectedDevices(std::int16_t redirection, std::int16_t options)
{
    if (redirection == 3) {
        QStringList names;
        const char* const bits[] = {"Drives", "Clipboard", "Printers", "SerialPorts", "Plug and Play devices"};
        for (int bit = 0; bit < 5; ++bit) {
            if (options & (1 << bit))
                names << QLatin1String(bits[bit]);
        }
        return names.join(QLatin1Char(','));
    }
    if (redirection == 1)
        return QStringLiteral("None (device redirection is allowed for all client devices)");
    return QStringLiteral("All (device redirection is not allowed for any client devices)");
}

// Whether the administrator can switch `widget` (a check box or a
// checkable group) now: enabled, and not hidden by its page. A page of a
// stack only waits for its turn, unless it is a tab whose tab the page
// hides or disables (the "NPS" tab of a server that has no NPS settings):
// its widgets keep what an earlier load wrote there, and nobody reaches them.
bool switchable(QWidget* widget)
{
    auto* group = qobject_cast<QGroupBox*>(widget);
    if (!widget->isEnabled() || (group && !group->isCheckable()))
        return false;
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (w->isHidden() && !stack)
            return false;
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) {
            const int tab = tabs->indexOf(w);
            if (!tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
                return false;
        }
    }
    return true;
}

bool switchedOn(QWidget* widget)
{
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->isChecked();
    return static_cast<QAbstractButton*>(widget)->isChecked();
}

// Switches it as a click does.
void flip(QWidget* widget)
{
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setChecked(!group->isChecked());
    else
        static_cast<QAbstractButton*>(widget)->click();
}

// One change the administrator can make on a page, and what it makes of the
// record the area's Save sends.
template <typename Wire>
struct PageChange {
    std::string what;
    std::function<void(Wire&)> make;
    bool restart = false;
};

// The switch `name` as a change of the field `set` writes with its new state.
template <typename Wire>
void addSwitch(std::vector<PageChange<Wire>>& changes, QWidget* widget, const char* name,
               std::function<void(Wire&, bool)> set, bool restart = false)
{
    if (!switchable(widget))
        return;
    changes.push_back({name,
                       [widget, set](Wire& expected) {
                           const bool on = !switchedOn(widget);
                           flip(widget);
                           set(expected, on);
                       },
                       restart});
}

// The field `name` typed anew, when it takes input.
template <typename Wire>
void addTyped(std::vector<PageChange<Wire>>& changes, QLineEdit* field, const char* name, const QString& typed,
              std::function<void(Wire&, const QString&)> set)
{
    if (!field->isEnabled() || field->text() == typed)
        return;
    changes.push_back({name, [field, typed, set](Wire& expected) {
                           field->setText(typed);
                           set(expected, typed);
                       }});
}

} // namespace

class InPlaceTabsTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_session;
    quorvane::standin::StandinServer& server() { return m_session.server(); }
    QWidget* saveButton() { return m_session.widget<QPushButton>("saveButton"); }

    // Puts the configuration into the stand-in and loads it through the
    // window, every page and tab built.
    void load(const StoredConfiguration& stored)
    {
        // A case that ended the session fails on its own; the next starts
        // logged on again, else every case after it (every candidate of
        // its shrinking too) would fail the same way.
        if (!ctx()->isLoggedIn())
            RC_ASSERT(m_session.connect());
        m_session.service<quorvane::standin::MainStandin>("qv").setAllData(stored.server);
        m_session.service<quorvane::standin::GatewayStandin>("gw").setConfig(stored.gateway);
        m_session.service<quorvane::standin::WebAccessStandin>("waa").setData(stored.webAccess);
        m_session.service<quorvane::standin::MainStandin>("qv").setUserDatabase(stored.users);
        m_session.service<quorvane::standin::AuthenticatorStandin>("aca").setData(stored.twoFactor);
        auto& securityStandin = m_session.service<quorvane::standin::SecurityStandin>("sec");
        securityStandin.setAcmeRequestTypeSupported(true);
        securityStandin.setConfig(stored.security);
        m_session.service<quorvane::standin::WebClientStandin>("wca").setData(stored.webClient);
        windowtest::ModalWatcher watcher;
        if (!windowtest::reload(m_session.window()))
            RC_FAIL("Refresh is off: no session to load");
        if (!ctx()->isLoggedIn())
            RC_FAIL("the load ended the session: " + watcher.texts().join(QLatin1String("; ")).toStdString());
        windowtest::buildTabsUnder(m_session.window());
    }

    // Save stays off and no area is marked changed.
    void expectNothingChanged(const std::string& after)
    {
        const std::string modified = modifiedAreas();
        if (!modified.empty())
            RC_FAIL(after + ": marked changed: " + modified);
        if (saveButton()->isEnabled())
            RC_FAIL(after + ": Save is on");
    }

    // Presses Save and gives the journal's calls of "service:method" it made.
    // With `restart`, the question before a change that restarts the
    // server is answered OK.
    std::vector<quorvane::standin::JournalEntry> saveAndTake(const std::string& serviceMethod, bool restart = false)
    {
        server().journal().clear();
        windowtest::ModalWatcher watcher;
        if (restart)
            watcher.answer(QMessageBox::Ok);
        RC_ASSERT(saveButton()->isEnabled());
        static_cast<QPushButton*>(saveButton())->click();
        RC_ASSERT(ctx()->isLoggedIn());
        for (const char* other : {"qv:saveAllData", "gw:saveConfig", "waa:saveAllData", "qv:saveUserDatabase",
                                  "aca:saveAllData", "sec:saveAllData", "wca:saveAllData"}) {
            if (other != serviceMethod && !server().journal().calls(other).empty())
                RC_FAIL(std::string("Save wrote an area nobody changed: ") + other);
        }
        return server().journal().calls(serviceMethod);
    }

    ClientPoliciesTab* gatewayClientPolicies(QTableView** view)
    {
        *view = m_session.widget<QTableView>("page3_capsListe");
        for (QObject* object = *view; object; object = object->parent()) {
            if (auto* tab = qobject_cast<ClientPoliciesTab*>(object))
                return tab;
        }
        qFatal("no client policies tab");
        return nullptr;
    }

    template <typename T>
    T* pageWidget(const char* name)
    {
        return m_session.widget<T>(name);
    }

    // One switch or field of the server page's tabs changed: Save sends the
    // server area with that change only, its Wake-on-LAN lists as stored.
    void serverPageChange(const StoredConfiguration& stored)
    {
        using veltrano::thrift::ServerConfig;
        std::vector<PageChange<ServerConfig>> changes;
        const auto add = [&](const char* name, std::function<void(ServerConfig&, bool)> set, bool restart = false) {
            addSwitch<ServerConfig>(changes, pageWidget<QWidget>(name), name, std::move(set), restart);
        };
        add("gatewayDisabledCheckBox", [](ServerConfig& e, bool on) { e.__set_gatewayDisabled(on); });
        add("webAccessDisabledCheckBox", [](ServerConfig& e, bool on) { e.__set_webAccessDisabled(on); });
        add("rdwebclientDisabledCheckBox", [](ServerConfig& e, bool on) { e.__set_rdwebClientDisabled(on); });
        // A change of the TLS versions that leaves neither 1.2 nor 1.3 on is
        // refused (the server, restarted with it, would shut this console
        // out; rows of the server tabs show the refusal): 1.0 and 1.1 are a
        // change to save only where one of them is stored on.
        const auto& ssl = stored.server.serverConfig.sslConfig;
        if (ssl.tlsv12 || ssl.tlsv13) {
            add("tls10CheckBox", [](ServerConfig& e, bool on) { e.sslConfig.__set_tlsv10(on); }, true);
            add("tls11CheckBox", [](ServerConfig& e, bool on) { e.sslConfig.__set_tlsv11(on); }, true);
        }
        add("m_serverLoggingNetworkGroupBox",
            [](ServerConfig& e, bool on) { e.__set_networkEventsLogEnabled(on); });
        add("m_serverLoggingNetworkSuccessCheckBox", [](ServerConfig& e, bool on) {
            e.__set_networkEventsMask(on ? e.networkEventsMask | 1 : e.networkEventsMask & ~1);
        });
        add("m_serverLoggingNetworkErrorsCheckBox", [](ServerConfig& e, bool on) {
            e.__set_networkEventsMask(on ? e.networkEventsMask | 2 : e.networkEventsMask & ~2);
        });
        add("serverAdvancedKDCProxyCheckBox", [](ServerConfig& e, bool on) { e.__set_kdcProxyEnabled(on); });
        add("serverWOLEnableCheckBox", [](ServerConfig& e, bool on) { e.__set_wolEnabled(on); });
        add("serverAdvancedBackupEnabledCheckBox", [](ServerConfig& e, bool on) { e.__set_backupEnabled(on); });
        add("serverAdvancedBackupEnableAutomaticCheckBox",
            [](ServerConfig& e, bool on) { e.__set_automaticBackupEnabed(on); });
        add("serverAdvancedWebAppLogonCustomCheckBox",
            [](ServerConfig& e, bool on) { e.__set_webLogonCustomApp(on); });
        addTyped<ServerConfig>(changes, pageWidget<QLineEdit>("cookiesha256LineEdit"), "cookiesha256LineEdit",
                               QStringLiteral("0123456789abcdefABCDEF0123456789"),
                               [](ServerConfig& e, const QString& t) { e.__set_cookiesha256key(t.toStdString()); });
        addTyped<ServerConfig>(changes, pageWidget<QLineEdit>("serverAdvancedBackupAutomaticNumberLineEdit"),
                               "serverAdvancedBackupAutomaticNumberLineEdit",
                               stored.server.serverConfig.automaticBackupMaxFiles == 5 ? QStringLiteral("6")
                                                                                         : QStringLiteral("5"),
                               [](ServerConfig& e, const QString& t) { e.__set_automaticBackupMaxFiles(t.toInt()); });
        addTyped<ServerConfig>(changes, pageWidget<QLineEdit>("serverAdvancedWebAppLogonCustomLineEdit"),
                               "serverAdvancedWebAppLogonCustomLineEdit", QStringLiteral("/edited-app"),
                               [](ServerConfig& e, const QString& t) {
                                   e.__set_webLogonCustomAppPath(t.toStdString());
                               });
        RC_ASSERT(!changes.empty());
        const PageChange<ServerConfig>& change = changes[std::size_t(*anyBelow(int(changes.size())))];
        RC_TAG("server page: " + change.what);
        ServerConfig expected = normalised(stored.server.serverConfig);
        change.make(expected);
        const auto calls = saveAndTake("qv:saveAllData", change.restart);
        RC_ASSERT(calls.size() == 1u);
        const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveAllData_args>(calls.back()).data;
        expectSent("wake-on-LAN entries after " + change.what, normalisedList(stored.server.wolEntries),
                   sent.wolEntries);
        expectSent("wake-on-LAN proxies after " + change.what, normalisedList(stored.server.wolProxies),
                   sent.wolProxies);
        expected.__set_lastUpdated(0);
        expectSent("server settings after " + change.what, expected, sent.serverConfig);
    }

    // One switch or field of the two-factor or NPS tab changed: Save sends
    // that change only, the users and pauses as stored.
    void twoFactorPageChange(const StoredConfiguration& stored)
    {
        using rdauthenticator::ServerConfig;
        std::vector<PageChange<ServerConfig>> changes;
        const auto add = [&](const char* name, std::function<void(ServerConfig&, bool)> set) {
            addSwitch<ServerConfig>(changes, pageWidget<QWidget>(name), name, std::move(set));
        };
        add("serverAuthenticatorEnabledGroupBox", [](ServerConfig& e, bool on) { e.__set_enabled(on); });
        add("serverAuthenticatorAutoRegistrationCheckBox",
            [](ServerConfig& e, bool on) { e.__set_autoRegistration(on); });
        add("serverAuthenticatorRDGatewayEnabledCheckBox",
            [](ServerConfig& e, bool on) { e.__set_enableRDGateway(on); });
        add("serverAuthenticatorRDWebClientConnectionEnabledCheckBox",
            [](ServerConfig& e, bool on) { e.__set_enableRDWebClientConnection(on); });
        add("serverAuthenticatorRDLogonWebSiteEnabledCheckBox",
            [](ServerConfig& e, bool on) { e.__set_enableLogon(on); });
        add("serverAuthenticatorForced2FACheckBox", [](ServerConfig& e, bool on) { e.__set_forced2FA(on); });
        add("authenticatorCustomCheckBox", [](ServerConfig& e, bool on) { e.__set_customApp(on); });
        add("npsEnabledGroupBox", [](ServerConfig& e, bool on) { e.__set_npsEnabled(on); });
        add("npsRDGatewayEnabledCheckBox", [](ServerConfig& e, bool on) { e.__set_npsEnableRDGateway(on); });
        add("npsRDWebClientConnectionEnabledCheckBox",
            [](ServerConfig& e, bool on) { e.__set_npsEnableRDWebClientConnection(on); });
        add("npsRDLogonEnabledCheckBox", [](ServerConfig& e, bool on) { e.__set_npsEnableLogon(on); });
        addTyped<ServerConfig>(changes, pageWidget<QLineEdit>("npsTimeoutEdit"), "npsTimeoutEdit",
                               stored.twoFactor.serverconfig.npsTimeout == 45 ? QStringLiteral("46")
                                                                              : QStringLiteral("45"),
                               [](ServerConfig& e, const QString& t) { e.__set_npsTimeout(int16_t(t.toInt())); });
        RC_PRE(!changes.empty());
        const PageChange<ServerConfig>& change = changes[std::size_t(*anyBelow(int(changes.size())))];
        RC_TAG("two-factor page: " + change.what);
        // Pauses that ran out are no longer handed out.
        const std::int64_t now = server().context().now();
        std::vector<rdauthenticator::TemporaryDisabled2FAForUser> served;
        for (const auto& pause : stored.twoFactor.temporaryDisabled2FAForUsers) {
            if (pause.disabledUntil > now)
                served.push_back(pause);
        }
        ServerConfig expected = normalised(stored.twoFactor.serverconfig);
        change.make(expected);
        const auto calls = saveAndTake("aca:saveAllData");
        RC_ASSERT(calls.size() == 1u);
        const auto sent =
            sentArguments<rdauthenticator::QuorvaneAuthenticatorAdminService_saveAllData_args>(calls.back()).data;
        expectSent("two-factor users after " + change.what, normalisedList(stored.twoFactor.authenticators),
                   sent.authenticators);
        expectSent("paused two-factor users after " + change.what, normalisedList(served),
                   sent.temporaryDisabled2FAForUsers);
        expected.__set_lastUpdated(0);
        expectSent("two-factor settings after " + change.what, expected, sent.serverconfig);
    }

    // One deny-list entry deleted: Save sends it marked deleted, the rest of
    // the security settings as stored.
    void denyListEntryDeleted(const StoredConfiguration& stored)
    {
        auto* view = pageWidget<QTableView>("bastorinDenyListList");
        const int rows = view->model() ? view->model()->rowCount() : 0;
        if (rows == 0 || !view->isEnabled()) {
            expectNothingChanged("an empty deny list");
            return;
        }
        RC_TAG("deny-list entry deleted");
        view->sortByColumn(*anyBelow(view->model()->columnCount()),
                           *rc::gen::element(Qt::AscendingOrder, Qt::DescendingOrder));
        selectRows(view, {*anyBelow(rows)});
        // The page lists the entries sorted: the one deleted is found by
        // its object, with the marker it had.
        const auto listed = ctx()->rdsecServerConfig()->denyList();
        std::vector<qint64> markers;
        for (const auto& entry : listed)
            markers.push_back(entry->lastUpdated());
        auto* remove = pageWidget<QAbstractButton>("bastorinDenyListRemove");
        RC_ASSERT(remove->isEnabled());
        remove->click();
        security::IpOrRangeEntry deleted;
        int count = 0;
        for (int i = 0; i < listed.size(); ++i) {
            if (listed.at(i)->lastUpdated() == -1 && markers[std::size_t(i)] != -1) {
                deleted = veltrano::data::security::QIPorRangeEntry::toThrift(listed.at(i));
                deleted.__set_lastUpdated(markers[std::size_t(i)]);
                ++count;
            }
        }
        RC_ASSERT(count == 1);
        const auto calls = saveAndTake("sec:saveAllData");
        RC_ASSERT(calls.size() == 1u);
        const auto sent =
            sentArguments<security::RDSecurityAdminService_saveAllData_args>(calls.back()).config.serverconfig;
        // Marked deleted in its stored place (any place of an entry stored
        // more than once); the rest as stored.
        security::ServerConfig expected = normalised(stored.security);
        expected.__set_lastUpdated(0);
        for (std::size_t i = 0; i < expected.denyList.size(); ++i) {
            if (!(expected.denyList[i] == deleted))
                continue;
            security::ServerConfig marked = expected;
            marked.denyList[i].__set_lastUpdated(-1);
            if (marked == sent)
                return;
        }
        security::ServerConfig marked = expected;
        for (auto& entry : marked.denyList) {
            if (entry == deleted) {
                entry.__set_lastUpdated(-1);
                break;
            }
        }
        expectSent("security settings after a deny-list entry deleted", marked, sent);
        RC_FAIL("the deleted deny-list entry was not stored as such");
    }

    // One standard value deleted in the standard-settings list: Save sends
    // it marked deleted, the rest of the web-access area as stored.
    void standardValueDeleted(const StoredConfiguration& stored)
    {
        RC_PRE(!stored.webAccess.stdValues.empty());
        RC_TAG("standard value deleted");
        const int pick = *anyBelow(1000);
        bool seen = false;
        windowtest::whenModal<QDialog>(
            [pick](QDialog* list) {
                auto* view = list->findChild<QTableView*>(QStringLiteral("stdValueView"));
                selectRows(view, {pick % view->model()->rowCount()});
                list->findChild<QAbstractButton*>(QStringLiteral("StdValueDeleteButton"))->click();
                list->findChild<QAbstractButton*>(QStringLiteral("saveButton"))->click();
            },
            &seen);
        pageWidget<QAbstractButton>("StandardSettingsButton")->click();
        RC_ASSERT(seen);
        std::vector<rdwebaccess::StdSettings> expected = normalisedList(stored.webAccess.stdValues);
        const auto listed = ctx()->rdwaStandardSettings();
        RC_ASSERT(std::size_t(listed.size()) == expected.size());
        int deleted = 0;
        for (int i = 0; i < listed.size(); ++i) {
            if (listed.at(i)->lastUpdated() == -1) {
                expected[std::size_t(i)].__set_lastUpdated(-1);
                ++deleted;
            }
        }
        RC_ASSERT(deleted == 1);
        const auto calls = saveAndTake("waa:saveAllData");
        RC_ASSERT(calls.size() == 1u);
        const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(calls.back()).data;
        expectSent("standard settings after one deleted", expected, sent.stdValues);
        expectSent("resources", normalisedList(stored.webAccess.resources), sent.resources);
        expectSent("terminal servers", normalisedList(stored.webAccess.terminalServers), sent.terminalServers);
        expectSent("gateway servers", normalisedList(stored.webAccess.gatewayServers), sent.gatewayServers);
        expectSent("workstation agents", normalisedList(stored.webAccess.workstationAgents), sent.workstationAgents);
        expectSent("web-access allow list", normalised(stored.webAccess.allowList), sent.allowList);
        expectSent("web-access settings", normalised(stored.webAccess.config), sent.config);
    }

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(40, 20261215, false);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "In-Pl4ce-Tabs"};
        QVERIFY(m_session.start(options));
        QVERIFY(m_session.connect());
        for (int page = 0; page < AreaPages::PageCount; ++page)
            QVERIFY(m_session.showPageOnce(page));
        windowtest::buildTabsUnder(m_session.window());
    }

    void cleanupTestCase() { m_session.stop(); }

    // Property: a generated configuration loaded into built tabs marks
    // nothing changed; neither does one row's editor (several rows for the
    // resources' multi-edit) closed with OK untouched.
    void untouchedTabsAndEditorsMarkNothing()
    {
        QVERIFY(quorvane::testsupport::check("in-place tabs: untouched marks nothing", [this] {
            const StoredConfiguration stored = generatedConfiguration();
            load(stored);
            expectNothingChanged("the load");

            // Every editor in turn, on rows picked in its view sorted by any
            // column.
            for (const RowEditor& editor : kRowEditors) {
                auto* view = m_session.widget<QAbstractItemView>(editor.view);
                const int rows = view->model() ? view->model()->rowCount() : 0;
                if (rows == 0 || !view->isEnabled())
                    continue;
                RC_TAG(editor.name);
                const int count = *anyBelow(std::min(editor.maxRows, rows)) + 1;
                auto picked = *rc::gen::container<std::vector<int>>(std::size_t(count), anyBelow(rows));
                std::sort(picked.begin(), picked.end());
                picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
                if (auto* table = qobject_cast<QTableView*>(view)) {
                    table->sortByColumn(*anyBelow(view->model()->columnCount()),
                                        *rc::gen::element(Qt::AscendingOrder, Qt::DescendingOrder));
                }
                selectRows(view, picked);
                if (editor.button) {
                    auto* button = m_session.widget<QAbstractButton>(editor.button);
                    if (!button->isEnabled())
                        RC_FAIL(std::string(editor.name) + ": Edit is off on a selected row");
                    const std::string finding = okUntouched([button] { button->click(); });
                    if (!finding.empty())
                        RC_FAIL(std::string(editor.name) + " editor: " + finding);
                    expectNothingChanged(std::string(editor.name) + " editor closed with OK untouched");
                    continue;
                }
                // Return on the list opens the editor of the selected rows. A
                // server policy's port list goes back in the form it was
                // stored in ("3389;" too): an untouched OK writes nothing.
                const std::string finding = okUntouched([view] { QTest::keyClick(view, Qt::Key_Return); });
                if (!finding.empty())
                    RC_FAIL(std::string(editor.name) + " editor: " + finding);
                expectNothingChanged(std::string(editor.name) + " editor closed with OK untouched");
            }

            // The editors inside the list dialogs: one row's editor closed
            // with OK untouched, then the list with OK.
            for (const ListDialogEditor& editor : kListDialogEditors) {
                auto* open = m_session.widget<QAbstractButton>(editor.open);
                if (!open->isEnabled())
                    continue;
                RC_TAG(editor.name);
                const std::string finding = okUntouchedInList(open, editor.view, editor.edit, *anyBelow(1000));
                if (!finding.empty())
                    RC_FAIL(std::string(editor.name) + " editor: " + finding);
                expectNothingChanged(std::string(editor.name) + " editor and its list closed with OK untouched");
            }

            // An address listed already, added again with the services it
            // has: nothing is marked. (Its first listing, in the form the
            // dialog writes, with a service the dialog can show. An address
            // listed more than once counts when every listing has the same
            // services: the list is kept sorted by address, and the order
            // of one address's listings is not kept.)
            std::vector<std::size_t> listed;
            const auto& allow = stored.security.allowList;
            for (std::size_t i = 0; i < allow.size(); ++i) {
                const QString address = QString::fromStdString(allow[i].ipOrRange);
                const bool first = std::none_of(allow.begin(), allow.begin() + std::ptrdiff_t(i),
                                                [&](const auto& e) { return e.ipOrRange == allow[i].ipOrRange; });
                const bool sameServices = std::all_of(allow.begin(), allow.end(), [&](const auto& e) {
                    return e.ipOrRange != allow[i].ipOrRange || (e.optionsMask & 3) == (allow[i].optionsMask & 3);
                });
                if (first && sameServices && (allow[i].optionsMask & 3) != 0 && !address.isEmpty()
                    && IpOrRange::normalised(address) == address)
                    listed.push_back(i);
            }
            if (!listed.empty()) {
                const auto& entry = allow[*rc::gen::elementOf(listed)];
                RC_TAG("allow-list address added again");
                const QString address = QString::fromStdString(entry.ipOrRange);
                const int services = entry.optionsMask & 3;
                bool answered = false;
                windowtest::whenModal<IpOrRange>(
                    [address, services](IpOrRange* dialog) {
                        dialog->findChild<QLineEdit*>(QStringLiteral("ipaddress"))->setText(address);
                        auto* geo = dialog->findChild<QCheckBox*>(QStringLiteral("appliesToGeoIPCheckBox"));
                        auto* bfp = dialog->findChild<QCheckBox*>(QStringLiteral("appliesToBFPCheckBox"));
                        geo->setChecked(true);
                        bfp->setChecked(true);
                        geo->setChecked((services & 1) != 0);
                        bfp->setChecked((services & 2) != 0);
                        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                    },
                    &answered);
                m_session.widget<QPushButton>("bastorinAllowListAdd")->click();
                RC_ASSERT(answered);
                expectNothingChanged("allow-list address " + entry.ipOrRange + " added again with its services");
            }
        }));
    }

    // Property: one field changed on one page; Save writes that area only,
    // with every other record and list as stored.
    void oneChangeSendsTheRestAsStored()
    {
        QVERIFY(quorvane::testsupport::check("in-place tabs: Save sends the untouched as stored", [this] {
            const StoredConfiguration stored = generatedConfiguration();
            load(stored);
            const int area = *anyBelow(9);
            // A number the field takes that differs from the stored one.
            const auto another = [](qint64 storedValue, int a, int b) { return storedValue == a ? b : a; };
            switch (area) {
            case 0: {
                const int limit = another(quint16(stored.gateway.serverConfig.maxConnections), 222, 223);
                m_session.widget<QLineEdit>("maxConnections")->setText(QString::number(limit));
                const auto calls = saveAndTake("gw:saveConfig");
                RC_ASSERT(calls.size() == 1u);
                const auto sent = sentArguments<rdgateway::RDGatewayService_saveConfig_args>(calls.back()).config;
                expectSent("client policies", normalisedList(stored.gateway.connectionAuthorizations),
                           sent.connectionAuthorizations);
                expectSent("server policies", normalisedList(stored.gateway.resourceAuthorizations),
                           sent.resourceAuthorizations);
                rdgateway::RDGatewayServerConfig expected = normalised(stored.gateway.serverConfig);
                expected.__set_maxConnections(static_cast<int16_t>(limit));
                expected.__set_lastUpdated(0);
                expectSent("gateway settings", expected, sent.serverConfig);
                break;
            }
            case 1: {
                auto* field = m_session.widget<QLineEdit>("webclientSettingsMaxConnectionsLineEdit");
                RC_PRE(field->isEnabled());
                const int limit = another(stored.webClient.serverConfig.maxConnections, 222, 223);
                field->setText(QString::number(limit));
                const auto calls = saveAndTake("wca:saveAllData");
                RC_ASSERT(calls.size() == 1u);
                const auto sent = sentArguments<rdwebclient::RDWebClientAdminService_saveAllData_args>(calls.back()).data;
                expectSent("web-client client policies", normalisedList(stored.webClient.clientPolicies),
                           sent.clientPolicies);
                expectSent("web-client server policies", normalisedList(stored.webClient.serverPolicies),
                           sent.serverPolicies);
                expectSent("integration tokens", normalisedList(stored.webClient.customIntegrationTokens),
                           sent.customIntegrationTokens);
                rdwebclient::ServerConfig expected = normalised(stored.webClient.serverConfig);
                expected.__set_maxConnections(static_cast<int16_t>(limit));
                expected.__set_lastUpdated(0);
                expectSent("web-client settings", expected, sent.serverConfig);
                break;
            }
            case 2: {
                auto* field = m_session.widget<QLineEdit>("bastorinBFPRetriesLineEdit");
                RC_PRE(field->isEnabled());
                const int limit = another(stored.security.bfpMaxFailedLogins, 7, 8);
                field->setText(QString::number(limit));
                const auto calls = saveAndTake("sec:saveAllData");
                RC_ASSERT(calls.size() == 1u);
                const auto sent =
                    sentArguments<security::RDSecurityAdminService_saveAllData_args>(calls.back()).config.serverconfig;
                security::ServerConfig expected = normalised(stored.security);
                expected.__set_bfpMaxFailedLogins(limit);
                expected.__set_lastUpdated(0);
                expectSent("security settings", expected, sent);
                break;
            }
            case 3: {
                auto* field = m_session.widget<QLineEdit>("webAccessSettingsIdleTimeoutLineEdit");
                RC_PRE(field->isEnabled());
                const int timeout = another(stored.webAccess.config.webAppIdleTimeout, 33, 34);
                field->setText(QString::number(timeout));
                const auto calls = saveAndTake("waa:saveAllData");
                RC_ASSERT(calls.size() == 1u);
                const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(calls.back()).data;
                expectSent("resources", normalisedList(stored.webAccess.resources), sent.resources);
                expectSent("terminal servers", normalisedList(stored.webAccess.terminalServers), sent.terminalServers);
                expectSent("gateway servers", normalisedList(stored.webAccess.gatewayServers), sent.gatewayServers);
                expectSent("standard settings", normalisedList(stored.webAccess.stdValues), sent.stdValues);
                expectSent("workstation agents", normalisedList(stored.webAccess.workstationAgents),
                           sent.workstationAgents);
                expectSent("web-access allow list", normalised(stored.webAccess.allowList), sent.allowList);
                rdwebaccess::ServerConfig expected = normalised(stored.webAccess.config);
                expected.__set_webAppIdleTimeout(timeout);
                expectSent("web-access settings", expected, sent.config);
                break;
            }
            case 4: {
                auto* field = m_session.widget<QLineEdit>("serverAuthenticatorTimoutLineEdit");
                RC_PRE(field->isEnabled());
                // Pauses that ran out are no longer handed out.
                const std::int64_t now = server().context().now();
                std::vector<rdauthenticator::TemporaryDisabled2FAForUser> served;
                for (const auto& pause : stored.twoFactor.temporaryDisabled2FAForUsers) {
                    if (pause.disabledUntil > now)
                        served.push_back(pause);
                }
                const int timeout = another(stored.twoFactor.serverconfig.authenticatorTimeout, 33, 34);
                field->setText(QString::number(timeout));
                const auto calls = saveAndTake("aca:saveAllData");
                RC_ASSERT(calls.size() == 1u);
                const auto sent =
                    sentArguments<rdauthenticator::QuorvaneAuthenticatorAdminService_saveAllData_args>(calls.back())
                        .data;
                expectSent("two-factor users", normalisedList(stored.twoFactor.authenticators), sent.authenticators);
                expectSent("paused two-factor users", normalisedList(served), sent.temporaryDisabled2FAForUsers);
                rdauthenticator::ServerConfig expected = normalised(stored.twoFactor.serverconfig);
                expected.__set_authenticatorTimeout(timeout);
                expected.__set_lastUpdated(0);
                expectSent("two-factor settings", expected, sent.serverconfig);
                break;
            }
            case 5:
                serverPageChange(stored);
                break;
            case 6:
                twoFactorPageChange(stored);
                break;
            case 7:
                denyListEntryDeleted(stored);
                break;
            default:
                standardValueDeleted(stored);
                break;
            }
        }));
    }

    // Property: the gateway's client policies sorted by any column; Move up
    // or Move down on a row swaps its policy with the one next to it in the
    // order, whatever row that has in the view, and Save sends the swap and
    // every other policy as stored. The summary of the picked policy shows
    // the stored methods and devices at their full width.
    void movesFollowTheOrderUnderASort()
    {
        QVERIFY(quorvane::testsupport::check("client policies: moves follow the order", [this] {
            StoredConfiguration stored = generatedConfiguration();
            // At least one policy to move.
            if (stored.gateway.connectionAuthorizations.empty())
                stored.gateway.connectionAuthorizations.push_back(*gen::clientPolicy(gen::Marker::Stored));
            load(stored);
            QTableView* view = nullptr;
            ClientPoliciesTab* tab = gatewayClientPolicies(&view);
            const int rows = view->model()->rowCount();
            RC_ASSERT(rows == int(stored.gateway.connectionAuthorizations.size()));
            view->sortByColumn(*anyBelow(view->model()->columnCount()),
                               *rc::gen::element(Qt::AscendingOrder, Qt::DescendingOrder));
            selectRows(view, {*anyBelow(rows)});
            const veltrano::data::QClientPolicyPtr picked = tab->selectedPolicy();
            RC_ASSERT(bool(picked));
            const auto& listed = ctx()->rdgwClientPolicies();
            const int index = int(listed.indexOf(picked));
            RC_ASSERT(index >= 0);

            // The summary, as the stored values say (the selection shows it).
            const auto& wire = stored.gateway.connectionAuthorizations[std::size_t(index)];
            const QString summary = m_session.widget<QTextBrowser>("page3_capSummary")->toPlainText();
            const QString methods = QStringLiteral("authentication methods:\n") + expectedMethods(wire.methodes)
                + QStringLiteral("\nthen allow");
            if (!summary.contains(methods))
                RC_FAIL("summary: methodes " + std::to_string(wire.methodes) + " shown as: " + summary.toStdString());
            // (No device named: the summary ends with the line before.)
            const QString devices = (QStringLiteral("client devices:\n")
                + expectedDevices(wire.redirection, wire.customDeviceOptions)).trimmed();
            if (!summary.trimmed().endsWith(devices))
                RC_FAIL("summary: redirection " + std::to_string(wire.redirection) + ", customDeviceOptions "
                        + std::to_string(wire.customDeviceOptions) + " shown as: " + summary.toStdString());

            const int step = *rc::gen::element(-1, 1);
            // The neighbour in the order: the first listed policy with the
            // order next to the picked one's.
            std::vector<common::ConnectionAuthorizationPolicy> expected = stored.gateway.connectionAuthorizations;
            const int order = expected[std::size_t(index)].policyOrder;
            int neighbour = -1;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (int(expected[i].policyOrder) == order + step) {
                    neighbour = int(i);
                    break;
                }
            }
            // Through the row's context menu, as the administrator moves it:
            // the menu is opened (and closed again), then its entry chosen as
            // the menu left it.
            {
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, [] {
                    if (QWidget* popup = QApplication::activePopupWidget())
                        popup->close();
                });
                closer.start(5);
                windowtest::requestContextMenu(view, view->visualRect(view->currentIndex()).center());
            }
            auto* move = m_session.window()->findChild<QAction*>(
                step < 0 ? QStringLiteral("rdgwClientPolicyMoveUpAction") : QStringLiteral("rdgwClientPolicyMoveDownAction"));
            RC_ASSERT(move != nullptr);
            move->trigger();
            if (neighbour < 0 || neighbour == index) {
                expectNothingChanged("a move without a neighbour in the order");
                return;
            }
            if (!move->isEnabled())
                RC_FAIL(std::string(step < 0 ? "Move up" : "Move down") + " is off for policyOrder "
                        + std::to_string(order) + ", though policyOrder " + std::to_string(order + step) + " is listed");
            expected[std::size_t(index)].__set_policyOrder(static_cast<int16_t>(order + step));
            expected[std::size_t(index)].__set_lastUpdated(0);
            expected[std::size_t(neighbour)].__set_policyOrder(static_cast<int16_t>(order));
            expected[std::size_t(neighbour)].__set_lastUpdated(0);
            const auto calls = saveAndTake("gw:saveConfig");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<rdgateway::RDGatewayService_saveConfig_args>(calls.back()).config;
            expectSent(step < 0 ? "client policies after Move up" : "client policies after Move down",
                       normalisedList(expected), sent.connectionAuthorizations);
            expectSent("server policies", normalisedList(stored.gateway.resourceAuthorizations),
                       sent.resourceAuthorizations);
        }));
    }
};

QTEST_MAIN(InPlaceTabsTest)
#include "tst_inplacetabs.moc"
