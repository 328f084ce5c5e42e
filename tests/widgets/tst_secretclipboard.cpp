// Secrets on the clipboard: marked for clipboard managers and taken away
// again after their time unless something else was copied meanwhile.

#include "secretclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

using namespace std::chrono_literals;
using veltrano::gui::copySecretToClipboard;

class SecretClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void markedAndTakenAway_data();
    void markedAndTakenAway();
    void takenAwayAtTheSessionsEnd_data();
    void takenAwayAtTheSessionsEnd();
};

void SecretClipboardTest::markedAndTakenAway_data()
{
    QTest::addColumn<QString>("copiedMeanwhile"); // empty: nothing
    QTest::addColumn<QString>("left");
    QTest::newRow("still the secret") << QString() << QString();
    QTest::newRow("something else copied") << QStringLiteral("a note") << QStringLiteral("a note");
}

void SecretClipboardTest::markedAndTakenAway()
{
    QFETCH(QString, copiedMeanwhile);
    QFETCH(QString, left);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString secret = QStringLiteral("Ab3+/token=");

    constexpr auto lifetime = 20ms;
    copySecretToClipboard(secret, lifetime);
    const QMimeData* data = clipboard->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), secret);
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));

    if (!copiedMeanwhile.isEmpty())
        clipboard->setText(copiedMeanwhile);

    // Timers fire in the order of their deadlines: once this one has, the
    // secret's has too.
    QTimer after;
    after.setSingleShot(true);
    QSignalSpy fired(&after, &QTimer::timeout);
    after.start(lifetime * 3);
    QVERIFY(fired.wait());
    QCOMPARE(clipboard->text(), left);
}

// The session's end takes the console's secret off the clipboard at once,
// and leaves what was copied after it.
void SecretClipboardTest::takenAwayAtTheSessionsEnd_data()
{
    QTest::addColumn<QString>("copiedMeanwhile"); // empty: nothing
    QTest::addColumn<QString>("left");
    QTest::newRow("still the secret") << QString() << QString();
    QTest::newRow("something else copied") << QStringLiteral("a note") << QStringLiteral("a note");
}

void SecretClipboardTest::takenAwayAtTheSessionsEnd()
{
    QFETCH(QString, copiedMeanwhile);
    QFETCH(QString, left);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString secret = QStringLiteral("Zx9-\u00e9t\u00e9-token");

    copySecretToClipboard(secret);
    // Text and bytes as a reader of the clipboard asks for them.
    QCOMPARE(clipboard->mimeData()->text(), secret);
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("text/plain")), secret.toUtf8());
    QCOMPARE(clipboard->text(), secret);
    if (!copiedMeanwhile.isEmpty())
        clipboard->setText(copiedMeanwhile);

    veltrano::gui::clearSecretFromClipboard();
    QCOMPARE(clipboard->text(), left);
    clipboard->clear();
}

QTEST_MAIN(SecretClipboardTest)
#include "tst_secretclipboard.moc"
