// Wake-on-LAN entries and proxies: conversions, comparison, the two tables and
// the proxies that hide deleted rows.

#include "server/QWOLDataModels.h"
#include "main_types.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace veltrano::data;

namespace {

// Builds wire records and model rows by hand, passes them through the Wake-on-LAN conversions,
// comparisons, tables and filter proxies, and compares what comes out. The helper here fixes the
// host and the MAC address, so a caller varies just the id, the time stamp and the password. Each
// slot makes its own objects, so the slots share no state and can run in any order. The model and
// filter slots keep a QAbstractItemModelTester attached, which turns a breach of Qt's model rules
// into a test failure while the slot works on the model.
veltrano::thrift::WOLEntry wireEntry(int id, qint64 lastUpdated, const char* password)
{
    veltrano::thrift::WOLEntry r;
    r.__set_id(id);
    r.__set_lastUpdated(lastUpdated);
    r.__set_HostIP("192.0.2.10");
    r.__set_MACAddress("00:11:22:33:44:55");
    r.__set_SecureOnPW(password);
    return r;
}

} // namespace

class TestWol : public QObject {
    Q_OBJECT

private slots:
    void entryConversions();
    void proxyConversions();
    void equality();
    void entryModel();
    void proxyModel();
    void filterProxies();
};

void TestWol::entryConversions()
{
    // A negative id, a lastUpdated of -1 and an empty password are the edge values: signs must
    // survive, and an empty string must come back empty.
    const std::vector<veltrano::thrift::WOLEntry> wire{wireEntry(-5, 1700000000, "aa:bb:cc:dd:ee:ff"),
                                                       wireEntry(7, -1, "")};
    const QList<QWOLEntryPtr> entries = QWOLEntry::fromThriftList(wire);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->id(), -5);
    QCOMPARE(entries.at(0)->SecureOnPW(), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    QCOMPARE(entries.at(1)->lastUpdated(), qint64(-1));
    // Whole records are compared, so a host or MAC address lost on either leg fails here although
    // no getter above reads them.
    QVERIFY(QWOLEntry::toThriftList(entries) == wire); // deleted entries travel too
    QVERIFY(QWOLEntry::toThriftList({}).empty());
    QVERIFY(QWOLEntry::fromThriftList({}).isEmpty());
}

void TestWol::proxyConversions()
{
    // A proxy made without a port gets 1444.
    QCOMPARE(QWOLProxy().port(), quint16(1444));
    veltrano::thrift::WOLProxy r;
    r.__set_id(3);
    r.__set_lastUpdated(0);
    r.__set_host("relay.example");
    r.__set_port(-1); // 65535
    const QWOLProxyPtr p = QWOLProxy::fromThrift(r);
    QCOMPARE(p->port(), quint16(65535));
    QCOMPARE(p->host(), QStringLiteral("relay.example"));
    // On the way back 65535 has to become -1 again (65535 - 65536), or the records differ.
    QVERIFY(QWOLProxy::toThrift(p) == r);
    r.__set_port(1444);
    QCOMPARE(QWOLProxy::fromThrift(r)->port(), quint16(1444));
}

void TestWol::equality()
{
    const QWOLEntry entry(1, 100, "h", "m", "p");
    QVERIFY(entry == QWOLEntry(1, 100, "h", "m", "p"));
    // Each unequal pair differs in a single field, so a comparison that forgets that field fails
    // on its own line.
    QVERIFY(entry != QWOLEntry(1, 0, "h", "m", "p"));
    QVERIFY(entry != QWOLEntry(1, 100, "h", "m", "q"));
    QVERIFY(QWOLProxy(1, 5, "h") == QWOLProxy(1, 5, "h", 1444));
    QVERIFY(QWOLProxy(1, 5, "h") != QWOLProxy(1, 6, "h"));
    QVERIFY(QWOLProxy(1, 5, "h") != QWOLProxy(1, 5, "h", 9));
}

