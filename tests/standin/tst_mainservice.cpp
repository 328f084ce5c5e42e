// The stand-in's main service ("qv") over the console's own client stack:
// TLS socket, HTTP on "/thrift/binary", binary protocol, multiplexing.

#include "StandinCertificates.h"
#include "StandinTestSupport.h"
#include "main/MainCertificates.h"
#include "main/MainStandin.h"

#include "QuorvaneService.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

using quorvane::standin::MainStandin;
using quorvane::standin::ServerCertificate;
using veltrano::thrift::QuorvaneServiceClient;
namespace vt = veltrano::thrift;
namespace vc = veltrano::thrift::common;

namespace {

const char* const kUser = "Verwalter";
const char* const kDomain = "QUORVANE";
// The letters outside ASCII make logon depend on the password crossing the protocol as unchanged
// UTF-8. The "wrong password" row differs from it only by plain letters in "Lodz".
const char* const kPassword = "Geheim-Łódź-42";

// Decodes the bytes as UTF-8, so a failed QCOMPARE prints readable text, umlauts and Polish
// letters included.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A PKCS#12 file of a certificate and its key, protected by `password`.
std::string makePfx(const ServerCertificate& certificate, const std::string& password)
{
    // A memory BIO made this way reads the caller's buffer without copying it, so the PEM strings
    // must outlive both BIOs. They do, since `certificate` is held by reference for the whole
    // call.
    BIO* certBio = BIO_new_mem_buf(certificate.certificatePem.data(), int(certificate.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(certificate.privateKeyPem.data(), int(certificate.privateKeyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The zeros leave the algorithms, iteration counts and key type to OpenSSL's defaults. The
    // result is null if the certificate or key could not be used, and the length below then
    // becomes 0.
    PKCS12* p12 = PKCS12_create(password.c_str(), "quorvane", key, cert, nullptr, 0, 0, 0, 0, 0);
    unsigned char* der = nullptr;
    // With a null output pointer i2d_PKCS12 allocates the buffer itself, which is why it has to be
    // released with OPENSSL_free. A failed encoding gives no positive length, so the function
    // returns an empty string and the caller has to check for that.
    const int length = p12 ? i2d_PKCS12(p12, &der) : 0;
    std::string result = length > 0 ? std::string(reinterpret_cast<char*>(der), size_t(length)) : std::string();
    OPENSSL_free(der);
    PKCS12_free(p12);
    EVP_PKEY_free(key);
    X509_free(cert);
    BIO_free(keyBio);
    BIO_free(certBio);
    return result;
}

// A port nobody listens on right now.
int freePort()
{
    // The port stays 0 in the zeroed address, which makes the kernel pick a free one on bind.
    // getsockname then reads back which one it was. The socket is closed before returning, so
    // nothing reserves the port and it should be used at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Binding to all local addresses, not only loopback, gives a port that is free on each of
    // them.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The port comes back in host byte order and as an int, so the upper half of the range stays
    // positive until a caller narrows it to the protocol's 16-bit field.
    return ntohs(address.sin_port);
}

} // namespace

// Runs each private slot as a test against one server and one logged-on session, both started once
// in initTestCase and shared by all tests. Calls go out through qv() over the real client stack,
// while state() reaches the service object directly to prepare data or to check what a call left
// behind. The server's journal shows what arrived on the wire. Slots ending in "_data" supply the
// rows for the test of the same name, and init() runs before every row, so tests must not rely on
// data left by an earlier one.
class TestMainService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void getVersionWithoutToken();
    void logon_data();
    void logon();
    void tokenIsFirstArgument();
    void badTokenIsUnauthorized_data();
    void badTokenIsUnauthorized();
    void saveAllDataAppliesMarkers();
    void newEntriesAfterTheLargestId_data();
    void newEntriesAfterTheLargestId();
    void saveUserDatabaseRefusesNames_data();
    void saveUserDatabaseRefusesNames();
    void saveUserDatabaseAssignsIdsAndKeepsPasswords();
    void certificateUploads();
    void selfSignedCertificate();
    void certificateHostName_data();
    void certificateHostName();
    void checkPortAndBackup();

private:
    // The name selects the service on the multiplexed connection. The journal uses it as a prefix
    // too, as in "qv:logon".
    std::shared_ptr<QuorvaneServiceClient> qv() { return session_.client<QuorvaneServiceClient>("qv"); }
    // Bypasses the protocol, so a test can tell what the server holds from what it reports, such
    // as a stored password that no reply contains.
    MainStandin& state() { return session_.server().service<MainStandin>("qv"); }

    quorvane::testsupport::LoggedOnStandin session_;
};

// A failure here keeps QTest from running the test functions, so they may take a valid session for
// granted.
void TestMainService::initTestCase()
{
    quorvane::standin::StandinOptions options;
    options.admin = {kUser, kDomain, kPassword};
    QVERIFY(session_.start(options));
}

void TestMainService::init()
{
    // Sample data, journal and faults back; the token stays valid.
    session_.server().reset();
}

void TestMainService::cleanupTestCase()
{
    session_.stop();
}

void TestMainService::getVersionWithoutToken()
{
    vt::VersionInfo version;
    qv()->getVersion(version);
    QCOMPARE(int(version.version), 2);
    QVERIFY(version.__isset.isBackupSupported && version.isBackupSupported);

    // Tests set the capabilities the server reports.
    vt::VersionInfo changed;
    // The __set_ calls also raise the field's __isset flag. Fields not set here stay unflagged and
    // are missing from the reply, which the check on isBackupSupported below relies on.
    changed.__set_version(2);
    changed.__set_isGatewaySupported(false);
    state().setVersionInfo(changed);
    vt::VersionInfo second; // a reply read into a used record keeps its old flags
    qv()->getVersion(second);
    // Present but false differs from absent: the gateway flag arrives with the value false, the
    // backup flag does not arrive at all.
    QVERIFY(second.__isset.isGatewaySupported && !second.isGatewaySupported);
    QVERIFY(!second.__isset.isBackupSupported);

    // The journal entry is the server's view of the latest call of that name. Its empty argument
    // list proves that this call carried no token.
    const auto entry = session_.server().journal().last("qv:getVersion");
    QCOMPARE(qs(entry.requestLine), QString("POST /thrift/binary HTTP/1.1"));
    QCOMPARE(qs(entry.host), QString("127.0.0.1:%1").arg(session_.port()));
    QVERIFY(entry.arguments.items.empty());

    // The update facts the console's update check needs are all there.
    vt::AllData data;
    qv()->getAllData(data, session_.token());
    QVERIFY(data.serverConfig.__isset.update);
    const vt::UpdateInformation& u = data.serverConfig.update;
    // The list holds pointers so that one loop covers all the strings without copying them. A fact
    // added to the update check belongs in it too.
    for (const std::string* fact : {&u.hashedOSID, &u.software, &u.vendor, &u.kernelType, &u.kernelVersion,
             &u.platform, &u.platformVersion, &u.arch, &u.version, &u.branch, &u.productDate, &u.filterBranches})
        QVERIFY(!fact->empty());
}

// Each row changes one thing about the right account. User and domain are matched without regard
// to case, the password exactly.
void TestMainService::logon_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("adminAccess");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right account") << kUser << kDomain << kPassword << true << true;
    QTest::newRow("user and domain in other case") << "verwalter" << "quorvane" << kPassword << true << true;
    QTest::newRow("wrong password") << kUser << kDomain << "Geheim-Lodz-42" << true << false;
    QTest::newRow("password in other case") << kUser << kDomain << "geheim-łódź-42" << true << false;
    QTest::newRow("empty password") << kUser << kDomain << "" << true << false;
    QTest::newRow("other user") << "gast" << kDomain << kPassword << true << false;
    QTest::newRow("other domain") << kUser << "WORKGROUP" << kPassword << true << false;
    // The credentials are right here. The missing request for admin access alone gets the logon
    // refused.
    QTest::newRow("no admin access") << kUser << kDomain << kPassword << false << false;
}

void TestMainService::logon()
{
    QFETCH(QString, user);
    QFETCH(QString, domain);
    QFETCH(QString, password);
    QFETCH(bool, adminAccess);
    QFETCH(bool, accepted);

    vc::LoginAuthInfo info;
    info.__set_userName(user.toStdString());
    info.__set_domain(domain.toStdString());
    info.__set_password(password.toStdString());
    std::string token;
    // Both outcomes end in a check of `accepted`: a logon that should have failed is caught after
    // the call, a refusal in the handler. If getInfo refused a token just issued, that would land
    // in the handler as well and fail the accepted row.
    try {
        qv()->logon(token, info, adminAccess);
        QVERIFY2(accepted, "logon succeeded");
        QVERIFY(!token.empty());
        // A second logon must hand out a token of its own, not repeat the session's.
        QVERIFY(token != session_.token());
        // The new token opens the other calls.
        vt::ServerInfo serverInfo;
        qv()->getInfo(serverInfo, token);
    } catch (const vc::Unauthorized&) {
        QVERIFY2(!accepted, "logon refused");
    }

    // Arguments and struct members are looked up by their protocol field ids. Logon takes no
    // token, so the account record is argument 1, with the user in its field 2 and the domain in
    // field 3. The texts must match the row's spelling, so the case-insensitive match may not
    // alter what was recorded.
    const auto call = session_.server().journal().last("qv:logon");
    QCOMPARE(qs(call.arguments[1][2].text), user);
    QCOMPARE(qs(call.arguments[1][3].text), domain);
    QCOMPARE(call.arguments[2].boolean, adminAccess);
}

void TestMainService::tokenIsFirstArgument()
{
    vt::AllData data;
    qv()->getAllData(data, session_.token());
    vt::checkPortResult port;
    // The protocol has only signed 16-bit integers. Port 50000 therefore travels as 50000 - 65536
    // = -15536, the number expected in the journal below.
    qv()->checkPort(port, session_.token(), static_cast<int16_t>(50000));
    // Sends the stored database back unchanged, so the save has nothing to refuse and only the
    // argument order matters.
    qv()->saveUserDatabase(session_.token(), state().userDatabase(), false);

    const auto& journal = session_.server().journal();
    for (const char* method : {"qv:getAllData", "qv:checkPort", "qv:saveUserDatabase"}) {
        const auto call = journal.last(method);
        // The first item on the wire must have id 1 and must be the token. Checking both catches a
        // token sent under the right id but in another position.
        QCOMPARE(call.arguments.items.front().id, int16_t(1));
        QCOMPARE(call.arguments[1].text, session_.token());
    }
    QCOMPARE(journal.last("qv:checkPort").arguments[2].number, int64_t(-15536));
}

void TestMainService::badTokenIsUnauthorized_data()
{
    QTest::addColumn<QString>("method");
    // Every name here needs a branch in the test below. A name without one makes no call and runs
    // into the QFAIL there.
    for (const char* m : {"createSelfSignedCertificate", "uploadCertificatePEM", "uploadCertificatePFX",
             "getCertificateInfo", "downloadCertificate", "downloadChain", "downloadCertificateAsDER", "getAllData",
             "saveAllData", "checkPort", "getInfo", "manualBackup", "getUserDatabase", "saveUserDatabase"})
        QTest::newRow(m) << m;
}

void TestMainService::badTokenIsUnauthorized()
{
    QFETCH(QString, method);
    // The valid token plus one character: a server that compared only the beginning would accept
    // it.
    const std::string bad = session_.token() + "x";
    const vt::AllData before = state().allData();
    const auto client = qv();
    std::string s;
    try {
        // The other arguments are mostly empty or default records, so the token has to be judged
        // before them. The certificate calls report bad input in their answer string, and such an
        // answer instead of Unauthorized would reach the QFAIL.
        if (method == "createSelfSignedCertificate") {
            client->createSelfSignedCertificate(s, bad, "host.example");
        } else if (method == "uploadCertificatePEM") {
            client->uploadCertificatePEM(s, bad, "", "", "", "", "", "");
        } else if (method == "uploadCertificatePFX") {
            client->uploadCertificatePFX(s, bad, "", "");
        } else if (method == "getCertificateInfo") {
            vc::CertInfo r;
            client->getCertificateInfo(r, bad);
        } else if (method == "downloadCertificate") {
            client->downloadCertificate(s, bad);
        } else if (method == "downloadChain") {
            client->downloadChain(s, bad);
        } else if (method == "downloadCertificateAsDER") {
            client->downloadCertificateAsDER(s, bad);
        } else if (method == "getAllData") {
            vt::AllData r;
            client->getAllData(r, bad);
        } else if (method == "saveAllData") {
            client->saveAllData(bad, vt::AllData());
        } else if (method == "checkPort") {
            vt::checkPortResult r;
            client->checkPort(r, bad, 8443);
        } else if (method == "getInfo") {
            vt::ServerInfo r;
            client->getInfo(r, bad);
        } else if (method == "manualBackup") {
            vt::backupResult r;
            client->manualBackup(r, bad);
        } else if (method == "getUserDatabase") {
            vc::QVUserDatabase r;
            client->getUserDatabase(r, bad);
        } else if (method == "saveUserDatabase") {
            client->saveUserDatabase(bad, vc::QVUserDatabase(), true);
        }
        QFAIL("a call with a bad token was answered");
    } catch (const vc::Unauthorized&) {
    }
    // Compares with the copy taken before the call. The save counter must be untouched too, so a
    // refused save is not even counted.
    QCOMPARE(state().allData(), before);
    QCOMPARE(state().saveAllDataCount(), 0);
    // The connection stays usable.
    QCOMPARE(client->ping(5), 5);
}

void TestMainService::saveAllDataAppliesMarkers()
{
    vt::AllData data;
    qv()->getAllData(data, session_.token());
    QVERIFY(data.wolEntries.size() >= 3);
    QVERIFY(data.wolProxies.size() >= 2);
    // Keeps the ids, times and server-owned values as first received. The checks after the save
    // refer to this copy by index.
    const vt::AllData original = data;

    // As the console sends a save: deleted entries with -1, edited and new
    // ones with 0, the rest as received; server-owned fields left out.
    data.wolEntries[0].__set_lastUpdated(-1);
    // Entry 0 is deleted, entry 1 edited and entry 2 left as it is. With the deleted one gone,
    // original entry 1 is expected at index 0 of the saved list and original entry 2 at index 1.
    data.wolEntries[1].__set_lastUpdated(0);
    data.wolEntries[1].__set_HostIP("ws-łódź-12.example");
    vt::WOLEntry added;
    added.__set_id(0);
    added.__set_lastUpdated(0);
    added.__set_HostIP("neu.büro.example");
    added.__set_MACAddress("00:11:22:33:44:55");
    data.wolEntries.push_back(added);
    // Unlike the new entry above, the proxy is sent with neither an id nor a time set, and must
    // still get an id.
    vt::WOLProxy proxy;
    proxy.__set_host("proxy-new.example");
    // 60000 does not fit a signed 16-bit field and is stored as -5536. Casting back through
    // uint16_t, as the check below does, gives 60000 again.
    proxy.__set_port(static_cast<int16_t>(uint16_t(60000)));
    data.wolProxies.push_back(proxy);
    data.serverConfig.__set_port(static_cast<int16_t>(uint16_t(8443)));
    data.serverConfig.__set_lastUpdated(0);
    // Two ways of not supplying a server-owned value: these strings are sent but empty, while the
    // cleared __isset flags below keep their fields out of the message although the record still
    // holds the values. The server must keep its own values in both cases.
    data.serverConfig.__set_operatingSystem("");
    data.serverConfig.__set_version("");
    data.serverConfig.__isset.update = false;
    data.serverConfig.__isset.serverID = false;
    data.__isset.backupInfo = false;
    data.__isset.kdcProxyInfo = false;

    // Taken from the server's clock, because the new times are compared with it.
    const int64_t before = session_.server().context().now();
    qv()->saveAllData(session_.token(), data);
    QCOMPARE(state().saveAllDataCount(), 1);

    vt::AllData saved;
    qv()->getAllData(saved, session_.token());
    QCOMPARE(saved, state().allData());

    // The deleted entry is gone, the others are there in order.
    QCOMPARE(int(saved.wolEntries.size()), int(original.wolEntries.size()));
    // The size alone proves nothing, since one entry was removed and one added. Only the ids show
    // that the right one is gone.
    for (const auto& e : saved.wolEntries)
        QVERIFY(e.id != original.wolEntries[0].id);
    // The edited one keeps its id and gets the server's time.
    QCOMPARE(saved.wolEntries[0].id, original.wolEntries[1].id);
    QCOMPARE(QString::fromUtf8(saved.wolEntries[0].HostIP.c_str()), QString("ws-łódź-12.example"));
    QVERIFY(saved.wolEntries[0].lastUpdated >= before);
    // An untouched one keeps its time.
    QCOMPARE(saved.wolEntries[1], original.wolEntries[2]);
    // The new one has a fresh id of its own and a time.
    const vt::WOLEntry& fresh = saved.wolEntries.back();
    QVERIFY(fresh.id > 0);
    // The original list still contains the deleted entry, so its id may not be given to the new
    // entry in the same save.
    for (const auto& e : original.wolEntries)
        QVERIFY(fresh.id != e.id);
    QVERIFY(fresh.lastUpdated >= before);
    const vt::WOLProxy& freshProxy = saved.wolProxies.back();
    QVERIFY(freshProxy.id > 0 && freshProxy.id != original.wolProxies[0].id && freshProxy.id != original.wolProxies[1].id);
    QCOMPARE(int(static_cast<uint16_t>(freshProxy.port)), 60000);

    // Settings replaced; what the server owns is still reported.
    QCOMPARE(int(static_cast<uint16_t>(saved.serverConfig.port)), 8443);
    QVERIFY(saved.serverConfig.lastUpdated >= before);
    QCOMPARE(saved.serverConfig.operatingSystem, original.serverConfig.operatingSystem);
    QCOMPARE(saved.serverConfig.version, original.serverConfig.version);
    // A flag cleared in the request means "not sent" and must not clear the stored field.
    QVERIFY(saved.serverConfig.__isset.update && saved.serverConfig.__isset.serverID);
    QCOMPARE(saved.serverConfig.update, original.serverConfig.update);
    QVERIFY(saved.__isset.backupInfo && saved.__isset.kdcProxyInfo);
    QCOMPARE(saved.backupInfo, original.backupInfo);
}

void TestMainService::newEntriesAfterTheLargestId_data()
{
    // Ids are signed 32-bit numbers, so the server cannot simply count on past this value.
    const int32_t largest = std::numeric_limits<int32_t>::max();
    QTest::addColumn<int32_t>("storedLargest");
    QTest::addColumn<int32_t>("firstNew");
    QTest::addColumn<int32_t>("secondNew");
    // Stored ids 1, 2 and the largest: the lowest free id is 3.
    QTest::newRow("room after the largest") << int32_t(41) << int32_t(42) << int32_t(43);
    // Stored are 1, 2 and largest - 1. The first new entry takes the largest id, which leaves no
    // room above it, so the second falls back to the lowest free id, 3.
    QTest::newRow("one id left after the largest") << int32_t(largest - 1) << largest << int32_t(3);
    // No room from the start: 1 and 2 are taken, so the new entries get 3 and 4.
    QTest::newRow("largest id taken") << largest << int32_t(3) << int32_t(4);
}

// Two entries added in one save get ids of their own: after the largest id
// stored while there is room, then the lowest ids not in use.
void TestMainService::newEntriesAfterTheLargestId()
{
    QFETCH(int32_t, storedLargest);
    QFETCH(int32_t, firstNew);
    QFETCH(int32_t, secondNew);
    vt::AllData data = state().allData();
    QVERIFY(data.wolEntries.size() >= 3);
    data.wolEntries.resize(3);
    data.wolEntries[0].__set_id(1);
    // The largest id sits in the middle, giving for example 1, 41, 2. Taking the last entry's id
    // plus one would yield 3 instead of 42.
    data.wolEntries[1].__set_id(storedLargest);
    data.wolEntries[2].__set_id(2);
    // Placed directly in the service, so the chosen ids are stored as they are instead of passing
    // through a save.
    state().setAllData(data);

    qv()->getAllData(data, session_.token());
    // Both entries arrive with id 0 in a single save. The server has to count the first id it
    // assigns as taken before it picks the second, for example 42 and then 43.
    for (const char* host : {"first.example", "second.example"}) {
        vt::WOLEntry added;
        added.__set_id(0);
        added.__set_lastUpdated(0);
        added.__set_HostIP(host);
        added.__set_MACAddress("00:11:22:33:44:55");
        data.wolEntries.push_back(added);
    }
    qv()->saveAllData(session_.token(), data);

    vt::AllData saved;
    qv()->getAllData(saved, session_.token());
    QCOMPARE(int(saved.wolEntries.size()), 5);
    QCOMPARE(saved.wolEntries[0].id, int32_t(1));
    QCOMPARE(saved.wolEntries[1].id, storedLargest);
    QCOMPARE(saved.wolEntries[2].id, int32_t(2));
    QCOMPARE(qs(saved.wolEntries[3].HostIP), QStringLiteral("first.example"));
    QCOMPARE(saved.wolEntries[3].id, firstNew);
    QCOMPARE(saved.wolEntries[4].id, secondNew);
}

// A row with a group name renames an existing group, any other row adds a new user. The last
// column is a part of the reason that the refusal must give.
void TestMainService::saveUserDatabaseRefusesNames_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("reasonPart");

    const QString forbidden = QString::fromLatin1(quorvane::standin::kForbiddenAccountNameChars);
    // Pins the number of characters, since each becomes a row of its own below. A change to the
    // constant then shows up here.
    QCOMPARE(forbidden.size(), 15);
    // For ';' the name becomes "ab;c" and the reason has to quote the character as "';'".
    for (const QChar c : forbidden)
        QTest::addRow("user with %s", qPrintable(QString(c))) << QString("ab") + c + "c" << "" << QString("'") + c + "'";
    QTest::newRow("group with slash") << "" << "Vertrieb/Łódź" << "'/'";
    QTest::newRow("user is only a semicolon") << ";" << "" << "';'";
    QTest::newRow("duplicate user") << "anna" << "" << "'anna' is used by more than one";
    QTest::newRow("duplicate in other case") << "ANNA" << "" << "'ANNA' is used by more than one";
    // Users and groups share one set of names, so a user may not take a group's name.
    QTest::newRow("user named like a group") << "Users" << "" << "'Users' is used by more than one";
    QTest::newRow("empty user name") << "" << "" << "without a name";
}

void TestMainService::saveUserDatabaseRefusesNames()
{
    QFETCH(QString, userName);
    QFETCH(QString, groupName);
    QFETCH(QString, reasonPart);

    vc::QVUserDatabase db;
    qv()->getUserDatabase(db, session_.token());
    // A copy of what the service holds, to prove after the refusal that no part of the save was
    // applied.
    const vc::QVUserDatabase stored = state().userDatabase();
    if (!groupName.isEmpty()) {
        db.groups[2].__set_name(groupName.toStdString());
        db.groups[2].__set_lastUpdated(0);
    } else {
        vc::QVUser user;
        // A new user is marked by uid -1, whereas new entries in the main data use id 0. The time
        // 0 marks it as changed.
        user.__set_uid(-1);
        user.__set_lastUpdated(0);
        user.__set_name(userName.toStdString());
        db.users.push_back(user);
    }

    // Only saveUserDatabaseException is handled. Any other exception leaves the function and fails
    // the test.
    try {
        qv()->saveUserDatabase(session_.token(), db, false);
        QFAIL("the save was accepted");
    } catch (const vc::saveUserDatabaseException& e) {
        QVERIFY2(QString::fromUtf8(e.reason.c_str()).contains(reasonPart), e.reason.c_str());
    }
    QCOMPARE(state().userDatabase(), stored);

    // The same name on an entry marked deleted does not count.
    if (!groupName.isEmpty())
        db.groups[2].__set_lastUpdated(-1);
    else
        db.users.back().__set_lastUpdated(-1);
    // Sends the same database with only the marker changed. No check follows because a refusal
    // would throw out of the test and fail it. For a new user this also covers deleting an entry
    // the server never stored.
    qv()->saveUserDatabase(session_.token(), db, false);
}

void TestMainService::saveUserDatabaseAssignsIdsAndKeepsPasswords()
{
    vc::QVUserDatabase db;
    qv()->getUserDatabase(db, session_.token());
    for (const auto& user : db.users)
        QVERIFY(!user.passwordSet && user.password.empty());

    // Returns a pointer into the given database, or null if the name is missing. It stays valid
    // only while that database exists and its user list is unchanged.
    const auto userNamed = [](const vc::QVUserDatabase& d, const std::string& name) -> const vc::QVUser* {
        for (const auto& u : d.users)
            if (u.name == name)
                return &u;
        return nullptr;
    };

    vc::QVUser newUser;
    newUser.__set_uid(-1);
    newUser.__set_lastUpdated(0);
    newUser.__set_name("łukasz");
    // passwordSet tells the server that a new password is included. Replies carry it as false with
    // an empty password, so saving a received record leaves the stored password alone.
    newUser.__set_passwordSet(true);
    newUser.__set_password("Sehr-Geheim");
    // A user's groups are the groups' to say: what a user record claims
    // is not read.
    newUser.__set_groups({"Administrators"});
    db.users.push_back(newUser);
    vc::QVGroup newGroup;
    newGroup.__set_gid(-1);
    newGroup.__set_lastUpdated(0);
    newGroup.__set_name("Łódź");
    // Names one user created and one deleted by this same save. Membership must be judged against
    // the user list as it stands afterwards, which leaves only "łukasz".
    newGroup.__set_groupUsers({"łukasz", "anna"});
    db.groups.push_back(newGroup);
    db.users[0].__set_lastUpdated(-1); // anna leaves
    // The uid is kept because the marked record will be missing from the next reply. The new user
    // must not get this uid in the same save.
    const int32_t annaUid = db.users[0].uid;
    qv()->saveUserDatabase(session_.token(), db, false);

    vc::QVUserDatabase saved;
    qv()->getUserDatabase(saved, session_.token());
    QVERIFY(!userNamed(saved, "anna"));
    const vc::QVUser* lukasz = userNamed(saved, "łukasz");
    QVERIFY(lukasz);
    QVERIFY(lukasz->uid > 0 && lukasz->uid != annaUid);
    QVERIFY(!lukasz->passwordSet && lukasz->password.empty());
    // Read from the service itself, since the replies never contain the password.
    QCOMPARE(qs(state().storedPassword("łukasz")), QString("Sehr-Geheim"));
    const vc::QVGroup& group = saved.groups.back();
    QVERIFY(group.gid > 0);
    // Members name existing users only.
    QCOMPARE(group.groupUsers, std::vector<std::string>{"łukasz"});
    // Derived from the new group's member list. The "Administrators" claimed in the user record
    // must not appear.
    QCOMPARE(lukasz->groups, std::vector<std::string>{"Łódź"});

    // Saved again without a new password, the stored one stays.
    qv()->saveUserDatabase(session_.token(), saved, false);
    QCOMPARE(qs(state().storedPassword("łukasz")), QString("Sehr-Geheim"));
}

// These calls report a refusal through the answer string instead of an exception: empty means
// installed, anything else is the reason. After each refusal by mismatch or wrong password the
// certificate held before must still be in place.
void TestMainService::certificateUploads()
{
    const ServerCertificate first = quorvane::standin::makeSelfSignedCertificate("first.example");
    const ServerCertificate second = quorvane::standin::makeSelfSignedCertificate("second.example");
    const ServerCertificate before = state().certificate();
    std::string answer;

    // A key of another certificate is refused with a reason, and nothing changes.
    qv()->uploadCertificatePEM(answer, session_.token(), first.certificatePem, second.privateKeyPem, "", "", "", "");
    QVERIFY(!answer.empty());
    QVERIFY2(qs(answer).contains("does not belong"), answer.c_str());
    QCOMPARE(state().certificate().certificatePem, before.certificatePem);

    // The matching pair with a chain is installed and downloads again.
    qv()->uploadCertificatePEM(answer, session_.token(), first.certificatePem, first.privateKeyPem, second.certificatePem,
        "", "", "");
    QCOMPARE(qs(answer), QString());
    std::string downloaded;
    qv()->downloadCertificate(downloaded, session_.token());
    QCOMPARE(downloaded, first.certificatePem);
    qv()->downloadChain(downloaded, session_.token());
    // The chain comes back as uploaded. Here it is simply the other self-signed certificate, which
    // did not issue the first one.
    QCOMPARE(downloaded, second.certificatePem);
    vc::CertInfo info;
    qv()->getCertificateInfo(info, session_.token());
    QCOMPARE(qs(info.certHostName), QString("first.example"));

    // A PFX opens only with its password.
    const std::string pfx = makePfx(second, "pfx-Kennwort");
    QVERIFY(!pfx.empty());
    qv()->uploadCertificatePFX(answer, session_.token(), pfx, "falsch");
    QVERIFY2(qs(answer).contains("password"), answer.c_str());
    QCOMPARE(state().certificate().certificatePem, first.certificatePem);
    // Bytes that are no PFX at all must also lead to a reason, even with a password that would fit
    // the real file.
    qv()->uploadCertificatePFX(answer, session_.token(), "no pfx at all", "pfx-Kennwort");
    QVERIFY(!answer.empty());
    qv()->uploadCertificatePFX(answer, session_.token(), pfx, "pfx-Kennwort");
    QCOMPARE(qs(answer), QString());
    qv()->getCertificateInfo(info, session_.token());
    QCOMPARE(qs(info.certHostName), QString("second.example"));

    // The DER download is the same certificate.
    std::string der;
    qv()->downloadCertificateAsDER(der, session_.token());
    // d2i_X509 moves the pointer it is given past the parsed bytes, so it gets a separate
    // variable.
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    X509* x = d2i_X509(nullptr, &p, long(der.size()));
    QVERIFY(x);
    // Encoding the parsed certificate as PEM again allows a direct comparison with the text it was
    // made from.
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x);
    char* pem = nullptr;
    // The pointer leads into the BIO's own memory and the text has no terminating zero. It is
    // therefore copied by size, before BIO_free.
    const long size = BIO_get_mem_data(bio, &pem);
    QCOMPARE(std::string(pem, size_t(size)), second.certificatePem);
    BIO_free(bio);
    X509_free(x);
}

