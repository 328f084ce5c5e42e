// The client and server policies of the RD Gateway page and of the RD Web
// Client page through the real window, in generated sequences of row actions
// against a plain model (RowSequence.h): a stored list of each (duplicates,
// any uids, orders over the whole 16-bit range, up to a few hundred
// policies, names around the name field's limit and past 32 767 characters
// among them) is loaded, then Create (OK or Cancel), Edit (changed,
// untouched, cancelled, its own name typed again, part of it edited with
// the keys), Delete, Move up and Move down with the table sorted by any
// column, each on a row picked or on the row the last action left selected,
// and Refresh run in any order, pressed as an administrator does (the Create
// button, Return, Delete, the list's menu); after each, what the console
// would send equals the model row by row, and at the end Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_policysequences

#include "SequenceTestSupport.h"

#include "PickerClicks.h"
#include "ViewClicks.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "gateway/GatewayStandin.h"
#include "webclient/WebClientStandin.h"

#include "RDGatewayService.h"
#include "RDWebClientAdminService.h"

#include "clientpoliciestab.h"
#include "clientpolicydialog.h"
#include "gateway/QPolicies.h"
#include "gateway/QPolicyModels.h"
#include "pickers/usergroupselectiondialog.h"
#include "serverpoliciestab.h"
#include "serverpolicydialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <limits>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyModel;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyModel;
using veltrano::data::QServerPolicyPtr;
using veltrano::gui::ClientPoliciesTab;
using veltrano::gui::ClientPolicyDialog;
using veltrano::gui::ServerPoliciesTab;
using veltrano::gui::ServerPolicyDialog;
using veltrano::gui::UserGroupSelectionDialog;

namespace {

namespace common = veltrano::thrift::common;
namespace rdgateway = veltrano::thrift::rdgateway;
namespace rdwebclient = veltrano::thrift::rdwebclient;

using Client = common::ConnectionAuthorizationPolicy;
using Server = common::ResourceAuthorizationPolicy;

// What a policy page sends: its client and server policies, in order,
// markers included; and the row each table leaves selected after an action
// (-1: none, or not known), which a later action may act on as it is.
struct PolicyState {
    std::vector<Client> clients;
    std::vector<Server> servers;
    int clientSelected = -1;
    int serverSelected = -1;
    bool operator==(const PolicyState& o) const { return clients == o.clients && servers == o.servers; }
};

using PolicyModel = Model<PolicyState>;

// The row an action acts on: a shown one picked in the table, or now and
// then the one the last action left selected, as it is.
struct Target {
    std::size_t row = 0;
    bool asLeft = false;
    std::string text() const { return (asLeft ? "the row left selected, " : "row ") + std::to_string(row + 1); }
};

template <typename Wire>
Target pickTarget(const std::vector<Wire>& rows, int selected)
{
    Target t;
    t.asLeft = selected >= 0 && allShown(rows, {std::size_t(selected)}) && *rc::gen::weightedElement<bool>({{1, true}, {2, false}});
    t.row = t.asLeft ? std::size_t(selected) : *rc::gen::elementOf(shownRows(rows));
    return t;
}

template <typename Wire>
bool targetValid(const std::vector<Wire>& rows, int selected, const Target& t)
{
    return allShown(rows, {t.row}) && (!t.asLeft || selected == int(t.row));
}

// The order rules of the client policies, in the model's terms: only the
// policies not marked deleted count.
int nextOrder(const std::vector<Client>& clients)
{
    int largest = 0;
    for (const Client& c : clients) {
        if (!isDeleted(c.lastUpdated) && c.policyOrder > largest)
            largest = c.policyOrder;
    }
    // The wire holds no larger order: a new policy shares the largest.
    return std::min(largest + 1, int(std::numeric_limits<std::int16_t>::max()));
}

std::ptrdiff_t byOrder(const std::vector<Client>& clients, int order)
{
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (!isDeleted(clients[i].lastUpdated) && clients[i].policyOrder == order)
            return std::ptrdiff_t(i);
    }
    return -1;
}

// The longest text the name field takes as typed, and the longest a field
// edits in place (a longer stored one is not edited in part here).
constexpr int kNameLimit = 256;
constexpr int kLongestEditedInPlace = 32767;

