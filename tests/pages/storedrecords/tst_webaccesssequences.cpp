// The web feed's lists through the real window, in generated sequences of
// row actions against a plain model (RowSequence.h): stored resources,
// remote desktop servers, RD Gateway servers and workstation agents
// (duplicates, ids shared, temporary ids up to the largest number, up to a
// few hundred rows), then Add, Edit (changed, untouched, cancelled) and
// Delete of servers (refused while a resource or an agent not deleted
// refers to one), Edit, Delete and Duplicate of one or several resources,
// Delete of agents, and Refresh in any order; after each, what the console
// would send equals the model row by row, and at the end Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_webaccesssequences

#include "RowSequence.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "webaccess/WebAccessStandin.h"

#include "RDWebAccessAdminService.h"

#include "gatewayservereditdialog.h"
#include "resourceeditdialog.h"
#include "resourcestab.h"
#include "terminalservereditdialog.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QResourceDataModel.h"
#include "webaccess/QServerData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QGatewayServerDataModel;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataModel;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::data::rdwebaccess::QTerminalServerDataModel;
using veltrano::data::rdwebaccess::QVLWSAgentData;
using veltrano::data::rdwebaccess::QVLWSAgentDataModel;
using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
using veltrano::gui::rdwebaccess::ResourceEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
using veltrano::gui::webaccess::ResourcesTab;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

namespace common = veltrano::thrift::common;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;

using Resource = rdwebaccess::Resource;
using Terminal = rdwebaccess::TerminalServer;
using Gateway = rdwebaccess::GatewayServer;
using Agent = rdwebaccess::VLWorkStationAgent;

AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

const std::string kTerminalPrefix = "RDWEBACCESS-TEMP-ID-TS";
const std::string kGatewayPrefix = "RDWEBACCESS-TEMP-ID-GS";

// What the web feed's lists send, in order, markers included; and the icon
// each resource shows (the server's own, which goes back only with a copy).
struct FeedState {
    std::vector<Resource> resources;
    std::vector<common::Icon> icons;
    std::vector<Terminal> terminals;
    std::vector<Gateway> gateways;
    std::vector<Agent> agents;
    bool operator==(const FeedState& o) const
    {
        return resources == o.resources && terminals == o.terminals && gateways == o.gateways && agents == o.agents;
    }
};

using FeedModel = Model<FeedState>;

bool deleted(std::int64_t marker)
{
    return marker == -1;
}

template <typename Wire>
std::vector<std::size_t> shownRows(const std::vector<Wire>& rows)
{
    return indexesWhere<Wire>(rows, [](const Wire& r) { return !deleted(r.lastUpdated); });
}

template <typename Wire>
bool allShown(const std::vector<Wire>& rows, const std::vector<std::size_t>& picked)
{
    return std::all_of(picked.begin(), picked.end(),
                       [&rows](std::size_t r) { return r < rows.size() && !deleted(rows[r].lastUpdated); });
}

// The next temporary id: one more than the largest number after the prefix
// among the listed servers, deleted ones included.
template <typename Wire>
std::string nextTemporaryId(const std::vector<Wire>& servers, const std::string& prefix)
{
    long long next = 1;
    for (const Wire& s : servers) {
        if (s.id.compare(0, prefix.size(), prefix) != 0 || s.id.size() == prefix.size())
            continue;
        const std::string digits = s.id.substr(prefix.size());
        if (digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long long number = std::stoll(digits);
        if (number <= 2147483647LL && number >= next)
            next = number + 1;
    }
    return prefix + std::to_string(next);
}

bool terminalUsed(const FeedState& s, const std::string& id)
{
    return std::any_of(s.resources.begin(), s.resources.end(),
                       [&id](const Resource& r) { return !deleted(r.lastUpdated) && r.serverID == id; });
}

bool gatewayUsed(const FeedState& s, const std::string& id)
{
    return std::any_of(s.resources.begin(), s.resources.end(),
                       [&id](const Resource& r) { return !deleted(r.lastUpdated) && r.gatewayID == id; })
        || std::any_of(s.agents.begin(), s.agents.end(),
                       [&id](const Agent& a) { return !deleted(a.lastUpdated) && a.gatewayID == id; });
}

rc::Gen<std::string> typedName()
{
    return rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::map(rc::gen::inRange(0, 60), [](int n) { return "Server " + std::to_string(n); })},
        {1, rc::gen::element<std::string>("K\xc3\xb6ln", "  padded  ", "<b>bold</b>")},
    });
}

