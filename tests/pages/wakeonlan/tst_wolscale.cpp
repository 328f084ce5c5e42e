// The Wake-on-LAN list at scale: a Delete of a thousand selected rows of
// three thousand, and Ctrl+clicks among a thousand selected rows, cost no
// more than a plain model and view doing the same on the same rows, side by
// side. Each row's bound is set from the plain side's time; a watchdog ends
// the row as soon as the console's work passes it.

#include "WindowTestSupport.h"
#include "SideBySideBound.h"
#include "Watchdog.h"
#include "wakeonlantab.h"

#include "main/MainStandin.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

constexpr int kEntries = 3000;
// Every third row selected: a thousand rows, none beside another, so that
// the selection is a thousand ranges.
constexpr int kStep = 3;
// How much slower than the plain side the console may be, and a floor for
// timer and machine noise.
constexpr sidebyside::Allowance kAllowance{8, std::chrono::milliseconds(400)};

QString hostOf(int i)
{
    return QStringLiteral("host-%1.example").arg(i, 5, 10, QLatin1Char('0'));
}

QString macOf(int i)
{
    return QStringLiteral("02:00:5E:%1:%2:%3")
        .arg((i >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((i >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg(i & 0xff, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A plain program's table of the same entries: a model over a vector, a
// sorting proxy and a table, no slot on the selection. Its Delete takes the
// selected rows as Qt gives them, drops them from the vector and resets the
// model.
class PlainEntries : public QAbstractTableModel
{
public:
    explicit PlainEntries(int count)
    {
        for (int i = 0; i < count; ++i)
            m_rows.push_back({hostOf(i), macOf(i), QStringLiteral("***")});
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows[size_t(index.row())][size_t(index.column())];
    }
    void removeSourceRows(std::vector<int> rows)
    {
        std::sort(rows.begin(), rows.end());
        beginResetModel();
        std::vector<std::array<QString, 3>> kept;
        kept.reserve(m_rows.size());
        size_t next = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (next < rows.size() && size_t(rows[next]) == i) {
                ++next;
                continue;
            }
            kept.push_back(m_rows[i]);
        }
        m_rows.swap(kept);
        endResetModel();
    }

private:
    std::vector<std::array<QString, 3>> m_rows;
};

struct PlainTable {
    explicit PlainTable(const QSize& size)
        : model(kEntries)
    {
        proxy.setSourceModel(&model);
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        view.horizontalHeader()->setStretchLastSection(true);
        view.resize(size);
        view.show();
    }

    void deleteSelected()
    {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows(0))
            rows.push_back(proxy.mapToSource(index).row());
        model.removeSourceRows(std::move(rows));
        view.selectionModel()->clear();
    }

    PlainEntries model;
    QSortFilterProxyModel proxy;
    QTableView view;
};

// Selects every kStep-th row of the view, from `first`, in one change.
void selectEveryThirdRow(QTableView* view, int first)
{
    QItemSelection selection;
    const QAbstractItemModel* model = view->model();
    for (int row = first; row < model->rowCount(); row += kStep)
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Ctrl+clicks `clicks` unselected rows beside selected ones, from the middle
// of the list on, each scrolled into view first.
void controlClickRows(QTableView* view, int clicks)
{
    const QAbstractItemModel* model = view->model();
    const int first = model->rowCount() / 2 / kStep * kStep + 1;
    for (int i = 0; i < clicks; ++i) {
        const QModelIndex index = model->index(first + i * kStep, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(index).center());
    }
    QCoreApplication::processEvents();
}

} // namespace

class WolScaleTest : public QObject
{
    Q_OBJECT

    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }
    QTableView* view() { return m_session.widget<QTableView>("serverWOLEntriesTableView"); }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.connect());
        QVERIFY(ctx()->isWOLSupported());
        m_window->resize(1024, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { m_session.stop(); }

    // The stand-in stores three thousand entries; the window loads them and
    // shows the list.
    void init()
    {
        m_session.server().reset();
        auto data = mainService().allData();
        const veltrano::thrift::WOLEntry sample = data.wolEntries.front();
        data.wolEntries.clear();
        for (int i = 0; i < kEntries; ++i) {
            veltrano::thrift::WOLEntry entry = sample;
            entry.id = i + 1;
            entry.HostIP = hostOf(i).toStdString();
            entry.MACAddress = macOf(i).toStdString();
            data.wolEntries.push_back(entry);
        }
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_window));
        QVERIFY(ctx()->isLoggedIn());
        QVERIFY(m_window->switchToPage(veltrano::gui::ServerAdvancedWOL));
        QCoreApplication::processEvents();
        QCOMPARE(view()->model()->rowCount(), kEntries);
    }

    void deleteOfAThousandSelectedRows()
    {
        PlainTable plain(view()->size());
        selectEveryThirdRow(&plain.view, 0);
        const auto plainTime = sidebyside::timed([&] { plain.deleteSelected(); });
        QCOMPARE(plain.proxy.rowCount(), kEntries - kEntries / kStep);

        selectEveryThirdRow(view(), 0);
        QStringList deleted;
        for (int row = 0; row < kEntries; row += kStep)
            deleted << view()->model()->index(row, 0).data().toString();
        auto* deleteButton = m_session.widget<QPushButton>("serverWOLEntriesFrameDeleteButton");
        QVERIFY(deleteButton->isEnabled());
        std::chrono::milliseconds consoleTime;
        {
            const watchdog::Watchdog bound(sidebyside::bound(plainTime, kAllowance),
                                           "the Delete of 1000 of 3000 rows");
            consoleTime = sidebyside::timed([&] { deleteButton->click(); });
        }
        std::printf("Delete of 1000 of 3000 rows: plain %lld ms, console %lld ms\n",
                    static_cast<long long>(plainTime.count()), static_cast<long long>(consoleTime.count()));
        // Every selected row, and only those.
        QCOMPARE(view()->model()->rowCount(), kEntries - kEntries / kStep);
        int marked = 0;
        for (const auto& entry : ctx()->wolEntries()) {
            if (entry->lastUpdated() == -1) {
                ++marked;
                QVERIFY2(deleted.contains(entry->HostIP()), qPrintable(entry->HostIP()));
            }
        }
        QCOMPARE(marked, deleted.size());
        QVERIFY(!view()->selectionModel()->hasSelection());
    }

    // A refill (after an edit, an import, a reload) selects the same thousand
    // rows again in one change of the selection, not one change per row,
    // each of which runs every slot that watches the selection.
    void refillSelectsTheRowsAgainAtOnce()
    {
        selectEveryThirdRow(view(), 1);
        QSignalSpy changes(view()->selectionModel(), &QItemSelectionModel::selectionChanged);
        m_session.page<veltrano::gui::wakeonlan::WakeOnLanTab>()->updateWOLEntryList();
        QCOMPARE(view()->selectionModel()->selectedRows().size(), kEntries / kStep);
        QCOMPARE(view()->selectionModel()->selectedRows().first().row(), 1);
        QVERIFY2(changes.size() <= 1, qPrintable(QString::number(changes.size())));
    }

    void controlClicksAmongAThousandSelectedRows()
    {
        constexpr int kClicks = 20;
        PlainTable plain(view()->size());
        QVERIFY(QTest::qWaitForWindowExposed(&plain.view));
        selectEveryThirdRow(&plain.view, 0);
        const auto plainSelects = sidebyside::timed([&] { controlClickRows(&plain.view, kClicks); });
        QCOMPARE(plain.view.selectionModel()->selectedRows().size(), kEntries / kStep + kClicks);
        // The same clicks again take the rows out: the longer of the two
        // runs is the plain side, so that one quiet moment on a busy
        // machine does not set the bound.
        const auto plainUnselects = sidebyside::timed([&] { controlClickRows(&plain.view, kClicks); });
        QCOMPARE(plain.view.selectionModel()->selectedRows().size(), kEntries / kStep);
        const auto plainTime = std::max(plainSelects, plainUnselects);
        plain.view.hide();

        selectEveryThirdRow(view(), 0);
        std::chrono::milliseconds consoleTime;
        {
            const watchdog::Watchdog bound(sidebyside::bound(plainTime, kAllowance),
                                           "20 Ctrl+clicks among 1000 selected rows");
            consoleTime = sidebyside::timed([&] { controlClickRows(view(), kClicks); });
        }
        std::printf("20 Ctrl+clicks among 1000 selected rows: plain %lld ms, console %lld ms\n",
                    static_cast<long long>(plainTime.count()), static_cast<long long>(consoleTime.count()));
        QCOMPARE(view()->selectionModel()->selectedRows().size(), kEntries / kStep + kClicks);
        QVERIFY(m_session.widget<QPushButton>("serverWOLEntriesFrameDeleteButton")->isEnabled());
    }
};

QTEST_MAIN(WolScaleTest)
#include "tst_wolscale.moc"
