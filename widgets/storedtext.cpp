#include "storedtext.h"

#include "QDataDisplay.h"
#include "SecretText.h"
#include "storedtextkeeper.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVector>

namespace veltrano::gui {

namespace {

// The field's own limit for typed text, as its form set it.
constexpr char kFormLimit[] = "quorvane-form-limit";
// The characters of a long text its field shows: more than the widest field
// holds.
constexpr int kShownStart = 400;
// The dots a long secret shows while hidden: as many whatever its length.
constexpr int kShownDots = 8;

QString lineTranslated(const char* text)
{
    return QCoreApplication::translate("StoredText", text);
}

// The start of a long text as one line of plain text: control characters
// and line breaks show as blanks, as a field shows them.
QString shownStart(const QString& text)
{
    QString start = veltrano::data::textStart(text, kShownStart);
    for (QChar& c : start) {
        const ushort code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029 || code == 0xfffc)
            c = QLatin1Char(' ');
    }
    return start;
}

// The limit the field's form sets for typed text, noted on the first stored
// text shown in it (the field's limit is raised to hold longer ones).
int formLimit(QLineEdit* edit)
{
    const QVariant noted = edit->property(kFormLimit);
    if (noted.isValid())
        return noted.toInt();
    edit->setProperty(kFormLimit, edit->maxLength());
    return edit->maxLength();
}

// Drops the accessible interface a screen reader has of `edit`, so that the
// next one asked for reads the field as it now stands.
void renewAccessible(QLineEdit* edit);

// The keeper of a line edit's stored text (storedtextkeeper.h).
//
// Its undo history holds what the field held before each edit, newest
// last; Undo puts the newest back, Redo what Undo took away. A text too
// long to lay out is held by the keeper and shown by its start: the field
// holds it but draws nothing of it (NoEcho: no layout of megabytes) and
// takes no edit in place; a label over it shows the text's start and
// length. A secret shows a few dots and its length while hidden (dots for
// every character would say as much), and its start only while shown in
// clear. Every copy of a secret the keeper made or held is wiped when it
// lets go.
class StoredLineText : public StoredTextKeeper
{
public:
    StoredLineText(QLineEdit* edit)
        : StoredTextKeeper(edit, {edit})
        , m_edit(edit)
        , m_ownMargins(edit->textMargins())
    {
        m_last = edit->text();
        connect(edit, &QLineEdit::textChanged, this, &StoredLineText::changed);
        connect(edit, &QLineEdit::textEdited, this, &StoredLineText::edited);
    }

    // Goes with its field (whose text is gone by then).
    ~StoredLineText() override
    {
        forgetAll(m_undo);
        forgetAll(m_redo);
        forget(m_previous);
        forget(m_last);
        forget(m_kept);
    }

    static StoredLineText* of(const QLineEdit* edit) { return dynamic_cast<StoredLineText*>(keeperOf(edit)); }
    static StoredLineText* on(QLineEdit* edit)
    {
        StoredLineText* keeper = of(edit);
        return keeper ? keeper : new StoredLineText(edit);
    }

    // Shows a stored text; the undo history starts anew.
    void show(const QString& text, bool secret)
    {
        const int limit = formLimit(m_edit);
        forgetHistory();
        m_secret = secret || (m_keeping ? m_echoMode : m_edit->echoMode()) != QLineEdit::Normal;
        m_applying = true;
        if (text.size() > kLongestEditedText) {
            keep(text);
        } else {
            if (m_keeping)
                leaveKept(text);
            // Raised before the text is set, so that it is never cut (nor a
            // secret copied); then back to the form's limit unless the text
            // is longer.
            m_edit->setMaxLength(qMax(m_edit->maxLength(), text.size()));
            setFieldText(text);
            m_edit->setMaxLength(qMax(limit, text.size()));
        }
        m_applying = false;
        m_edit->setModified(false);
        noteLast();
        updateNotes();
    }

    // Lets go of the kept text and of the history, and of the field's text:
    // its owner replaces it next, perhaps with the field's signals blocked,
    // and wipes it as the last of its holders. What the field holds then is
    // noted when the field is next used.
    void release()
    {
        forgetHistory();
        if (m_keeping) {
            m_applying = true;
            leaveKept(QString());
            m_applying = false;
        }
        forget(m_previous);
        forget(m_last);
        updateNotes();
    }

