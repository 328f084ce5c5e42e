// The update checker against a small HTTPS endpoint on 127.0.0.1 with
// certificates made by the test: the request it sends, how it reads the
// answers, TLS errors with and without the setting that ignores them, and
// that a cancelled or replaced check never reports. Then the main window
// against the stand-in: the check after connecting, the notice and its
// links, and the cancel on disconnecting.

#include "ShownTextBounds.h"
#include "SideBySideBound.h"
#include "StandinCertificates.h"
#include "Watchdog.h"
#include "WindowTestSupport.h"
#include "main/MainStandin.h"
#include "qclickablelabel.h"
#include "updatechecker.h"
#include "updatecheckstart.h"
#include "updatenotice.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

using veltrano::gui::UpdateChecker;

namespace {

// The answer an HttpsEndpoint gives. The endpoint reads it at the moment it writes the reply, so a
// test may set the fields after the endpoint listens, as long as it does so before the request
// arrives or, for a held one, before release().
struct Response {
    // Without its line end, which answer() appends.
    QByteArray statusLine = "HTTP/1.1 200 OK";
    QByteArray headers; // further header lines, each ending in \r\n
    // Content-Length is taken from its size, so an empty body is announced as 0 bytes and is still
    // a complete answer.
    QByteArray body;
    // When set the answer waits until release() is called.
    bool hold = false;
};

// One TLS endpoint: answers every GET with the configured response and
// remembers the request targets (path and query) in arrival order.
class HttpsEndpoint : public QTcpServer
{
    Q_OBJECT

public:
    // Takes the certificate and key as PEM text; the key has to be an elliptic curve key, since
    // QSslKey gives a null key when the algorithm does not match the data.
    HttpsEndpoint(const quorvane::standin::CertificateAndKey& identity)
        : m_certificate(QByteArray::fromStdString(identity.certificatePem), QSsl::Pem)
        , m_key(QByteArray::fromStdString(identity.privateKeyPem), QSsl::Ec, QSsl::Pem)
    {
        QVERIFY(!m_certificate.isNull());
        QVERIFY(!m_key.isNull());
        // Port 0 lets the system pick a free port, so that several endpoints can listen at once,
        // as the slow and the fast one of aNewCheckReplacesTheOneInFlight() do.
        QVERIFY(listen(QHostAddress::LocalHost, 0));
    }

    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }

    Response response;
    // Filled once a request's header is complete, also when the answer is held. Waiting for its
    // size therefore tells a test that a check is in flight.
    QList<QByteArray> targets;

    // Sends the held answers.
    void release()
    {
        // A client that cancelled may have closed its connection by now, and the socket then
        // deletes itself; its QPointer is null and there is nobody left to answer.
        for (const QPointer<QSslSocket>& socket : qAsConst(m_held)) {
            if (socket)
                answer(socket);
        }
        // Emptied so that a second release() does not answer the same sockets again.
        m_held.clear();
    }

protected:
    // Takes the raw descriptor to wrap it in a TLS socket, where QTcpServer would create a plain
    // one. The socket is not handed to the server's pending connections; the signal connections
    // made here are all that drives it.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Certificate and key have to be in place before startServerEncryption(), because the
        // handshake presents them to the client.
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        // The server side asks for no client certificate; whether the client trusts this endpoint
        // is decided by the checker alone.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(socket, &QSslSocket::readyRead, this, [this, socket]() { readRequest(socket); });
        // Deleted later and not at once, since the signal comes from the socket itself. A held
        // socket thereby turns null in m_held.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    void readRequest(QSslSocket* socket)
    {
        // A request may arrive in several pieces, so they are collected per socket until the blank
        // line that ends the header. A GET has no body, so nothing after it is awaited.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /path?query HTTP/1.1" splits into three fields and the second is the target.
        // value() gives an empty text for a line without blanks, where at() would fail an
        // assertion.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        targets.append(requestLine.value(1));
        // Comes after the last use of `buffer`, which refers into the hash and dangles once its
        // entry is gone.
        m_buffers.remove(socket);
        if (response.hold)
            m_held.append(socket);
        else
            answer(socket);
    }

    // Writes the configured response to one socket, either straight from readRequest() or later
    // from release(), and ends the connection.
    void answer(QSslSocket* socket)
    {
        // The extra headers are inserted as they are, directly before Content-Type, which is why
        // each of them has to bring its own line end.
        QByteArray reply = response.statusLine + "\r\n" + response.headers
            + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
        socket->write(reply);
        // Closes only after the pending bytes are written, so the reply is not cut short; it also
        // keeps the promise of "Connection: close".
        socket->disconnectFromHost();
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QSslSocket*, QByteArray> m_buffers;
    // Sockets whose request was read but not answered, kept as QPointer because a socket may
    // delete itself before release().
    QList<QPointer<QSslSocket>> m_held;
};

// A report of the checker, in the signal's order.
struct Report {
    bool error = false;
    QString errorString;
    bool upToDate = false;
    QString version;
    QString product;
    QUrl download;
    QUrl changelog;
};

// Unpacks one recorded signal by position. The index has to be below spy.count(), so the tests
// wait for the count before they call it.
Report reportAt(const QSignalSpy& spy, int index)
{
    const QList<QVariant> args = spy.at(index);
    return {args.at(0).toBool(), args.at(1).toString(), args.at(2).toBool(), args.at(3).toString(),
            args.at(4).toString(), args.at(5).toUrl(), args.at(6).toUrl()};
}

const QByteArray kNewerAnswer = "{\"version\":\"2.5.0.0\",\"branch\":\"stable\",\"url\":\"https://dl.example.test/qv-2.5.0.0.tar.gz\","
    "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00ff\",\"changelog\":\"https://www.example.test/changes/2.5\",\"product\":\"x\"}";

// The version equals the one check() sends. It has no changelog, which an answer may lack.
const QByteArray kUpToDateAnswer = "{\"version\":\"2.4.10.0\",\"branch\":\"stable\",\"url\":\"https://dl.example.test/x\","
    "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00\"}";

} // namespace

