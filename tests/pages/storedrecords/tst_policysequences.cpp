// The client and server policies of the RD Gateway page and of the RD Web
// Client page through the real window, in generated sequences of row actions
// against a plain model (RowSequence.h): a stored list of each (duplicates,
// any uids, orders over the whole 16-bit range, up to a few hundred
// policies) is loaded, then Create (OK or Cancel), Edit (changed, untouched,
// cancelled), Delete, Move up and Move down with the table sorted by any
// column, each on a row picked or on the row the last action left
// selected, and Refresh run in any order; after each, what the console would
// send equals the model row by row, and at the end Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_policysequences

#include "SequenceTestSupport.h"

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
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <limits>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using namespace seqtest;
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
        if (c.lastUpdated >= 0 && c.policyOrder > largest)
            largest = c.policyOrder;
    }
    // The wire holds no larger order: a new policy shares the largest.
    return std::min(largest + 1, int(std::numeric_limits<std::int16_t>::max()));
}

std::ptrdiff_t byOrder(const std::vector<Client>& clients, int order)
{
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (clients[i].lastUpdated >= 0 && clients[i].policyOrder == order)
            return std::ptrdiff_t(i);
    }
    return -1;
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
                                                  picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                                      ->setPlainText(QString::fromLatin1(kTyped));
                                                  picker->save();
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

// One of the two pages that show client and server policies.
struct PolicyPage {
    std::string name;
    const char* clientView;
    const char* serverView;
    QList<QClientPolicyPtr> (*clients)();
    QList<QServerPolicyPtr> (*servers)();
    const char* saveCall;
};

const PolicyPage kGateway{
    "RD Gateway",
    "page3_capsListe",
    "page4_rapsListe",
    [] { return ctx()->rdgwClientPolicies(); },
    [] { return ctx()->rdgwServerPolicies(); },
    "gw:saveConfig",
};

const PolicyPage kWebClient{
    "RD Web Client",
    "webclientClientPoliciesList",
    "webclientServerPoliciesList",
    [] { return ctx()->rdwcClientPolicies(); },
    [] { return ctx()->rdwcServerPolicies(); },
    "wca:saveAllData",
};

} // namespace

class PolicySequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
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

    // The rows of a view that show the policies of the model's rows (the
    // cache keeps the model's order).
    template <typename Ptr>
    std::vector<int> viewRows(const char* viewName, const QList<Ptr>& cached, int role, std::size_t row)
    {
        RC_ASSERT(row < std::size_t(cached.size()));
        return Session::rowsShowing(view(viewName), role, QList<Ptr>{cached.at(int(row))});
    }

    // The table sorted by any column, either way, as the administrator may
    // have left it.
    void sortAnyWay(const char* viewName, int column, bool ascending)
    {
        QTableView* v = view(viewName);
        v->sortByColumn(column % v->model()->columnCount(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    PolicyState generateAndLoad(const PolicyPage& page, int maxRows)
    {
        const auto clients = *rc::gen::resize(kFullSize, gen::listOf(gen::clientPolicy(gen::Marker::Stored), maxRows));
        const auto servers = *rc::gen::resize(kFullSize, gen::listOf(gen::serverPolicy(gen::Marker::Stored), maxRows));
        if (&page == &kGateway) {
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

    // -----------------------------------------------------------------------
    // Client policies

    Action<PolicyState> createClient(const PolicyPage& page)
    {
        return {"Create client policy", 2, nullptr, [this, &page](const PolicyModel&) {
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
                    step.act = [=, &page](const PolicyModel&, Session& s) {
                        s.throughDialog<ClientPolicyDialog>(
                            "Create client policy", [this, &page] { tabOf<ClientPoliciesTab>(page.clientView)->createNewPolicy(); },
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
    // the enabled box toggled (OK or Cancel), on a picked row or the one the
    // last action left selected, under any sort. `asWritten` gives the
    // record the editor writes back for one left as it was.
    template <typename Wire, class Tab, class Dialog, typename Ptr>
    Action<PolicyState> editPolicy(const std::string& kindName, int weight, std::vector<Wire> PolicyState::*rows,
                                   int PolicyState::*selected, const char* viewName, QList<Ptr> (*cached)(), int role,
                                   void (*asWritten)(Wire&))
    {
        return {"Edit " + kindName, weight, [rows](const PolicyModel& m) { return !shownRows(m.now.*rows).empty(); },
                [=](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.*rows, m.now.*selected);
                    const std::size_t row = target.row;
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typeName = kind != 0 && *rc::gen::arbitrary<bool>();
                    const bool toggle = kind != 0 && (!typeName || *rc::gen::arbitrary<bool>());
                    const std::string name = typeName ? *typedName() : std::string();
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    Step<PolicyState> step;
                    step.text = "Edit " + kindName + " in " + target.text()
                        + (kind == 0 ? std::string(", OK untouched") : kind == 2 ? ", cancelled" : "")
                        + (typeName ? ", name " + name : "") + (toggle ? ", enabled toggled" : "");
                    step.valid = [=](const PolicyModel& m) { return targetValid(m.now.*rows, m.now.*selected, target); };
                    step.change = [=](PolicyModel& m) {
                        m.now.*selected = int(row);
                        if (kind == 2)
                            return;
                        Wire& p = (m.now.*rows)[row];
                        Wire edited = p;
                        asWritten(edited);
                        if (typeName)
                            edited.__set_policyName(name);
                        if (toggle)
                            edited.__set_enabled(!p.enabled);
                        if (!(edited == p)) {
                            edited.__set_lastUpdated(0);
                            p = edited;
                        }
                    };
                    step.act = [=](const PolicyModel&, Session& s) {
                        sortAnyWay(viewName, column, ascending);
                        if (!target.asLeft)
                            Session::selectRows(view(viewName), viewRows(viewName, cached(), role, row));
                        auto* tab = tabOf<Tab>(viewName);
                        s.throughDialog<Dialog>("Edit " + kindName, [tab] { tab->editPolicy(); }, [&](Dialog* d) {
                            if (typeName)
                                d->template findChild<QLineEdit*>(QStringLiteral("policyNameEdit"))
                                    ->setText(QString::fromStdString(name));
                            if (toggle) {
                                auto* box = d->template findChild<QCheckBox*>(QStringLiteral("enablePolicy"));
                                box->setChecked(!box->isChecked());
                            }
                            press(d, kind != 2);
                        });
                    };
                    return step;
                }};
    }

    // A client policy goes back as it came.
    static void clientAsWritten(Client&) {}

    Action<PolicyState> editClient(const PolicyPage& page)
    {
        return editPolicy<Client, ClientPoliciesTab, ClientPolicyDialog>(
            "client policy", 4, &PolicyState::clients, &PolicyState::clientSelected, page.clientView, page.clients,
            QClientPolicyModel::PolicyRole, clientAsWritten);
    }

    // Delete closes the gap: the policies behind the deleted one's order
    // move up one, up to the first missing order.
    static void deleteClientIn(std::vector<Client>& clients, std::size_t row)
    {
        clients[row].__set_lastUpdated(-1);
        int order = clients[row].policyOrder;
        for (std::ptrdiff_t next = byOrder(clients, order + 1); next >= 0; next = byOrder(clients, order + 1)) {
            clients[std::size_t(next)].__set_policyOrder(static_cast<std::int16_t>(order));
            clients[std::size_t(next)].__set_lastUpdated(0);
            ++order;
        }
    }

    Action<PolicyState> deleteClient(const PolicyPage& page)
    {
        return {"Delete client policy", 3, [](const PolicyModel& m) { return !shownRows(m.now.clients).empty(); },
                [this, &page](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.clients, m.now.clientSelected);
                    const std::size_t row = target.row;
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    Step<PolicyState> step;
                    step.text = "Delete client policy in " + target.text();
                    step.valid = [target](const PolicyModel& m) {
                        return targetValid(m.now.clients, m.now.clientSelected, target);
                    };
                    step.change = [row](PolicyModel& m) {
                        deleteClientIn(m.now.clients, row);
                        m.now.clientSelected = -1;
                    };
                    step.act = [=, &page](const PolicyModel&, Session&) {
                        sortAnyWay(page.clientView, column, ascending);
                        if (!target.asLeft)
                            Session::selectRows(view(page.clientView), viewRows(page.clientView, page.clients(),
                                                                                QClientPolicyModel::PolicyRole, row));
                        tabOf<ClientPoliciesTab>(page.clientView)->deletePolicy();
                    };
                    return step;
                }};
    }

    Action<PolicyState> moveClient(const PolicyPage& page)
    {
        return {"Move client policy", 3, [](const PolicyModel& m) { return !shownRows(m.now.clients).empty(); },
                [this, &page](const PolicyModel& m) {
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
                    step.act = [=, &page](const PolicyModel&, Session&) {
                        sortAnyWay(page.clientView, column, ascending);
                        if (!target.asLeft)
                            Session::selectRows(view(page.clientView), viewRows(page.clientView, page.clients(),
                                                                                QClientPolicyModel::PolicyRole, row));
                        auto* tab = tabOf<ClientPoliciesTab>(page.clientView);
                        if (direction < 0)
                            tab->moveUpPolicy();
                        else
                            tab->moveDownPolicy();
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Server policies

    // The editor writes a port list anew only when it is edited.
    static void portsAsWritten(Server&) {}

    Action<PolicyState> createServer(const PolicyPage& page)
    {
        return {"Create server policy", 2, nullptr, [this, &page](const PolicyModel&) {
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
                    step.act = [=, &page](const PolicyModel&, Session& s) {
                        s.throughDialog<ServerPolicyDialog>(
                            "Create server policy", [this, &page] { tabOf<ServerPoliciesTab>(page.serverView)->createNewPolicy(); },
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

    Action<PolicyState> editServer(const PolicyPage& page)
    {
        return editPolicy<Server, ServerPoliciesTab, ServerPolicyDialog>(
            "server policy", 3, &PolicyState::servers, &PolicyState::serverSelected, page.serverView, page.servers,
            QServerPolicyModel::PolicyRole, portsAsWritten);
    }

    Action<PolicyState> deleteServer(const PolicyPage& page)
    {
        return {"Delete server policy", 2, [](const PolicyModel& m) { return !shownRows(m.now.servers).empty(); },
                [this, &page](const PolicyModel& m) {
                    const Target target = pickTarget(m.now.servers, m.now.serverSelected);
                    const std::size_t row = target.row;
                    const int column = *rc::gen::inRange(0, 8);
                    const bool ascending = *rc::gen::arbitrary<bool>();
                    Step<PolicyState> step;
                    step.text = "Delete server policy in " + target.text();
                    step.valid = [target](const PolicyModel& m) {
                        return targetValid(m.now.servers, m.now.serverSelected, target);
                    };
                    step.change = [row](PolicyModel& m) {
                        m.now.servers[row].__set_lastUpdated(-1);
                        m.now.serverSelected = -1;
                    };
                    step.act = [=, &page](const PolicyModel&, Session&) {
                        sortAnyWay(page.serverView, column, ascending);
                        if (!target.asLeft)
                            Session::selectRows(view(page.serverView), viewRows(page.serverView, page.servers(),
                                                                                QServerPolicyModel::PolicyRole, row));
                        tabOf<ServerPoliciesTab>(page.serverView)->deletePolicy();
                    };
                    return step;
                }};
    }

    RowList<PolicyState> listOf(const PolicyPage& page)
    {
        RowList<PolicyState> list;
        list.name = page.name + " policies";
        list.actions = {createClient(page), editClient(page), deleteClient(page), moveClient(page),
                        createServer(page), editServer(page), deleteServer(page)};
        list.check = [&page](Session&, const PolicyModel& m, const std::string& after) {
            expectRows(after + ": " + page.name + " client policies", m.now.clients,
                       QClientPolicy::toThriftList(page.clients()));
            expectRows(after + ": " + page.name + " server policies", m.now.servers,
                       QServerPolicy::toThriftList(page.servers()));
        };
        list.saved = [this, &page](Session& s, const PolicyModel& m) {
            const auto calls = s.save(page.saveCall);
            RC_ASSERT(calls.size() == 1u);
            if (&page == &kGateway) {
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
        return list;
    }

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
        const RowList<PolicyState> list = listOf(kGateway);
        QVERIFY(rowseq::check<PolicyState>("RD Gateway policies: row actions", m_session, list,
                                           [this] { return generateAndLoad(kGateway, 300); }));
    }

    void webClientPolicies()
    {
        const RowList<PolicyState> list = listOf(kWebClient);
        QVERIFY(rowseq::check<PolicyState>("RD Web Client policies: row actions", m_session, list,
                                           [this] { return generateAndLoad(kWebClient, 300); }));
    }
};

QTEST_MAIN(PolicySequencesTest)
#include "tst_policysequences.moc"