void TestMainService::selfSignedCertificate()
{
    std::string answer;
    qv()->createSelfSignedCertificate(answer, session_.token(), "rdweb.quorvane.example");
    QCOMPARE(qs(answer), QString());
    vc::CertInfo info;
    qv()->getCertificateInfo(info, session_.token());
    QCOMPARE(qs(info.certHostName), QString("rdweb.quorvane.example"));
    QCOMPARE(info.version, 3);
    // In a self-signed certificate the issuer is the subject itself, so the requested host name
    // has to appear here.
    QVERIFY(qs(info.issuerName).contains("CN=rdweb.quorvane.example"));
    QVERIFY(!info.expireDate.empty() && !info.activationDate.empty());

    std::string pem;
    qv()->downloadCertificate(pem, session_.token());
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    QVERIFY(x);
    // X509_check_host returns 1 for a match, 0 for none and a negative number on error, so only 1
    // will do. This checks the certificate itself, independently of what the server says about it.
    QCOMPARE(X509_check_host(x, "rdweb.quorvane.example", 0, 0, nullptr), 1);
    X509_free(x);
    BIO_free(bio);

    // A name no certificate can carry is refused with a reason.
    qv()->createSelfSignedCertificate(answer, session_.token(), "bad host");
    QVERIFY(!answer.empty());
    qv()->getCertificateInfo(info, session_.token());
    QCOMPARE(qs(info.certHostName), QString("rdweb.quorvane.example"));

    // With certificate changes disabled nothing is created.
    vt::VersionInfo version = state().versionInfo();
    // Changes one flag in a copy of the current record, so the other capabilities stay as they
    // were. The flag is more than information for the console: the server itself must obey it.
    version.__set_isCertDisabled(true);
    state().setVersionInfo(version);
    qv()->createSelfSignedCertificate(answer, session_.token(), "other.example");
    QVERIFY(!answer.empty());
}

