// The Remote Connections list at scale: a Duplicate and an edit at once of a
// thousand selected resources of three thousand cost no more than a Delete
// of the same rows, side by side in the same run; Duplicate adds every copy
// in the order of the selection. A watchdog ends the row once the Duplicate has passed its bound.

#include "WindowTestSupport.h"
#include "resourceeditdialog.h"
#include "resourcestab.h"
#include "Watchdog.h"

#include "webaccess/QResourceDataModel.h"
#include "webaccess/WebAccessStandin.h"

#include <QAction>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>

using quorvane::standin::WebAccessStandin;
using veltrano::data::rdwebaccess::QResourceDataPtr;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
namespace wire = veltrano::thrift::rdwebaccess;

namespace {

constexpr int kEntries = 3000;
constexpr int kStep = 3;
// How much slower a Duplicate may be than a Delete of the same rows, and a
// floor for timer and machine noise.
constexpr int kRatio = 8;
constexpr std::chrono::milliseconds kFloor(400);

template <typename Work>
std::chrono::milliseconds timed(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    return std::chrono::milliseconds(clock.elapsed());
}

} // namespace

class ResourceScaleTest : public QObject
{
    Q_OBJECT

    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebAccessStandin& standin() { return m_session.server().service<WebAccessStandin>("waa"); }
    QTableView* view() { return m_session.widget<QTableView>("resourceView"); }

    // Selects every kStep-th row, in one change; answers their titles.
    QStringList selectEveryThirdRow()
    {
        QItemSelection rows;
        QStringList titles;
        QAbstractItemModel* model = view()->model();
        for (int row = 0; row < model->rowCount(); row += kStep) {
            rows.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
            titles << model->index(row, 1).data().toString();
        }
        view()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
        return titles;
    }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
        QVERIFY(m_session.showSized());
    }

    void cleanupTestCase() { m_session.stop(); }

    // The stand-in keeps 3 000 resources; the window loads them.
    void init()
    {
        m_session.server().reset();
        wire::AllData data = standin().data();
        const wire::Resource sample = data.resources.front();
        data.resources.clear();
        for (int i = 0; i < kEntries; ++i) {
            wire::Resource resource = sample;
            resource.__set_id("res-scale-" + std::to_string(i));
            resource.__set_title("Resource " + std::to_string(100000 + i));
            data.resources.push_back(resource);
        }
        standin().setData(data);
        QVERIFY(m_session.connect());
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebAccessRemoteConnections));
        QCoreApplication::processEvents();
        QCOMPARE(view()->model()->rowCount(), kEntries);
    }

    void cleanup()
    {
        ctx()->disconnectServer();
        m_session.window()->setSaveEnabled(false);
    }

    void duplicateOfAThousandRowsCostsWhatTheirDeleteCosts()
    {
        selectEveryThirdRow();
        auto* remove = m_session.widget<QPushButton>("ResourceDeleteButton");
        QVERIFY(remove->isEnabled());
        const auto deleteTime = timed([&] { remove->click(); });
        QCOMPARE(view()->model()->rowCount(), kEntries - kEntries / kStep);

        // The same rows again on a fresh load.
        cleanup();
        init();
        const QStringList titles = selectEveryThirdRow();
        QAction* duplicateAction = nullptr;
        for (QAction* action : m_session.window()->findChild<veltrano::gui::webaccess::ResourcesTab*>()->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Duplicate"))
                duplicateAction = action;
        }
        QVERIFY(duplicateAction);
        std::chrono::milliseconds duplicateTime;
        {
            const watchdog::Watchdog bound(std::max(kRatio * deleteTime, kFloor),
                                           "the Duplicate of 1000 of 3000 resources");
            duplicateTime = timed([&] { duplicateAction->trigger(); });
        }
        std::printf("1000 of 3000 resources: Delete %lld ms, Duplicate %lld ms\n",
                    static_cast<long long>(deleteTime.count()), static_cast<long long>(duplicateTime.count()));
        const QList<QResourceDataPtr> resources = ctx()->rdwaResources();
        QCOMPARE(resources.size(), kEntries + kEntries / kStep);
        QCOMPARE(view()->model()->rowCount(), kEntries + kEntries / kStep);
        for (int i = 0; i < titles.size(); ++i) {
            const QResourceDataPtr& copy = resources.at(kEntries + i);
            QCOMPARE(copy->title(), titles.at(i) + QStringLiteral("-Copy"));
            QVERIFY(copy->id().isEmpty());
            QCOMPARE(copy->lastUpdated(), qint64(0));
        }
        QVERIFY(m_session.widget<QPushButton>("saveButton")->isEnabled());
    }

    // An edit of the same thousand rows at once (a new folder for all) costs
    // no more than their Delete either: one merge, one write-back, one refill.
    void multiEditOfAThousandRowsCostsWhatTheirDeleteCosts()
    {
        selectEveryThirdRow();
        const auto deleteTime = timed([&] { m_session.widget<QPushButton>("ResourceDeleteButton")->click(); });
        cleanup();
        init();
        const QStringList titles = selectEveryThirdRow();
        bool seen = false;
        windowtest::whenModal<veltrano::gui::rdwebaccess::ResourceEditDialog>(
            [](veltrano::gui::rdwebaccess::ResourceEditDialog* editor) {
                windowtest::child<QLineEdit>(editor, "Folder_lineEdit")->setText(QStringLiteral("Werkzeuge"));
                windowtest::child<QPushButton>(editor, "okButton")->click();
            },
            &seen);
        std::chrono::milliseconds editTime;
        {
            const watchdog::Watchdog bound(std::max(kRatio * deleteTime, kFloor),
                                           "the edit of 1000 of 3000 resources at once");
            editTime = timed([&] { m_session.widget<QPushButton>("ResourceEditButton")->click(); });
        }
        QVERIFY(seen);
        std::printf("1000 of 3000 resources: Delete %lld ms, edit at once %lld ms\n",
                    static_cast<long long>(deleteTime.count()), static_cast<long long>(editTime.count()));
        int edited = 0;
        for (const QResourceDataPtr& resource : ctx()->rdwaResources()) {
            const bool chosen = titles.contains(resource->title());
            QCOMPARE(resource->folder() == QStringLiteral("/Werkzeuge"), chosen);
            edited += chosen ? 1 : 0;
        }
        QCOMPARE(edited, kEntries / kStep);
    }
};

QTEST_MAIN(ResourceScaleTest)
#include "tst_resourcescale.moc"
