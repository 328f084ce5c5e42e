// The web feed's lists through the real window, in generated sequences of
// row actions against a plain model (RowSequence.h): stored resources,
// remote desktop servers, RD Gateway servers and workstation agents
// (duplicates, ids shared, temporary ids up to the largest number, up to a
// few hundred rows), then Add, Edit (changed, untouched, cancelled) and
// Delete of servers (refused while a resource or an agent not deleted
// refers to one), Add of resources, Edit of one or several at once, Delete
// and Duplicate of one or several, Add, Edit (through the agent's connection
// test) and Delete of agents, and Refresh in any order; after each, what
// the console would send equals the model row by row, and at the end Save
// sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_webaccesssequences

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "webaccess/WebAccessStandin.h"

#include "RDWebAccessAdminService.h"

#include "gatewayservereditdialog.h"
#include "resourceeditdialog.h"
#include "resourcestab.h"
#include "terminalservereditdialog.h"
#include "vlworkstationeditdialog.h"
#include "QDataConversions.h"
#include "pickers/usergroupselectiondialog.h"
#include "stdvaluedialog.h"
#include "stdvalueeditdialog.h"
#include "webaccess/QAllowListData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webaccess/QStandardSettingsDataModel.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QResourceDataModel.h"
#include "webaccess/QServerData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QListView>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using namespace seqtest;
using veltrano::data::rdwebaccess::QAllowListData;
using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataModel;
using veltrano::gui::rdwebaccess::StdValueDialog;
using veltrano::gui::rdwebaccess::StdValueEditDialog;
using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QGatewayServerDataModel;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataModel;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::data::rdwebaccess::QTerminalServerDataModel;
using veltrano::data::rdwebaccess::QVLWSAgentData;
using veltrano::data::rdwebaccess::QVLWSAgentDataModel;
using veltrano::gui::UserGroupSelectionDialog;
using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
using veltrano::gui::rdwebaccess::ResourceEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;
using veltrano::gui::webaccess::ResourcesTab;

namespace {

namespace common = veltrano::thrift::common;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;

using Resource = rdwebaccess::Resource;
using Terminal = rdwebaccess::TerminalServer;
using Gateway = rdwebaccess::GatewayServer;
using Agent = rdwebaccess::VLWorkStationAgent;
using StdSetting = rdwebaccess::StdSettings;

const std::string kTerminalPrefix = "RDWEBACCESS-TEMP-ID-TS";
const std::string kGatewayPrefix = "RDWEBACCESS-TEMP-ID-GS";

// What the web feed's lists send, in order, markers included; and the icon
// each resource shows (the server's own, which goes back only with a copy).
struct FeedState {
    std::vector<Resource> resources;
    // The icon each resource row shows, shared: icon data of up to some
    // 256 KiB a row would otherwise be copied with every copy of the model.
    std::vector<std::shared_ptr<const common::Icon>> icons;
    std::vector<Terminal> terminals;
    std::vector<Gateway> gateways;
    std::vector<Agent> agents;
    // The users and groups the web feed admits.
    rdwebaccess::AllowList allowList;
    // The standard RDP settings.
    std::vector<StdSetting> stdValues;
    // Resources compare through sameRecord (RowSequence.h): their icon type
    // may lie outside its enumeration.
    bool operator==(const FeedState& o) const
    {
        return sameRows(resources, o.resources) && terminals == o.terminals && gateways == o.gateways && agents == o.agents
            && allowList == o.allowList && stdValues == o.stdValues;
    }
};

using FeedModel = Model<FeedState>;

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
                       [&id](const Resource& r) { return r.lastUpdated >= 0 && r.serverID == id; });
}

