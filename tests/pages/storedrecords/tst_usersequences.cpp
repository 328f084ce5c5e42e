// The users and groups of the server's own user database through the real
// window, in generated sequences of row actions against a plain model
// (RowSequence.h): a stored database (up to a few hundred users and groups,
// any ids among them the server's own accounts, temporary ids and shared
// ones, names equal but for letter case, names and descriptions around
// their field's limit and past 32 767 characters, member lists in any order
// with repetitions and names of users that are gone) is loaded, then Add of
// a user or a group (names free, taken in another letter case, padded,
// refused; OK or Cancel), Edit (changed, untouched, cancelled; a group's
// members added through the picker and removed in its table; part of a
// description edited with the keys), Rename (a user's groups follow it;
// part of the name edited with the keys), Set password, Delete and Refresh
// run in any order, each on a row it selects or on the row the previous
// action left selected. After each, what the console would send equals the
// model row by row, the rows selected are the model's, and at the end Save
// sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_usersequences

#include "SequenceTestSupport.h"
#include "SingleSelectionCheck.h"

#include "RecordGenerators.h"
#include "UsersTabRename.h"
#include "ConversionNormalisations.h"

#include "main/MainStandin.h"

#include "QuorvaneService.h"

#include "QDataConversions.h"
#include "qvumgroup.h"
#include "qvumgroupstab.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumusergroupselection.h"
#include "qvumuserpassword.h"
#include "qvumuserstab.h"
#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <set>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using veltrano::gui::qvumUserGroupSelectionDialog;
using veltrano::gui::qvusermanagement::qvumGroup;
using veltrano::gui::qvusermanagement::qvumRename;
using veltrano::gui::qvusermanagement::qvumUser;
using veltrano::gui::qvusermanagement::qvumUserPassword;
using veltrano::gui::usermanagement::QvumUsersTab;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVGroupModel;
using veltrano::user::management::QQVGroupPtr;
using veltrano::user::management::QQVUser;
using veltrano::user::management::QQVUserModel;
using veltrano::user::management::QQVUserPtr;

namespace {

namespace common = veltrano::thrift::common;
using User = common::QVUser;
using Group = common::QVGroup;

QString fromWire(const std::string& text)
{
    return veltrano::data::fromWireText(text);
}

std::string toWire(const QString& text)
{
    return veltrano::data::toWireText(text);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool deleted(std::int64_t marker)
{
    return marker == -1;
}

// The server's own accounts (ids 0 to 999, read unsigned) stay; ids from
// -1001 to -1 are the console's for entries not saved yet.
bool protectedId(std::int32_t id)
{
    return static_cast<std::uint32_t>(id) <= 999u;
}

bool temporaryId(std::int32_t id)
{
    return id >= -1001 && id <= -1;
}

// A group as the model holds it: the record with its members as loaded
// (none for a new group), and its members now.
struct GroupRow {
    Group record;
    bool loaded = false;
    std::set<QString> members;
    // Made by Add since the load.
    bool added = false;
};

// What Save sends of a group: the members as the server sent them while
// they are the same ones, else each once, in ascending order.
Group sentGroup(const GroupRow& row)
{
    Group sent = row.record;
    std::set<QString> asLoaded;
    for (const std::string& member : row.record.groupUsers)
        asLoaded.insert(fromWire(member));
    if (!row.loaded || asLoaded != row.members) {
        std::vector<std::string> members;
        for (const QString& member : row.members)
            members.push_back(toWire(member));
        sent.__set_groupUsers(members);
    }
    return sent;
}

std::vector<Group> sentGroups(const std::vector<GroupRow>& rows)
{
    std::vector<Group> sent;
    for (const GroupRow& row : rows)
        sent.push_back(sentGroup(row));
    return sent;
}

// What the user database sends: its users and groups in the cache's order,
// markers (and passwords) included.
struct UserDbState {
    std::vector<User> users;
    // For each user: made by Add since the load.
    std::vector<bool> addedUsers;
    std::vector<GroupRow> groups;
    // The user and the group row selected as the previous action left them
    // (a place in `users` or `groups`, kNoneSelected or kSelectionUnknown);
    // not part of what the console sends.
    long userSelected = kSelectionUnknown;
    long groupSelected = kSelectionUnknown;
    bool operator==(const UserDbState& o) const
    {
        return users == o.users && sentGroups(groups) == sentGroups(o.groups);
    }
};

using UserDbModel = Model<UserDbState>;

// The row of a list an action acts on: one it selects (`row`), or the one
// the previous action left selected (`asLeft`).
struct Target {
    bool asLeft = false;
    std::size_t row = 0;
    std::size_t in(long selected) const { return asLeft ? std::size_t(selected) : row; }
    std::string text() const { return asLeft ? std::string("the row left selected") : "row " + std::to_string(row + 1); }
};

// A target among `shown` rows: the row left selected half the time when
// there is one.
Target drawTarget(long selected, const std::vector<std::size_t>& shown)
{
    Target t;
    t.asLeft = selected >= 0 && *rc::gen::weightedElement<bool>({{1, true}, {1, false}});
    if (!t.asLeft)
        t.row = *rc::gen::elementOf(shown);
    return t;
}

std::vector<std::size_t> shownGroups(const std::vector<GroupRow>& rows)
{
    return indexesWhere<GroupRow>(rows, [](const GroupRow& g) { return !deleted(g.record.lastUpdated); });
}

bool groupShown(const std::vector<GroupRow>& rows, std::size_t row)
{
    return row < rows.size() && !deleted(rows[row].record.lastUpdated);
}

bool userTargetValid(const UserDbState& s, const Target& t)
{
    if (t.asLeft && s.userSelected < 0)
        return false;
    return allShown(s.users, {t.in(s.userSelected)});
}

bool groupTargetValid(const UserDbState& s, const Target& t)
{
    if (t.asLeft && s.groupSelected < 0)
        return false;
    return groupShown(s.groups, t.in(s.groupSelected));
}

// ---------------------------------------------------------------------------
// The rules of the names, the members and the ids, in the model's terms.

const char kForbidden[] = "/*@:=[]?|\\\"<+>;";

// The longest name and description typed into the editors.
constexpr int kNameLimit = 256;
constexpr int kDescriptionLimit = 256;

// A user or a group not marked deleted has the name, ignoring letter case.
bool nameTaken(const UserDbState& s, const QString& name)
{
    for (const User& u : s.users) {
        if (!deleted(u.lastUpdated) && sameName(fromWire(u.name), name))
            return true;
    }
    for (const GroupRow& g : s.groups) {
        if (!deleted(g.record.lastUpdated) && sameName(fromWire(g.record.name), name))
            return true;
    }
    return false;
}

// Whether the name dialogs take a typed name (stored without the blanks
// around it): no forbidden character in the name as the server receives it
// (a character cut in half by a field's limit goes as '?').
bool nameAccepted(const UserDbState& s, const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || nameTaken(s, name) || name.endsWith(QLatin1Char('.')))
        return false;
    return toWire(name).find_first_of(kForbidden) == std::string::npos;
}

// The first user not marked deleted with the name, ignoring letter case.
const User* userNamed(const UserDbState& s, const QString& name)
{
    for (const User& u : s.users) {
        if (!deleted(u.lastUpdated) && sameName(fromWire(u.name), name))
            return &u;
    }
    return nullptr;
}

// The next temporary id: one more than the largest in use (-1001 when
// none is); once -1 is taken, the largest one free.
template <typename Rows, typename IdOf>
std::int32_t nextTemporaryId(const Rows& rows, IdOf idOf)
{
    std::set<std::int32_t> used;
    for (const auto& row : rows) {
        if (temporaryId(idOf(row)))
            used.insert(idOf(row));
    }
    if (used.empty())
        return -1001;
    if (*used.rbegin() < -1)
        return *used.rbegin() + 1;
    for (std::int32_t id = -2; id >= -1001; --id) {
        if (!used.count(id))
            return id;
    }
    return -1001;
}

// Member changes: only an actual change marks the group.
void addMember(GroupRow& g, const QString& name)
{
    if (g.members.insert(name).second)
        g.record.__set_lastUpdated(0);
}

void removeMember(GroupRow& g, const QString& name)
{
    if (g.members.erase(name) > 0)
        g.record.__set_lastUpdated(0);
}

// Every member name that stands for the user, in every group not marked
// deleted, goes.
void dropMemberships(UserDbState& s, const QString& userName)
{
    for (GroupRow& g : s.groups) {
        if (deleted(g.record.lastUpdated))
            continue;
        const std::set<QString> members = g.members;
        for (const QString& member : members) {
            if (sameName(member, userName))
                removeMember(g, member);
        }
    }
}

// A renamed user keeps its groups: every member name that stands for the
// old name becomes the new one.
void renameMemberships(UserDbState& s, const QString& oldName, const QString& newName)
{
    for (GroupRow& g : s.groups) {
        if (deleted(g.record.lastUpdated))
            continue;
        bool member = false;
        const std::set<QString> members = g.members;
        for (const QString& name : members) {
            if (sameName(name, oldName)) {
                removeMember(g, name);
                member = true;
            }
        }
        if (member)
            addMember(g, newName);
    }
}

// The users a group's member table lists: for each member name in order
// the user it names, when there is one.
std::vector<const User*> listedMembers(const UserDbState& s, const std::set<QString>& members)
{
    std::vector<const User*> listed;
    for (const QString& member : members) {
        if (const User* u = userNamed(s, member))
            listed.push_back(u);
    }
    return listed;
}

// ---------------------------------------------------------------------------
// Names as an administrator types them, and as a server stores them.

const char* const kNames[] = {"anna",          "Bob",       "carol",
                              "J\xc3\xbcrgen", "\xc3\x84rger", "\xc3\xa4rger",
                              "Zo\xc3\xab",    "dave.smith", "eve-2",
                              "Frank Meier",   "gast",      "ADMIN"};

// A name the picker can be given as typed: letters, digits, blanks inside,
// full stops and hyphens.
bool pickable(const QString& name)
{
    if (name.isEmpty() || name != name.trimmed())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-');
    });
}

