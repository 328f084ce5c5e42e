// The byte counts of the monitoring details and the order of client
// policies, as the RD Gateway and RD Web Client pages share them.

#include "bytestext.h"
#include "policyorder.h"

#include <QTest>

#include <algorithm>
#include <limits>
#include <utility>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyPtr;

class HelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesInText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("nothing") << quint64(0) << "0 KB";
        QTest::newRow("below one KiB") << quint64(1023) << "0 KB";
        QTest::newRow("just below 1 MiB") << quint64(1048575) << "1023 KB";
        QTest::newRow("1 MiB") << quint64(1048576) << "1024 KB";
        QTest::newRow("last KB value") << quint64(1049599) << "1024 KB";
        QTest::newRow("first MB value") << quint64(1049600) << "1 MB";
        QTest::newRow("1 GiB") << quint64(1073741824) << "1024 MB";
        QTest::newRow("last MB value") << quint64(1074790399) << "1024 MB";
        QTest::newRow("first GB value") << quint64(1074790400) << "1.00 GB";
        QTest::newRow("fraction truncated") << quint64(1610612736) << "1.50 GB";
        QTest::newRow("just below 2 GiB") << quint64(2147483647) << "1.99 GB";
        QTest::newRow("2 TiB") << (quint64(1) << 41) << "2048.00 GB";
        QTest::newRow("largest count") << std::numeric_limits<quint64>::max() << "17179869183.99 GB";
    }

    void bytesInText()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(veltrano::gui::getBytesInText(bytes), text);
    }

    void policiesSortBySignedOrder()
    {
        QList<QClientPolicyPtr> list;
        for (const int order : {4, -2, 32767, 1, 2}) {
            QClientPolicyPtr policy(new QClientPolicy());
            policy->setPolicyOrder(static_cast<qint16>(order));
            list << policy;
        }
        std::stable_sort(list.begin(), list.end(), veltrano::gui::policyOrderLessThan);
        QList<int> orders;
        for (const auto& policy : list)
            orders << policy->policyOrder();
        QCOMPARE(orders, (QList<int>{-2, 1, 2, 4, 32767}));
    }

    void deletedPoliciesTakeNoPartInTheOrder()
    {
        QList<QClientPolicyPtr> list;
        for (const auto& [order, marker] : {std::pair<int, qint64>{1, 0}, {2, 1700000000}, {3, -1}, {0, 5}}) {
            QClientPolicyPtr policy(new QClientPolicy());
            policy->setPolicyOrder(static_cast<qint16>(order));
            policy->setLastUpdated(marker);
            list << policy;
        }
        QCOMPARE(veltrano::gui::nextClientPolicyOrder(list), 3);
        QVERIFY(!veltrano::gui::clientPolicyByOrder(list, 3));
        QCOMPARE(veltrano::gui::clientPolicyByOrder(list, 2), list.at(1));
        QCOMPARE(veltrano::gui::nextClientPolicyOrder({}), 1);
        list.at(0)->setLastUpdated(-1);
        list.at(1)->setLastUpdated(-1);
        QCOMPARE(veltrano::gui::nextClientPolicyOrder(list), 1);
    }
};

QTEST_APPLESS_MAIN(HelpersTest)
#include "tst_helpers.moc"
