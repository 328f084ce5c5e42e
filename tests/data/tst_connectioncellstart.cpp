// A connection table reads, for a cell, only the start of a connection's
// text of megabytes as the server sent it. What the cell shows is exactly
// what it would show of the whole text, whatever bytes stand where the start
// is cut (characters of two to four bytes, bytes outside UTF-8, runs of
// continuation bytes), and what the table sorts by, and the text itself,
// stay whole.

#include "QDataConversions.h"
#include "QDataDisplay.h"
#include "gateway/QGatewayStatistics.h"
#include "webclient/QWebClientStatistics.h"

#include "common_types.h"
#include "webclient_types.h"

#include <QIcon>
#include <QTest>

#include <string>

using namespace veltrano::data;

namespace {

// `bytes` bytes of `piece` repeated, the last one cut where it falls.
std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    text.resize(bytes);
    return text;
}

// A connection with `wire` as its user name and its client's address.
template <typename Record>
Record connectionWith(const std::string& wire, void (Record::*setName)(const std::string&),
                      void (Record::*setAddress)(const std::string&))
{
    Record record;
    record.__set_connectionID(7);
    (record.*setName)(wire);
    (record.*setAddress)(wire);
    return record;
}

template <typename Model, typename Statistic, typename Record>
void checkCells(const std::string& wire, void (Record::*setName)(const std::string&),
                void (Record::*setAddress)(const std::string&))
{
    const Record record = connectionWith(wire, setName, setAddress);
    Model model;
    model.setList(Statistic::fromThriftList({record}));
    const QString whole = fromWireText(wire);
    for (const int column : {1, 2}) {
        const QModelIndex cell = model.index(0, column);
        const QString shown = cell.data(Qt::DisplayRole).toString();
        QCOMPARE(shown, column == 1 ? shownInCell(whole) : shownInCell(withoutMappedIpv4Prefix(whole)));
        QCOMPARE(cell.data(ConnectionSortRole).toString().size(), whole.size());
    }
}

// Every role a view asks of each cell of a connection whose texts are of
// megabytes, the sort role aside: none reads a text whole, and a country
// code longer than any flag's name shows the unknown flag.
template <typename Model, typename Statistic, typename Record>
void checkRolesLeaveTextsUnread(const std::string& wire, void (Record::*setName)(const std::string&),
                                void (Record::*setAddress)(const std::string&))
{
    Record record = connectionWith(wire, setName, setAddress);
    record.__set_countryCodeClient(wire);
    Model model;
    const auto list = Statistic::fromThriftList({record});
    model.setList(list);
    const int roles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::EditRole, Qt::ToolTipRole, Qt::StatusTipRole,
                         Qt::WhatsThisRole, Qt::SizeHintRole, Qt::FontRole, Qt::TextAlignmentRole,
                         Qt::BackgroundRole, Qt::ForegroundRole, Qt::CheckStateRole, Qt::AccessibleTextRole,
                         Qt::AccessibleDescriptionRole, Qt::InitialSortOrderRole};
    for (int column = 0; column < model.columnCount(); ++column) {
        for (const int role : roles)
            model.index(0, column).data(role);
    }
    const auto& connection = list.at(0);
    const int whole = fromWireText(wire).size();
    QVERIFY2(connection->userNameStart(kLongestCellText).size() < whole, "the user name was read whole");
    QVERIFY2(connection->countryCodeClientStart(kLongestFlagCode).size() < whole, "the country code was read whole");
    const auto flag = model.index(0, 2).data(Qt::DecorationRole).template value<QIcon>();
    QCOMPARE(flag.cacheKey(), countryFlagIcon(QStringLiteral("not-a-country")).cacheKey());
    // Sorting by the name reads it whole, as before.
    QCOMPARE(model.index(0, 1).data(ConnectionSortRole).toString().size(), whole);
}

} // namespace