// Receives what would go to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to be a slot, because QDesktopServices calls the handler by its name "open".
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots in the order they are declared, each once per row of its _data
// slot if it has one. The tests down to startsAfterTheWindowsNextFrame() drive an UpdateChecker
// directly; the later ones share a single main window and session, so each connects at its start
// and disconnects at its end.
class UpdateCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void isNewerVersion_data();
    void isNewerVersion();

    void sendsTheServersFactsInOrder();
    void serverTextsStayInTheirItems();
    void longServerTextsMakeNoRequest_data();
    void longServerTextsMakeNoRequest();
    void textsAtTheLimit_data();
    void textsAtTheLimit();
    void readsTheAnswer_data();
    void readsTheAnswer();
    void notFoundNoticeShowsTheHostOnly();
    void tlsErrors_data();
    void tlsErrors();
    void refusesAnAddressThatIsNotHttps();

    void cancelWhileTheAnswerIsSlowNeverReports();
    void cancelWhileTheResultIsQueuedNeverReports();
    void aNewCheckReplacesTheOneInFlight();
    void startsAfterTheWindowsNextFrame();

    void connectingChecksAndShowsTheNotice();
    void ignoreSslErrorsSetting_data();
    void ignoreSslErrorsSetting();
    void disconnectingCancelsTheCheckInFlight();
    void noCheckWithoutUpdateInformation();
    void longVersionShowsItsStart();
    void answerBoundedAsAReply_data();
    void answerBoundedAsAReply();

    void cleanupTestCase();

private:
    // The window, created by the context against a stand-in on first use.
    veltrano::gui::MainWindow* window();
    bool connectWindow();
    void disconnectWindow();
    // The settings of the next check.
    static void setUpdateEndpoint(const QString& server, int ignoreSslErrors = 0);
    // Finds a widget of the window by object name. When the first search fails, it has the tabs
    // built and searches once more; a name still unknown ends the program, so callers need not
    // test for null.
    template <typename T>
    T* widget(const char* name)
    {
        T* found = window()->findChild<T*>(QLatin1String(name));
        if (!found) {
            windowtest::buildTabsUnder(window());
            found = window()->findChild<T*>(QLatin1String(name));
        }
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QLabel* notice() { return widget<QLabel>("updateLinkTextLabel"); }
    QLabel* headline() { return widget<QLabel>("updateAvailableLabel"); }

    windowtest::WindowSession m_session;
    // Null until window() is first called; cleanupTestCase() reads from it whether there is a
    // session to stop.
    veltrano::gui::MainWindow* m_window = nullptr;
    UrlCatcher m_catcher;

    // Starts a check of the stand-in endpoint with the installed version
    // "2.4.10.0".
    static void check(UpdateChecker& checker, const QString& origin, bool ignoreSslErrors = false,
                      const QString& uri = QStringLiteral("/api/v1/software/update"))
    {
        // The system id is given in lower case on purpose: the tests expect it as AB12CD in the
        // request, which shows the checker's conversion.
        checker.checkForUpdate(QUrl(origin + uri), ignoreSslErrors, QStringLiteral("ab12cd"),
                               QStringLiteral("Quorvane"), QStringLiteral("Veltrano"), QStringLiteral("Linux"),
                               QStringLiteral("6.1.0-13-amd64"), QStringLiteral("Debian GNU/Linux"),
                               QStringLiteral("12"), QStringLiteral("x86_64"), QStringLiteral("stable"),
                               QStringLiteral("2.4.10.0"), QStringLiteral("2024-05-01"),
                               QStringLiteral("stable,beta"));
    }

    // The query's item names in order, and what the stand-in endpoint is
    // sent for each by check() (the product date is not sent).
    static QStringList itemNames()
    {
        // The position in this list is the index the tests use: 0 is osid, 6 platformversion, 8
        // version, 10 filterbranches. ordinaryValues() has to keep the same order.
        return {"osid",   "software", "vendor",  "kerneltype", "kernelversion", "platform",
                "platformversion", "arch", "version", "branch", "filterbranches"};
    }
    // The same facts check() passes, so that a test can change one of them and leave the others
    // ordinary.
    static QStringList ordinaryValues()
    {
        return {"ab12cd", "Quorvane", "Veltrano", "Linux",  "6.1.0-13-amd64", "Debian GNU/Linux",
                "12",     "x86_64",   "2.4.10.0", "stable", "stable,beta"};
    }
    // A check with `values` in the order of itemNames().
    static void checkWith(UpdateChecker& checker, const QString& origin, const QStringList& values)
    {
        // Items 9 and 8 are swapped on purpose: checkForUpdate() takes the branch before the
        // version, while the query sends the version before the branch.
        checker.checkForUpdate(QUrl(origin + QStringLiteral("/api/v1/software/update")), false, values.at(0),
                               values.at(1), values.at(2), values.at(3), values.at(4), values.at(5),
                               values.at(6), values.at(7), values.at(9), values.at(8), QStringLiteral("2024-05-01"),
                               values.at(10));
    }

    // A positive end to "nothing else arrives": one more check, of a fresh
    // endpoint answering "up to date", runs to its report. A stale report
    // of an earlier check would have been delivered on the way; afterwards
    // the spy holds exactly `earlier` reports and then this one.
    void settle(UpdateChecker& checker, QSignalSpy& spy, int earlier)
    {
        HttpsEndpoint fresh(m_trusted);
        fresh.response.body = kUpToDateAnswer;
        check(checker, fresh.origin());
        // Waits for the first report beyond the earlier ones. If a stale one came first, it would
        // stand at index `earlier`; the cancelled and replaced checks are answered with a newer
        // version, so its upToDate would be false and the last line would fail.
        QTRY_VERIFY(spy.count() > earlier);
        QCOMPARE(spy.count(), earlier + 1);
        QVERIFY(reportAt(spy, earlier).upToDate);
    }

    // The test's own authority. It signs m_trusted; m_selfSigned has no issuer but itself and so
    // fails verification.
    quorvane::standin::CertificateAndKey m_ca;
    quorvane::standin::CertificateAndKey m_trusted;
    quorvane::standin::CertificateAndKey m_selfSigned;
};