    bool keeps() const { return m_keeping; }
    bool secret() const { return m_secret; }
    // Whether the field shows dots in place of the kept text.
    bool masked() const { return m_secret && !m_clear; }
    // Whether typing replaces the kept text (the field was editable).
    bool keptTakesTyping() const { return !m_ownReadOnly; }
    const QString& keptNote() const { return m_keptNote; }

    // What the field shows of a kept text, as a screen reader reads it: the
    // text's start (a hidden secret's dots) and its length.
    QString shown() const { return shownHead() + lengthNote(); }

    // Shows a kept secret's start in clear, or its dots; the field shows it
    // so too once it is typed over.
    void setClear(bool clear)
    {
        m_clear = clear;
        m_echoMode = clear ? QLineEdit::Normal : QLineEdit::Password;
        takeStart();
        showStart();
        QAccessibleEvent changed(m_edit, QAccessible::ValueChanged);
        QAccessible::updateAccessibility(&changed);
        renewAccessible(m_edit);
    }

    bool canUndo() const override { return !m_undo.isEmpty(); }
    bool canRedo() const override { return !m_redo.isEmpty(); }

    void undo() override
    {
        catchUp();
        if (m_undo.isEmpty())
            return;
        m_redo.append(current());
        apply(m_undo.takeLast());
    }

    void redo() override
    {
        catchUp();
        if (m_redo.isEmpty())
            return;
        m_undo.append(current());
        apply(m_redo.takeLast());
    }

protected:
    bool takesTyping() const override
    {
        return m_edit->isEnabled() && !(m_keeping ? m_ownReadOnly : m_edit->isReadOnly());
    }

    QMenu* standardMenu() override
    {
        catchUp();
        return m_edit->createStandardContextMenu();
    }

    bool keyPressed(QKeyEvent* key) override
    {
        if (m_inKey || !takesTyping() || keyEffect(key, false) != KeyEffect::Edits)
            return false;
        catchUp();
        if (m_keeping) {
            // Typing replaces the whole text: the field empties and takes
            // the key as any field does; Undo gives the text back.
            QString kept = m_kept;
            m_replacing = true;
            m_applying = true;
            leaveKept(QString());
            m_applying = false;
            m_inKey = true;
            QCoreApplication::sendEvent(m_edit, key);
            m_inKey = false;
            m_replacing = false;
            noteLast();
            m_undo.append(kept);
            forgetAll(m_redo);
            forget(kept);
            updateNotes();
            return true;
        }
        // What the field's limit drops is told, not dropped silently (a
        // field with a mask takes its own characters).
        if (!m_edit->inputMask().isEmpty())
            return false;
        const int kept = m_edit->text().size() - m_edit->selectedText().size();
        int added = 0;
        if (key->matches(QKeySequence::Paste))
            added = QGuiApplication::clipboard()->text().size();
        else if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
            added = key->text().size();
        if (added > 0 && kept + added > m_edit->maxLength()) {
            const int limit = qMax(formLimit(m_edit), kept);
            // Told once the field took what it takes (of a paste).
            m_inKey = true;
            QCoreApplication::sendEvent(m_edit, key);
            m_inKey = false;
            tellRefusal(lineTranslated("at most %L1 characters").arg(limit),
                        lineTranslated("This field takes at most %L1 characters; what was typed past them was not "
                                       "added.")
                            .arg(limit));
            return true;
        }
        return false;
    }

    void placeNote(QLabel* note) override
    {
        if (!note) {
            m_edit->setTextMargins(m_ownMargins);
            showStart();
            return;
        }
        m_edit->setTextMargins(m_ownMargins);
        const QRect area = textArea();
        const QFontMetrics metrics(note->font());
        const QString text = this->note();
        const int width = qMin(metrics.horizontalAdvance(text) + 10, qMax(0, area.width() / 3));
        note->setText(metrics.elidedText(text, Qt::ElideRight, qMax(0, width - 4)));
        note->setGeometry(area.right() - width + 1, area.top(), width, area.height());
        m_edit->setTextMargins(m_ownMargins.left(), m_ownMargins.top(), m_ownMargins.right() + width,
                               m_ownMargins.bottom());
        showStart();
    }

