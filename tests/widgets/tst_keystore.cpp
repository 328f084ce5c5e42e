// The connect dialog against a real desktop key store: a private D-Bus
// session with a gnome-keyring Secret Service (see KeyStoreTestSupport.h).

#include "connectdialog.h"

#include "KeyStoreTestSupport.h"
#include "ModalGuard.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <qt5keychain/keychain.h>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::KeyStore;

namespace {

const QString kService = QStringLiteral("quorvaneadmin");
const QStringList kEntries{"logon", "save", "host", "port", "username", "password"};

void runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

// The stored text of an entry, or a null string when there is none.
QString stored(const QString& entry)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(kService + entry);
    runJob(job);
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

bool store(const QString& entry, const QString& value)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(kService + entry);
    job.setTextData(value);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

void forget(const QString& entry)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(kService + entry);
    runJob(job);
}

template <class T>
T* child(ConnectDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The store of one connect and its dialog, as the window makes them.
struct Connect {
    explicit Connect(const QString& presetHost = QString())
        : dialog(&store, QStringLiteral("Quorvane"), presetHost)
    {
    }
    KeyStore store{kService, 30000};
    ConnectDialog dialog;
};

// What the store holds, as the next connect reads it.
KeyStore::Logon readBack()
{
    KeyStore store(kService, 30000);
    QSignalSpy ended(&store, &KeyStore::readEnded);
    store.read();
    if (!ended.wait(30000))
        return {};
    return ended.first().first().value<KeyStore::Logon>();
}

// Opens the dialog as Connect does, and waits until it has read the key
// store: its fields take input again.
void open(ConnectDialog& dialog)
{
    dialog.show();
    modalguard::claim(&dialog);
    QTRY_VERIFY(child<QLineEdit>(dialog, "m_userName")->isEnabled());
}

// The window's save after a logon that worked, as the dialog's boxes say;
// true when the store took it.
bool saved(Connect& connect, const QString& user, const QString& password, const QString& host, int port)
{
    connect.dialog.letGoOfKeyStore();
    QSignalSpy ended(&connect.store, &KeyStore::saveEnded);
    connect.store.save(connect.dialog.keep(), user, password, host, port);
    return ended.wait(30000) && ended.first().first().toBool();
}

struct Fields {
    QString host;
    QString port;
    QString user;
    QString password;
    bool saveHost;
    bool saveCredentials;
};

Fields fieldsOf(ConnectDialog& dialog)
{
    return Fields{child<QLineEdit>(dialog, "m_host")->text(), child<QLineEdit>(dialog, "m_port")->text(),
                  child<QLineEdit>(dialog, "m_userName")->text(), child<QLineEdit>(dialog, "m_password")->text(),
                  child<QCheckBox>(dialog, "m_saveHost")->isChecked(),
                  child<QCheckBox>(dialog, "m_saveCred")->isChecked()};
}

// A logon stored as the console stores it after a logon.
void seedOldCredentials(const QString& host = QStringLiteral("old.example"))
{
    KeyStore seed(kService, 30000);
    QSignalSpy ended(&seed, &KeyStore::saveEnded);
    seed.save(KeyStore::Keep::Credentials, QStringLiteral("OLD\\user"), QStringLiteral("old password"), host, 1443);
    QVERIFY(ended.wait(30000) && ended.first().first().toBool());
}

// The five entries an earlier version wrote one after the other.
void seedEarlierForm(const QString& save)
{
    QVERIFY(store("save", save));
    QVERIFY(store("host", "old.example"));
    QVERIFY(store("port", "1443"));
    QVERIFY(store("username", "OLD\\user"));
    QVERIFY(store("password", "old password"));
}

} // namespace

class KeyStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void nothingStored();
    void connectStoresAsChosen_data();
    void connectStoresAsChosen();
    void earlierForm_data();
    void earlierForm();
    void unreadableLogon_data();
    void unreadableLogon();
    void presetHost();
    void storedPasswordStaysWithItsServer_data();
    void storedPasswordStaysWithItsServer();
    void boxesExcludeEachOther();
    void saveAgainAfterLogon();
    void connectNeedsHostUserAndPassword();
    void portOutsideThePortsIsRefused_data();
    void portOutsideThePortsIsRefused();
    void keyStoreRefusalIsTold_data();
    void keyStoreRefusalIsTold();

private:
    KeyStoreSession m_session;
};

void KeyStoreTest::initTestCase()
{
    const QString error = m_session.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The store works for plain reads and writes before the dialog is tried.
    QVERIFY(store("probe", "1"));
    QCOMPARE(stored("probe"), QStringLiteral("1"));
    forget("probe");
}

void KeyStoreTest::init()
{
    for (const QString& entry : kEntries)
        forget(entry);
}

void KeyStoreTest::cleanupTestCase()
{
    m_session.stop();
}

void KeyStoreTest::nothingStored()
{
    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;
    open(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Connect to Quorvane"));
    const Fields fields = fieldsOf(dialog);
    QCOMPARE(fields.host, QStringLiteral("localhost"));
    QCOMPARE(fields.port, QStringLiteral("443"));
    QVERIFY(fields.user.isEmpty() && fields.password.isEmpty());
    QVERIFY(!fields.saveHost && !fields.saveCredentials);
    QVERIFY(child<QLabel>(dialog, "m_errorLabel")->isHidden());
    QVERIFY(child<QCheckBox>(dialog, "m_saveCred")->isEnabled());
}

void KeyStoreTest::connectStoresAsChosen_data()
{
    QTest::addColumn<QString>("choice");     // "credentials", "host" or ""
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<QString>("storedPort");
    QTest::newRow("credentials") << "credentials" << "8443" << 1 << "8443";
    QTest::newRow("host and port") << "host" << "8443" << 2 << "8443";
    QTest::newRow("host with an empty port") << "host" << "" << 2 << "0";
    QTest::newRow("nothing") << "" << "8443" << 0 << "";
}

void KeyStoreTest::connectStoresAsChosen()
{
    QFETCH(QString, choice);
    QFETCH(QString, portText);
    QFETCH(int, storedMode);
    QFETCH(QString, storedPort);
    seedOldCredentials();

    const QString host = QStringLiteral("  srv.example  ");
    const QString user = QStringLiteral(" EXAMPLE\\admin ");
    const QString password = QStringLiteral("  pass word\\ ");
    {
        Connect dialogConnect;
        ConnectDialog& dialog = dialogConnect.dialog;
        open(dialog);
        QVERIFY(child<QCheckBox>(dialog, "m_saveCred")->isChecked());   // from the seed
        child<QLineEdit>(dialog, "m_host")->setText(host);
        child<QLineEdit>(dialog, "m_port")->setText(portText);
        child<QLineEdit>(dialog, "m_userName")->setText(user);
        child<QLineEdit>(dialog, "m_password")->setText(password);
        child<QCheckBox>(dialog, "m_saveHost")->setChecked(choice == "host");
        child<QCheckBox>(dialog, "m_saveCred")->setChecked(choice == "credentials");
        child<QPushButton>(dialog, "m_connectButton")->click();

        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.host(), QStringLiteral("srv.example"));
        QCOMPARE(dialog.port(), storedPort.isEmpty() ? 8443 : storedPort.toInt());
        QCOMPARE(dialog.username(), QStringLiteral("EXAMPLE\\admin"));
        QCOMPARE(dialog.password(), password);

        // Pressing Connect stores nothing new: until the logon has succeeded
        // the working host and port stay as they were (a failed logon never
        // reaches the next step). A choice that keeps the password out of the
        // store (nothing, or host and port only) takes it out at once.
        const bool forgotten = choice.isEmpty();
        const bool passwordForgotten = choice != QLatin1String("credentials");
        const KeyStore::Logon before = readBack();
        QCOMPARE(before.mode, forgotten ? 0 : choice == "host" ? 2 : 1);
        QCOMPARE(before.username, passwordForgotten ? QString() : QStringLiteral("OLD\\user"));
        QCOMPARE(before.password, passwordForgotten ? QString() : QStringLiteral("old password"));
        QCOMPARE(before.host, forgotten ? QString() : QStringLiteral("old.example"));
        QCOMPARE(before.port, forgotten ? QString() : QStringLiteral("1443"));

        // After the logon the window has the dialog store what was typed.
        QVERIFY(saved(dialogConnect, dialog.username(), dialog.password(), dialog.host(), dialog.port()));
    }

    const KeyStore::Logon after = readBack();
    QCOMPARE(after.mode, storedMode);
    const bool hostKept = !choice.isEmpty();
    const bool credentialsKept = choice == "credentials";
    QCOMPARE(after.host, hostKept ? QStringLiteral("srv.example") : QString());
    QCOMPARE(after.port, storedPort);
    QCOMPARE(after.username, credentialsKept ? QStringLiteral("EXAMPLE\\admin") : QString());
    QCOMPARE(after.password, credentialsKept ? password : QString());   // exactly as typed

    // A new dialog comes back with what was kept.
    Connect againConnect;
    ConnectDialog& again = againConnect.dialog;
    open(again);
    const Fields fields = fieldsOf(again);
    QCOMPARE(fields.saveCredentials, credentialsKept);
    QCOMPARE(fields.saveHost, choice == "host");
    QCOMPARE(fields.host, hostKept ? QStringLiteral("srv.example") : QStringLiteral("localhost"));
    QCOMPARE(fields.port, hostKept ? storedPort : QStringLiteral("443"));
    QCOMPARE(fields.user, credentialsKept ? QStringLiteral("EXAMPLE\\admin") : QString());
    QCOMPARE(fields.password, credentialsKept ? password : QString());
}