// Prepares what all tests share: the settings, the catcher for opened links, the certificates and
// the trust in the test's authority. The last has to be set before a checker makes its first
// connection.
void UpdateCheckerTest::initTestCase()
{
    windowtest::isolateSettings();
    // Tests close windows of their own; without this, closing the last visible one would ask the
    // application to quit while later tests still need it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Schemes that must not be opened are caught as well, so a link opened by mistake ends up in
    // the catcher's list and fails the comparison there, and does not start a program on the
    // desktop.
    for (const char* scheme : {"https", "http", "file", ""})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");

    quorvane::standin::CertificateRequest caRequest;
    // An authority needs no host names, so the names a request has by default are cleared.
    caRequest.commonName = "Update Test CA";
    caRequest.dnsNames.clear();
    caRequest.ipAddresses.clear();
    caRequest.certificateAuthority = true;
    m_ca = quorvane::standin::createCertificate(caRequest);

    quorvane::standin::CertificateRequest serverRequest; // localhost and 127.0.0.1
    // The same request is used twice, once with the authority as issuer and once without. The two
    // certificates thus differ in who vouches for them and not in the host they are for.
    m_trusted = quorvane::standin::createCertificate(serverRequest, &m_ca);
    m_selfSigned = quorvane::standin::createCertificate(serverRequest);

    // The checker trusts what the process trusts: here only the test's CA.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the list of authorities and does not add to it, so the system's own play no part in
    // the results.
    configuration.setCaCertificates(
        {QSslCertificate(QByteArray::fromStdString(m_ca.certificatePem), QSsl::Pem)});
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Versions are compared part by part from the left, as numbers, and the first part that differs
// decides.
void UpdateCheckerTest::isNewerVersion_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("available");
    QTest::addColumn<bool>("newer");

    QTest::newRow("later patch") << "2.4.10.0" << "2.4.12.0" << true;
    QTest::newRow("same") << "2.4.10.0" << "2.4.10.0" << false;
    QTest::newRow("older") << "2.4.12.0" << "2.4.10.0" << false;
    QTest::newRow("first part decides") << "2.9.9.9" << "3.0.0.0" << true;
    // 10 is more than 9, though as text "1.10" sorts before "1.9".
    QTest::newRow("numbers, not text") << "1.10" << "1.9" << false;
    QTest::newRow("numbers, not text, newer") << "1.9" << "1.10" << true;
    // A part the shorter version lacks counts as 0.
    QTest::newRow("fewer parts, later") << "3.7.2" << "3.8" << true;
    QTest::newRow("one part more") << "2.4.10" << "2.4.10.1" << true;
    QTest::newRow("one part fewer") << "2.4.10.1" << "2.4.10" << false;
    QTest::newRow("trailing zero part") << "2.4.10" << "2.4.10.0" << false;
    // A part's number is its leading digits.
    QTest::newRow("suffix after the digits") << "1.2b" << "1.1" << false;
    // "2b" counts as 2, which is less than 3; in the next row it equals 2, so the suffix alone
    // makes no newer version.
    QTest::newRow("suffix, later release") << "1.2b" << "1.3" << true;
    QTest::newRow("suffix only differs") << "1.2" << "1.2b" << false;
    // Read as 1.0.2, which is older than 1.1.0 by its second part.
    QTest::newRow("empty part counts as 0") << "1..2" << "1.1.0" << true;
    // Both numbers are too large for 32 bits; a conversion that gave up on them and took 0 for
    // each would find the versions equal.
    QTest::newRow("beyond 32 bits") << "1.4294967296" << "1.4294967297" << true;
    // "010" is decimal ten, more than 9. Read as octal it would be 8, and 1.9 would wrongly look
    // newer.
    QTest::newRow("leading zeros") << "1.010" << "1.9" << false;
    QTest::newRow("both empty") << "" << "" << false;
    // An empty installed version is not treated as 0 here: with nothing to compare against, no
    // release is reported as newer.
    QTest::newRow("nothing installed") << "" << "2.0" << false;
}

void UpdateCheckerTest::isNewerVersion()
{
    QFETCH(QString, installed);
    QFETCH(QString, available);
    QFETCH(bool, newer);
    QCOMPARE(UpdateChecker::isNewerVersion(installed, available), newer);
}

void UpdateCheckerTest::sendsTheServersFactsInOrder()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kNewerAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    // The configured path's own query is replaced by the eleven items.
    check(checker, endpoint.origin(), false, QStringLiteral("/api/v1/software/update?channel=old&x=1"));
    QTRY_COMPARE(spy.count(), 1);

    QCOMPARE(endpoint.targets.size(), 1);
    // Compared byte for byte, so order and escaping count: the blank becomes %20, while the slash
    // and the comma stay as they are. "channel" and "x" of the configured address are gone.
    QCOMPARE(endpoint.targets.first(),
             QByteArray("/api/v1/software/update?osid=AB12CD&software=Quorvane&vendor=Veltrano&kerneltype=Linux"
                        "&kernelversion=6.1.0-13-amd64&platform=Debian%20GNU/Linux&platformversion=12&arch=x86_64"
                        "&version=2.4.10.0&branch=stable&filterbranches=stable,beta"));
    // The answer names the product "x"; the report carries the name the check was started with.
    QCOMPARE(reportAt(spy, 0).product, QStringLiteral("Quorvane"));
}