void TestWol::entryModel()
{
    // The id -1 and the time stamp 42 are read back through the roles below.
    const QWOLEntryPtr withPassword(new QWOLEntry(-1, 42, "host", "00:11:22:33:44:55", "secret"));
    const QWOLEntryPtr withoutPassword(new QWOLEntry(2, 0, "other", "66:77:88:99:aa:bb"));
    QWOLEntryDataModel model({withPassword, withoutPassword}, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Host / IP"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("MAC"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("SecureOn Password"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("host"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("00:11:22:33:44:55"));
    // The password is masked; an empty one shows nothing.
    QCOMPARE(model.index(0, 2).data().toString(), QString(8, QChar(0x2022)));
    // The mask is eight bullets although "secret" has six letters, so it does not give the length
    // away either.
    QVERIFY(!model.index(0, 2).data().toString().contains(QStringLiteral("secret")));
    QCOMPARE(model.index(1, 2).data().toString(), QString());
    // Masking belongs to the display value; the entry keeps the real password.
    QCOMPARE(withPassword->SecureOnPW(), QStringLiteral("secret"));

    // The id is handed out unsigned, so -1 reads as 4294967295.
    QCOMPARE(model.index(0, 1).data(QWOLEntryDataModel::IdRole), QVariant::fromValue(quint32(0xffffffffu)));
    QCOMPARE(model.index(0, 2).data(QWOLEntryDataModel::MarkerRole), QVariant::fromValue(quint64(42)));
    // 258 is Qt::UserRole + 2; the bare number makes a renumbering of the roles fail here.
    QCOMPARE(model.index(1, 0).data(258).value<QWOLEntryPtr>(), withoutPassword);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QWOLEntryPtr>()), "QSharedPointer<veltrano::data::QWOLEntry>");
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
    // With two rows and three columns, row 2 and column 3 are each one past the end and must give
    // an empty QVariant.
    QVERIFY(!model.data(model.index(2, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 3)).isValid());
}

void TestWol::proxyModel()
{
    const QWOLProxyPtr proxy(new QWOLProxy(9, 5, "relay"));
    QWOLProxyDataModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tester is attached before the list is set, so it also watches the change from empty to
    // one row.
    model.setList({proxy});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Port"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("relay"));
    QCOMPARE(model.index(0, 1).data(), QVariant(1444));
    QCOMPARE(model.index(0, 0).data(QWOLProxyDataModel::IdRole), QVariant::fromValue(quint32(9)));
    QCOMPARE(model.index(0, 1).data(QWOLProxyDataModel::ProxyRole).value<QWOLProxyPtr>(), proxy);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QWOLProxyPtr>()), "QSharedPointer<veltrano::data::QWOLProxy>");
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    QVERIFY(!model.data(model.index(1, 0)).isValid());
}

void TestWol::filterProxies()
{
    // One row for each state of lastUpdated: a time stamp, -1 for deleted and 0 for new. Just the
    // -1 row may be hidden.
    QWOLEntryDataModel entries({QWOLEntryPtr(new QWOLEntry(1, 1700000000, "loaded")),
                                QWOLEntryPtr(new QWOLEntry(2, -1, "deleted")),
                                QWOLEntryPtr(new QWOLEntry(3, 0, "new"))},
                               nullptr);
    QWOLEntryFilterProxyModel entryProxy;
    entryProxy.setSourceModel(&entries);
    QAbstractItemModelTester tester(&entryProxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(entries.rowCount(), 3);
    QCOMPARE(entryProxy.rowCount(), 2);
    QCOMPARE(entryProxy.index(0, 0).data().toString(), QStringLiteral("loaded"));
    // Proxy row 1 is source row 2, since the deleted row between them is skipped.
    QCOMPARE(entryProxy.index(1, 0).data().toString(), QStringLiteral("new"));
    // The source list still holds the hidden entry, so converting it for the wire yields three
    // records, not two.
    QCOMPARE(QWOLEntry::toThriftList(entries.list()).size(), std::size_t(3));

    // The deleted proxy comes first, so the kept one moves from source row 1 to proxy row 0.
    QWOLProxyDataModel proxies({QWOLProxyPtr(new QWOLProxy(1, -1, "gone")), QWOLProxyPtr(new QWOLProxy(2, 0, "kept"))},
                               nullptr);
    QWOLProxyFilterProxyModel proxyProxy;
    proxyProxy.setSourceModel(&proxies);
    QAbstractItemModelTester proxyTester(&proxyProxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(proxyProxy.rowCount(), 1);
    QCOMPARE(proxyProxy.index(0, 0).data().toString(), QStringLiteral("kept"));
}

QTEST_MAIN(TestWol)
#include "tst_wol.moc"
