// A stored text too long to edit in place is kept by its field as the very
// string the page gave it, never a copy: a line edit (plain, or a secret
// shown in clear and hidden again) and a multi-line editor hold the same
// block while shown, resized, typed over, and given back by Undo and Redo,
// so that a text of megabytes costs no second copy in each field showing
// it.

#include "HeapScan.h"
#include "SecretText.h"
#include "secretlineedit.h"
#include "storedplaintext.h"
#include "storedtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QString>
#include <QTest>

#include <string>

using namespace veltrano::gui;

namespace {

// Over the longest text a field edits in place, in letters outside Latin-1.
QString longText()
{
    return QString(4 * kLongestEditedText, QChar(0x142));
}

// A secret of `length` random letters and digits, made in place.
QString randomSecret(int length)
{
    static const char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString secret(length, Qt::Uninitialized);
    for (QChar& c : secret)
        c = QLatin1Char(kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters) - 1)]);
    return secret;
}

} // namespace

class StoredTextSharingTest : public QObject
{
    Q_OBJECT

private slots:
    void lineEditKeepsTheGivenString_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::newRow("text") << false;
        QTest::newRow("secret") << true;
    }

    void lineEditKeepsTheGivenString()
    {
        QFETCH(bool, secret);
        const QString stored = longText();
        QLineEdit edit;
        edit.setMaxLength(100);
        if (secret) {
            edit.setEchoMode(QLineEdit::Password);
            showStoredSecretText(&edit, stored);
        } else {
            showStoredText(&edit, stored);
        }
        edit.resize(300, edit.sizeHint().height());
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QVERIFY(keepsLongStoredText(&edit));
        QCOMPARE(edit.text().constData(), stored.constData());

        if (secret) {
            QVERIFY(showKeptSecretInClear(&edit, true));
            QCOMPARE(edit.text().constData(), stored.constData());
            QVERIFY(showKeptSecretInClear(&edit, false));
            QCOMPARE(edit.text().constData(), stored.constData());
        }
        edit.resize(500, edit.height());
        QCOMPARE(edit.text().constData(), stored.constData());

        // Typed over, then given back by Undo, and again after Redo.
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_A);
        QCOMPARE(edit.text(), QStringLiteral("a"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(keepsLongStoredText(&edit));
        QCOMPARE(edit.text().constData(), stored.constData());
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit.text(), QStringLiteral("a"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit.text().constData(), stored.constData());
    }

    // A long secret its field kept is wiped when the field lets go of it,
    // whichever way: emptied at the end of a session (its signals blocked),
    // another secret shown, after it was shown in clear and hidden again,
    // after it was typed over and given back by Undo, typed over and the
    // field gone with its window, or gone while kept. The field holds the
    // one copy of the secret: the test keeps only what the heap scan looks
    // for, and a copy let go of unwiped stands in freed memory.
    void keptSecretWipedWhenLetGo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("emptied at the end of a session") << "emptied";
        QTest::newRow("another secret shown") << "replaced";
        QTest::newRow("shown in clear and hidden, then emptied") << "clear";
        QTest::newRow("typed over and given back by Undo, then emptied") << "undone";
        QTest::newRow("typed over, then gone with its window") << "typed over, gone";
        QTest::newRow("gone with its window") << "gone";
    }

    void keptSecretWipedWhenLetGo()
    {
        QFETCH(QString, way);
        QList<std::string> forms;
        {
            QWidget window;
            auto* field = new SecretLineEdit(&window);
            field->setEchoMode(QLineEdit::Password);
            field->resize(300, field->sizeHint().height());
            {
                QString secret = randomSecret(4 * kLongestEditedText);
                forms = heapscan::flippedForms(secret);
                showStoredSecret(field, secret);
                // Only this reference goes: the field shares the text.
                veltrano::data::wipeSecret(secret);
            }
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(keepsLongStoredText(field));
            if (heapscan::kHeapScan)
                QVERIFY2(heapscan::memoryCopies(forms) > 0, "the scan does not find the kept secret");
            if (way == QLatin1String("clear")) {
                field->setSecretShown(true);
                window.repaint();
                field->setSecretShown(false);
            }
            if (way == QLatin1String("undone") || way == QLatin1String("typed over, gone")) {
                field->setFocus();
                QTest::keyClick(field, Qt::Key_A);
                QVERIFY(!keepsLongStoredText(field));
            }
            if (way == QLatin1String("undone")) {
                QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(keepsLongStoredText(field));
            }
            if (way == QLatin1String("replaced"))
                showStoredSecret(field, QStringLiteral("another"));
            if (way == QLatin1String("emptied") || way == QLatin1String("clear") || way == QLatin1String("undone")) {
                const QSignalBlocker blocker(field);
                field->showSecret(QString());
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!heapscan::kHeapScan)
            QSKIP(heapscan::kNoHeapScan);
        QCOMPARE(heapscan::memoryCopies(forms), 0);
    }

    void editorKeepsTheGivenString()
    {
        const QString stored = longText();
        QPlainTextEdit editor;
        showStoredPlainText(&editor, stored);
        editor.resize(300, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(keepsLongStoredPlainText(&editor));
        QCOMPARE(storedPlainText(&editor).constData(), stored.constData());

        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_A);
        QVERIFY(!keepsLongStoredPlainText(&editor));
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(keepsLongStoredPlainText(&editor));
        QCOMPARE(storedPlainText(&editor).constData(), stored.constData());
    }
};

QTEST_MAIN(StoredTextSharingTest)
#include "tst_storedtextsharing.moc"
