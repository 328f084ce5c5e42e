// The web feed's lists through the real window, in generated sequences of
// row actions against a plain model (RowSequence.h): stored resources,
// remote desktop servers, RD Gateway servers and workstation agents
// (duplicates, ids shared, temporary ids up to the largest number, up to a
// few hundred rows), then Add, Edit (changed, untouched, cancelled) and
// Delete of servers (refused while a resource or an agent not deleted
// refers to one), Add of desktops and remote applications (with the picked
// account given access), Edit of one or several at once (a resource's type,
// program and access list among it), Delete and Duplicate of one or
// several, Add, Edit (through the agent's connection test, its access list
// among it) and Delete of agents, the standard settings, the allow list, the
// feed's name, description and custom path edited in part with the keys,
// and Refresh in any order. Edit, Delete and Duplicate act on rows they
// click or on the rows the previous action left selected. After each, what
// the console would send equals the model row by row, the rows selected are
// the entries the model holds selected, and at the end Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_webaccesssequences


#include "WebAccessAgentActions.h"
#include "WebAccessAllowListActions.h"
#include "WebAccessFeedTextActions.h"
#include "WebAccessResourceActions.h"
#include "WebAccessServerActions.h"
#include "WebAccessSettingActions.h"

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;

namespace {

// Whether two agents are equal as the console's agent records compare them
// (the password, which the server keeps to itself, aside).
bool sameAgent(const Agent& a, const Agent& b)
{
    return *QVLWSAgentData::fromThrift(a) == *QVLWSAgentData::fromThrift(b);
}

// The agents selected again after a reload brought the stored list back in
// place of `before`'s: an agent with an id on the row of that id (known
// here only for an id no other agent has, before or after); one without,
// by value: of agents alike, the n-th before takes the n-th after, and
// none where the list has fewer now. Unknown where the model cannot tell.
Selection agentsReselected(const FeedState& before, const FeedState& reloaded)
{
    if (!before.agentsSelected.known)
        return Selection{};
    const std::vector<Agent>& was = before.agents;
    const std::vector<Agent>& now = reloaded.agents;
    const auto withId = [](const std::vector<Agent>& agents, std::int32_t id) {
        std::vector<std::size_t> rows;
        for (std::size_t r = 0; r < agents.size(); ++r) {
            if (agents[r].id == id)
                rows.push_back(r);
        }
        return rows;
    };
    std::vector<std::size_t> rows;
    for (const std::size_t r : before.agentsSelected.rows) {
        const Agent& a = was[r];
        if (a.id != 0) {
            const auto then = withId(was, a.id);
            const auto again = withId(now, a.id);
            if (then.size() > 1 || again.size() > 1)
                return Selection{};
            if (again.size() == 1)
                rows.push_back(again.front());
            continue;
        }
        std::size_t place = 0;
        for (std::size_t q = 0; q < r; ++q) {
            if (sameAgent(was[q], a))
                ++place;
        }
        for (std::size_t q = 0; q < now.size(); ++q) {
            if (sameAgent(now[q], a) && place-- == 0) {
                rows.push_back(q);
                break;
            }
        }
    }
    return selectionOf(rows);
}

// The rows of `agents` shown that have an equal agent shown above them.
std::vector<std::size_t> laterOfAlike(const std::vector<Agent>& agents)
{
    std::vector<std::size_t> rows;
    const std::vector<std::size_t> shown = shownRows(agents);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (agents[shown[i]].id == 0 && sameAgent(agents[shown[j]], agents[shown[i]])) {
                rows.push_back(shown[i]);
                break;
            }
        }
    }
    return rows;
}