// Texts of the server's that look like query syntax, other characters and
// escapes arrive at the endpoint as the values of their own items, each as
// the server sent it, after the path the settings give.
void UpdateCheckerTest::serverTextsStayInTheirItems()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kUpToDateAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    QStringList values = ordinaryValues();
    // Unescaped, the "&" would end the software item and add a second version item ahead of the
    // real one.
    values[1] = QStringLiteral("Quorvane&version=9.9.9.9");
    // An unescaped "#" would begin the fragment, which is not sent, and so cut off the rest of the
    // query.
    values[3] = QStringLiteral("a=b#c");
    // "%41" has to arrive as these three characters and not as "A", and the "%" signs that begin
    // no valid escape have to survive as well.
    values[5] = QStringLiteral("Debian+GNU %41%zz%");
    values[6] = QStringLiteral("12;arch=none");
    // Letters outside Latin-1 and one character beyond the first 65536 code points, which takes
    // two UTF-16 units and four bytes in UTF-8.
    values[9] = QStringLiteral("\u0141\u00f3d\u017a \U0001F600");
    checkWith(checker, endpoint.origin(), values);
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY(reportAt(spy, 0).upToDate);

    QCOMPARE(endpoint.targets.size(), 1);
    const QByteArray target = endpoint.targets.first();
    QVERIFY2(target.startsWith("/api/v1/software/update?"), target.constData());
    // Splits the query at its separators first and undoes the escapes item by item afterwards, so
    // a separator that arrived unescaped would show up as an additional name.
    const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    QStringList names;
    QStringList received;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        names << item.first;
        received << item.second;
    }
    QCOMPARE(names, itemNames());
    // Only the system id is changed on its way, to upper case; the other values are expected as
    // given.
    values[0] = values[0].toUpper();
    // An endpoint reads "+" as a blank: it arrives escaped.
    QVERIFY2(!target.contains('+'), target.constData());
    QCOMPARE(received, values);
}

// A text of the server's update information longer than any system name
// makes no request: none reaches the endpoint, the report says which text
// and that no check was made, no log line holds the text, and it costs no
// more than a check of ordinary texts, side by side.
void UpdateCheckerTest::longServerTextsMakeNoRequest_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("length");
    QTest::newRow("osid, 4M") << 0 << 4 * 1024 * 1024;
    QTest::newRow("platform version, 4M") << 6 << 4 * 1024 * 1024;
    QTest::newRow("filter branches, 4M") << 10 << 4 * 1024 * 1024;
    // The shortest length that is refused, next to rows far beyond it.
    QTest::newRow("version, 257") << 8 << 257;
}

// A text of the server's update information up to 256 characters goes
// into the query whole; one character more makes no request, and the
// report names the text and its length.
void UpdateCheckerTest::textsAtTheLimit_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("length");
    // Gives nine rows, three lengths for each of three items, with names such as "osid, 255".
    for (const int item : {0, 8, 10}) {
        for (const int length : {255, 256, 257}) {
            QTest::addRow("%s, %d", qPrintable(itemNames().at(item)), length) << item << length;
        }
    }
}

void UpdateCheckerTest::textsAtTheLimit()
{
    QFETCH(int, item);
    QFETCH(int, length);
    const int limit = 256;
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kUpToDateAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    QStringList values = ordinaryValues();
    // A digit is the same in upper case and needs no escape, so the value can be compared
    // unchanged for each item, osid included.
    values[item] = QString(length, QLatin1Char('7'));
    checkWith(checker, endpoint.origin(), values);
    QTRY_COMPARE(spy.count(), 1);
    const Report report = reportAt(spy, 0);
    if (length > limit) {
        // The report has arrived by now, so a request sent ahead of the refusal would already have
        // had its chance to be counted.
        QVERIFY(endpoint.targets.isEmpty());
        QVERIFY2(report.error
                     && report.errorString.contains(QStringLiteral("its %1 has %2 characters, more than %3")
                                                        .arg(itemNames().at(item))
                                                        .arg(length)
                                                        .arg(limit)),
                 qPrintable(report.errorString));
        return;
    }
    QVERIFY2(!report.error, qPrintable(report.errorString));
    QCOMPARE(endpoint.targets.size(), 1);
    const QByteArray target = endpoint.targets.first();
    const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    QCOMPARE(query.queryItemValue(itemNames().at(item), QUrl::FullyDecoded), values.at(item));
}

