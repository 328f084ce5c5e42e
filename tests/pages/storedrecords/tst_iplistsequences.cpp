// The security page's IP allow and deny lists through the real window, in
// generated sequences of row actions against a plain model (RowSequence.h):
// from stored lists of up to a few hundred entries (duplicates, any markers
// and option bits, texts the address dialog would refuse), Add (a new
// address, one listed or deleted already, a text the dialog refuses), Edit
// of an allow-list entry's services (changed, untouched, cancelled), Delete
// of one or several rows, and Refresh run in any order. An address that is
// listed more than once is found at its first listing in the order the
// server keeps; Save sends both lists in that order.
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
#include <QTableView>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using namespace seqtest;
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
    bool operator==(const IpListsState& o) const { return allow == o.allow && deny == o.deny; }
};

using IpModel = Model<IpListsState>;

constexpr int kGeoIP = 1;
constexpr int kBruteForce = 2;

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
void addToAllowList(std::vector<Entry>& list, const std::string& address, int services)
{
    const int at = firstOf(list, address);
    if (at < 0) {
        list.push_back(newEntry(address, services));
        return;
    }
    Entry& e = list[std::size_t(at)];
    const int mask = (e.optionsMask & ~(kGeoIP | kBruteForce)) | services;
    if (e.lastUpdated != -1 && e.optionsMask == mask)
        return;
    e.__set_optionsMask(mask);
    e.__set_lastUpdated(0);
}

// Add to the deny list: a deleted entry of the address comes back; a listed
// one stays as it is.
void addToDenyList(std::vector<Entry>& list, const std::string& address)
{
    const int at = firstOf(list, address);
    if (at < 0) {
        list.push_back(newEntry(address, 0));
        return;
    }
    if (list[std::size_t(at)].lastUpdated == -1)
        list[std::size_t(at)].__set_lastUpdated(0);
}

std::vector<std::string> addresses(const std::vector<Entry>& list)
{
    std::vector<std::string> out;
    for (const Entry& e : list)
        out.push_back(e.ipOrRange);
    return out;
}