void KeyStoreTest::earlierForm_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("beside");        // a logon of this version is stored too
    QTest::addColumn<bool>("hostTicked");
    QTest::addColumn<bool>("credentialsTicked");
    QTest::newRow("credentials") << "1" << false << false << true;
    QTest::newRow("host and port") << "2" << false << true << false;
    QTest::newRow("text") << "abc" << false << false << false;
    QTest::newRow("unknown number") << "7" << false << false << false;
    QTest::newRow("zero") << "0" << false << false << false;
    QTest::newRow("beside a logon of this version") << "1" << true << false << true;
}

// The five entries an earlier version wrote one after the other may hold
// parts of two saves: none of them is filled in, only the choice is ticked
// again and said. The next save stores the logon whole and takes all five
// out.
void KeyStoreTest::earlierForm()
{
    QFETCH(QString, save);
    QFETCH(bool, beside);
    QFETCH(bool, hostTicked);
    QFETCH(bool, credentialsTicked);
    if (beside)
        seedOldCredentials(QStringLiteral("current.example"));
    seedEarlierForm(save);
    {
        Connect dialogConnect;
        ConnectDialog& dialog = dialogConnect.dialog;
        open(dialog);
        const Fields fields = fieldsOf(dialog);
        const bool noted = !beside && (save == "1" || save == "2");
        if (beside) {
            QCOMPARE(fields.host, QStringLiteral("current.example"));
            QCOMPARE(fields.password, QStringLiteral("old password"));
        } else {
            QCOMPARE(fields.host, QStringLiteral("localhost"));
            QCOMPARE(fields.port, QStringLiteral("443"));
            QVERIFY(fields.user.isEmpty() && fields.password.isEmpty());
        }
        QCOMPARE(fields.saveHost, hostTicked);
        QCOMPARE(fields.saveCredentials, credentialsTicked);
        auto* note = child<QLabel>(dialog, "m_passwordNote");
        QCOMPARE(note->text().contains(QLatin1String("stored by an earlier version")), noted);
        QCOMPARE(note->isHidden(), !noted);
        // A missing entry is not a missing key store.
        QVERIFY(child<QLabel>(dialog, "m_errorLabel")->isHidden());
        QVERIFY(child<QCheckBox>(dialog, "m_saveCred")->isEnabled());

        child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
        QVERIFY(saved(dialogConnect, QStringLiteral("NEW\\user"), QStringLiteral("new password"),
                      QStringLiteral("new.example"), 8443));
    }
    for (const QString& entry : {"save", "host", "port", "username", "password"})
        QVERIFY2(stored(entry).isNull(), qPrintable(entry));
    const KeyStore::Logon now = readBack();
    QVERIFY(now.complete && !now.earlierForm);
    QCOMPARE((QStringList{now.username, now.password, now.host, now.port}),
             (QStringList{"NEW\\user", "new password", "new.example", "8443"}));
}

