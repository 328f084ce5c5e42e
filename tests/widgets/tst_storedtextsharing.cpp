// A stored text too long to edit in place is kept by its field as the very
// string the page gave it, never a copy: a line edit (plain, or a secret
// shown in clear and hidden again) and a multi-line editor hold the same
// block while shown, resized, typed over, and given back by Undo and Redo,
// so that a text of megabytes costs no second copy in each field showing
// it.

#include "storedplaintext.h"
#include "storedtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

using namespace veltrano::gui;

namespace {

// Over the longest text a field edits in place, in letters outside Latin-1.
QString longText()
{
    return QString(4 * kLongestEditedText, QChar(0x142));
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
