// Client and server policies: conversions, comparison, the two tables, their
// move roles and the proxies that hide deleted policies.

#include "gateway/QPolicyModels.h"
#include "common_types.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QTest>

using namespace veltrano::data;
using veltrano::thrift::common::ConnectionAuthorizationPolicy;
using veltrano::thrift::common::ResourceAuthorizationPolicy;

namespace {

// The name is built from the order, so order -1 gives "policy -1", the text clientModel() reads
// back. lastUpdated doubles as the deletion marker: the proxies hide a policy whose value is -1
// and show one with 0 or more.
QClientPolicyPtr clientPolicy(qint16 order, qint64 lastUpdated, bool enabled = true)
{
    QClientPolicyPtr p(new QClientPolicy());
    p->setPolicyOrder(order);
    p->setPolicyName(QStringLiteral("policy %1").arg(order));
    p->setLastUpdated(lastUpdated);
    p->setEnabled(enabled);
    return p;
}

// Computers, port and groups stay unset, which is how serverModel() gets the "Any" and "Any Port"
// cells from a policy made here.
QServerPolicyPtr serverPolicy(const QString& name, qint64 lastUpdated, bool enabled = true)
{
    QServerPolicyPtr p(new QServerPolicy());
    p->setPolicyName(name);
    p->setLastUpdated(lastUpdated);
    p->setEnabled(enabled);
    return p;
}

} // namespace

// Each slot builds its own policies and models, so no state passes from one test to the next. Qt
// Test finds the rows of a test through the slot of the same name ending in _data, so the two
// names of a pair have to change together.
class TestPolicies : public QObject {
    Q_OBJECT

private slots:
    void clientConversions_data();
    void clientConversions();
    void serverConversions();
    void equality();
    void clientModel();
    void serverModel();
    void moveRolesCountShownRows_data();
    void moveRolesCountShownRows();
    void filterProxies();
};

// The wire columns are what the Thrift record holds, the other two what the policy must return and
// send back.
void TestPolicies::clientConversions_data()
{
    QTest::addColumn<int>("wireMethodes");
    QTest::addColumn<int>("wireRedirection");
    QTest::addColumn<int>("methodes");
    QTest::addColumn<int>("redirection");
    QTest::newRow("plain") << 3 << 3 << 3 << 3;
    // 259 is 256 + 3 and 257 is 256 + 1, so a field cut to one byte anywhere on the way would come
    // back as 3 and 1.
    QTest::newRow("wider than a byte, kept whole") << 259 << 257 << 259 << 257;
    QTest::newRow("negative") << -1 << -1 << -1 << -1;
    // These fit an unsigned byte but not a signed one, where 255 would turn into -1 and 200 into
    // -56.
    QTest::newRow("high byte values") << 255 << 200 << 255 << 200;
}

void TestPolicies::clientConversions()
{
    QFETCH(int, wireMethodes);
    QFETCH(int, wireRedirection);
    QFETCH(int, methodes);
    QFETCH(int, redirection);

    ConnectionAuthorizationPolicy r;
    r.__set_uid(12);
    // C3 A9 is the UTF-8 form of é. Read as Latin-1 it would become two characters and fail the
    // name check below.
    r.__set_policyName("Staff \xc3\xa9");
    r.__set_policyOrder(-1);
    r.__set_enabled(true);
    r.__set_methodes(wireMethodes);
    r.__set_userGroupMemebership({"DOM\\staff", "DOM\\admins"});
    r.__set_clientComputerGroupMembership({"10.0.0.0/8"});
    r.__set_redirection(static_cast<int16_t>(wireRedirection));
    r.__set_customDeviceOptions(5);
    r.__set_lastUpdated(-1);

    const QClientPolicyPtr p = QClientPolicy::fromThrift(r);
    QCOMPARE(int(p->methodes()), methodes);
    QCOMPARE(int(p->redirection()), redirection);
    QCOMPARE(p->policyName(), QString::fromUtf8("Staff é"));
    QCOMPARE(p->policyOrder(), qint16(-1));
    QCOMPARE(p->userGroupMemebership(), (QStringList{"DOM\\staff", "DOM\\admins"}));

    const ConnectionAuthorizationPolicy back = QClientPolicy::toThrift(p);
    QCOMPARE(back.methodes, methodes);
    QCOMPARE(int(back.redirection), redirection);
    // Starting from the whole input makes the final comparison cover fields without a check of
    // their own, such as uid, enabled and customDeviceOptions.
    ConnectionAuthorizationPolicy expected = r;
    expected.__set_methodes(methodes);
    expected.__set_redirection(static_cast<int16_t>(redirection));
    QVERIFY(back == expected); // -1 marker and everything else unchanged
}

