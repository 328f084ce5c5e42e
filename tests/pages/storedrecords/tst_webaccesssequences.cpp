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

#include "PickerClicks.h"
#include "SequenceTestSupport.h"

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
#include <optional>
#include <unordered_map>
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

// Which entries of a list are selected, as the previous action left them:
// their places in the model's list (entries, not keys: rows may share an
// id or a text). Unknown after a load, which keeps whatever rows the view
// held before.
struct Selection {
    bool known = false;
    std::vector<std::size_t> rows;
    bool operator==(const Selection& o) const { return known == o.known && rows == o.rows; }
};

Selection selectionOf(std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    return {true, std::move(rows)};
}

const Selection kNoneSelected{true, {}};

std::string selectionText(const Selection& s)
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
Target drawTarget(const std::vector<std::size_t>& shown, const Selection& s, std::size_t most)
{
    Target t;
    t.asLeft = s.known && !s.rows.empty() && (most > 1 || s.rows.size() == 1)
        && *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
    if (!t.asLeft)
        t.clicked = someOf(shown, most);
    return t;
}

template <typename Wire>
bool targetValid(const Target& t, const std::vector<Wire>& rows, const Selection& s)
{
    if (!t.asLeft)
        return allShown(rows, t.clicked);
    return s.known && !s.rows.empty() && allShown(rows, s.rows);
}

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
// The selected entries stay selected where they now stand; a dropped
// repeat is no longer there to be selected.
void addToAllowList(rdwebaccess::AllowList& list, const std::string& picked, Selection* selected = nullptr)
{
    QStringList items;
    for (const std::string& item : list.items)
        items.append(veltrano::data::fromWireText(item));
    // Each entry's place before the Add; -1 for the new one.
    std::vector<long> before(std::size_t(items.size()));
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = long(i);
    const QString name = veltrano::data::fromWireText(picked);
    if (!items.contains(name, Qt::CaseInsensitive)) {
        items.prepend(name);
        before.insert(before.begin(), -1);
    }
    QStringList kept;
    std::vector<long> keptBefore;
    QSet<QString> seen;
    for (int i = 0; i < items.size(); ++i) {
        if (seen.contains(items.at(i)))
            continue;
        seen.insert(items.at(i));
        kept.append(items.at(i));
        keptBefore.push_back(before[std::size_t(i)]);
    }
    std::vector<std::string> out;
    for (const QString& item : kept)
        out.push_back(veltrano::data::toWireText(item));
    list.__set_items(out);
    if (selected && selected->known) {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < keptBefore.size(); ++i) {
            if (keptBefore[i] >= 0
                && std::binary_search(selected->rows.begin(), selected->rows.end(), std::size_t(keptBefore[i])))
                rows.push_back(i);
        }
        *selected = selectionOf(rows);
    }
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

// The longest value the standard-setting editor takes as typed.
constexpr int kSettingValueLimit = 256;

// One step in the standard-settings dialog: 0 Add, 1 Edit (a new value,
// part of a text value edited with the keys, or Save untouched), 2 Delete,
// 3 Restore Default (answered Restore or No). Edit and Delete act on a
// clicked row or on the row the previous step left selected.
struct SettingStep {
    int kind = 0;
    bool asLeft = false;
    std::size_t row = 0;
    bool text = false;
    std::string name;
    std::string value;
    bool partial = false;
    TextEdit edit;
    bool confirm = true;
};

// The dialog's list and its selected row (-1: none).
struct SettingList {
    std::vector<StdSetting> list;
    long selected = -1;
};

// A stored setting the editor shows as it is and takes back untouched: a
// number or a text one with a name.
bool settingEditable(const StdSetting& s)
{
    if (s.lastUpdated < 0 || (s.type != 0 && s.type != 1))
        return false;
    const QString name = veltrano::data::fromWireText(s.name);
    const QString value = veltrano::data::fromWireText(s.stringdata);
    return !name.trimmed().isEmpty() && (s.type == 0 || !value.isEmpty());
}

std::size_t settingRow(const SettingList& l, const SettingStep& step)
{
    return step.asLeft ? std::size_t(l.selected) : step.row;
}

// The value an Edit leaves in the field: typed, or the stored one edited
// with the keys; empty for Save untouched.
std::string editedSettingValue(const StdSetting& s, const SettingStep& step)
{
    if (!step.partial)
        return step.value;
    return editedWireText(step.edit, s.stringdata, kSettingValueLimit);
}

// Save untouched, or a value edited back to what the field showed: the
// stored value stays as it is.
bool settingValueUntouched(const StdSetting& s, const SettingStep& step)
{
    if (!step.partial)
        return step.value.empty();
    const QString stored = veltrano::data::fromWireText(s.stringdata);
    return editedText(step.edit, stored, kSettingValueLimit) == stored;
}

void applySettingStep(SettingList& l, const SettingStep& step)
{
    std::vector<StdSetting>& list = l.list;
    switch (step.kind) {
    case 0: {
        StdSetting s;
        s.__set_type(step.text ? 1 : 0);
        s.__set_name(step.name);
        s.__set_stringdata(step.text ? step.value : std::string());
        s.__set_intdata(step.text ? 0 : std::stoi(step.value));
        s.__set_lastUpdated(0);
        list.push_back(s);
        // The list is filled anew: nothing stays selected.
        l.selected = -1;
        break;
    }
    case 1: {
        const std::size_t row = settingRow(l, step);
        l.selected = long(row);
        StdSetting& s = list[row];
        if (settingValueUntouched(s, step))
            return;
        const std::string value = editedSettingValue(s, step);
        StdSetting edited = s;
        if (s.type == 1)
            edited.__set_stringdata(value);
        else
            edited.__set_intdata(std::stoi(value));
        if (!(edited == s)) {
            edited.__set_lastUpdated(0);
            s = edited;
        }
        break;
    }
    case 2:
        list[settingRow(l, step)].__set_lastUpdated(-1);
        l.selected = -1;
        break;
    default:
        if (step.confirm) {
            list = normalisedList(quorvane::standin::defaultStdSettings());
            l.selected = -1;
        }
        break;
    }
}