void KeyStoreTest::unreadableLogon_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("no JSON") << "user=admin;password=x";
    QTest::newRow("another format") << R"({"format":2,"keep":"credentials","host":"h","port":"1","username":"u","password":"p"})";
    QTest::newRow("password missing") << R"({"format":1,"keep":"credentials","host":"h","port":"1","username":"u"})";
    QTest::newRow("port a number") << R"({"format":1,"keep":"host","host":"h","port":1})";
    QTest::newRow("longer than any logon")
        << QStringLiteral(R"({"format":1,"keep":"host","host":"%1","port":"1"})").arg(QString(20000, 'h'));
}

// A logon entry that is not one this version wrote fills in nothing.
void KeyStoreTest::unreadableLogon()
{
    QFETCH(QString, entry);
    QVERIFY(store("logon", entry));
    Connect dialogConnect;
    open(dialogConnect.dialog);
    const Fields fields = fieldsOf(dialogConnect.dialog);
    QCOMPARE((QStringList{fields.host, fields.port, fields.user, fields.password}),
             (QStringList{"localhost", "443", "", ""}));
    QVERIFY(!fields.saveHost && !fields.saveCredentials);
}

void KeyStoreTest::presetHost()
{
    seedOldCredentials();
    Connect storedConnect(QStringLiteral("fixed.example"));
    ConnectDialog& stored = storedConnect.dialog;
    open(stored);
    QCOMPARE(fieldsOf(stored).host, QStringLiteral("fixed.example"));
    QCOMPARE(fieldsOf(stored).user, QStringLiteral("OLD\\user"));
    // The stored password belongs to old.example, not to the preset host.
    QVERIFY(fieldsOf(stored).password.isEmpty());
    QVERIFY(!child<QLineEdit>(stored, "m_host")->isEnabled());

    init();
    Connect nothingConnect(QStringLiteral("fixed.example"));
    ConnectDialog& nothing = nothingConnect.dialog;
    open(nothing);
    QCOMPARE(fieldsOf(nothing).host, QStringLiteral("fixed.example"));
    QVERIFY(!child<QLineEdit>(nothing, "m_host")->isEnabled());
}

void KeyStoreTest::storedPasswordStaysWithItsServer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("filled");
    const QString old = QStringLiteral("old.example");
    QTest::newRow("same server") << old << "old.example" << "1443" << true;
    QTest::newRow("host in other letter case, with blanks") << old << " OLD.Example " << "1443" << true;
    QTest::newRow("other host") << old << "evil.example" << "1443" << false;
    QTest::newRow("host extended") << old << "old.example.evil.example" << "1443" << false;
    QTest::newRow("other port") << old << "old.example" << "443" << false;
    QTest::newRow("no port") << old << "old.example" << "" << false;
    // Look-alikes that Unicode case folding takes for ASCII letters.
    QTest::newRow("Kelvin sign for K") << "key.lab" << QStringLiteral("\u212Aey.lab") << "1443" << false;
    QTest::newRow("k for a stored Kelvin sign") << QStringLiteral("\u212Aey.lab") << "KEY.lab" << "1443" << false;
    QTest::newRow("long s for s") << "srv.lab" << QStringLiteral("\u017Frv.lab") << "1443" << false;
    QTest::newRow("non-ASCII host as stored") << QStringLiteral("b\u00FCcher.lab") << QStringLiteral("b\u00FCcher.lab")
                                              << "1443" << true;
}