class ConnectionCellStartTest : public QObject
{
    Q_OBJECT

private slots:
    void cellShowsTheWholeTextsStart_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ASCII") << QByteArray("host.example.") << 1000 * 1000;
        QTest::newRow("short, whole") << QByteArray("Łódź") << 40;
        // Around the most the start reads: kLongestCellText characters of
        // four bytes and a few more.
        for (int bytes = 4000; bytes <= 4020; ++bytes) {
            QTest::addRow("two-byte characters, %d bytes", bytes) << QByteArray("\xc5\x81") << bytes;
            QTest::addRow("four-byte characters, %d bytes", bytes) << QByteArray("\xf0\x9f\x98\x80") << bytes;
        }
        QTest::newRow("three-byte characters, long") << QByteArray("\xe2\x82\xac") << 1000 * 1000;
        QTest::newRow("bytes outside UTF-8") << QByteArray("\xff\xfe\xc0") << 1000 * 1000;
        QTest::newRow("continuation bytes only") << QByteArray("\x80\xbf") << 1000 * 1000;
        QTest::newRow("lead byte and five continuation bytes")
            << QByteArray("\xf0\x9f\x98\x80\x80\x80") << 1000 * 1000;
        QTest::newRow("mixed") << QByteArray("a\xc5\x81\xe2\x82\xac\xf0\x9f\x98\x80\xff\x80") << 1000 * 1000;
    }

    void cellShowsTheWholeTextsStart()
    {
        QFETCH(QByteArray, piece);
        QFETCH(int, bytes);
        const std::string wire = repeated(piece.toStdString(), std::size_t(bytes));
        checkCells<rdgateway::QClientStatisticsModel, rdgateway::QClientStatistic>(wire,
                                                      &veltrano::thrift::common::RDGatewayConnectionStatistic::__set_userName,
                                                      &veltrano::thrift::common::RDGatewayConnectionStatistic::__set_clientIP);
        if (QTest::currentTestFailed())
            return;
        checkCells<rdwebclient::QProxyStatisticModel, rdwebclient::QProxyStatistic>(wire, &veltrano::thrift::rdwebclient::ProxyStatistic::__set_userName,
                                                      &veltrano::thrift::rdwebclient::ProxyStatistic::__set_clientComputer);
    }

    void rolesOtherThanSortingLeaveTextsUnread_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("ASCII") << QByteArray("de");
        QTest::newRow("two-byte characters") << QByteArray("\xc5\x81");
    }

    void rolesOtherThanSortingLeaveTextsUnread()
    {
        QFETCH(QByteArray, piece);
        const std::string wire = repeated(piece.toStdString(), 1000 * 1000);
        checkRolesLeaveTextsUnread<rdgateway::QClientStatisticsModel, rdgateway::QClientStatistic>(
            wire, &veltrano::thrift::common::RDGatewayConnectionStatistic::__set_userName,
            &veltrano::thrift::common::RDGatewayConnectionStatistic::__set_clientIP);
        if (QTest::currentTestFailed())
            return;
        checkRolesLeaveTextsUnread<rdwebclient::QProxyStatisticModel, rdwebclient::QProxyStatistic>(
            wire, &veltrano::thrift::rdwebclient::ProxyStatistic::__set_userName,
            &veltrano::thrift::rdwebclient::ProxyStatistic::__set_clientComputer);
    }

    // Once the whole text has been read (a sort by it, the details of the
    // connection), a cell shows it from there.
    void wholeTextReadFirst()
    {
        const std::string wire = repeated("\xc5\x81", 1000 * 1000);
        veltrano::thrift::common::RDGatewayConnectionStatistic record;
        record.__set_userName(wire);
        const auto connection = rdgateway::QClientStatistic::fromThrift(record);
        QCOMPARE(connection->userName(), fromWireText(wire));
        QCOMPARE(connection->userNameStart(kLongestCellText), connection->userName());
        connection->setUserName(QStringLiteral("edited"));
        QCOMPARE(connection->userNameStart(kLongestCellText), QStringLiteral("edited"));
    }
};

QTEST_MAIN(ConnectionCellStartTest)
#include "tst_connectioncellstart.moc"