namespace {

// The longest message logged while it lives; a message of more than a page
// is not passed on whole to the test's log.
class LongestLogLine
{
public:
    // Puts itself in front of the handler in place and remembers that one. A message handler is a
    // plain function without an object, which is why the state is static and only one instance may
    // live at a time.
    LongestLogLine() { s_previous = qInstallMessageHandler(&LongestLogLine::handle); }
    ~LongestLogLine() { qInstallMessageHandler(s_previous); }
    int longest() const { return s_longest; }

private:
    // Measures the full message before cutting it. The rest is passed on, so Qt Test still sees
    // the messages it logs or expects.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        s_longest = std::max(s_longest, int(message.size()));
        s_previous(type, context, message.size() > 4096 ? message.left(4096) + QStringLiteral("...") : message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_longest = 0;
};

} // namespace

void UpdateCheckerTest::longServerTextsMakeNoRequest()
{
    QFETCH(int, item);
    QFETCH(int, length);
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kUpToDateAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    // Timed first, on the same checker and endpoint, as the yardstick for the long text; what the
    // machine is slow at slows both.
    const auto ordinary = sidebyside::timed([&] {
        checkWith(checker, endpoint.origin(), ordinaryValues());
        QTRY_COMPARE(spy.count(), 1);
    });
    QVERIFY(reportAt(spy, 0).upToDate);

    QStringList values = ordinaryValues();
    values[item] = QString(length, QLatin1Char('7'));
    // Installed after the ordinary check, so that the messages logged from here on are the ones it
    // measures.
    const LongestLogLine log;
    std::chrono::milliseconds long_;
    {
        // The inner block ends the watchdog together with the check it guards, before the
        // comparisons below. Its limit is derived from the ordinary check's time.
        const watchdog::Watchdog bound(sidebyside::bound(ordinary, {4, std::chrono::milliseconds(300)}),
                                       "a check with a long update text");
        long_ = sidebyside::timed([&] {
            checkWith(checker, endpoint.origin(), values);
            // The ordinary check's report is still in the spy, so the long one's is the second, at
            // index 1.
            QTRY_COMPARE(spy.count(), 2);
        });
    }
    qInfo("ordinary texts %lld ms, a long one %lld ms", static_cast<long long>(ordinary.count()),
          static_cast<long long>(long_.count()));
    // Leaves time for a request that was sent after all to reach the endpoint before the targets
    // are counted.
    QTest::qWait(50);

    // The one request is that of the ordinary check.
    QCOMPARE(endpoint.targets.size(), 1);
    const Report report = reportAt(spy, 1);
    QVERIFY(report.error);
    QVERIFY(!report.upToDate);
    // The report has to name the item, its length and that no check was made. Only its first 1000
    // characters are printed on failure, in case it holds the long text.
    QVERIFY2(report.errorString.contains(itemNames().at(item)) && report.errorString.contains(QString::number(length))
                 && report.errorString.contains(QStringLiteral("No update check was made")),
             qPrintable(report.errorString.left(1000)));
    QVERIFY2(log.longest() <= 2000, qPrintable(QString::number(log.longest())));
}

// Each row is one answer of the endpoint and the report expected for it. On an error, or when the
// version is not newer, version and links are expected empty.
void UpdateCheckerTest::readsTheAnswer_data()
{
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QUrl>("download");
    QTest::addColumn<QUrl>("changelog");
    QTest::addColumn<QString>("errorContains");

    const QByteArray ok = "HTTP/1.1 200 OK";
    // The message names only the host, without port, path or query.
    const QString parseFailed = QStringLiteral("Parsing of returned update information from '127.0.0.1' failed!");

    QTest::newRow("newer release") << ok << QByteArray() << kNewerAnswer << false << false << "2.5.0.0"
                                   << QUrl("https://dl.example.test/qv-2.5.0.0.tar.gz")
                                   << QUrl("https://www.example.test/changes/2.5") << QString();
    QTest::newRow("no changelog") << ok << QByteArray()
                                  << QByteArray("{\"version\":\"2.4.12.0\",\"branch\":\"b\",\"url\":\"https://dl.example.test/x\","
                                                "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00\"}")
                                  << false << false << "2.4.12.0" << QUrl("https://dl.example.test/x") << QUrl()
                                  << QString();
    QTest::newRow("same version") << ok << QByteArray()
                                  << QByteArray("{\"version\":\"2.4.10.0\",\"branch\":\"b\",\"url\":\"https://dl.example.test/x\","
                                                "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00\"}")
                                  << false << true << QString() << QUrl() << QUrl() << QString();
    QTest::newRow("missing checksum")
        << ok << QByteArray()
        << QByteArray("{\"version\":\"9.0.0.0\",\"branch\":\"b\",\"url\":\"https://dl.example.test/x\",\"checksumAlgorithm\":\"sha256\"}")
        << true << false << QString() << QUrl() << QUrl() << parseFailed;
    QTest::newRow("not json") << ok << QByteArray() << QByteArray("<html>maintenance</html>") << true << false
                              << QString() << QUrl() << QUrl() << parseFailed;
    // An empty answer with status 200 is an error and not "up to date".
    QTest::newRow("empty body") << ok << QByteArray() << QByteArray() << true << false << QString() << QUrl()
                                << QUrl() << parseFailed;
    QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found") << QByteArray() << QByteArray("{}")
                               << true << false << QString() << QUrl() << QUrl() << QStringLiteral("Not Found");
    // A redirect is not followed, and its own body is not the answer.
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found")
                              << QByteArray("Location: https://elsewhere.example.test/update\r\n") << kNewerAnswer
                              << true << false << QString() << QUrl() << QUrl()
                              << QStringLiteral("https://elsewhere.example.test/update");
}

void UpdateCheckerTest::readsTheAnswer()
{
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, body);

    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.statusLine = statusLine;
    endpoint.response.headers = headers;
    endpoint.response.body = body;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    check(checker, endpoint.origin());
    QTRY_COMPARE(spy.count(), 1);
    // The first report must also be the only one; a second would come within this wait and raise
    // the count.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);

    const Report report = reportAt(spy, 0);
    QTEST(report.error, "error");
    QTEST(report.upToDate, "upToDate");
    QTEST(report.version, "version");
    QTEST(report.download, "download");
    QTEST(report.changelog, "changelog");
    // The product is reported on errors too, so the notice can name it in each case.
    QCOMPARE(report.product, QStringLiteral("Quorvane"));
    QFETCH(QString, errorContains);
    // An empty expectation means no error text at all. It needs a branch of its own, because
    // contains() is true for an empty text.
    if (errorContains.isEmpty())
        QVERIFY(report.errorString.isEmpty());
    else
        QVERIFY2(report.errorString.contains(errorContains), qPrintable(report.errorString));
}

void UpdateCheckerTest::notFoundNoticeShowsTheHostOnly()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.statusLine = "HTTP/1.1 404 Not Found";
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);
    check(checker, endpoint.origin());
    QTRY_COMPARE(spy.count(), 1);

    const Report report = reportAt(spy, 0);
    // The checker's own text still carries the full address with the query, so the conversion
    // below has something to drop.
    QVERIFY2(report.errorString.contains(QStringLiteral("osid=AB12CD")), qPrintable(report.errorString));

    // The notice keeps scheme and host of the address and the words after
    // it, and drops the path and the query.
    const veltrano::gui::UpdateNotice notice = veltrano::gui::makeUpdateNotice(
        report.error, report.errorString, report.upToDate, report.version, report.download, report.changelog);
    QVERIFY2(notice.text.startsWith(QStringLiteral("Error getting update information: ")), qPrintable(notice.text));
    // The blank right behind the origin shows that nothing of the path is left between the host
    // and the words that follow.
    QVERIFY2(notice.text.contains(endpoint.origin() + QLatin1Char(' ')), qPrintable(notice.text));
    QVERIFY2(!notice.text.contains(QStringLiteral("/api/")), qPrintable(notice.text));
    QVERIFY2(!notice.text.contains(QStringLiteral("osid")), qPrintable(notice.text));
    QVERIFY2(notice.text.endsWith(QStringLiteral("Not Found")), qPrintable(notice.text));
}

void UpdateCheckerTest::tlsErrors_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::newRow("verified (setting 0)") << false;
    QTest::newRow("ignored (setting 1)") << true;
}

