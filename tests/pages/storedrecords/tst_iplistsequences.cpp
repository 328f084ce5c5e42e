// The security page's IP allow and deny lists through the real window, in
// generated sequences of row actions against a plain model (RowSequence.h):
// from stored lists of up to a few hundred entries (duplicates, any markers
// and option bits, texts the address dialog would refuse, a few addresses a
// case around the address field's limit or past 32 767 characters), Add (a
// new address, one listed or deleted already, a text the dialog refuses, a
// listed text with part of it edited with the keys), Edit of an allow-list
// entry's services (changed, chosen again as they stand, untouched,
// cancelled), Delete of one or several rows, rows clicked, Edit and Delete
// of the rows the previous action left selected, and Refresh run in any
// order. An address that is listed more than once is found at its first
// listing in the order the server keeps; Save sends both lists in that
// order. After each command the lists show selected the entries the model
// holds selected: entries, not addresses, as two rows may share one.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_iplistsequences

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "security/SecurityStandin.h"

#include "allowlisttab.h"
#include "denylisttab.h"
#include "iporrangedialog.h"
#include "security/QSecurityListModels.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;
using veltrano::data::security::QServerConfig;
using veltrano::gui::security::AllowListTab;
using veltrano::gui::security::DenyListTab;
using veltrano::gui::security::IpOrRange;

namespace {

namespace security = veltrano::thrift::security;
using Entry = security::IpOrRangeEntry;

struct IpListsState {
    std::vector<Entry> allow;
    std::vector<Entry> deny;
    // The entries each list shows selected (not sent).
    RowSelection allowSelected;
    RowSelection denySelected;
    bool operator==(const IpListsState& o) const { return allow == o.allow && deny == o.deny; }
};

using IpModel = Model<IpListsState>;

constexpr int kGeoIP = 1;
constexpr int kBruteForce = 2;

// The address field's own limit (a line edit's): what is typed is cut
// there.
constexpr int kAddressLimit = 32767;

Entry newEntry(const std::string& address, int mask)
{
    Entry e;
    e.__set_ipOrRange(address);
    e.__set_optionsMask(mask);
    e.__set_lastUpdated(0);
    return e;
}

// The first entry of the address, deleted ones too, in the server's order;
// -1 when none.
int firstOf(const std::vector<Entry>& list, const std::string& address)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].ipOrRange == address)
            return int(i);
    }
    return -1;
}

// Add to the allow list: a listed address (deleted too) takes the chosen
// services and keeps its other option bits; a listed one that has them
// already stays as it is.
void allowAddress(std::vector<Entry>& list, const std::string& address, int services)
{
    const int at = firstOf(list, address);
    if (at < 0) {
        list.push_back(newEntry(address, services));
        return;
    }
    Entry& e = list[std::size_t(at)];
    const int mask = (e.optionsMask & ~(kGeoIP | kBruteForce)) | services;
    if (!isDeleted(e.lastUpdated) && e.optionsMask == mask)
        return;
    e.__set_optionsMask(mask);
    e.__set_lastUpdated(0);
}

// Add to the deny list: a deleted entry of the address comes back; a listed
// one stays as it is.
void denyAddress(std::vector<Entry>& list, const std::string& address)
{
    const int at = firstOf(list, address);
    if (at < 0) {
        list.push_back(newEntry(address, 0));
        return;
    }
    if (isDeleted(list[std::size_t(at)].lastUpdated))
        list[std::size_t(at)].__set_lastUpdated(0);
}

std::vector<std::string> addresses(const std::vector<Entry>& list)
{
    std::vector<std::string> out;
    for (const Entry& e : list)
        out.push_back(e.ipOrRange);
    return out;
}

// What is typed into the Add dialog's address field: a text, and now and
// then part of it edited with the keys afterwards.
struct AddressTyping {
    std::string typed;
    bool edit = false;
    TextEdit textEdit;
};

// The text the field holds once typed: cut at the field's limit.
QString typedText(const std::string& typed)
{
    return QString::fromStdString(typed).left(kAddressLimit);
}

// The text the field holds at OK: the typed one, edited as drawn.
QString fieldText(const AddressTyping& t)
{
    const QString typed = typedText(t.typed);
    return t.edit ? editedText(t.textEdit, typed, kAddressLimit) : typed;
}

