#pragma once

// The plain model of the web feed's lists for the row sequences (RowSequence.h):
// what the lists send (FeedState), the rows selected in them, what the
// lists' actions share (rows clicked or left selected, typed texts, the
// access lists of the resource and agent editors), and FeedLists, the base
// of each list's actions (one header each: WebAccessServerActions.h, ...).

#include "SequenceTestSupport.h"

#include "PickerClicks.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "webaccess/WebAccessStandin.h"

#include "RDWebAccessAdminService.h"

#include "gatewayservereditdialog.h"
#include "resourceeditdialog.h"
#include "resourcestab.h"
#include "editorsupport.h"
#include "terminalservereditdialog.h"
#include "webaccesssettingstab.h"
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
#include "webaccess/QServerConfig.h"
#include "webaccess/QServerData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QListView>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

namespace quorvane::testsupport::rowseq {

using namespace quorvane::testsupport;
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

namespace common = veltrano::thrift::common;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;

using Resource = rdwebaccess::Resource;
using Terminal = rdwebaccess::TerminalServer;
using Gateway = rdwebaccess::GatewayServer;
using Agent = rdwebaccess::VLWorkStationAgent;
using StdSetting = rdwebaccess::StdSettings;

inline const std::string kTerminalPrefix = "RDWEBACCESS-TEMP-ID-TS";
inline const std::string kGatewayPrefix = "RDWEBACCESS-TEMP-ID-GS";

// Which entries of a list are selected, as the previous action left them:
// their places in the model's list (entries, not keys: rows may share an
// id or a text). Unknown where the model cannot tell (a case starts with
// none selected: its load clears what the previous case left).
struct Selection {
    bool known = false;
    std::vector<std::size_t> rows;
    bool operator==(const Selection& o) const { return known == o.known && rows == o.rows; }
};

inline Selection selectionOf(std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    return {true, std::move(rows)};
}

inline const Selection kNoneSelected{true, {}};

inline std::string selectionText(const Selection& s)
{
    return !s.known ? std::string("unknown") : s.rows.empty() ? std::string("none") : rowsText(s.rows);
}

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
    // The web feed's settings.
    rdwebaccess::ServerConfig config;
    // Not part of what is sent: the rows selected in the resources, the
    // agents and the allow list.
    Selection resourcesSelected;
    Selection agentsSelected;
    Selection allowSelected;
    // Resources compare through sameRecord (RowSequence.h): their icon type
    // may lie outside its enumeration.
    bool operator==(const FeedState& o) const
    {
        return sameRows(resources, o.resources) && terminals == o.terminals && gateways == o.gateways && agents == o.agents
            && allowList == o.allowList && stdValues == o.stdValues && config == o.config;
    }
};

// The rows a command acts on: those it clicks, or the ones the previous
// action left selected.
struct Target {
    bool asLeft = false;
    std::vector<std::size_t> clicked;
    const std::vector<std::size_t>& in(const Selection& s) const { return asLeft ? s.rows : clicked; }
    std::string text() const { return asLeft ? std::string("the rows left selected") : rowsText(clicked); }
};

// Clicked rows (some of `shown`, at most `most`), or, more often, the rows
// left selected when there are any.
inline Target drawTarget(const std::vector<std::size_t>& shown, const Selection& s, std::size_t most)
{
    Target t;
    t.asLeft = s.known && !s.rows.empty() && (most > 1 || s.rows.size() == 1)
        && *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
    if (!t.asLeft)
        t.clicked = someOf(shown, most);
    return t;
}

template <typename Wire>
inline bool targetValid(const Target& t, const std::vector<Wire>& rows, const Selection& s)
{
    if (!t.asLeft)
        return allShown(rows, t.clicked);
    return s.known && !s.rows.empty() && allShown(rows, s.rows);
}

using FeedModel = Model<FeedState>;

// The next temporary id: one more than the largest number after the prefix
// among the listed servers, deleted ones included.
template <typename Wire>
inline std::string nextTemporaryId(const std::vector<Wire>& servers, const std::string& prefix)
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

