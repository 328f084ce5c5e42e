// The server's two address lists through the real window, in generated
// sequences of row actions against a plain model (RowSequence.h): the
// administrator ranges (Add, Edit changed, untouched or cancelled, Delete)
// and the reverse proxies (Add, Delete), from stored lists of up to a few
// hundred texts with duplicates and texts the dialogs would refuse. Every
// action acts on its own row, not on another with the same text; a list
// that differs from the stored one only in order is no change; Save sends
// the lists as the model has them and the rest of the server settings as
// stored.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_serverlistsequences

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "main/MainStandin.h"

#include "QuorvaneService.h"

#include "allowedmanagertab.h"
#include "ipaddressdialog.h"
#include "ipv4orv6dialog.h"
#include "reverseproxytab.h"
#include "server/QServerConfigData.h"

#include <QDialogButtonBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using seqtest::rangeOf;
using seqtest::typedAddress;
using veltrano::gui::server::AllowedManagerTab;
using veltrano::gui::server::ReverseProxyTab;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

using seqtest::ctx;

struct ListsState {
    std::vector<std::string> ranges;
    std::vector<std::string> proxies;
    bool operator==(const ListsState& o) const { return ranges == o.ranges && proxies == o.proxies; }
};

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

} // namespace

class ServerListSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    veltrano::thrift::AllData m_stored;
    RowList<ListsState> m_list;

    AllowedManagerTab* rangesTab() { return m_window.page<AllowedManagerTab>(); }
    ReverseProxyTab* proxiesTab() { return m_window.page<ReverseProxyTab>(); }
    QListView* rangesView() { return m_session.widget<QListView>("adminIpRangeList"); }
    QStringListModel* rangesModel() { return qobject_cast<QStringListModel*>(rangesView()->model()); }
    QListView* proxiesView() { return m_session.widget<QListView>("serverAdvancedReverseProxyList"); }

    // What Save would send now: the configuration as the console writes it.
    static veltrano::thrift::ServerConfig sentConfig()
    {
        return veltrano::data::QServerConfigData::toThrift(ctx()->serverConfig(), ctx()->isBackupSupported());
    }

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

    Action<ListsState> addRange()
    {
        return {"Add range", 3, nullptr, [this](const ListsModel& m) {
                    const std::string typed = *typedAddress(m.now.ranges);
                    const std::string range = rangeOf(typed);
                    const bool ok = !range.empty() && *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<ListsState> step;
                    step.text = "Add range \"" + typed + "\"" + (ok ? "" : ", cancelled");
                    step.change = [range, ok](ListsModel& m) {
                        if (ok && !containsIgnoringCase(m.now.ranges, range))
                            m.now.ranges.insert(m.now.ranges.begin(), range);
                    };
                    step.act = [this, typed, ok, range](const ListsModel&, Session& s) {
                        s.throughDialog<IpAddress>("Add range", [this] { rangesTab()->addAdminIpRange(); },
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

    Action<ListsState> editRange()
    {
        return {"Edit range", 4, [](const ListsModel& m) { return !m.now.ranges.empty(); },
                [this](const ListsModel& m) {
                    const std::size_t row = anyBelow(m.now.ranges.size());
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string typed = kind == 0 ? std::string() : *typedAddress(m.now.ranges);
                    Step<ListsState> step;
                    step.text = "Edit range row " + std::to_string(row + 1)
                        + (kind == 0 ? std::string(", OK untouched") : " to \"" + typed + "\"")
                        + (kind == 2 ? ", cancelled" : "");
                    step.valid = [row](const ListsModel& m) { return row < m.now.ranges.size(); };
                    step.change = [row, kind, typed](ListsModel& m) {
                        const std::string range = editedRange(m.now.ranges[row], kind != 0, typed);
                        if (kind != 2 && !range.empty())
                            m.now.ranges[row] = range;
                    };
                    step.act = [this, row, typed, kind](const ListsModel& m, Session& s) {
                        const std::string current = m.now.ranges[row];
                        const std::string range = editedRange(current, kind != 0, typed);
                        Session::selectRows(rangesView(), {int(row)});
                        s.throughDialog<IpAddress>(
                            "Edit range", [this] { rangesTab()->editAdminIpRange(); }, [&](IpAddress* d) {
                                auto* field = d->findChild<QLineEdit*>(QStringLiteral("ipaddress"));
                                if (veltrano::data::toWireText(field->text()) != current)
                                    RC_FAIL("Edit range: the dialog shows \"" + field->text().toStdString()
                                            + "\" for \"" + current + "\"");
                                if (kind != 0)
                                    field->setText(QString::fromStdString(typed));
                                // The stored entry as it came goes back as it came, an empty one too.
                                const bool asStored = kind == 0 || typedAsShown(current, typed);
                                const bool okOn = asStored || !range.empty();
                                if (okButtonOn(d) != okOn)
                                    RC_FAIL("Edit range: OK is " + std::string(okOn ? "off" : "on")
                                            + " for \"" + field->text().toStdString() + "\"");
                                press(d, kind != 2 && okOn, "Edit range");
                            });
                    };
                    return step;
                }};
    }

    Action<ListsState> deleteRange()
    {
        return {"Delete range", 3, [](const ListsModel& m) { return !m.now.ranges.empty(); },
                [this](const ListsModel& m) {
                    const std::size_t row = anyBelow(m.now.ranges.size());
                    Step<ListsState> step;
                    step.text = "Delete range row " + std::to_string(row + 1);
                    step.valid = [row](const ListsModel& m) { return row < m.now.ranges.size(); };
                    step.change = [row](ListsModel& m) { m.now.ranges.erase(m.now.ranges.begin() + std::ptrdiff_t(row)); };
                    step.act = [this, row](const ListsModel&, Session&) {
                        Session::selectRows(rangesView(), {int(row)});
                        rangesTab()->removeAdminIpRange();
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
                        if (ok && !containsIgnoringCase(m.now.proxies, proxy))
                            m.now.proxies.insert(m.now.proxies.begin(), proxy);
                    };
                    step.act = [this, typed, ok, proxy](const ListsModel&, Session& s) {
                        s.throughDialog<Ipv4Orv6>("Add reverse proxy", [this] { proxiesTab()->addReverseProxy(); },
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
        return {"Delete reverse proxy", 2, [](const ListsModel& m) { return !m.now.proxies.empty(); },
                [this](const ListsModel& m) {
                    const std::size_t row = anyBelow(m.now.proxies.size());
                    Step<ListsState> step;
                    step.text = "Delete reverse proxy row " + std::to_string(row + 1);
                    step.valid = [row](const ListsModel& m) { return row < m.now.proxies.size(); };
                    step.change = [row](ListsModel& m) {
                        m.now.proxies.erase(m.now.proxies.begin() + std::ptrdiff_t(row));
                    };
                    step.act = [this, row](const ListsModel&, Session&) {
                        Session::selectRows(proxiesView(), {int(row)});
                        proxiesTab()->removeReverseProxy();
                    };
                    return step;
                }};
    }

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Server-L1sts"};
        QVERIFY(m_session.start(options));

        m_list.name = "server address lists";
        m_list.actions = {addRange(), editRange(), deleteRange(), addProxy(), deleteProxy()};
        m_list.same = sameLists;
        m_list.check = [this](Session&, const ListsModel& m, const std::string& after) {
            const veltrano::thrift::ServerConfig sent = sentConfig();
            expectRows(after + ": administrator ranges", m.now.ranges, sent.adminIpRanges);
            expectRows(after + ": reverse proxies", m.now.proxies, sent.reverseProxyIps);
            // The lists show the configuration's rows, in its order.
            std::vector<std::string> shownRanges;
            for (const QString& text : rangesModel()->stringList())
                shownRanges.push_back(veltrano::data::toWireText(text));
            expectRows(after + ": administrator ranges shown", m.now.ranges, shownRanges);
        };
        m_list.saved = [this](Session& s, const ListsModel& m) {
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

    void cleanupTestCase() { m_window.stop(); }

    void addressListSequences()
    {
        QVERIFY(rowseq::check<ListsState>("server address lists: row actions", m_session, m_list,
                                          [this] { return generateAndLoad(); }));
    }
};

QTEST_MAIN(ServerListSequencesTest)
#include "tst_serverlistsequences.moc"