void UpdateCheckerTest::tlsErrors()
{
    QFETCH(bool, ignore);

    HttpsEndpoint endpoint(m_selfSigned);
    endpoint.response.body = kNewerAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    // Announced before the check starts, since the warning comes during it; the test also fails if
    // the announced message never appears.
    if (ignore)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Ignoring errors: ")));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("self.signed")));
    check(checker, endpoint.origin(), ignore);
    QTRY_COMPARE(spy.count(), 1);

    const Report report = reportAt(spy, 0);
    if (ignore) {
        QVERIFY2(!report.error, qPrintable(report.errorString));
        QCOMPARE(report.version, QStringLiteral("2.5.0.0"));
        // With the errors ignored the request was sent; the refused check below must not get that
        // far.
        QCOMPARE(endpoint.targets.size(), 1);
    } else {
        // The description is spelled with a blank or a hyphen depending on the TLS library, so
        // both forms are accepted here, and the pattern above uses "." in that place.
        QVERIFY(report.error);
        QVERIFY(report.version.isEmpty());
        // The descriptions of the TLS errors, each ending in ".\r\n".
        QVERIFY2(report.errorString.contains(QStringLiteral("self signed"), Qt::CaseInsensitive)
                     || report.errorString.contains(QStringLiteral("self-signed"), Qt::CaseInsensitive),
                 qPrintable(report.errorString));
        QVERIFY(report.errorString.endsWith(QStringLiteral(".\r\n")));
        // Nothing was asked of an endpoint that was not trusted.
        QVERIFY(endpoint.targets.isEmpty());
    }
}

// The address is refused by its scheme, before a connection is made. The server is real and ready
// to offer a newer release, so a check that went ahead would show both in the count and in the
// report.
void UpdateCheckerTest::refusesAnAddressThatIsNotHttps()
{
    // A plain HTTP endpoint that would answer with a newer release.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    connect(&plain, &QTcpServer::newConnection, &plain, [&plain, &connections]() {
        while (QTcpSocket* socket = plain.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, socket, [socket]() {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: " + QByteArray::number(kNewerAnswer.size()) + "\r\n\r\n"
                              + kNewerAnswer);
                socket->disconnectFromHost();
            });
        }
    });
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    check(checker, QStringLiteral("http://127.0.0.1:%1").arg(plain.serverPort()));
    QTRY_COMPARE(spy.count(), 1);
    const Report report = reportAt(spy, 0);
    QVERIFY(report.error);
    QVERIFY2(report.errorString.contains(QStringLiteral("not an https address")), qPrintable(report.errorString));
    QVERIFY(report.version.isEmpty());
    // Nothing was sent to the http address.
    QCOMPARE(connections, 0);
    // Covers a connection that has arrived but was not yet taken by the handler above.
    QVERIFY(!plain.hasPendingConnections());
}

void UpdateCheckerTest::cancelWhileTheAnswerIsSlowNeverReports()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kNewerAnswer;
    endpoint.response.hold = true;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    check(checker, endpoint.origin());
    // The cancel has to hit a check that waits for its answer, so the request must have arrived
    // first.
    QTRY_COMPARE(endpoint.targets.size(), 1);
    checker.cancelCurrent();
    // The reply is let go within cancelCurrent() itself, not in a later turn of the event loop.
    QVERIFY(!checker.currentReply());

    endpoint.release();
    settle(checker, spy, 0);
}

// The narrow case between the reply's end and the report: the result is already on its way through
// the event loop when the cancel comes, and it must still be dropped.
void UpdateCheckerTest::cancelWhileTheResultIsQueuedNeverReports()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kNewerAnswer;
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    check(checker, endpoint.origin());
    QNetworkReply* reply = checker.currentReply();
    QVERIFY(reply);
    // By the time this runs, the checker's own handling of "finished" has
    // been queued; the disconnection cancels the check right then.
    bool finished = false;
    // Slots run in the order they were connected. The checker connected its own during check(), so
    // this one is called after it.
    connect(reply, &QNetworkReply::finished, this, [&]() {
        finished = true;
        checker.cancelCurrent();
    });
    QTRY_VERIFY(finished);
    settle(checker, spy, 0);
}

void UpdateCheckerTest::aNewCheckReplacesTheOneInFlight()
{
    HttpsEndpoint slow(m_trusted);
    slow.response.body = kNewerAnswer;
    slow.response.hold = true;
    HttpsEndpoint fast(m_trusted);
    // For a version that is not newer the link and checksum have no use, so placeholder texts are
    // enough; the members still have to be there.
    fast.response.body = "{\"version\":\"2.4.10.0\",\"branch\":\"b\",\"url\":\"u\",\"checksumAlgorithm\":\"a\",\"checksum\":\"c\"}";
    UpdateChecker checker;
    QSignalSpy spy(&checker, &UpdateChecker::updateUpdateInformation);

    check(checker, slow.origin());
    QTRY_COMPARE(slow.targets.size(), 1);
    // Started without cancelling the first: a new check has to drop the one before it by itself.
    check(checker, fast.origin());
    QTRY_COMPARE(spy.count(), 1);
    slow.release();
    settle(checker, spy, 1);

    const Report report = reportAt(spy, 0);
    QVERIFY(!report.error);
    // The slow endpoint offers a newer version, so "up to date" proves that the first report is
    // the fast one's.
    QVERIFY(report.upToDate);
}

void UpdateCheckerTest::startsAfterTheWindowsNextFrame()
{
    // Counts the frames it paints.
    struct Window : QWidget {
        int frames = 0;
        void paintEvent(QPaintEvent*) override { ++frames; }
    };
    UpdateChecker checker;
    int started = 0;
    int framesBefore = -1;

    // A window not shown: at once.
    Window hidden;
    // There will be no paint to wait for, so the function has to be called before
    // startAfterNextPaint() returns.
    startAfterNextPaint(checker, &hidden, [&] { ++started; });
    QCOMPARE(started, 1);

    Window window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frames > 0);
    // Taken after the first paint, so that the frame that starts the check can be told from the
    // one that showed the window.
    const int shownFrames = window.frames;
    // Asks for another paint; an idle window might not paint again by itself.
    window.update();
    startAfterNextPaint(checker, &window, [&] {
        ++started;
        framesBefore = window.frames;
    });
    // Still the count of the hidden window: for a visible one the start waits for the event loop.
    QCOMPARE(started, 1);
    QTRY_COMPARE(started, 2);
    // The function ran only after at least one further frame had been painted.
    QVERIFY(framesBefore > shownFrames);

    // Disconnecting while the start waits: it never comes.
    window.update();
    startAfterNextPaint(checker, &window, [&] { ++started; });
    // cancelCurrent() covers a start that still waits for its frame, and not only a request
    // already sent.
    checker.cancelCurrent();
    QTest::qWait(1500);
    QCOMPARE(started, 2);
}