// A stored name: the generated one, one of about the field's limit (one
// shorter, of it, one longer), or now and then one past the longest a field
// edits in place.
rc::Gen<std::string> storedName(const std::string& generated)
{
    const auto ofLength = [](int length) {
        // Letters with an accented one among them, the last one plain.
        QString name;
        for (int i = 0; i < length; ++i)
            name += i % 7 == 3 ? QChar(0x00e9) : QChar(QLatin1Char(char('a' + i % 26)));
        return veltrano::data::toWireText(name);
    };
    return rc::gen::weightedOneOf<std::string>(
        {{8, rc::gen::just(generated)},
         {3, rc::gen::map(rc::gen::element(kNameLimit - 1, kNameLimit, kNameLimit + 1), ofLength)},
         {1, rc::gen::map(rc::gen::element(kLongestEditedInPlace, kLongestEditedInPlace + 1, 40000), ofLength)}});
}

// Names as an administrator types them.
rc::Gen<std::string> typedName()
{
    return rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::map(rc::gen::inRange(0, 60), [](int n) { return "Policy " + std::to_string(n); })},
        {1, rc::gen::element<std::string>("Z\xc3\xbcrich B\xc3\xbcro", "  padded  ", "%1 and %2", "<b>bold</b>")},
    });
}

// The group the picker gives for what is typed into it.
const char* const kTyped = "Users";
const std::string kPicked = "QUORVANE\\Users";

// Adds the typed group through the picker of a policy dialog.
template <class Dialog>
void pickGroup(Session& s, Dialog* d, const char* addButton)
{
    auto* add = d->template findChild<QPushButton*>(QString::fromLatin1(addButton));
    RC_ASSERT(add != nullptr);
    s.throughDialog<UserGroupSelectionDialog>("the group picker", [add] { add->click(); },
                                              [](UserGroupSelectionDialog* picker) {
                                                  windowtest::pickTyped(picker, QString::fromLatin1(kTyped));
                                              });
}

void press(QDialog* d, bool ok)
{
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    RC_ASSERT(box != nullptr);
    QAbstractButton* button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (ok && !button->isEnabled())
        RC_FAIL("OK is off: " + d->findChild<QLabel*>(QStringLiteral("errorMessageLabel"))->text().toStdString());
    button->click();
}

// An edit of part of a policy's name with the keys: End and Backspace, or
// one character typed where the cursor was put (at `at` thousandths of the
// name).
struct NameEdit {
    bool endBackspace = true;
    int at = 0;
    char typed = 'x';
};

rc::Gen<NameEdit> nameEdit()
{
    return rc::gen::exec([] {
        NameEdit e;
        e.endBackspace = *rc::gen::arbitrary<bool>();
        e.at = *rc::gen::inRange(0, 1001);
        e.typed = *rc::gen::element('x', '-', ' ', '7');
        return e;
    });
}

std::string describe(const NameEdit& e)
{
    return e.endBackspace ? std::string("End and Backspace in its name")
                          : std::string("'") + e.typed + "' typed at " + std::to_string(e.at / 10) + " % of its name";
}

// A name long enough that End and Backspace leave some of it, short enough
// to be edited in place, of characters of the BMP only.
bool partlyEditable(const std::string& stored)
{
    const QString name = veltrano::data::fromWireText(stored);
    return name.size() >= 3 && name.size() <= kLongestEditedInPlace
        && std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); });
}

// The name after `e`, made on the whole stored name: what is typed is held
// to the field's limit, a longer stored name is kept whole.
std::string editedName(const std::string& stored, const NameEdit& e)
{
    QString name = veltrano::data::fromWireText(stored);
    if (e.endBackspace)
        name.chop(1);
    else if (name.size() < kNameLimit)
        name.insert(int(qint64(e.at) * name.size() / 1000), QLatin1Char(e.typed));
    return veltrano::data::toWireText(name);
}

// Whether the policy dialogs refuse `name` as a changed one: nothing but
// blanks (Qt's white space, a no-break space among it), which keeps OK off.
bool blankName(const std::string& name)
{
    return veltrano::data::fromWireText(name).trimmed().isEmpty();
}