inline bool terminalUsed(const FeedState& s, const std::string& id)
{
    return std::any_of(s.resources.begin(), s.resources.end(),
                       [&id](const Resource& r) { return !isDeleted(r.lastUpdated) && r.serverID == id; });
}

inline bool gatewayUsed(const FeedState& s, const std::string& id)
{
    return std::any_of(s.resources.begin(), s.resources.end(),
                       [&id](const Resource& r) { return !isDeleted(r.lastUpdated) && r.gatewayID == id; })
        || std::any_of(s.agents.begin(), s.agents.end(),
                       [&id](const Agent& a) { return !isDeleted(a.lastUpdated) && a.gatewayID == id; });
}

inline rc::Gen<std::string> typedName()
{
    return rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::map(rc::gen::inRange(0, 60), [](int n) { return "Server " + std::to_string(n); })},
        {1, rc::gen::element<std::string>("K\xc3\xb6ln", "  padded  ", "<b>bold</b>")},
    });
}

inline rc::Gen<std::string> typedHost()
{
    return rc::gen::map(rc::gen::inRange(1, 60), [](int n) { return "rds-" + std::to_string(n) + ".lab.local"; });
}

// Ids a list of servers and the resources that point to them share: the
// generated ones, and temporary ones up to the largest number.
inline rc::Gen<std::string> sharedId(const std::string& prefix)
{
    return rc::gen::weightedOneOf<std::string>({
        {4, rc::gen::element<std::string>("id-1", "id-2", "ID-1", "")},
        {1, rc::gen::element<std::string>(prefix + "1", prefix + "7", prefix + "2147483647", prefix + "x")},
    });
}

// The name the picker gives for what is typed into it.
inline const char* const kTypedAccount = "Users";
inline const std::string kPickedAccount = "QUORVANE\\Users";
// Types `text` over what `field` holds, as a user does: all of it
// selected, then the keys; a text no one types key by key is put in whole.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    const bool plain = text.size() <= 200
        && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7f; });
    if (plain)
        QTest::keyClicks(field, text);
    else
        field->setText(text);
}
// An access list edited in an editor (a resource's or an agent's): the
// picked name added in front (unless listed in any letter case), a clicked
// row removed (the first entry equal to its text), or the picked name's row
// below the top removed and the name picked again, which moves it to the
// top: a change of the order alone.
struct AccessStep {
    enum Kind { Add, Remove, ToTop };
    Kind kind = Add;
    std::size_t row = 0;
};

// The row a move to the top removes: the first below the top that holds
// the picked name as written.
inline std::optional<std::size_t> pickedBelowTop(const std::vector<std::string>& access)
{
    for (std::size_t i = 1; i < access.size(); ++i) {
        if (access[i] == kPickedAccount)
            return i;
    }
    return std::nullopt;
}

inline void applyAccess(std::vector<std::string>& access, const AccessStep& step)
{
    if (step.kind == AccessStep::ToTop) {
        const auto row = pickedBelowTop(access);
        if (!row)
            return;
        applyAccess(access, {AccessStep::Remove, *row});
        applyAccess(access, {AccessStep::Add, 0});
        return;
    }
    QStringList items;
    for (const std::string& item : access)
        items.append(veltrano::data::fromWireText(item));
    if (step.kind == AccessStep::Add) {
        const QString name = veltrano::data::fromWireText(kPickedAccount);
        if (!items.contains(name, Qt::CaseInsensitive))
            items.prepend(name);
    } else if (step.row < std::size_t(items.size())) {
        // The clicked row itself, not the first with its name.
        items.removeAt(int(step.row));
    }
    access.clear();
    for (const QString& item : items)
        access.push_back(veltrano::data::toWireText(item));
}

