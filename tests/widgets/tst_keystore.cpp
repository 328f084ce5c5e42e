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
using veltrano::gui::KeyStore;

namespace {

const QString kService = QStringLiteral("quorvaneadmin");
const QStringList kEntries{"save", "host", "port", "username", "password"};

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

// Opens the dialog as Connect does, and waits until it has read the key
// store: its fields take input again.
void open(ConnectDialog& dialog)
{
    dialog.show();
    modalguard::claim(&dialog);
    QTRY_VERIFY(child<QLineEdit>(dialog, "m_userName")->isEnabled());
}

// The window's save after a logon that worked; true when the store took
// all of it.
bool saved(ConnectDialog& dialog, const QString& user, const QString& password, const QString& host, int port)
{
    KeyStore* store = dialog.saveLogonInformation(user, password, host, port);
    QSignalSpy ended(store, &KeyStore::saveEnded);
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

void seedOldCredentials(const QString& host = QStringLiteral("old.example"))
{
    QVERIFY(store("save", "1"));
    QVERIFY(store("host", host));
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
    void unusableSaveEntry_data();
    void unusableSaveEntry();
    void missingPasswordGivesDefaults();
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
    void refusalPartWayIsTold();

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
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
    QTest::addColumn<QString>("storedSave");
    QTest::addColumn<QString>("storedPort");
    QTest::newRow("credentials") << "credentials" << "8443" << "1" << "8443";
    QTest::newRow("host and port") << "host" << "8443" << "2" << "8443";
    QTest::newRow("host with an empty port") << "host" << "" << "2" << "0";
    QTest::newRow("nothing") << "" << "8443" << "0" << "";
}

void KeyStoreTest::connectStoresAsChosen()
{
    QFETCH(QString, choice);
    QFETCH(QString, portText);
    QFETCH(QString, storedSave);
    QFETCH(QString, storedPort);
    seedOldCredentials();

    const QString host = QStringLiteral("  srv.example  ");
    const QString user = QStringLiteral(" EXAMPLE\\admin ");
    const QString password = QStringLiteral("  pass word\\ ");
    {
        ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
        QCOMPARE(stored("save"), forgotten ? QStringLiteral("0") : choice == "host" ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(stored("username"), passwordForgotten ? QString() : QStringLiteral("OLD\\user"));
        QCOMPARE(stored("password"), passwordForgotten ? QString() : QStringLiteral("old password"));
        QCOMPARE(stored("host"), forgotten ? QString() : QStringLiteral("old.example"));
        QCOMPARE(stored("port"), forgotten ? QString() : QStringLiteral("1443"));

        // After the logon the window has the dialog store what was typed.
        QVERIFY(saved(dialog, dialog.username(), dialog.password(), dialog.host(), dialog.port()));
    }

    QCOMPARE(stored("save"), storedSave);
    const bool hostKept = !choice.isEmpty();
    const bool credentialsKept = choice == "credentials";
    QCOMPARE(stored("host"), hostKept ? QStringLiteral("srv.example") : QString());
    QCOMPARE(stored("port"), storedPort);
    QCOMPARE(stored("username"), credentialsKept ? QStringLiteral("EXAMPLE\\admin") : QString());
    QCOMPARE(stored("password"), credentialsKept ? password : QString());   // exactly as typed

    // A new dialog comes back with what was kept.
    ConnectDialog again(kService, QStringLiteral("Quorvane"), QString());
    open(again);
    const Fields fields = fieldsOf(again);
    QCOMPARE(fields.saveCredentials, credentialsKept);
    QCOMPARE(fields.saveHost, choice == "host");
    QCOMPARE(fields.host, hostKept ? QStringLiteral("srv.example") : QStringLiteral("localhost"));
    QCOMPARE(fields.port, hostKept ? storedPort : QStringLiteral("443"));
    QCOMPARE(fields.user, credentialsKept ? QStringLiteral("EXAMPLE\\admin") : QString());
    QCOMPARE(fields.password, credentialsKept ? password : QString());
}

void KeyStoreTest::unusableSaveEntry_data()
{
    QTest::addColumn<QString>("save");
    QTest::newRow("text") << "abc";
    QTest::newRow("unknown number") << "7";
    QTest::newRow("zero") << "0";
}

void KeyStoreTest::unusableSaveEntry()
{
    QFETCH(QString, save);
    seedOldCredentials();
    QVERIFY(store("save", save));
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
    open(dialog);
    const Fields fields = fieldsOf(dialog);
    QCOMPARE(fields.host, QStringLiteral("localhost"));
    QCOMPARE(fields.port, QStringLiteral("443"));
    QVERIFY(fields.user.isEmpty() && fields.password.isEmpty());
    QVERIFY(!fields.saveHost && !fields.saveCredentials);
}

void KeyStoreTest::missingPasswordGivesDefaults()
{
    seedOldCredentials();
    forget("password");
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
    open(dialog);
    const Fields fields = fieldsOf(dialog);
    QCOMPARE(fields.host, QStringLiteral("localhost"));
    QCOMPARE(fields.port, QStringLiteral("443"));
    QVERIFY(fields.user.isEmpty() && fields.password.isEmpty());
    QVERIFY(fields.saveCredentials);
    // A missing entry is not a missing key store.
    QVERIFY(child<QLabel>(dialog, "m_errorLabel")->isHidden());
    QVERIFY(child<QCheckBox>(dialog, "m_saveCred")->isEnabled());
}

void KeyStoreTest::presetHost()
{
    seedOldCredentials();
    ConnectDialog stored(kService, QStringLiteral("Quorvane"), QStringLiteral("fixed.example"));
    open(stored);
    QCOMPARE(fieldsOf(stored).host, QStringLiteral("fixed.example"));
    QCOMPARE(fieldsOf(stored).user, QStringLiteral("OLD\\user"));
    // The stored password belongs to old.example, not to the preset host.
    QVERIFY(fieldsOf(stored).password.isEmpty());
    QVERIFY(!child<QLineEdit>(stored, "m_host")->isEnabled());

    init();
    ConnectDialog nothing(kService, QStringLiteral("Quorvane"), QStringLiteral("fixed.example"));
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

    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());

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
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
    open(dialog);
    child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
    QVERIFY(saved(dialog, QStringLiteral("DOM\\u"), QStringLiteral("pw"), QStringLiteral("h.example"), 444));
    QCOMPARE(stored("save"), QStringLiteral("1"));
    QCOMPARE(stored("username"), QStringLiteral("DOM\\u"));
    QCOMPARE(stored("port"), QStringLiteral("444"));
}

void KeyStoreTest::connectNeedsHostUserAndPassword()
{
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
    ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
        ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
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
    QCOMPARE(stored("password"), QStringLiteral("old password"));
}

// The store takes the first entries of a save and then refuses (its
// collection is locked as soon as the first entry is created): the message
// names exactly what of this save stays stored.
void KeyStoreTest::refusalPartWayIsTold()
{
    // The lock is asked for from the test's own bus connection when the
    // store announces its first new entry, while the console writes through
    // another: on a busy machine the lock can land after the second entry is
    // written too, and a locked store answers the console's delete of that
    // entry as done while it keeps it. Such a run shows nothing of the
    // console (it was told the entry went), so it is run again.
    QString told;
    QStringList stays;
    // What holds this save's value now, in the order of the message.
    const QList<QPair<QString, QString>> newValues{{"save", "1"},
                                                   {"username", "NEW\\user"},
                                                   {"password", "new password"},
                                                   {"host", "new.example"},
                                                   {"port", "8443"}};
    const QMap<QString, QString> words{{"save", "the choice of what to store"}, {"username", "the user name"},
                                       {"password", "the password"}, {"host", "the host"}, {"port", "the port"}};
    for (int attempt = 1;; ++attempt) {
        for (const QString& entry : kEntries)
            forget(entry);
        QVERIFY(store("save", "2"));
        QVERIFY(store("host", "old.example"));
        QVERIFY(store("port", "1443"));
        {
            ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString());
            open(dialog);
            child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
            QTimer locker;
            locker.setSingleShot(true);
            locker.setInterval(0);
            bool locked = false;
            QObject::connect(&locker, &QTimer::timeout, [this, &locked] { locked = m_session.lock(); });
            QVERIFY(QDBusConnection::sessionBus().connect(
                QString(), QStringLiteral("/org/freedesktop/secrets/collection/login"),
                QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("ItemCreated"), &locker,
                SLOT(start())));
            const auto unlockAgain = qScopeGuard([this] { QVERIFY(m_session.unlock()); });
            QVERIFY(!saved(dialog, QStringLiteral("NEW\\user"), QStringLiteral("new password"),
                           QStringLiteral("new.example"), 8443));
            QVERIFY(locked);
            QDBusConnection::sessionBus().disconnect(
                QString(), QStringLiteral("/org/freedesktop/secrets/collection/login"),
                QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("ItemCreated"), &locker,
                SLOT(start()));
            told = dialog.keyStoreRefusal(false);
        }
        stays.clear();
        for (const auto& entry : newValues) {
            if (stored(entry.first) == entry.second)
                stays << words.value(entry.first);
        }
        const bool lockedLate = stays.contains(words.value("username")) && !told.contains(words.value("username"));
        if (!lockedLate || attempt == 4)
            break;
    }
    QVERIFY2(!stays.isEmpty() && stays.size() < newValues.size(), qPrintable(stays.join(", ")));
    QVERIFY2(told.startsWith(QStringLiteral("The key store did not store all of the logon information (")),
             qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral("). Of what this connect stored before the refusal, %1 could not be "
                                          "taken out again and stays in the key store.")
                               .arg(stays.join(QStringLiteral(", ")))),
             qPrintable(told));
}

QTEST_MAIN(KeyStoreTest)
#include "tst_keystore.moc"