void editWithKeys(QLineEdit* field, const NameEdit& e)
{
    if (e.endBackspace) {
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    // Put where a click would put it, in the whole text.
    field->setCursorPosition(int(qint64(e.at) * field->text().size() / 1000));
    QTest::keyClick(field, e.typed);
}

// How a row action is asked for: its key or its entry of the list's menu.
enum class Press { Key, Menu };

std::string pressText(Press how)
{
    return how == Press::Key ? " (key)" : " (menu)";
}

// Edit or Delete of the selected policy: its key (Return, Delete) or its
// entry of the list's menu.
void pressRowAction(QTableView* view, Press how, Qt::Key key, const QString& menuEntry, const std::string& what)
{
    if (how == Press::Key) {
        QTest::keyClick(view, key);
    } else if (!windowtest::chooseMenuEntry(view, menuEntry)) {
        RC_FAIL(what + ": the list's menu has no " + menuEntry.toStdString() + " on");
    }
}

// One of the two pages that show client and server policies.
struct PolicyPage {
    std::string name;
    const char* clientView;
    const char* serverView;
    const char* actionPrefix; // of its menu entries' names
    QList<QClientPolicyPtr> (*clients)();
    QList<QServerPolicyPtr> (*servers)();
    const char* saveCall;
};

const PolicyPage kGateway{
    "RD Gateway",
    "page3_capsListe",
    "page4_rapsListe",
    "rdgw",
    [] { return ctx()->rdgwClientPolicies(); },
    [] { return ctx()->rdgwServerPolicies(); },
    "gw:saveConfig",
};

const PolicyPage kWebClient{
    "RD Web Client",
    "webclientClientPoliciesList",
    "webclientServerPoliciesList",
    "rdwc",
    [] { return ctx()->rdwcClientPolicies(); },
    [] { return ctx()->rdwcServerPolicies(); },
    "wca:saveAllData",
};

} // namespace

// The client and server policies of one policy page for the row sequences
// of a test program's session.
class PolicyList
{
public:
    PolicyList(Session& session, const PolicyPage& page)
        : m_session(session)
        , m_page(page)
    {
        list.name = page.name + " policies";
        list.actions = {createClient(), editClient(), deleteClient(), moveClient(),
                        createServer(), editServer(), deleteServer()};
        list.check = [this](Session&, const PolicyModel& m, const std::string& after) {
            expectRows(after + ": " + m_page.name + " client policies", m.now.clients,
                       QClientPolicy::toThriftList(m_page.clients()));
            expectRows(after + ": " + m_page.name + " server policies", m.now.servers,
                       QServerPolicy::toThriftList(m_page.servers()));
        };
        list.saved = [this](Session& s, const PolicyModel& m) {
            const auto calls = s.save(m_page.saveCall);
            RC_ASSERT(calls.size() == 1u);
            if (&m_page == &kGateway) {
                const auto sent = sentArguments<rdgateway::RDGatewayService_saveConfig_args>(calls.back()).config;
                expectRows("Save: client policies", m.now.clients, sent.connectionAuthorizations);
                expectRows("Save: server policies", m.now.servers, sent.resourceAuthorizations);
                // The settings go with the policies, as stored but for
                // their marker.
                rdgateway::RDGatewayServerConfig settings = normalised(m_gateway.serverConfig);
                settings.__set_lastUpdated(0);
                expectRecord("Save: gateway settings", settings, sent.serverConfig);
            } else {
                const auto sent = sentArguments<rdwebclient::RDWebClientAdminService_saveAllData_args>(calls.back()).data;
                expectRows("Save: client policies", m.now.clients, sent.clientPolicies);
                expectRows("Save: server policies", m.now.servers, sent.serverPolicies);
                expectRows("Save: integration tokens", normalisedList(m_webClient.customIntegrationTokens),
                           sent.customIntegrationTokens);
            }
        };
    }

    RowList<PolicyState> list;

