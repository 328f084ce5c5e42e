#pragma once

// The Wake-on-LAN list and its proxies as a list of the row sequences
// (RowSequence.h): the plain model of what the tab sends and of the rows it
// shows selected, the stored lists drawn for it, and its row actions (Add,
// Edit changed, untouched or cancelled, Delete of one or several rows, on
// rows clicked or on the rows left selected, rows selected with Ctrl held,
// Import of a generated file, the proxies dialog with its own adds, edits
// and deletes). Used by the Wake-on-LAN sequences and by the sequences on
// thousands of rows.

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "main/MainStandin.h"

#include "QDataConversions.h"
#include "QDataDisplay.h"
#include "QuorvaneService.h"

#include "server/QWOL.h"
#include "server/QWOLDataModels.h"
#include "wakeonlantab.h"
#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"
#include "wolproxiesdialog.h"
#include "wolproxydialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>

namespace quorvane::testsupport::rowseq {

using namespace quorvane::testsupport;
using veltrano::data::QWOLEntry;
using veltrano::data::QWOLEntryDataModel;
using veltrano::data::QWOLEntryPtr;
using veltrano::data::QWOLProxy;
using veltrano::data::QWOLProxyDataModel;
using veltrano::data::QWOLProxyPtr;
using veltrano::gui::WOLEntryDialog;
using veltrano::gui::WOLImportEntriesDialog;
using veltrano::gui::WOLProxiesDialog;
using veltrano::gui::WOLProxyDialog;
using veltrano::gui::wakeonlan::WakeOnLanTab;


using Entry = veltrano::thrift::WOLEntry;
using Proxy = veltrano::thrift::WOLProxy;

// What the Wake-on-LAN tab sends: the entries and the proxies, in order,
// markers included.
struct WolState {
    std::vector<Entry> entries;
    std::vector<Proxy> proxies;
    // The rows of the entry list (as shown, ascending) that are selected, and
    // its current row (-1: none). The list selects again by position after a
    // refill or a reload, so the same places may show other entries then;
    // none are selected after a Delete.
    std::vector<int> selected;
    int current = -1;
    bool operator==(const WolState& o) const { return entries == o.entries && proxies == o.proxies; }
};

using WolModel = Model<WolState>;

// The longest host typed into the entry dialog.
constexpr int kHostLimit = 256;

inline std::string positionsText(const std::vector<int>& rows)
{
    std::string text = rows.empty() ? "none" : rows.size() == 1 ? "row " : "rows ";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i ? ", " : "") + std::to_string(rows[i] + 1);
    return text;
}

inline std::string placeText(int row)
{
    return row < 0 ? std::string("none") : positionsText({row});
}

inline bool deleted(std::int64_t marker)
{
    return isDeleted(marker);
}


