/*
 * Checks the rules for typed or received text: numbers, host names, web addresses, and the host
 * and port of a service link. Most checks return a reason, empty when the text is accepted, and
 * each table row gives a part that the reason has to contain. The rows therefore also fix which
 * reason wins when a text breaks several rules. A separate table sends format characters through
 * five of the checks, since these characters can change how a text looks without being seen.
 */
#include "inputchecks.h"

#include <QTest>

using veltrano::gui::InputCheck;

namespace {

// An empty expected part: the text is accepted; otherwise the reason names
// the part.
bool meetsExpectation(const QString& reason, const QString& reasonPart)
{
    // The two cases are needed because every string contains the empty one: with contains() alone,
    // a row that expects acceptance would pass on any refusal.
    return reasonPart.isEmpty() ? reason.isEmpty() : reason.contains(reasonPart);
}

} // namespace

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
    void formatCharactersInEveryCheck_data();
    void formatCharactersInEveryCheck();
    void serviceHosts_data();
    void serviceHosts();
};

void InputChecksTest::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // What the output holds after the call, 0 for refused texts.
    QTest::addColumn<quint64>("value");
    QTest::newRow("lowest") << "1" << true << quint64(1);
    QTest::newRow("highest") << "65535" << true << quint64(65535);
    // Leading zeros are read as decimal and do not count against the length: 00080 is 80.
    QTest::newRow("leading zeros") << "00080" << true << quint64(80);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("below") << "0" << false << quint64(0);
    QTest::newRow("above") << "65536" << false << quint64(0);
    // The number has to fill the whole text. Blanks, signs and separators are refused here, though
    // common number parsers skip or accept some of them.
    QTest::newRow("leading blank") << " 5" << false << quint64(0);
    QTest::newRow("trailing blank") << "5 " << false << quint64(0);
    QTest::newRow("plus") << "+5" << false << quint64(0);
    QTest::newRow("minus") << "-5" << false << quint64(0);
    QTest::newRow("group separator") << "1,000" << false << quint64(0);
    // An Arabic-Indic three, which Unicode counts as a digit; only 0 to 9 are accepted.
    QTest::newRow("other script digits") << QString::fromUtf8("\u0663") << false << quint64(0);
    // Larger than 18446744073709551615, the highest value of 64 bits, so the reading itself has to
    // notice the overflow before the range is compared.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << quint64(0);
}

void InputChecksTest::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(quint64, value);
    quint64 read = 0;
    QCOMPARE(InputCheck::readNumber(text, 1, 65535, &read), accepted);
    // Starting from 0, this also shows that a refused text leaves no partly read number behind: "5
    // " must not give 5.
    QCOMPARE(read, value);
}