void KeyStoreTest::storedPasswordStaysWithItsServer()
{
    QFETCH(QString, stored);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(bool, filled);
    seedOldCredentials(stored);

    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;

    open(dialog);
    QCOMPARE(fieldsOf(dialog).password, QStringLiteral("old password"));
    auto* hostField = child<QLineEdit>(dialog, "m_host");
    auto* portField = child<QLineEdit>(dialog, "m_port");
    auto* passwordField = child<QLineEdit>(dialog, "m_password");

    auto* connectButton = child<QPushButton>(dialog, "m_connectButton");
    auto* note = child<QLabel>(dialog, "m_passwordNote");
    QVERIFY(note->isHidden());

    hostField->setText(host);
    portField->setText(port);
    QCOMPARE(dialog.password(), filled ? QStringLiteral("old password") : QString());
    // An emptied password is explained, and no logon goes out without one.
    QCOMPARE(note->isHidden(), filled);
    if (!filled)
        QVERIFY2(note->text().contains(QStringLiteral("The stored password belongs to %1, port 1443").arg(stored)),
                 qPrintable(note->text()));
    QCOMPARE(connectButton->isEnabled(), filled);
    // The user name is no secret and stays.
    QCOMPARE(fieldsOf(dialog).user, QStringLiteral("OLD\\user"));

    // Back at the stored server the password is there again.
    hostField->setText(stored);
    portField->setText(QStringLiteral("1443"));
    QCOMPARE(dialog.password(), QStringLiteral("old password"));
    QVERIFY(note->isHidden());
    QVERIFY(connectButton->isEnabled());

    // A password typed for another server is the administrator's own: it is
    // neither replaced by the stored one nor taken away.
    hostField->setText(QStringLiteral("new.example"));
    passwordField->setText(QStringLiteral("typed"));
    hostField->setText(stored);
    QCOMPARE(dialog.password(), QStringLiteral("typed"));
    hostField->setText(QStringLiteral("third.example"));
    QCOMPARE(dialog.password(), QStringLiteral("typed"));
}

void KeyStoreTest::boxesExcludeEachOther()
{
    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;
    open(dialog);
    QCheckBox* host = child<QCheckBox>(dialog, "m_saveHost");
    QCheckBox* credentials = child<QCheckBox>(dialog, "m_saveCred");
    host->setChecked(true);
    credentials->setChecked(true);
    QVERIFY(!host->isChecked());
    host->setChecked(true);
    QVERIFY(!credentials->isChecked());
    host->setChecked(false);
    QVERIFY(!host->isChecked() && !credentials->isChecked());
}

void KeyStoreTest::saveAgainAfterLogon()
{
    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;
    open(dialog);
    child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
    QVERIFY(saved(dialogConnect, QStringLiteral("DOM\\u"), QStringLiteral("pw"), QStringLiteral("h.example"), 444));
    const KeyStore::Logon now = readBack();
    QCOMPARE(now.mode, 1);
    QCOMPARE(now.username, QStringLiteral("DOM\\u"));
    QCOMPARE(now.port, QStringLiteral("444"));
}

void KeyStoreTest::connectNeedsHostUserAndPassword()
{
    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;
    open(dialog);
    auto* connectButton = child<QPushButton>(dialog, "m_connectButton");
    QVERIFY(!connectButton->isEnabled()); // no user name yet
    child<QLineEdit>(dialog, "m_userName")->setText(QStringLiteral("admin"));
    QVERIFY(!connectButton->isEnabled()); // no password yet
    child<QLineEdit>(dialog, "m_password")->setText(QStringLiteral("pw"));
    QVERIFY(connectButton->isEnabled());
    child<QLineEdit>(dialog, "m_host")->setText(QStringLiteral("   "));
    QVERIFY(!connectButton->isEnabled());
    child<QLineEdit>(dialog, "m_host")->setText(QStringLiteral("srv.example"));
    child<QLineEdit>(dialog, "m_port")->clear();
    QVERIFY(connectButton->isEnabled());
}