// Creates the session on first use, so a run of the checker's own tests alone needs no main
// window. A failure ends the program, as the tests behind it could do nothing without one.
veltrano::gui::MainWindow* UpdateCheckerTest::window()
{
    if (!m_window) {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Update-Test-Password-3"};
        if (!m_session.start(options))
            qFatal("no main window");
        m_window = m_session.window();
    }
    return m_window;
}

bool UpdateCheckerTest::connectWindow()
{
    // Called for its effect: the session has to be started before its server can be reset.
    window();
    m_session.server().reset();
    return m_session.connect();
}

void UpdateCheckerTest::disconnectWindow()
{
    veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->disconnectServer();
}

// Writes the address and the TLS setting to the user's settings. The settings object is destroyed
// on return, which writes the values out, so call this before connecting. Only the origin is given
// here; the path comes from the update information.
void UpdateCheckerTest::setUpdateEndpoint(const QString& server, int ignoreSslErrors)
{
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->beginGroup(QStringLiteral("updateManager"));
    settings->setValue(QStringLiteral("update-server"), server);
    settings->setValue(QStringLiteral("ignore-ssl-errors"), ignoreSslErrors);
    settings->endGroup();
}

void UpdateCheckerTest::cleanupTestCase()
{
    if (m_window)
        m_session.stop();
}

void UpdateCheckerTest::connectingChecksAndShowsTheNotice()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = "{\"version\":\"5.4.3\",\"branch\":\"stable\",\"url\":\"https://dl.example.test/5.4.3\","
                             "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00\",\"changelog\":\"https://www.example.test/5.4.3\"}";
    setUpdateEndpoint(endpoint.origin());
    m_catcher.urls.clear();

    QVERIFY(connectWindow());
    // The headline is hidden until a newer version is reported, so its appearance marks the end of
    // the whole check.
    QTRY_VERIFY(!headline()->isHidden());

    // The stand-in's update information, in the endpoint's order.
    QCOMPARE(endpoint.targets.size(), 1);
    QCOMPARE(endpoint.targets.first(),
             QByteArray("/api/v1/software/update?osid=9F2C4E1AB07D43C8A6E5B1D2C3F40718&software=Quorvane"
                        "&vendor=Veltrano&kerneltype=linux&kernelversion=6.1.0-18-amd64&platform=debian"
                        "&platformversion=12&arch=x86_64&version=5.4.2&branch=stable&filterbranches=stable,lts"));

    QCOMPARE(headline()->text(), QStringLiteral("--- New version (5.4.3) of Quorvane found and available for download ---"));
    QVERIFY(!notice()->isHidden());
    QCOMPARE(notice()->textFormat(), Qt::RichText);
    QVERIFY(notice()->text().contains(QStringLiteral("href=\"https://www.example.test/5.4.3\"")));
    QVERIFY(notice()->text().contains(QStringLiteral("href=\"https://dl.example.test/5.4.3\"")));
    QVERIFY(notice()->autoFillBackground());
    // The colour tells the outcomes apart: this one for a new release, and (51, 204, 51) when the
    // product is up to date.
    QCOMPARE(notice()->palette().color(QPalette::Active, QPalette::Window), QColor(255, 170, 127));

    // The changelog link opens in the browser; a link that is not https is
    // not opened.
    emit notice()->linkActivated(QStringLiteral("https://www.example.test/5.4.3"));
    // The refused link must leave this warning, and the list below must hold the https link alone.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not opening a link")));
    emit notice()->linkActivated(QStringLiteral("file:///etc/passwd"));
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.test/5.4.3"))});

    disconnectWindow();
    // Checked without waiting: disconnecting hides both lines before it returns.
    QVERIFY(headline()->isHidden());
    QVERIFY(notice()->isHidden());
}

void UpdateCheckerTest::ignoreSslErrorsSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::newRow("0: verified") << 0;
    QTest::newRow("1: ignored") << 1;
}

void UpdateCheckerTest::ignoreSslErrorsSetting()
{
    QFETCH(int, setting);
    HttpsEndpoint endpoint(m_selfSigned);
    endpoint.response.body = "{\"version\":\"5.4.2\",\"branch\":\"b\",\"url\":\"https://dl.example.test/x\","
                             "\"checksumAlgorithm\":\"a\",\"checksum\":\"c\"}";
    setUpdateEndpoint(endpoint.origin(), setting);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(setting ? QStringLiteral("^Ignoring errors: ") : QStringLiteral("self.signed")));
    QVERIFY(connectWindow());
    QTRY_VERIFY(!notice()->isHidden());
    QVERIFY(headline()->isHidden());
    if (setting) {
        QCOMPARE(notice()->text(), QStringLiteral("Quorvane is up to date."));
        QCOMPARE(notice()->palette().color(QPalette::Active, QPalette::Window), QColor(51, 204, 51));
    } else {
        QVERIFY2(notice()->text().startsWith(QStringLiteral("Error getting update information: ")),
                 qPrintable(notice()->text()));
        QVERIFY(notice()->text().contains(QStringLiteral("self"), Qt::CaseInsensitive));
        // An error text is shown as plain text, so markup in it is not interpreted; only the
        // notice with links uses rich text.
        QCOMPARE(notice()->textFormat(), Qt::PlainText);
    }
    disconnectWindow();
}

void UpdateCheckerTest::disconnectingCancelsTheCheckInFlight()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kNewerAnswer;
    endpoint.response.hold = true;
    setUpdateEndpoint(endpoint.origin());

    QVERIFY(connectWindow());
    QTRY_COMPARE(endpoint.targets.size(), 1);
    disconnectWindow();
    endpoint.release();
    // There is no event to wait for when nothing should happen, so the test gives a late answer
    // some time to show itself.
    QTest::qWait(300);

    QVERIFY(headline()->isHidden());
    QVERIFY(notice()->isHidden());
}