rc::Gen<std::string> typedHost()
{
    return rc::gen::map(rc::gen::inRange(1, 60), [](int n) { return "rds-" + std::to_string(n) + ".lab.local"; });
}

// Ids a list of servers and the resources that point to them share: the
// generated ones, and temporary ones up to the largest number.
rc::Gen<std::string> sharedId(const std::string& prefix)
{
    return rc::gen::weightedOneOf<std::string>({
        {4, rc::gen::element<std::string>("id-1", "id-2", "ID-1", "")},
        {1, rc::gen::element<std::string>(prefix + "1", prefix + "7", prefix + "2147483647", prefix + "x")},
    });
}

void pressButton(QWidget* d, const char* name, bool ok)
{
    auto* button = d->findChild<QPushButton*>(QString::fromLatin1(ok ? name : "cancelButton"));
    RC_ASSERT(button != nullptr);
    if (!button->isEnabled())
        RC_FAIL(std::string(name) + " is off");
    button->click();
}

} // namespace

class WebAccessSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    rdwebaccess::AllData m_stored;
    RowList<FeedState> m_list;

    QTableView* view(const char* name) { return m_session.widget<QTableView>(name); }
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }
    ResourcesTab* resourcesTab() { return m_window.page<ResourcesTab>(); }

    template <typename Ptr>
    std::vector<int> viewRows(const char* viewName, const QList<Ptr>& cached, int role,
                              const std::vector<std::size_t>& rows)
    {
        QList<Ptr> wanted;
        for (std::size_t row : rows) {
            RC_ASSERT(row < std::size_t(cached.size()));
            wanted.append(cached.at(int(row)));
        }
        return Session::rowsShowing(view(viewName), role, wanted);
    }

    FeedState generateAndLoad(int maxRows)
    {
        m_stored = *gen::webAccessAllData(gen::Marker::Stored);
        // The add-on on: its agents can be edited.
        m_stored.config.__set_workstationPluginEnabled(true);
        auto terminals = *rc::gen::resize(kFullSize, gen::listOf(gen::terminalServer(gen::Marker::Stored), maxRows / 4));
        auto gateways = *rc::gen::resize(kFullSize, gen::listOf(gen::gatewayServer(gen::Marker::Stored), maxRows / 4));
        auto resources = *rc::gen::resize(kFullSize, gen::listOf(gen::resource(gen::Marker::Stored), maxRows));
        auto agents = *rc::gen::resize(kFullSize, gen::listOf(gen::workstationAgent(gen::Marker::Stored), maxRows / 4));
        // Servers and the entries that point to them share ids now and then.
        for (auto& t : terminals) {
            if (*rc::gen::arbitrary<bool>())
                t.__set_id(*sharedId(kTerminalPrefix));
        }
        for (auto& g : gateways) {
            if (*rc::gen::arbitrary<bool>())
                g.__set_id(*sharedId(kGatewayPrefix));
        }
        for (auto& r : resources) {
            if (*rc::gen::arbitrary<bool>())
                r.__set_serverID(*sharedId(kTerminalPrefix));
            if (*rc::gen::arbitrary<bool>())
                r.__set_gatewayID(*sharedId(kGatewayPrefix));
        }
        for (auto& a : agents) {
            if (*rc::gen::arbitrary<bool>())
                a.__set_gatewayID(*sharedId(kGatewayPrefix));
        }
        m_stored.__set_terminalServers(terminals);
        m_stored.__set_gatewayServers(gateways);
        m_stored.__set_resources(resources);
        m_stored.__set_workstationAgents(agents);
        m_session.service<quorvane::standin::WebAccessStandin>("waa").setData(m_stored);
        m_session.load();
        FeedState s{normalisedList(resources), {}, normalisedList(terminals), normalisedList(gateways),
                    normalisedList(agents)};
        for (const Resource& r : resources)
            s.icons.push_back(r.icon);
        return s;
    }

    // -----------------------------------------------------------------------
    // Remote desktop servers and RD Gateway servers

    // One kind of server: its view, buttons, list in the model and cache.
    template <typename Wire, typename Data, typename DataModel, typename Editor>
    struct Kind {
        std::string name;
        const char* view;
        const char* add;
        const char* edit;
        const char* remove;
        const std::string* prefix;
        std::vector<Wire> FeedState::*rows;
        QList<QSharedPointer<Data>> (*cached)();
        bool (*used)(const FeedState&, const std::string&);
        Wire (*added)(const std::string& id, const std::string& name, const std::string& host);
    };

    using TerminalKind = Kind<Terminal, QTerminalServerData, QTerminalServerDataModel, TerminalServerEditDialog>;
    using GatewayKind = Kind<Gateway, QGatewayServerData, QGatewayServerDataModel, GatewayServerEditDialog>;

    static const TerminalKind& terminalKind()
    {
        static const TerminalKind kind{
            "remote desktop server", "terminalServerView", "TerminalServerAddButton", "TerminalServerEditButton",
            "TerminalServerDeleteButton", &kTerminalPrefix, &FeedState::terminals,
            [] { return ctx()->rdwaTerminalServers(); }, terminalUsed,
            [](const std::string& id, const std::string& name, const std::string& host) {
                Terminal t;
                t.__set_id(id);
                t.__set_title(name);
                t.__set_hostname(host);
                t.__set_alternateHostname(host);
                t.__set_lastUpdated(0);
                return t;
            }};
        return kind;
    }

    static const GatewayKind& gatewayKind()
    {
        static const GatewayKind kind{
            "RD Gateway server", "gatewayServerView", "GatewayServerAddButton", "GatewayServerEditButton",
            "GatewayServerDeleteButton", &kGatewayPrefix, &FeedState::gateways,
            [] { return ctx()->rdwaGatewayServers(); }, gatewayUsed,
            [](const std::string& id, const std::string& name, const std::string& host) {
                Gateway g;
                g.__set_id(id);
                g.__set_title(name);
                g.__set_hostname(host);
                g.__set_lastUpdated(0);
                // As the editor writes a new one left at its defaults.
                g.__set_gatewayusagemethod(1);
                g.__set_gatewayprofileusagemethod(1);
                g.__set_promptcredentialonce(0);
                g.__set_gatewaycredentialssource(4);
                g.__set_ignoredforrdwebclient(true);
                return g;
            }};
        return kind;
    }

    template <typename Editor, typename K>
    Action<FeedState> addServerOf(const K& kind)
    {
        return {"Add " + kind.name, 2, nullptr, [this, &kind](const FeedModel&) {
                    const std::string name = *typedName();
                    const std::string host = *typedHost();
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Add " + kind.name + (ok ? " " : ", cancelled: ") + name + ", " + host;
                    step.change = [=, &kind](FeedModel& m) {
                        if (!ok)
                            return;
                        auto& rows = m.now.*(kind.rows);
                        rows.push_back(kind.added(nextTemporaryId(rows, *kind.prefix), name, host));
                    };
                    step.act = [=, &kind](const FeedModel&, Session& s) {
                        QPushButton* add = button(kind.add);
                        s.throughDialog<Editor>("Add " + kind.name, [add] { add->click(); }, [&](Editor* d) {
                            d->template findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QString::fromStdString(name));
                            d->template findChild<QLineEdit*>(QStringLiteral("hostEdit"))->setText(QString::fromStdString(host));
                            pressButton(d, "saveButton", ok);
                        });
                    };
                    return step;
                }};
    }

    template <typename Editor, typename K>
    Action<FeedState> editServerOf(const K& kind)
    {
        return {"Edit " + kind.name, 3, [&kind](const FeedModel& m) { return !shownRows(m.now.*(kind.rows)).empty(); },
                [this, &kind](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.*(kind.rows)));
                    // 0 untouched, 1 name typed, 2 name typed and cancelled.
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string name = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    step.text = "Edit " + kind.name + " in row " + std::to_string(row + 1)
                        + (what == 0 ? std::string(", OK untouched") : ", name " + name)
                        + (what == 2 ? ", cancelled" : "");
                    step.valid = [row, &kind](const FeedModel& m) { return allShown(m.now.*(kind.rows), {row}); };
                    step.change = [=, &kind](FeedModel& m) {
                        if (what != 1)
                            return;
                        auto& server = (m.now.*(kind.rows))[row];
                        if (server.title == name)
                            return;
                        server.__set_title(name);
                        server.__set_lastUpdated(0);
                    };
                    step.act = [=, &kind](const FeedModel&, Session& s) {
                        Session::selectRows(view(kind.view), viewRows(kind.view, kind.cached(), 256, {row}));
                        QPushButton* edit = button(kind.edit);
                        s.throughDialog<Editor>("Edit " + kind.name, [edit] { edit->click(); }, [&](Editor* d) {
                            if (what != 0)
                                d->template findChild<QLineEdit*>(QStringLiteral("nameEdit"))
                                    ->setText(QString::fromStdString(name));
                            pressButton(d, "saveButton", what != 2);
                        });
                    };
                    return step;
                }};
    }

    template <typename K>
    Action<FeedState> deleteServerOf(const K& kind)
    {
        return {"Delete " + kind.name, 3, [&kind](const FeedModel& m) { return !shownRows(m.now.*(kind.rows)).empty(); },
                [this, &kind](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.*(kind.rows)));
                    Step<FeedState> step;
                    step.text = "Delete " + kind.name + " in row " + std::to_string(row + 1);
                    step.valid = [row, &kind](const FeedModel& m) { return allShown(m.now.*(kind.rows), {row}); };
                    step.change = [row, &kind](FeedModel& m) {
                        auto& server = (m.now.*(kind.rows))[row];
                        // Refused while anything not deleted refers to it.
                        if (!kind.used(m.now, server.id))
                            server.__set_lastUpdated(-1);
                    };
                    step.act = [this, row, &kind](const FeedModel& m, Session& s) {
                        const bool used = kind.used(m.now, (m.now.*(kind.rows))[row].id);
                        Session::selectRows(view(kind.view), viewRows(kind.view, kind.cached(), 256, {row}));
                        QPushButton* remove = button(kind.remove);
                        const bool refused =
                            s.throughDialogs("Delete " + kind.name, [remove] { remove->click(); },
                                             {Session::on<QMessageBox>([](QMessageBox* box) { box->accept(); })}, true)
                            > 0;
                        if (refused != used)
                            RC_FAIL("Delete " + kind.name + ": " + (refused ? "refused, though nothing refers to it"
                                                                            : "not refused, though it is referred to"));
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Resources

    std::vector<int> resourceRows(const std::vector<std::size_t>& rows)
    {
        return viewRows("resourceView", ctx()->rdwaResources(), QResourceDataModel::ResourceRole, rows);
    }

    Action<FeedState> deleteResources()
    {
        return {"Delete resources", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const auto rows = someOf(shownRows(m.now.resources), *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 8}}));
                    Step<FeedState> step;
                    step.text = "Delete resources " + rowsText(rows);
                    step.valid = [rows](const FeedModel& m) { return allShown(m.now.resources, rows); };
                    step.change = [rows](FeedModel& m) {
                        for (std::size_t r : rows)
                            m.now.resources[r].__set_lastUpdated(-1);
                    };
                    step.act = [this, rows](const FeedModel&, Session&) {
                        Session::selectRows(view("resourceView"), resourceRows(rows));
                        button("ResourceDeleteButton")->click();
                    };
                    return step;
                }};
    }

    Action<FeedState> duplicateResources()
    {
        return {"Duplicate resources", 2, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const auto rows = someOf(shownRows(m.now.resources), *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    Step<FeedState> step;
                    step.text = "Duplicate resources " + rowsText(rows);
                    step.valid = [rows](const FeedModel& m) { return allShown(m.now.resources, rows); };
                    step.change = [rows](FeedModel& m) {
                        for (std::size_t r : rows) {
                            Resource copy = m.now.resources[r];
                            common::Icon icon = m.now.icons[r];
                            copy.__set_lastUpdated(0);
                            copy.__set_title(copy.title + "-Copy");
                            copy.__set_id("");
                            // A copy is stored with the icon it shows.
                            std::int32_t type = 0;
                            std::memcpy(&type, &icon.iconType, sizeof type);
                            const auto shownType = static_cast<std::int16_t>(type);
                            common::Icon sent;
                            sent.__set_iconType(static_cast<common::ResourceType::type>(shownType));
                            sent.__set_data(shownType != 0 ? icon.data : std::string());
                            copy.__set_icon(sent);
                            m.now.resources.push_back(copy);
                            m.now.icons.push_back(icon);
                        }
                    };
                    step.act = [this, rows](const FeedModel&, Session&) {
                        Session::selectRows(view("resourceView"), resourceRows(rows));
                        resourcesTab()->rdwaDuplicateResource();
                    };
                    return step;
                }};
    }

    Action<FeedState> editResource()
    {
        return {"Edit resource", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.resources));
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string title = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    step.text = "Edit resource in row " + std::to_string(row + 1)
                        + (what == 0 ? std::string(", OK untouched") : ", title " + title)
                        + (what == 2 ? ", cancelled" : "");
                    step.valid = [row](const FeedModel& m) { return allShown(m.now.resources, {row}); };
                    step.change = [=](FeedModel& m) {
                        Resource& r = m.now.resources[row];
                        if (what != 1 || r.title == title)
                            return;
                        r.__set_title(title);
                        r.__set_lastUpdated(0);
                    };
                    step.act = [=](const FeedModel&, Session& s) {
                        Session::selectRows(view("resourceView"), resourceRows({row}));
                        QPushButton* edit = button("ResourceEditButton");
                        s.throughDialog<ResourceEditDialog>("Edit resource", [edit] { edit->click(); },
                                                            [&](ResourceEditDialog* d) {
                                                                if (what != 0)
                                                                    d->findChild<QLineEdit*>(QStringLiteral("Title_lineEdit"))
                                                                        ->setText(QString::fromStdString(title));
                                                                if (what == 2) {
                                                                    pressButton(d, "okButton", false);
                                                                    return;
                                                                }
                                                                // Without users the editor asks whether to go on.
                                                                auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
                                                                s.throughDialogs(
                                                                    "Edit resource: OK", [ok] { ok->click(); },
                                                                    {Session::on<QMessageBox>([](QMessageBox* box) {
                                                                        box->button(QMessageBox::Yes)->click();
                                                                    })},
                                                                    true);
                                                            });
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Workstation agents

    Action<FeedState> deleteAgent()
    {
        return {"Delete agent", 2, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.agents));
                    Step<FeedState> step;
                    step.text = "Delete agent in row " + std::to_string(row + 1);
                    step.valid = [row](const FeedModel& m) { return allShown(m.now.agents, {row}); };
                    step.change = [row](FeedModel& m) { m.now.agents[row].__set_lastUpdated(-1); };
                    step.act = [this, row](const FeedModel&, Session&) {
                        Session::selectRows(view("WorkStationAddonView"),
                                            viewRows("WorkStationAddonView", ctx()->rdwaWorkstationAgents(),
                                                     QVLWSAgentDataModel::AgentRole, {row}));
                        button("WorkStationAddonDeleteButton")->click();
                    };
                    return step;
                }};
    }

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(30);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "W3b-Feed-Sequences"};
        QVERIFY(m_session.start(options));

        m_list.name = "web feed";
        m_list.actions = {addServerOf<TerminalServerEditDialog>(terminalKind()),
                          editServerOf<TerminalServerEditDialog>(terminalKind()),
                          deleteServerOf(terminalKind()),
                          addServerOf<GatewayServerEditDialog>(gatewayKind()),
                          editServerOf<GatewayServerEditDialog>(gatewayKind()),
                          deleteServerOf(gatewayKind()),
                          deleteResources(),
                          duplicateResources(),
                          editResource(),
                          deleteAgent()};
        m_list.check = [](Session&, const FeedModel& m, const std::string& after) {
            expectRows(after + ": resources", m.now.resources, QResourceData::toThriftList(ctx()->rdwaResources()));
            expectRows(after + ": remote desktop servers", m.now.terminals,
                       QTerminalServerData::toThriftList(ctx()->rdwaTerminalServers()));
            expectRows(after + ": RD Gateway servers", m.now.gateways,
                       QGatewayServerData::toThriftList(ctx()->rdwaGatewayServers()));
            expectRows(after + ": workstation agents", m.now.agents,
                       QVLWSAgentData::toThriftList(ctx()->rdwaWorkstationAgents()));
        };
        m_list.saved = [](Session& s, const FeedModel& m) {
            const auto calls = s.save("waa:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(calls.back()).data;
            expectRows("Save: resources", m.now.resources, sent.resources);
            expectRows("Save: remote desktop servers", m.now.terminals, sent.terminalServers);
            expectRows("Save: RD Gateway servers", m.now.gateways, sent.gatewayServers);
            expectRows("Save: workstation agents", m.now.agents, sent.workstationAgents);
        };
    }

    void cleanupTestCase() { m_window.stop(); }

    void feedSequences()
    {
        QVERIFY(rowseq::check<FeedState>("web feed lists: row actions", m_session, m_list,
                                         [this] { return generateAndLoad(300); }));
    }
};

QTEST_MAIN(WebAccessSequencesTest)
#include "tst_webaccesssequences.moc"