    bool otherEvent(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::ContentsRectChange:
            showStart();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // What the field holds now, as the history keeps it.
    QString current() const { return m_keeping ? m_kept : m_edit->text(); }

    // Puts a text from the history into the field; its owner learns of it as
    // of any change.
    void apply(const QString& text)
    {
        m_applying = true;
        if (text.size() > kLongestEditedText) {
            keep(text);
        } else if (m_keeping) {
            leaveKept(text);
        } else {
            m_edit->setMaxLength(qMax(m_edit->maxLength(), text.size()));
            setFieldText(text);
        }
        m_applying = false;
        // What Undo gave back is the administrator's, as what they typed.
        m_edit->setModified(true);
        noteLast();
        updateNotes();
    }

    // A secret's field takes a copy of its own, and what it held and drew
    // is wiped.
    void setFieldText(const QString& text)
    {
        if (!m_secret) {
            m_edit->setText(text);
            return;
        }
        QString held = m_edit->text();
        QString drawn = m_edit->displayText();
        m_edit->setText(text.isEmpty() ? QString() : QString(text.constData(), text.size()));
        veltrano::data::wipeSecret(held);
        veltrano::data::wipeSecret(drawn);
    }

    void changed(const QString& text)
    {
        if (m_keeping && !m_applying && text.constData() != m_kept.constData()) {
            // A text set by other means replaces the kept one.
            forgetHistory();
            m_applying = true;
            leaveKept(m_edit->text());
            m_applying = false;
            noteLast();
            updateNotes();
        } else if (!m_applying && !m_replacing && !m_edit->isModified()) {
            // Set by code: the history goes, as the field's own does.
            forgetHistory();
            updateNotes();
        }
        if (text.constData() != m_last.constData()) {
            forget(m_previous);
            m_previous = m_last;
            m_last = text;
        }
        dropRefusal();
    }

    // Told before or after the change itself, as the field does.
    void edited(const QString& text)
    {
        if (m_applying || m_replacing)
            return;
        m_undo.append(text.constData() == m_last.constData() ? m_previous : m_last);
        forgetAll(m_redo);
        updateNotes();
    }

    // A text set while the field's signals were blocked (at the end of a
    // session) is not seen when it comes: it is when the field is next
    // used, and the history goes with what the field no longer holds.
    void catchUp()
    {
        if (m_keeping ? m_edit->text().constData() == m_kept.constData() : m_edit->text() == m_last)
            return;
        forgetHistory();
        if (m_keeping) {
            m_applying = true;
            leaveKept(m_edit->text());
            m_applying = false;
        }
        forget(m_last);
        m_last = m_edit->text();
        updateNotes();
    }

    // Keeps `text` (longer than kLongestEditedText) in the field.
    void keep(const QString& text)
    {
        if (!m_keeping) {
            m_keeping = true;
            m_echoMode = m_edit->echoMode();
            m_clear = m_echoMode == QLineEdit::Normal;
            m_ownReadOnly = m_edit->isReadOnly();
            // What the field held and drew, wiped once the field lets go.
            QString held = m_edit->text();
            QString drawn = m_edit->displayText();
            // Nothing is drawn, nor laid out, of what the field holds.
            m_edit->setEchoMode(QLineEdit::NoEcho);
            m_edit->setReadOnly(true);
            m_start = new QLabel(m_edit);
            m_start->setObjectName(QStringLiteral("quorvane-stored-text-start"));
            m_start->setTextFormat(Qt::PlainText);
            m_start->setWordWrap(false);
            m_start->setFocusPolicy(Qt::NoFocus);
            m_start->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (m_secret) {
                veltrano::data::wipeSecret(held);
                veltrano::data::wipeSecret(drawn);
            }
            m_start->show();
        }
        QString before;
        before.swap(m_kept);
        m_kept = text;
        // Never shortened while a text is kept: the field would cut it.
        m_edit->setMaxLength(qMax(m_edit->maxLength(), text.size()));
        m_edit->setText(m_kept);
        forget(before);
        m_keptNote = m_secret ? lineTranslated("This stored secret has %L1 characters, more than the field edits; "
                                               "the field shows it as dots, or its start when shown. Left alone, it "
                                               "is kept as stored. Typing in the field replaces the whole secret.")
                                    .arg(text.size())
                              : lineTranslated("This stored text has %L1 characters, more than the field edits; the "
                                               "field shows the start of it. Left alone, it is kept as stored. Typing "
                                               "in the field replaces the whole text.")
                                    .arg(text.size());
        coverToolTip(m_keptNote);
        takeStart();
        showStart();
        renewAccessible(m_edit);
    }

    // Gives the field its own ways back, showing `text` (a short one: it is
    // laid out).
    void leaveKept(const QString& text)
    {
        m_keeping = false;
        if (m_start) {
            QString drawn = m_start->text();
            delete m_start;
            forget(drawn);
        }
        forget(m_startText);
        uncoverToolTip();
        // Set while nothing is drawn; then the field's limit, never below
        // what it holds.
        setFieldText(text);
        m_edit->setMaxLength(qMax(formLimit(m_edit), text.size()));
        m_edit->setReadOnly(m_ownReadOnly);
        m_edit->setEchoMode(m_echoMode);
        forget(m_kept);
        m_keptNote.clear();
        renewAccessible(m_edit);
    }

    // The note on the field: that typing replaces a kept text, or that a
    // kept text was replaced and Undo gives it back.
    void updateNotes()
    {
        if (m_keeping) {
            if (keptTakesTyping())
                setStandingNote(lineTranslated("typing replaces it"),
                                m_keptNote);
            else
                setStandingNote(QString(), m_keptNote);
            return;
        }
        int replaced = -1;
        for (const QString& before : qAsConst(m_undo)) {
            if (before.size() > kLongestEditedText)
                replaced = before.size();
        }
        if (replaced < 0) {
            setStandingNote(QString(), QString());
            return;
        }
        const QString undoKeys = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
        setStandingNote(lineTranslated("replaced; %1 gives it back").arg(undoKeys),
                        (m_secret ? lineTranslated("The stored secret of %L1 characters was replaced by what is typed; "
                                                   "Undo (%2) gives it back.")
                                  : lineTranslated("The stored text of %L1 characters was replaced by what is typed; "
                                                   "Undo (%2) gives it back."))
                            .arg(replaced)
                            .arg(undoKeys));
    }

    QRect textArea() const
    {
        QStyleOptionFrame option;
        option.initFrom(m_edit);
        option.rect = m_edit->rect();
        option.lineWidth =
            m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect area = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
        // The margins a field keeps around its text.
        return area.marginsRemoved(m_edit->textMargins()).adjusted(2, 1, -2, -1);
    }

    // The label over the field's text area, in the field's text colour,
    // showing as much of the start as fits and the text's length.
    void showStart()
    {
        if (!m_start)
            return;
        const QRect area = textArea();
        m_start->setGeometry(area);
        QPalette palette = m_edit->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Text));
        m_start->setPalette(palette);
        m_start->setFont(m_edit->font());
        const QFontMetrics metrics(m_edit->font());
        const QString length = lengthNote();
        const int room = qMax(0, area.width() - metrics.horizontalAdvance(length));
        QString drawn = m_start->text();
        m_start->setText(shownText(metrics, room, length));
        forget(drawn);
    }