rc::Gen<AddressTyping> addressTyping(const std::vector<std::string>& listed)
{
    return rc::gen::exec([listed] {
        AddressTyping t;
        t.edit = *rc::gen::weightedElement<bool>({{1, true}, {2, false}});
        if (!t.edit) {
            t.typed = *typedAddress(listed);
            return t;
        }
        // A listed text (long ones among them) or a usable address, then
        // part of it edited: a prefix length shortened, a digit typed in.
        t.typed = listed.empty() ? *typedAddress({})
                                 : *rc::gen::weightedOneOf<std::string>(
                                       {{2, rc::gen::elementOf(listed)}, {1, typedAddress({})}});
        t.textEdit = *textEdit();
        return t;
    });
}

std::string typingText(const AddressTyping& t)
{
    const std::string shown = t.typed.size() > 40 ? t.typed.substr(0, 40) + "... (" + std::to_string(t.typed.size()) + " bytes)"
                                                  : t.typed;
    return "\"" + shown + "\"" + (t.edit ? ", then " + describe(t.textEdit) : std::string());
}

// Types into the address field as drawn, and checks that it holds what the
// model says.
void typeAddress(IpOrRange* dialog, const AddressTyping& t, const std::string& what)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("ipaddress"));
    field->setText(QString::fromStdString(t.typed));
    if (t.edit)
        performEdit(field, t.textEdit, typedText(t.typed));
    if (field->text() != fieldText(t))
        RC_FAIL(what + ": the address field holds " + std::to_string(field->text().size())
                + " characters, not the text the keys make");
}

std::string servicesText(int services)
{
    return services == kGeoIP ? "GeoIP" : services == kBruteForce ? "brute force" : "both";
}

// A reload of the stored lists (Refresh): the entries loaded again stay
// selected, those added since the load are gone.
void keepStoredSelection(IpListsState& reloaded, const IpListsState& before)
{
    reloaded.allowSelected = before.allowSelected;
    reloaded.allowSelected.keepStored(reloaded.allow.size());
    reloaded.denySelected = before.denySelected;
    reloaded.denySelected.keepStored(reloaded.deny.size());
}

void chooseServices(IpOrRange* dialog, int services)
{
    auto* geo = dialog->findChild<QCheckBox*>(QStringLiteral("appliesToGeoIPCheckBox"));
    auto* bfp = dialog->findChild<QCheckBox*>(QStringLiteral("appliesToBFPCheckBox"));
    geo->setChecked(true);
    bfp->setChecked(true);
    geo->setChecked((services & kGeoIP) != 0);
    bfp->setChecked((services & kBruteForce) != 0);
}

void pressIpDialog(IpOrRange* dialog, bool ok, bool okExpected, const std::string& what)
{
    QAbstractButton* okButton = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    if (okButton->isEnabled() != okExpected)
        RC_FAIL(what + ": OK is " + (okButton->isEnabled() ? "on" : "off"));
    (ok && okExpected ? okButton : dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel))->click();
}

} // namespace

// The security page's IP allow and deny lists for the row sequences of a
// test program's session.
class IpLists
{
public:
    explicit IpLists(Session& session)
        : m_session(session)
    {
        list.name = "IP allow and deny lists";
        list.actions = {addToAllowList(),        editAllowListRow(),       editAllowListSelection(), addToDenyList(),
                        deleteRowsClicked(true), deleteRowsClicked(false), clickRows(true),          clickRows(false),
                        deleteSelection(true),   deleteSelection(false)};
        list.reloaded = keepStoredSelection;
        // Refresh drawn more often than a list's own: what a reload leaves
        // selected is what the next Edit or Delete acts on.
        Action<IpListsState> refresh =
            refreshAction<IpListsState>([](const IpListsState& a, const IpListsState& b) { return a == b; }, list.reloaded);
        refresh.weight = 2;
        list.actions.push_back(refresh);
        list.check = [this](Session&, const IpModel& m, const std::string& after) {
            const security::ServerConfig sent = securitySent();
            expectRows(after + ": allow list", m.now.allow, sent.allowList);
            expectRows(after + ": deny list", m.now.deny, sent.denyList);
            expectSelectedEntries(after + ": allow list", allowView(), QIPorRangeEntryDenyModel::EntryRole, allowSent(),
                            m.now.allowSelected);
            expectSelectedEntries(after + ": deny list", denyView(), QIPorRangeEntryDenyModel::EntryRole, denySent(),
                            m.now.denySelected);
        };
        list.saved = [this](Session& s, const IpModel& m) {
            const security::ServerConfig sent = savedSecurity(s);
            security::ServerConfig expected = normalised(m_stored);
            expected.__set_lastUpdated(0);
            expected.__set_allowList(m.now.allow);
            expected.__set_denyList(m.now.deny);
            expectRows("Save: allow list", expected.allowList, sent.allowList);
            expectRows("Save: deny list", expected.denyList, sent.denyList);
            expectRecord("Save: security settings", expected, sent);
        };
    }