    PolicyState generateAndLoad(int maxRows)
    {
        auto clients = *rc::gen::resize(kFullSize, gen::listOf(gen::clientPolicy(gen::Marker::Stored), maxRows));
        auto servers = *rc::gen::resize(kFullSize, gen::listOf(gen::serverPolicy(gen::Marker::Stored), maxRows));
        for (Client& c : clients)
            c.__set_policyName(*storedName(c.policyName));
        for (Server& p : servers)
            p.__set_policyName(*storedName(p.policyName));
        if (&m_page == &kGateway) {
            m_gateway = *gen::gatewayConfig(gen::Marker::Stored);
            m_gateway.__set_connectionAuthorizations(clients);
            m_gateway.__set_resourceAuthorizations(servers);
            m_session.service<quorvane::standin::GatewayStandin>("gw").setConfig(m_gateway);
        } else {
            m_webClient = *gen::webClientAllData(gen::Marker::Stored);
            // The page's own policies in use.
            m_webClient.serverConfig.__set_useGatewayClientPolicies(false);
            m_webClient.serverConfig.__set_useGatewayServerPolicies(false);
            m_webClient.__set_clientPolicies(clients);
            m_webClient.__set_serverPolicies(servers);
            m_session.service<quorvane::standin::WebClientStandin>("wca").setData(m_webClient);
        }
        m_session.load();
        return PolicyState{normalisedList(clients), normalisedList(servers)};
    }


private:
    Session& m_session;
    const PolicyPage& m_page;
    rdgateway::RDGatewayConfig m_gateway;
    rdwebclient::AllData m_webClient;

    template <class Tab>
    Tab* tabOf(const char* viewName)
    {
        for (QObject* o = view(viewName); o; o = o->parent()) {
            if (auto* tab = qobject_cast<Tab*>(o))
                return tab;
        }
        RC_FAIL(std::string("no tab around ") + viewName);
        return nullptr;
    }

    QTableView* view(const char* name) { return m_session.widget<QTableView>(name); }

    // The tab's Create button, its only push button.
    template <class Tab>
    QPushButton* createButton(const char* viewName)
    {
        auto* button = tabOf<Tab>(viewName)->template findChild<QPushButton*>();
        RC_ASSERT(button != nullptr);
        return button;
    }

    // Selects the row of a view that shows the policy of the model's row
    // `row` (`listed`, the cache, keeps the model's order).
    template <typename Ptr>
    void selectRow(const char* viewName, const QList<Ptr>& listed, int role, std::size_t row)
    {
        Session::selectRows(view(viewName), rowseq::viewRows(view(viewName), role, listed, {row}));
    }