// The entries not deleted (model rows) in the order the list shows them:
// by the host as its cell shows it, ignoring letter case; entries of equal
// hosts in the list's order.
inline std::vector<std::size_t> listOrder(const std::vector<Entry>& entries)
{
    std::vector<std::size_t> order = shownRows(entries);
    std::vector<QString> hosts(entries.size());
    for (std::size_t row : order)
        hosts[row] = veltrano::data::shownInCell(veltrano::data::fromWireText(entries[row].HostIP));
    std::stable_sort(order.begin(), order.end(), [&hosts](std::size_t a, std::size_t b) {
        return hosts[a].compare(hosts[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

// The place in the list of the entry in model row `row`.
inline int placeOf(const std::vector<Entry>& entries, std::size_t row)
{
    const std::vector<std::size_t> order = listOrder(entries);
    return int(std::find(order.begin(), order.end(), row) - order.begin());
}

// The place Edit acts on with the selection as it is: the current row when
// it is selected, else the first selected one; -1 without a selection.
inline int editedPlace(const WolState& s)
{
    if (s.selected.empty())
        return -1;
    return std::binary_search(s.selected.begin(), s.selected.end(), s.current) ? s.current : s.selected.front();
}

// The entry rows a command acts on: rows it clicks first (model rows), or
// those the previous action left selected (`asLeft`).
struct Target {
    bool asLeft = false;
    std::vector<std::size_t> rows;

    std::string text() const { return asLeft ? std::string("the rows left selected") : rowsText(rows); }
    // Whether the command can act on `s`: its rows shown, or a selection.
    bool valid(const WolState& s) const
    {
        if (asLeft)
            return !s.selected.empty();
        return std::all_of(rows.begin(), rows.end(), [&s](std::size_t r) {
            return r < s.entries.size() && !deleted(s.entries[r].lastUpdated);
        });
    }
    // The model row Edit acts on.
    std::size_t edited(const WolState& s) const
    {
        return asLeft ? listOrder(s.entries)[std::size_t(editedPlace(s))] : rows.front();
    }
    // The model rows Delete acts on.
    std::vector<std::size_t> all(const WolState& s) const
    {
        if (!asLeft)
            return rows;
        const std::vector<std::size_t> order = listOrder(s.entries);
        std::vector<std::size_t> out;
        for (int place : s.selected)
            out.push_back(order[std::size_t(place)]);
        return out;
    }
    // The selection after the command's clicks (Edit and Delete click
    // their rows first; the last one clicked is current).
    void clicked(WolState& s) const
    {
        if (asLeft)
            return;
        s.selected.clear();
        for (std::size_t r : rows)
            s.selected.push_back(placeOf(s.entries, r));
        s.current = s.selected.back();
        std::sort(s.selected.begin(), s.selected.end());
    }
};

// Rows of a command: the selection as left half the time when there is one.
inline Target drawTarget(const WolState& s, std::size_t most)
{
    Target t;
    t.asLeft = !s.selected.empty() && *rc::gen::arbitrary<bool>();
    if (!t.asLeft)
        t.rows = most == 1 ? std::vector<std::size_t>{*rc::gen::elementOf(shownRows(s.entries))}
                           : someOf(shownRows(s.entries), most);
    return t;
}

// ---------------------------------------------------------------------------
// Typed values

inline rc::Gen<std::string> hexPairs()
{
    return rc::gen::map(rc::gen::container<std::vector<char>>(12, rc::gen::elementOf(std::string("0123456789abcdefABCDEF"))),
                        [](const std::vector<char>& digits) {
                            std::string text;
                            for (std::size_t i = 0; i < digits.size(); ++i) {
                                if (i > 0 && i % 2 == 0)
                                    text += ':';
                                text += digits[i];
                            }
                            return text;
                        });
}

inline rc::Gen<std::string> typedHost()
{
    return rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::map(rc::gen::inRange(0, 60), [](int n) { return "pc-" + std::to_string(n) + ".lab.local"; })},
        {1, rc::gen::map(rc::gen::inRange(1, 250), [](int n) { return "192.0.2." + std::to_string(n); })},
        {1, rc::gen::element<std::string>("PC-7.LAB.LOCAL", "2001:db8::17", "xn--zrich-kva.lab.local",
                                          "  padded.lab.local  ")},
    });
}

// Texts are read and written as the console converts them (a byte-order
// mark at the start of a stored text is the text's own).
inline QString upper(const std::string& text)
{
    return veltrano::data::fromWireText(text).toUpper();
}

inline std::string upperText(const std::string& text)
{
    return veltrano::data::toWireText(upper(text));
}

inline std::string trimmedText(const std::string& text)
{
    return veltrano::data::toWireText(veltrano::data::fromWireText(text).trimmed());
}

// One entry as the entry dialog writes what was typed into a new one.
inline Entry typedEntry(const std::string& host, const std::string& mac, const std::string& secureOn)
{
    Entry e;
    e.__set_id(0);
    e.__set_lastUpdated(0);
    e.__set_HostIP(trimmedText(host));
    e.__set_MACAddress(upperText(mac));
    e.__set_SecureOnPW(upperText(secureOn));
    return e;
}

inline void fillEntryDialog(WOLEntryDialog* dialog, const std::string* host, const std::string* mac,
                     const std::string* secureOn)
{
    if (host)
        dialog->findChild<QLineEdit*>(QStringLiteral("wolHostIPLineEdit"))->setText(QString::fromStdString(*host));
    if (mac)
        dialog->findChild<QLineEdit*>(QStringLiteral("wolMACLineEdit"))->setText(QString::fromStdString(*mac));
    if (secureOn)
        dialog->findChild<QLineEdit*>(QStringLiteral("wolSecureOnPasswordLineEdit"))
            ->setText(QString::fromStdString(*secureOn));
}

inline void pressEntryDialog(WOLEntryDialog* dialog, bool ok)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("wolEntryButtonBox"));
    QAbstractButton* button = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (ok && !button->isEnabled())
        RC_FAIL("the entry dialog's OK is off: " + button->toolTip().toStdString());
    button->click();
}


