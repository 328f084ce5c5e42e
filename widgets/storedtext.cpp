#include "storedtext.h"

#include "secretlineedit.h"

#include "SecretText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

namespace veltrano::gui {

namespace {

constexpr char kKeeperName[] = "quorvane-long-stored-text";
// The field's own limit for typed text, as its form set it.
constexpr char kFormLimit[] = "quorvane-form-limit";
// The characters of a long text its field shows: more than the widest field
// holds.
constexpr int kShownStart = 400;
// The dots a long secret shows while hidden: as many whatever its length.
constexpr int kShownDots = 8;

QString translated(const char* text)
{
    return QCoreApplication::translate("StoredText", text);
}

// The start of a long text as one line of plain text: control characters
// and line breaks show as blanks, as a field shows them.
QString shownStart(const QString& text)
{
    QString start = text.left(kShownStart);
    if (!start.isEmpty() && start.at(start.size() - 1).isHighSurrogate())
        start.chop(1);
    for (QChar& c : start) {
        const ushort code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029 || code == 0xfffc)
            c = QLatin1Char(' ');
    }
    return start;
}

// Whether a key press edits a field's text: a character typed, Backspace,
// Delete, a paste or a cut.
bool editsText(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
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

// Keeps a long stored text in its field: the field holds the text but draws
// nothing of it (NoEcho: no layout of megabytes) and takes no edit in place;
// a label over it shows the text's start and length. Gives the field its own
// ways back when the text is typed over or replaced.
//
// A secret shows a few dots and its length while hidden (dots for every
// character would say as much), and its start only while shown in clear.
// Every copy of it the keeper made or held is wiped when it lets go.
class LongStoredText : public QObject
{
public:
    LongStoredText(QLineEdit* edit, const QString& text, bool secret)
        : QObject(edit)
        , m_edit(edit)
        , m_secret(secret)
        , m_clear(edit->echoMode() == QLineEdit::Normal)
        , m_echoMode(edit->echoMode())
        , m_readOnly(edit->isReadOnly())
        , m_maxLength(formLimit(edit))
        , m_toolTip(edit->toolTip())
        , m_description(edit->accessibleDescription())
    {
        setObjectName(QLatin1String(kKeeperName));
        // Nothing is drawn, nor laid out, of what the field holds.
        edit->setEchoMode(QLineEdit::NoEcho);
        edit->setReadOnly(true);
        m_start = new QLabel(edit);
        m_start->setTextFormat(Qt::PlainText);
        m_start->setWordWrap(false);
        m_start->setFocusPolicy(Qt::NoFocus);
        m_start->setAttribute(Qt::WA_TransparentForMouseEvents);
        hold(text);
        edit->installEventFilter(this);
        renewAccessible(edit);
        // A text set by other means replaces the kept one.
        m_watch = connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_edit->text().constData() != m_text.constData())
                restore(m_edit->text());
        });
        m_start->show();
    }

    static LongStoredText* of(const QLineEdit* edit)
    {
        return static_cast<LongStoredText*>(
            edit->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    }

    // Keeps `text` (longer than kLongestEditedText) in the field.
    void hold(const QString& text)
    {
        QString before;
        before.swap(m_text);
        m_text = text;
        // Never shortened while a text is kept: the field would cut it.
        m_edit->setMaxLength(qMax(m_edit->maxLength(), text.size()));
        m_edit->setText(m_text);
        forget(before);
        m_note = m_secret ? translated("This stored secret has %L1 characters, more than the field edits; the field "
                                       "shows it as dots, or its start when shown. Left alone, it is kept as stored. "
                                       "Typing in the field replaces the whole secret.")
                                .arg(text.size())
                          : translated("This stored text has %L1 characters, more than the field edits; the field "
                                       "shows the start of it. Left alone, it is kept as stored. Typing in the field "
                                       "replaces the whole text.")
                                .arg(text.size());
        m_edit->setToolTip(m_note);
        m_edit->setAccessibleDescription(m_note);
        takeStart();
        showStart();
        QAccessibleEvent changed(m_edit, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }

    // What the field shows, as a screen reader reads it: the text's start
    // (a hidden secret's dots) and its length.
    QString shown() const { return shownHead() + lengthNote(); }
    const QString& note() const { return m_note; }
    // Whether typing replaces the text (the field was editable).
    bool takesTyping() const { return !m_readOnly; }
    // Whether the field shows dots in place of the text.
    bool masked() const { return m_secret && !m_clear; }
    bool secret() const { return m_secret; }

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

    // Gives the field its own ways back, showing `text` (a short one: it is
    // laid out).
    void restore(const QString& text)
    {
        QObject::disconnect(m_watch);
        m_edit->removeEventFilter(this);
        setObjectName(QString());
        if (m_start) {
            QString drawn = m_start->text();
            delete m_start;
            forget(drawn);
        }
        forget(m_startText);
        if (m_edit->toolTip() == m_note)
            m_edit->setToolTip(m_toolTip);
        if (m_edit->accessibleDescription() == m_note)
            m_edit->setAccessibleDescription(m_description);
        // Set while nothing is drawn; then the field's limit, never below
        // what it holds.
        m_edit->setText(text);
        m_edit->setMaxLength(qMax(m_maxLength, text.size()));
        m_edit->setReadOnly(m_readOnly);
        m_edit->setEchoMode(m_echoMode);
        forget(m_text);
        renewAccessible(m_edit);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // Typing replaces the whole text: the field empties and takes the
            // key as any field does.
            if (!m_readOnly && m_edit->isEnabled() && editsText(static_cast<QKeyEvent*>(event)))
                restore(QString());
            break;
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
    // The label over the field's text area, in the field's text colour,
    // showing as much of the start as fits and the text's length.
    void showStart()
    {
        if (!m_start)
            return;
        QStyleOptionFrame option;
        option.initFrom(m_edit);
        option.rect = m_edit->rect();
        option.lineWidth = m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        QRect area = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
        // The margins a field keeps around its text.
        area = area.marginsRemoved(m_edit->textMargins()).adjusted(2, 1, -2, -1);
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
        m_start->setText(metrics.elidedText(shownHead(), Qt::ElideRight, room) + length);
        forget(drawn);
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
            m_startText = shownStart(m_text);
    }

    // Lets go of a copy of the kept text, wiped if it is a secret's (by the
    // last of its holders).
    void forget(QString& text) const
    {
        if (m_secret)
            veltrano::data::wipeSecret(text);
        else
            text = QString();
    }

    QString lengthNote() const { return translated(" (%L1 characters)").arg(m_text.size()); }

    QLineEdit* m_edit;
    const bool m_secret;
    bool m_clear;
    QString m_text;
    QString m_startText;
    QString m_note;
    QPointer<QLabel> m_start;
    QMetaObject::Connection m_watch;
    QLineEdit::EchoMode m_echoMode;
    const bool m_readOnly;
    const int m_maxLength;
    const QString m_toolTip;
    const QString m_description;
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
        const LongStoredText* kept = keeper();
        state.editable = kept && kept->takesTyping();
        state.readOnly = !state.editable;
        state.passwordEdit = kept && kept->masked();
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        const LongStoredText* kept = keeper();
        switch (t) {
        case QAccessible::Value:
            return kept ? kept->shown() : QString();
        case QAccessible::Description: {
            const QString own = widget()->accessibleDescription();
            return own.isEmpty() && kept ? kept->note() : own;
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
    const LongStoredText* keeper() const { return LongStoredText::of(static_cast<QLineEdit*>(widget())); }
};

void renewAccessible(QLineEdit* edit)
{
    const bool keeps = LongStoredText::of(edit) != nullptr;
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(edit);
    if (current && (dynamic_cast<LongStoredTextAccessible*>(current) != nullptr) != keeps)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

} // namespace

QAccessibleInterface* longStoredTextAccessible(QLineEdit* edit)
{
    if (!LongStoredText::of(edit))
        return nullptr;
    return new LongStoredTextAccessible(edit);
}

void showStoredSecret(SecretLineEdit* edit, const QString& text)
{
    const int limit = formLimit(edit);
    LongStoredText* kept = LongStoredText::of(edit);
    if (text.size() > kLongestEditedText) {
        if (kept) {
            kept->hold(text);
            return;
        }
        // What the field held and drew, wiped once the field lets go.
        QString held = edit->text();
        QString drawn = edit->displayText();
        new LongStoredText(edit, text, true);
        veltrano::data::wipeSecret(held);
        veltrano::data::wipeSecret(drawn);
        return;
    }
    if (kept)
        kept->restore(QString());
    // Raised before the secret is shown, so that the field never cuts (and
    // copies) one it holds; then back to the form's limit unless the secret
    // is longer.
    edit->setMaxLength(qMax(edit->maxLength(), text.size()));
    edit->showSecret(text);
    edit->setMaxLength(qMax(limit, text.size()));
}

void showStoredText(QLineEdit* edit, const QString& text)
{
    const int limit = formLimit(edit);
    LongStoredText* kept = LongStoredText::of(edit);
    if (text.size() > kLongestEditedText) {
        if (kept)
            kept->hold(text);
        else
            // A field showing dots keeps a secret.
            new LongStoredText(edit, text, edit->echoMode() != QLineEdit::Normal);
        return;
    }
    if (kept)
        kept->restore(text);
    // Raised before the text is set, so that it is never cut; then back to
    // the form's limit unless the text is longer.
    edit->setMaxLength(qMax(edit->maxLength(), text.size()));
    edit->setText(text);
    edit->setMaxLength(qMax(limit, text.size()));
}

bool keepsLongStoredText(const QLineEdit* edit)
{
    return LongStoredText::of(edit) != nullptr;
}

bool showKeptSecretInClear(QLineEdit* edit, bool clear)
{
    LongStoredText* kept = LongStoredText::of(edit);
    if (!kept || !kept->secret())
        return false;
    kept->setClear(clear);
    return true;
}

void releaseLongStoredText(QLineEdit* edit)
{
    if (LongStoredText* kept = LongStoredText::of(edit))
        kept->restore(QString());
}

} // namespace veltrano::gui