    RowList<IpListsState> list;

    // Draws stored lists (up to 300 allowed and 150 denied entries), puts
    // them into the stand-in and loads them through the window.
    IpListsState generateAndLoad()
    {
        m_stored = *rc::gen::noShrink(gen::securityServerConfig(gen::Marker::Stored));
        // The lists at their full length; now and then addresses in the form
        // the dialog writes, so that adds find them; a few a case around the
        // field's limit or past what a field edits in place, now and then
        // one of them twice.
        const auto entries = [](std::size_t most) {
            std::vector<Entry> list = *rc::gen::resize(
                kFullSize, gen::listOf(rc::gen::exec([] {
                                           Entry e = *gen::ipOrRangeEntry(gen::Marker::Stored);
                                           if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
                                               e.__set_ipOrRange(*rc::gen::element<std::string>(
                                                   "10.0.0.5/32", "192.0.2.0/24", "10.1.0.0/16", "fe80::/64"));
                                           return e;
                                       }),
                                       int(most)));
            if (!list.empty()) {
                const int edges = *rc::gen::inRange(1, 5);
                for (int i = 0; i < edges; ++i) {
                    const std::string text = *gen::edgeText(std::size_t(kAddressLimit));
                    list[anyBelow(list.size())].__set_ipOrRange(text);
                    if (*rc::gen::weightedElement<bool>({{1, true}, {3, false}}))
                        list[anyBelow(list.size())].__set_ipOrRange(text);
                }
            }
            return list;
        };
        m_stored.__set_allowList(entries(300));
        m_stored.__set_denyList(entries(150));
        m_stored.__set_acmeRequestType(1);
        auto& standin = m_session.service<quorvane::standin::SecurityStandin>("sec");
        standin.setAcmeRequestTypeSupported(true);
        standin.setConfig(m_stored);
        m_session.load();
        // A case starts with nothing selected, whatever the previous one
        // left.
        allowView()->selectionModel()->clear();
        denyView()->selectionModel()->clear();
        return IpListsState{m_stored.allowList, m_stored.denyList, {}, {}};
    }

private:
    Session& m_session;
    security::ServerConfig m_stored;