bool gatewayUsed(const FeedState& s, const std::string& id)
{
    return std::any_of(s.resources.begin(), s.resources.end(),
                       [&id](const Resource& r) { return r.lastUpdated >= 0 && r.gatewayID == id; })
        || std::any_of(s.agents.begin(), s.agents.end(),
                       [&id](const Agent& a) { return a.lastUpdated >= 0 && a.gatewayID == id; });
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

// The name the picker gives for what is typed into it.
const char* const kTypedAccount = "Users";
const std::string kPickedAccount = "QUORVANE\\Users";

// Add to the allow list: the picked name in front, unless the list already
// holds it in any letter case; then exact repeats dropped, the first kept.
void addToAllowList(rdwebaccess::AllowList& list, const std::string& picked)
{
    QStringList items;
    for (const std::string& item : list.items)
        items.append(veltrano::data::fromWireText(item));
    const QStringList stored = items;
    const QString name = veltrano::data::fromWireText(picked);
    if (!stored.contains(name, Qt::CaseInsensitive))
        items.prepend(name);
    items.removeDuplicates();
    std::vector<std::string> out;
    for (const QString& item : items)
        out.push_back(veltrano::data::toWireText(item));
    list.__set_items(out);
}

// Delete from the allow list: every exact copy of each selected row's text
// (a text the list holds only in another letter case is left).
void deleteFromAllowList(rdwebaccess::AllowList& list, const std::vector<std::size_t>& rows)
{
    QStringList items;
    for (const std::string& item : list.items)
        items.append(veltrano::data::fromWireText(item));
    QStringList texts;
    for (std::size_t r : rows) {
        if (r < std::size_t(items.size()))
            texts.append(items.at(int(r)));
    }
    bool removed = false;
    for (const QString& text : texts) {
        if (!text.isEmpty() && items.contains(text, Qt::CaseInsensitive)) {
            items.removeAll(text);
            removed = true;
        }
    }
    if (!removed)
        return;
    std::vector<std::string> out;
    for (const QString& item : items)
        out.push_back(veltrano::data::toWireText(item));
    list.__set_items(out);
}

// One step in the standard-settings dialog: 0 Add, 1 Edit (a new value,
// or Save untouched), 2 Delete, 3 Restore Default (answered Restore or No).
struct SettingStep {
    int kind = 0;
    std::size_t row = 0;
    bool text = false;
    std::string name;
    std::string value;
    bool confirm = true;
};

// A stored setting the editor shows as it is and takes back untouched: a
// number or a text one, a name and a text value of one to 256 characters.
bool settingEditable(const StdSetting& s)
{
    if (s.lastUpdated < 0 || (s.type != 0 && s.type != 1))
        return false;
    const QString name = veltrano::data::fromWireText(s.name);
    const QString value = veltrano::data::fromWireText(s.stringdata);
    return !name.trimmed().isEmpty() && name.size() <= 256 && (s.type == 0 || (!value.isEmpty() && value.size() <= 256));
}

void applySettingStep(std::vector<StdSetting>& list, const SettingStep& step)
{
    switch (step.kind) {
    case 0: {
        StdSetting s;
        s.__set_type(step.text ? 1 : 0);
        s.__set_name(step.name);
        s.__set_stringdata(step.text ? step.value : std::string());
        s.__set_intdata(step.text ? 0 : std::stoi(step.value));
        s.__set_lastUpdated(0);
        list.push_back(s);
        break;
    }
    case 1: {
        if (step.value.empty())
            return; // Save untouched
        StdSetting& s = list[step.row];
        StdSetting edited = s;
        if (s.type == 1)
            edited.__set_stringdata(step.value);
        else
            edited.__set_intdata(std::stoi(step.value));
        if (!(edited == s)) {
            edited.__set_lastUpdated(0);
            s = edited;
        }
        break;
    }
    case 2:
        list[step.row].__set_lastUpdated(-1);
        break;
    default:
        if (step.confirm)
            list = normalisedList(quorvane::standin::defaultStdSettings());
        break;
    }
}

bool settingStepPossible(const std::vector<StdSetting>& list, const SettingStep& step)
{
    if (step.kind == 1)
        return step.row < list.size() && settingEditable(list[step.row]);
    if (step.kind == 2)
        return step.row < list.size() && list[step.row].lastUpdated >= 0;
    return true;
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
    // A resource as Add makes it with a title typed and nothing else
    // chosen, taken once on the stand-in's own feed; and the icon it shows
    // (sent as none: the server gives a new resource its standard one).
    Resource m_added;
    std::shared_ptr<const common::Icon> m_addedIcon;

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
        FeedState s{normalisedList(resources),
                    {},
                    normalisedList(terminals),
                    normalisedList(gateways),
                    normalisedList(agents),
                    QAllowListData::toThrift(ctx()->rdwaAllowList()),
                    normalisedList(m_stored.stdValues)};
        // What the console holds of the stored list is what it sends back.
        expectRecord("the load: allow list", m_stored.allowList, s.allowList);
        for (const Resource& r : resources)
            s.icons.push_back(std::make_shared<const common::Icon>(r.icon));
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
                        m_session.clickRows(view(kind.view), viewRows(kind.view, kind.cached(), 256, {row}));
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
                        m_session.clickRows(view(kind.view), viewRows(kind.view, kind.cached(), 256, {row}));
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
                        m_session.clickRows(view("resourceView"), resourceRows(rows));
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
                            const std::shared_ptr<const common::Icon> icon = m.now.icons[r];
                            copy.__set_lastUpdated(0);
                            copy.__set_title(copy.title + "-Copy");
                            copy.__set_id("");
                            // A copy is stored with the icon it shows.
                            std::int32_t type = 0;
                            std::memcpy(&type, &icon->iconType, sizeof type);
                            const auto shownType = static_cast<std::int16_t>(type);
                            common::Icon sent;
                            sent.__set_iconType(static_cast<common::ResourceType::type>(shownType));
                            sent.__set_data(shownType != 0 ? icon->data : std::string());
                            copy.__set_icon(sent);
                            m.now.resources.push_back(copy);
                            m.now.icons.push_back(icon);
                        }
                    };
                    step.act = [this, rows](const FeedModel&, Session&) {
                        m_session.clickRows(view("resourceView"), resourceRows(rows));
                        // The list's menu entry: the resources have no button for it.
                        for (QAction* action : resourcesTab()->findChildren<QAction*>()) {
                            if (action->text() == QLatin1String("Duplicate"))
                                action->trigger();
                        }
                    };
                    return step;
                }};
    }

    // Add through the resource editor with a title typed and the listed
    // remote desktop server `server` chosen (its place among those not
    // deleted), OK (answering Yes to the question a resource without users
    // asks; refused for a server without an id, then Cancel) or Cancel.
    void addResourceThrough(Session& s, const std::string& title, int server, bool ok, const std::string& what)
    {
        QPushButton* add = button("ResourceAddButton");
        s.throughDialog<ResourceEditDialog>(what, [add] { add->click(); }, [&](ResourceEditDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("Title_lineEdit"))->setText(QString::fromStdString(title));
            // After "Add new Remote Desktop Server" and "none".
            auto* servers = d->findChild<QComboBox*>(QStringLiteral("TS_comboBox"));
            RC_ASSERT(server + 2 < servers->count());
            servers->setCurrentIndex(server + 2);
            auto* okButton = d->findChild<QPushButton*>(QStringLiteral("okButton"));
            // A server stored without an id cannot be referred to.
            if (ok && servers->currentData().toString().isEmpty()) {
                okButton->click();
                if (!d->isVisible())
                    RC_FAIL(what + ": the editor took a server without an id");
                ok = false;
            }
            if (!ok) {
                pressButton(d, "okButton", false);
                return;
            }
            s.throughDialogs(
                what + ": OK", [okButton] { okButton->click(); },
                {Session::on<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); })}, true);
        });
    }

    Action<FeedState> addResource()
    {
        return {"Add resource", 2, [](const FeedModel& m) { return !shownRows(m.now.terminals).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t server = *rc::gen::elementOf(shownRows(m.now.terminals));
                    const std::string title = *typedName();
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Add resource " + title + " on server row " + std::to_string(server + 1)
                        + (ok ? "" : ", cancelled");
                    step.valid = [server](const FeedModel& m) { return allShown(m.now.terminals, {server}); };
                    step.change = [this, server, title, ok](FeedModel& m) {
                        if (!ok || m.now.terminals[server].id.empty())
                            return;
                        Resource r = m_added;
                        r.__set_title(title);
                        r.__set_serverID(m.now.terminals[server].id);
                        m.now.resources.push_back(r);
                        m.now.icons.push_back(m_addedIcon);
                    };
                    step.act = [this, server, title, ok](const FeedModel& m, Session& s) {
                        const auto shown = shownRows(m.now.terminals);
                        const auto place = std::find(shown.begin(), shown.end(), server) - shown.begin();
                        addResourceThrough(s, title, int(place), ok, "Add resource");
                    };
                    return step;
                }};
    }

    // Edit of one resource, or of several at once (the editor shows what
    // they share, "<different options>" for the rest, and OK writes what
    // was changed into each of them).
    Action<FeedState> editResources()
    {
        return {"Edit resources", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const auto rows =
                        someOf(shownRows(m.now.resources), *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string title = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    step.text = "Edit resources " + rowsText(rows)
                        + (what == 0 ? std::string(", OK untouched") : ", title " + title)
                        + (what == 2 ? ", cancelled" : "");
                    step.valid = [rows](const FeedModel& m) { return allShown(m.now.resources, rows); };
                    step.change = [=](FeedModel& m) {
                        if (what != 1)
                            return;
                        // The title the editor showed: the one they share.
                        const std::string& first = m.now.resources[rows.front()].title;
                        const bool shared = std::all_of(rows.begin(), rows.end(), [&](std::size_t r) {
                            return m.now.resources[r].title == first;
                        });
                        if (shared && first == title)
                            return;
                        for (std::size_t r : rows) {
                            m.now.resources[r].__set_title(title);
                            m.now.resources[r].__set_lastUpdated(0);
                        }
                    };
                    step.act = [=](const FeedModel&, Session& s) {
                        m_session.clickRows(view("resourceView"), resourceRows(rows));
                        QPushButton* edit = button("ResourceEditButton");
                        s.throughDialog<ResourceEditDialog>("Edit resources", [edit] { edit->click(); },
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
                                                                    "Edit resources: OK", [ok] { ok->click(); },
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

    // The test the editor's "Test and Save" runs takes an agent with a host
    // and a port from 1 to 65535; the editor stays open otherwise.
    static bool agentTestable(const Agent& a) { return !a.host.empty() && a.port >= 1 && a.port <= 65535; }

    // "Test and Save" of the agent editor, answering Yes to the question
    // an agent without users asks; whether the editor closed.
    static bool testAndSave(Session& s, VLWorkstationEditDialog* d, const std::string& what)
    {
        auto* save = d->findChild<QPushButton*>(QStringLiteral("testsaveButton"));
        s.throughDialogs(what + ": Test and Save", [save] { save->click(); },
                         {Session::on<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); })},
                         true);
        return !d->isVisible();
    }

    Action<FeedState> addAgent()
    {
        return {"Add agent", 2, nullptr, [this](const FeedModel&) {
                    const std::string host = *rc::gen::map(rc::gen::inRange(1, 60), [](int n) {
                        return "ws-" + std::to_string(n) + ".lab.local";
                    });
                    const std::string user = *rc::gen::element<std::string>("LAB\\agent", "svc-ws");
                    const std::string password = *rc::gen::element<std::string>("", "Ag3nt!");
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Add agent " + host + ", user " + user + (password.empty() ? ", no password" : "")
                        + (ok ? "" : ", cancelled");
                    step.change = [=](FeedModel& m) {
                        if (!ok)
                            return;
                        // As the editor makes a new one: the default port,
                        // on, for the built-in Users group.
                        Agent a;
                        a.__set_id(0);
                        a.__set_host(host);
                        a.__set_port(VLWorkstationEditDialog::kDefaultAgentPort);
                        a.__set_username(user);
                        a.__set_password(password);
                        a.__set_accessControl({"BUILTIN\\Users"});
                        a.__set_lastUpdated(0);
                        a.__set_enabled(true);
                        a.__set_lastError("");
                        a.__set_hasPassword(!password.empty());
                        a.__set_gatewayID("");
                        m.now.agents.push_back(a);
                    };
                    step.act = [=](const FeedModel&, Session& s) {
                        QPushButton* add = button("WorkStationAddonAddButton");
                        s.throughDialog<VLWorkstationEditDialog>("Add agent", [add] { add->click(); },
                                                                 [&](VLWorkstationEditDialog* d) {
                                                                     d->findChild<QLineEdit*>(QStringLiteral("hostEdit"))->setText(QString::fromStdString(host));
                                                                     d->findChild<QLineEdit*>(QStringLiteral("userNameEdit"))->setText(QString::fromStdString(user));
                                                                     d->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QString::fromStdString(password));
                                                                     if (!ok) {
                                                                         pressButton(d, "testsaveButton", false);
                                                                         return;
                                                                     }
                                                                     if (!testAndSave(s, d, "Add agent"))
                                                                         RC_FAIL("Add agent: the editor stayed open");
                                                                 });
                    };
                    return step;
                }};
    }

    Action<FeedState> editAgent()
    {
        return {"Edit agent", 3, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.agents));
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typePort = what != 0 && *rc::gen::arbitrary<bool>();
                    const bool toggle = what != 0 && (!typePort || *rc::gen::arbitrary<bool>());
                    const int port = *rc::gen::element(3390, 65535, 1);
                    Step<FeedState> step;
                    const std::string label = "Edit agent in row " + std::to_string(row + 1)
                        + (what == 0 ? std::string(", OK untouched") : what == 2 ? ", cancelled" : "")
                        + (typePort ? ", port " + std::to_string(port) : "") + (toggle ? ", enabled toggled" : "");
                    step.text = label;
                    step.valid = [row](const FeedModel& m) { return allShown(m.now.agents, {row}); };
                    const auto edited = [=](const Agent& a) {
                        Agent e = a;
                        if (typePort)
                            e.__set_port(port);
                        if (toggle)
                            e.__set_enabled(!a.enabled);
                        return e;
                    };
                    step.change = [=](FeedModel& m) {
                        Agent& a = m.now.agents[row];
                        const Agent e = edited(a);
                        if (what == 2 || !agentTestable(e) || e == a)
                            return;
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    step.act = [=](const FeedModel& m, Session& s) {
                        const bool testable = agentTestable(edited(m.now.agents[row]));
                        m_session.clickRows(view("WorkStationAddonView"),
                                            viewRows("WorkStationAddonView", ctx()->rdwaWorkstationAgents(),
                                                     QVLWSAgentDataModel::AgentRole, {row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(label, [edit] { edit->click(); },
                                                                 [&](VLWorkstationEditDialog* d) {
                                                                     if (typePort)
                                                                         d->findChild<QLineEdit*>(QStringLiteral("portEdit"))->setText(QString::number(port));
                                                                     if (toggle) {
                                                                         auto* box = d->findChild<QCheckBox*>(QStringLiteral("VLWSEnabledCheckBox"));
                                                                         box->setChecked(!box->isChecked());
                                                                     }
                                                                     if (what == 2) {
                                                                         pressButton(d, "testsaveButton", false);
                                                                         return;
                                                                     }
                                                                     const bool closed = testAndSave(s, d, "Edit agent");
                                                                     if (closed != testable)
                                                                         RC_FAIL(std::string("Edit agent: the editor ") + (closed ? "took an agent its test refuses" : "stayed open"));
                                                                     if (!closed)
                                                                         pressButton(d, "testsaveButton", false);
                                                                 });
                    };
                    return step;
                }};
    }

    // An agent's access list edited in its editor: the picked name added in
    // front (unless listed in any letter case), a clicked row removed; Test
    // and Save takes it when the agent's test can run, else Cancel.
    struct AccessStep {
        bool add = true;
        std::size_t row = 0;
    };

    static void applyAccess(std::vector<std::string>& access, const AccessStep& step)
    {
        QStringList items;
        for (const std::string& item : access)
            items.append(veltrano::data::fromWireText(item));
        if (step.add) {
            const QString name = veltrano::data::fromWireText(kPickedAccount);
            if (!items.contains(name, Qt::CaseInsensitive))
                items.prepend(name);
        } else if (step.row < std::size_t(items.size())) {
            items.removeOne(items.at(int(step.row)));
        }
        access.clear();
        for (const QString& item : items)
            access.push_back(veltrano::data::toWireText(item));
    }

    Action<FeedState> editAgentAccess()
    {
        return {"Edit agent's access list", 2, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.agents));
                    std::size_t items = m.now.agents[row].accessControl.size();
                    std::vector<AccessStep> steps;
                    std::string text = "Edit agent in row " + std::to_string(row + 1) + ", access list:";
                    const int count = *rc::gen::inRange(1, 3);
                    for (int i = 0; i < count; ++i) {
                        AccessStep step;
                        step.add = items == 0 || *rc::gen::arbitrary<bool>();
                        if (!step.add)
                            step.row = anyBelow(items);
                        text += step.add ? " [Add " + kPickedAccount + "]" : " [Remove row " + std::to_string(step.row + 1) + "]";
                        // An add of a listed name adds nothing; told by the model.
                        items = step.add ? items + 1 : items - 1;
                        steps.push_back(step);
                    }
                    Step<FeedState> step;
                    step.text = text;
                    step.valid = [row](const FeedModel& m) { return allShown(m.now.agents, {row}); };
                    step.change = [row, steps](FeedModel& m) {
                        Agent& a = m.now.agents[row];
                        if (!agentTestable(a))
                            return;
                        Agent e = a;
                        for (const AccessStep& s : steps)
                            applyAccess(e.accessControl, s);
                        if (e == a)
                            return;
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    step.act = [this, row, steps, text](const FeedModel& m, Session& s) {
                        const bool testable = agentTestable(m.now.agents[row]);
                        std::vector<std::string> access = m.now.agents[row].accessControl;
                        s.clickRows(view("WorkStationAddonView"),
                                    viewRows("WorkStationAddonView", ctx()->rdwaWorkstationAgents(),
                                             QVLWSAgentDataModel::AgentRole, {row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(text, [edit] { edit->click(); }, [&](VLWorkstationEditDialog* d) {
                            auto* list = d->findChild<QListView*>(QStringLiteral("userGroupList"));
                            for (const AccessStep& step : steps) {
                                if (step.add) {
                                    auto* add = d->findChild<QPushButton*>(QStringLiteral("userGroupAddGroup"));
                                    s.throughDialog<UserGroupSelectionDialog>(
                                        text + ": picker", [add] { add->click(); }, [](UserGroupSelectionDialog* picker) {
                                            picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                                ->setPlainText(QString::fromLatin1(kTypedAccount));
                                            picker->save();
                                        });
                                } else if (step.row < access.size()) {
                                    s.clickRows(list, {int(step.row)});
                                    d->findChild<QPushButton*>(QStringLiteral("userGroupRemoveGroup"))->click();
                                }
                                applyAccess(access, step);
                            }
                            if (!testable) {
                                pressButton(d, "testsaveButton", false);
                                return;
                            }
                            if (!testAndSave(s, d, text))
                                RC_FAIL(text + ": the editor stayed open");
                        });
                    };
                    return step;
                }};
    }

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
                        m_session.clickRows(view("WorkStationAddonView"),
                                            viewRows("WorkStationAddonView", ctx()->rdwaWorkstationAgents(),
                                                     QVLWSAgentDataModel::AgentRole, {row}));
                        button("WorkStationAddonDeleteButton")->click();
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The standard settings

    Action<FeedState> standardSettings()
    {
        return {"Standard settings", 2, nullptr, [this](const FeedModel& m) {
                    std::vector<StdSetting> list = m.now.stdValues;
                    std::vector<SettingStep> steps;
                    std::string text = "Standard settings:";
                    const int count = *rc::gen::inRange(1, 4);
                    for (int i = 0; i < count; ++i) {
                        const auto editable = indexesWhere<StdSetting>(list, settingEditable);
                        const auto shown = indexesWhere<StdSetting>(list, [](const StdSetting& s) { return s.lastUpdated >= 0; });
                        SettingStep step;
                        step.kind = *rc::gen::weightedElement<int>(
                            {{3, 0}, {editable.empty() ? 0u : 3u, 1}, {shown.empty() ? 0u : 2u, 2}, {1, 3}});
                        step.text = *rc::gen::arbitrary<bool>();
                        step.name = *rc::gen::element<std::string>("audiomode", " padded name ", "name:with;marks", "K\xc3\xb6ln");
                        step.confirm = *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
                        if (step.kind == 1) {
                            step.row = *rc::gen::elementOf(editable);
                            const bool isText = list[step.row].type == 1;
                            step.value = *rc::gen::weightedElement<int>({{1, 0}, {2, 1}}) == 0
                                ? std::string()
                                : isText ? *rc::gen::element<std::string>("on;off", "x", "Gr\xc3\xbc\xc3\x9f" "e")
                                         : *rc::gen::element<std::string>("0", "-7", "2147483647", "42");
                        } else {
                            step.value = step.text ? *rc::gen::element<std::string>("on;off", "text: value", "x")
                                                   : *rc::gen::element<std::string>("0", "-2147483648", "3389");
                        }
                        if (step.kind == 2)
                            step.row = *rc::gen::elementOf(shown);
                        applySettingStep(list, step);
                        if (step.kind == 0)
                            text += std::string(" [Add ") + (step.text ? "text" : "number") + " \"" + step.name + "\" = "
                                + step.value + "]";
                        else if (step.kind == 1)
                            text += " [Edit row " + std::to_string(step.row + 1)
                                + (step.value.empty() ? std::string(", Save untouched") : ", value " + step.value) + "]";
                        else if (step.kind == 2)
                            text += " [Delete row " + std::to_string(step.row + 1) + "]";
                        else
                            text += std::string(" [Restore Default, ") + (step.confirm ? "Restore" : "No") + "]";
                        steps.push_back(step);
                    }
                    Step<FeedState> step;
                    step.text = text + " Close";
                    step.valid = [steps](const FeedModel& m) {
                        std::vector<StdSetting> list = m.now.stdValues;
                        for (const SettingStep& s : steps) {
                            if (!settingStepPossible(list, s))
                                return false;
                            applySettingStep(list, s);
                        }
                        return true;
                    };
                    step.change = [steps](FeedModel& m) {
                        for (const SettingStep& s : steps)
                            applySettingStep(m.now.stdValues, s);
                    };
                    step.act = [this, steps](const FeedModel& m, Session& s) {
                        QPushButton* open = button("StandardSettingsButton");
                        s.throughDialog<StdValueDialog>("Standard settings", [open] { open->click(); }, [&](StdValueDialog* d) {
                            auto* table = d->findChild<QTableView*>(QStringLiteral("stdValueView"));
                            const auto pressed = [d](const char* name) {
                                return [d, name] { d->findChild<QPushButton*>(QLatin1String(name))->click(); };
                            };
                            std::vector<StdSetting> list = m.now.stdValues;
                            for (const SettingStep& step : steps) {
                                if (step.kind == 1 || step.kind == 2) {
                                    const auto cached = ctx()->rdwaStandardSettings();
                                    RC_ASSERT(step.row < std::size_t(cached.size()));
                                    s.clickRows(table, Session::rowsShowing(table, QStandardSettingsDataModel::SettingRole,
                                                                            QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>{
                                                                                cached.at(int(step.row))}));
                                }
                                if (step.kind == 0 || step.kind == 1) {
                                    s.throughDialog<StdValueEditDialog>(
                                        "Standard settings: editor", pressed(step.kind == 0 ? "StdValueAddButton" : "StdValueEditButton"),
                                        [&](StdValueEditDialog* e) {
                                            if (step.kind == 0) {
                                                e->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(step.text ? 1 : 0);
                                                e->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(veltrano::data::fromWireText(step.name));
                                            }
                                            if (!step.value.empty())
                                                e->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(veltrano::data::fromWireText(step.value));
                                            e->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
                                            if (e->isVisible())
                                                RC_FAIL("the standard-setting editor refused what it was given");
                                        });
                                } else if (step.kind == 2) {
                                    pressed("StdValueDeleteButton")();
                                } else {
                                    s.throughDialog<QMessageBox>(
                                        "Standard settings: Restore Default", pressed("StdValueRestoreDefaultButton"),
                                        [&](QMessageBox* box) {
                                            box->button(step.confirm ? QMessageBox::RestoreDefaults : QMessageBox::No)->click();
                                        });
                                }
                                applySettingStep(list, step);
                            }
                            pressed("saveButton")();
                        });
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The allow list

    Action<FeedState> addToAllowListAction()
    {
        return {"Allow list Add", 2, nullptr, [this](const FeedModel&) {
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = std::string("Allow list Add ") + kPickedAccount + (ok ? "" : ", picker cancelled");
                    step.change = [ok](FeedModel& m) {
                        if (ok)
                            addToAllowList(m.now.allowList, kPickedAccount);
                    };
                    step.act = [this, ok](const FeedModel&, Session& s) {
                        QPushButton* add = button("webAccessAllowListAddButton");
                        s.throughDialog<UserGroupSelectionDialog>(
                            "Allow list Add", [add] { add->click(); }, [ok](UserGroupSelectionDialog* picker) {
                                picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                    ->setPlainText(QString::fromLatin1(kTypedAccount));
                                if (ok)
                                    picker->save();
                                else
                                    picker->reject();
                            });
                    };
                    return step;
                }};
    }

    Action<FeedState> deleteFromAllowListAction()
    {
        return {"Allow list Delete", 2, [](const FeedModel& m) { return !m.now.allowList.items.empty(); },
                [this](const FeedModel& m) {
                    std::vector<std::size_t> all(m.now.allowList.items.size());
                    for (std::size_t i = 0; i < all.size(); ++i)
                        all[i] = i;
                    // The list takes one row at a time.
                    const auto rows = someOf(all, 1);
                    const bool key = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = "Allow list Delete " + rowsText(rows) + (key ? " (Delete key)" : " (button)");
                    step.valid = [rows](const FeedModel& m) { return rows.back() < m.now.allowList.items.size(); };
                    step.change = [rows](FeedModel& m) { deleteFromAllowList(m.now.allowList, rows); };
                    step.act = [this, rows, key](const FeedModel&, Session& s) {
                        auto* list = m_session.widget<QListView>("webAccessAllowListView");
                        s.clickRows(list, std::vector<int>(rows.begin(), rows.end()));
                        if (key)
                            s.pressKey(list, Qt::Key_Delete);
                        else
                            button("webAccessAllowListDeleteButton")->click();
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
        m_session.load();
        const int before = ctx()->rdwaResources().size();
        try {
            addResourceThrough(m_session, "Reference", 0, true, "Add resource");
        } catch (const rc::detail::CaseResult& failed) {
            QFAIL(failed.description.c_str());
        }
        QCOMPARE(ctx()->rdwaResources().size(), before + 1);
        const auto added = ctx()->rdwaResources().last();
        m_added = QResourceData::toThrift(added);
        common::Icon shown;
        shown.__set_iconType(static_cast<common::ResourceType::type>(added->iconType()));
        shown.__set_data(added->iconData());
        m_addedIcon = std::make_shared<const common::Icon>(shown);

        m_list.name = "web feed";
        m_list.actions = {addServerOf<TerminalServerEditDialog>(terminalKind()),
                          editServerOf<TerminalServerEditDialog>(terminalKind()),
                          deleteServerOf(terminalKind()),
                          addServerOf<GatewayServerEditDialog>(gatewayKind()),
                          editServerOf<GatewayServerEditDialog>(gatewayKind()),
                          deleteServerOf(gatewayKind()),
                          deleteResources(),
                          addResource(),
                          duplicateResources(),
                          editResources(),
                          addAgent(),
                          editAgent(),
                          deleteAgent(),
                          editAgentAccess(),
                          standardSettings(),
                          addToAllowListAction(),
                          deleteFromAllowListAction()};
        m_list.check = [](Session&, const FeedModel& m, const std::string& after) {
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
        };
        m_list.saved = [](Session& s, const FeedModel& m) {
            const auto calls = s.save("waa:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(calls.back()).data;
            expectRows("Save: resources", m.now.resources, sent.resources);
            expectRows("Save: remote desktop servers", m.now.terminals, sent.terminalServers);
            expectRows("Save: RD Gateway servers", m.now.gateways, sent.gatewayServers);
            expectRows("Save: workstation agents", m.now.agents, sent.workstationAgents);
            expectRecord("Save: allow list", m.now.allowList, sent.allowList);
            expectRows("Save: standard settings", m.now.stdValues, sent.stdValues);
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