void TestPolicies::serverConversions()
{
    ResourceAuthorizationPolicy r;
    r.__set_uid(4);
    r.__set_policyName("Servers");
    r.__set_policyDescription("all RDP hosts");
    r.__set_enabled(true);
    r.__set_userGroups({"DOM\\staff"});
    r.__set_computerIps({"192.0.2.0/24", "host.example"});
    r.__set_portList("3389");
    r.__set_lastUpdated(1700000000);
    // The second record is left as constructed, so a policy with nothing filled in also has to
    // survive both directions and keep its place in the list.
    const std::vector<ResourceAuthorizationPolicy> wire{r, ResourceAuthorizationPolicy()};
    const QList<QServerPolicyPtr> list = QServerPolicy::fromThriftList(wire);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)->computerIps(), (QStringList{"192.0.2.0/24", "host.example"}));
    QCOMPARE(list.at(0)->portList(), QStringLiteral("3389"));
    QVERIFY(QServerPolicy::toThriftList(list) == wire);
}

void TestPolicies::equality()
{
    QClientPolicy a;
    a.setUserGroupMemebership({"a", "b"});
    QClientPolicy b = a;
    QVERIFY(a == b);
    b.setUserGroupMemebership({"b", "a"}); // order counts
    QVERIFY(a != b);
    // Makes both equal again, so the next inequality can come from lastUpdated alone.
    b = a;
    // The deletion marker takes part in the comparison: a policy marked as deleted differs from an
    // otherwise identical one.
    b.setLastUpdated(-1);
    QVERIFY(a != b);

    QServerPolicy s;
    s.setComputerIps({"x", "y"});
    QServerPolicy t = s;
    QVERIFY(s == t);
    t.setComputerIps({"y", "x"});
    QVERIFY(s != t);
}

void TestPolicies::clientModel()
{
    // The policy for row 1. Its order (-1), uid (77) and marker (5) all differ, so a role that
    // returned the wrong field would be noticed.
    const QClientPolicyPtr disabled = clientPolicy(-1, 5, false);
    disabled->setUserGroupMemebership({"DOM\\a", "DOM\\b"});
    disabled->setClientComputerGroupMembership({"10.0.0.0/8", "192.168.1.5"});
    disabled->setUid(77);
    QClientPolicyModel model({clientPolicy(0, 5), disabled}, nullptr);
    // The tester checks the model's structure now and whenever the model signals a change, and
    // reports a violation as a failure of this test. It is declared after the model, so it is
    // destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QStringList headers{"Order", "Policy (Applied in Order List)", "Users / Groups", "Allowed Clients", "Status"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));

    QCOMPARE(model.index(1, 0).data(), QVariant(-1));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("policy -1"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("DOM\\a;DOM\\b"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("10.0.0.0/8;192.168.1.5"));
    // The two empty lists read differently: no user groups gives an empty cell, no client
    // restriction gives "Any".
    QCOMPARE(model.index(0, 2).data().toString(), QString());
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Any"));
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("Enabled"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("Disabled"));
    // An enabled policy supplies no colour of its own, which leaves the choice to the view.
    QVERIFY(!model.index(0, 4).data(Qt::ForegroundRole).isValid());
    QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QCOMPARE(model.index(1, 3).data(QClientPolicyModel::UidRole), QVariant(77));
    QCOMPARE(model.index(1, 0).data(QClientPolicyModel::MarkerRole), QVariant::fromValue(qint64(5)));
    // The role is asked for by its number here, which pins that number. Comparing shared pointers
    // compares addresses, so the model must hand out the policy itself and not a copy.
    QCOMPARE(model.index(1, 0).data(260).value<QClientPolicyPtr>(), disabled);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QClientPolicyPtr>()), "QSharedPointer<veltrano::data::QClientPolicy>");
    QVERIFY(!model.index(0, 0).data(261).isValid());
    // Row 2 does not exist, so index() returns an invalid index. data() is called on the model
    // because an invalid index knows no model and its own data() would not reach this code.
    QVERIFY(!model.data(model.index(2, 0)).isValid());

    // Sorting on the order column is numeric: -1 before 0.
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    // The source rows are 0, then -1, so the sort has to swap them for the next check to pass.
    sorted.sort(0);
    QCOMPARE(sorted.index(0, 0).data(), QVariant(-1));
}