    // What the label over the field shows: as much of the start as fits in
    // `room` (a hidden secret's dots), an ellipsis and `length`. Made in
    // one string, which the label shares and which is wiped when the label
    // lets go of it: a secret's start shown in clear leaves no copy of it
    // in a freed block, as eliding a text of its own would.
    QString shownText(const QFontMetrics& metrics, int room, const QString& length) const
    {
        if (masked()) {
            const QChar dot(m_edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_edit));
            return QString(kShownDots, dot) + length;
        }
        const QChar ellipsis(0x2026);
        const int startRoom = room - metrics.horizontalAdvance(ellipsis);
        // The most characters of the start that fit (widths measured on
        // the start itself, never on a part copied out of it).
        int fits = m_startText.size();
        if (metrics.horizontalAdvance(m_startText) > startRoom) {
            int low = 0;
            int high = m_startText.size() - 1;
            while (low < high) {
                const int middle = low + (high - low + 1) / 2;
                if (metrics.horizontalAdvance(m_startText, middle) <= startRoom)
                    low = middle;
                else
                    high = middle - 1;
            }
            fits = low;
            // Never half of a surrogate pair.
            if (fits > 0 && m_startText.at(fits - 1).isHighSurrogate())
                --fits;
        }
        QString text;
        text.reserve(fits + 1 + length.size());
        text.append(m_startText.constData(), fits);
        text.append(ellipsis);
        text.append(length);
        return text;
    }

    // The start the field shows (a hidden secret's dots), with an ellipsis.
    QString shownHead() const
    {
        if (masked()) {
            const QChar dot(m_edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_edit));
            return QString(kShownDots, dot);
        }
        return m_startText + QChar(0x2026);
    }

    // The start of the kept text, as the field shows it: none of a hidden
    // secret.
    void takeStart()
    {
        forget(m_startText);
        if (!masked())
            m_startText = shownStart(m_kept);
    }

    QString lengthNote() const { return lineTranslated(" (%L1 characters)").arg(m_kept.size()); }

    // Lets go of a copy of a text the field held, wiped if it is a secret's
    // (by the last of its holders).
    void forget(QString& text) const
    {
        if (m_secret)
            veltrano::data::wipeSecret(text);
        else
            text = QString();
    }

    void forgetAll(QVector<QString>& texts) const
    {
        for (QString& text : texts)
            forget(text);
        texts.clear();
    }

    void forgetHistory()
    {
        forgetAll(m_undo);
        forgetAll(m_redo);
        noteLast();
    }

    // What the field holds now, noted as its last text (its change signals
    // may have been blocked).
    void noteLast()
    {
        forget(m_previous);
        forget(m_last);
        m_last = m_edit->text();
    }

    QLineEdit* m_edit;
    const QMargins m_ownMargins;
    bool m_secret = false;
    // The history: what the field held before each edit, and what Undo took
    // back.
    QVector<QString> m_undo;
    QVector<QString> m_redo;
    // The field's text before its last change, and after it.
    QString m_previous;
    QString m_last;
    // The keeper changes the field: not an edit of the administrator's.
    bool m_applying = false;
    // A key replaces a kept text: one edit with what the key does.
    bool m_replacing = false;
    // The keeper hands a key on to the field.
    bool m_inKey = false;

    // A kept text and what the field was before it kept one.
    bool m_keeping = false;
    QString m_kept;
    QString m_startText;
    QString m_keptNote;
    QPointer<QLabel> m_start;
    bool m_clear = true;
    QLineEdit::EchoMode m_echoMode = QLineEdit::Normal;
    bool m_ownReadOnly = false;
};