// A typed name: taken from the pool, from a listed user or group (row
// `row` of all users, then all groups) in a letter case, or fixed.
struct TypedName {
    int kind = 0; // 0 as given, 1 a listed row's name
    std::string text;
    std::size_t row = 0;
    int form = 0; // 0 as it is, 1 upper case, 2 lower case, 3 padded
    std::string describe() const
    {
        static const char* const forms[] = {"", " in upper case", " in lower case", " padded"};
        return kind == 0 ? "\"" + text + "\"" : "the name of account " + std::to_string(row + 1) + forms[form];
    }
    bool valid(const UserDbState& s) const { return kind == 0 || row < s.users.size() + s.groups.size(); }
    // What a field with the limit `limit` holds once the name is set on it.
    QString typedInto(const UserDbState& s, int limit) const { return typed(s).left(limit); }
    QString typed(const UserDbState& s) const
    {
        if (kind == 0)
            return QString::fromStdString(text);
        const QString name = fromWire(row < s.users.size() ? s.users[row].name : s.groups[row - s.users.size()].record.name);
        switch (form) {
        case 1: return name.toUpper();
        case 2: return name.toLower();
        case 3: return QStringLiteral("  ") + name + QLatin1Char(' ');
        default: return name;
        }
    }
};

rc::Gen<TypedName> typedName(const UserDbState& s)
{
    const std::size_t accounts = s.users.size() + s.groups.size();
    return rc::gen::exec([accounts] {
        TypedName t;
        const int choice = *rc::gen::weightedElement<int>({{3, 0}, {3, 1}, {2, 2}, {int(accounts > 0) * 3, 3}});
        switch (choice) {
        case 0: t.text = *rc::gen::elementOf(std::vector<std::string>(std::begin(kNames), std::end(kNames))); break;
        case 1:
            t.text = *rc::gen::map(rc::gen::inRange(0, 1000), [](int n) { return "new user " + std::to_string(n); });
            break;
        case 2:
            t.text = *rc::gen::element<std::string>("bad/name", "name.", "", "   ", "a;b", "  anna ", "x@y");
            break;
        default:
            t.kind = 1;
            t.row = anyBelow(accounts);
            t.form = *rc::gen::inRange(0, 4);
        }
        return t;
    });
}

// `name` made unique among the names `taken` in ASCII letter case (as a
// server keeps them), numbered with `index` where it is not.
std::string uniqueName(std::string name, std::set<std::string>& taken, std::size_t index)
{
    if (name.empty())
        name = "n" + std::to_string(index);
    std::string lower = name;
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (!taken.insert(lower).second) {
        name += "-" + std::to_string(index);
        lower += "-" + std::to_string(index);
        taken.insert(lower);
    }
    return name;
}

// A name a server stores: from the pool, numbered, or generated, as long
// as a server takes it (not empty, no forbidden character, no name twice
// in ASCII letter case among users and groups). Now and then a pool name
// with a blank or a no-break space before or after it, which the dialogs
// would trim from a typed one.
std::string storedName(std::set<std::string>& taken, std::size_t index)
{
    const std::vector<std::string> pool(std::begin(kNames), std::end(kNames));
    std::string name = *rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::elementOf(pool)},
        {2, rc::gen::map(rc::gen::inRange(0, 100000), [](int n) { return "u" + std::to_string(n); })},
        {1, gen::text(40)},
        {1, rc::gen::map(rc::gen::pair(rc::gen::elementOf(pool), rc::gen::inRange(0, 3)),
                         [](const std::pair<std::string, int>& p) {
                             static const char* const noBreak = "\xc2\xa0";
                             return p.second == 0 ? p.first + noBreak : p.second == 1 ? " " + p.first : p.first + " ";
                         })},
    });
    if (name.find_first_of(kForbidden) != std::string::npos)
        name.clear();
    return uniqueName(name, taken, index);
}