bool settingStepPossible(const SettingList& l, const SettingStep& step)
{
    if (step.asLeft && (l.selected < 0 || std::size_t(l.selected) >= l.list.size()))
        return false;
    const std::size_t row = settingRow(l, step);
    if (step.kind == 1) {
        if (row >= l.list.size() || !settingEditable(l.list[row]))
            return false;
        if (!step.partial)
            return true;
        const StdSetting& s = l.list[row];
        // Part of a text value edited: the editor takes it back unchanged, or
        // a value it would store (not empty, no control characters).
        if (s.type != 1)
            return false;
        const QString shown = veltrano::data::fromWireText(editedSettingValue(s, step));
        return settingValueUntouched(s, step)
            || (!shown.isEmpty() && !veltrano::gui::rdwebaccess::holdsControlCharacters(shown));
    }
    if (step.kind == 2)
        return row < l.list.size() && l.list[row].lastUpdated >= 0;
    return true;
}

// Types `text` over what `field` holds, as a user does: all of it
// selected, then the keys; a text no one types key by key is put in whole.
void typeInto(QLineEdit* field, const QString& text)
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

// The texts of the web feed's settings tab: the field, its text in the
// configuration and the form's limit for typing.
struct FeedField {
    const char* name;
    const char* widget;
    std::string rdwebaccess::ServerConfig::*text;
    int limit;
};

const FeedField kFeedFields[] = {
    {"feed name", "webAccessSettingsResourceNameLineEdit", &rdwebaccess::ServerConfig::webFeedName, 32767},
    {"feed description", "webAccessSettingsResourceDescriptionLineEdit", &rdwebaccess::ServerConfig::webFeedDescription,
     32767},
    {"custom web app path", "webAccessCustomLineEdit", &rdwebaccess::ServerConfig::customWebAppPath, 256},
};

// One edit of a feed text: part of it with the keys, the stored text typed
// again, or a new one typed.
struct FeedEdit {
    enum How { Part, TypedBack, Typed };
    std::size_t field = 0;
    How how = Part;
    TextEdit edit;
    std::string typed;
};

bool plainTyped(const QString& text)
{
    return text.size() <= 200
        && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7f; });
}

// What the field holds after the edit, on `stored`; a stored text that is
// not typed again key by key (too long, or not plain) is left as it came.
QString feedFieldAfter(const FeedEdit& e, const QString& stored)
{
    const FeedField& f = kFeedFields[e.field];
    switch (e.how) {
    case FeedEdit::Part:
        return editedText(e.edit, stored, f.limit);
    case FeedEdit::TypedBack:
        return stored;
    case FeedEdit::Typed:
        break;
    }
    return veltrano::data::fromWireText(e.typed);
}

// The text the configuration then holds; none when the tab refuses it (a
// feed name that is empty once its forbidden characters are replaced).
// Every change of the feed name replaces those characters in all of it.
std::optional<std::string> feedTextAfter(const FeedEdit& e, const std::string& stored)
{
    const QString was = veltrano::data::fromWireText(stored);
    const QString now = feedFieldAfter(e, was);
    // Typed back key by key, each key changes the field; else only an edit
    // that changes the field's text reaches the configuration.
    const bool typedAgain = e.how == FeedEdit::TypedBack && plainTyped(was) && was.size() <= kFeedFields[e.field].limit;
    if (now == was && !typedAgain)
        return stored;
    if (e.field != 0)
        return veltrano::data::toWireText(now);
    const QString normalised = veltrano::gui::webaccess::WebAccessSettingsTab::getFeedNameNormalized(now);
    if (normalised.trimmed().isEmpty())
        return std::nullopt;
    return veltrano::data::toWireText(normalised);
}

std::string describe(const FeedEdit& e)
{
    const std::string field = kFeedFields[e.field].name;
    switch (e.how) {
    case FeedEdit::Part:
        return field + ": " + describe(e.edit);
    case FeedEdit::TypedBack:
        return field + " typed again as stored";
    case FeedEdit::Typed:
        break;
    }
    return field + " typed \"" + e.typed + "\"";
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
std::optional<std::size_t> pickedBelowTop(const std::vector<std::string>& access)
{
    for (std::size_t i = 1; i < access.size(); ++i) {
        if (access[i] == kPickedAccount)
            return i;
    }
    return std::nullopt;
}

void applyAccess(std::vector<std::string>& access, const AccessStep& step)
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
        items.removeOne(items.at(int(step.row)));
    }
    access.clear();
    for (const QString& item : items)
        access.push_back(veltrano::data::toWireText(item));
}

