// The security lists at scale with keys a server repeats: 3 000 entries of
// one address cost no more than 3 000 different ones, side by side in the
// same run, for a Delete of a thousand selected rows of the deny and allow
// lists and for the blocked clients' poll; and the blocked clients' poll
// keeps the rows the administrator selected, not every row of their address.
// Country codes of megabytes leave nothing held once their rows are gone.
// A watchdog ends a row once the repeated keys' work has passed its bound.

#include "SecurityTestSupport.h"
#include "Watchdog.h"

#include "WorkerPool.h"
#include "mytableview.h"
#include "security/QSecurityListModels.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>

using namespace securitytest;
using veltrano::data::security::QBFPEntryModel;
using veltrano::data::security::QBFPEntryPtr;
using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;
using veltrano::gui::MainWindowRoute;
using veltrano::gui::MyTableView;
namespace sec = veltrano::thrift::security;

namespace {

constexpr int kEntries = 3000;
// How much slower the repeated keys may be than the different ones, and a
// floor for timer and machine noise.
constexpr int kRatio = 8;
constexpr std::chrono::milliseconds kFloor(400);

std::string addressOf(bool repeated, int i)
{
    if (repeated)
        return "203.0.113.7";
    return "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1";
}

// Selects every step-th row of the view from `first`, in one change.
void selectEvery(QTableView* view, int first, int step)
{
    QItemSelection rows;
    const QAbstractItemModel* model = view->model();
    for (int row = first; row < model->rowCount(); row += step)
        rows.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

// The entry objects of the selected rows of a view over a sorting proxy.
template <typename Ptr>
std::set<const void*> selectedEntries(QTableView* view, int role)
{
    std::set<const void*> entries;
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    for (const QModelIndex& index : view->selectionModel()->selectedRows(0)) {
        const QModelIndex source = proxy->mapToSource(index);
        entries.insert(source.data(role).template value<Ptr>().data());
    }
    return entries;
}

template <typename Work>
std::chrono::milliseconds timed(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    return std::chrono::milliseconds(clock.elapsed());
}

std::chrono::milliseconds boundFor(std::chrono::milliseconds different)
{
    return std::max(kRatio * different, kFloor);
}

} // namespace

class SecurityScaleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

    MyTableView* blockedView() { return s->widget<MyTableView>("bastorinBFPBlockedClientsTableView"); }

    void setBlocked(bool repeated)
    {
        std::vector<sec::BFPEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            sec::BFPEntry entry;
            entry.__set_ip(addressOf(repeated, i));
            entry.__set_countryCode("US");
            entry.__set_blockedUntil(3600 + i);
            entries.push_back(entry);
        }
        s->standin().setBlockedClients(entries);
    }