// A name around its field's limit or past the longest text a field edits
// in place, as a server takes it (as storedName).
std::string edgeName(std::set<std::string>& taken, std::size_t index)
{
    std::string name = *gen::edgeText(kNameLimit);
    // The forbidden characters are ASCII: never a byte of a longer one.
    for (char& c : name) {
        if (c != 0 && std::strchr(kForbidden, c))
            c = 'x';
    }
    return uniqueName(name, taken, index);
}

// Ids a server may hand out: any, its own accounts and the console's
// temporary range among them.
std::int32_t storedId(std::int32_t generated)
{
    return *rc::gen::weightedOneOf<std::int32_t>({
        {3, rc::gen::just(generated)},
        {1, rc::gen::element<std::int32_t>(-1001, -1000, -2, -1, 2, 999, 1000, 1001)},
    });
}

// One pick in a group's member picker: accounts typed by row (users of the
// model, in a form the picker reads), or a name nobody has.
struct PickedName {
    std::size_t row = 0;
    int form = 0; // 0 as stored, 1 upper case, 2 lower case, 3 "NETBIOS\name", 4 "name@netbios", 5 unknown
    std::string describe() const
    {
        static const char* const forms[] = {"", " in upper case", " in lower case", " with the domain before",
                                            " with the domain after"};
        return form == 5 ? std::string("an unknown name") : "user " + std::to_string(row + 1) + forms[form];
    }
};

// What is done in a group dialog: picks (each a few names), member rows
// removed, the description, then OK or Cancel.
struct GroupEdit {
    std::vector<std::vector<PickedName>> picks;
    std::vector<std::size_t> removed; // rows of the member table, modulo its length
    bool typeDescription = false;
    std::string description;
    bool ok = true;

    std::string describe() const
    {
        std::string text;
        for (const auto& pick : picks) {
            text += ", pick";
            for (const PickedName& p : pick)
                text += " " + p.describe() + ";";
        }
        if (!removed.empty())
            text += ", member rows " + rowsText(removed) + " removed";
        if (typeDescription)
            text += ", description \"" + description + "\"";
        return text + (ok ? ", OK" : ", Cancel");
    }
};

rc::Gen<GroupEdit> groupEdit(bool untouchedAllowed)
{
    return rc::gen::exec([untouchedAllowed] {
        GroupEdit e;
        const int picks = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
        for (int i = 0; i < picks; ++i) {
            std::vector<PickedName> pick;
            const int names = *rc::gen::weightedElement<int>({{3, 1}, {1, 2}});
            for (int n = 0; n < names; ++n) {
                PickedName p;
                p.row = anyBelow<std::size_t>(400);
                p.form = *rc::gen::weightedElement<int>({{3, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
                pick.push_back(p);
            }
            e.picks.push_back(pick);
        }
        if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}})) {
            e.removed.push_back(anyBelow<std::size_t>(64));
            if (*rc::gen::arbitrary<bool>())
                e.removed.push_back(anyBelow<std::size_t>(64));
        }
        e.typeDescription = !untouchedAllowed || *rc::gen::arbitrary<bool>();
        if (e.typeDescription)
            e.description = *rc::gen::element<std::string>("", "Vertrieb", "Z\xc3\xbcrich B\xc3\xbcro", "<b>x</b>");
        e.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
        return e;
    });
}

// The text a pick types for a picked name, and whether it names a user the
// picker finds.
QString pickedText(const UserDbState& s, const PickedName& p, const QString& netBios)
{
    if (p.form == 5 || p.row >= s.users.size())
        return QStringLiteral("nobody-at-all");
    const QString name = fromWire(s.users[p.row].name);
    switch (p.form) {
    case 1: return name.toUpper();
    case 2: return name.toLower();
    case 3: return netBios.toLower() + QLatin1Char('\\') + name;
    case 4: return name + QLatin1Char('@') + netBios;
    default: return name;
    }
}

// The account part of what a pick typed (the domain of the qualified forms
// is the database's own).
QString pickedAccount(const UserDbState& s, const PickedName& p, const QString& netBios)
{
    const QString typed = pickedText(s, p, netBios);
    if (p.form == 3)
        return typed.mid(typed.indexOf(QLatin1Char('\\')) + 1);
    if (p.form == 4)
        return typed.left(typed.lastIndexOf(QLatin1Char('@')));
    return typed;
}

// Whether a pick can be typed as drawn (a name the picker reads as one).
bool pickTypable(const UserDbState& s, const PickedName& p)
{
    return p.form == 5 || (p.row < s.users.size() && pickable(fromWire(s.users[p.row].name)));
}

// The member set a group dialog leaves on its scratch group (which the
// member changes mark changed), given the cache of the model.
void applyMemberChanges(const UserDbState& s, const GroupEdit& e, const QString& netBios, GroupRow& scratch)
{
    for (const auto& pick : e.picks) {
        std::vector<QString> found;
        for (const PickedName& p : pick) {
            const User* u = userNamed(s, pickedAccount(s, p, netBios));
            if (!u)
                break;
            found.push_back(fromWire(u->name));
        }
        // A pick with a name the picker does not find is cancelled.
        if (found.size() != pick.size())
            continue;
        for (const QString& name : found)
            addMember(scratch, name);
    }
    const std::vector<const User*> listed = listedMembers(s, scratch.members);
    if (listed.empty() || e.removed.empty())
        return;
    std::set<const User*> chosen;
    for (std::size_t r : e.removed)
        chosen.insert(listed[r % listed.size()]);
    for (const User* u : chosen) {
        const std::set<QString> members = scratch.members;
        for (const QString& member : members) {
            if (sameName(member, fromWire(u->name)))
                removeMember(scratch, member);
        }
    }
}

bool groupsDiffer(const GroupRow& a, const GroupRow& b)
{
    return a.record.lastUpdated != b.record.lastUpdated || a.record.gid != b.record.gid || a.record.name != b.record.name
        || a.record.description != b.record.description || a.members != b.members;
}

QLineEdit* field(QWidget* d, const char* name)
{
    auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(name));
    RC_ASSERT(edit != nullptr);
    return edit;
}

// Presses OK when `ok` and the model says the dialog takes the input (OK
// must be on exactly then), else Cancel.
void finish(QWidget* d, const char* boxName, bool ok, bool takes, const std::string& what)
{
    auto* box = d->findChild<QDialogButtonBox*>(QString::fromLatin1(boxName));
    RC_ASSERT(box != nullptr);
    QPushButton* okButton = box->button(QDialogButtonBox::Ok);
    if (okButton->isEnabled() != takes) {
        QString reasons;
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (label->objectName().contains(QLatin1String("Error")) && label->isVisible())
                reasons += QLatin1Char(' ') + label->text();
        }
        RC_FAIL(what + ": OK is " + (takes ? "off" : "on") + ", though the input is " + (takes ? "fine" : "refused")
                + "; the dialog says:" + reasons.toStdString());
    }
    box->button(ok && takes ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

} // namespace