// Whether two agents' access lists hold the same names: as many entries,
// and the same distinct ones, in any order.
bool sameNames(std::vector<std::string> a, std::vector<std::string> b)
{
    if (a.size() != b.size())
        return false;
    for (auto* list : {&a, &b}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return a == b;
}

AccessStep toTopStep()
{
    AccessStep a;
    a.kind = AccessStep::ToTop;
    return a;
}

// Up to three steps on an access list of `items` rows.
std::vector<AccessStep> accessSteps(std::size_t items, int least = 0)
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

std::string accessText(const std::vector<AccessStep>& steps)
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
void pickAccount(Session& s, QWidget* editor, const std::string& what)
{
    auto* add = editor->findChild<QPushButton*>(QStringLiteral("userGroupAddGroup"));
    s.throughDialog<UserGroupSelectionDialog>(what + ": picker", [add] { add->click(); },
                                              [](UserGroupSelectionDialog* picker) {
                                                  windowtest::pickTyped(picker, QString::fromLatin1(kTypedAccount));
                                              });
}

// The access steps made in an editor whose list holds `access`: rows
// clicked and removed with the Remove button, the account picked with Add.
void editAccess(Session& s, QWidget* editor, std::vector<std::string> access, const std::vector<AccessStep>& steps,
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
    // The icon a new remote application shows: the standard one of its kind.
    std::shared_ptr<const common::Icon> m_remoteAppIcon;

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
        } else if (focus == 3) {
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
        FeedState s{normalisedList(resources),
                    {},
                    normalisedList(terminals),
                    normalisedList(gateways),
                    normalisedList(agents),
                    QAllowListData::toThrift(ctx()->rdwaAllowList()),
                    normalisedList(m_stored.stdValues),
                    m_stored.config,
                    {},
                    {},
                    {}};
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
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 8}}));
                    Step<FeedState> step;
                    step.text = "Delete resources " + t.text();
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.resources, m.now.resourcesSelected); };
                    step.change = [t](FeedModel& m) {
                        for (std::size_t r : t.in(m.now.resourcesSelected))
                            m.now.resources[r].__set_lastUpdated(-1);
                        m.now.resourcesSelected = kNoneSelected;
                    };
                    step.act = [this, t](const FeedModel&, Session&) {
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows(t.clicked));
                        button("ResourceDeleteButton")->click();
                    };
                    return step;
                }};
    }

    Action<FeedState> duplicateResources()
    {
        return {"Duplicate resources", 2, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    Step<FeedState> step;
                    step.text = "Duplicate resources " + t.text();
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.resources, m.now.resourcesSelected); };
                    step.change = [t](FeedModel& m) {
                        const std::vector<std::size_t> rows = t.in(m.now.resourcesSelected);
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
                        // The copies go to the end; the originals stay selected.
                        m.now.resourcesSelected = selectionOf(rows);
                    };
                    step.act = [this, t](const FeedModel&, Session&) {
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows(t.clicked));
                        // The list's menu entry: the resources have no button for it.
                        for (QAction* action : resourcesTab()->findChildren<QAction*>()) {
                            if (action->text() == QLatin1String("Duplicate"))
                                action->trigger();
                        }
                    };
                    return step;
                }};
    }

    // A resource as Add makes it in the resource editor: a title typed, the
    // listed remote desktop server `server` chosen (its place among those
    // not deleted), and for a remote application its type and program; now
    // and then the picked account given access.
    struct NewResource {
        std::string title;
        int server = 0;
        bool ok = true;
        bool remoteApp = false;
        std::string program;
        bool pickUsers = false;
    };

    // Add through the resource editor, OK (answering Yes to the question a
    // resource without users asks; refused for a server without an id, then
    // Cancel) or Cancel.
    void addResourceThrough(Session& s, const NewResource& n, const std::string& what)
    {
        QPushButton* add = button("ResourceAddButton");
        s.throughDialog<ResourceEditDialog>(what, [add] { add->click(); }, [&](ResourceEditDialog* d) {
            bool ok = n.ok;
            d->findChild<QLineEdit*>(QStringLiteral("Title_lineEdit"))->setText(QString::fromStdString(n.title));
            if (n.remoteApp) {
                d->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(1);
                typeInto(d->findChild<QLineEdit*>(QStringLiteral("remoteApplicationProgramEdit")),
                         QString::fromStdString(n.program));
            }
            if (n.pickUsers)
                pickAccount(s, d, what);
            // After "Add new Remote Desktop Server" and "none".
            auto* servers = d->findChild<QComboBox*>(QStringLiteral("TS_comboBox"));
            RC_ASSERT(n.server + 2 < servers->count());
            servers->setCurrentIndex(n.server + 2);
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
        return {"Add resource", 3, [](const FeedModel& m) { return !shownRows(m.now.terminals).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t server = *rc::gen::elementOf(shownRows(m.now.terminals));
                    NewResource n;
                    n.title = *typedName();
                    n.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    n.remoteApp = *rc::gen::arbitrary<bool>();
                    if (n.remoteApp)
                        n.program = *rc::gen::element<std::string>("C:\\Tools\\calc.exe", "notepad.exe",
                                                                   "%windir%\\system32\\mspaint.exe", "\"C:\\Program Files\\App\\app.exe\"");
                    n.pickUsers = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = std::string("Add ") + (n.remoteApp ? "remote application " : "desktop ") + n.title
                        + (n.remoteApp ? ", program " + n.program : std::string()) + " on server row "
                        + std::to_string(server + 1) + (n.pickUsers ? ", " + kPickedAccount + " picked" : std::string())
                        + (n.ok ? "" : ", cancelled");
                    step.valid = [server](const FeedModel& m) { return allShown(m.now.terminals, {server}); };
                    step.change = [this, server, n](FeedModel& m) {
                        if (!n.ok || m.now.terminals[server].id.empty())
                            return;
                        Resource r = m_added;
                        r.__set_title(n.title);
                        r.__set_serverID(m.now.terminals[server].id);
                        if (n.remoteApp) {
                            r.__set_type(1);
                            r.__set_remoteApplicationProgram(n.program);
                        }
                        if (n.pickUsers)
                            r.__set_accessControl({kPickedAccount});
                        m.now.resources.push_back(r);
                        // Sent without an icon, as any new resource; it shows
                        // the standard icon of its kind, which a copy keeps.
                        m.now.icons.push_back(n.remoteApp ? m_remoteAppIcon : m_addedIcon);
                        // Added at the end: the selected rows stay selected.
                    };
                    step.act = [this, server, n](const FeedModel& m, Session& s) {
                        const auto shown = shownRows(m.now.terminals);
                        NewResource placed = n;
                        placed.server = int(std::find(shown.begin(), shown.end(), server) - shown.begin());
                        addResourceThrough(s, placed, "Add resource");
                    };
                    return step;
                }};
    }

    // One resource's details in its editor: its type set to Remote
    // Application, its program path (part of it edited with the keys, the
    // stored path typed again, or a new one typed), its access list (the
    // picked account added, a row removed, or the picked account moved to
    // the top, which only reorders the list); OK or Cancel.
    struct ResourceChange {
        bool toRemoteApp = false;
        int programHow = 0; // 0 untouched, 1 part edited, 2 typed back, 3 typed
        TextEdit programEdit;
        std::string program;
        std::vector<AccessStep> access;
        bool ok = true;
    };

    static constexpr int kProgramLimit = 32767;

    static QString programAfter(const ResourceChange& c, const QString& stored)
    {
        switch (c.programHow) {
        case 1:
            return editedText(c.programEdit, stored, kProgramLimit);
        case 3:
            return veltrano::data::fromWireText(c.program);
        default:
            return stored;
        }
    }

    // The resource after the change, or none when the editor refuses it (a
    // remote application without a program, a changed program with control
    // characters) or it is cancelled.
    static std::optional<Resource> changedResource(const Resource& r, const ResourceChange& c)
    {
        if (!c.ok)
            return std::nullopt;
        Resource e = r;
        const bool typeChanged = c.toRemoteApp && r.type != 1;
        if (c.toRemoteApp)
            e.__set_type(1);
        const QString stored = veltrano::data::fromWireText(r.remoteApplicationProgram);
        const QString program = programAfter(c, stored);
        const bool programChanged = program != stored;
        if ((e.type == 1 && program.isEmpty() && (typeChanged || programChanged))
            || (programChanged && veltrano::gui::rdwebaccess::holdsControlCharacters(program)))
            return std::nullopt;
        if (programChanged)
            e.__set_remoteApplicationProgram(veltrano::data::toWireText(program));
        for (const AccessStep& a : c.access)
            applyAccess(e.accessControl, a);
        return e;
    }

    static std::string changeText(const ResourceChange& c)
    {
        std::string text;
        if (c.toRemoteApp)
            text += ", type Remote Application";
        if (c.programHow == 1)
            text += ", program: " + describe(c.programEdit);
        else if (c.programHow == 2)
            text += ", program typed again as stored";
        else if (c.programHow == 3)
            text += ", program \"" + c.program + "\"";
        text += accessText(c.access);
        return text + (c.ok ? ", OK" : ", Cancel");
    }

    Action<FeedState> editResourceDetails()
    {
        return {"Edit a resource's details", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected, 1);
                    const std::size_t drawnRow = t.in(m.now.resourcesSelected).front();
                    const Resource& r = m.now.resources[drawnRow];
                    ResourceChange c;
                    // Now and then an edit that only reorders the access list,
                    // or one that types the stored program back: neither
                    // changes the resource.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {2, 1}, {1, 2}});
                    if (kind == 1) {
                        c.access.push_back(toTopStep());
                    } else if (kind == 2) {
                        c.programHow = 2;
                    } else {
                        c.toRemoteApp = *rc::gen::arbitrary<bool>();
                        c.programHow = *rc::gen::weightedElement<int>({{1, 0}, {3, 1}, {1, 2}, {1, 3}});
                        if (c.programHow == 1)
                            c.programEdit = *textEdit();
                        c.program = *rc::gen::element<std::string>("C:\\Tools\\calc.exe", "", "notepad.exe");
                        c.access = accessSteps(r.accessControl.size());
                    }
                    c.ok = *rc::gen::weightedElement<bool>({{5, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Edit resource " + t.text() + changeText(c);
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.resources, m.now.resourcesSelected)
                            && t.in(m.now.resourcesSelected).size() == 1;
                    };
                    step.change = [t, c](FeedModel& m) {
                        const std::size_t row = t.in(m.now.resourcesSelected).front();
                        m.now.resourcesSelected = selectionOf({row});
                        Resource& r = m.now.resources[row];
                        const auto e = changedResource(r, c);
                        if (!e || sameRecord(*e, r))
                            return;
                        r = *e;
                        r.__set_lastUpdated(0);
                    };
                    step.act = [this, t, c](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.resourcesSelected).front();
                        const Resource& r = m.now.resources[row];
                        const bool refused = c.ok && !changedResource(r, c);
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows({row}));
                        QPushButton* edit = button("ResourceEditButton");
                        const std::string what = "Edit resource" + changeText(c);
                        s.throughDialog<ResourceEditDialog>(what, [edit] { edit->click(); }, [&](ResourceEditDialog* d) {
                            if (c.toRemoteApp)
                                d->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(1);
                            auto* program = d->findChild<QLineEdit*>(QStringLiteral("remoteApplicationProgramEdit"));
                            const QString stored = veltrano::data::fromWireText(r.remoteApplicationProgram);
                            if (c.programHow == 1)
                                performEdit(program, c.programEdit, stored);
                            else if (c.programHow == 2 && stored.size() <= kProgramLimit)
                                typeInto(program, stored);
                            else if (c.programHow == 3)
                                typeInto(program, veltrano::data::fromWireText(c.program));
                            editAccess(s, d, r.accessControl, c.access, what);
                            if (!c.ok) {
                                pressButton(d, "okButton", false);
                                return;
                            }
                            auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
                            s.throughDialogs(
                                what + ": OK", [ok] { ok->click(); },
                                {Session::on<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); })},
                                true);
                            if (d->isVisible() != refused)
                                RC_FAIL(what + (refused ? ": the editor took what it should refuse" : ": the editor stayed open"));
                            if (refused)
                                pressButton(d, "okButton", false);
                        });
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
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string title = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    step.text = "Edit resources " + t.text()
                        + (what == 0 ? std::string(", OK untouched") : ", title " + title)
                        + (what == 2 ? ", cancelled" : "");
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.resources, m.now.resourcesSelected); };
                    step.change = [=](FeedModel& m) {
                        const std::vector<std::size_t> rows = t.in(m.now.resourcesSelected);
                        // The edited rows stay selected.
                        m.now.resourcesSelected = selectionOf(rows);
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
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows(t.clicked));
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
        return {"Add agent", 3, nullptr, [this](const FeedModel&) {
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
                    const Target t = drawTarget(shownRows(m.now.agents), m.now.agentsSelected, 1);
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typePort = what != 0 && *rc::gen::arbitrary<bool>();
                    const bool toggle = what != 0 && (!typePort || *rc::gen::arbitrary<bool>());
                    // Now and then the stored port typed again (-1): no change.
                    const int port = *rc::gen::element(3390, 65535, 1, -1, -1);
                    Step<FeedState> step;
                    const std::string label = "Edit agent " + t.text()
                        + (what == 0 ? std::string(", OK untouched") : what == 2 ? ", cancelled" : "")
                        + (typePort ? (port < 0 ? std::string(", port typed again as stored") : ", port " + std::to_string(port)) : "")
                        + (toggle ? ", enabled toggled" : "");
                    step.text = label;
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.agents, m.now.agentsSelected) && t.in(m.now.agentsSelected).size() == 1;
                    };
                    const auto edited = [=](const Agent& a) {
                        Agent e = a;
                        if (typePort && port >= 0)
                            e.__set_port(port);
                        if (toggle)
                            e.__set_enabled(!a.enabled);
                        return e;
                    };
                    step.change = [=](FeedModel& m) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        m.now.agentsSelected = selectionOf({row});
                        Agent& a = m.now.agents[row];
                        const Agent e = edited(a);
                        if (what == 2 || !agentTestable(e) || e == a)
                            return;
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    step.act = [=](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        const int typed = port >= 0 ? port : m.now.agents[row].port;
                        const bool testable = agentTestable(edited(m.now.agents[row]));
                        if (!t.asLeft)
                            m_session.clickRows(view("WorkStationAddonView"), agentRows({row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(label, [edit] { edit->click(); },
                                                                 [&](VLWorkstationEditDialog* d) {
                                                                     if (typePort)
                                                                         d->findChild<QLineEdit*>(QStringLiteral("portEdit"))->setText(QString::number(typed));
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

    std::vector<int> agentRows(const std::vector<std::size_t>& rows)
    {
        return viewRows("WorkStationAddonView", ctx()->rdwaWorkstationAgents(), QVLWSAgentDataModel::AgentRole, rows);
    }

    Action<FeedState> editAgentAccess()
    {
        return {"Edit agent's access list", 3, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.agents), m.now.agentsSelected, 1);
                    const std::size_t drawnRow = t.in(m.now.agentsSelected).front();
                    // Now and then only a move of the picked name to the top:
                    // the list reordered, nothing else.
                    const std::vector<AccessStep> steps = *rc::gen::arbitrary<bool>()
                        ? std::vector<AccessStep>{toTopStep()}
                        : accessSteps(m.now.agents[drawnRow].accessControl.size(), 1);
                    Step<FeedState> step;
                    step.text = "Edit agent " + t.text() + accessText(steps);
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.agents, m.now.agentsSelected) && t.in(m.now.agentsSelected).size() == 1;
                    };
                    step.change = [t, steps](FeedModel& m) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        m.now.agentsSelected = selectionOf({row});
                        Agent& a = m.now.agents[row];
                        if (!agentTestable(a))
                            return;
                        Agent e = a;
                        for (const AccessStep& s : steps)
                            applyAccess(e.accessControl, s);
                        // An agent's access list is a set of names: another
                        // order of the same names is no change.
                        if (sameNames(e.accessControl, a.accessControl))
                            return;
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    const std::string text = step.text;
                    step.act = [this, t, steps, text](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        const bool testable = agentTestable(m.now.agents[row]);
                        if (!t.asLeft)
                            s.clickRows(view("WorkStationAddonView"), agentRows({row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(text, [edit] { edit->click(); }, [&](VLWorkstationEditDialog* d) {
                            editAccess(s, d, m.now.agents[row].accessControl, steps, text);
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
        return {"Delete agents", 2, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.agents), m.now.agentsSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 3}}));
                    Step<FeedState> step;
                    step.text = "Delete agents " + t.text();
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.agents, m.now.agentsSelected); };
                    step.change = [t](FeedModel& m) {
                        for (std::size_t r : t.in(m.now.agentsSelected))
                            m.now.agents[r].__set_lastUpdated(-1);
                        m.now.agentsSelected = kNoneSelected;
                    };
                    step.act = [this, t](const FeedModel&, Session&) {
                        if (!t.asLeft)
                            m_session.clickRows(view("WorkStationAddonView"), agentRows(t.clicked));
                        button("WorkStationAddonDeleteButton")->click();
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The standard settings

    // The setting the standard-settings dialog has selected: its place in
    // the cached list, or -1.
    static long selectedSetting(QTableView* table)
    {
        const auto cached = ctx()->rdwaStandardSettings();
        const auto rows = Session::selectedViewRows(table);
        if (rows.empty())
            return -1;
        if (rows.size() > 1)
            RC_FAIL("standard settings: " + std::to_string(rows.size()) + " rows selected in a list that takes one");
        const auto entry = table->model()
                               ->index(rows.front(), 0)
                               .data(QStandardSettingsDataModel::SettingRole)
                               .value<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>();
        for (int i = 0; i < cached.size(); ++i) {
            if (cached.at(i) == entry)
                return i;
        }
        RC_FAIL("standard settings: the selected row shows no listed setting");
    }

    Action<FeedState> standardSettings()
    {
        return {"Standard settings", 4, nullptr, [this](const FeedModel& m) {
                    SettingList list{m.now.stdValues, -1};
                    std::vector<SettingStep> steps;
                    std::string text = "Standard settings:";
                    const int count = *rc::gen::inRange(1, 5);
                    for (int i = 0; i < count; ++i) {
                        const auto editable = indexesWhere<StdSetting>(list.list, settingEditable);
                        const auto shown =
                            indexesWhere<StdSetting>(list.list, [](const StdSetting& s) { return s.lastUpdated >= 0; });
                        const bool left = list.selected >= 0;
                        const bool leftEditable = left && settingEditable(list.list[std::size_t(list.selected)]);
                        SettingStep step;
                        step.kind = *rc::gen::weightedElement<int>(
                            {{2, 0}, {editable.empty() ? 0u : 5u, 1}, {shown.empty() ? 0u : 2u, 2}, {1, 3}});
                        // Edit and Delete on the row the previous step left
                        // selected, about as often as on a clicked one.
                        step.asLeft = ((step.kind == 1 && leftEditable) || (step.kind == 2 && left))
                            && *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
                        step.text = *rc::gen::arbitrary<bool>();
                        step.name = *rc::gen::element<std::string>("audiomode", " padded name ", "name:with;marks", "K\xc3\xb6ln");
                        step.confirm = *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
                        if (step.kind == 1 && !step.asLeft)
                            step.row = *rc::gen::elementOf(editable);
                        if (step.kind == 2 && !step.asLeft)
                            step.row = *rc::gen::elementOf(shown);
                        const std::size_t row = settingRow(list, step);
                        if (step.kind == 1) {
                            const bool isText = list.list[row].type == 1;
                            // 0 Save untouched, 1 a new value, 2 part of a text
                            // value edited with the keys, 3 the stored value
                            // typed again.
                            const int how = *rc::gen::weightedElement<int>(
                                {{1, 0}, {1, 1}, {isText ? 3u : 0u, 2}, {isText ? 1u : 0u, 3}});
                            step.partial = how == 2;
                            if (how == 2)
                                step.edit = *textEdit();
                            step.value = how == 0 || how == 2 ? std::string()
                                : how == 3                    ? list.list[row].stringdata
                                : isText ? *rc::gen::element<std::string>("on;off", "x", "Gr\xc3\xbc\xc3\x9f" "e")
                                         : *rc::gen::element<std::string>("0", "-7", "2147483647", "42");
                            // A stored value no one types, or one the editor
                            // would refuse typed, is left as it is.
                            const QString typedBack = veltrano::data::fromWireText(step.value);
                            if (how == 3
                                && (typedBack.size() > kSettingValueLimit
                                    || veltrano::gui::rdwebaccess::holdsControlCharacters(typedBack)))
                                step.value.clear();
                        } else if (step.kind == 0) {
                            step.value = step.text ? *rc::gen::element<std::string>("on;off", "text: value", "x")
                                                   : *rc::gen::element<std::string>("0", "-2147483648", "3389");
                        }
                        // A part edit the editor would refuse becomes Save untouched.
                        if (!settingStepPossible(list, step)) {
                            step.partial = false;
                            step.value.clear();
                        }
                        const std::string where =
                            step.asLeft ? std::string("the row left selected") : "row " + std::to_string(row + 1);
                        if (step.kind == 0)
                            text += std::string(" [Add ") + (step.text ? "text" : "number") + " \"" + step.name + "\" = "
                                + step.value + "]";
                        else if (step.kind == 1)
                            text += " [Edit " + where
                                + (step.partial         ? ", value: " + describe(step.edit)
                                       : step.value.empty() ? std::string(", Save untouched")
                                                            : ", value " + step.value.substr(0, 40))
                                + "]";
                        else if (step.kind == 2)
                            text += " [Delete " + where + "]";
                        else
                            text += std::string(" [Restore Default, ") + (step.confirm ? "Restore" : "No") + "]";
                        applySettingStep(list, step);
                        steps.push_back(step);
                    }
                    Step<FeedState> step;
                    step.text = text + " Close";
                    step.valid = [steps](const FeedModel& m) {
                        SettingList list{m.now.stdValues, -1};
                        for (const SettingStep& s : steps) {
                            if (!settingStepPossible(list, s))
                                return false;
                            applySettingStep(list, s);
                        }
                        return true;
                    };
                    step.change = [steps](FeedModel& m) {
                        SettingList list{m.now.stdValues, -1};
                        for (const SettingStep& s : steps)
                            applySettingStep(list, s);
                        m.now.stdValues = list.list;
                    };
                    step.act = [this, steps](const FeedModel& m, Session& s) {
                        QPushButton* open = button("StandardSettingsButton");
                        s.throughDialog<StdValueDialog>("Standard settings", [open] { open->click(); }, [&](StdValueDialog* d) {
                            auto* table = d->findChild<QTableView*>(QStringLiteral("stdValueView"));
                            const auto pressed = [d](const char* name) {
                                return [d, name] { d->findChild<QPushButton*>(QLatin1String(name))->click(); };
                            };
                            SettingList list{m.now.stdValues, -1};
                            for (std::size_t i = 0; i < steps.size(); ++i) {
                                const SettingStep& step = steps[i];
                                const std::size_t row = settingRow(list, step);
                                if ((step.kind == 1 || step.kind == 2) && !step.asLeft) {
                                    const auto cached = ctx()->rdwaStandardSettings();
                                    RC_ASSERT(row < std::size_t(cached.size()));
                                    s.clickRows(table, Session::rowsShowing(table, QStandardSettingsDataModel::SettingRole,
                                                                            QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>{
                                                                                cached.at(int(row))}));
                                }
                                if (step.kind == 0 || step.kind == 1) {
                                    s.throughDialog<StdValueEditDialog>(
                                        "Standard settings: editor", pressed(step.kind == 0 ? "StdValueAddButton" : "StdValueEditButton"),
                                        [&](StdValueEditDialog* e) {
                                            auto* value = e->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
                                            if (step.kind == 0) {
                                                e->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(step.text ? 1 : 0);
                                                e->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(veltrano::data::fromWireText(step.name));
                                            }
                                            if (step.partial)
                                                performEdit(value, step.edit, veltrano::data::fromWireText(list.list[row].stringdata));
                                            else if (!step.value.empty())
                                                typeInto(value, veltrano::data::fromWireText(step.value));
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
                                const long selected = selectedSetting(table);
                                if (selected != list.selected)
                                    RC_FAIL("standard settings, after step " + std::to_string(i + 1) + ": "
                                            + (selected < 0 ? std::string("no row") : "row " + std::to_string(selected + 1))
                                            + " selected, the model has "
                                            + (list.selected < 0 ? std::string("none") : "row " + std::to_string(list.selected + 1)));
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
        return {"Allow list Add", 3, nullptr, [this](const FeedModel&) {
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = std::string("Allow list Add ") + kPickedAccount + (ok ? "" : ", picker cancelled");
                    step.change = [ok](FeedModel& m) {
                        if (ok)
                            addToAllowList(m.now.allowList, kPickedAccount, &m.now.allowSelected);
                    };
                    step.act = [this, ok](const FeedModel&, Session& s) {
                        QPushButton* add = button("webAccessAllowListAddButton");
                        s.throughDialog<UserGroupSelectionDialog>(
                            "Allow list Add", [add] { add->click(); }, [ok](UserGroupSelectionDialog* picker) {
                                if (ok) {
                                    windowtest::pickTyped(picker, QString::fromLatin1(kTypedAccount));
                                } else {
                                    picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                        ->setPlainText(QString::fromLatin1(kTypedAccount));
                                    picker->reject();
                                }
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
                    const Target t = drawTarget(all, m.now.allowSelected, 1);
                    const bool key = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = "Allow list Delete " + t.text() + (key ? " (Delete key)" : " (button)");
                    step.valid = [t](const FeedModel& m) {
                        const auto& rows = t.in(m.now.allowSelected);
                        return (!t.asLeft || m.now.allowSelected.known) && !rows.empty()
                            && rows.back() < m.now.allowList.items.size();
                    };
                    step.change = [t](FeedModel& m) {
                        deleteFromAllowList(m.now.allowList, t.in(m.now.allowSelected));
                        m.now.allowSelected = kNoneSelected;
                    };
                    step.act = [this, t, key](const FeedModel&, Session& s) {
                        auto* list = m_session.widget<QListView>("webAccessAllowListView");
                        if (!t.asLeft)
                            s.clickRows(list, std::vector<int>(t.clicked.begin(), t.clicked.end()));
                        if (key)
                            s.pressKey(list, Qt::Key_Delete);
                        else
                            button("webAccessAllowListDeleteButton")->click();
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The web feed's settings

    Action<FeedState> editFeedSettings()
    {
        return {"Web feed settings", 3, nullptr, [this](const FeedModel&) {
                    FeedEdit e;
                    e.field = *rc::gen::inRange<std::size_t>(0, 3);
                    // Part of the stored text edited with the keys, the stored
                    // text typed again (no change), or a new text.
                    e.how = static_cast<FeedEdit::How>(*rc::gen::weightedElement<int>({{3, 0}, {2, 1}, {1, 2}}));
                    if (e.how == FeedEdit::Part)
                        e.edit = *textEdit();
                    if (e.field == 0)
                        e.typed = *rc::gen::element<std::string>("Work Resources", "Feed/One", "  Intranet  ", "K\xc3\xb6ln");
                    else if (e.field == 1)
                        e.typed = *rc::gen::element<std::string>("", "Published apps", "Gr\xc3\xbc\xc3\x9f" "e");
                    else
                        e.typed = *rc::gen::element<std::string>("/custom", "", "webapp/v2");
                    const FeedField& f = kFeedFields[e.field];
                    Step<FeedState> step;
                    step.text = "Web feed settings: " + describe(e);
                    step.valid = [e, &f](const FeedModel& m) { return feedTextAfter(e, m.now.config.*(f.text)).has_value(); };
                    step.change = [e, &f](FeedModel& m) {
                        std::string& text = m.now.config.*(f.text);
                        text = *feedTextAfter(e, text);
                    };
                    step.act = [this, e, &f](const FeedModel& m, Session&) {
                        auto* field = m_session.widget<QLineEdit>(f.widget);
                        windowtest::reveal(field);
                        if (!field->isEnabled())
                            RC_FAIL(std::string("Web feed settings: the ") + f.name + " is off");
                        const QString stored = veltrano::data::fromWireText(m.now.config.*(f.text));
                        switch (e.how) {
                        case FeedEdit::Part:
                            performEdit(field, e.edit, stored);
                            break;
                        case FeedEdit::TypedBack:
                            // A text no one types key by key is left as it came.
                            if (plainTyped(stored) && stored.size() <= f.limit)
                                typeInto(field, stored);
                            break;
                        case FeedEdit::Typed:
                            typeInto(field, veltrano::data::fromWireText(e.typed));
                            break;
                        }
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The selections

    // Rows clicked in a list and nothing else: the next actions meet them
    // as the click left them.
    Action<FeedState> clickRowsOf(const std::string& list)
    {
        return {"Click rows of the " + list, 3,
                [list](const FeedModel& m) {
                    return list == "resources"  ? !shownRows(m.now.resources).empty()
                        : list == "agents"      ? !shownRows(m.now.agents).empty()
                                                : !m.now.allowList.items.empty();
                },
                [this, list](const FeedModel& m) {
                    std::vector<std::size_t> rows;
                    // Often the row last added (the list's last entry): a new
                    // entry has no id yet to be found again by.
                    const bool last = *rc::gen::arbitrary<bool>();
                    if (list == "resources") {
                        const auto shown = shownRows(m.now.resources);
                        rows = last ? std::vector<std::size_t>{shown.back()} : someOf(shown, 4);
                    } else if (list == "agents") {
                        const auto shown = shownRows(m.now.agents);
                        rows = last ? std::vector<std::size_t>{shown.back()} : someOf(shown, 3);
                    } else {
                        std::vector<std::size_t> all(m.now.allowList.items.size());
                        for (std::size_t i = 0; i < all.size(); ++i)
                            all[i] = i;
                        rows = someOf(all, 1);
                    }
                    Step<FeedState> step;
                    step.text = "Click " + list + " " + rowsText(rows);
                    step.valid = [list, rows](const FeedModel& m) {
                        return list == "resources" ? allShown(m.now.resources, rows)
                            : list == "agents"     ? allShown(m.now.agents, rows)
                                                   : rows.back() < m.now.allowList.items.size();
                    };
                    step.change = [list, rows](FeedModel& m) {
                        (list == "resources" ? m.now.resourcesSelected
                         : list == "agents"  ? m.now.agentsSelected
                                             : m.now.allowSelected) = selectionOf(rows);
                    };
                    step.act = [this, list, rows](const FeedModel&, Session& s) {
                        if (list == "resources")
                            s.clickRows(view("resourceView"), resourceRows(rows));
                        else if (list == "agents")
                            s.clickRows(view("WorkStationAddonView"), agentRows(rows));
                        else
                            s.clickRows(m_session.widget<QListView>("webAccessAllowListView"),
                                        std::vector<int>(rows.begin(), rows.end()));
                    };
                    return step;
                }};
    }

    // The entries selected in `v`: their places in the cached list.
    template <typename Ptr>
    static std::vector<std::size_t> selectedEntries(const QAbstractItemView* v, const QList<Ptr>& cached, int role)
    {
        std::unordered_map<const void*, std::size_t> place;
        for (int i = 0; i < cached.size(); ++i)
            place.emplace(cached.at(i).data(), std::size_t(i));
        std::vector<std::size_t> out;
        for (int row : Session::selectedViewRows(v)) {
            const auto entry = v->model()->index(row, 0).data(role).template value<Ptr>();
            const auto found = place.find(entry.data());
            if (found == place.end())
                RC_FAIL("a selected row shows no listed entry");
            out.push_back(found->second);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static void expectSelected(const std::string& what, const Selection& model, const std::vector<std::size_t>& console)
    {
        if (!model.known || model.rows == console)
            return;
        RC_FAIL(what + ": " + (console.empty() ? std::string("none") : rowsText(console)) + " selected, the model has "
                + selectionText(model));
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
            NewResource reference;
            reference.title = "Reference";
            addResourceThrough(m_session, reference, "Add resource");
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
        common::Icon remoteApp = shown;
        remoteApp.__set_iconType(common::ResourceType::TYPE_REMOTEAPP_STD);
        m_remoteAppIcon = std::make_shared<const common::Icon>(remoteApp);

        m_list.name = "web feed";
        // Long enough for an entry added, clicked and then refilled by a
        // later action.
        m_list.maxCommands = 24;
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
                          editResourceDetails(),
                          addAgent(),
                          editAgent(),
                          deleteAgent(),
                          editAgentAccess(),
                          standardSettings(),
                          addToAllowListAction(),
                          deleteFromAllowListAction(),
                          editFeedSettings(),
                          clickRowsOf("resources"),
                          clickRowsOf("agents"),
                          clickRowsOf("allow list")};
        m_list.reloaded = [](FeedState& reloaded, const FeedState& before) {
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
            }
            if (before.allowSelected.known) {
                std::vector<std::size_t> rows;
                for (std::size_t r : before.allowSelected.rows) {
                    if (r < reloaded.allowList.items.size())
                        rows.push_back(r);
                }
                reloaded.allowSelected = selectionOf(rows);
            }
        };
        m_list.check = [](Session& s, const FeedModel& m, const std::string& after) {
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
                           selectedEntries(s.widget<QTableView>("resourceView"), ctx()->rdwaResources(),
                                           QResourceDataModel::ResourceRole));
            expectSelected(after + ": agents selected", m.now.agentsSelected,
                           selectedEntries(s.widget<QTableView>("WorkStationAddonView"), ctx()->rdwaWorkstationAgents(),
                                           QVLWSAgentDataModel::AgentRole));
            const auto allowRows = Session::selectedViewRows(s.widget<QListView>("webAccessAllowListView"));
            expectSelected(after + ": allow list selected", m.now.allowSelected,
                           std::vector<std::size_t>(allowRows.begin(), allowRows.end()));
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
            expectRecord("Save: web feed settings", m.now.config, sent.config);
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