// Within a row every name is different, so the expected host name shows which source was used.
void TestMainService::certificateHostName_data()
{
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QStringList>("dnsNames");
    QTest::addColumn<QStringList>("ipAddresses");
    QTest::addColumn<QString>("hostName");
    QTest::newRow("the first DNS name before the common name")
        << "cn.example" << QStringList{"first.example", "second.example"} << QStringList{"192.0.2.7"}
        << "first.example";
    QTest::newRow("an IPv4 address without a DNS name")
        << "cn.example" << QStringList() << QStringList{"192.0.2.7", "192.0.2.8"} << "192.0.2.7";
    QTest::newRow("an IPv6 address without a DNS name")
        << "cn.example" << QStringList() << QStringList{"2001:db8::1"} << "2001:db8::1";
    QTest::newRow("the common name without other names")
        << "cn.example" << QStringList() << QStringList() << "cn.example";
}

// The host name the server tells for a certificate: its first DNS name,
// else its first IP address, else its common name.
void TestMainService::certificateHostName()
{
    QFETCH(QString, commonName);
    QFETCH(QStringList, dnsNames);
    QFETCH(QStringList, ipAddresses);
    QFETCH(QString, hostName);
    quorvane::standin::CertificateRequest request;
    request.commonName = commonName.toStdString();
    // Emptied first, so the certificate holds just the row's names whatever a new request starts
    // with.
    request.dnsNames.clear();
    for (const QString& name : dnsNames)
        request.dnsNames.push_back(name.toStdString());
    request.ipAddresses.clear();
    for (const QString& address : ipAddresses)
        request.ipAddresses.push_back(address.toStdString());
    const auto made = quorvane::standin::createCertificate(request);
    QCOMPARE(qs(quorvane::standin::describeCertificate(made.certificatePem).certHostName), hostName);
}