private slots:
    void initTestCase()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->window());
        QVERIFY(s->connect());
        QVERIFY(s->ctx()->isBastorinSupported());
        s->window()->resize(1024, 768);
        s->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window()));
    }

    void cleanupTestCase() { s.reset(); }

    void cleanup()
    {
        s->window()->switchToPage(MainWindowRoute(veltrano::gui::ServerOverview));
        s->page()->activate(false);
    }

    void deleteOfAThousandRows_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("deny list") << false;
        QTest::newRow("allow list") << true;
    }

    // Every third row of 3 000 selected and deleted: with different ranges,
    // then all of one range. Exactly the selected entries are marked.
    void deleteOfAThousandRows()
    {
        QFETCH(bool, allow);
        const char* viewName = allow ? "bastorinAllowListList" : "bastorinDenyListList";
        const char* removeName = allow ? "bastorinAllowListRemove" : "bastorinDenyListRemove";
        std::chrono::milliseconds times[2];
        for (const bool repeated : {false, true}) {
            s->fixture().server().reset();
            sec::ServerConfig config = s->standin().config();
            std::vector<sec::IpOrRangeEntry> list;
            for (int i = 0; i < kEntries; ++i) {
                sec::IpOrRangeEntry entry;
                entry.__set_ipOrRange(addressOf(repeated, i));
                entry.__set_optionsMask(3);
                list.push_back(entry);
            }
            if (allow)
                config.__set_allowList(list);
            else
                config.__set_denyList(list);
            s->standin().setConfig(config);
            s->reload();
            QVERIFY(s->window()->switchToPage(allow ? veltrano::gui::BastorinAllowList : veltrano::gui::BastorinDenyList));
            QCoreApplication::processEvents();
            auto* view = s->widget<MyTableView>(viewName);
            QCOMPARE(view->model()->rowCount(), kEntries);
            selectEvery(view, 1, 3);
            const std::set<const void*> chosen = selectedEntries<QIPorRangeEntryPtr>(view, QIPorRangeEntryDenyModel::EntryRole);
            QCOMPARE(int(chosen.size()), kEntries / 3);
            auto* remove = s->widget<QPushButton>(removeName);
            QVERIFY(remove->isEnabled());
            if (repeated) {
                const watchdog::Watchdog bound(boundFor(times[0]), "a Delete of 1000 of 3000 rows of one range");
                times[1] = timed([&] { remove->click(); });
            } else {
                times[0] = timed([&] { remove->click(); });
            }
            QCOMPARE(view->model()->rowCount(), kEntries - kEntries / 3);
            const auto entries = allow ? s->config()->allowList() : s->config()->denyList();
            std::set<const void*> marked;
            for (const QIPorRangeEntryPtr& entry : entries) {
                if (entry->lastUpdated() == -1)
                    marked.insert(entry.data());
            }
            QVERIFY(marked == chosen);
            QVERIFY(!view->selectionModel()->hasSelection());
        }
        std::printf("Delete of 1000 of 3000 rows: different ranges %lld ms, one range %lld ms\n",
                    static_cast<long long>(times[0].count()), static_cast<long long>(times[1].count()));
    }

    void blockedClientsPoll_data()
    {
        QTest::addColumn<int>("step"); // every step-th row selected
        QTest::newRow("one row selected") << kEntries;
        QTest::newRow("1000 rows selected") << 3;
    }

    // 3 000 blocked clients, different addresses and then one address for
    // all; some rows selected. Two polls later the same number of rows is
    // selected, on the same entries' places, and Unblock is on.
    void blockedClientsPoll()
    {
        QFETCH(int, step);
        std::chrono::milliseconds times[2];
        for (const bool repeated : {false, true}) {
            s->fixture().server().reset();
            s->reload();
            setBlocked(repeated);
            QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinBlockedClients));
            QCoreApplication::processEvents();
            QCOMPARE(blockedView()->model()->rowCount(), kEntries);
            selectEvery(blockedView(), 7, step);
            const int selected = int(blockedView()->selectionModel()->selectedRows(0).size());
            QVERIFY(selected >= 1);
            auto poll = [&] {
                for (int i = 0; i < 2; ++i)
                    QVERIFY(fire(s->page()->bfpTimer()));
            };
            if (repeated) {
                const watchdog::Watchdog bound(boundFor(times[0]), "two polls of 3000 blocked clients of one address");
                times[1] = timed(poll);
            } else {
                times[0] = timed(poll);
            }
            QCOMPARE(blockedView()->model()->rowCount(), kEntries);
            const QModelIndexList rows = blockedView()->selectionModel()->selectedRows(0);
            QCOMPARE(int(rows.size()), selected);
            QCOMPARE(rows.first().row() % step, 7 % step);
            QVERIFY(s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton")->isEnabled());
        }
        std::printf("two polls of 3000 blocked clients, every %d-th row selected: different addresses %lld ms, "
                    "one address %lld ms\n",
                    step, static_cast<long long>(times[0].count()), static_cast<long long>(times[1].count()));
    }

    // Country codes of 4 M characters, new in every poll, in the painted
    // rows of the blocked clients: once the rows are gone, the window holds
    // no more than after the same polls of two-character codes (the C
    // library's count of memory in use, side by side). A code that cannot
    // name a flag is not kept for its flag.
    void longCountryCodesAreNotKept()
    {
        constexpr int kPolls = 4;
        constexpr int kRows = 4;
        const char* const shortCodes[] = {"de", "fr", "it", "es", "at", "ch", "nl", "be",
                                          "pl", "cz", "dk", "se", "no", "fi", "pt", "ie"};
        const auto held = [] {
            const struct mallinfo2 info = mallinfo2();
            return qint64(info.uordblks + info.hblkhd);
        };
        const auto poll = [&](const std::vector<std::string>& codes) {
            std::vector<sec::BFPEntry> entries;
            for (std::size_t row = 0; row < codes.size(); ++row) {
                sec::BFPEntry entry;
                entry.__set_ip(addressOf(false, int(row)));
                entry.__set_countryCode(codes[row]);
                entry.__set_blockedUntil(3600);
                entries.push_back(entry);
            }
            s->standin().setBlockedClients(entries);
            QVERIFY(fire(s->page()->bfpTimer()));
            // The rows are painted: each asks for its flag.
            blockedView()->viewport()->repaint();
            veltrano::data::workerPool().waitForDone();
            QCoreApplication::processEvents();
        };
        qint64 grown[2] = {0, 0};
        for (const bool longCodes : {false, true}) {
            s->fixture().server().reset();
            s->reload();
            QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinBlockedClients));
            QCoreApplication::processEvents();
            const auto codes = [&](int first) {
                std::vector<std::string> result;
                for (int row = 0; row < kRows; ++row) {
                    const int at = first + row;
                    result.push_back(longCodes ? std::string(std::size_t(4) << 20, char('a' + at % 26))
                                                     + std::to_string(at)
                                               : std::string(shortCodes[at % 16]));
                }
                return result;
            };
            // A first poll of codes of the same length grows what the
            // transport and the conversions keep for a reply of its size.
            poll(codes(0));
            poll({});
            const qint64 before = held();
            for (int round = 1; round <= kPolls; ++round)
                poll(codes(round * kRows));
            QCOMPARE(blockedView()->model()->rowCount(), kRows);
            poll({});
            QCOMPARE(blockedView()->model()->rowCount(), 0);
            grown[longCodes] = held() - before;
        }
        std::printf("memory held after %d polls of %d blocked clients: codes of 2 characters %lld bytes, of 4 M "
                    "characters %lld bytes\n",
                    kPolls, kRows, static_cast<long long>(grown[0]), static_cast<long long>(grown[1]));
        QVERIFY2(grown[1] <= grown[0] + (8 << 20),
                 qPrintable(QStringLiteral("codes of 4 M characters left %1 bytes held, codes of 2 characters %2")
                                .arg(grown[1])
                                .arg(grown[0])));
    }
};

QTEST_MAIN(SecurityScaleTest)
#include "tst_securityscale.moc"