void InputChecksTest::hosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reasonPart");  // empty: accepted
    QTest::newRow("short name") << "pc01" << "";
    QTest::newRow("dotted name") << "ts09.corp.example" << "";
    QTest::newRow("underscore and dash") << "ws_7-a.example" << "";
    QTest::newRow("ipv4") << "192.168.1.20" << "";
    QTest::newRow("ipv6") << "fe80::1" << "";
    QTest::newRow("ipv6 loopback") << "::1" << "";
    // The longest label allowed; the row with 64 below is the first one refused.
    QTest::newRow("label of 63") << QString(63, QLatin1Char('a')) + ".example" << "";
    // One trailing dot marks a fully qualified name and is accepted. A second one, or a dot alone,
    // leaves an empty part and is refused below.
    QTest::newRow("fully qualified") << "rdp.example.com." << "";
    QTest::newRow("dash inside") << "ts-09.example" << "";
    QTest::newRow("name starting with a digit") << "9ts.example" << "";
    // Looks like a hexadecimal number at the start, but the last label is a word, so it is judged
    // as a name and not as an IPv4 address.
    QTest::newRow("hex-like name") << "0x7f.example" << "";
    QTest::newRow("ipv4-mapped ipv6") << "::ffff:10.0.0.1" << "";
    QTest::newRow("empty") << "" << "Enter a host name";
    QTest::newRow("blank inside") << "pc new" << "blank";
    QTest::newRow("blank around") << " pc01" << "blank";
    // Breaks two rules, with blanks and an exclamation mark; the blank is the one reported.
    QTest::newRow("exclamation mark") << "bad host name!" << "blank";
    QTest::newRow("sign") << "ts09bad!" << "\"!\"";
    QTest::newRow("slash") << "host/path" << "\"/\"";
    QTest::newRow("label of 64") << QString(64, QLatin1Char('a')) + ".example" << "at most 63";
    // Five times 60 letters and a dot, plus "com", makes 308 characters. Each label stays under
    // 63, so only the total length can be the reason.
    QTest::newRow("too long") << (QString(60, QLatin1Char('a')) + QLatin1Char('.')).repeated(5) + "com"
                              << "at most 253";
    QTest::newRow("leading dot") << ".example" << "empty part";
    QTest::newRow("two dots") << "a..example" << "empty part";
    QTest::newRow("only a dot") << "." << "empty part";
    QTest::newRow("two trailing dots") << "host.." << "empty part";
    QTest::newRow("label starting with dash") << "-ts09" << "neither starts nor ends with \"-\"";
    QTest::newRow("label ending with dash") << "ts09-.corp.example" << "neither starts nor ends with \"-\"";
    QTest::newRow("letters beyond ascii") << QString::fromUtf8("b\u00fcro.example") << "beyond a to z";
    // The Kelvin sign becomes a plain k when lower-cased, so a check made after lower-casing would
    // let it through.
    QTest::newRow("kelvin sign") << QString::fromUtf8("\u212Aelvin.example") << "beyond a to z";
    // Looks the same as the Latin a, yet names another host.
    QTest::newRow("cyrillic a") << QString::fromUtf8("ex\u0430mple.com") << "beyond a to z";
    // Reported by its code point and not as a letter beyond a to z, because the character itself
    // cannot be seen in the text.
    QTest::newRow("right-to-left override") << QString::fromUtf8("evil\u202Egpj.example") << "U+202E";
    QTest::newRow("ipv4 out of range") << "256.1.1.1" << "not an IPv4";
    QTest::newRow("ipv4 three parts") << "10.1.1" << "not an IPv4";
    // Some resolvers expand this to 127.0.0.1. Only four decimal parts count as an IPv4 address
    // here.
    QTest::newRow("ipv4 short form") << "127.1" << "not an IPv4";
    QTest::newRow("ipv4 hex part") << "0x7f.0.0.1" << "not an IPv4";
    QTest::newRow("ipv4 hex last part") << "127.0.0.0x1" << "not an IPv4";
    // Some parsers read a leading zero as octal, which makes 010 the number 8; refusing it leaves
    // one meaning.
    QTest::newRow("ipv4 leading zero") << "010.0.0.1" << "not an IPv4";
    QTest::newRow("ipv4 trailing dot") << "10.0.0.1." << "not an IPv4";
    // A last label that is a number makes the whole text count as an IPv4 address, so this name is
    // refused as a malformed one.
    QTest::newRow("name with a number last") << "host.123" << "not an IPv4";
    // A colon makes the text count as an IPv6 address; a port is not part of a host here.
    QTest::newRow("name with port") << "host:8443" << "not an IPv6";
    QTest::newRow("bracketed ipv6") << "[fe80::1]" << "not an IPv6";
    QTest::newRow("zone id") << "fe80::1%eth0" << "zone id";
    // Whatever follows the percent sign, the reason is the zone id. Only a format character, two
    // rows on, is reported ahead of it.
    QTest::newRow("zone id with an address") << "fe80::1%@evil.example/x" << "zone id";
    QTest::newRow("zone id with markup") << "fe80::1%\"><script>" << "zone id";
    QTest::newRow("zone id with an override") << QString::fromUtf8("fe80::1%\u202Eevil") << "U+202E";
}

