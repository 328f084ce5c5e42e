#include "inputchecks.h"

#include <QtTest>

using veltrano::gui::InputCheck;

class InputChecksTest : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void hosts_data();
    void hosts();
    void urls_data();
    void urls();
};

void InputChecksTest::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint64>("value");
    QTest::newRow("lowest") << "1" << true << quint64(1);
    QTest::newRow("highest") << "65535" << true << quint64(65535);
    QTest::newRow("leading zeros") << "00080" << true << quint64(80);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("below") << "0" << false << quint64(0);
    QTest::newRow("above") << "65536" << false << quint64(0);
    QTest::newRow("leading blank") << " 5" << false << quint64(0);
    QTest::newRow("trailing blank") << "5 " << false << quint64(0);
    QTest::newRow("plus") << "+5" << false << quint64(0);
    QTest::newRow("minus") << "-5" << false << quint64(0);
    QTest::newRow("group separator") << "1,000" << false << quint64(0);
    QTest::newRow("other script digits") << QString::fromUtf8("\u0663") << false << quint64(0);
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << quint64(0);
}

void InputChecksTest::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(quint64, value);
    quint64 read = 0;
    QCOMPARE(InputCheck::readNumber(text, 1, 65535, &read), accepted);
    QCOMPARE(read, value);
}

void InputChecksTest::hosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reasonPart");  // empty: accepted
    QTest::newRow("short name") << "pc01" << "";
    QTest::newRow("dotted name") << "ts09.corp.example" << "";
    QTest::newRow("underscore and dash") << "ws_7-a.example" << "";
    QTest::newRow("letters beyond ascii") << QString::fromUtf8("b\u00fcro.example") << "";
    QTest::newRow("ipv4") << "192.168.1.20" << "";
    QTest::newRow("ipv6") << "fe80::1" << "";
    QTest::newRow("ipv6 loopback") << "::1" << "";
    QTest::newRow("label of 63") << QString(63, QLatin1Char('a')) + ".example" << "";
    QTest::newRow("empty") << "" << "Enter a host name";
    QTest::newRow("blank inside") << "pc new" << "blank";
    QTest::newRow("blank around") << " pc01" << "blank";
    QTest::newRow("exclamation mark") << "bad host name!" << "blank";
    QTest::newRow("sign") << "ts09bad!" << "\"!\"";
    QTest::newRow("slash") << "host/path" << "\"/\"";
    QTest::newRow("label of 64") << QString(64, QLatin1Char('a')) + ".example" << "at most 63";
    QTest::newRow("too long") << (QString(60, QLatin1Char('a')) + QLatin1Char('.')).repeated(5) + "com"
                              << "at most 253";
    QTest::newRow("leading dot") << ".example" << "empty part";
    QTest::newRow("two dots") << "a..example" << "empty part";
    QTest::newRow("trailing dot") << "host." << "empty part";
    QTest::newRow("ipv4 out of range") << "256.1.1.1" << "not an IPv4";
    QTest::newRow("ipv4 three parts") << "10.1.1" << "not an IPv4";
    QTest::newRow("name with port") << "host:8443" << "not an IPv6";
    QTest::newRow("bracketed ipv6") << "[fe80::1]" << "not an IPv6";
}

void InputChecksTest::hosts()
{
    QFETCH(QString, host);
    QFETCH(QString, reasonPart);
    const QString reason = InputCheck::hostProblem(host);
    if (reasonPart.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(reasonPart), qPrintable(reason));
}

void InputChecksTest::urls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reasonPart");  // empty: accepted
    QTest::newRow("host only") << "https://acme.example" << "";
    QTest::newRow("path") << "https://acme.example/directory" << "";
    QTest::newRow("port and path") << "https://acme.example:14000/dir/v2" << "";
    QTest::newRow("upper-case scheme") << "HTTPS://acme.example/dir" << "";
    QTest::newRow("ipv4") << "https://10.0.0.5:8443/dir" << "";
    QTest::newRow("ipv6") << "https://[fd00::5]:8443/dir" << "";
    QTest::newRow("empty") << "" << "Enter a web address";
    QTest::newRow("words") << "not a url" << "blank";
    QTest::newRow("plain http") << "http://acme.example/dir" << "starts with \"https://\"";
    QTest::newRow("no scheme") << "acme.example/dir" << "starts with \"https://\"";
    QTest::newRow("no host") << "https:///dir" << "no host";
    QTest::newRow("bad host") << "https://acme!.example/dir" << "\"!\"";
    QTest::newRow("port zero") << "https://acme.example:0/dir" << "not a port";
    QTest::newRow("port too high") << "https://acme.example:65536/dir" << "not a port";
    QTest::newRow("empty port") << "https://acme.example:/dir" << "not a port";
    QTest::newRow("user") << "https://user:pw@acme.example/dir" << "user name";
    QTest::newRow("query") << "https://acme.example/dir?x=1" << "\"?\"";
    QTest::newRow("fragment") << "https://acme.example/dir#top" << "\"#\"";
    QTest::newRow("unclosed bracket") << "https://[fd00::5/dir" << "not closed";
    QTest::newRow("bracketed name") << "https://[acme.example]/dir" << "not an IPv6";
    QTest::newRow("blank in path") << "https://acme.example/my dir" << "blank";
}

void InputChecksTest::urls()
{
    QFETCH(QString, url);
    QFETCH(QString, reasonPart);
    const QString reason = InputCheck::urlProblem(url);
    if (reasonPart.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(reasonPart), qPrintable(reason));
}

QTEST_GUILESS_MAIN(InputChecksTest)
#include "tst_inputchecks.moc"
