// The order of client policies, as the RD Gateway and RD Web Client pages
// share it.

#include "policyorder.h"

#include <QTest>

#include <algorithm>
#include <utility>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyPtr;

// Policies are built in memory and handed to the free functions of policyorder.h, so no dialog,
// window or server takes part.
class HelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void policiesSortBySignedOrder()
    {
        QList<QClientPolicyPtr> list;
        for (const int order : {4, -2, 32767, 1, 2}) {
            QClientPolicyPtr policy(new QClientPolicy());
            policy->setPolicyOrder(static_cast<qint16>(order));
            list << policy;
        }
        // -2 has to come first: read as an unsigned 16-bit value it would be 65534 and land behind
        // 32767.
        std::stable_sort(list.begin(), list.end(), veltrano::gui::policyOrderLessThan);
        QList<int> orders;
        for (const auto& policy : list)
            orders << policy->policyOrder();
        QCOMPARE(orders, (QList<int>{-2, 1, 2, 4, 32767}));
    }

    void deletedPoliciesTakeNoPartInTheOrder()
    {
        QList<QClientPolicyPtr> list;
        // A marker of -1 stands for a deleted policy, while 0 and positive values count as
        // present. Orders 1, 2 and 0 are therefore live and 3 is not.
        for (const auto& [order, marker] : {std::pair<int, qint64>{1, 0}, {2, 1700000000}, {3, -1}, {0, 5}}) {
            QClientPolicyPtr policy(new QClientPolicy());
            policy->setPolicyOrder(static_cast<qint16>(order));
            policy->setLastUpdated(marker);
            list << policy;
        }
        // The highest live order is 2, so the next one is 3, although a deleted policy still
        // carries that number.
        QCOMPARE(veltrano::gui::nextClientPolicyOrder(list), 3);
        QVERIFY(!veltrano::gui::clientPolicyByOrder(list, 3));
        QCOMPARE(veltrano::gui::clientPolicyByOrder(list, 2), list.at(1));
        QCOMPARE(veltrano::gui::nextClientPolicyOrder({}), 1);
        list.at(0)->setLastUpdated(-1);
        list.at(1)->setLastUpdated(-1);
        // The one live policy left has order 0, which gives 0 + 1.
        QCOMPARE(veltrano::gui::nextClientPolicyOrder(list), 1);
    }

    void nextOrderStaysWithinTheWire_data()
    {
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<int>("next");
        QTest::newRow("after 32766") << QList<int>{1, 32766} << 32767;
        QTest::newRow("after 32767") << QList<int>{32767, 1} << 32767;
        // Without a positive order the count starts at 1; going on from -1 would give 0.
        QTest::newRow("only negative") << QList<int>{-32768, -1} << 1;
        QTest::newRow("32767 and the lowest") << QList<int>{-32768, 32767} << 32767;
    }

    // A new policy comes last also behind the largest order the wire holds:
    // it takes that order too (a wrapped order would put it first).
    void nextOrderStaysWithinTheWire()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, next);
        QList<QClientPolicyPtr> list;
        for (const int order : orders) {
            QClientPolicyPtr policy(new QClientPolicy());
            policy->setPolicyOrder(static_cast<qint16>(order));
            policy->setLastUpdated(1700000000);
            list << policy;
        }
        QCOMPARE(veltrano::gui::nextClientPolicyOrder(list), next);
        QClientPolicyPtr created(new QClientPolicy());
        created->setPolicyOrder(static_cast<qint16>(next));
        list << created;
        std::stable_sort(list.begin(), list.end(), veltrano::gui::policyOrderLessThan);
        // Two policies at 32767 compare as equal, and the stable sort then leaves the one appended
        // last behind the other.
        QCOMPARE(list.last(), created);
    }
};

// No application object is created, which is enough while no test here uses widgets or an event
// loop.
QTEST_APPLESS_MAIN(HelpersTest)
#include "tst_helpers.moc"
