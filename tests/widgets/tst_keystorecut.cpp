// A logon saved by a program that ends in the middle: the program (this test
// run again as a child) reads the key store and stores a new logon, as the
// window does after a logon, and is killed at each call it makes to the
// store, with that call reaching the store or not. The next connect dialog
// then shows the logon stored before or the new one, each whole: never one
// server's password beside another server.

#include "connectdialog.h"

#include "KeyStoreTestSupport.h"
#include "ModalGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <qt5keychain/keychain.h>

#include <cstring>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::KeyStore;

namespace {

const QString kService = QStringLiteral("quorvaneadmin");
const char kChildSwitch[] = "--save-as-the-window-does";

// The child: reads the store as the connect dialog does, then stores the
// logon given on its command line as the window does after a logon, and
// ends when the store is done (unless it is killed first).
int saveAsTheWindowDoes(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildSwitch));
    if (at < 0 || args.size() < at + 6)
        return 2;
    const KeyStore::Keep keep = args.at(at + 1) == QLatin1String("credentials") ? KeyStore::Keep::Credentials
                                                                                 : KeyStore::Keep::HostAndPort;
    KeyStore store(kService, 60000);
    QObject::connect(&store, &KeyStore::readEnded, &store, [&] {
        store.save(keep, args.at(at + 2), args.at(at + 3), args.at(at + 4), args.at(at + 5).toInt());
    });
    QObject::connect(&store, &KeyStore::saveEnded, &app, [](bool done) { QCoreApplication::exit(done ? 0 : 1); });
    store.read();
    return app.exec();
}

void writeEntry(const QString& entry, const QString& value)
{
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(kService + entry);
    job.setTextData(value);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    QVERIFY(done.wait(30000));
    QCOMPARE(job.error(), QKeychain::NoError);
}

void removeEntry(const QString& entry)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(kService + entry);
    QSignalSpy done(&job, &QKeychain::Job::finished);
    job.start();
    QVERIFY(done.wait(30000));
}

// What the next connect dialog shows: host, port, user name, password and
// the two boxes.
QStringList shownByTheNextDialog()
{
    KeyStore store(kService, 60000);
    ConnectDialog dialog(&store, QStringLiteral("Quorvane"), QString());
    dialog.show();
    modalguard::claim(&dialog);
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("m_userName"));
    if (!QTest::qWaitFor([user] { return user->isEnabled(); }, 60000))
        return {QStringLiteral("the key store was not read")};
    QStringList shown;
    for (const char* name : {"m_host", "m_port", "m_userName", "m_password"})
        shown << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
    for (const char* name : {"m_saveHost", "m_saveCred"})
        shown << QString::number(dialog.findChild<QCheckBox*>(QLatin1String(name))->isChecked());
    return shown;
}

} // namespace

class KeyStoreCutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = m_store.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_store.stop(); }

    void programEndsAtEachCall_data()
    {
        QTest::addColumn<QString>("stored");   // "this version" or "earlier version"
        QTest::addColumn<QString>("keep");     // what the new save keeps
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList oldLogon{"old.example.org", "4443", "OLD\\user", "old password", "0", "1"};
        const QStringList newLogon{"new.example.org", "8443", "NEW\\admin", "new password", "0", "1"};
        const QStringList newHost{"new.example.org", "8443", "", "", "1", "0"};
        // An earlier version's entries: their choice, nothing filled in.
        const QStringList earlier{"localhost", "443", "", "", "0", "1"};
        QTest::newRow("credentials over another server's") << "this version" << "credentials" << oldLogon << newLogon;
        QTest::newRow("host and port over credentials") << "this version" << "host" << oldLogon << newHost;
        QTest::newRow("credentials over an earlier version's entries")
            << "earlier version" << "credentials" << earlier << newLogon;
    }

    void programEndsAtEachCall()
    {
        QFETCH(QString, stored);
        QFETCH(QString, keep);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);

        // The calls of a whole run, to end the program at each of them.
        seed(stored);
        QCOMPARE(shownByTheNextDialog(), before);
        const int start = m_store.calls();
        QCOMPARE(runChild(keep, 0, false), 0);
        const int calls = m_store.calls() - start;
        QVERIFY(calls > 0);
        QCOMPARE(shownByTheNextDialog(), after);

        for (int at = 1; at <= calls; ++at) {
            for (const bool lands : {false, true}) {
                const QString where = QStringLiteral("ended at call %1 of %2, %3")
                                          .arg(at)
                                          .arg(calls)
                                          .arg(lands ? QStringLiteral("which reached the store")
                                                     : QStringLiteral("which did not reach the store"));
                seed(stored);
                // Killed there, or done before it (a run may make fewer calls).
                const int ended = runChild(keep, at, lands);
                QVERIFY2(ended == -1 || ended == 0, qPrintable(where + QStringLiteral(": %1").arg(ended)));
                const QStringList shown = shownByTheNextDialog();
                QVERIFY2(shown == before || shown == after,
                         qPrintable(where + QStringLiteral(": ") + shown.join(QStringLiteral(" | "))));
            }
        }
    }

private:
    // The store as the row starts from: the old logon in the form that
    // version wrote.
    void seed(const QString& stored)
    {
        for (const QString& entry : {"logon", "save", "host", "port", "username", "password"})
            removeEntry(entry);
        if (stored == QLatin1String("earlier version")) {
            writeEntry("save", "1");
            writeEntry("username", "OLD\\user");
            writeEntry("password", "old password");
            writeEntry("host", "old.example.org");
            writeEntry("port", "4443");
            return;
        }
        KeyStore store(kService, 60000);
        QSignalSpy ended(&store, &KeyStore::saveEnded);
        store.save(KeyStore::Keep::Credentials, QStringLiteral("OLD\\user"), QStringLiteral("old password"),
                   QStringLiteral("old.example.org"), 4443);
        QVERIFY(ended.wait(30000) && ended.first().first().toBool());
    }

    // Runs the child; with `at`, kills it once its `at`-th call came (-1),
    // or returns its exit code when it ended first.
    int runChild(const QString& keep, int at, bool lands)
    {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QLatin1String(kChildSwitch), keep, "NEW\\admin", "new password", "new.example.org",
                            "8443"});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (at > 0)
            m_store.cutAt(at, lands);
        child.start();
        if (!child.waitForStarted(30000))
            return -2;
        int result = -1;
        if (at > 0) {
            QTest::qWaitFor([this, &child] { return m_store.cutReached() || child.state() == QProcess::NotRunning; },
                            60000);
            if (child.state() == QProcess::NotRunning) {
                result = child.exitCode();
            } else {
                child.kill();
                child.waitForFinished(30000);
            }
            m_store.clearCut();
        } else {
            QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 60000);
            result = child.state() == QProcess::NotRunning ? child.exitCode() : -3;
        }
        // A call that landed is done with before the store is read again.
        QTest::qWaitFor([this] { return m_store.answered() == m_store.calls(); }, 60000);
        return result;
    }

    SlowKeyStore m_store;
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kChildSwitch) == 0)
            return saveAsTheWindowDoes(argc, argv);
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    KeyStoreCutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keystorecut.moc"
