// The connect dialog where no desktop key store can be reached: no session
// bus at all. Nothing may be stored, and nothing may fall back to a file.

#include "connectdialog.h"

#include "ModalGuard.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::KeyStore;

class KeyStoreNoBusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noKeyStore();

private:
    QTemporaryDir m_dir;
    QStringList m_debugMessages;
};

namespace {
QStringList* g_messages = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
    g_previous(type, context, message);
}
} // namespace

void KeyStoreNoBusTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString home = m_dir.path() + QStringLiteral("/home");
    const QString runtime = m_dir.path() + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());   // holds no "bus" socket
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");                                // no bus started on demand either
    g_messages = &m_debugMessages;
    g_previous = qInstallMessageHandler(collect);
}

void KeyStoreNoBusTest::noKeyStore()
{
    const QString password = QStringLiteral("no-bus-secret-7319");
    KeyStore store(QStringLiteral("quorvaneadmin"), KeyStore::kDefaultLimitMs);
    ConnectDialog dialog(&store, QStringLiteral("Quorvane"), QString());
    // The store is read once the dialog is open.
    dialog.show();
    modalguard::claim(&dialog);
    QTRY_VERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("m_userName"))->isEnabled());
    auto* credentials = dialog.findChild<QCheckBox*>(QStringLiteral("m_saveCred"));
    auto* host = dialog.findChild<QCheckBox*>(QStringLiteral("m_saveHost"));
    auto* error = dialog.findChild<QLabel*>(QStringLiteral("m_errorLabel"));

    QVERIFY(!credentials->isChecked());
    QVERIFY(!credentials->isEnabled());
    QVERIFY(!error->isHidden());
    QCOMPARE(error->text(), QStringLiteral("No qt5keychain backend available to save logon information!"));
    QVERIFY(host->isEnabled());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("m_host"))->text(), QStringLiteral("localhost"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("m_port"))->text(), QStringLiteral("443"));
    QVERIFY(m_debugMessages.join('\n').contains(QLatin1String("QKeychain::ReadPasswordJob: Error was: ")));

    // Storing the host fails quietly; Connect still accepts the dialog.
    host->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("m_userName"))->setText(QStringLiteral("DOM\\admin"));
    dialog.findChild<QLineEdit*>(QStringLiteral("m_password"))->setText(password);
    dialog.findChild<QPushButton*>(QStringLiteral("m_connectButton"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.letGoOfKeyStore();
    auto saved = [&dialog, &store, &password] {
        QSignalSpy ended(&store, &KeyStore::saveEnded);
        store.save(dialog.keep(), QStringLiteral("DOM\\admin"), password, QStringLiteral("h"), 443);
        return ended.wait(10000) && ended.first().first().toBool();
    };
    QVERIFY(!saved());
    host->setChecked(false);
    QVERIFY(!saved());

    // No plaintext fallback: nothing under HOME mentions the service or the
    // password.
    QDirIterator files(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(!content.contains("quorvaneadmin") && !content.contains(password.toUtf8()),
                 qPrintable(file.fileName()));
    }
    QVERIFY(!m_debugMessages.join('\n').contains(password));
}

QTEST_MAIN(KeyStoreNoBusTest)
#include "tst_keystorenobus.moc"