void TestMainService::checkPortAndBackup()
{
    vt::checkPortResult result;
    // The stand-in's own port is in use.
    qv()->checkPort(result, session_.token(), static_cast<int16_t>(uint16_t(session_.port())));
    QVERIFY(!result.success);
    QVERIFY(result.__isset.errorMsg);
    QVERIFY2(qs(result.errorMsg).contains("in use"), result.errorMsg.c_str());

    const int port = freePort();
    // A second record, because errorMsg is flagged in the first one and a reply without that field
    // would not clear the flag.
    vt::checkPortResult free;
    qv()->checkPort(free, session_.token(), static_cast<int16_t>(uint16_t(port)));
    QVERIFY2(free.success, free.errorMsg.c_str());
    QVERIFY(!free.__isset.errorMsg);

    vt::backupResult backup;
    qv()->manualBackup(backup, session_.token());
    QVERIFY(!backup.error);
    QVERIFY(qs(backup.filename).startsWith(qs(state().allData().backupInfo.backupDirectory) + "/"));
    // The list holds bare file names with the newest last, while the reply gives the path. The
    // name is what follows the last '/', which the check above has shown to exist.
    QCOMPARE(state().allData().backupInfo.backupFiles.back(), backup.filename.substr(backup.filename.rfind('/') + 1));
}

// Defines a main function that creates no QCoreApplication, so the tests cannot count on an
// application event loop.
QTEST_APPLESS_MAIN(TestMainService)
#include "tst_mainservice.moc"