std::string servicesText(int services)
{
    return services == kGeoIP ? "GeoIP" : services == kBruteForce ? "brute force" : "both";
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

class IpListSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    security::ServerConfig m_stored;
    RowList<IpListsState> m_list;

    QTableView* allowView() { return m_session.widget<QTableView>("bastorinAllowListList"); }
    QTableView* denyView() { return m_session.widget<QTableView>("bastorinDenyListList"); }

    // The rows of a view that show the model's rows of its list.
    static std::vector<int> viewRows(QTableView* view, const QList<QIPorRangeEntryPtr>& sent,
                                     const std::vector<std::size_t>& rows)
    {
        QList<QIPorRangeEntryPtr> wanted;
        for (std::size_t row : rows) {
            RC_ASSERT(row < std::size_t(sent.size()));
            wanted.append(sent.at(int(row)));
        }
        return Session::rowsShowing(view, QIPorRangeEntryDenyModel::EntryRole, wanted);
    }
    static QList<QIPorRangeEntryPtr> allowSent()
    {
        return inSendingOrder(&QServerConfig::allowList, &security::ServerConfig::allowList);
    }
    static QList<QIPorRangeEntryPtr> denySent()
    {
        return inSendingOrder(&QServerConfig::denyList, &security::ServerConfig::denyList);
    }

    IpListsState generateAndLoad()
    {
        m_stored = *rc::gen::noShrink(gen::securityServerConfig(gen::Marker::Stored));
        // The lists at their full length; now and then addresses in the form
        // the dialog writes, so that adds find them.
        const auto entries = [](std::size_t most) {
            return *rc::gen::resize(
                kFullSize, gen::listOf(rc::gen::exec([] {
                                           Entry e = *gen::ipOrRangeEntry(gen::Marker::Stored);
                                           if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
                                               e.__set_ipOrRange(*rc::gen::element<std::string>(
                                                   "10.0.0.5/32", "192.0.2.0/24", "10.1.0.0/16", "fe80::/64"));
                                           return e;
                                       }),
                                       int(most)));
        };
        m_stored.__set_allowList(entries(300));
        m_stored.__set_denyList(entries(150));
        m_stored.__set_acmeRequestType(1);
        auto& standin = m_session.service<quorvane::standin::SecurityStandin>("sec");
        standin.setAcmeRequestTypeSupported(true);
        standin.setConfig(m_stored);
        m_session.load();
        return IpListsState{m_stored.allowList, m_stored.denyList};
    }

    Action<IpListsState> addAllowed()
    {
        return {"Allow-list Add", 3, nullptr, [this](const IpModel& m) {
                    const std::string typed = *typedAddress(addresses(m.now.allow));
                    const int services = *rc::gen::element(kGeoIP, kBruteForce, kGeoIP | kBruteForce);
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const std::string address = rangeOf(typed);
                    const std::string what =
                        "Allow-list Add \"" + typed + "\" for " + servicesText(services) + (ok ? "" : ", cancelled");
                    Step<IpListsState> step;
                    step.text = what;
                    step.change = [=](IpModel& m) {
                        if (ok && !address.empty())
                            addToAllowList(m.now.allow, address, services);
                    };
                    step.act = [=](const IpModel&, Session& s) {
                        s.throughDialog<IpOrRange>("Allow-list Add", [this] { m_session.widget<QPushButton>("bastorinAllowListAdd")->click(); },
                                                   [&](IpOrRange* d) {
                                                       d->findChild<QLineEdit*>(QStringLiteral("ipaddress"))
                                                           ->setText(QString::fromStdString(typed));
                                                       chooseServices(d, services);
                                                       pressIpDialog(d, ok, !address.empty(), what);
                                                   });
                    };
                    return step;
                }};
    }

    Action<IpListsState> editAllowed()
    {
        return {"Allow-list Edit", 3, [](const IpModel& m) { return !shownRows(m.now.allow).empty(); },
                [this](const IpModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.allow));
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const int services = *rc::gen::element(kGeoIP, kBruteForce, kGeoIP | kBruteForce);
                    const std::string what = "Allow-list Edit row " + std::to_string(row + 1)
                        + (kind == 0 ? std::string(", OK untouched") : " for " + servicesText(services))
                        + (kind == 2 ? ", cancelled" : "");
                    Step<IpListsState> step;
                    step.text = what;
                    step.valid = [row](const IpModel& m) { return allShown(m.now.allow, {row}); };
                    step.change = [=](IpModel& m) {
                        if (kind != 1)
                            return;
                        Entry& e = m.now.allow[row];
                        const int mask = (e.optionsMask & ~(kGeoIP | kBruteForce)) | services;
                        if (mask != e.optionsMask) {
                            e.__set_optionsMask(mask);
                            e.__set_lastUpdated(0);
                        }
                    };
                    step.act = [=](const IpModel&, Session& s) {
                        m_session.clickRows(allowView(), viewRows(allowView(), allowSent(), {row}));
                        s.throughDialog<IpOrRange>("Allow-list Edit", [this] { m_session.widget<QPushButton>("bastorinAllowListEdit")->click(); },
                                                   [&](IpOrRange* d) {
                                                       if (kind != 0)
                                                           chooseServices(d, services);
                                                       pressIpDialog(d, kind != 2, true, what);
                                                   });
                    };
                    return step;
                }};
    }

    Action<IpListsState> addDenied()
    {
        return {"Deny-list Add", 2, nullptr, [this](const IpModel& m) {
                    const std::string typed = *typedAddress(addresses(m.now.deny));
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const std::string address = rangeOf(typed);
                    const std::string what = "Deny-list Add \"" + typed + "\"" + (ok ? "" : ", cancelled");
                    Step<IpListsState> step;
                    step.text = what;
                    step.change = [=](IpModel& m) {
                        if (ok && !address.empty())
                            addToDenyList(m.now.deny, address);
                    };
                    step.act = [=](const IpModel&, Session& s) {
                        s.throughDialog<IpOrRange>("Deny-list Add", [this] { m_session.widget<QPushButton>("bastorinDenyListAdd")->click(); },
                                                   [&](IpOrRange* d) {
                                                       d->findChild<QLineEdit*>(QStringLiteral("ipaddress"))
                                                           ->setText(QString::fromStdString(typed));
                                                       pressIpDialog(d, ok, !address.empty(), what);
                                                   });
                    };
                    return step;
                }};
    }

    // Delete of one or several rows of the allow list (`allow`) or the deny
    // list.
    Action<IpListsState> deleteRows(bool allow)
    {
        return {allow ? "Allow-list Delete" : "Deny-list Delete", 2,
                [allow](const IpModel& m) { return !shownRows(allow ? m.now.allow : m.now.deny).empty(); },
                [this, allow](const IpModel& m) {
                    const std::vector<std::size_t> rows = someOf(shownRows(allow ? m.now.allow : m.now.deny),
                                                                 *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 8}}));
                    Step<IpListsState> step;
                    step.text = std::string(allow ? "Allow-list" : "Deny-list") + " Delete " + rowsText(rows);
                    step.valid = [allow, rows](const IpModel& m) { return allShown(allow ? m.now.allow : m.now.deny, rows); };
                    step.change = [allow, rows](IpModel& m) {
                        for (std::size_t r : rows)
                            (allow ? m.now.allow : m.now.deny)[r].__set_lastUpdated(-1);
                    };
                    step.act = [this, allow, rows](const IpModel&, Session&) {
                        if (allow) {
                            m_session.clickRows(allowView(), viewRows(allowView(), allowSent(), rows));
                            m_session.widget<QPushButton>("bastorinAllowListRemove")->click();
                        } else {
                            m_session.clickRows(denyView(), viewRows(denyView(), denySent(), rows));
                            m_session.widget<QPushButton>("bastorinDenyListRemove")->click();
                        }
                    };
                    return step;
                }};
    }

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Ip-L1st-Sequences"};
        QVERIFY(m_session.start(options));

        m_list.name = "IP allow and deny lists";
        m_list.actions = {addAllowed(), editAllowed(), addDenied(), deleteRows(true), deleteRows(false)};
        m_list.check = [](Session&, const IpModel& m, const std::string& after) {
            const security::ServerConfig sent = securitySent();
            expectRows(after + ": allow list", m.now.allow, sent.allowList);
            expectRows(after + ": deny list", m.now.deny, sent.denyList);
        };
        m_list.saved = [this](Session& s, const IpModel& m) {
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

    void cleanupTestCase() { m_window.stop(); }

    void ipListSequences()
    {
        QVERIFY(rowseq::check<IpListsState>("IP allow and deny lists: row actions", m_session, m_list,
                                            [this] { return generateAndLoad(); }));
    }
};

QTEST_MAIN(IpListSequencesTest)
#include "tst_iplistsequences.moc"