void TestPolicies::serverModel()
{
    // This policy has neither computers nor a port and is disabled, so row 0 shows the fallback
    // texts and the gray colour, row 1 the real values.
    const QServerPolicyPtr any = serverPolicy("any", 1, false);
    const QServerPolicyPtr rdp = serverPolicy("rdp", 1);
    rdp->setPortList("3389");
    rdp->setComputerIps({"a", "b"});
    rdp->setUserGroups({"g"});
    rdp->setUid(3);
    QServerPolicyModel model({any, rdp}, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QStringList headers{"Name", "Users / Groups", "Allowed Servers", "Port", "Status"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Any"));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Any Port"));
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("Disabled"));
    QCOMPARE(model.index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("g"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("a;b"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("3389"));
    QCOMPARE(model.index(1, 0).data(QServerPolicyModel::UidRole), QVariant(3));
    QCOMPARE(model.index(1, 0).data(QServerPolicyModel::MarkerRole), QVariant::fromValue(qint64(1)));
    QCOMPARE(model.index(1, 0).data(QServerPolicyModel::PolicyRole).value<QServerPolicyPtr>(), rdp);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QServerPolicyPtr>()), "QSharedPointer<veltrano::data::QServerPolicy>");
    QVERIFY(!model.index(1, 0).data(259).isValid());
}

// The up and down lists are indexed by source row. Their values for a deleted row are
// placeholders, since the test skips rows with a negative marker.
void TestPolicies::moveRolesCountShownRows_data()
{
    QTest::addColumn<QList<qint64>>("markers");
    QTest::addColumn<QList<bool>>("up");
    QTest::addColumn<QList<bool>>("down");
    // The middle marker is 0, which counts as shown: its row can move both ways, and its
    // neighbours can move towards it.
    QTest::newRow("three shown") << QList<qint64>{5, 0, 5} << QList<bool>{false, true, true}
                                 << QList<bool>{true, true, false};
    // Row 1 is the first one shown, so it cannot move up although a source row lies above it.
    QTest::newRow("deleted first row") << QList<qint64>{-1, 5, 5} << QList<bool>{false, false, true}
                                       << QList<bool>{true, true, false};
    // Row 1 cannot move down, because what follows it is deleted.
    QTest::newRow("deleted last row") << QList<qint64>{5, 5, -1} << QList<bool>{false, true, true}
                                      << QList<bool>{true, false, false};
    QTest::newRow("one shown among deleted") << QList<qint64>{-1, 5, -1} << QList<bool>{false, false, false}
                                             << QList<bool>{true, false, false};
}

void TestPolicies::moveRolesCountShownRows()
{
    QFETCH(QList<qint64>, markers);
    QFETCH(QList<bool>, up);
    QFETCH(QList<bool>, down);
    QList<QClientPolicyPtr> list;
    for (int i = 0; i < markers.size(); ++i)
        list << clientPolicy(static_cast<qint16>(i), markers.at(i));
    QClientPolicyModel model(list, nullptr);
    // The rows are those of the model itself, with no proxy between, so the model has to look past
    // deleted neighbours on its own.
    for (int row = 0; row < markers.size(); ++row) {
        if (markers.at(row) < 0)
            continue; // hidden rows are never asked
        QCOMPARE(model.index(row, 0).data(QClientPolicyModel::CanMoveUpRole).toBool(), up.at(row));
        QCOMPARE(model.index(row, 0).data(QClientPolicyModel::CanMoveDownRole).toBool(), down.at(row));
    }
}

void TestPolicies::filterProxies()
{
    QClientPolicyModel clients({clientPolicy(1, 1700000000), clientPolicy(2, -1), clientPolicy(3, 0)}, nullptr);
    QClientPolicyFilterProxyModel clientProxy;
    clientProxy.setSourceModel(&clients);
    QAbstractItemModelTester clientTester(&clientProxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(clientProxy.rowCount(), 2);
    // Proxy row 1 is source row 2: the policy with order 2 between them is hidden, while marker 0
    // keeps the one with order 3 visible.
    QCOMPARE(clientProxy.index(1, 0).data(), QVariant(3));
    // The proxy hides a deleted policy but does not remove it: the model's list still has all
    // three, and so does the list converted for the wire.
    QCOMPARE(QClientPolicy::toThriftList(clients.list()).size(), std::size_t(3));

    QServerPolicyModel servers({serverPolicy("gone", -1), serverPolicy("kept", 0)}, nullptr);
    QServerPolicyFilterProxyModel serverProxy;
    serverProxy.setSourceModel(&servers);
    QAbstractItemModelTester serverTester(&serverProxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(serverProxy.rowCount(), 1);
    QCOMPARE(serverProxy.index(0, 0).data().toString(), QStringLiteral("kept"));

    // Deleting in place and refreshing hides the row.
    servers.list().at(1)->setLastUpdated(-1);
    // Policies are plain copyable values without signals, so the model cannot notice the edit made
    // above. The refresh is what makes the proxy filter again.
    servers.refresh();
    QCOMPARE(serverProxy.rowCount(), 0);
}

// A Q_OBJECT class defined in a source file needs its moc output included in that same file, after
// the class.
QTEST_MAIN(TestPolicies)
#include "tst_policies.moc"