// The user-management page's users and groups for the row sequences of a
// test program's session.
class UserDbList
{
public:
    explicit UserDbList(Session& session)
        : m_session(session)
    {
        list.name = "users and groups";
        list.actions = {addUser(),
                        editUser(),
                        descriptionInPart<qvumUser>(userDescriptions()),
                        renameUser(),
                        renameInPart(),
                        setPassword(),
                        deleteUser(),
                        addGroup(),
                        editGroup(),
                        descriptionInPart<qvumGroup>(groupDescriptions()),
                        deleteGroup()};
        // A reload brings new records: the selections, kept on their
        // records, have none to stay on.
        list.reloaded = [](UserDbState& reloaded, const UserDbState&) {
            reloaded.userSelected = kNoneSelected;
            reloaded.groupSelected = kNoneSelected;
        };
        list.check = [this](Session&, const UserDbModel& m, const std::string& after) {
            expectSingleSelection(view("usersView"), QQVUserModel::EntryRole, ctx()->qvumUsers(), m.now.userSelected,
                                  {button("usersEditButton"), button("usersResetPasswordButton")}, "user",
                                  m.now.userSelected >= 0 ? m.now.users[std::size_t(m.now.userSelected)].name : "",
                                  after);
            expectSingleSelection(view("groupsView"), QQVGroupModel::EntryRole, ctx()->qvumGroups(),
                                  m.now.groupSelected, {button("groupsEditButton")}, "group",
                                  m.now.groupSelected >= 0
                                      ? m.now.groups[std::size_t(m.now.groupSelected)].record.name
                                      : "",
                                  after);
            expectRows(after + ": users", m.now.users, QQVUser::toThriftList(ctx()->qvumUsers()));
            expectRows(after + ": groups", sentGroups(m.now.groups), QQVGroup::toThriftList(ctx()->qvumGroups()));
        };
        list.saved = [this](Session& s, const UserDbModel& m) {
            const auto calls = s.save("qv:saveUserDatabase");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveUserDatabase_args>(calls.back());
            expectRows("Save: users", m.now.users, sent.config.users);
            expectRows("Save: groups", sentGroups(m.now.groups), sent.config.groups);
            expectRecord("Save: domain", m_stored.domain, sent.config.domain);
            RC_ASSERT(!sent.resetAllData);
        };
    }

    RowList<UserDbState> list;

private:
    Session& m_session;
    common::QVUserDatabase m_stored;