// A field keeping a long stored text, as a screen reader reads it: the text
// field it is, with what it shows (the text's start and length) and why
// (its description), not the empty password field that a field drawing
// nothing would read as.
class LongStoredTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LongStoredTextAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const StoredLineText* kept = keeper();
        state.editable = kept && kept->keptTakesTyping();
        state.readOnly = !state.editable;
        state.passwordEdit = kept && kept->masked();
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        const StoredLineText* kept = keeper();
        switch (t) {
        case QAccessible::Value:
            return kept ? kept->shown() : QString();
        case QAccessible::Description: {
            const QString own = widget()->accessibleDescription();
            return own.isEmpty() && kept ? kept->keptNote() : own;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The text interface reads what the field shows.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = text(QAccessible::Value);
        if (startOffset < 0 || endOffset > all.size() || startOffset > endOffset)
            return QString();
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return text(QAccessible::Value).size(); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return QString();
    }

private:
    const StoredLineText* keeper() const
    {
        const StoredLineText* kept = StoredLineText::of(static_cast<QLineEdit*>(widget()));
        return kept && kept->keeps() ? kept : nullptr;
    }
};

void renewAccessible(QLineEdit* edit)
{
    const bool keeps = keepsLongStoredText(edit);
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(edit);
    if (current && (dynamic_cast<LongStoredTextAccessible*>(current) != nullptr) != keeps)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

} // namespace

QAccessibleInterface* longStoredTextAccessible(QLineEdit* edit)
{
    if (!keepsLongStoredText(edit))
        return nullptr;
    return new LongStoredTextAccessible(edit);
}

void showStoredText(QLineEdit* edit, const QString& text)
{
    StoredLineText::on(edit)->show(text, false);
}

void showStoredSecretText(QLineEdit* edit, const QString& text)
{
    StoredLineText::on(edit)->show(text, true);
}

bool keepsLongStoredText(const QLineEdit* edit)
{
    const StoredLineText* keeper = StoredLineText::of(edit);
    return keeper && keeper->keeps();
}

bool showKeptSecretInClear(QLineEdit* edit, bool clear)
{
    StoredLineText* keeper = StoredLineText::of(edit);
    if (!keeper || !keeper->keeps() || !keeper->secret())
        return false;
    keeper->setClear(clear);
    return true;
}

void releaseLongStoredText(QLineEdit* edit)
{
    if (StoredLineText* keeper = StoredLineText::of(edit))
        keeper->release();
}

} // namespace veltrano::gui