// Whether two agents' access lists hold the same names: as many entries,
// and the same distinct ones, in any order.
inline bool sameNames(std::vector<std::string> a, std::vector<std::string> b)
{
    if (a.size() != b.size())
        return false;
    for (auto* list : {&a, &b}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return a == b;
}

inline AccessStep toTopStep()
{
    AccessStep a;
    a.kind = AccessStep::ToTop;
    return a;
}

// Up to three steps on an access list of `items` rows.
inline std::vector<AccessStep> accessSteps(std::size_t items, int least = 0)
{
    std::vector<AccessStep> steps;
    const int count = *rc::gen::inRange(least, 4);
    for (int i = 0; i < count; ++i) {
        AccessStep a;
        a.kind = items == 0 ? AccessStep::Add
                            : static_cast<AccessStep::Kind>(*rc::gen::weightedElement<int>({{2, 0}, {2, 1}, {1, 2}}));
        if (a.kind == AccessStep::Remove)
            a.row = anyBelow(items);
        // An add of a listed name adds nothing; told by the model.
        items = a.kind == AccessStep::Add ? items + 1 : a.kind == AccessStep::Remove ? items - 1 : items;
        steps.push_back(a);
    }
    return steps;
}

inline std::string accessText(const std::vector<AccessStep>& steps)
{
    std::string text;
    for (const AccessStep& a : steps) {
        if (a.kind == AccessStep::Add)
            text += ", access: " + kPickedAccount + " added";
        else if (a.kind == AccessStep::Remove)
            text += ", access: row " + std::to_string(a.row + 1) + " removed";
        else
            text += ", access: " + kPickedAccount + " moved to the top";
    }
    return text;
}

// The picked account added to an editor's access list through the picker
// (the typed name resolved by the server).
inline void pickAccount(Session& s, QWidget* editor, const std::string& what)
{
    auto* add = editor->findChild<QPushButton*>(QStringLiteral("userGroupAddGroup"));
    s.throughDialog<UserGroupSelectionDialog>(what + ": picker", [add] { add->click(); },
                                              [](UserGroupSelectionDialog* picker) {
                                                  windowtest::pickTyped(picker, QString::fromLatin1(kTypedAccount));
                                              });
}

// The access steps made in an editor whose list holds `access`: rows
// clicked and removed with the Remove button, the account picked with Add.
inline void editAccess(Session& s, QWidget* editor, std::vector<std::string> access, const std::vector<AccessStep>& steps,
                const std::string& what)
{
    auto* list = editor->findChild<QListView*>(QStringLiteral("userGroupList"));
    auto* remove = editor->findChild<QPushButton*>(QStringLiteral("userGroupRemoveGroup"));
    const auto removeRow = [&](std::size_t row) {
        s.clickRows(list, {int(row)});
        remove->click();
    };
    for (const AccessStep& step : steps) {
        if (step.kind == AccessStep::Add) {
            pickAccount(s, editor, what);
        } else if (step.kind == AccessStep::Remove) {
            if (step.row < access.size())
                removeRow(step.row);
        } else if (const auto row = pickedBelowTop(access)) {
            removeRow(*row);
            pickAccount(s, editor, what);
        }
        applyAccess(access, step);
        // The editor's list shows the model's.
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(list->model()->index(row, 0).data().toString());
        QStringList wanted;
        for (const std::string& item : access)
            wanted.append(veltrano::data::fromWireText(item));
        if (shown != wanted)
            RC_FAIL(what + ": the access list shows [" + shown.join(QLatin1String(", ")).left(200).toStdString()
                    + "], the model has [" + wanted.join(QLatin1String(", ")).left(200).toStdString() + "]");
    }
}

// Presses an editor's `button`, answering Yes to the question it asks
// about an entry without users (an editor that asks nothing goes on at
// once).
inline void pressAnsweringYes(Session& s, QAbstractButton* button, const std::string& what)
{
    s.throughDialogs(what, [button] { button->click(); },
                     {Session::on<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); })}, true);
}

inline void pressButton(QWidget* d, const char* name, bool ok)
{
    auto* button = d->findChild<QPushButton*>(QString::fromLatin1(ok ? name : "cancelButton"));
    RC_ASSERT(button != nullptr);
    if (!button->isEnabled())
        RC_FAIL(std::string(name) + " is off");
    button->click();
}

