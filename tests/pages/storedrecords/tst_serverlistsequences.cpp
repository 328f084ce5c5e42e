// The server's address lists and lists of texts through the real window, in generated
// sequences of row actions against a plain model (RowSequence.h): the
// administrator ranges (Add, Edit changed, untouched or cancelled, Delete)
// and the reverse proxies (Add, Delete), from stored lists of up to a few
// hundred texts with duplicates and texts the dialogs would refuse. Every
// action acts on its own row, not on another with the same text, whether it
// selects the row or takes the one the previous action left selected; the
// buttons and the lists' keys are pressed as an administrator would, and the
// rows selected after each action are the model's. A list that differs from the stored one only in order is no
// change; Save sends the lists as the model has them and the rest of the
// server settings as stored.
// The lists of texts edited in the list dialog (the ACME host names and
// contacts, the web client's extra origins): Adds through the entry dialog,
// taken and refused texts up to and past the entry field's limit, Removes of
// a selected row, OK or Cancel; a list that differs from the stored one only
// in order is no change; Save sends them as the model has them and the
// rest of their area as stored.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_serverlistsequences

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "main/MainStandin.h"

#include "QuorvaneService.h"
#include "RDWebClientAdminService.h"
#include "security/SecurityStandin.h"
#include "webclient/WebClientStandin.h"

#include "entrydialogs.h"
#include "listeditdialog.h"
#include "ipaddressdialog.h"
#include "ipv4orv6dialog.h"
#include "server/QServerConfigData.h"
#include "webclient/QServerConfig.h"

#include <QDialogButtonBox>
#include <QHostAddress>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;

