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

#include "EditSourcesTestSupport.h"
#include "FontTestSupport.h"
#include "SideBySideBound.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include "storedplaintext.h"

#include <algorithm>
#include <chrono>
#include <functional>

using veltrano::gui::keepsLongStoredText;
using veltrano::gui::showKeptSecretInClear;
using veltrano::gui::SecretLineEdit;
using veltrano::gui::showStoredSecret;
using veltrano::gui::kLongestEditedText;
using veltrano::gui::showStoredText;
using veltrano::gui::keepsLongStoredPlainText;
using veltrano::gui::kLongestEditedPlainText;
using veltrano::gui::showStoredPlainText;
using veltrano::gui::storedPlainText;

namespace {

// The label that shows a kept text's start over its field.
QLabel* startLabel(const QLineEdit* field)
{
    return field->findChild<QLabel*>(QStringLiteral("quorvane-stored-text-start"));
}

// The note the keeper shows on a field (null: none).
QLabel* noteOn(const QWidget* field)
{
    auto* note = field->findChild<QLabel*>(QStringLiteral("quorvane-stored-text-note"));
    return note && note->isVisible() ? note : nullptr;
}

// The edits a user makes in a field.
enum class Edit { Key, EndBackspace, MiddleKey, PasteOverSelection, SelectAllDelete };

void makeEdit(QWidget* field, Edit edit)
{
    field->setFocus();
    switch (edit) {
    case Edit::Key:
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Q);
        break;
    case Edit::EndBackspace:
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case Edit::MiddleKey:
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Q);
        break;
    case Edit::PasteOverSelection:
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keySequence(field, QKeySequence::Paste);
        break;
    case Edit::SelectAllDelete:
        QTest::keySequence(field, QKeySequence::SelectAll);
        QTest::keyClick(field, Qt::Key_Delete);
        break;
    }
}

void addEditRows(const char* prefix, const std::function<void(QTestData&)>& more = {})
{
    const struct {
        const char* name;
        Edit edit;
    } edits[] = {{"a key", Edit::Key},
                 {"End+Backspace", Edit::EndBackspace},
                 {"a key in the middle", Edit::MiddleKey},
                 {"a paste over a selection", Edit::PasteOverSelection},
                 {"Select All+Delete", Edit::SelectAllDelete}};
    for (const auto& e : edits) {
        QTestData& row = QTest::addRow("%s, %s", prefix, e.name) << int(e.edit);
        if (more)
            more(row);
    }
}

// The kinds of field holding a stored text, each with a text as a server
// stores it.
enum class Kind { KeptText, Secret, KeptMessage, KeptPlainMessage, MessageInLines };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::KeptText:
        return "a line edit keeping a long text";
    case Kind::Secret:
        return "a secret";
    case Kind::KeptMessage:
        return "a kept message (text edit)";
    case Kind::KeptPlainMessage:
        return "a kept message (plain text edit)";
    case Kind::MessageInLines:
        return "a message in lines";
    }
    return "";
}

// One field of a kind in a window of its own, showing its stored text, and
// what its owner last read of it.
struct KindField {
    Kind kind;
    QWidget window;
    QLineEdit* line = nullptr;
    QAbstractScrollArea* editor = nullptr;
    QString stored;
    QString told;