// The web feed's lists for the row sequences of a test program's session:
// each list's actions (one header each) on one window, and the stored
// configuration each case draws and loads.
class FeedList final : ServerActions,
                       ResourceActions,
                       AgentActions,
                       SettingActions,
                       AllowListActions,
                       FeedTextActions
{
public:
    explicit FeedList(Session& session)
        : FeedLists(session)
        , ServerActions(session)
        , ResourceActions(session)
        , AgentActions(session)
        , SettingActions(session)
        , AllowListActions(session)
        , FeedTextActions(session)
    {
        list.name = "web feed";
        // Long enough for an entry added, clicked and then refilled by a
        // later action.
        list.maxCommands = 24;
        list.actions = {addTerminalServer(),
                        editTerminalServer(),
                        deleteTerminalServer(),
                        addGatewayServer(),
                        editGatewayServer(),
                        deleteGatewayServer(),
                        deleteResources(),
                        addResource(),
                        duplicateResources(),
                        editResources(),
                        editResourceDetails(),
                        addAgent(),
                        editAgent(),
                        deleteAgent(),
                        editAgentAccess(),
                        standardSettings(),
                        addToAllowListAction(),
                        deleteFromAllowListAction(),
                        editFeedSettings(),
                        clickResources(),
                        clickAgents(),
                        clickAlikeAgentsAndRefresh(),
                        clickAllowList()};
        list.reloaded = [](FeedState& reloaded, const FeedState& before) {
            // The resources and the allow list select the same rows again
            // by position; the agents by their ids, which a reload may give
            // to other rows.
            if (before.resourcesSelected.known) {
                const auto was = shownRows(before.resources);
                const auto now = shownRows(reloaded.resources);
                std::vector<std::size_t> rows;
                for (std::size_t r : before.resourcesSelected.rows) {
                    const auto place = std::size_t(std::lower_bound(was.begin(), was.end(), r) - was.begin());
                    if (place < now.size())
                        rows.push_back(now[place]);
                }
                reloaded.resourcesSelected = selectionOf(rows);
            } else {
                reloaded.resourcesSelected = Selection{};
            }
            if (before.allowSelected.known) {
                std::vector<std::size_t> rows;
                for (std::size_t r : before.allowSelected.rows) {
                    if (r < reloaded.allowList.items.size())
                        rows.push_back(r);
                }
                reloaded.allowSelected = selectionOf(rows);
            } else {
                reloaded.allowSelected = Selection{};
            }
            reloaded.agentsSelected = agentsReselected(before, reloaded);
        };
        list.check = [](Session& s, const FeedModel& m, const std::string& after) {
            expectRows(after + ": resources", m.now.resources, QResourceData::toThriftList(ctx()->rdwaResources()));
            expectRows(after + ": remote desktop servers", m.now.terminals,
                       QTerminalServerData::toThriftList(ctx()->rdwaTerminalServers()));
            expectRows(after + ": RD Gateway servers", m.now.gateways,
                       QGatewayServerData::toThriftList(ctx()->rdwaGatewayServers()));
            expectRows(after + ": workstation agents", m.now.agents,
                       QVLWSAgentData::toThriftList(ctx()->rdwaWorkstationAgents()));
            expectRecord(after + ": allow list", m.now.allowList, QAllowListData::toThrift(ctx()->rdwaAllowList()));
            expectRows(after + ": standard settings", m.now.stdValues,
                       QStandardSettingsData::toThriftList(ctx()->rdwaStandardSettings()));
            expectRecord(after + ": web feed settings", m.now.config,
                         veltrano::data::rdwebaccess::QServerConfig::toThrift(ctx()->rdwaServerConfig()));
            expectSelected(after + ": resources selected", m.now.resourcesSelected,
                           selectedRowsOf(s.widget<QTableView>("resourceView"), QResourceDataModel::ResourceRole,
                                          ctx()->rdwaResources()));
            expectSelected(after + ": agents selected", m.now.agentsSelected,
                           selectedRowsOf(s.widget<QTableView>("WorkStationAddonView"), QVLWSAgentDataModel::AgentRole,
                                          ctx()->rdwaWorkstationAgents()));
            const auto allowRows = Session::selectedViewRows(s.widget<QListView>("webAccessAllowListView"));
            expectSelected(after + ": allow list selected", m.now.allowSelected,
                           std::vector<std::size_t>(allowRows.begin(), allowRows.end()));
        };
        list.saved = [](Session& s, const FeedModel& m) {
            const auto calls = s.save("waa:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(calls.back()).data;
            expectRows("Save: resources", m.now.resources, sent.resources);
            expectRows("Save: remote desktop servers", m.now.terminals, sent.terminalServers);
            expectRows("Save: RD Gateway servers", m.now.gateways, sent.gatewayServers);
            expectRows("Save: workstation agents", m.now.agents, sent.workstationAgents);
            expectRecord("Save: allow list", m.now.allowList, sent.allowList);
            expectRows("Save: standard settings", m.now.stdValues, sent.stdValues);
            expectRecord("Save: web feed settings", m.now.config, sent.config);
        };
    }

    RowList<FeedState> list;

    using ResourceActions::learnAddedResource;

    // A later one of agents alike clicked (and now and then others with
    // it), then Refresh: the reload selects the agent in its place among
    // those alike again, not the first of them.
    Action<FeedState> clickAlikeAgentsAndRefresh()
    {
        return {"Click alike agents, Refresh", 2, [](const FeedModel& m) { return !laterOfAlike(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(laterOfAlike(m.now.agents));
                    const std::vector<std::size_t> order = clickOrder(shownRows(m.now.agents), row);
                    const bool drop = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = "Click agents " + clickText(order) + ", Refresh"
                        + (drop ? ", changes dropped" : ", changes kept");
                    step.valid = [order](const FeedModel& m) { return allShown(m.now.agents, order); };
                    step.change = [this, order, drop](FeedModel& m) {
                        m.now.agentsSelected = selectionOf(order);
                        if (drop || *m.stored == m.now) {
                            FeedState again = *m.stored;
                            list.reloaded(again, m.now);
                            m.now = std::move(again);
                        }
                    };
                    step.act = [this, order, drop](const FeedModel&, Session& s) {
                        s.clickRows(view("WorkStationAddonView"), agentRows(order));
                        s.refresh(drop);
                    };
                    return step;
                }};
    }

    FeedState generateAndLoad(int maxRows)
    {
        m_stored = *gen::webAccessAllData(gen::Marker::Stored);
        // The add-on on: its agents can be edited.
        m_stored.config.__set_workstationPluginEnabled(true);
        // The allow list in use: its buttons are off while it is disabled.
        m_stored.allowList.__set_disabled(false);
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
        // Now and then agents alike: one without an id (a refill finds it by
        // its value) stored up to four times among the others.
        if (!agents.empty() && *rc::gen::arbitrary<bool>()) {
            Agent alike = agents[anyBelow(agents.size())];
            alike.__set_id(0);
            const int copies = *rc::gen::inRange(2, 5);
            for (int i = 0; i < copies; ++i)
                agents.insert(agents.begin() + std::ptrdiff_t(anyBelow(agents.size() + 1)), alike);
        }
        // The picked name now and then below the top of an access list: a
        // move of it to the top changes the order alone.
        const auto plantPicked = [](std::vector<std::string>& access) {
            if (!*rc::gen::arbitrary<bool>())
                return;
            if (access.empty())
                access = {"LAB\\Admins", kPickedAccount};
            else
                access.insert(access.begin() + std::ptrdiff_t(1 + anyBelow(access.size())), kPickedAccount);
        };
        for (auto& r : resources)
            plantPicked(r.accessControl);
        for (auto& a : agents)
            plantPicked(a.accessControl);
        // The custom web app on: its path can be edited.
        m_stored.config.__set_customWebApp(true);
        // One field a case puts to the test: texts around its limit and past
        // the longest a field edits in place, as often as short ones.
        const int focus = *rc::gen::inRange(0, 5);
        if (focus < 3) {
            m_stored.config.*(kFeedFields[focus].text) = *gen::edgeText(std::size_t(kFeedFields[focus].limit));
        } else if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}})) {
            // Now and then a stored feed name holding characters a typed one
            // cannot carry: they stay until edited, and Undo gives them back.
            m_stored.config.__set_webFeedName(*rc::gen::element<std::string>(
                "Apps*Desktops/2026", "*", "a/b", "Feed: \"x\" <y>|z?", "tab\there"));
        }
        if (focus == 3) {
            for (std::size_t i = 0; i < std::min<std::size_t>(resources.size(), 4); ++i)
                resources[anyBelow(resources.size())].__set_remoteApplicationProgram(*gen::edgeText(kProgramLimit));
        }
        // Text settings among the stored ones: their values are edited in
        // part; in a case that puts them to the test, around their limit.
        auto values = m_stored.stdValues;
        for (auto& v : values) {
            if (!*rc::gen::arbitrary<bool>())
                continue;
            v.__set_type(1);
            if (focus == 4)
                v.__set_stringdata(*gen::edgeText(kSettingValueLimit));
        }
        m_stored.__set_stdValues(values);
        m_stored.__set_terminalServers(terminals);
        m_stored.__set_gatewayServers(gateways);
        m_stored.__set_resources(resources);
        m_stored.__set_workstationAgents(agents);
        auto& standin = m_session.service<quorvane::standin::WebAccessStandin>("waa");
        standin.setData(m_stored);
        // The agent editor's connection test answers at once (no progress
        // dialog), and passes.
        standin.setAgentTestBehaviour(0, 0, std::string());
        m_session.load();
        // The rows the previous case left selected are not this case's.
        for (const char* name : {"resourceView", "WorkStationAddonView", "webAccessAllowListView"})
            m_session.widget<QAbstractItemView>(name)->selectionModel()->clear();
        FeedState s{normalisedList(resources),
                    {},
                    normalisedList(terminals),
                    normalisedList(gateways),
                    normalisedList(agents),
                    QAllowListData::toThrift(ctx()->rdwaAllowList()),
                    normalisedList(m_stored.stdValues),
                    m_stored.config,
                    kNoneSelected,
                    kNoneSelected,
                    kNoneSelected};
        // What the console holds of the stored list is what it sends back.
        expectRecord("the load: allow list", m_stored.allowList, s.allowList);
        for (const Resource& r : resources)
            s.icons.push_back(std::make_shared<const common::Icon>(r.icon));
        return s;
    }