// The Wake-on-LAN tab's list for the row sequences of a test program's
// session.
class WolList
{
public:
    explicit WolList(Session& session, std::size_t mostDeleted = 8)
        : m_session(session)
        , m_mostDeleted(mostDeleted)
    {
        list.name = "Wake-on-LAN";
        list.actions = {addEntry(),      editEntry(),     editHostInPart(), deleteEntries(),
                        importEntries(), proxiesDialog(), selectEntries(),  actOnNothing()};
        list.reloaded = [](WolState& reloaded, const WolState& before) {
            const int shown = int(shownRows(reloaded.entries).size());
            for (int row : before.selected) {
                if (row < shown)
                    reloaded.selected.push_back(row);
            }
            reloaded.current = editedPlace(reloaded) < 0 ? -1
                : std::binary_search(reloaded.selected.begin(), reloaded.selected.end(), before.current)
                ? before.current
                : reloaded.selected.front();
        };
        list.check = [this](Session&, const WolModel& m, const std::string& after) {
            expectRows(after + ": wake-on-LAN entries", m.now.entries,
                       QWOLEntry::toThriftList(ctx()->wolEntries()));
            expectSelection(m.now, after);
            expectRows(after + ": wake-on-LAN proxies", m.now.proxies, QWOLProxy::toThriftList(ctx()->wolProxies()));
        };
        list.saved = [this](Session& s, const WolModel& m) {
            const auto calls = s.save("qv:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveAllData_args>(calls.back()).data;
            expectRows("Save: wake-on-LAN entries", m.now.entries, sent.wolEntries);
            expectRows("Save: wake-on-LAN proxies", m.now.proxies, sent.wolProxies);
            veltrano::thrift::ServerConfig expected = normalised(m_stored.serverConfig);
            expected.__set_lastUpdated(0);
            expectRecord("Save: server settings", expected, sent.serverConfig);
        };
    }

    RowList<WolState> list;

    Session& m_session;
    QTemporaryDir m_files;
    int m_fileNumber = 0;
    veltrano::thrift::AllData m_stored;
    // The most rows one Delete selects.
    std::size_t m_mostDeleted;

    WakeOnLanTab* tab() { return m_session.window().page<WakeOnLanTab>(); }
    QTableView* entryView() { return m_session.widget<QTableView>("serverWOLEntriesTableView"); }

    // The rows of the entry view that show the entries of the model's rows.
    std::vector<int> viewRows(const std::vector<std::size_t>& modelRows)
    {
        return rowseq::viewRows(entryView(), QWOLEntryDataModel::EntryRole, ctx()->wolEntries(), modelRows);
    }

    // The entry list selects the model's rows, the current one among them,
    // and Edit and Delete are on exactly while a row is selected.
    void expectSelection(const WolState& s, const std::string& after)
    {
        QTableView* view = entryView();
        const std::vector<int> shown = Session::selectedViewRows(view);
        if (shown != s.selected)
            RC_FAIL(after + ": the entry list shows " + positionsText(shown) + " selected, the model "
                    + positionsText(s.selected));
        const int current = view->selectionModel()->currentIndex().row();
        if (!s.selected.empty() && current != s.current)
            RC_FAIL(after + ": the entry list's current row is " + placeText(current) + ", the model's "
                    + placeText(s.current));
        for (const char* name : {"serverWOLEntriesFrameEditButton", "serverWOLEntriesFrameDeleteButton"}) {
            if (m_session.widget<QPushButton>(name)->isEnabled() == s.selected.empty())
                RC_FAIL(after + ": " + name + " is " + (s.selected.empty() ? "on" : "off") + " with "
                        + positionsText(s.selected) + " selected");
        }
    }

    // Before an action on the rows left selected: the list shows at those
    // places the entries the model's order has there.
    void expectSelectedEntries(const WolState& s, const std::string& what)
    {
        const std::vector<std::size_t> order = listOrder(s.entries);
        const QList<QWOLEntryPtr> entries = ctx()->wolEntries();
        QAbstractItemModel* shown = entryView()->model();
        for (int place : s.selected) {
            const auto entry = shown->index(place, 0).data(QWOLEntryDataModel::EntryRole).value<QWOLEntryPtr>();
            if (entry != entries.value(int(order[std::size_t(place)])))
                RC_FAIL(what + ": the list shows another entry at " + placeText(place)
                        + " than the model's order (by host, ignoring letter case) has there");
        }
    }

    // Clicks the target's rows, or checks the rows left selected.
    void takeTarget(Session& s, const WolState& state, const Target& t, const std::string& what)
    {
        if (t.asLeft)
            expectSelectedEntries(state, what);
        else
            s.clickRows(entryView(), viewRows(t.rows));
    }

public:
    // Draws stored lists of up to `maxRows` entries (at least `minRows`),
    // puts them into the stand-in and loads them through the window.
    WolState generateAndLoad(int maxRows, int minRows = 0)
    {
        m_stored = *rc::gen::noShrink(gen::mainAllData(gen::Marker::Stored));
        m_stored.serverConfig.__set_wolEnabled(true);
        if (minRows > 0) {
            const std::size_t rows = std::size_t(minRows) + anyBelow(std::size_t(maxRows - minRows) + 1);
            m_stored.__set_wolEntries(*rc::gen::container<std::vector<Entry>>(rows, gen::wolEntry(gen::Marker::Stored)));
        } else {
            m_stored.__set_wolEntries(
                *rc::gen::resize(kFullSize, gen::listOf(gen::wolEntry(gen::Marker::Stored), maxRows)));
        }
        // The host of some rows (a few dozen at most, also among thousands)
        // around its field's limit or past the longest text a field edits
        // in place, as often as a short one.
        int edgeHosts = 0;
        for (Entry& entry : m_stored.wolEntries) {
            if (edgeHosts < 24 && *rc::gen::weightedElement<bool>({{1, true}, {3, false}})) {
                entry.__set_HostIP(*gen::edgeText(kHostLimit));
                ++edgeHosts;
            }
        }
        m_stored.__set_wolProxies(*rc::gen::resize(kFullSize, gen::listOf(gen::wolProxy(gen::Marker::Stored), 12)));
        m_session.service<quorvane::standin::MainStandin>("qv").setAllData(m_stored);
        m_session.load();
        // The rows the previous case left selected are not this case's.
        entryView()->selectionModel()->clear();
        return WolState{normalisedList(m_stored.wolEntries), normalisedList(m_stored.wolProxies), {}, -1};
    }

private:

    // -----------------------------------------------------------------------
    // Entry actions

    Action<WolState> addEntry()
    {
        return {"Add", 3, nullptr, [this](const WolModel&) {
                    const std::string host = *typedHost();
                    const std::string mac = *hexPairs();
                    const std::string secureOn = *rc::gen::weightedOneOf<std::string>(
                        {{1, rc::gen::just(std::string())}, {2, hexPairs()}});
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<WolState> step;
                    step.text = std::string(ok ? "Add " : "Add, cancelled: ") + host + ", " + mac + ", " + secureOn;
                    step.change = [=](WolModel& m) {
                        if (ok)
                            m.now.entries.push_back(typedEntry(host, mac, secureOn));
                    };
                    step.act = [=](const WolModel&, Session& s) {
                        s.throughDialog<WOLEntryDialog>("Add", [this] { m_session.widget<QPushButton>("serverWOLEntriesFrameAddButton")->click(); },
                                                        [&](WOLEntryDialog* d) {
                                                            fillEntryDialog(d, &host, &mac, &secureOn);
                                                            pressEntryDialog(d, ok);
                                                        });
                    };
                    return step;
                }};
    }

    // Whether the entry dialog shows a stored SecureOn password as it is (one
    // it cannot show comes up empty: clearing that field changes nothing).
    static bool secureOnShown(const Entry& entry)
    {
        return WOLEntryDialog::secureOnProblem(veltrano::data::fromWireText(entry.SecureOnPW)).isEmpty();
    }

    // Edit on its rows clicked, or on the rows left selected (by the button
    // or with Return): untouched, changed or cancelled.
    Action<WolState> editEntry()
    {
        return {"Edit", 4, [](const WolModel& m) { return !shownRows(m.now.entries).empty(); },
                [this](const WolModel& m) {
                    const Target target = drawTarget(m.now, 1);
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typeHost = kind != 0 && *rc::gen::arbitrary<bool>();
                    const bool typeMac = kind != 0 && (!typeHost || *rc::gen::arbitrary<bool>());
                    const bool typeSecureOn = kind != 0 && *rc::gen::arbitrary<bool>();
                    const std::string host = typeHost ? *typedHost() : std::string();
                    const std::string mac = typeMac ? *hexPairs() : std::string();
                    // Cleared only where the field shows the stored password.
                    const bool shownAsStored = secureOnShown(m.now.entries[target.edited(m.now)]);
                    const std::string secureOn = typeSecureOn && shownAsStored
                        ? *rc::gen::weightedOneOf<std::string>({{1, rc::gen::just(std::string())}, {2, hexPairs()}})
                        : typeSecureOn ? *hexPairs() : std::string();
                    const bool byKey = *rc::gen::arbitrary<bool>();
                    const std::string what = "Edit " + target.text() + (byKey ? " (Return)" : " (button)")
                        + (kind == 0 ? std::string(", OK untouched") : kind == 2 ? ", cancelled" : "")
                        + (typeHost ? ", host " + host : "") + (typeMac ? ", MAC " + mac : "")
                        + (typeSecureOn ? ", SecureOn " + (secureOn.empty() ? std::string("cleared") : secureOn) : "");
                    Step<WolState> step;
                    step.text = what;
                    step.valid = [target](const WolModel& m) { return target.valid(m.now); };
                    // The selection stays where the clicks put it: the
                    // refill selects the same places again.
                    step.change = [=](WolModel& m) {
                        const std::size_t row = target.edited(m.now);
                        target.clicked(m.now);
                        if (kind != 1)
                            return;
                        Entry& entry = m.now.entries[row];
                        Entry edited = entry;
                        // A field typed as it stood is left as stored.
                        if (typeHost && host != entry.HostIP)
                            edited.__set_HostIP(trimmedText(host));
                        if (typeMac && mac != entry.MACAddress)
                            edited.__set_MACAddress(upperText(mac));
                        if (typeSecureOn && secureOn != entry.SecureOnPW && (!secureOn.empty() || secureOnShown(entry)))
                            edited.__set_SecureOnPW(upperText(secureOn));
                        if (!(edited == entry)) {
                            edited.__set_lastUpdated(0);
                            entry = edited;
                        }
                    };
                    step.act = [=](const WolModel& m, Session& s) {
                        takeTarget(s, m.now, target, what);
                        s.throughDialog<WOLEntryDialog>(
                            what,
                            [this, &s, byKey] {
                                if (byKey)
                                    s.pressKey(entryView(), Qt::Key_Return);
                                else
                                    m_session.widget<QPushButton>("serverWOLEntriesFrameEditButton")->click();
                            },
                            [&](WOLEntryDialog* d) {
                                fillEntryDialog(d, typeHost ? &host : nullptr, typeMac ? &mac : nullptr,
                                                typeSecureOn ? &secureOn : nullptr);
                                pressEntryDialog(d, kind != 2);
                            });
                    };
                    return step;
                }};
    }

    // Part of a row's host edited with the keys (End and Backspace, a
    // character typed in the middle, a paste over a selection), opened with
    // Return on the row clicked or left selected; OK when the dialog takes
    // the host, else Cancel.
    Action<WolState> editHostInPart()
    {
        return {"Edit host in part", 2, [](const WolModel& m) { return !shownRows(m.now.entries).empty(); },
                [this](const WolModel& m) {
                    const Target target = drawTarget(m.now, 1);
                    const TextEdit edit = *textEdit();
                    Step<WolState> step;
                    step.text = "Edit " + target.text() + " (Return), host: " + describe(edit);
                    step.valid = [target](const WolModel& m) { return target.valid(m.now); };
                    step.change = [target, edit](WolModel& m) {
                        const std::size_t row = target.edited(m.now);
                        target.clicked(m.now);
                        Entry& entry = m.now.entries[row];
                        const QString stored = veltrano::data::fromWireText(entry.HostIP);
                        const QString edited = editedText(edit, stored, kHostLimit);
                        // Left as it came, the stored host stays; one the
                        // dialog refuses is cancelled.
                        if (edited == stored || !WOLEntryDialog::hostProblem(edited).isEmpty())
                            return;
                        Entry changed = entry;
                        changed.__set_HostIP(veltrano::data::toWireText(edited.trimmed()));
                        if (!(changed == entry)) {
                            changed.__set_lastUpdated(0);
                            entry = changed;
                        }
                    };
                    step.act = [this, target, edit, what = step.text](const WolModel& m, Session& s) {
                        const QString stored =
                            veltrano::data::fromWireText(m.now.entries[target.edited(m.now)].HostIP);
                        const QString edited = editedText(edit, stored, kHostLimit);
                        const bool ok = edited == stored || WOLEntryDialog::hostProblem(edited).isEmpty();
                        takeTarget(s, m.now, target, what);
                        s.throughDialog<WOLEntryDialog>(
                            "Edit host in part", [this, &s] { s.pressKey(entryView(), Qt::Key_Return); },
                            [&](WOLEntryDialog* d) {
                                performEdit(d->findChild<QLineEdit*>(QStringLiteral("wolHostIPLineEdit")), edit, stored);
                                pressEntryDialog(d, ok);
                            });
                    };
                    return step;
                }};
    }

    // Delete of rows clicked (one or several), or of the rows left
    // selected; by the button or the Delete key.
    Action<WolState> deleteEntries()
    {
        auto entries = std::make_shared<Deletable<WolState, Entry>>();
        entries->name = "Wake-on-LAN";
        entries->rows = &WolState::entries;
        entries->shown = listView<QWOLEntryPtr>([this] { return entryView(); }, QWOLEntryDataModel::EntryRole,
                                                [] { return ctx()->wolEntries(); });
        entries->button = [this] { return m_session.widget<QPushButton>("serverWOLEntriesFrameDeleteButton"); };
        entries->selected = [](const WolState& s) { return Target{true, {}}.all(s); };
        entries->unselect = [](WolState& s) {
            s.selected.clear();
            s.current = -1;
        };
        DeleteDraw draw;
        draw.weight = 3;
        draw.leftSelected = 1;
        draw.most = m_mostDeleted;
        draw.ways = {By::Button, By::Key};
        return deleteAction<WolState, Entry>(entries, draw);
    }

    // Edit or Delete with no row selected (after a Delete, or before any
    // click): both buttons are off, and neither they nor the keys do
    // anything.
    Action<WolState> actOnNothing()
    {
        return {"Edit or Delete without a selection", 1, [](const WolModel& m) { return m.now.selected.empty(); },
                [this](const WolModel&) {
                    const bool edit = *rc::gen::arbitrary<bool>();
                    const bool key = *rc::gen::arbitrary<bool>();
                    Step<WolState> step;
                    step.text = std::string(edit ? "Edit" : "Delete") + " with no row selected"
                        + (key ? (edit ? " (Return)" : " (Delete key)") : " (button)");
                    step.valid = [](const WolModel& m) { return m.now.selected.empty(); };
                    step.act = [this, edit, key, what = step.text](const WolModel&, Session& s) {
                        auto* pressed = m_session.widget<QPushButton>(edit ? "serverWOLEntriesFrameEditButton"
                                                                           : "serverWOLEntriesFrameDeleteButton");
                        const int came = s.throughDialogs(
                            what,
                            [&] {
                                if (key)
                                    s.pressKey(entryView(), edit ? Qt::Key_Return : Qt::Key_Delete);
                                else
                                    pressed->click();
                            },
                            {Session::on<WOLEntryDialog>([](WOLEntryDialog* d) { d->reject(); })}, true);
                        if (came != 0)
                            RC_FAIL(what + ": the entry dialog opened");
                    };
                    return step;
                }};
    }

    // Rows clicked, Ctrl held for all but the first, and nothing more: the
    // next actions meet the selection as it is left.
    Action<WolState> selectEntries()
    {
        return {"Select", 2, [](const WolModel& m) { return !shownRows(m.now.entries).empty(); },
                [this](const WolModel& m) {
                    const std::size_t shown = shownRows(m.now.entries).size();
                    std::vector<int> rows;
                    const int count = *rc::gen::inRange(1, 4);
                    for (int i = 0; i < count; ++i) {
                        // Now and then one row apart from the previous one.
                        const int row = !rows.empty() && *rc::gen::arbitrary<bool>() ? rows.back() + 2
                                                                                     : int(anyBelow(shown));
                        if (std::size_t(row) < shown && std::find(rows.begin(), rows.end(), row) == rows.end())
                            rows.push_back(row);
                    }
                    Step<WolState> step;
                    step.text = "Select (clicked) " + positionsText(rows);
                    step.valid = [rows](const WolModel& m) {
                        const int shown = int(shownRows(m.now.entries).size());
                        return std::all_of(rows.begin(), rows.end(), [shown](int r) { return r < shown; });
                    };
                    step.change = [rows](WolModel& m) {
                        m.now.selected = rows;
                        m.now.current = rows.back();
                        std::sort(m.now.selected.begin(), m.now.selected.end());
                    };
                    step.act = [this, rows](const WolModel&, Session& s) { s.clickRows(entryView(), rows); };
                    return step;
                }};
    }

    // A line of an import file and the entry it stands for (none for a
    // line the import refuses).
    struct ImportLine {
        std::string text;
        bool taken = false;
        Entry entry;
    };

    // A line the import takes: the entry it adds as the file has it.
    static ImportLine takenLine(const std::string& text, const std::string& host, const std::string& mac,
                                const std::string& secureOn)
    {
        ImportLine line;
        line.text = text;
        line.taken = true;
        line.entry.__set_id(0);
        line.entry.__set_lastUpdated(0);
        line.entry.__set_HostIP(host);
        line.entry.__set_MACAddress(mac);
        line.entry.__set_SecureOnPW(secureOn);
        return line;
    }

    static std::string flipCase(const std::string& text, const std::vector<bool>& flips)
    {
        QString out = veltrano::data::fromWireText(text);
        for (int i = 0; i < out.size(); ++i) {
            if (flips.empty() || !flips[std::size_t(i) % flips.size()])
                continue;
            const QChar c = out.at(i);
            out[i] = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return veltrano::data::toWireText(out);
    }

    // Whether the import takes a listed entry's values from a line as they
    // are: the checks pass, and no comma or quote needs quoting.
    static bool importable(const Entry& e)
    {
        const QString host = veltrano::data::fromWireText(e.HostIP);
        const QString mac = veltrano::data::fromWireText(e.MACAddress);
        const QString secureOn = veltrano::data::fromWireText(e.SecureOnPW);
        for (const QString& field : {host, mac, secureOn}) {
            if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field != field.trimmed()
                || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))
                || field.contains(QChar(0)))
                return false;
        }
        return !host.isEmpty() && WOLEntryDialog::hostProblem(host).isEmpty()
            && WOLEntryDialog::macProblem(mac).isEmpty() && WOLEntryDialog::secureOnProblem(secureOn).isEmpty();
    }

    ImportLine importLine(const WolModel& m)
    {
        const std::vector<std::size_t> listed = indexesWhere<Entry>(
            m.now.entries, [](const Entry& e) { return !deleted(e.lastUpdated) && importable(e); });
        const std::vector<std::size_t> gone = indexesWhere<Entry>(
            m.now.entries, [](const Entry& e) { return deleted(e.lastUpdated) && importable(e); });
        const int kind = *rc::gen::weightedElement<int>(
            {{3, 0}, {listed.empty() ? 0u : 2u, 1}, {gone.empty() ? 0u : 3u, 3}, {1, 2}});
        ImportLine line;
        if (kind == 0) {
            // A new row; a SecureOn password with letters in either case.
            const std::string mac = *hexPairs();
            const std::string host = trimmedText(*typedHost());
            const std::string secureOn = *rc::gen::weightedOneOf<std::string>(
                {{1, rc::gen::just(std::string())}, {3, hexPairs()}});
            // Now and then a field in quotes, blanks outside them trimmed
            // and blanks inside a host's trimmed as the entry dialog does.
            const auto quoted = [](const std::string& value, bool inner) {
                const int how = *rc::gen::weightedElement<int>({{3, 0}, {1, 1}, {1, 2}});
                if (how == 0)
                    return value;
                const std::string inside = inner && how == 2 ? " " + value + " " : value;
                return (how == 2 ? std::string(" \"") : std::string("\"")) + inside + (how == 2 ? "\" " : "\"");
            };
            line = takenLine(quoted(mac, false) + "," + quoted(host, true)
                                 + (secureOn.empty() && *rc::gen::arbitrary<bool>() ? "" : "," + quoted(secureOn, false)),
                             host, mac, secureOn);
        } else if (kind == 1 || kind == 3) {
            // A listed or a deleted entry, its letters in another case here
            // and there.
            const Entry& e = m.now.entries[*rc::gen::elementOf(kind == 1 ? listed : gone)];
            const auto flips = *rc::gen::container<std::vector<bool>>(rc::gen::arbitrary<bool>());
            const std::string mac = flipCase(e.MACAddress, flips);
            const std::string host = flipCase(e.HostIP, flips);
            const std::string secureOn = flipCase(e.SecureOnPW, flips);
            line = takenLine(mac + "," + host + "," + secureOn, host, mac, secureOn);
        } else {
            line.text = *rc::gen::element<std::string>("no-comma", "00:11:22:33:44:55", ",pc-1.lab.local",
                                                       // MAC addresses written with "-" are refused.
                                                       "00-11-22-33-44-55,pc-1.lab.local",
                                                       "\"0A-1B-2C-3D-4E-5F\",\"pc-2.lab.local\",",
                                                       "00:11:22:33:44:55,pc-3.lab.local,00-11-22-33-44-55",
                                                       // A quote left open takes the rest of the line.
                                                       "\"00:11:22:33:44:55,pc-4.lab.local",
                                                       "ZZ:11:22:33:44:55,pc-1.lab.local",
                                                       "00:11:22:33:44:55,pc-1.lab.local,12:34",
                                                       "a,b,c,d", "00:11:22:33:44:55,,");
        }
        return line;
    }

    // The import as the model has it: a line equal (letter case aside) to
    // a listed entry adds nothing; one equal to an entry deleted and not
    // saved brings that entry back; any other is added, as often as the
    // file has it.
    static void importInto(std::vector<Entry>& entries, const std::vector<ImportLine>& lines)
    {
        const auto key = [](const Entry& e) {
            return upper(e.HostIP) + QLatin1Char('\n') + upper(e.MACAddress) + QLatin1Char('\n') + upper(e.SecureOnPW);
        };
        const std::size_t listedBefore = entries.size();
        for (const ImportLine& line : lines) {
            if (!line.taken)
                continue;
            const QString wanted = key(line.entry);
            bool present = false;
            for (std::size_t i = 0; i < listedBefore && !present; ++i)
                present = !deleted(entries[i].lastUpdated) && key(entries[i]) == wanted;
            if (present)
                continue;
            bool revived = false;
            for (std::size_t i = 0; i < listedBefore && !revived; ++i) {
                if (deleted(entries[i].lastUpdated) && key(entries[i]) == wanted) {
                    entries[i].__set_lastUpdated(0);
                    revived = true;
                }
            }
            if (!revived)
                entries.push_back(line.entry);
        }
    }

    Action<WolState> importEntries()
    {
        return {"Import", 2, nullptr, [this](const WolModel& m) {
                    const int count = *rc::gen::inRange(1, 6);
                    std::vector<ImportLine> lines;
                    for (int i = 0; i < count; ++i)
                        lines.push_back(importLine(m));
                    // Now and then a line twice.
                    if (*rc::gen::weightedElement<bool>({{1, true}, {3, false}}))
                        lines.push_back(lines[*rc::gen::inRange<std::size_t>(0, lines.size())]);
                    const bool any = std::any_of(lines.begin(), lines.end(), [](const ImportLine& l) { return l.taken; });
                    Step<WolState> step;
                    step.text = "Import:";
                    for (const ImportLine& l : lines)
                        step.text += " [" + l.text + "]";
                    step.change = [lines](WolModel& m) { importInto(m.now.entries, lines); };
                    step.act = [this, lines, any](const WolModel&, Session& s) {
                        const QString path = m_files.filePath(QStringLiteral("import-%1.csv").arg(++m_fileNumber));
                        QFile file(path);
                        RC_ASSERT(file.open(QIODevice::WriteOnly));
                        for (const ImportLine& l : lines)
                            file.write(QByteArray::fromStdString(l.text + "\n"));
                        file.close();
                        s.throughDialog<WOLImportEntriesDialog>(
                            "Import", [this] { m_session.widget<QPushButton>("serverWOLEntriesFrameImportCSVPushButton")->click(); }, [&](WOLImportEntriesDialog* d) {
                                QString reason;
                                if (!d->loadFile(path, &reason))
                                    RC_FAIL("the import did not read its file: " + reason.toStdString());
                                auto* import = d->findChild<QPushButton*>(QStringLiteral("ButtonFrameImportButton"));
                                if (import->isEnabled() != any)
                                    RC_FAIL(any ? "Import is off, though the file has rows to take"
                                                : "Import is on, though the file has no row to take");
                                if (any)
                                    import->click();
                                else
                                    d->findChild<QPushButton*>(QStringLiteral("ButtonFrameCancelButton"))->click();
                            });
                    };
                    return step;
                }};
    }

    // -----------------------------------------------------------------------
    // The proxies dialog: its own adds, edits and deletes on copies, taken
    // over on OK when any proxy is new, changed or deleted.

    struct ProxyAction {
        int kind = 0; // 0 add, 1 edit, 2 delete, 3 delete several (`rows`)
        std::vector<std::size_t> rows;
        bool ok = true;
        std::size_t row = 0;
        bool typeHost = false;
        bool typePort = false;
        std::string host;
        int port = 0;
    };

    static bool modified(const std::vector<Proxy>& proxies)
    {
        return std::any_of(proxies.begin(), proxies.end(),
                           [](const Proxy& p) { return p.lastUpdated == 0 || p.lastUpdated == -1; });
    }

    static void applyProxyAction(std::vector<Proxy>& proxies, const ProxyAction& a)
    {
        if (a.kind == 0 && a.ok) {
            Proxy p;
            p.__set_id(0);
            p.__set_lastUpdated(0);
            p.__set_host(trimmedText(a.host));
            p.__set_port(static_cast<std::int16_t>(a.port));
            proxies.push_back(p);
        } else if (a.kind == 1 && a.ok) {
            Proxy& p = proxies[a.row];
            Proxy edited = p;
            if (a.typeHost && a.host != p.host)
                edited.__set_host(trimmedText(a.host));
            if (a.typePort && a.port != int(quint16(p.port)))
                edited.__set_port(static_cast<std::int16_t>(a.port));
            if (!(edited == p)) {
                edited.__set_lastUpdated(0);
                p = edited;
            }
        } else if (a.kind == 2) {
            proxies[a.row].__set_lastUpdated(-1);
        } else if (a.kind == 3) {
            for (std::size_t r : a.rows)
                proxies[r].__set_lastUpdated(-1);
        }
    }

    // The row of the proxies table that shows list row `row` (the table
    // keeps list order and hides deleted proxies).
    static int proxyViewRow(const std::vector<Proxy>& proxies, std::size_t row)
    {
        int shown = 0;
        for (std::size_t i = 0; i < row; ++i)
            shown += deleted(proxies[i].lastUpdated) ? 0 : 1;
        return shown;
    }

    void fillProxyDialog(WOLProxyDialog* d, const ProxyAction& a)
    {
        if (a.kind == 0 || a.typeHost)
            d->findChild<QLineEdit*>(QStringLiteral("wolProxyHostLineEdit"))->setText(QString::fromStdString(a.host));
        if (a.kind == 0 || a.typePort)
            d->findChild<QLineEdit*>(QStringLiteral("wolProxyPortLineEdit"))->setText(QString::number(a.port));
        auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("wolProxyButtonBox"));
        QAbstractButton* button = box->button(a.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        if (a.ok && !button->isEnabled())
            RC_FAIL("the proxy dialog's OK is off: " + button->toolTip().toStdString());
        button->click();
    }

    Action<WolState> proxiesDialog()
    {
        return {"Proxies", 2, nullptr, [this](const WolModel& m) {
                    std::vector<Proxy> proxies = m.now.proxies;
                    std::vector<ProxyAction> actions;
                    const int count = *rc::gen::inRange(0, 5);
                    std::string text = "Proxies:";
                    for (int i = 0; i < count; ++i) {
                        const std::vector<std::size_t> shown = shownRows(proxies);
                        ProxyAction a;
                        a.kind = *rc::gen::weightedElement<int>({{2, 0},
                                                                 {shown.empty() ? 0u : 3u, 1},
                                                                 {shown.empty() ? 0u : 2u, 2},
                                                                 {shown.size() < 2 ? 0u : 2u, 3}});
                        if (a.kind == 3)
                            a.rows = someOf(shown, 4);
                        a.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                        if (a.kind != 0)
                            a.row = *rc::gen::elementOf(shown);
                        if (a.kind == 1) {
                            a.typeHost = *rc::gen::arbitrary<bool>();
                            a.typePort = *rc::gen::arbitrary<bool>();
                        }
                        a.host = *typedHost();
                        a.port = *rc::gen::weightedOneOf<int>({{1, rc::gen::element(1, 1444, 9, 65535)}, {2, rc::gen::inRange(1, 65536)}});
                        applyProxyAction(proxies, a);
                        if (a.kind == 0)
                            text += std::string(" [Add ") + (a.ok ? "" : "cancelled ") + a.host + ":" + std::to_string(a.port) + "]";
                        else if (a.kind == 1)
                            text += " [Edit row " + std::to_string(a.row + 1) + (a.ok ? "" : " cancelled")
                                + (a.typeHost ? " host " + a.host : "") + (a.typePort ? " port " + std::to_string(a.port) : "")
                                + "]";
                        else if (a.kind == 2)
                            text += " [Delete row " + std::to_string(a.row + 1) + "]";
                        else
                            text += " [Delete " + rowsText(a.rows) + "]";
                        actions.push_back(a);
                    }
                    const bool ok = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                    Step<WolState> step;
                    step.text = text + (ok ? " OK" : " Cancel");
                    step.valid = [actions](const WolModel& m) {
                        std::vector<Proxy> proxies = m.now.proxies;
                        for (const ProxyAction& a : actions) {
                            if ((a.kind == 1 || a.kind == 2) && (a.row >= proxies.size() || deleted(proxies[a.row].lastUpdated)))
                                return false;
                            for (std::size_t r : a.rows) {
                                if (r >= proxies.size() || deleted(proxies[r].lastUpdated))
                                    return false;
                            }
                            applyProxyAction(proxies, a);
                        }
                        return true;
                    };
                    step.change = [actions, ok](WolModel& m) {
                        std::vector<Proxy> proxies = m.now.proxies;
                        for (const ProxyAction& a : actions)
                            applyProxyAction(proxies, a);
                        if (ok && modified(proxies))
                            m.now.proxies = proxies;
                    };
                    step.act = [this, actions, ok](const WolModel& m, Session& s) {
                        std::vector<Proxy> proxies = m.now.proxies;
                        s.throughDialog<WOLProxiesDialog>("Proxies", [this] { m_session.widget<QPushButton>("serverWOLProxiesPushButton")->click(); }, [&](WOLProxiesDialog* d) {
                            auto* table = d->findChild<QTableView*>(QStringLiteral("rdgwWOLProxiesTableView"));
                            const auto pressed = [d](const char* name) {
                                return [d, name] { d->findChild<QPushButton*>(QLatin1String(name))->click(); };
                            };
                            for (const ProxyAction& a : actions) {
                                if (a.kind == 1 || a.kind == 2)
                                    s.clickRows(table, {proxyViewRow(proxies, a.row)});
                                if (a.kind == 3) {
                                    std::vector<int> rows;
                                    for (std::size_t r : a.rows)
                                        rows.push_back(proxyViewRow(proxies, r));
                                    s.clickRows(table, rows);
                                }
                                if (a.kind == 0)
                                    s.throughDialog<WOLProxyDialog>("Proxies: Add", pressed("rdgwWOLProxiesFrameAddButton"),
                                                                    [&](WOLProxyDialog* p) { fillProxyDialog(p, a); });
                                else if (a.kind == 1)
                                    s.throughDialog<WOLProxyDialog>("Proxies: Edit", pressed("rdgwWOLProxiesFrameEditButton"),
                                                                    [&](WOLProxyDialog* p) { fillProxyDialog(p, a); });
                                else
                                    pressed("rdgwWOLProxiesFrameDeleteButton")();
                                applyProxyAction(proxies, a);
                            }
                            auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("wolProxiesButtonBox"));
                            QAbstractButton* okButton = box->button(QDialogButtonBox::Ok);
                            if (okButton->isEnabled() != modified(proxies))
                                RC_FAIL(std::string("the proxies dialog's OK is ") + (okButton->isEnabled() ? "on" : "off")
                                        + ", though " + (modified(proxies) ? "a proxy is" : "no proxy is")
                                        + " new, changed or deleted");
                            (ok && modified(proxies) ? okButton : box->button(QDialogButtonBox::Cancel))->click();
                        });
                    };
                    return step;
                }};
    }
};

// The window of a Wake-on-LAN sequence program: the stand-in started with
// an administrator of `password`, the window connected with every tab
// built, and the list at hand.
struct WolProgram {
    windowtest::WindowSession window;
    Session session{window};
    std::unique_ptr<WolList> wol;

    bool start(const char* password, std::size_t mostDeleted)
    {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", password};
        if (!session.start(options))
            return false;
        wol = std::make_unique<WolList>(session, mostDeleted);
        return true;
    }
};

} // namespace quorvane::testsupport::rowseq