void KeyStoreTest::portOutsideThePortsIsRefused_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<bool>("refused");
    QTest::newRow("65536") << "65536" << true;
    QTest::newRow("99999") << "99999" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("00000") << "00000" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("65535") << "65535" << false;
    QTest::newRow("leading zero") << "08443" << false;
    QTest::newRow("empty") << "" << false;
}

// A port the field holds but no connection can use keeps Connect off, and
// the reason stands in the dialog and on the field, for a screen reader
// too; a valid port takes it back.
void KeyStoreTest::portOutsideThePortsIsRefused()
{
    QFETCH(QString, portText);
    QFETCH(bool, refused);
    Connect dialogConnect;
    ConnectDialog& dialog = dialogConnect.dialog;
    open(dialog);
    child<QLineEdit>(dialog, "m_userName")->setText(QStringLiteral("admin"));
    child<QLineEdit>(dialog, "m_password")->setText(QStringLiteral("pw"));
    auto* port = child<QLineEdit>(dialog, "m_port");
    auto* connectButton = child<QPushButton>(dialog, "m_connectButton");
    auto* note = child<QLabel>(dialog, "m_passwordNote");
    port->clear();
    QTest::keyClicks(port, portText);
    QCOMPARE(port->text(), portText);

    const QString reason = QStringLiteral("\"%1\" is not a port from 1 to 65535.").arg(portText);
    QCOMPARE(connectButton->isEnabled(), !refused);
    QCOMPARE(port->accessibleDescription(), refused ? reason : QString());
    QCOMPARE(note->text(), refused ? reason : QString());
    QCOMPARE(child<QLabel>(dialog, "m_portLabel")->styleSheet().isEmpty(), !refused);
    connectButton->click();
    QTRY_COMPARE(dialog.result(), refused ? int(QDialog::Rejected) : int(QDialog::Accepted));

    port->setText(QStringLiteral("8443"));
    QVERIFY(connectButton->isEnabled());
    QVERIFY(port->accessibleDescription().isEmpty());
    QVERIFY(note->text().isEmpty());
    QVERIFY(child<QLabel>(dialog, "m_portLabel")->styleSheet().isEmpty());
}

void KeyStoreTest::keyStoreRefusalIsTold_data()
{
    QTest::addColumn<QString>("choice"); // "host" or "" (nothing)
    QTest::newRow("store nothing") << "";
    QTest::newRow("store host and port only") << "host";
}

// The key store refuses to change anything while the dialog is open (its
// collection was locked, and no one answers the unlock prompt), so the
// stored password cannot be taken out as Connect's choice says: the
// administrator is told, and the dialog still connects.
void KeyStoreTest::keyStoreRefusalIsTold()
{
    QFETCH(QString, choice);
    seedOldCredentials();
    QString told;
    {
        Connect dialogConnect;
        ConnectDialog& dialog = dialogConnect.dialog;
        open(dialog);
        QCOMPARE(fieldsOf(dialog).password, QStringLiteral("old password"));
        child<QCheckBox>(dialog, "m_saveHost")->setChecked(choice == "host");
        child<QCheckBox>(dialog, "m_saveCred")->setChecked(false);
        QVERIFY(m_session.lock());
        const auto unlockAgain = qScopeGuard([this] { QVERIFY(m_session.unlock()); });
        // The key store's jobs run event loops of their own before the
        // message comes: look for it until it is there.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        answer.start(10);
        child<QPushButton>(dialog, "m_connectButton")->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY2(told.startsWith(QStringLiteral("The key store did not remove the stored logon information (")),
             qPrintable(told));
    // What the message says: the password is still there.
    QCOMPARE(readBack().password, QStringLiteral("old password"));
}

QTEST_MAIN(KeyStoreTest)
#include "tst_keystore.moc"