namespace {


// The row of a list selected as the previous action left it: its place in
// the list, or one of these.
constexpr long kNoneSelected = -1;
constexpr long kSelectionUnknown = -2; // after a load: whatever the view kept

struct ListsState {
    std::vector<std::string> ranges;
    std::vector<std::string> proxies;
    long rangeSelected = kSelectionUnknown;
    long proxySelected = kSelectionUnknown;
    // What the console sends; the selections are not part of it.
    bool operator==(const ListsState& o) const { return ranges == o.ranges && proxies == o.proxies; }
};

// A change of the server settings fills both lists again, which leaves no
// row selected in either.
void refilled(ListsState& state)
{
    state.rangeSelected = kNoneSelected;
    state.proxySelected = kNoneSelected;
}

// How a row action is asked for: its button or the list's key.
enum class Press { Button, Key };

std::string pressText(Press how, const char* key)
{
    return how == Press::Button ? std::string(" (button)") : std::string(" (") + key + ")";
}

void pressAction(Press how, QPushButton* button, QAbstractItemView* view, Qt::Key key)
{
    if (how == Press::Button)
        button->click();
    else
        QTest::keyClick(view, key);
}

// The row of a list a command acts on: one it selects (`row`), or the one
// the previous action left selected (`asLeft`).
struct Target {
    bool asLeft = false;
    std::size_t row = 0;
    std::size_t in(long selected) const { return asLeft ? std::size_t(selected) : row; }
    bool valid(std::size_t size, long selected) const
    {
        return asLeft ? selected >= 0 && std::size_t(selected) < size : row < size;
    }
    std::string text() const { return asLeft ? std::string("the row left selected") : "row " + std::to_string(row + 1); }
};

Target drawTarget(std::size_t size, long selected)
{
    Target t;
    t.asLeft = selected >= 0 && *rc::gen::weightedElement<bool>({{1, true}, {1, false}});
    if (!t.asLeft)
        t.row = anyBelow(size);
    return t;
}

using ListsModel = Model<ListsState>;

// The configuration compares the lists as multisets: the same texts in
// another order are no change.
bool sameTexts(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool sameLists(const ListsState& a, const ListsState& b)
{
    return sameTexts(a.ranges, b.ranges) && sameTexts(a.proxies, b.proxies);
}

// What the reverse-proxy dialog takes: the address alone, an IPv4 one in
// its IPv6-mapped form.
std::string proxyOf(const std::string& typed)
{
    const auto subnet = QHostAddress::parseSubnet(QString::fromStdString(typed));
    if (subnet.second <= 0)
        return {};
    const QString address = subnet.first.toString();
    return (subnet.first.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("::ffff:") + address
                                                                      : address)
        .toStdString();
}

bool containsIgnoringCase(const std::vector<std::string>& list, const std::string& text)
{
    const QString wanted = QString::fromStdString(text);
    return std::any_of(list.begin(), list.end(), [&wanted](const std::string& s) {
        return QString::fromStdString(s).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

void press(QDialog* dialog, bool ok, const std::string& what)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QAbstractButton* button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (ok && !button->isEnabled())
        RC_FAIL(what + ": OK is off");
    button->click();
}


// ---------------------------------------------------------------------------
// The lists of texts edited in the list dialog: the ACME host names and
// contact addresses, the web client's extra origins.

struct TextListsState {
    std::vector<std::vector<std::string>> lists;
    bool operator==(const TextListsState& o) const { return lists == o.lists; }
};

using TextListsModel = Model<TextListsState>;

// A list as the console holds it: texts compared as it compares them.
QString held(const std::string& text)
{
    return veltrano::data::fromWireText(text);
}

QStringList heldList(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& text : list)
        out << held(text);
    return out;
}

// The same texts, each as often, in any order: no change to the pages.
bool sameTextsAsHeld(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    QStringList x = heldList(a);
    QStringList y = heldList(b);
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

bool sameTextLists(const TextListsState& a, const TextListsState& b)
{
    for (std::size_t i = 0; i < a.lists.size(); ++i) {
        if (!sameTextsAsHeld(a.lists[i], b.lists[i]))
            return false;
    }
    return true;
}

// The list dialog keeps each text once: the first of equal ones.
void keepFirstOfEqual(std::vector<std::string>& list)
{
    QSet<QString> seen;
    std::vector<std::string> kept;
    for (const std::string& text : list) {
        if (!seen.contains(held(text))) {
            seen.insert(held(text));
            kept.push_back(text);
        }
    }
    list = kept;
}

// The longest text the entry dialogs take as typed.
constexpr std::size_t kEntryLimit = 256;

// One list of texts, its dialog and the texts typed into it.
struct TextListKind {
    std::string name;
    const char* button; // opens the list dialog
    std::vector<std::string> taken; // texts the entry dialog takes (blanks around them dropped)
    std::vector<std::string> refused; // texts it refuses
    // A list the page needs at least one text in (Save is held without):
    // the sequences leave its last text in it.
    bool keepsOne = false;
};

// Texts of `length` characters, up to and past what the entry field takes.
std::string padded(const std::string& head, std::size_t length, const std::string& tail = std::string())
{
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

std::vector<TextListKind> textListKinds()
{
    const std::size_t n = kEntryLimit;
    return {
        {"ACME host names", "bastorinACMEEditHostnamesPushButton",
         {"rds01.lab.local", " Portal.Example.COM ", "portal.example.com", "gw.example.org", "a.example.net."},
         {"localhost", "", "   "},
         true},
        {"ACME contacts", "bastorinACMEEditEmailsPushButton",
         {"admin@example.com", " ops@lab.local ", "ops@lab.local", "x@y", padded("a@", n - 1),
          padded("a@", n), padded("b@", n + 1), padded("c@", n + 40)},
         {"@", "admin", "admin@", ""},
         true},
        {"extra CORS origins", "webclientSettingsOriginsConfigurePushButton",
         {"https://portal.example.com", "HTTP://10.0.0.5:8080", "https://", "http://gw.example.org",
          padded("https://", n - 1), padded("https://", n), padded("http://", n + 1), padded("https://a", n + 300)},
         {"ftp://files.example.com", "portal.example.com", ""}},
    };
}

// What the list dialog takes of a typed text: the field keeps the first
// 256 characters, the list the text without the blanks around it.
std::string entryOf(const std::string& typed)
{
    return QString::fromStdString(typed.substr(0, std::min(typed.size(), kEntryLimit))).trimmed().toStdString();
}

// One step inside the list dialog: Add of a typed text (the entry dialog
// closed with OK when it takes the text, else with Cancel), or Remove of
// the row at place `row` modulo the rows shown.
struct ListStep {
    bool add = true;
    std::string typed;
    bool taken = false;
    bool ok = true;
    std::size_t row = 0;
};

std::string stepText(const ListStep& s)
{
    if (!s.add)
        return "Remove row " + std::to_string(s.row) + " (modulo the rows)";
    const std::string shown = s.typed.size() > 40 ? s.typed.substr(0, 20) + "… (" + std::to_string(s.typed.size())
            + " characters)"
                                                  : s.typed;
    return "Add \"" + shown + "\"" + (s.ok && s.taken ? "" : ", cancelled");
}

// Whether Remove `s` would take every text of `list`.
bool removesAll(const std::vector<std::string>& list, const ListStep& s)
{
    if (s.add || list.empty())
        return false;
    const QString removed = held(list[s.row % list.size()]);
    return std::all_of(list.begin(), list.end(), [&removed](const std::string& t) { return held(t) == removed; });
}

// What the list dialog makes of `list` after `s`; a Remove that would take
// every text of a list that keeps one is not made.
void applyListStep(std::vector<std::string>& list, const ListStep& s, bool keepsOne)
{
    if (keepsOne && removesAll(list, s))
        return;
    if (s.add) {
        if (!s.taken || !s.ok)
            return;
        list.push_back(entryOf(s.typed));
        keepFirstOfEqual(list);
        return;
    }
    if (list.empty())
        return;
    // Every entry equal to the removed one goes with it.
    const QString removed = held(list[s.row % list.size()]);
    list.erase(std::remove_if(list.begin(), list.end(), [&removed](const std::string& t) { return held(t) == removed; }),
               list.end());
    keepFirstOfEqual(list);
}

} // namespace

// The server's administrator ranges and reverse proxies for the row
// sequences of a test program's session.
class AddressLists
{
public:
    explicit AddressLists(Session& session)
        : m_session(session)
    {
        list.name = "server address lists";
        list.actions = {addRange(), editRange(), deleteRange(), addProxy(), deleteProxy(), actOnNothing()};
        list.same = sameLists;
        list.check = [this](Session&, const ListsModel& m, const std::string& after) {
            const veltrano::thrift::ServerConfig sent = sentConfig();
            expectRows(after + ": administrator ranges", m.now.ranges, sent.adminIpRanges);
            expectRows(after + ": reverse proxies", m.now.proxies, sent.reverseProxyIps);
            // The lists show the configuration's rows, in its order.
            std::vector<std::string> shownRanges;
            for (const QString& text : rangesModel()->stringList())
                shownRanges.push_back(veltrano::data::toWireText(text));
            expectRows(after + ": administrator ranges shown", m.now.ranges, shownRanges);
            expectSelection(rangesView(), {button("adminIpRangeRemove"), button("adminIpRangeEdit")},
                            m.now.rangeSelected, after + ": administrator ranges");
            expectSelection(proxiesView(), {button("serverAdvancedReverseProxyRemove")}, m.now.proxySelected,
                            after + ": reverse proxies");
        };
        list.saved = [this](Session& s, const ListsModel& m) {
            const auto calls = s.save("qv:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveAllData_args>(calls.back()).data;
            veltrano::thrift::ServerConfig expected = normalised(m_stored.serverConfig);
            expected.__set_lastUpdated(0);
            expected.__set_adminIpRanges(m.now.ranges);
            expected.__set_reverseProxyIps(m.now.proxies);
            expectRows("Save: administrator ranges", expected.adminIpRanges, sent.serverConfig.adminIpRanges);
            expectRows("Save: reverse proxies", expected.reverseProxyIps, sent.serverConfig.reverseProxyIps);
            expectRecord("Save: server settings", expected, sent.serverConfig);
            expectRows("Save: wake-on-LAN entries", normalisedList(m_stored.wolEntries), sent.wolEntries);
            expectRows("Save: wake-on-LAN proxies", normalisedList(m_stored.wolProxies), sent.wolProxies);
        };
    }

    RowList<ListsState> list;

    ListsState generateAndLoad()
    {
        m_stored = *rc::gen::noShrink(gen::mainAllData(gen::Marker::Stored));
        const auto stored = [](std::size_t most) {
            return *rc::gen::resize(
                kFullSize, gen::textList(rc::gen::weightedOneOf<std::string>(
                                             {{3, gen::address()},
                                              {1, rc::gen::element<std::string>("::ffff:10.0.0.5", "::FFFF:10.0.0.5",
                                                                                "10.1.0.0/16", "fe80::/64")}}),
                                         int(most)));
        };
        m_stored.serverConfig.__set_adminIpRanges(stored(300));
        m_stored.serverConfig.__set_reverseProxyIps(stored(120));
        m_session.service<quorvane::standin::MainStandin>("qv").setAllData(m_stored);
        m_session.load();
        return ListsState{m_stored.serverConfig.adminIpRanges, m_stored.serverConfig.reverseProxyIps};
    }

private:
    Session& m_session;
    veltrano::thrift::AllData m_stored;

    QListView* rangesView() { return m_session.widget<QListView>("adminIpRangeList"); }
    QStringListModel* rangesModel() { return qobject_cast<QStringListModel*>(rangesView()->model()); }
    QListView* proxiesView() { return m_session.widget<QListView>("serverAdvancedReverseProxyList"); }

    // What Save would send now: the configuration as the console writes it.
    static veltrano::thrift::ServerConfig sentConfig()
    {
        return veltrano::data::QServerConfigData::toThrift(ctx()->serverConfig(), ctx()->isBackupSupported());
    }

    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }

    Action<ListsState> addRange()
    {
        return {"Add range", 3, nullptr, [this](const ListsModel& m) {
                    const std::string typed = *typedAddress(m.now.ranges);
                    const std::string range = rangeOf(typed);
                    const bool ok = !range.empty() && *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<ListsState> step;
                    step.text = "Add range \"" + typed + "\"" + (ok ? "" : ", cancelled");
                    step.change = [range, ok](ListsModel& m) {
                        if (ok && !containsIgnoringCase(m.now.ranges, range)) {
                            m.now.ranges.insert(m.now.ranges.begin(), range);
                            refilled(m.now);
                        }
                    };
                    step.act = [this, typed, ok, range](const ListsModel&, Session& s) {
                        s.throughDialog<IpAddress>("Add range", [this] { button("adminIpRangeAdd")->click(); },
                                                   [&](IpAddress* d) {
                                                       d->findChild<QLineEdit*>(QStringLiteral("ipaddress"))
                                                           ->setText(QString::fromStdString(typed));
                                                       if (range.empty() && okButtonOn(d))
                                                           RC_FAIL("Add range: OK is on for \"" + typed + "\"");
                                                       press(d, ok, "Add range \"" + typed + "\"");
                                                   });
                    };
                    return step;
                }};
    }

    static bool okButtonOn(QDialog* d)
    {
        return d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->isEnabled();
    }

    // Whether typing `text` leaves the dialog's field as it came for the
    // stored `current`: the field then holds what it showed. A text of bytes
    // that are not UTF-8 is shown with its bytes kept; typed as such it
    // reads as U+FFFD, which is an edit.
    static bool typedAsShown(const std::string& current, const std::string& text)
    {
        return QString::fromStdString(text) == veltrano::data::fromWireText(current);
    }

    // What an edit of a range row makes of it: the text OK writes, empty
    // when OK is off (a typed text the dialog refuses, a blank stored one
    // left as it came). Left as it came, a stored text goes back as stored.
    static std::string editedRange(const std::string& current, bool typed, const std::string& text)
    {
        if (!typed || typedAsShown(current, text))
            return current;
        return rangeOf(text);
    }

    // How an edit of a range ends.
    enum EditKind { Untouched, Changed, Cancelled, TypedBack };

    Action<ListsState> editRange()
    {
        return {"Edit range", 5, [](const ListsModel& m) { return !m.now.ranges.empty(); },
                [this](const ListsModel& m) {
                    const Target t = drawTarget(m.now.ranges.size(), m.now.rangeSelected);
                    // Typed back: the row's own text typed again over it.
                    const EditKind kind = *rc::gen::weightedElement<EditKind>(
                        {{2, Untouched}, {3, Changed}, {1, Cancelled}, {2, TypedBack}});
                    const std::string typed =
                        kind == Changed || kind == Cancelled ? *typedAddress(m.now.ranges) : std::string();
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    Step<ListsState> step;
                    step.text = "Edit range " + t.text() + pressText(how, "Return")
                        + (kind == Untouched   ? std::string(", OK untouched")
                               : kind == TypedBack ? std::string(", its text typed again")
                                                   : " to \"" + typed + "\"")
                        + (kind == Cancelled ? ", cancelled" : "");
                    step.valid = [t](const ListsModel& m) { return t.valid(m.now.ranges.size(), m.now.rangeSelected); };
                    // What OK writes; empty when OK is off or not pressed.
                    const auto written = [kind, typed](const std::string& current) {
                        if (kind == Cancelled)
                            return std::string();
                        return kind == Changed ? editedRange(current, true, typed) : current;
                    };
                    step.change = [t, written](ListsModel& m) {
                        const std::size_t row = t.in(m.now.rangeSelected);
                        m.now.rangeSelected = long(row);
                        const std::string range = written(m.now.ranges[row]);
                        if (range.empty())
                            return;
                        // OK writes the row and fills the lists again, also with its text unchanged.
                        m.now.ranges[row] = range;
                        refilled(m.now);
                    };
                    step.act = [this, t, typed, kind, how](const ListsModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.rangeSelected);
                        const std::string current = m.now.ranges[row];
                        const bool retyped = kind != Untouched;
                        const QString text =
                            kind == TypedBack ? veltrano::data::fromWireText(current) : QString::fromStdString(typed);
                        const std::string range = kind == TypedBack ? current : editedRange(current, retyped, typed);
                        if (!t.asLeft)
                            Session::selectRows(rangesView(), {int(row)});
                        s.throughDialog<IpAddress>(
                            "Edit range",
                            [&] { pressAction(how, button("adminIpRangeEdit"), rangesView(), Qt::Key_Return); },
                            [&](IpAddress* d) {
                                auto* field = d->findChild<QLineEdit*>(QStringLiteral("ipaddress"));
                                if (veltrano::data::toWireText(field->text()) != current)
                                    RC_FAIL("Edit range: the dialog shows \"" + field->text().toStdString()
                                            + "\" for \"" + current + "\"");
                                if (retyped) {
                                    field->selectAll();
                                    field->insert(text);
                                }
                                // The stored entry as it came goes back as it came, an empty one too.
                                const bool asStored = kind == Untouched || kind == TypedBack
                                    || typedAsShown(current, typed);
                                const bool okOn = asStored || !range.empty();
                                if (okButtonOn(d) != okOn)
                                    RC_FAIL("Edit range: OK is " + std::string(okOn ? "off" : "on")
                                            + " for \"" + field->text().toStdString() + "\"");
                                press(d, kind != Cancelled && okOn, "Edit range");
                            });
                    };
                    return step;
                }};
    }

    Action<ListsState> deleteRange()
    {
        return deleteAddress("range", 3, &ListsState::ranges, &ListsState::rangeSelected, &AddressLists::rangesView,
                             "adminIpRangeRemove");
    }

    // Delete in one of the lists: on a row it selects or the one left
    // selected, with the list's button or the Delete key.
    Action<ListsState> deleteAddress(const std::string& name, int weight, std::vector<std::string> ListsState::*list,
                                     long ListsState::*selected, QListView* (AddressLists::*listView)(),
                                     const char* removeButton)
    {
        return {"Delete " + name, weight, [list](const ListsModel& m) { return !(m.now.*list).empty(); },
                [=](const ListsModel& m) {
                    const Target t = drawTarget((m.now.*list).size(), m.now.*selected);
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    Step<ListsState> step;
                    step.text = "Delete " + name + " " + t.text() + pressText(how, "Delete");
                    step.valid = [=](const ListsModel& m) { return t.valid((m.now.*list).size(), m.now.*selected); };
                    step.change = [=](ListsModel& m) {
                        (m.now.*list).erase((m.now.*list).begin() + std::ptrdiff_t(t.in(m.now.*selected)));
                        refilled(m.now);
                    };
                    step.act = [=](const ListsModel& m, Session&) {
                        QListView* v = (this->*listView)();
                        if (!t.asLeft)
                            Session::selectRows(v, {int(t.in(m.now.*selected))});
                        pressAction(how, button(removeButton), v, Qt::Key_Delete);
                    };
                    return step;
                }};
    }

    Action<ListsState> addProxy()
    {
        return {"Add reverse proxy", 3, nullptr, [this](const ListsModel& m) {
                    const std::string typed = *typedAddress(m.now.proxies);
                    const std::string proxy = proxyOf(typed);
                    const bool ok = !proxy.empty() && *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<ListsState> step;
                    step.text = "Add reverse proxy \"" + typed + "\"" + (ok ? "" : ", cancelled");
                    step.change = [proxy, ok](ListsModel& m) {
                        if (ok && !containsIgnoringCase(m.now.proxies, proxy)) {
                            m.now.proxies.insert(m.now.proxies.begin(), proxy);
                            refilled(m.now);
                        }
                    };
                    step.act = [this, typed, ok, proxy](const ListsModel&, Session& s) {
                        s.throughDialog<Ipv4Orv6>("Add reverse proxy",
                                                  [this] { button("serverAdvancedReverseProxyAdd")->click(); },
                                                  [&](Ipv4Orv6* d) {
                                                      d->findChild<QLineEdit*>(QStringLiteral("ipaddress"))
                                                          ->setText(QString::fromStdString(typed));
                                                      if (proxy.empty() && okButtonOn(d))
                                                          RC_FAIL("Add reverse proxy: OK is on for \"" + typed + "\"");
                                                      press(d, ok, "Add reverse proxy \"" + typed + "\"");
                                                  });
                    };
                    return step;
                }};
    }

    Action<ListsState> deleteProxy()
    {
        return deleteAddress("reverse proxy", 3, &ListsState::proxies, &ListsState::proxySelected,
                             &AddressLists::proxiesView, "serverAdvancedReverseProxyRemove");
    }

    // Edit or Delete with no row selected (after an action that filled the
    // lists again): the buttons are off, and neither they nor the keys do
    // anything.
    Action<ListsState> actOnNothing()
    {
        const auto noneSelected = [](const ListsModel& m) {
            return m.now.rangeSelected == kNoneSelected || m.now.proxySelected == kNoneSelected;
        };
        return {"Edit or Delete without a selection", 1, noneSelected, [this, noneSelected](const ListsModel& m) {
                    const bool proxies = m.now.rangeSelected != kNoneSelected
                        || (m.now.proxySelected == kNoneSelected && *rc::gen::arbitrary<bool>());
                    const bool edit = !proxies && *rc::gen::arbitrary<bool>();
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    Step<ListsState> step;
                    step.text = std::string(edit ? "Edit range" : proxies ? "Delete reverse proxy" : "Delete range")
                        + " with no row selected" + pressText(how, edit ? "Return" : "Delete");
                    step.valid = [proxies](const ListsModel& m) {
                        return (proxies ? m.now.proxySelected : m.now.rangeSelected) == kNoneSelected;
                    };
                    step.act = [this, proxies, edit, how, text = step.text](const ListsModel&, Session& s) {
                        QPushButton* pressed = button(edit ? "adminIpRangeEdit"
                                                           : proxies ? "serverAdvancedReverseProxyRemove"
                                                                     : "adminIpRangeRemove");
                        if (pressed->isEnabled())
                            RC_FAIL(text + ": the button is on");
                        const int came = s.throughDialogs(
                            text,
                            [&] {
                                pressAction(how, pressed, proxies ? static_cast<QAbstractItemView*>(proxiesView())
                                                                  : rangesView(),
                                            edit ? Qt::Key_Return : Qt::Key_Delete);
                            },
                            {Session::on<IpAddress>([](IpAddress* d) { d->reject(); })}, true);
                        if (came != 0)
                            RC_FAIL(text + ": the editor opened");
                    };
                    return step;
                }};
    }

    // The rows selected in the views are the model's (where it holds them),
    // and the buttons of a row are on exactly while one is selected.
    static void expectSelection(QListView* view, const std::vector<QPushButton*>& buttons, long selected,
                                const std::string& what)
    {
        if (selected == kSelectionUnknown)
            return;
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        for (QPushButton* b : buttons) {
            if (b->isEnabled() != !rows.isEmpty())
                RC_FAIL(what + ": " + b->objectName().toStdString() + " is " + (rows.isEmpty() ? "on" : "off")
                        + " with " + (rows.isEmpty() ? "no" : "a") + " row selected");
        }
        if (selected == kNoneSelected) {
            if (!rows.isEmpty())
                RC_FAIL(what + ": row " + std::to_string(rows.first().row() + 1) + " is selected, the model has none");
            return;
        }
        if (rows.size() != 1 || rows.first().row() != int(selected))
            RC_FAIL(what + ": the selection is not on row " + std::to_string(selected + 1)
                    + (rows.isEmpty() ? ": none selected" : ": on row " + std::to_string(rows.first().row() + 1)));
    }
};

// The lists of texts of a program's area edited in the list dialog, for the
// row sequences of a test program's session: each list's Edit in its
// dialog. What is stored, checked and sent is the area's (AcmeLists,
// OriginList).
class TextLists
{
public:
    RowList<TextListsState> list;

protected:
    TextLists(Session& session, const std::string& name)
        : m_session(session)
    {
        list.name = name;
        list.same = sameTextLists;
        list.maxCommands = 10;
    }

    Session& m_session;

    // A stored list of texts: generated ones, ones the entry dialog takes
    // (to be added again), duplicates, now and then one past 32 767
    // characters, and texts that share the start a row shows (their first
    // 1 001 characters) and differ only after it, in their end or length.
    static std::vector<std::string> storedTexts(const TextListKind& kind, int most)
    {
        return *rc::gen::resize(
            kFullSize,
            gen::textList(rc::gen::weightedOneOf<std::string>(
                              {{3, gen::text()},
                               {3, rc::gen::elementOf(kind.taken)},
                               {1, rc::gen::map(rc::gen::inRange<std::size_t>(32768, 40000),
                                                [](std::size_t n) { return padded("https://huge.", n); })},
                               {2, rc::gen::map(rc::gen::pair(rc::gen::element<std::size_t>(1002, 1003, 2000),
                                                              rc::gen::element<std::string>("/a", "/b", "/c")),
                                                [](const std::pair<std::size_t, std::string>& p) {
                                                    return padded("https://long.", p.first, p.second);
                                                })}}),
                          most));
    }

    // The list dialog holds `list`, in its order (a row shows a text of
    // megabytes by its start, and holds it whole).
    static void expectShown(ListEditDialog* d, const std::vector<std::string>& list, const std::string& what)
    {
        const QAbstractItemModel* shown = d->findChild<QTableView*>(QStringLiteral("ListEditList"))->model();
        std::vector<std::string> rows;
        for (int r = 0; r < shown->rowCount(); ++r)
            rows.push_back(veltrano::data::toWireText(shown->index(r, 0).data(Qt::EditRole).toString()));
        expectRows(what + ": the list dialog's rows", list, rows);
    }

    // One Add or Remove `one` made in the open list dialog, whose rows are
    // `edited` before it; `what` names the command.
    static void makeListStep(Session& s, ListEditDialog* d, const std::vector<std::string>& edited,
                             const ListStep& one, const TextListKind& kind, const std::string& what)
    {
        const std::string where = what + ", after " + stepText(one);
        auto* remove = d->findChild<QPushButton*>(QStringLiteral("ListEditRemove"));
        if (one.add) {
            auto* add = d->findChild<QPushButton*>(QStringLiteral("ListEditAdd"));
            s.throughDialog<EntryDialogBase>(
                where, [add] { add->click(); }, [&](EntryDialogBase* entry) {
                    entry->findChild<QLineEdit*>()->setText(QString::fromStdString(one.typed));
                    QPushButton* entryOk = entry->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                    if (entryOk->isEnabled() != one.taken)
                        RC_FAIL(where + ": the entry dialog's OK is " + (one.taken ? "off" : "on"));
                    entry->findChild<QDialogButtonBox*>()
                        ->button(one.taken && one.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                        ->click();
                });
        } else if (!edited.empty() && !(kind.keepsOne && removesAll(edited, one))) {
            Session::selectRows(d->findChild<QTableView*>(QStringLiteral("ListEditList")), {int(one.row % edited.size())});
            if (!remove->isEnabled())
                RC_FAIL(where + ": Remove is off with a row selected");
            remove->click();
            if (remove->isEnabled())
                RC_FAIL(where + ": Remove is on after the rows were removed");
        }
    }

    // Edit of list `k` of the program in its dialog: a few Adds and Removes,
    // then OK or Cancel.
    Action<TextListsState> editTextList(std::size_t k, const TextListKind& kind)
    {
        return {"Edit " + kind.name, 3, nullptr, [this, k, kind](const TextListsModel& m) {
                    std::vector<ListStep> steps(std::size_t(*rc::gen::inRange(1, 5)));
                    for (ListStep& s : steps) {
                        s.add = m.now.lists[k].empty() || *rc::gen::weightedElement<bool>({{3, true}, {2, false}});
                        s.taken = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                        s.typed = *rc::gen::elementOf(s.taken ? kind.taken : kind.refused);
                        s.ok = *rc::gen::weightedElement<bool>({{5, true}, {1, false}});
                        s.row = anyBelow<std::size_t>(1000);
                    }
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    std::string what = "Edit " + kind.name + ":";
                    for (const ListStep& s : steps)
                        what += " " + stepText(s) + ";";
                    what += ok ? " OK" : " Cancel";
                    Step<TextListsState> step;
                    step.text = what;
                    step.change = [k, kind, steps, ok](TextListsModel& m) {
                        std::vector<std::string> edited = m.now.lists[k];
                        for (const ListStep& s : steps)
                            applyListStep(edited, s, kind.keepsOne);
                        // Only another set of texts is stored; a new order alone is not.
                        if (ok && !sameTextsAsHeld(edited, m.now.lists[k]))
                            m.now.lists[k] = edited;
                    };
                    step.act = [this, k, kind, steps, ok, what](const TextListsModel& m, Session& s) {
                        auto* open = m_session.widget<QPushButton>(kind.button);
                        if (!open->isEnabled())
                            RC_FAIL(what + ": " + kind.button + " is off");
                        s.throughDialog<ListEditDialog>(what, [open] { open->click(); }, [&](ListEditDialog* d) {
                            std::vector<std::string> edited = m.now.lists[k];
                            expectShown(d, edited, what + ", as it opened");
                            for (const ListStep& one : steps) {
                                makeListStep(s, d, edited, one, kind, what);
                                const std::string where = what + ", after " + stepText(one);
                                applyListStep(edited, one, kind.keepsOne);
                                expectShown(d, edited, where);
                            }
                            d->findChild<QPushButton*>(ok ? QStringLiteral("ButtonFrameSaveButton")
                                                          : QStringLiteral("ButtonFrameCancelButton"))
                                ->click();
                        });
                    };
                    return step;
                }};
    }
};

// The ACME host names and contacts of the security page.
class AcmeLists : public TextLists
{
public:
    explicit AcmeLists(Session& session)
        : TextLists(session, "ACME host names and contacts")
    {
        const std::vector<TextListKind> kinds = textListKinds();
        list.actions = {editTextList(0, kinds[0]), editTextList(1, kinds[1])};
        list.check = [](Session&, const TextListsModel& m, const std::string& after) {
            const auto sent = rowseq::securitySent();
            expectRows(after + ": ACME host names", m.now.lists[0], sent.acmeHosts);
            expectRows(after + ": ACME contacts", m.now.lists[1], sent.acmeContactEmails);
        };
        list.saved = [this](Session& s, const TextListsModel& m) {
            const auto sent = rowseq::savedSecurity(s);
            veltrano::thrift::security::ServerConfig expected = normalised(m_stored);
            expected.__set_acmeHosts(m.now.lists[0]);
            expected.__set_acmeContactEmails(m.now.lists[1]);
            expected.__set_lastUpdated(0);
            expectRows("Save: ACME host names", expected.acmeHosts, sent.acmeHosts);
            expectRows("Save: ACME contacts", expected.acmeContactEmails, sent.acmeContactEmails);
            expectRecord("Save: security settings", expected, sent);
        };
    }

    TextListsState generateAndLoad()
    {
        const std::vector<TextListKind> kinds = textListKinds();
        m_stored = *rc::gen::noShrink(gen::securityServerConfig(gen::Marker::Stored));
        // The lists are edited while certificates are requested automatically,
        // by the HTTP challenge: with the persistent DNS challenge a new set of
        // host names asks again, at Save, for the records (and drops their
        // confirmation), which is not what these sequences look at.
        m_stored.__set_acmeEnabled(true);
        m_stored.__set_acmeRequestType(1);
        // At least one text in each: without, the page holds Save.
        const auto notEmpty = [](std::vector<std::string> texts, const TextListKind& kind) {
            if (texts.empty())
                texts.push_back(kind.taken.front());
            return texts;
        };
        m_stored.__set_acmeHosts(notEmpty(storedTexts(kinds[0], 40), kinds[0]));
        m_stored.__set_acmeContactEmails(notEmpty(storedTexts(kinds[1], 40), kinds[1]));
        auto& security = m_session.service<quorvane::standin::SecurityStandin>("sec");
        security.setAcmeRequestTypeSupported(true);
        security.setConfig(m_stored);
        m_session.load();
        return TextListsState{{m_stored.acmeHosts, m_stored.acmeContactEmails}};
    }

private:
    veltrano::thrift::security::ServerConfig m_stored;
};

// The web client's extra CORS origins.
class OriginList : public TextLists
{
public:
    explicit OriginList(Session& session)
        : TextLists(session, "extra CORS origins")
    {
        list.actions = {editTextList(0, textListKinds()[2])};
        list.check = [](Session&, const TextListsModel& m, const std::string& after) {
            const auto sent = veltrano::data::rdwebclient::QServerConfig::toThrift(ctx()->rdwcServerConfig());
            expectRows(after + ": extra CORS origins", m.now.lists[0], sent.extraCORSOrigins);
        };
        list.saved = [this](Session& s, const TextListsModel& m) {
            const auto calls = s.save("wca:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent =
                sentArguments<veltrano::thrift::rdwebclient::RDWebClientAdminService_saveAllData_args>(calls.back()).data;
            veltrano::thrift::rdwebclient::ServerConfig expected = normalised(m_stored.serverConfig);
            expected.__set_extraCORSOrigins(m.now.lists[0]);
            expected.__set_lastUpdated(0);
            expectRows("Save: extra CORS origins", expected.extraCORSOrigins, sent.serverConfig.extraCORSOrigins);
            expectRecord("Save: web-client settings", expected, sent.serverConfig);
            expectRows("Save: web-client client policies", normalisedList(m_stored.clientPolicies),
                       sent.clientPolicies);
            expectRows("Save: web-client server policies", normalisedList(m_stored.serverPolicies),
                       sent.serverPolicies);
            expectRows("Save: integration tokens", normalisedList(m_stored.customIntegrationTokens),
                       sent.customIntegrationTokens);
        };
    }

    TextListsState generateAndLoad()
    {
        const std::vector<TextListKind> kinds = textListKinds();
        m_stored = *rc::gen::noShrink(gen::webClientAllData(gen::Marker::Stored));
        m_stored.serverConfig.__set_extraCORSOrigins(storedTexts(kinds[2], 40));
        m_session.service<quorvane::standin::WebClientStandin>("wca").setData(m_stored);
        m_session.load();
        return TextListsState{{m_stored.serverConfig.extraCORSOrigins}};
    }

private:
    veltrano::thrift::rdwebclient::AllData m_stored;
};

class ServerListSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<AddressLists> m_addresses;
    std::unique_ptr<AcmeLists> m_acme;
    std::unique_ptr<OriginList> m_origins;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Server-L1sts"};
        QVERIFY(m_session.start(options));
        m_addresses = std::make_unique<AddressLists>(m_session);
        m_acme = std::make_unique<AcmeLists>(m_session);
        m_origins = std::make_unique<OriginList>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    void addressListSequences()
    {
        QVERIFY(rowseq::check<ListsState>("server address lists: row actions", m_session, m_addresses->list,
                                          [this] { return m_addresses->generateAndLoad(); }));
    }

    void acmeListSequences()
    {
        QVERIFY(rowseq::check<TextListsState>("ACME host names and contacts: row actions", m_session, m_acme->list,
                                              [this] { return m_acme->generateAndLoad(); }));
    }

    void originListSequences()
    {
        QVERIFY(rowseq::check<TextListsState>("extra CORS origins: row actions", m_session, m_origins->list,
                                              [this] { return m_origins->generateAndLoad(); }));
    }
};

QTEST_MAIN(ServerListSequencesTest)
#include "tst_serverlistsequences.moc"