    QTableView* allowView() { return m_session.widget<QTableView>("bastorinAllowListList"); }
    QTableView* denyView() { return m_session.widget<QTableView>("bastorinDenyListList"); }
    QTableView* view(bool allow) { return allow ? allowView() : denyView(); }
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }

    static RowSelection& selectionOf(IpListsState& s, bool allow) { return allow ? s.allowSelected : s.denySelected; }
    static const RowSelection& selectionOf(const IpListsState& s, bool allow)
    {
        return allow ? s.allowSelected : s.denySelected;
    }
    static std::string listName(bool allow) { return allow ? "Allow-list" : "Deny-list"; }

    static QList<QIPorRangeEntryPtr> allowSent()
    {
        return inSendingOrder(&QServerConfig::allowList, &security::ServerConfig::allowList);
    }
    static QList<QIPorRangeEntryPtr> denySent()
    {
        return inSendingOrder(&QServerConfig::denyList, &security::ServerConfig::denyList);
    }
    static QList<QIPorRangeEntryPtr> sent(bool allow) { return allow ? allowSent() : denySent(); }

    // A list's rows in its view, found by entry.
    ListView shownList(bool allow)
    {
        return listView<QIPorRangeEntryPtr>([this, allow] { return view(allow); }, QIPorRangeEntryDenyModel::EntryRole,
                                            [allow] { return sent(allow); });
    }

    void click(bool allow, const std::vector<std::size_t>& order)
    {
        m_session.clickRows(view(allow), shownList(allow).rowsOf(order));
    }

    // Add to the allow list: an address typed (now and then part of it
    // edited with the keys afterwards) for the services chosen; OK, or
    // Cancel.
    Action<IpListsState> addToAllowList()
    {
        return {"Allow-list Add", 3, nullptr, [this](const IpModel& m) {
                    const AddressTyping typing = *addressTyping(addresses(m.now.allow));
                    const int services = *rc::gen::element(kGeoIP, kBruteForce, kGeoIP | kBruteForce);
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const std::string address = rangeOf(fieldText(typing).toStdString());
                    const std::string what = "Allow-list Add " + typingText(typing) + " for " + servicesText(services)
                        + (ok ? "" : ", cancelled");
                    Step<IpListsState> step;
                    step.text = what;
                    step.change = [=](IpModel& m) {
                        if (ok && !address.empty())
                            allowAddress(m.now.allow, address, services);
                    };
                    step.act = [=](const IpModel&, Session& s) {
                        s.throughDialog<IpOrRange>("Allow-list Add", [this] { button("bastorinAllowListAdd")->click(); },
                                                   [&](IpOrRange* d) {
                                                       typeAddress(d, typing, what);
                                                       chooseServices(d, services);
                                                       pressIpDialog(d, ok, !address.empty(), what);
                                                   });
                    };
                    return step;
                }};
    }

    // The allow-list editor on the entry of `row`: 0 untouched, 1 services
    // chosen, 2 chosen and cancelled, 3 the services it has chosen again.
    static void editorChange(IpModel& m, std::size_t row, int kind, int services)
    {
        if (kind != 1)
            return;
        Entry& e = m.now.allow[row];
        const int mask = (e.optionsMask & ~(kGeoIP | kBruteForce)) | services;
        if (mask != e.optionsMask) {
            e.__set_optionsMask(mask);
            e.__set_lastUpdated(0);
        }
    }

    void runEditor(Session& s, const std::string& what, const std::function<void()>& open, const Entry& before,
                   int kind, int services)
    {
        s.throughDialog<IpOrRange>(what, open, [&](IpOrRange* d) {
            if (kind == 1 || kind == 2)
                chooseServices(d, services);
            else if (kind == 3 && (before.optionsMask & (kGeoIP | kBruteForce)) != 0)
                chooseServices(d, before.optionsMask & (kGeoIP | kBruteForce));
            pressIpDialog(d, kind != 2, true, what);
        });
    }

    static int editorKind() { return *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}, {2, 3}}); }

    static std::string editorText(int kind, int services)
    {
        switch (kind) {
        case 0:
            return ", OK untouched";
        case 1:
            return " for " + servicesText(services);
        case 2:
            return " for " + servicesText(services) + ", cancelled";
        default:
            return ", the services it has chosen again";
        }
    }

    // Edit of an allow-list row clicked (now and then after others clicked
    // with Ctrl held).
    Action<IpListsState> editAllowListRow()
    {
        return {"Allow-list Edit", 3, [](const IpModel& m) { return !shownRows(m.now.allow).empty(); },
                [this](const IpModel& m) {
                    const std::vector<std::size_t> shown = shownRows(m.now.allow);
                    const std::size_t row = pickRow(shown, m.stored->allow.size());
                    const std::vector<std::size_t> order = clickOrder(shown, row);
                    const int kind = editorKind();
                    const int services = *rc::gen::element(kGeoIP, kBruteForce, kGeoIP | kBruteForce);
                    const std::string what = "Allow-list Edit " + clickText(order) + editorText(kind, services);
                    Step<IpListsState> step;
                    step.text = what;
                    step.valid = [order](const IpModel& m) { return allShown(m.now.allow, order); };
                    step.change = [=](IpModel& m) {
                        m.now.allowSelected.clicked(order);
                        editorChange(m, row, kind, services);
                    };
                    step.act = [=](const IpModel& m, Session& s) {
                        click(true, order);
                        runEditor(s, what, [this] { button("bastorinAllowListEdit")->click(); }, m.now.allow[row], kind,
                                  services);
                    };
                    return step;
                }};
    }

    // Edit of the row the previous action left selected and current, with
    // the button or Return: no row is clicked first.
    Action<IpListsState> editAllowListSelection()
    {
        return {"Allow-list Edit of the selection", 2, [](const IpModel& m) { return m.now.allowSelected.hasCurrent(); },
                [this](const IpModel&) {
                    const int kind = editorKind();
                    const int services = *rc::gen::element(kGeoIP, kBruteForce, kGeoIP | kBruteForce);
                    const bool key = *rc::gen::arbitrary<bool>();
                    const std::string what = std::string("Allow-list Edit of the row left current")
                        + (key ? " (Return)" : " (button)") + editorText(kind, services);
                    Step<IpListsState> step;
                    step.text = what;
                    step.valid = [](const IpModel& m) {
                        return m.now.allowSelected.hasCurrent() && allShown(m.now.allow, m.now.allowSelected.rows);
                    };
                    step.change = [=](IpModel& m) { editorChange(m, m.now.allowSelected.current, kind, services); };
                    step.act = [=](const IpModel& m, Session& s) {
                        runEditor(s, what,
                                  [this, &s, key] {
                                      if (key)
                                          s.pressKey(allowView(), Qt::Key_Return);
                                      else
                                          button("bastorinAllowListEdit")->click();
                                  },
                                  m.now.allow[m.now.allowSelected.current], kind, services);
                    };
                    return step;
                }};
    }

    // Add to the deny list: an address typed as for the allow list; OK, or
    // Cancel.
    Action<IpListsState> addToDenyList()
    {
        return {"Deny-list Add", 2, nullptr, [this](const IpModel& m) {
                    const AddressTyping typing = *addressTyping(addresses(m.now.deny));
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const std::string address = rangeOf(fieldText(typing).toStdString());
                    const std::string what = "Deny-list Add " + typingText(typing) + (ok ? "" : ", cancelled");
                    Step<IpListsState> step;
                    step.text = what;
                    step.change = [=](IpModel& m) {
                        if (ok && !address.empty())
                            denyAddress(m.now.deny, address);
                    };
                    step.act = [=](const IpModel&, Session& s) {
                        s.throughDialog<IpOrRange>("Deny-list Add", [this] { button("bastorinDenyListAdd")->click(); },
                                                   [&](IpOrRange* d) {
                                                       typeAddress(d, typing, what);
                                                       pressIpDialog(d, ok, !address.empty(), what);
                                                   });
                    };
                    return step;
                }};
    }

    // What Delete acts on in the allow list (`allow`) or the deny list.
    std::shared_ptr<const Deletable<IpListsState, Entry>> deletable(bool allow)
    {
        auto target = std::make_shared<Deletable<IpListsState, Entry>>();
        target->name = listName(allow);
        target->rows = allow ? &IpListsState::allow : &IpListsState::deny;
        target->shown = shownList(allow);
        target->button = [this, allow] { return button(allow ? "bastorinAllowListRemove" : "bastorinDenyListRemove"); };
        target->selected = [allow](const IpListsState& s) { return selectionOf(s, allow).rows; };
        target->unselect = [allow](IpListsState& s) { selectionOf(s, allow).clear(); };
        return target;
    }

    // Delete of one or several rows clicked, with the button.
    Action<IpListsState> deleteRowsClicked(bool allow)
    {
        return deleteAction(deletable(allow), DeleteDraw());
    }

    // Rows clicked and left selected for a later action.
    Action<IpListsState> clickRows(bool allow)
    {
        return clickRowsAction(listName(allow), allow ? &IpListsState::allow : &IpListsState::deny,
                               allow ? &IpListsState::allowSelected : &IpListsState::denySelected, shownList(allow));
    }

    // Delete of the rows the previous action left selected, with the button
    // or the Delete key; with none selected the button is off and the key
    // does nothing.
    Action<IpListsState> deleteSelection(bool allow)
    {
        return deleteAction(deletable(allow), DeleteDraw::ofSelection());
    }
};

class IpListSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<IpLists> m_lists;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Ip-L1st-Sequences"};
        QVERIFY(m_session.start(options));
        m_lists = std::make_unique<IpLists>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    void ipListSequences()
    {
        QVERIFY(rowseq::check<IpListsState>("IP allow and deny lists: row actions", m_session, m_lists->list,
                                            [this] { return m_lists->generateAndLoad(); }));
    }
};

QTEST_MAIN(IpListSequencesTest)
#include "tst_iplistsequences.moc"
