// Stored texts in editor fields: shown whole up to what anyone types, kept
// whole but shown in part beyond, and replaced only by what is typed or set.

#include "secretlineedit.h"
#include "storedtext.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include "SideBySideBound.h"

#include <chrono>

using veltrano::gui::keepsLongStoredText;
using veltrano::gui::showKeptSecretInClear;
using veltrano::gui::SecretLineEdit;
using veltrano::gui::showStoredSecret;
using veltrano::gui::kLongestEditedText;
using veltrano::gui::showStoredText;

class StoredTextTest : public QObject
{
    Q_OBJECT

private slots:
    void shownWholeUpToTheBound_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("within the field's limit") << 20;
        QTest::newRow("beyond the field's limit") << 300;
        QTest::newRow("at the bound") << kLongestEditedText;
    }
    void shownWholeUpToTheBound()
    {
        QFETCH(int, length);
        QLineEdit field;
        field.setMaxLength(256);
        const QString text(length, QLatin1Char('a'));
        showStoredText(&field, text);
        QCOMPARE(field.text(), text);
        QVERIFY(!keepsLongStoredText(&field));
        QCOMPARE(field.echoMode(), QLineEdit::Normal);
    }

    // The form's limit is for typing: a field holding a longer stored text
    // takes an edit of it (the text less one character, or one typed over),
    // and a shorter text shown next brings the limit back; a secret too.
    void formLimitForTypingOnly()
    {
        QLineEdit field;
        field.setMaxLength(256);
        const QString stored = QString(300, QLatin1Char('p')) + QStringLiteral("-end");
        showStoredText(&field, stored);
        field.end(false);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), stored.chopped(1));
        QTest::keyClick(&field, Qt::Key_X);
        QCOMPARE(field.text(), stored.chopped(1) + QLatin1Char('x'));
        showStoredText(&field, QStringLiteral("short"));
        QCOMPARE(field.maxLength(), 256);
        field.selectAll();
        QTest::keyClicks(&field, QString(300, QLatin1Char('t')));
        QCOMPARE(field.text(), QString(256, QLatin1Char('t')));

        SecretLineEdit secret;
        secret.setMaxLength(32);
        secret.setEchoMode(QLineEdit::Password);
        showStoredSecret(&secret, stored);
        QCOMPARE(secret.text(), stored);
        showStoredSecret(&secret, QStringLiteral("k"));
        QCOMPARE(secret.maxLength(), 32);
    }

    // A text beyond the bound: kept whole, none of it laid out, its start
    // shown over the field; a key that edits replaces all of it, any other
    // leaves it.
    void longTextKeptUntilTypedOver_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("after");
        const QString whole = QStringLiteral("<whole>");
        QTest::newRow("a character") << QKeySequence(Qt::Key_X) << false << "x";
        QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace) << false << "";
        QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << false << "";
        QTest::newRow("a paste") << QKeySequence(QKeySequence::Paste) << false << "pasted";
        QTest::newRow("an arrow") << QKeySequence(Qt::Key_Left) << true << whole;
        QTest::newRow("select all") << QKeySequence(QKeySequence::SelectAll) << true << whole;
        QTest::newRow("a copy") << QKeySequence(QKeySequence::Copy) << true << whole;
    }
    void longTextKeptUntilTypedOver()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, kept);
        QFETCH(QString, after);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setMaxLength(256);
        field->resize(300, field->sizeHint().height());
        const QString text = QString(kLongestEditedText, QLatin1Char('s')) + QStringLiteral("-end");
        showStoredText(field, text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(keepsLongStoredText(field));
        QCOMPARE(field->text(), text);
        QCOMPARE(field->echoMode(), QLineEdit::NoEcho);
        QVERIFY(field->toolTip().contains(QLocale().toString(text.size())));
        auto* start = field->findChild<QLabel*>();
        QVERIFY(start && start->isVisible());
        QVERIFY(start->text().startsWith(QStringLiteral("sss")));

        field->setFocus();
        QTest::keySequence(field, keys);
        QCOMPARE(keepsLongStoredText(field), kept);
        QCOMPARE(field->text(), kept ? text : after);
        if (!kept) {
            QCOMPARE(field->echoMode(), QLineEdit::Normal);
            QVERIFY(!field->isReadOnly());
            QCOMPARE(field->maxLength(), 256);
            QVERIFY(field->toolTip().isEmpty());
            QTRY_VERIFY(!field->findChild<QLabel*>());
        }
        QApplication::clipboard()->clear();
    }

    // A screen reader reads a field keeping a long text as the text field it
    // is, with what it shows and why, not as an empty password field; once
    // typed over, as the field it was.
    void longTextReadAsTheTextFieldItIs()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Description"));
        field->resize(300, field->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Asked for before the text comes, as a reader does.
        QVERIFY(QAccessible::queryAccessibleInterface(field));
        const QString text = QStringLiteral("Beschreibung ") + QString(40000, QLatin1Char('d'));
        showStoredText(field, text);

        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QVERIFY(!read->state().passwordEdit);
        QVERIFY(read->state().editable);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Description"));
        const QString value = read->text(QAccessible::Value);
        QVERIFY(value.startsWith(QStringLiteral("Beschreibung ddd")));
        QVERIFY(value.contains(QLocale().toString(text.size())));
        QVERIFY(value.size() < 1000);
        QCOMPARE(read->text(QAccessible::Description), field->toolTip());
        QAccessibleTextInterface* asText = read->textInterface();
        QVERIFY(asText);
        QCOMPARE(asText->text(0, asText->characterCount()), value);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z);
        QVERIFY(!keepsLongStoredText(field));
        read = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Value), QStringLiteral("z"));
        QVERIFY(read->text(QAccessible::Description).isEmpty());
    }

    // A field that was read-only stays so: typing replaces nothing. A text
    // set by code, or a short stored text shown next, ends the keeping.
    void readOnlyFieldAndTextsSetLater()
    {
        const QString text(kLongestEditedText + 1, QLatin1Char('r'));
        QLineEdit readOnly;
        readOnly.setReadOnly(true);
        showStoredText(&readOnly, text);
        QTest::keyClick(&readOnly, Qt::Key_X);
        QVERIFY(keepsLongStoredText(&readOnly));
        QCOMPARE(readOnly.text(), text);

        QLineEdit byCode;
        showStoredText(&byCode, text);
        byCode.setText(QStringLiteral("set"));
        QVERIFY(!keepsLongStoredText(&byCode));
        QCOMPARE(byCode.echoMode(), QLineEdit::Normal);
        QVERIFY(!byCode.isReadOnly());
        QCOMPARE(byCode.text(), QStringLiteral("set"));

        QLineEdit shownAgain;
        showStoredText(&shownAgain, text);
        showStoredText(&shownAgain, text + text);
        QVERIFY(keepsLongStoredText(&shownAgain));
        QCOMPARE(shownAgain.text().size(), 2 * text.size());
        showStoredText(&shownAgain, QStringLiteral("short"));
        QVERIFY(!keepsLongStoredText(&shownAgain));
        QCOMPARE(shownAgain.text(), QStringLiteral("short"));
        QCOMPARE(shownAgain.echoMode(), QLineEdit::Normal);
    }

    // A secret beyond the bound, in a field that shows dots: kept whole,
    // shown as a few dots and its length, never its text, to the eye and to
    // a screen reader; "Show" shows its start, hiding it the dots again;
    // typing replaces it and the field shows dots (or clear text) as before.
    void longSecretShownAsDots_data()
    {
        QTest::addColumn<bool>("secretField");
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("secret field") << true << false;
        QTest::newRow("secret field shown in clear, then hidden") << true << true;
        QTest::newRow("field with dots") << false << false;
        QTest::newRow("field with dots shown in clear, then hidden") << false << true;
    }
    void longSecretShownAsDots()
    {
        QFETCH(bool, secretField);
        QFETCH(bool, shownFirst);
        QWidget window;
        QLineEdit* field = secretField ? new SecretLineEdit(&window) : new QLineEdit(&window);
        field->setEchoMode(QLineEdit::Password);
        field->setMaxLength(32);
        field->setAccessibleName(QStringLiteral("Key"));
        field->resize(300, field->sizeHint().height());
        const QString secret = QStringLiteral("Geheimnis") + QString(kLongestEditedText, QLatin1Char('g'));
        if (secretField)
            showStoredSecret(static_cast<SecretLineEdit*>(field), secret);
        else
            showStoredText(field, secret);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(keepsLongStoredText(field));
        QCOMPARE(field->text(), secret);
        QCOMPARE(field->echoMode(), QLineEdit::NoEcho);
        auto* shown = field->findChild<QLabel*>();
        QVERIFY(shown && shown->isVisible());
        const auto hidden = [&](const QString& text) {
            return !text.contains(QLatin1Char('G')) && !text.contains(QLatin1Char('g'))
                && text.contains(QLocale().toString(secret.size()));
        };
        QVERIFY2(hidden(shown->text()), qPrintable(shown->text()));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        QVERIFY(read);
        QVERIFY(read->state().passwordEdit);
        QVERIFY2(hidden(read->text(QAccessible::Value)), qPrintable(read->text(QAccessible::Value)));
        QVERIFY(!field->toolTip().contains(QLatin1Char('G')));

        if (shownFirst) {
            if (secretField)
                static_cast<SecretLineEdit*>(field)->setSecretShown(true);
            else
                QVERIFY(showKeptSecretInClear(field, true));
            QVERIFY2(shown->text().startsWith(QStringLiteral("Geheimnis")), qPrintable(shown->text()));
            QCOMPARE(field->echoMode(), QLineEdit::NoEcho);
            read = QAccessible::queryAccessibleInterface(field);
            QVERIFY(!read->state().passwordEdit);
            QVERIFY(read->text(QAccessible::Value).startsWith(QStringLiteral("Geheimnis")));
            if (secretField)
                static_cast<SecretLineEdit*>(field)->setSecretShown(false);
            else
                QVERIFY(showKeptSecretInClear(field, false));
            QVERIFY2(hidden(shown->text()), qPrintable(shown->text()));
        }
        QCOMPARE(field->text(), secret);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_X);
        QVERIFY(!keepsLongStoredText(field));
        QCOMPARE(field->text(), QStringLiteral("x"));
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->maxLength(), 32);
    }

    // A secret field emptied without its signals (at the end of a session)
    // lets go of the long secret it kept.
    void longSecretLetGoWhenEmptied()
    {
        SecretLineEdit field;
        field.setEchoMode(QLineEdit::Password);
        showStoredSecret(&field, QString(kLongestEditedText + 1, QLatin1Char('k')));
        QVERIFY(keepsLongStoredText(&field));
        {
            const QSignalBlocker blocker(&field);
            field.showSecret(QString());
        }
        QVERIFY(!keepsLongStoredText(&field));
        QVERIFY(field.text().isEmpty());
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        QVERIFY(!field.findChild<QLabel*>());
    }

    // A secret of megabytes is shown, and shown again after a short one, in
    // a time side by side with a short secret, hidden and in clear.
    void longSecretShownWithinABound_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("clear");
        QTest::newRow("4M, dots") << 4 * 1024 * 1024 << false;
        QTest::newRow("4M, in clear") << 4 * 1024 * 1024 << true;
        QTest::newRow("16M, dots") << 16 * 1024 * 1024 << false;
    }
    void longSecretShownWithinABound()
    {
        QFETCH(int, length);
        QFETCH(bool, clear);
        QWidget window;
        auto* field = new SecretLineEdit(&window);
        field->setEchoMode(QLineEdit::Password);
        field->resize(300, field->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shortSecret(32, QLatin1Char('s'));
        const QString longSecret(length, QLatin1Char('l'));
        const auto show = [&](const QString& secret) {
            return sidebyside::timed([&] {
                showStoredSecret(field, secret);
                field->setSecretShown(clear);
                field->repaint();
                field->setSecretShown(false);
                field->repaint();
            });
        };
        show(shortSecret);
        const auto plain = show(shortSecret);
        const auto underTest = show(longSecret);
        QCOMPARE(field->text(), longSecret);
        const auto limit = sidebyside::bound(plain, {4, std::chrono::milliseconds(1000)});
        QVERIFY2(underTest <= limit,
                 qPrintable(sidebyside::sides("a long secret", sidebyside::Millis(plain), sidebyside::Millis(underTest),
                                              sidebyside::Millis(limit))));
    }
};

QTEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