private:
    rdwebaccess::AllData m_stored;
};

} // namespace

class WebAccessSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<FeedList> m_feed;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(30);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "W3b-Feed-Sequences"};
        QVERIFY(m_session.start(options));
        m_feed = std::make_unique<FeedList>(m_session);
        try {
            m_feed->learnAddedResource();
        } catch (const rc::detail::CaseResult& failed) {
            QFAIL(failed.description.c_str());
        }
    }

    void cleanupTestCase() { m_window.stop(); }

    // A stored feed name holding characters a typed name cannot carry: an
    // edit undone gives it back whole (in the field, the configuration and
    // what Save would send), and redone gives the edit back, what it typed
    // or pasted cleaned and what was stored kept.
    void feedNameEditUndone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("edited");
        const QString name = QStringLiteral("Apps*Desktops/2026");
        QTest::newRow("End, Backspace") << name << int(TextEdit::EndBackspace) << QStringLiteral("Apps*Desktops/202");
        QTest::newRow("typed in the middle") << name << int(TextEdit::TypeInMiddle) << QStringLiteral("Apps*Desk_tops/2026");
        QTest::newRow("pasted over a part") << name << int(TextEdit::PasteOverSelection)
                                            << QStringLiteral("Apps*Deska_b_c_/2026");
        QTest::newRow("only forbidden characters") << QStringLiteral("*/:") << int(TextEdit::EndBackspace)
                                                   << QStringLiteral("*/");
    }

    void feedNameEditUndone()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, edited);
        rdwebaccess::AllData data;
        data.config.__set_webFeedName(veltrano::data::toWireText(stored));
        data.config.__set_webFeedDescription("Feed");
        m_session.service<quorvane::standin::WebAccessStandin>("waa").setData(data);
        try {
            m_session.load();
        } catch (const rc::detail::CaseResult& failed) {
            QFAIL(failed.description.c_str());
        }
        auto* field = m_session.widget<QLineEdit>("webAccessSettingsResourceNameLineEdit");
        windowtest::reveal(field);
        QVERIFY(field->isEnabled());
        QCOMPARE(field->text(), stored);

        TextEdit edit;
        edit.kind = TextEdit::Kind(kind);
        // Typed or pasted in the middle: a character the name cannot carry
        // among it, and one it can.
        edit.at = 500;
        edit.span = 250;
        edit.typed = kind == TextEdit::PasteOverSelection ? "a/b|c?" : "/";
        const auto configured = [] {
            return veltrano::data::fromWireText(
                veltrano::data::rdwebaccess::QServerConfig::toThrift(ctx()->rdwaServerConfig()).webFeedName);
        };
        for (const TextEdit::Undo undo : {TextEdit::Undone, TextEdit::NoUndo}) {
            edit.undo = undo;
            performEdit(field, edit, stored);
            const QString expected = undo == TextEdit::Undone ? stored : edited;
            QCOMPARE(field->text(), expected);
            QCOMPARE(configured(), expected);
            QCOMPARE(m_session.saveEnabled(), undo != TextEdit::Undone);
            if (undo == TextEdit::NoUndo) {
                // Back to the stored name for the next edit.
                QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
                QCOMPARE(field->text(), stored);
                QCOMPARE(configured(), stored);
                QVERIFY(!m_session.saveEnabled());
            }
        }
        edit.undo = TextEdit::Redone;
        performEdit(field, edit, stored);
        QCOMPARE(field->text(), edited);
        QCOMPARE(configured(), edited);
        QVERIFY(m_session.saveEnabled());
    }

    void feedSequences()
    {
        QVERIFY(rowseq::check<FeedState>("web feed lists: row actions", m_session, m_feed->list,
                                         [this] { return m_feed->generateAndLoad(300); }));
    }
};

QTEST_MAIN(WebAccessSequencesTest)
#include "tst_webaccesssequences.moc"