void UpdateCheckerTest::noCheckWithoutUpdateInformation()
{
    HttpsEndpoint endpoint(m_trusted);
    endpoint.response.body = kNewerAnswer;
    setUpdateEndpoint(endpoint.origin());

    window();
    m_session.server().reset();
    auto& mainService = m_session.service<quorvane::standin::MainStandin>("qv");
    veltrano::thrift::AllData data = mainService.allData();
    // Thrift writes an optional field only when its __isset flag is on, so it is the flag that
    // makes the information absent; the emptied value merely matches it.
    data.serverConfig.__isset.update = false;
    data.serverConfig.update = veltrano::thrift::UpdateInformation();
    mainService.setAllData(data);

    // Connects through the session and not through connectWindow(), whose reset would come after
    // the change to the data.
    QVERIFY(m_session.connect());
    QTest::qWait(300);
    QVERIFY(endpoint.targets.isEmpty());
    QVERIFY(notice()->isHidden());
    disconnectWindow();
}

// The answer's version is the update server's text: one of four million
// characters shows by its start in the line at the top and in the notice,
// the window stays within the screen, and the report is shown within a bound
// side by side with a short version in an answer as long (the window grew
// 524 309 px wide in 19 to 45 s).
void UpdateCheckerTest::longVersionShowsItsStart()
{
    // The larger of the screen and 1024 by 768 in each direction, so a small test screen does not
    // make the window's ordinary size fail.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1024, 768));
    window();
    QVERIFY(m_session.showSized());
    constexpr int kLong = 4 * 1024 * 1024;
    // Runs one connection against an answer with the given version and returns its time; texts and
    // widgets that are too large are listed in `found`. It disconnects at the end, so the next
    // call starts a new check.
    const auto reported = [&](const QByteArray& version, QStringList* found) {
        HttpsEndpoint endpoint(m_trusted);
        // The rest of the bytes in a member the console does not read.
        endpoint.response.body = "{\"version\":\"" + version + "\",\"branch\":\"stable\",\"url\":\"https://dl.example.test/x\","
                                 "\"checksumAlgorithm\":\"sha256\",\"checksum\":\"00\",\"padding\":\""
            + QByteArray(kLong - version.size(), 'p') + "\"}";
        setUpdateEndpoint(endpoint.origin());
        // Only connecting and showing the report are timed, not the search for overlong widgets.
        const auto took = sidebyside::threadTimed([&] {
            QVERIFY(connectWindow());
            QTRY_VERIFY(!headline()->isHidden());
            QVERIFY(!notice()->isHidden());
        });
        *found = shownbounds::overlong(window(), room);
        disconnectWindow();
        return took;
    };
    QStringList found;
    const auto shortTime = reported("5.4.3", &found);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    // The long version may cost a multiple of the short one's time plus a fixed amount, which
    // keeps a very short first time from making the bound too tight.
    const sidebyside::Allowance allowance{4, std::chrono::milliseconds(1000)};
    std::chrono::milliseconds longTime;
    {
        const watchdog::Watchdog bound(watchdog::ThreadTime{sidebyside::bound(shortTime, allowance)},
                                       std::chrono::minutes(5), "a release of a long version");
        // 4194304 characters in all, so no padding is left, while "5.4.3" gets 4194299 bytes of
        // it: both bodies have the same length and the times differ by the version alone. 9 is
        // more than 5 in the first part, so the release counts as newer and the headline appears.
        longTime = reported("9." + QByteArray(kLong - 2, '1'), &found);
    }
    std::printf("a newer release: version of 5 characters %lld ms, of 4 M characters %lld ms\n",
                static_cast<long long>(shortTime.count()), static_cast<long long>(longTime.count()));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    QVERIFY(longTime <= sidebyside::bound(shortTime, allowance));
}

void UpdateCheckerTest::answerBoundedAsAReply_data()
{
    QTest::addColumn<int>("beyond");
    QTest::newRow("at the limit") << 0;
    QTest::newRow("one byte more") << 1;
}

// The answer's body is bounded as a reply of the server is (the setting
// of the session's replies, here 1 MiB): one longer is not read, and the
// notice says so; one of the limit is read.
void UpdateCheckerTest::answerBoundedAsAReply()
{
    QFETCH(int, beyond);
    constexpr int kLimit = 1024 * 1024;
    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    // Has to be set before connecting; 1 stands for 1048576 bytes.
    settings->setValue(QStringLiteral("connection/maxReplyMegabytes"), 1);
    HttpsEndpoint endpoint(m_trusted);
    QByteArray body = kNewerAnswer;
    // Fills the body with blanks right after the opening brace, where JSON allows them, so it
    // stays valid at exactly 1048576 or 1048577 bytes and only the length can decide the outcome.
    body.insert(1, QByteArray(kLimit + beyond - body.size(), ' '));
    endpoint.response.body = body;
    setUpdateEndpoint(endpoint.origin());

    QVERIFY(connectWindow());
    QTRY_VERIFY(!notice()->isHidden());
    // Removed before the comparisons, so that a failed one does not leave the small limit behind
    // for later connections.
    settings->remove(QStringLiteral("connection/maxReplyMegabytes"));
    if (beyond == 0) {
        // Read and compared: 2.5.0.0 is not newer than the stand-in's 5.4.2.
        QCOMPARE(notice()->text(), QStringLiteral("Quorvane is up to date."));
    } else {
        QVERIFY(headline()->isHidden());
        QVERIFY2(notice()->text().startsWith(QStringLiteral("Error getting update information: ")),
                 qPrintable(notice()->text()));
        // The limit is named in bytes with its thousands grouped, not the length of the answer.
        QVERIFY2(notice()->text().contains(QStringLiteral("longer than 1,048,576 bytes")), qPrintable(notice()->text()));
    }
    disconnectWindow();
}

// Creates a full QApplication, which the main window and the other widgets need.
QTEST_MAIN(UpdateCheckerTest)
#include "tst_updatechecker.moc"