    QvumUsersTab* usersTab() { return m_session.window().page<QvumUsersTab>(); }
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }

    void selectUserTarget(const UserDbModel&, const Target& t, int sortColumn)
    {
        if (t.asLeft) {
            // The sort may change; the selection stays on its user.
            if (sortColumn > 0)
                view("usersView")->sortByColumn(sortColumn, sortColumn % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
        selectEntry("usersView", ctx()->qvumUsers(), QQVUserModel::EntryRole, t.row, sortColumn);
    }

    void selectGroupTarget(const UserDbModel& m, const Target& t, int sortColumn)
    {
        if (t.asLeft) {
            if (sortColumn > 0)
                view("groupsView")->sortByColumn(sortColumn, sortColumn % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
        RC_ASSERT(t.row < m.now.groups.size());
        selectEntry("groupsView", ctx()->qvumGroups(), QQVGroupModel::EntryRole, t.row, sortColumn);
    }

    // Edit of the selected row: its button, or Return on the list.
    void pressEdit(const char* viewName, const char* buttonName, bool byKey)
    {
        if (byKey)
            QTest::keyClick(m_session.widget<QTableView>(viewName), Qt::Key_Return);
        else
            m_session.widget<QPushButton>(buttonName)->click();
    }
    QTableView* view(const char* name) { return m_session.widget<QTableView>(name); }
    QString netBios() const { return fromWire(m_stored.domain.netBiosName); }

    // Selects the view's row that shows the cache's entry `row`, under any
    // sort of the view.
    template <typename Ptr>
    void selectEntry(const char* viewName, const QList<Ptr>& cached, int role, std::size_t row, int sortColumn)
    {
        RC_ASSERT(row < std::size_t(cached.size()));
        QTableView* v = view(viewName);
        if (sortColumn > 0)
            v->sortByColumn(sortColumn, sortColumn % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        Session::selectRows(v, Session::rowsShowing(v, role, QList<Ptr>{cached.at(int(row))}));
    }

public:
    // Draws a stored database of up to `maxRows` accounts, puts it into the
    // stand-in and loads it through the window.
    UserDbState generateAndLoad(int maxRows)
    {
        common::QVDomain domain;
        domain.__set_netBiosName(*rc::gen::element<std::string>("QUORVANE", "LAB", "Z\xc3\xbcrich-1"));
        domain.__set_dnsName(*rc::gen::element<std::string>("quorvane.lab", "lab.local"));
        domain.__set_lastUpdated(*gen::marker(gen::Marker::Stored));
        auto users = *rc::gen::resize(kFullSize, gen::listOf(gen::qvUser(gen::Marker::Stored), maxRows / 2));
        auto groups = *rc::gen::resize(kFullSize, gen::listOf(gen::qvGroup(gen::Marker::Stored), maxRows / 4));
        std::set<std::string> taken;
        std::size_t index = 0;
        // The names and descriptions of some accounts (a few dozen at most)
        // around their field's limit or past the longest text a field edits
        // in place, as often as short ones.
        int edgeTexts = 0;
        const auto atEdge = [&edgeTexts](int often) {
            if (edgeTexts >= 24 || !*rc::gen::weightedElement<bool>({{1, true}, {std::size_t(often), false}}))
                return false;
            ++edgeTexts;
            return true;
        };
        for (User& u : users) {
            u.__set_uid(storedId(u.uid));
            u.__set_name(atEdge(7) ? edgeName(taken, index++) : storedName(taken, index++));
            if (atEdge(2))
                u.__set_description(*gen::edgeText(kDescriptionLimit));
            // The server keeps passwords to itself.
            u.__set_passwordSet(false);
            u.__set_password("");
        }
        for (Group& g : groups) {
            g.__set_gid(storedId(g.gid));
            g.__set_name(atEdge(7) ? edgeName(taken, index++) : storedName(taken, index++));
            if (atEdge(2))
                g.__set_description(*gen::edgeText(kDescriptionLimit));
            // Members: the generated names, and users' names in any case.
            std::vector<std::string> members = g.groupUsers;
            const int more = users.empty() ? 0 : *rc::gen::inRange(0, 6);
            for (int i = 0; i < more; ++i) {
                const QString name = fromWire(users[anyBelow(users.size())].name);
                const int form = *rc::gen::inRange(0, 3);
                members.insert(members.begin() + std::ptrdiff_t(anyBelow(members.size() + 1)),
                               toWire(form == 1 ? name.toUpper() : form == 2 ? name.toLower() : name));
            }
            g.__set_groupUsers(members);
        }
        // Now and then the users' group, which every new user joins.
        if (!groups.empty() && *rc::gen::arbitrary<bool>())
            groups[anyBelow(groups.size())].__set_gid(2);
        m_stored = common::QVUserDatabase();
        m_stored.__set_domain(domain);
        m_stored.__set_users(users);
        m_stored.__set_groups(groups);
        m_session.service<quorvane::standin::MainStandin>("qv").setUserDatabase(m_stored);
        m_session.load();
        UserDbState state{normalisedList(users), std::vector<bool>(users.size(), false), {}};
        for (const Group& g : groups) {
            GroupRow row{normalised(g), true, {}};
            for (const std::string& member : g.groupUsers)
                row.members.insert(fromWire(member));
            state.groups.push_back(row);
        }
        return state;
    }

    // -----------------------------------------------------------------------
    // Descriptions edited in part

    // The accounts of one list as a description edited in part meets them:
    // the list's rows, its selection, the editor's fields and the stored
    // description of a row.
    struct DescriptionList {
        const char* kind; // "user", "group"
        const char* view;
        const char* editButton;
        const char* field;
        const char* buttonBox;
        long UserDbState::*selected;
        std::function<std::vector<std::size_t>(const UserDbState&)> shown;
        std::function<bool(const UserDbState&, const Target&)> targetValid;
        std::function<std::string&(UserDbState&, std::size_t)> description;
        std::function<void(UserDbState&, std::size_t)> markEdited;
        std::function<void(const UserDbModel&, const Target&)> select;
    };

    DescriptionList userDescriptions()
    {
        return {"user",
                "usersView",
                "usersEditButton",
                "qvumUserDescriptionLineEdit",
                "qvumUserButtonBox",
                &UserDbState::userSelected,
                [](const UserDbState& s) { return shownRows(s.users); },
                userTargetValid,
                [](UserDbState& s, std::size_t row) -> std::string& { return s.users[row].description; },
                [](UserDbState& s, std::size_t row) { s.users[row].__set_lastUpdated(0); },
                [this](const UserDbModel& m, const Target& t) { selectUserTarget(m, t, 0); }};
    }

    DescriptionList groupDescriptions()
    {
        return {"group",
                "groupsView",
                "groupsEditButton",
                "qvumGroupDescriptionLineEdit",
                "qvumGroupButtonBox",
                &UserDbState::groupSelected,
                [](const UserDbState& s) { return shownGroups(s.groups); },
                groupTargetValid,
                [](UserDbState& s, std::size_t row) -> std::string& { return s.groups[row].record.description; },
                [](UserDbState& s, std::size_t row) { s.groups[row].record.__set_lastUpdated(0); },
                [this](const UserDbModel& m, const Target& t) { selectGroupTarget(m, t, 0); }};
    }

    // Part of an account's description edited with the keys (End and
    // Backspace, a character typed in the middle, a paste over a selection)
    // in the editor opened on the row selected or left selected (its button
    // or Return); OK or Cancel. The edited row stays selected.
    template <class Dialog>
    Action<UserDbState> descriptionInPart(const DescriptionList& accounts)
    {
        return {std::string("Edit ") + accounts.kind + " description in part", 2,
                [accounts](const UserDbModel& m) { return !accounts.shown(m.now).empty(); },
                [this, accounts](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.*accounts.selected, accounts.shown(m.now));
                    const TextEdit edit = *textEdit();
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    Step<UserDbState> step;
                    const std::string what = std::string("Edit ") + accounts.kind + " in " + target.text()
                        + (byKey ? " (Return)" : " (button)") + ", description: " + describe(edit)
                        + (ok ? ", OK" : ", Cancel");
                    step.text = what;
                    step.valid = [accounts, target](const UserDbModel& m) { return accounts.targetValid(m.now, target); };
                    step.change = [accounts, target, edit, ok](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.*accounts.selected);
                        m.now.*accounts.selected = long(row);
                        std::string& description = accounts.description(m.now, row);
                        const QString stored = fromWire(description);
                        const QString edited = editedText(edit, stored, kDescriptionLimit);
                        if (!ok || edited == stored)
                            return;
                        description = toWire(edited);
                        accounts.markEdited(m.now, row);
                    };
                    step.act = [this, accounts, target, edit, ok, byKey, what](const UserDbModel& m, Session& s) {
                        UserDbState now = m.now;
                        const QString stored = fromWire(accounts.description(now, target.in(now.*accounts.selected)));
                        accounts.select(m, target);
                        s.throughDialog<Dialog>(what, [&] { pressEdit(accounts.view, accounts.editButton, byKey); },
                                                [&](Dialog* d) {
                                                    performEdit(field(d, accounts.field), edit, stored);
                                                    finish(d, accounts.buttonBox, ok, true, what);
                                                });
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Users

    Action<UserDbState> addUser()
    {
        return {"Add user", 3, nullptr, [this](const UserDbModel& m) {
                    const TypedName name = *typedName(m.now);
                    const std::string description = *rc::gen::element<std::string>("", "Buchhaltung", "  x  ");
                    const std::string password = *rc::gen::element<std::string>("S3cret!", " blank ", "p\xc3\xa4ss");
                    // 0 the same confirmation, 1 one in another letter case, 2 none.
                    const int confirm = *rc::gen::weightedElement<int>({{5, 0}, {1, 1}, {1, 2}});
                    const bool disabled = *rc::gen::weightedElement<bool>({{1, true}, {3, false}});
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<UserDbState> step;
                    const std::string what = "Add user " + name.describe() + (confirm == 0 ? "" : ", password not confirmed")
                        + (disabled ? ", disabled" : "") + (ok ? ", OK" : ", Cancel");
                    step.text = what;
                    step.valid = [name](const UserDbModel& m) { return name.valid(m.now); };
                    const auto takes = [name, confirm](const UserDbState& s) {
                        return confirm == 0 && nameAccepted(s, name.typedInto(s, kNameLimit));
                    };
                    step.change = [=](UserDbModel& m) {
                        if (!ok || !takes(m.now))
                            return;
                        const QString stored = name.typedInto(m.now, kNameLimit).trimmed();
                        User u;
                        u.__set_uid(nextTemporaryId(m.now.users, [](const User& x) { return x.uid; }));
                        u.__set_lastUpdated(0);
                        u.__set_disabled(disabled);
                        u.__set_name(toWire(stored));
                        u.__set_description(description);
                        u.__set_passwordSet(true);
                        u.__set_password(password);
                        // A new user starts without the memberships its
                        // name had, and joins the users' group.
                        dropMemberships(m.now, stored);
                        m.now.users.push_back(u);
                        m.now.addedUsers.push_back(true);
                        for (GroupRow& g : m.now.groups) {
                            if (g.record.gid == 2) {
                                addMember(g, stored);
                                break;
                            }
                        }
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        const QString typed = name.typed(m.now);
                        const bool accepted = takes(m.now);
                        s.throughDialog<qvumUser>(what, [this] { m_session.widget<QPushButton>("usersAddButton")->click(); },
                                                  [&](qvumUser* d) {
                                                      field(d, "qvumUserNameLineEdit")->setText(typed);
                                                      field(d, "qvumUserDescriptionLineEdit")
                                                          ->setText(QString::fromStdString(description));
                                                      const QString pw = QString::fromStdString(password);
                                                      field(d, "qvumUserPasswordLineEdit")->setText(pw);
                                                      if (confirm != 2)
                                                          field(d, "qvumUserPassword2LineEdit")
                                                              ->setText(confirm == 0 ? pw : pw.toUpper());
                                                      d->findChild<QCheckBox*>(QStringLiteral("qvumUserDisabledCheckBox"))
                                                          ->setChecked(disabled);
                                                      finish(d, "qvumUserButtonBox", ok, accepted, what);
                                                  });
                    };
                    return step;
                }};
    }

    Action<UserDbState> editUser()
    {
        return {"Edit user", 3, [](const UserDbModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.userSelected, shownRows(m.now.users));
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typeDescription = kind != 0 && *rc::gen::arbitrary<bool>();
                    const bool toggle = kind != 0 && (!typeDescription || *rc::gen::arbitrary<bool>());
                    const std::string description =
                        typeDescription ? *rc::gen::element<std::string>("", "Vertrieb", "K\xc3\xb6ln") : std::string();
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    Step<UserDbState> step;
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    const std::string what = "Edit user in " + target.text()
                        + (byKey ? " (Return)" : " (button)") + (kind == 0 ? std::string(", OK untouched") : kind == 2 ? ", cancelled" : "")
                        + (typeDescription ? ", description \"" + description + "\"" : "")
                        + (toggle ? ", disabled toggled" : "");
                    step.text = what;
                    step.valid = [target](const UserDbModel& m) { return userTargetValid(m.now, target); };
                    step.change = [=](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.userSelected);
                        m.now.userSelected = long(row);
                        if (kind != 1)
                            return;
                        User& u = m.now.users[row];
                        User edited = u;
                        if (typeDescription)
                            edited.__set_description(description);
                        if (toggle)
                            edited.__set_disabled(!u.disabled);
                        if (!(edited == u)) {
                            edited.__set_lastUpdated(0);
                            u = edited;
                        }
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        selectUserTarget(m, target, sortColumn);
                        s.throughDialog<qvumUser>(what, [this, byKey] { pressEdit("usersView", "usersEditButton", byKey); }, [&](qvumUser* d) {
                            if (typeDescription)
                                field(d, "qvumUserDescriptionLineEdit")->setText(QString::fromStdString(description));
                            if (toggle) {
                                auto* box = d->findChild<QCheckBox*>(QStringLiteral("qvumUserDisabledCheckBox"));
                                box->setChecked(!box->isChecked());
                            }
                            finish(d, "qvumUserButtonBox", kind != 2, true, what);
                        });
                    };
                    return step;
                }};
    }

    Action<UserDbState> setPassword()
    {
        return {"Set password", 2, [](const UserDbModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.userSelected, shownRows(m.now.users));
                    const std::string password = *rc::gen::element<std::string>("N3w-Secret", " blank ", "\xc3\xa4\xc3\xb6");
                    const bool confirmed = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<UserDbState> step;
                    const std::string what = "Set password of " + target.text()
                        + (confirmed ? "" : ", confirmation in another letter case") + (ok ? ", OK" : ", Cancel");
                    step.text = what;
                    step.valid = [target](const UserDbModel& m) { return userTargetValid(m.now, target); };
                    step.change = [=](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.userSelected);
                        m.now.userSelected = long(row);
                        if (!ok || !confirmed)
                            return;
                        User& u = m.now.users[row];
                        u.__set_password(password);
                        u.__set_passwordSet(true);
                        u.__set_lastUpdated(0);
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        selectUserTarget(m, target, 0);
                        s.throughDialog<qvumUserPassword>(
                            what, [this] { m_session.widget<QPushButton>("usersResetPasswordButton")->click(); }, [&](qvumUserPassword* d) {
                                const QString pw = QString::fromStdString(password);
                                field(d, "qvumUserPasswordLineEdit")->setText(pw);
                                field(d, "qvumUserPassword2LineEdit")->setText(confirmed ? pw : pw.toUpper());
                                finish(d, "qvumUserPasswordButtonBox", ok, confirmed, what);
                            });
                    };
                    return step;
                }};
    }

    Action<UserDbState> deleteUser()
    {
        return {"Delete user", 3, [](const UserDbModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.userSelected, shownRows(m.now.users));
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    Step<UserDbState> step;
                    const std::string what = "Delete user in " + target.text() + (byKey ? " (Delete)" : " (button)");
                    step.text = what;
                    step.valid = [target](const UserDbModel& m) { return userTargetValid(m.now, target); };
                    step.change = [target](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.userSelected);
                        User& u = m.now.users[row];
                        // A built-in user stays, and so does the selection on it.
                        m.now.userSelected = protectedId(u.uid) ? long(row) : kNoneSelected;
                        if (protectedId(u.uid))
                            return;
                        const QString name = fromWire(u.name);
                        if (m.now.addedUsers[row]) {
                            // Not saved yet: it leaves the list, and its
                            // name every group.
                            m.now.users.erase(m.now.users.begin() + std::ptrdiff_t(row));
                            m.now.addedUsers.erase(m.now.addedUsers.begin() + std::ptrdiff_t(row));
                            for (GroupRow& g : m.now.groups) {
                                if (!deleted(g.record.lastUpdated))
                                    removeMember(g, name);
                            }
                            return;
                        }
                        dropMemberships(m.now, name);
                        u.__set_lastUpdated(-1);
                    };
                    step.act = [this, target, sortColumn, byKey](const UserDbModel& m, Session&) {
                        selectUserTarget(m, target, sortColumn);
                        if (byKey)
                            QTest::keyClick(view("usersView"), Qt::Key_Delete);
                        else
                            m_session.widget<QPushButton>("usersDeleteButton")->click();
                    };
                    return step;
                }};
    }

    // The limit of the rename dialog's name field, filled with the user's
    // stored name: the longer of the form's limit and that name.
    static int renameLimit(const User& u) { return std::max(kNameLimit, fromWire(u.name).size()); }

    // Whether the rename dialog opened on the name of the user in `row`
    // takes `typed`: OK stays off until the name field changes (`changed`)
    // and while it holds that name whole (given back by Undo, say), then the
    // name must be one the dialogs take.
    static bool renameTakes(const UserDbState& s, std::size_t row, const QString& typed, bool changed)
    {
        return changed && typed != fromWire(s.users[row].name) && nameAccepted(s, typed);
    }

    // The user in `row` renamed to `typed` when the rename dialog takes it
    // and OK is pressed; its groups follow it to the new name.
    static void renamed(UserDbState& s, std::size_t row, const QString& typed, bool changed, bool ok)
    {
        s.userSelected = long(row);
        if (!ok || !renameTakes(s, row, typed, changed))
            return;
        const QString newName = typed.trimmed();
        User& u = s.users[row];
        // Memberships an earlier holder of the new name left do not become
        // the user's.
        dropMemberships(s, newName);
        renameMemberships(s, fromWire(u.name), newName);
        u.__set_name(toWire(newName));
        u.__set_lastUpdated(0);
    }

    // Opens the rename dialog on the user row selected.
    void openRename() { UsersTabRename::start(usersTab()); }

    // Rename of a user (its groups follow it to the new name): a name typed
    // as in Add, then OK (taken only when the name is) or Cancel. Groups
    // offer no rename.
    Action<UserDbState> renameUser()
    {
        return {"Rename user", 2, [](const UserDbModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const UserDbModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.users));
                    const TypedName name = *typedName(m.now);
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    Step<UserDbState> step;
                    const std::string what =
                        "Rename user in row " + std::to_string(row + 1) + " to " + name.describe() + (ok ? ", OK" : ", Cancel");
                    step.text = what;
                    step.valid = [row, name](const UserDbModel& m) {
                        return name.valid(m.now) && allShown(m.now.users, {row});
                    };
                    // Typed over the stored name: the field changes when
                    // what it then holds differs.
                    const auto changes = [row, name](const UserDbState& s) {
                        return name.typedInto(s, renameLimit(s.users[row])) != fromWire(s.users[row].name);
                    };
                    step.change = [=](UserDbModel& m) {
                        renamed(m.now, row, name.typedInto(m.now, renameLimit(m.now.users[row])), changes(m.now), ok);
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        const QString typed = name.typed(m.now);
                        const bool takes = renameTakes(
                            m.now, row, name.typedInto(m.now, renameLimit(m.now.users[row])), changes(m.now));
                        selectEntry("usersView", ctx()->qvumUsers(), QQVUserModel::EntryRole, row, sortColumn);
                        s.throughDialog<qvumRename>(
                            what, [this] { openRename(); },
                            [&](qvumRename* d) {
                                field(d, "qvumRenameNewName")->setText(typed);
                                finish(d, "qvumRenameButtonBox", ok, takes, what);
                            });
                    };
                    return step;
                }};
    }

    // Part of a user's name edited with the keys (End and Backspace, a
    // character typed in the middle, a paste over a selection) in the
    // rename dialog, which opens on the stored name; OK (taken only when the
    // name is) or Cancel.
    Action<UserDbState> renameInPart()
    {
        return {"Rename user in part", 1, [](const UserDbModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const UserDbModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.users));
                    const TextEdit edit = *textEdit();
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    Step<UserDbState> step;
                    const std::string what = "Rename user in row " + std::to_string(row + 1) + ", name: "
                        + describe(edit) + (ok ? ", OK" : ", Cancel");
                    step.text = what;
                    step.valid = [row](const UserDbModel& m) { return allShown(m.now.users, {row}); };
                    step.change = [=](UserDbModel& m) {
                        const QString stored = fromWire(m.now.users[row].name);
                        renamed(m.now, row, editedText(edit, stored, kNameLimit),
                                editChangesField(edit, stored, kNameLimit), ok);
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        const QString stored = fromWire(m.now.users[row].name);
                        const bool takes = renameTakes(m.now, row, editedText(edit, stored, kNameLimit),
                                                       editChangesField(edit, stored, kNameLimit));
                        selectEntry("usersView", ctx()->qvumUsers(), QQVUserModel::EntryRole, row, sortColumn);
                        s.throughDialog<qvumRename>(what, [this] { openRename(); }, [&](qvumRename* d) {
                            performEdit(field(d, "qvumRenameNewName"), edit, stored);
                            finish(d, "qvumRenameButtonBox", ok, takes, what);
                        });
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // Groups

    // Runs the steps of a group dialog: the picks, the removals, the
    // description, then OK or Cancel (OK taken when `takes`).
    void inGroupDialog(Session& s, qvumGroup* d, const UserDbState& state, const GroupEdit& e, bool takes,
                       const std::string& what)
    {
        auto* addButton = d->findChild<QPushButton*>(QStringLiteral("qvumGroupUsersAddPushButton"));
        for (const auto& pick : e.picks) {
            QStringList typed;
            bool found = true;
            for (const PickedName& p : pick) {
                typed << pickedText(state, p, netBios());
                found = found && userNamed(state, pickedAccount(state, p, netBios())) != nullptr;
            }
            s.throughDialog<qvumUserGroupSelectionDialog>(
                what + ": the member picker", [addButton] { addButton->click(); },
                [&](qvumUserGroupSelectionDialog* picker) {
                    picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))->setPlainText(typed.join(QLatin1Char(';')));
                    picker->findChild<QPushButton*>(QStringLiteral("checkName"))->click();
                    picker->findChild<QPushButton*>(QStringLiteral("oKButton"))->click();
                    if (picker->isVisible() == found)
                        RC_FAIL(what + ": the picker " + (found ? "did not take " : "took ")
                                + typed.join(QLatin1Char(';')).toStdString());
                    if (!found)
                        picker->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
                });
        }
        if (!e.removed.empty()) {
            auto* table = d->findChild<QTableView*>(QStringLiteral("userGroupTableView"));
            const int rows = table->model()->rowCount();
            if (rows > 0) {
                std::vector<int> chosen;
                for (std::size_t r : e.removed)
                    chosen.push_back(int(r % std::size_t(rows)));
                std::sort(chosen.begin(), chosen.end());
                chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
                Session::selectRows(table, chosen);
                auto* remove = d->findChild<QPushButton*>(QStringLiteral("qvumGroupUsersRemovePushButton"));
                if (!remove->isEnabled())
                    RC_FAIL(what + ": Remove is off with member rows selected");
                remove->click();
            }
        }
        if (e.typeDescription)
            field(d, "qvumGroupDescriptionLineEdit")->setText(QString::fromStdString(e.description));
        finish(d, "qvumGroupButtonBox", e.ok, takes, what);
    }

    Action<UserDbState> addGroup()
    {
        return {"Add group", 2, nullptr, [this](const UserDbModel& m) {
                    const TypedName name = *typedName(m.now);
                    const GroupEdit e = *groupEdit(true);
                    Step<UserDbState> step;
                    const std::string what = "Add group " + name.describe() + e.describe();
                    step.text = what;
                    step.valid = [name, e](const UserDbModel& m) {
                        return name.valid(m.now)
                            && std::all_of(e.picks.begin(), e.picks.end(), [&m](const std::vector<PickedName>& pick) {
                                   return std::all_of(pick.begin(), pick.end(),
                                                      [&m](const PickedName& p) { return pickTypable(m.now, p); });
                               });
                    };
                    step.change = [=](UserDbModel& m) {
                        const QString typed = name.typedInto(m.now, kNameLimit);
                        if (!e.ok || !nameAccepted(m.now, typed))
                            return;
                        GroupRow g;
                        g.record.__set_gid(0);
                        g.record.__set_lastUpdated(0);
                        g.record.__set_name(toWire(typed.trimmed()));
                        g.record.__set_description(e.typeDescription ? e.description : std::string());
                        g.record.__set_groupUsers({});
                        applyMemberChanges(m.now, e, netBios(), g);
                        g.record.__set_gid(nextTemporaryId(m.now.groups, [](const GroupRow& x) { return x.record.gid; }));
                        g.added = true;
                        m.now.groups.push_back(g);
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        const QString typed = name.typed(m.now);
                        const bool takes = nameAccepted(m.now, name.typedInto(m.now, kNameLimit));
                        s.throughDialogs(what, [this] { m_session.widget<QPushButton>("groupsAddButton")->click(); },
                                         {Session::on<qvumGroup>([&](qvumGroup* d) {
                                             field(d, "qvumGroupNameLineEdit")->setText(typed);
                                             inGroupDialog(s, d, m.now, e, takes, what);
                                         })});
                    };
                    return step;
                }};
    }

    Action<UserDbState> editGroup()
    {
        return {"Edit group", 3, [](const UserDbModel& m) { return !shownGroups(m.now.groups).empty(); },
                [this](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.groupSelected, shownGroups(m.now.groups));
                    const GroupEdit e = *groupEdit(true);
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    Step<UserDbState> step;
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    const std::string what =
                        "Edit group in " + target.text() + (byKey ? " (Return)" : " (button)") + e.describe();
                    step.text = what;
                    step.valid = [target, e](const UserDbModel& m) {
                        return groupTargetValid(m.now, target)
                            && std::all_of(e.picks.begin(), e.picks.end(), [&m](const std::vector<PickedName>& pick) {
                                   return std::all_of(pick.begin(), pick.end(),
                                                      [&m](const PickedName& p) { return pickTypable(m.now, p); });
                               });
                    };
                    // The edited group stays selected.
                    step.change = [=](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.groupSelected);
                        m.now.groupSelected = long(row);
                        GroupRow& g = m.now.groups[row];
                        GroupRow scratch = g;
                        applyMemberChanges(m.now, e, netBios(), scratch);
                        if (!e.ok)
                            return;
                        if (e.typeDescription)
                            scratch.record.__set_description(e.description);
                        if (groupsDiffer(scratch, g)) {
                            scratch.record.__set_lastUpdated(0);
                            g = scratch;
                        }
                    };
                    step.act = [=](const UserDbModel& m, Session& s) {
                        selectGroupTarget(m, target, sortColumn);
                        s.throughDialogs(what, [this, byKey] { pressEdit("groupsView", "groupsEditButton", byKey); },
                                         {Session::on<qvumGroup>(
                                             [&](qvumGroup* d) { inGroupDialog(s, d, m.now, e, true, what); })});
                    };
                    return step;
                }};
    }

    Action<UserDbState> deleteGroup()
    {
        return {"Delete group", 2, [](const UserDbModel& m) { return !shownGroups(m.now.groups).empty(); },
                [this](const UserDbModel& m) {
                    const Target target = drawTarget(m.now.groupSelected, shownGroups(m.now.groups));
                    const int sortColumn = *rc::gen::inRange(0, 3);
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    Step<UserDbState> step;
                    const std::string what = "Delete group in " + target.text() + (byKey ? " (Delete)" : " (button)");
                    step.text = what;
                    step.valid = [target](const UserDbModel& m) { return groupTargetValid(m.now, target); };
                    step.change = [target](UserDbModel& m) {
                        const std::size_t row = target.in(m.now.groupSelected);
                        GroupRow& g = m.now.groups[row];
                        // A built-in group stays, and so does the selection on it.
                        m.now.groupSelected = protectedId(g.record.gid) ? long(row) : kNoneSelected;
                        if (protectedId(g.record.gid))
                            return;
                        if (g.added)
                            m.now.groups.erase(m.now.groups.begin() + std::ptrdiff_t(row));
                        else
                            g.record.__set_lastUpdated(-1);
                    };
                    step.act = [this, target, sortColumn, byKey](const UserDbModel& m, Session&) {
                        selectGroupTarget(m, target, sortColumn);
                        if (byKey)
                            QTest::keyClick(view("groupsView"), Qt::Key_Delete);
                        else
                            button("groupsDeleteButton")->click();
                    };
                    return step;
                }};
    }
};

class UserSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<UserDbList> m_accounts;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(30);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Us3r-Sequences"};
        QVERIFY(m_session.start(options));
        m_accounts = std::make_unique<UserDbList>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    // The rename dialog opened on a stored name with blanks around it: an
    // edit undone gives the field that name back whole, which is no rename
    // (the checks, which look at the name trimmed, would take it for one,
    // and OK would store it trimmed).
    void renameUndoneOffersNoRename_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind");
        const QChar noBreak(0x00A0);
        const struct {
            const char* name;
            QString stored;
        } names[] = {
            {"no-break space after", QStringLiteral("anna") + noBreak},
            {"blank before", QStringLiteral(" bob")},
            {"blank after", QStringLiteral("carol ")},
            {"no-break spaces around", noBreak + QStringLiteral("dave") + noBreak},
        };
        const struct {
            const char* name;
            TextEdit::Kind kind;
        } edits[] = {
            {"End, Backspace", TextEdit::EndBackspace},
            {"typed in the middle", TextEdit::TypeInMiddle},
            {"pasted over all", TextEdit::PasteOverSelection},
        };
        for (const auto& n : names) {
            for (const auto& e : edits)
                QTest::addRow("%s, %s, Ctrl+Z", n.name, e.name) << n.stored << int(e.kind);
        }
    }

    void renameUndoneOffersNoRename()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        TextEdit edit;
        edit.kind = TextEdit::Kind(kind);
        edit.at = kind == TextEdit::PasteOverSelection ? 0 : 500;
        edit.span = 1000;
        edit.typed = kind == TextEdit::PasteOverSelection ? "pasted" : "x";
        edit.undo = TextEdit::Undone;

        common::QVUser user;
        user.__set_uid(1500);
        user.__set_name(toWire(stored));
        user.__set_description("");
        user.__set_lastUpdated(1700000000);
        common::QVDomain domain;
        domain.__set_netBiosName("QUORVANE");
        domain.__set_dnsName("quorvane.lab");
        domain.__set_lastUpdated(1700000000);
        common::QVUserDatabase database;
        database.__set_domain(domain);
        database.__set_users({user});
        m_session.service<quorvane::standin::MainStandin>("qv").setUserDatabase(database);
        m_session.load();
        auto* view = m_session.widget<QTableView>("usersView");
        QCOMPARE(view->model()->rowCount(), 1);
        Session::selectRows(view, {0});

        bool seen = false;
        QString held;
        bool okOn = true;
        windowtest::whenModal<qvumRename>(
            [&](qvumRename* d) {
                QLineEdit* name = field(d, "qvumRenameNewName");
                performEdit(name, edit, stored);
                held = name->text();
                auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("qvumRenameButtonBox"));
                okOn = box->button(QDialogButtonBox::Ok)->isEnabled();
                box->button(QDialogButtonBox::Cancel)->click();
            },
            &seen);
        UsersTabRename::start(m_session.window().page<QvumUsersTab>());
        QVERIFY(seen);
        QCOMPARE(held, stored);
        QVERIFY2(!okOn, "OK is on for the name the dialog opened on");
        const auto users = QQVUser::toThriftList(ctx()->qvumUsers());
        QCOMPARE(int(users.size()), 1);
        QCOMPARE(fromWire(users.front().name), stored);
    }

    void userSequences()
    {
        QVERIFY(rowseq::check<UserDbState>("users and groups: row actions", m_session, m_accounts->list,
                                           [this] { return m_accounts->generateAndLoad(300); }));
    }
};

QTEST_MAIN(UserSequencesTest)
#include "tst_usersequences.moc"