    explicit KindField(Kind k)
        : kind(k)
    {
        window.resize(600, 300);
        switch (kind) {
        case Kind::KeptText:
            line = new QLineEdit(&window);
            line->setMaxLength(256);
            stored = QStringLiteral("/custom/") + QString(40004, QLatin1Char('p'));
            showStoredText(line, stored);
            break;
        case Kind::Secret: {
            auto* secret = new SecretLineEdit(&window);
            secret->setEchoMode(QLineEdit::Password);
            secret->setMaxLength(256);
            stored = QStringLiteral("Geheimnis-1234");
            showStoredSecret(secret, stored);
            line = secret;
            break;
        }
        case Kind::KeptMessage:
        case Kind::KeptPlainMessage:
            editor = kind == Kind::KeptMessage ? static_cast<QAbstractScrollArea*>(new QTextEdit(&window))
                                               : new QPlainTextEdit(&window);
            while (stored.size() < 70000)
                stored += QStringLiteral("Nur f\u00fcr Befugte, bitte lesen. ");
            showStoredPlainText(editor, stored);
            break;
        case Kind::MessageInLines:
            editor = new QTextEdit(&window);
            // Lines of words, with characters the editor reads back as
            // others: a no-break space, CR LF line ends.
            for (int line = 0; stored.size() < 40000; ++line)
                stored += QStringLiteral("Zeile %1: nur\u00a0f\u00fcr Befugte, bitte lesen.\r\n").arg(line);
            showStoredPlainText(editor, stored);
            break;
        }
        QWidget* shown = line ? static_cast<QWidget*>(line) : editor;
        shown->setGeometry(10, 10, 560, line ? line->sizeHint().height() : 250);
        if (line) {
            QObject::connect(line, &QLineEdit::textChanged, [this](const QString& text) { told = text; });
        } else {
            const auto tell = [this] { told = storedPlainText(editor); };
            if (auto* rich = qobject_cast<QTextEdit*>(editor))
                QObject::connect(rich, &QTextEdit::textChanged, tell);
            else
                QObject::connect(static_cast<QPlainTextEdit*>(editor), &QPlainTextEdit::textChanged, tell);
        }
        told = stored;
    }

    editsources::Field field() const
    {
        if (line)
            return {line, line};
        return {editor, editor->viewport()};
    }
    QString text() const { return line ? line->text() : storedPlainText(editor); }
    bool keeps() const { return line ? keepsLongStoredText(line) : keepsLongStoredPlainText(editor); }
    bool kept() const { return kind == Kind::KeptText || kind == Kind::KeptMessage || kind == Kind::KeptPlainMessage; }
    // The field gives its text to the clipboard (not dots, nor a kept text
    // it does not show).
    bool givesTextAway() const { return kind != Kind::Secret && kind != Kind::KeptText; }

    // The caret a few characters into the first line, or those characters
    // selected.
    void placeCaret(bool select)
    {
        QWidget* keys = field().keys;
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_Home, line ? Qt::NoModifier : Qt::ControlModifier);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(keys, Qt::Key_Right);
        if (select) {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
        }
    }
};

// The sources of change, and a character typed with Alt (which the
// toolkit's editors take as typed).
QVector<editsources::Source> sources(bool multiLine)
{
    QVector<editsources::Source> all = editsources::sources(multiLine);
    all.append({QStringLiteral("Alt and a character"),
                [](const editsources::Field& field) {
                    QTest::keyClick(field.keys, Qt::Key_Y, Qt::AltModifier);
                    return true;
                },
                false, QStringLiteral("y")});
    return all;
}

