// The policy tables of the RD Gateway and RD Web Client pages keep their
// last column, the policy's status, in sight: with long names, groups and
// address lists at a large font, the text columns give way rather than
// pushing the status behind a horizontal scroll bar.

#include "FontTestSupport.h"
#include "StandinLongNames.h"
#include "WindowTestSupport.h"
#include "columnfit.h"
#include "gateway/GatewayStandin.h"
#include "webclient/WebClientStandin.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

using veltrano::gui::MainWindowRoute;

namespace {

// A client policy of a larger site, as the server stores it: several groups
// and client addresses.
veltrano::thrift::common::ConnectionAuthorizationPolicy longClientPolicy()
{
    veltrano::thrift::common::ConnectionAuthorizationPolicy policy;
    policy.__set_uid(291);
    policy.__set_policyName("Service partners from their own networks, smart card only");
    policy.__set_policyOrder(3);
    policy.__set_enabled(true);
    policy.__set_methodes(1);
    policy.__set_userGroupMemebership({"EXAMPLE\\Service Partners - Facility Management", "EXAMPLE\\Helpdesk Level 2"});
    policy.__set_clientComputerGroupMembership({"192.168.200.0/24", "10.77.0.0/16", "partner-gw.example.net"});
    policy.__set_redirection(1);
    policy.__set_customDeviceOptions(0);
    policy.__set_lastUpdated(1);
    return policy;
}

} // namespace

class PolicyColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        auto& gateway = m_session.service<quorvane::standin::GatewayStandin>("gw");
        auto config = gateway.config();
        config.resourceAuthorizations.push_back(quorvane::standin::longServerPolicy());
        gateway.setConfig(config);
        auto& webClient = m_session.service<quorvane::standin::WebClientStandin>("wca");
        auto data = webClient.data();
        data.serverPolicies.push_back(quorvane::standin::longServerPolicy());
        data.clientPolicies.push_back(longClientPolicy());
        webClient.setData(data);
        // The window at the size of a small laptop's screen, the font of a
        // user who needs it larger; the pages are built (and their tables
        // first filled) in that look.
        m_font = std::make_unique<fonttest::PointSizeScope>(14);
        m_session.window()->resize(1280, 800);
        QVERIFY(m_session.showActive());
        QVERIFY(m_session.connect());
    }

    void cleanupTestCase()
    {
        m_session.stop();
        m_font.reset();
    }

    void statusStaysInSight_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("view");
        // The client tables' Order column keeps its set narrow width.
        QTest::addColumn<int>("firstFitted");
        QTest::newRow("gateway server") << int(veltrano::gui::GatewayServerPolicies)
                                        << QStringLiteral("page4_rapsListe") << 0;
        QTest::newRow("web client server") << int(veltrano::gui::WebClientServerPolicies)
                                           << QStringLiteral("webclientServerPoliciesList") << 0;
        // The gateway's sample client policies, with their address lists,
        // are long enough by themselves; the web client's get a longer one.
        QTest::newRow("gateway client") << int(veltrano::gui::GatewayClientPolicies)
                                        << QStringLiteral("page3_capsListe") << 1;
        QTest::newRow("web client client") << int(veltrano::gui::WebClientClientPolicies)
                                           << QStringLiteral("webclientClientPoliciesList") << 1;
    }

    void statusStaysInSight()
    {
        QFETCH(int, route);
        QFETCH(QString, view);
        QFETCH(int, firstFitted);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        auto* table = windowtest::child<QTableView>(window, qPrintable(view));
        QTRY_VERIFY(table->isVisible());
        QVERIFY(table->model()->rowCount() >= 2);
        QApplication::processEvents();

        QHeaderView* header = table->horizontalHeader();
        const int last = header->count() - 1;
        QCOMPARE(table->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Status"));
        // The status column starts inside the view and is as wide as its
        // title and texts need; nothing lies beyond the view.
        const int statusNeeds = qMax(header->sectionSizeHint(last),
                                     static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(last));
        QTRY_VERIFY(!table->horizontalScrollBar()->isVisible());
        QVERIFY(header->sectionViewportPosition(last) + statusNeeds <= table->viewport()->width());
        // The long texts gave way, but no column shrank below its title (or
        // the widest a fitted column gets).
        for (int column = firstFitted; column < last; ++column) {
            QVERIFY(header->sectionSize(column)
                    >= qMin(header->sectionSizeHint(column), veltrano::gui::kFittedColumnMaxWidth));
        }
    }

private:
    windowtest::WindowSession m_session;
    std::unique_ptr<fonttest::PointSizeScope> m_font;
};

QTEST_MAIN(PolicyColumnsTest)
#include "tst_policycolumns.moc"