    // The table sorted by any column, either way, as the administrator may
    // have left it.
    void sortAnyWay(const char* viewName, int column, bool ascending)
    {
        QTableView* v = view(viewName);
        v->sortByColumn(column % v->model()->columnCount(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    // -----------------------------------------------------------------------
    // Client policies

    Action<PolicyState> createClient()
    {
        return {"Create client policy", 2, nullptr, [this](const PolicyModel&) {
                    const std::string name = *typedName();
                    const bool enabled = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<PolicyState> step;
                    step.text = std::string(ok ? "Create client policy " : "Create client policy, cancelled: ") + name
                        + (enabled ? "" : ", disabled");
                    step.change = [=](PolicyModel& m) {
                        if (!ok)
                            return;
                        Client c;
                        c.__set_uid(0);
                        c.__set_policyName(name);
                        c.__set_policyOrder(static_cast<std::int16_t>(nextOrder(m.now.clients)));
                        c.__set_enabled(enabled);
                        c.__set_methodes(1);
                        c.__set_userGroupMemebership({kPicked});
                        c.__set_clientComputerGroupMembership({});
                        c.__set_redirection(1);
                        c.__set_customDeviceOptions(0);
                        c.__set_lastUpdated(0);
                        m.now.clients.push_back(c);
                    };
                    step.act = [=](const PolicyModel&, Session& s) {
                        s.throughDialog<ClientPolicyDialog>(
                            "Create client policy", [this] { createButton<ClientPoliciesTab>(m_page.clientView)->click(); },
                            [&](ClientPolicyDialog* d) {
                                d->findChild<QLineEdit*>(QStringLiteral("policyNameEdit"))
                                    ->setText(QString::fromStdString(name));
                                d->findChild<QCheckBox*>(QStringLiteral("enablePolicy"))->setChecked(enabled);
                                pickGroup(s, d, "userGroupAddGroup");
                                press(d, ok);
                            });
                    };
                    return step;
                }};
    }

    // Edit of a client or a server policy: OK untouched, a name typed and
    // the enabled box toggled (OK or Cancel), or its own name typed again
    // (OK), on a picked row or the one the last action left selected, under
    // any sort. What the editor does not change goes back as stored.
    template <typename Wire, class Tab, class Dialog, typename Ptr>
    Action<PolicyState> editPolicy(const std::string& kindName, int weight, std::vector<Wire> PolicyState::*rows,
                                   int PolicyState::*selected, const char* viewName, QList<Ptr> (*cached)(), int role,
                                   const QString& menuEntry)
    {
        return {"Edit " + kindName, weight, [rows](const PolicyModel& m) { return !shownRows(m.now.*rows).empty(); },
                [=](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.*rows, m.now.*selected);
                    const std::size_t row = target.row;
                    // 0 untouched, 1 changed, 2 changed and cancelled, 3 its
                    // own name typed again, 4 part of its name edited.
                    const int kind = *rc::gen::weightedElement<int>(
                        {{2, 0}, {3, 1}, {1, 2}, {2, 3}, {partlyEditable((m.now.*rows)[row].policyName) ? 3u : 0u, 4}});
                    const NameEdit part = kind == 4 ? *nameEdit() : NameEdit{};
                    const bool typeName = (kind == 1 || kind == 2) && *rc::gen::arbitrary<bool>();
                    const bool toggle = (kind == 1 || kind == 2) && (!typeName || *rc::gen::arbitrary<bool>());
                    const std::string name = typeName ? *typedName() : std::string();
                    const Press how = *rc::gen::element(Press::Key, Press::Menu);
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    Step<PolicyState> step;
                    step.text = "Edit " + kindName + " in " + target.text() + pressText(how)
                        + (kind == 0 ? std::string(", OK untouched") : kind == 2 ? ", cancelled" : "")
                        + (kind == 3 ? ", its name typed again" : "") + (kind == 4 ? ", " + describe(part) : "")
                        + (typeName ? ", name " + name : "") + (toggle ? ", enabled toggled" : "");
                    step.valid = [=](const PolicyModel& m) {
                        return targetValid(m.now.*rows, m.now.*selected, target)
                            && (kind != 4 || partlyEditable((m.now.*rows)[row].policyName));
                    };
                    // Part of a name edited so that only blanks are left:
                    // the dialog refuses it, and is cancelled.
                    const auto refused = [=](const PolicyModel& m) {
                        return kind == 4 && blankName(editedName((m.now.*rows)[row].policyName, part));
                    };
                    step.change = [=](PolicyModel& m) {
                        m.now.*selected = int(row);
                        if (kind == 2 || refused(m))
                            return;
                        Wire& p = (m.now.*rows)[row];
                        Wire edited = p;
                        if (typeName)
                            edited.__set_policyName(name);
                        if (kind == 4)
                            edited.__set_policyName(editedName(p.policyName, part));
                        if (toggle)
                            edited.__set_enabled(!p.enabled);
                        if (!(edited == p)) {
                            edited.__set_lastUpdated(0);
                            p = edited;
                        }
                    };
                    step.act = [=](const PolicyModel& m, Session& s) {
                        const std::string storedName = (m.now.*rows)[row].policyName;
                        const bool blank = refused(m);
                        sortAnyWay(viewName, column, ascending);
                        if (!target.asLeft)
                            selectRow(viewName, cached(), role, row);
                        const std::string what = "Edit " + kindName;
                        s.throughDialog<Dialog>(
                            what,
                            [&] { pressRowAction(view(viewName), how, Qt::Key_Return, menuEntry + "EditAction", what); },
                            [&](Dialog* d) {
                            auto* nameField = d->template findChild<QLineEdit*>(QStringLiteral("policyNameEdit"));
                            if (typeName)
                                nameField->setText(QString::fromStdString(name));
                            if (kind == 3) {
                                nameField->selectAll();
                                nameField->insert(veltrano::data::fromWireText(storedName));
                            }
                            if (kind == 4)
                                editWithKeys(nameField, part);
                            if (toggle) {
                                auto* box = d->template findChild<QCheckBox*>(QStringLiteral("enablePolicy"));
                                box->setChecked(!box->isChecked());
                            }
                            if (blank) {
                                auto* box = d->template findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                if (box->button(QDialogButtonBox::Ok)->isEnabled())
                                    RC_FAIL(what + ": OK is on, though the name is nothing but blanks");
                            }
                            press(d, kind != 2 && !blank);
                            });
                    };
                    return step;
                }};
    }

    Action<PolicyState> editClient()
    {
        return editPolicy<Client, ClientPoliciesTab, ClientPolicyDialog>(
            "client policy", 4, &PolicyState::clients, &PolicyState::clientSelected, m_page.clientView, m_page.clients,
            QClientPolicyModel::PolicyRole, QString::fromLatin1(m_page.actionPrefix) + QStringLiteral("ClientPolicy"));
    }

    // Delete closes the gap: the policies behind the deleted one's order
    // move up one, up to the first missing order.
    static void deleteClientIn(std::vector<Client>& clients, std::size_t row)
    {
        markDeleted(clients[row]);
        int order = clients[row].policyOrder;
        for (std::ptrdiff_t next = byOrder(clients, order + 1); next >= 0; next = byOrder(clients, order + 1)) {
            clients[std::size_t(next)].__set_policyOrder(static_cast<std::int16_t>(order));
            clients[std::size_t(next)].__set_lastUpdated(0);
            ++order;
        }
    }

    Action<PolicyState> deleteClient()
    {
        return {"Delete client policy", 3, [](const PolicyModel& m) { return !shownRows(m.now.clients).empty(); },
                [this](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.clients, m.now.clientSelected);
                    const std::size_t row = target.row;
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    const Press how = *rc::gen::element(Press::Key, Press::Menu);
                    Step<PolicyState> step;
                    step.text = "Delete client policy in " + target.text() + pressText(how);
                    step.valid = [target](const PolicyModel& m) {
                        return targetValid(m.now.clients, m.now.clientSelected, target);
                    };
                    step.change = [row](PolicyModel& m) {
                        deleteClientIn(m.now.clients, row);
                        m.now.clientSelected = -1;
                    };
                    step.act = [=](const PolicyModel&, Session&) {
                        sortAnyWay(m_page.clientView, column, ascending);
                        if (!target.asLeft)
                            selectRow(m_page.clientView, m_page.clients(), QClientPolicyModel::PolicyRole, row);
                        pressRowAction(view(m_page.clientView), how, Qt::Key_Delete,
                                       QString::fromLatin1(m_page.actionPrefix) + QStringLiteral("ClientPolicyDeleteAction"),
                                       "Delete client policy");
                    };
                    return step;
                }};
    }

    Action<PolicyState> moveClient()
    {
        return {"Move client policy", 3, [](const PolicyModel& m) { return !shownRows(m.now.clients).empty(); },
                [this](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.clients, m.now.clientSelected);
                    const std::size_t row = target.row;
                    const int direction = *rc::gen::element(-1, 1);
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    Step<PolicyState> step;
                    step.text = std::string(direction < 0 ? "Move up" : "Move down") + " client policy in "
                        + target.text() + ", sorted by column " + std::to_string(column)
                        + (ascending ? " ascending" : " descending");
                    step.valid = [target](const PolicyModel& m) {
                        return targetValid(m.now.clients, m.now.clientSelected, target);
                    };
                    step.change = [row, direction](PolicyModel& m) {
                        // The selection stays on the moved policy.
                        m.now.clientSelected = int(row);
                        Client& c = m.now.clients[row];
                        const int order = c.policyOrder;
                        const std::ptrdiff_t other = byOrder(m.now.clients, order + direction);
                        if (other < 0 || std::size_t(other) == row)
                            return;
                        Client& n = m.now.clients[std::size_t(other)];
                        c.__set_policyOrder(static_cast<std::int16_t>(order + direction));
                        n.__set_policyOrder(static_cast<std::int16_t>(order));
                        c.__set_lastUpdated(0);
                        n.__set_lastUpdated(0);
                    };
                    step.act = [=](const PolicyModel& m, Session&) {
                        sortAnyWay(m_page.clientView, column, ascending);
                        if (!target.asLeft)
                            selectRow(m_page.clientView, m_page.clients(), QClientPolicyModel::PolicyRole, row);
                        // From the list's menu, whose entry is on while there is a policy to swap with.
                        const std::ptrdiff_t other = byOrder(m.now.clients, m.now.clients[row].policyOrder + direction);
                        const QString entry = QString::fromLatin1(m_page.actionPrefix) + QStringLiteral("ClientPolicy")
                            + (direction < 0 ? QStringLiteral("MoveUpAction") : QStringLiteral("MoveDownAction"));
                        if (!windowtest::chooseMenuEntry(view(m_page.clientView), entry) && other >= 0)
                            RC_FAIL("the list's menu has no " + entry.toStdString() + " on");
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Server policies

    Action<PolicyState> createServer()
    {
        return {"Create server policy", 2, nullptr, [this](const PolicyModel&) {
                    const std::string name = *typedName();
                    const bool enabled = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<PolicyState> step;
                    step.text = std::string(ok ? "Create server policy " : "Create server policy, cancelled: ") + name
                        + (enabled ? "" : ", disabled");
                    step.change = [=](PolicyModel& m) {
                        if (!ok)
                            return;
                        Server p;
                        p.__set_uid(0);
                        p.__set_policyName(name);
                        p.__set_policyDescription("");
                        p.__set_enabled(enabled);
                        p.__set_userGroups({kPicked});
                        p.__set_computerIps({});
                        p.__set_portList("");
                        p.__set_lastUpdated(0);
                        m.now.servers.push_back(p);
                    };
                    step.act = [=](const PolicyModel&, Session& s) {
                        s.throughDialog<ServerPolicyDialog>(
                            "Create server policy", [this] { createButton<ServerPoliciesTab>(m_page.serverView)->click(); },
                            [&](ServerPolicyDialog* d) {
                                d->findChild<QLineEdit*>(QStringLiteral("policyNameEdit"))
                                    ->setText(QString::fromStdString(name));
                                d->findChild<QCheckBox*>(QStringLiteral("enablePolicy"))->setChecked(enabled);
                                pickGroup(s, d, "userGroupAdd");
                                press(d, ok);
                            });
                    };
                    return step;
                }};
    }

    Action<PolicyState> editServer()
    {
        return editPolicy<Server, ServerPoliciesTab, ServerPolicyDialog>(
            "server policy", 3, &PolicyState::servers, &PolicyState::serverSelected, m_page.serverView, m_page.servers,
            QServerPolicyModel::PolicyRole, QString::fromLatin1(m_page.actionPrefix) + QStringLiteral("ServerPolicy"));
    }

    Action<PolicyState> deleteServer()
    {
        return {"Delete server policy", 2, [](const PolicyModel& m) { return !shownRows(m.now.servers).empty(); },
                [this](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.servers, m.now.serverSelected);
                    const std::size_t row = target.row;
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    const Press how = *rc::gen::element(Press::Key, Press::Menu);
                    Step<PolicyState> step;
                    step.text = "Delete server policy in " + target.text() + pressText(how);
                    step.valid = [target](const PolicyModel& m) {
                        return targetValid(m.now.servers, m.now.serverSelected, target);
                    };
                    step.change = [row](PolicyModel& m) {
                        markDeleted(m.now.servers[row]);
                        m.now.serverSelected = -1;
                    };
                    step.act = [=](const PolicyModel&, Session&) {
                        sortAnyWay(m_page.serverView, column, ascending);
                        if (!target.asLeft)
                            selectRow(m_page.serverView, m_page.servers(), QServerPolicyModel::PolicyRole, row);
                        pressRowAction(view(m_page.serverView), how, Qt::Key_Delete,
                                       QString::fromLatin1(m_page.actionPrefix) + QStringLiteral("ServerPolicyDeleteAction"),
                                       "Delete server policy");
                    };
                    return step;
                }};
    }

};

class PolicySequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(30);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "P0licy-Sequences"};
        QVERIFY(m_session.start(options));
    }

    void cleanupTestCase() { m_window.stop(); }

    void gatewayPolicies()
    {
        PolicyList policies(m_session, kGateway);
        QVERIFY(rowseq::check<PolicyState>("RD Gateway policies: row actions", m_session, policies.list,
                                           [&policies] { return policies.generateAndLoad(300); }));
    }

    void webClientPolicies()
    {
        PolicyList policies(m_session, kWebClient);
        QVERIFY(rowseq::check<PolicyState>("RD Web Client policies: row actions", m_session, policies.list,
                                           [&policies] { return policies.generateAndLoad(300); }));
    }
};

QTEST_MAIN(PolicySequencesTest)
#include "tst_policysequences.moc"