// The lengths of the longest start and end `a` and `b` share.
QPair<int, int> sharedEnds(const QString& a, const QString& b)
{
    const int most = qMin(a.size(), b.size());
    int start = 0;
    while (start < most && a.at(start) == b.at(start))
        ++start;
    int end = 0;
    while (end < most - start && a.at(a.size() - 1 - end) == b.at(b.size() - 1 - end))
        ++end;
    return {start, end};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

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
        // Wide enough for the start beside the length and the note on typing.
        field->resize(500, field->sizeHint().height());
        const QString text = QString(kLongestEditedText, QLatin1Char('s')) + QStringLiteral("-end");
        showStoredText(field, text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(keepsLongStoredText(field));
        QCOMPARE(field->text(), text);
        QCOMPARE(field->echoMode(), QLineEdit::NoEcho);
        QVERIFY(field->toolTip().contains(QLocale().toString(text.size())));
        auto* start = startLabel(field);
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
            QTRY_VERIFY(!startLabel(field));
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
        // What the key did is told, and how to take it back.
        QVERIFY(read->text(QAccessible::Description).contains(QLocale().toString(text.size())));
        QVERIFY(read->text(QAccessible::Description).contains(QStringLiteral("Undo")));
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
        field->resize(500, field->sizeHint().height());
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
        auto* shown = startLabel(field);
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
        QVERIFY(!startLabel(&field));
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
    // Undo and Redo after each edit a user makes: Undo gives back exactly
    // what the field held before the edit (a kept text whole, a secret
    // rather than the empty field a field showing dots leaves), and its
    // owner learns of it; Redo gives the edit back.
    void undoGivesBackWhatWasThere_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("kind");
        const char* kinds[] = {"text", "kept", "secret", "kept secret"};
        for (int kind = 0; kind < 4; ++kind)
            addEditRows(kinds[kind], [kind](QTestData& row) { row << kind; });
    }
    void undoGivesBackWhatWasThere()
    {
        QFETCH(int, edit);
        QFETCH(int, kind);
        QWidget window;
        const bool secret = kind >= 2;
        QLineEdit* field = secret ? new SecretLineEdit(&window) : new QLineEdit(&window);
        field->setMaxLength(256);
        if (secret)
            field->setEchoMode(QLineEdit::Password);
        field->resize(300, field->sizeHint().height());
        const QString stored = kind == 0   ? QStringLiteral("Beschreibung ") + QString(200, QLatin1Char('d'))
                               : kind == 1 ? QStringLiteral("Beschreibung ") + QString(40000, QLatin1Char('d'))
                               : kind == 2 ? QStringLiteral("Geheimnis-1234")
                                           : QStringLiteral("Geheimnis") + QString(40000, QLatin1Char('g'));
        if (secret)
            showStoredSecret(static_cast<SecretLineEdit*>(field), stored);
        else
            showStoredText(field, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString told;
        connect(field, &QLineEdit::textChanged, [&](const QString& text) { told = text; });

        makeEdit(field, Edit(edit));
        const QString edited = field->text();
        QVERIFY(edited != stored);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field->text() == stored);
        QVERIFY(told == stored);
        QCOMPARE(keepsLongStoredText(field), stored.size() > kLongestEditedText);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(field->text() == edited);
        QVERIFY(told == edited);
        QVERIFY(!keepsLongStoredText(field));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field->text() == stored);
        // Nothing before the stored text.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(field->text() == stored);
        QApplication::clipboard()->clear();
    }

    // Undo and Redo from the field's context menu do as their keys, in a
    // field showing dots too (whose own menu has no Redo).
    void contextMenuUndoAndRedo_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::newRow("kept text") << false;
        QTest::newRow("secret") << true;
    }
    void contextMenuUndoAndRedo()
    {
        QFETCH(bool, secret);
        QWidget window;
        QLineEdit* field = secret ? new SecretLineEdit(&window) : new QLineEdit(&window);
        field->resize(300, field->sizeHint().height());
        const QString stored = secret ? QStringLiteral("Geheimnis") : QString(40000, QLatin1Char('d'));
        if (secret) {
            field->setEchoMode(QLineEdit::Password);
            showStoredSecret(static_cast<SecretLineEdit*>(field), stored);
        } else {
            showStoredText(field, stored);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Backspace);
        const QString edited = field->text();
        const auto pick = [&](const char* entry) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(field, &request);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            QAction* action = menu->findChild<QAction*>(QLatin1String(entry));
            QVERIFY(action && action->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            QTRY_VERIFY(!QApplication::activePopupWidget());
        };
        pick("edit-undo");
        QVERIFY(field->text() == stored);
        pick("edit-redo");
        QVERIFY(field->text() == edited);
    }

    // That a key replaces a kept text is told on the field before the key
    // and after it, to the eye and to a screen reader, with the way back.
    void replacementToldOnTheField()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->resize(600, field->sizeHint().height());
        const QString stored(40000, QLatin1Char('d'));
        showStoredText(field, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto description = [&] { return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description); };
        QVERIFY(description().contains(QStringLiteral("replaces the whole text")));
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QVERIFY2(noteOn(field) && noteOn(field)->text().contains(QStringLiteral("typing replaces")), qPrintable(noteOn(field) ? noteOn(field)->text() : QStringLiteral("none")));
        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(field->text(), QStringLiteral("x"));
        QVERIFY(noteOn(field) && noteOn(field)->text().contains(QStringLiteral("replaced")));
        QVERIFY(description().contains(QLocale().toString(stored.size())) && description().contains(QStringLiteral("Undo")));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(keepsLongStoredText(field));
        QVERIFY(noteOn(field) && noteOn(field)->text().contains(QStringLiteral("typing replaces")));
    }

    // The notes stand where they are read at any font size: the line edit's
    // a blank's width right of the kept text's length, the editor's at the
    // top of its text area, in view where a page shows only the editor's
    // top (a scroll area at 14 pt on a small screen).
    void notesStandApart_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("12 pt") << 12;
        QTest::newRow("14 pt") << 14;
    }
    void notesStandApart()
    {
        QFETCH(int, pointSize);
        const fonttest::PointSizeScope font(pointSize);
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setGeometry(10, 10, 480, field->sizeHint().height());
        showStoredText(field, QString(40011, QLatin1Char('d')));
        auto* area = new QScrollArea(&window);
        area->setGeometry(10, 60, 480, 120);
        auto* editor = new QTextEdit;
        editor->setMinimumSize(440, 600);
        area->setWidget(editor);
        QString message;
        while (message.size() <= kLongestEditedPlainText)
            message += QStringLiteral("Worte mit Leerzeichen ");
        showStoredPlainText(editor, message);
        window.resize(500, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        QLabel* start = startLabel(field);
        QLabel* note = noteOn(field);
        QVERIFY(start && note);
        const int lengthEnd = start->x() + QFontMetrics(start->font()).horizontalAdvance(start->text());
        const QFontMetrics noteMetrics(note->font());
        const int noteStart = note->alignment() & Qt::AlignRight
                                  ? note->x() + note->width() - noteMetrics.horizontalAdvance(note->text())
                                  : note->x();
        QVERIFY2(noteStart - lengthEnd >= noteMetrics.horizontalAdvance(QLatin1Char(' ')),
                 qPrintable(QStringLiteral("%1 to %2").arg(lengthEnd).arg(noteStart)));

        QLabel* editorNote = noteOn(editor);
        QVERIFY(editorNote);
        const QRect shown(editor->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
        QVERIFY2(shown.contains(editorNote->geometry()), qPrintable(QStringLiteral("note at %1").arg(editorNote->y())));
        QVERIFY(editor->viewport()->geometry().contains(editorNote->geometry()));
    }

    // A character the form's limit does not take is refused with a word on
    // the field; the word goes with the next change.
    void typedPastTheLimitRefusedWithAWord()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setMaxLength(256);
        field->resize(400, field->sizeHint().height());
        const QString stored(256, QLatin1Char('a'));
        showStoredText(field, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!noteOn(field));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(field->text(), stored);
        QVERIFY(noteOn(field) && noteOn(field)->text().contains(QLocale().toString(256)));
        QVERIFY(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description).contains(QLocale().toString(256)));
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!noteOn(field));
        QVERIFY(field->accessibleDescription().isEmpty());
    }

    // What the form's limit drops of a paste, however it comes (a key, the
    // menu, a drop, a middle-click, an input method), is told on the field
    // as a typed character is.
    void pastePastTheLimitToldOnTheField_data()
    {
        QTest::addColumn<QString>("source");
        for (const char* name : {"Ctrl+V (Paste)", "menu Paste", "drop", "middle-click", "input method"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void pastePastTheLimitToldOnTheField()
    {
        QFETCH(QString, source);
        editsources::Source change;
        for (const editsources::Source& each : editsources::sources(false)) {
            if (each.name == source)
                change = each;
        }
        QVERIFY(change.act);
        if (!change.takes)
            QSKIP("the platform has no selection to paste");
        editsources::fillClipboards();
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setMaxLength(256);
        field->resize(400, field->sizeHint().height());
        const QString stored(254, QLatin1Char('a'));
        showStoredText(field, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QVERIFY(change.act({field, field}));
        QCOMPARE(field->text().size(), 256);
        QCOMPARE(field->text().count(QLatin1Char('a')), stored.size());
        QVERIFY2(noteOn(field) && noteOn(field)->text().contains(QLocale().toString(256)),
                 qPrintable(noteOn(field) ? noteOn(field)->text() : QStringLiteral("none")));
        const QString description = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
        QVERIFY(description.contains(QLocale().toString(256)));
        QApplication::clipboard()->clear();
    }

    // A message editor gives back the characters it was given where nobody
    // edited them: a no-break space, a line and a paragraph separator and a
    // CR LF, which it reads back as a blank and line breaks; a key typed at
    // the start, between them or at the end changes only where it is typed,
    // and Undo and Redo give back the same characters.
    void editorGivesBackTheGivenCharacters_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("before"); // where the key goes: before this; empty: a key and Backspace at the end
        for (const bool plain : {true, false}) {
            const char* editor = plain ? "plain" : "rich";
            QTest::addRow("%s, a key and Backspace", editor) << plain << QString();
            QTest::addRow("%s, a key at the start", editor) << plain << QStringLiteral("Nur");
            QTest::addRow("%s, a key between them", editor) << plain << QStringLiteral("gte.");
            QTest::addRow("%s, a key after them", editor) << plain << QStringLiteral("de\u00a0.");
            QTest::addRow("%s, a key at the end", editor) << plain << QStringLiteral("<end>");
        }
    }
    void editorGivesBackTheGivenCharacters()
    {
        QFETCH(bool, plain);
        QFETCH(QString, before);
        QWidget window;
        QAbstractScrollArea* editor = plain ? static_cast<QAbstractScrollArea*>(new QPlainTextEdit(&window))
                                            : new QTextEdit(&window);
        editor->resize(400, 200);
        const QString given =
            QStringLiteral("Nur\u00a0f\u00fcr Befugte.\r\nZweite\u00a0Zeile\u2028Dritte\u2029Absatz\r\nEnde\u00a0.");
        showStoredPlainText(editor, given);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(storedPlainText(editor), given);
        editor->setFocus();
        if (before.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_X);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QCOMPARE(storedPlainText(editor), given);
            return;
        }
        // The caret before `before`: as many steps as the editor reads
        // characters up to it (a CR LF is one line break).
        const int at = before == QLatin1String("<end>") ? given.size() : given.indexOf(before);
        QVERIFY(at >= 0);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < at - given.leftRef(at).count(QLatin1String("\r\n")); ++i)
            QTest::keyClick(editor, Qt::Key_Right);
        QTest::keyClick(editor, Qt::Key_X);
        QString typed = given;
        typed.insert(at, QLatin1Char('x'));
        QCOMPARE(storedPlainText(editor), typed);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedPlainText(editor), given);
        QTest::keySequence(editor, QKeySequence(QKeySequence::Redo));
        QCOMPARE(storedPlainText(editor), typed);
    }

    // A kept message replaced by a key comes back whole with Undo, its owner
    // told; Redo replaces it again. While kept, a screen reader is told the
    // editor takes typing.
    void keptMessageUndone_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << true;
        QTest::newRow("rich") << false;
    }
    void keptMessageUndone()
    {
        QFETCH(bool, plain);
        QWidget window;
        QAbstractScrollArea* editor = plain ? static_cast<QAbstractScrollArea*>(new QPlainTextEdit(&window))
                                            : new QTextEdit(&window);
        editor->resize(400, 200);
        QString stored;
        while (stored.size() < kLongestEditedPlainText + 1)
            stored += QStringLiteral("Worte mit Leerzeichen ");
        showStoredPlainText(editor, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(keepsLongStoredPlainText(editor));
        QVERIFY(!QAccessible::queryAccessibleInterface(editor)->state().readOnly);
        QVERIFY(noteOn(editor) && noteOn(editor)->text().contains(QStringLiteral("typing replaces")));
        int told = 0;
        QString read;
        const auto tell = [&] {
            ++told;
            read = storedPlainText(editor);
        };
        if (plain)
            connect(static_cast<QPlainTextEdit*>(editor), &QPlainTextEdit::textChanged, tell);
        else
            connect(static_cast<QTextEdit*>(editor), &QTextEdit::textChanged, tell);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_X);
        QCOMPARE(read, QStringLiteral("x"));
        QVERIFY(noteOn(editor) && noteOn(editor)->text().contains(QStringLiteral("replaced")));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(keepsLongStoredPlainText(editor));
        QVERIFY(read == stored);
        QVERIFY(storedPlainText(editor) == stored);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!keepsLongStoredPlainText(editor));
        QCOMPARE(read, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(storedPlainText(editor) == stored);
    }

    // Every field kind against every way the toolkit offers to change a
    // field's content on this platform (each editing key binding, each menu
    // entry that edits, a middle-click, a drop, an input method), each
    // followed by Undo and Redo. A kept text is replaced by what the change
    // adds and by nothing else (never by what the field shows in its
    // place); the owner learns of each change; Undo gives back exactly the
    // stored text, kept again, and Redo the change. An edit in place keeps
    // every character the change did not touch.
    void everySourceOfChange_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("source");
        const Kind kinds[] = {Kind::KeptText, Kind::Secret, Kind::KeptMessage, Kind::KeptPlainMessage,
                              Kind::MessageInLines};
        for (const Kind kind : kinds) {
            const bool multiLine = kind != Kind::KeptText && kind != Kind::Secret;
            const QVector<editsources::Source> all = sources(multiLine);
            for (int i = 0; i < all.size(); ++i)
                QTest::addRow("%s, %s", kindName(kind), qPrintable(all.at(i).name)) << kind << i;
        }
    }
    void everySourceOfChange()
    {
        QFETCH(Kind, kind);
        QFETCH(int, source);
        KindField subject(kind);
        const editsources::Source change = sources(subject.editor != nullptr).at(source);
        editsources::fillClipboards();
        subject.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&subject.window));
        QApplication::setActiveWindow(&subject.window);
        QVERIFY(subject.text() == subject.stored);
        QCOMPARE(subject.keeps(), subject.kept());

        subject.placeCaret(change.selects);
        const bool offered = change.act(subject.field());
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        const QString after = subject.text();
        // A field that gives none of its text away cuts none of it, one that
        // shows none of it has none selected by keys; where the platform has
        // no selection a middle-click pastes nothing.
        const bool mustChange = change.takes && !(change.cuts && !subject.givesTextAway())
                                && !(change.selects && subject.kind == Kind::KeptText);
        if (!mustChange && after == subject.stored) {
            QVERIFY(subject.told == subject.stored);
            QCOMPARE(subject.keeps(), subject.kept());
            return;
        }
        QVERIFY2(offered, "the field offers no way to make the change");
        QVERIFY2(after != subject.stored, "the change was not made");
        QVERIFY2(subject.told == after, qPrintable(subject.told.left(200)));
        QVERIFY(!subject.keeps());
        if (subject.kept()) {
            QCOMPARE(after, change.adds);
        } else if (subject.kind == Kind::MessageInLines) {
            // Only where the change was: what it added, and none of the
            // given characters the editor reads back as others rewritten.
            const QPair<int, int> ends = sharedEnds(after, subject.stored);
            QVERIFY2(after.size() - ends.first - ends.second <= change.adds.size() + 1,
                     qPrintable(after.mid(ends.first, 80)));
        }

        const QKeySequence undoKeys(QKeySequence::Undo);
        const QKeySequence redoKeys(QKeySequence::Redo);
        QWidget* keys = subject.field().keys;
        QTest::keySequence(keys, undoKeys);
        QVERIFY(subject.text() == subject.stored);
        QVERIFY(subject.told == subject.stored);
        QCOMPARE(subject.keeps(), subject.kept());
        QTest::keySequence(keys, redoKeys);
        QVERIFY(subject.text() == after);
        QVERIFY(subject.told == after);
        // The menu's one Undo and one Redo do as their keys.
        const QStringList entries = editsources::menuEntryTexts(keys);
        const auto entriesReading = [&](const QString& start) {
            return std::count_if(entries.begin(), entries.end(), [&](const QString& e) { return e.startsWith(start); });
        };
        QCOMPARE(entriesReading(QStringLiteral("Undo")), 1);
        QCOMPARE(entriesReading(QStringLiteral("Redo")), 1);
        QVERIFY(editsources::chooseMenuEntry(keys, "edit-undo"));
        QVERIFY(subject.text() == subject.stored);
        QCOMPARE(subject.keeps(), subject.kept());
        QVERIFY(editsources::chooseMenuEntry(keys, "edit-redo"));
        QVERIFY(subject.text() == after);
        QApplication::clipboard()->clear();
    }
};

QTEST_MAIN(StoredTextTest)
#include "tst_storedtext.moc"