void InputChecksTest::hosts()
{
    QFETCH(QString, host);
    QFETCH(QString, reasonPart);
    const QString reason = InputCheck::hostProblem(host);
    QVERIFY2(meetsExpectation(reason, reasonPart), qPrintable(reason));
}

void InputChecksTest::urls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reasonPart");  // empty: accepted
    QTest::newRow("host only") << "https://acme.example" << "";
    QTest::newRow("path") << "https://acme.example/directory" << "";
    QTest::newRow("port and path") << "https://acme.example:14000/dir/v2" << "";
    // The scheme is compared without regard to case.
    QTest::newRow("upper-case scheme") << "HTTPS://acme.example/dir" << "";
    QTest::newRow("ipv4") << "https://10.0.0.5:8443/dir" << "";
    QTest::newRow("ipv6") << "https://[fd00::5]:8443/dir" << "";
    QTest::newRow("fully qualified") << "https://acme.example./dir" << "";
    // An escaped blank passes, while the bare one further down is refused.
    QTest::newRow("escaped blank in path") << "https://acme.example/my%20dir" << "";
    QTest::newRow("empty") << "" << "Enter a web address";
    // Has no scheme either, but the blank is reported first.
    QTest::newRow("words") << "not a url" << "blank";
    QTest::newRow("plain http") << "http://acme.example/dir" << "starts with \"https://\"";
    QTest::newRow("no scheme") << "acme.example/dir" << "starts with \"https://\"";
    QTest::newRow("no host") << "https:///dir" << "no host";
    // The reason is the one the host check gives for the same sign.
    QTest::newRow("bad host") << "https://acme!.example/dir" << "\"!\"";
    QTest::newRow("port zero") << "https://acme.example:0/dir" << "not a port";
    QTest::newRow("port too high") << "https://acme.example:65536/dir" << "not a port";
    // A colon with nothing after it is not taken as the default port.
    QTest::newRow("empty port") << "https://acme.example:/dir" << "not a port";
    QTest::newRow("user") << "https://user:pw@acme.example/dir" << "user name";
    QTest::newRow("query") << "https://acme.example/dir?x=1" << "\"?\"";
    QTest::newRow("fragment") << "https://acme.example/dir#top" << "\"#\"";
    QTest::newRow("unclosed bracket") << "https://[fd00::5/dir" << "not closed";
    // Brackets are for IPv6 addresses only, even around a name that would pass without them.
    QTest::newRow("bracketed name") << "https://[acme.example]/dir" << "not an IPv6";
    QTest::newRow("blank in path") << "https://acme.example/my dir" << "blank";
    // %25 is the escaped percent sign, the way a zone id is written inside a web address.
    QTest::newRow("zone id") << "https://[fe80::1%25eth0]/dir" << "zone id";
    QTest::newRow("non-ascii host") << QString::fromUtf8("https://ex\u0430mple.com/dir") << "beyond a to z";
    QTest::newRow("override in path") << QString::fromUtf8("https://acme.example/\u202Egpj.exe") << "U+202E";
    QTest::newRow("zero-width space in host") << QString::fromUtf8("https://acme\u200B.example/") << "U+200B";
    // %0d%0a decodes to carriage return and line feed, so the escapes are looked at as well as the
    // bare characters.
    QTest::newRow("encoded line break") << "https://acme.example/dir%0d%0aSet-Cookie:x" << "encoded line break";
    // These three bytes are the UTF-8 form of U+202E. Encoded, it shares its reason with line
    // breaks; bare in the path, as above, it is named by its code point.
    QTest::newRow("encoded override") << "https://acme.example/%E2%80%AEexe" << "encoded line break";
    // The percent sign ends the text, so no digits follow; in the next row two characters follow,
    // but they are not hexadecimal.
    QTest::newRow("bare percent") << "https://acme.example/100%" << "two hexadecimal digits";
    QTest::newRow("percent without hex") << "https://acme.example/%zz" << "two hexadecimal digits";
}