// What every list's actions share: the window, its views and buttons, the
// Delete of a table's rows, the click of them and the check of the rows
// selected. Each list's actions derive from it (virtually: FeedList in
// tst_webaccesssequences.cpp holds them all, on one window).
class FeedLists
{
public:
    explicit FeedLists(Session& session)
        : m_session(session)
    {
    }
    virtual ~FeedLists() = default;

    static void expectSelected(const std::string& what, const Selection& model, const std::vector<std::size_t>& console)
    {
        if (!model.known || model.rows == console)
            return;
        RC_FAIL(what + ": " + (console.empty() ? std::string("none") : rowsText(console)) + " selected, the model has "
                + selectionText(model));
    }

protected:
    Session& m_session;

    QTableView* view(const char* name) { return m_session.widget<QTableView>(name); }
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }
    ResourcesTab* resourcesTab() { return m_session.window().page<ResourcesTab>(); }

    // Delete of a table's rows: those clicked (one, or three times in four
    // up to `most`), or, twice as often where there are any, those left
    // selected; with the table's button. None are selected after it.
    template <typename Wire, typename Ptr>
    Action<FeedState> deleteTableRows(const std::string& name, std::vector<Wire> FeedState::*rows,
                                      Selection FeedState::*selected, const char* viewName, int role,
                                      QList<Ptr> (*listed)(), const char* deleteButton, int weight, std::size_t most)
    {
        auto table = std::make_shared<Deletable<FeedState, Wire>>();
        table->name = name;
        table->rows = rows;
        table->shown = listView<Ptr>([this, viewName] { return view(viewName); }, role, listed);
        table->button = [this, deleteButton] { return button(deleteButton); };
        // A selection the model cannot tell (after a reload that selects by
        // id) gives a row no list has: a Delete of the rows left selected
        // does not run then.
        table->selected = [selected](const FeedState& s) {
            return (s.*selected).known ? (s.*selected).rows : std::vector<std::size_t>{std::size_t(-1)};
        };
        table->unselect = [selected](FeedState& s) { s.*selected = kNoneSelected; };
        DeleteDraw draw;
        draw.weight = weight;
        draw.leftSelected = 2;
        draw.most = most;
        return deleteAction<FeedState, Wire>(table, draw);
    }

    // -----------------------------------------------------------------------
    // The selections: rows clicked in a list and nothing else; the next
    // actions meet them as the click left them.

    // Rows of a table clicked: often the row last added (the list's last
    // entry), which has no id yet to be found again by; else up to `most`.
    template <typename Wire>
    Action<FeedState> clickTableRows(const std::string& list, std::vector<Wire> FeedState::*rows,
                                     Selection FeedState::*selected, const char* viewName,
                                     std::function<std::vector<int>(const std::vector<std::size_t>&)> viewRowsOf,
                                     std::size_t most)
    {
        return {"Click rows of the " + list, 3, [rows](const FeedModel& m) { return !shownRows(m.now.*rows).empty(); },
                [=](const FeedModel& m) {
                    const bool last = *rc::gen::arbitrary<bool>();
                    const auto shown = shownRows(m.now.*rows);
                    const std::vector<std::size_t> clicked =
                        last ? std::vector<std::size_t>{shown.back()} : someOf(shown, most);
                    Step<FeedState> step;
                    step.text = "Click " + list + " " + rowsText(clicked);
                    step.valid = [rows, clicked](const FeedModel& m) { return allShown(m.now.*rows, clicked); };
                    step.change = [selected, clicked](FeedModel& m) { m.now.*selected = selectionOf(clicked); };
                    step.act = [this, viewName, viewRowsOf, clicked](const FeedModel&, Session& s) {
                        s.clickRows(view(viewName), viewRowsOf(clicked));
                    };
                    return step;
                }};
    }
};

} // namespace quorvane::testsupport::rowseq