void InputChecksTest::urls()
{
    QFETCH(QString, url);
    QFETCH(QString, reasonPart);
    const QString reason = InputCheck::urlProblem(url);
    QVERIFY2(meetsExpectation(reason, reasonPart), qPrintable(reason));
}

// A format character is refused by every check, with the reason naming it.
void InputChecksTest::formatCharactersInEveryCheck_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("text");
    // The code point as the reason writes it, not the character.
    QTest::addColumn<QString>("character");
    QTest::newRow("host") << "host" << QString::fromUtf8("ts09\u200B.example") << "U+200B";
    QTest::newRow("certificate host") << "certificate" << QString::fromUtf8("*.ex\u2066ample.com") << "U+2066";
    QTest::newRow("web address") << "url" << QString::fromUtf8("https://acme.example/di\u200Er") << "U+200E";
    QTest::newRow("port list") << "ports" << QString::fromUtf8("443;\u202E8443") << "U+202E";
    QTest::newRow("network") << "ip" << QString::fromUtf8("10.0.0.0/8\uFEFF") << "U+FEFF";
    // In UTF-16 this character is the pair DB40 DC01. A check that looks at single QChars would
    // see two halves and never the code point.
    QTest::newRow("beyond the basic plane") << "host" << QString::fromUtf8("ts09\U000E0001.example") << "U+E0001";
}

void InputChecksTest::formatCharactersInEveryCheck()
{
    QFETCH(QString, check);
    QFETCH(QString, text);
    QFETCH(QString, character);
    QString reason;
    // The names match the first column of the table. Any other word ends up in the last branch, so
    // a new kind of check needs its own branch here.
    if (check == QLatin1String("host"))
        reason = InputCheck::hostProblem(text);
    else if (check == QLatin1String("certificate"))
        reason = InputCheck::certificateHostProblem(text);
    else if (check == QLatin1String("url"))
        reason = InputCheck::urlProblem(text);
    else if (check == QLatin1String("ports"))
        reason = InputCheck::portListProblem(text);
    else
        reason = InputCheck::ipProblem(text, true);
    QVERIFY2(reason.contains(character), qPrintable(reason));
    // The reason does not carry the character itself: it would turn the
    // reason around too.
    QVERIFY(InputCheck::formatCharacterProblem(reason).isEmpty());
}

// The host and port the server gives for the links to its web applications.
void InputChecksTest::serviceHosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("reasonPart");  // empty: a link is shown
    QTest::newRow("name") << "qv.example.org" << 443 << "";
    QTest::newRow("fully qualified") << "qv.example.org." << 8443 << "";
    QTest::newRow("ipv6") << "fe80::1" << 8443 << "";
    // The wording differs from the empty row of the host table: this host comes from the server,
    // so nobody can be asked to enter it.
    QTest::newRow("no host") << "" << 443 << "names a host";
    // In a web address, what stands before the @ is a user name: a link built from this text would
    // lead to evil.example, while it reads like the portal.
    QTest::newRow("user and path") << "admin-portal.corp.example@evil.example/phish?" << 50000 << "\"@\"";
    QTest::newRow("zone id") << "fe80::1%eth0" << 8443 << "zone id";
    QTest::newRow("kelvin sign") << QString::fromUtf8("\u212Aelvin.example") << 443 << "beyond a to z";
    // The host is fine here, so the port alone has to bring about the refusal.
    QTest::newRow("port 0") << "qv.example.org" << 0 << "port 0";
}

void InputChecksTest::serviceHosts()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, reasonPart);
    const QString reason = InputCheck::serviceHostProblem(host, port);
    QVERIFY2(meetsExpectation(reason, reasonPart), qPrintable(reason));
    // Each refusal has to open by saying that there is no link, whichever rule was broken; an
    // empty reason means the link is shown.
    QVERIFY2(reason.isEmpty() || reason.startsWith(QLatin1String("No link")), qPrintable(reason));
}

// The checks work on strings only, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(InputChecksTest)
#include "tst_inputchecks.moc"
