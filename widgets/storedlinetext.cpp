#include "storedlinetext.h"

#include "QDataDisplay.h"
#include "SecretText.h"
#include "servertext.h"
#include "storedtextlengths.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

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

} // namespace

StoredLineText::StoredLineText(QLineEdit* edit)
    : StoredTextKeeper(edit, {edit})
    , m_edit(edit)
    , m_ownMargins(edit->textMargins())
{
    m_last = edit->text();
    connect(edit, &QLineEdit::textChanged, this, &StoredLineText::changed);
    connect(edit, &QLineEdit::textEdited, this, &StoredLineText::edited);
}

// Goes with its field (whose text is gone by then).
StoredLineText::~StoredLineText()
{
    forgetAll(m_undo);
    forgetAll(m_redo);
    forget(m_previous);
    forget(m_last);
    forget(m_kept);
    forget(m_stored);
}

StoredLineText* StoredLineText::of(const QLineEdit* edit)
{
    return qobject_cast<StoredLineText*>(keeperOf(edit));
}

StoredLineText* StoredLineText::on(QLineEdit* edit)
{
    StoredLineText* keeper = of(edit);
    return keeper ? keeper : new StoredLineText(edit);
}

void StoredLineText::show(const QString& text, bool secret)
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
        // secret copied); then back to the form's limit unless the text is
        // longer.
        m_edit->setMaxLength(qMax(m_edit->maxLength(), text.size()));
        setFieldText(text);
        m_edit->setMaxLength(qMax(limit, text.size()));
    }
    m_applying = false;
    m_edit->setModified(false);
    forget(m_stored);
    m_stored = text;
    noteLast();
    updateNotes();
}

void StoredLineText::release()
{
    // Its owner replaces the field's text next, perhaps with the field's
    // signals blocked, and wipes it as the last of its holders. What the
    // field holds then is noted when the field is next used.
    forgetHistory();
    if (m_keeping) {
        m_applying = true;
        leaveKept(QString());
        m_applying = false;
    }
    forget(m_previous);
    forget(m_last);
    forget(m_stored);
    updateNotes();
}

bool StoredLineText::holdsStoredText() const
{
    if (m_keeping)
        return m_kept.constData() == m_stored.constData() || m_kept == m_stored;
    return m_edit->text() == m_stored;
}

QString StoredLineText::shown() const
{
    return shownHead() + lengthNote();
}

void StoredLineText::setClear(bool clear)
{
    m_clear = clear;
    m_echoMode = clear ? QLineEdit::Normal : QLineEdit::Password;
    takeStart();
    showStart();
    QAccessibleEvent changed(m_edit, QAccessible::ValueChanged);
    QAccessible::updateAccessibility(&changed);
    renewAccessible();
}

QAccessibleInterface* StoredLineText::accessible(QLineEdit* edit)
{
    const StoredLineText* keeper = of(edit);
    if (!keeper || !keeper->keeps())
        return nullptr;
    return new LongStoredTextAccessible(edit);
}

void StoredLineText::renewAccessible()
{
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(m_edit);
    if (current && (dynamic_cast<LongStoredTextAccessible*>(current) != nullptr) != m_keeping)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

void StoredLineText::undo()
{
    catchUp();
    if (m_undo.isEmpty())
        return;
    m_redo.append(current());
    apply(m_undo.takeLast());
}

void StoredLineText::redo()
{
    catchUp();
    if (m_redo.isEmpty())
        return;
    m_undo.append(current());
    apply(m_redo.takeLast());
}

bool StoredLineText::takesTyping() const
{
    return m_edit->isEnabled() && !(m_keeping ? m_ownReadOnly : m_edit->isReadOnly());
}

StoredTextKeeper::MenuState StoredLineText::menuState() const
{
    MenuState state;
    state.editable = takesTyping();
    state.selection = m_edit->hasSelectedText();
    // A field showing dots, or nothing, gives none of its text away.
    state.copyable = !m_keeping && m_edit->echoMode() == QLineEdit::Normal;
    state.pastable = !QGuiApplication::clipboard()->text().isEmpty();
    state.selectable = !m_edit->text().isEmpty() && m_edit->selectedText().size() < m_edit->text().size();
    return state;
}

void StoredLineText::menuCut()
{
    if (!m_keeping)
        m_edit->cut();
}

void StoredLineText::menuCopy()
{
    if (!m_keeping)
        m_edit->copy();
}

void StoredLineText::menuPaste()
{
    const auto paste = [this] { m_edit->paste(); };
    if (!handEdit({true, QGuiApplication::clipboard()->text(), true}, paste))
        paste();
}

void StoredLineText::menuDelete()
{
    if (!m_edit->hasSelectedText())
        return;
    // The selection goes, as the field's Delete takes it; a kept text goes
    // whole.
    const auto remove = [this] {
        if (m_edit->hasSelectedText())
            m_edit->del();
    };
    if (!handEdit({true, QString(), true}, remove))
        remove();
}

void StoredLineText::menuSelectAll()
{
    m_edit->selectAll();
}

StoredLineText::Incoming StoredLineText::incoming(QEvent* event) const
{
    Incoming edit;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A field that shows none of its text cuts none of it.
        if (m_keeping && key->matches(QKeySequence::Cut))
            return edit;
        switch (keyEffect(key, false)) {
        case KeyEffect::Inserts:
            return {true, key->text(), true};
        case KeyEffect::Pastes: {
            // Ctrl+Shift+Insert pastes the selection where the platform has
            // one.
            const QClipboard* clipboard = QGuiApplication::clipboard();
            const bool selection = clipboard->supportsSelection() && key->key() == Qt::Key_Insert
                                   && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            return {true, clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard), true};
        }
        case KeyEffect::Deletes:
            return {true, QString(), true};
        default:
            return edit;
        }
    }
    case QEvent::InputMethod: {
        const auto* method = static_cast<const QInputMethodEvent*>(event);
        if (method->commitString().isEmpty() && method->replacementLength() == 0)
            return edit;
        return {true, method->commitString(), true};
    }
    case QEvent::Drop: {
        const auto* drop = static_cast<const QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasText() || drop->source() == m_edit)
            return edit;
        return {true, drop->mimeData()->text(), false};
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the platform has one.
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return edit;
        const QString text = clipboard->text(QClipboard::Selection);
        if (text.isEmpty())
            return edit;
        return {true, text, false};
    }
    default:
        return edit;
    }
}

bool StoredLineText::handEdit(const Incoming& edit, const std::function<void()>& deliver)
{
    if (m_handing || !edit.edits || !takesTyping())
        return false;
    if (m_keeping) {
        replaceKept(deliver);
        return true;
    }
    // What the field's limit drops is told, not dropped silently (a field
    // with a mask takes its own characters).
    if (!m_edit->inputMask().isEmpty() || edit.text.isEmpty())
        return false;
    const int kept = m_edit->text().size() - (edit.overSelection ? m_edit->selectedText().size() : 0);
    if (kept + edit.text.size() <= m_edit->maxLength())
        return false;
    // Told once the field took what it takes.
    m_handing = true;
    deliver();
    m_handing = false;
    tellLimit(kept);
    return true;
}

void StoredLineText::replaceKept(const std::function<void()>& deliver)
{
    // The field empties and takes the edit as any field does; Undo gives
    // the text back.
    QString kept = m_kept;
    m_replacing = true;
    m_applying = true;
    leaveKept(QString());
    m_applying = false;
    m_handing = true;
    deliver();
    m_handing = false;
    m_replacing = false;
    noteLast();
    m_undo.append(kept);
    forgetAll(m_redo);
    forget(kept);
    updateNotes();
}

void StoredLineText::tellLimit(int kept)
{
    const int limit = qMax(formLimit(m_edit), kept);
    tellRefusal(lineTranslated("at most %L1 characters").arg(limit),
                lineTranslated("This field takes at most %L1 characters; what was typed past them was not added.")
                    .arg(limit));
}

bool StoredLineText::otherEvent(QObject* watched, QEvent* event)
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
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A kept text takes a drop, as a field does: the drop replaces it.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!m_keeping || !takesTyping() || !drag->mimeData() || !drag->mimeData()->hasText()
            || drag->source() == m_edit)
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: {
        const Incoming edit = incoming(event);
        QLineEdit* target = m_edit;
        return handEdit(edit, [target, event] { QCoreApplication::sendEvent(target, event); });
    }
    default:
        return false;
    }
}

void StoredLineText::apply(const QString& text)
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

void StoredLineText::setFieldText(const QString& text)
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

void StoredLineText::changed(const QString& text)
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

void StoredLineText::edited(const QString& text)
{
    if (m_applying || m_replacing)
        return;
    m_undo.append(text.constData() == m_last.constData() ? m_previous : m_last);
    forgetAll(m_redo);
    updateNotes();
}

void StoredLineText::catchUp()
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

void StoredLineText::keep(const QString& text)
{
    if (!m_keeping) {
        m_keeping = true;
        m_echoMode = m_edit->echoMode();
        m_clear = m_echoMode == QLineEdit::Normal;
        m_ownReadOnly = m_edit->isReadOnly();
        // What the field held and drew, wiped once the field lets go.
        QString held = m_edit->text();
        QString drawn = m_edit->displayText();
        // Nothing is drawn, nor laid out, of what the field holds, and the
        // toolkit edits none of it.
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
    m_keptNote = m_secret ? lineTranslated("This stored secret has %L1 characters, more than the field edits; the "
                                           "field shows it as dots, or its start when shown. Left alone, it is kept "
                                           "as stored. Typing in the field replaces the whole secret.")
                                .arg(text.size())
                          : lineTranslated("This stored text has %L1 characters, more than the field edits; the field "
                                           "shows the start of it. Left alone, it is kept as stored. Typing in the "
                                           "field replaces the whole text.")
                                .arg(text.size());
    coverToolTip(m_keptNote);
    takeStart();
    showStart();
    renewAccessible();
}

void StoredLineText::leaveKept(const QString& text)
{
    m_keeping = false;
    if (m_start) {
        QString drawn = m_start->text();
        delete m_start;
        forget(drawn);
    }
    forget(m_startText);
    uncoverToolTip();
    // Set while nothing is drawn; then the field's limit, never below what
    // it holds.
    setFieldText(text);
    m_edit->setMaxLength(qMax(formLimit(m_edit), text.size()));
    m_edit->setReadOnly(m_ownReadOnly);
    m_edit->setEchoMode(m_echoMode);
    forget(m_kept);
    m_keptNote.clear();
    renewAccessible();
}

void StoredLineText::updateNotes()
{
    if (m_keeping) {
        if (keptTakesTyping())
            setStandingNote(lineTranslated("typing replaces it"), m_keptNote);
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

void StoredLineText::placeNote(QLabel* note)
{
    m_edit->setTextMargins(m_ownMargins);
    if (!note) {
        showStart();
        return;
    }
    const QRect area = textArea();
    const QFontMetrics metrics(note->font());
    const QString text = this->note();
    // A blank's room between what the field shows and the note, in the
    // note's font, whatever its size.
    const int gap = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int width = qMin(metrics.horizontalAdvance(text) + 4 + gap, qMax(0, area.width() / 3));
    note->setText(metrics.elidedText(text, Qt::ElideRight, qMax(0, width - gap)));
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    note->setGeometry(area.right() - width + 1, area.top(), width, area.height());
    m_edit->setTextMargins(m_ownMargins.left(), m_ownMargins.top(), m_ownMargins.right() + width,
                           m_ownMargins.bottom());
    showStart();
}

QRect StoredLineText::textArea() const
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

void StoredLineText::showStart()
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
// `room` (a hidden secret's dots), an ellipsis and `length`. Made in one
// string, which the label shares and which is wiped when the label lets go
// of it: a secret's start shown in clear leaves no copy of it in a freed
// block, as eliding a text of its own would.
QString StoredLineText::shownText(const QFontMetrics& metrics, int room, const QString& length) const
{
    if (masked()) {
        const QChar dot(m_edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_edit));
        return QString(kShownDots, dot) + length;
    }
    const QChar ellipsis(0x2026);
    const int startRoom = room - metrics.horizontalAdvance(ellipsis);
    // The most characters of the start that fit (widths measured on the
    // start itself, never on a part copied out of it), never half of a
    // character beyond the first plane.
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
        fits = veltrano::data::textStartLength(m_startText, low);
    }
    QString text;
    text.reserve(fits + 1 + length.size());
    text.append(m_startText.constData(), fits);
    text.append(ellipsis);
    text.append(length);
    return text;
}

QString StoredLineText::shownHead() const
{
    if (masked()) {
        const QChar dot(m_edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_edit));
        return QString(kShownDots, dot);
    }
    return m_startText + QChar(0x2026);
}

void StoredLineText::takeStart()
{
    forget(m_startText);
    // As one line of plain text, as a field shows it.
    if (!masked())
        m_startText = shownOnOneLine(veltrano::data::textStart(m_kept, kShownStart));
}

QString StoredLineText::lengthNote() const
{
    return lineTranslated(" (%L1 characters)").arg(m_kept.size());
}

void StoredLineText::forget(QString& text) const
{
    if (m_secret && !heldOnByField(text))
        veltrano::data::wipeSecret(text);
    else
        text = QString();
}

bool StoredLineText::heldOnByField(const QString& text) const
{
    // A secret's texts here often share their characters (the stored text
    // is the kept one, the last one and the one before), and wiping a text
    // another string shares copies it first: a block one of these still
    // holds is wiped when the last of them lets go of it (each is let go of
    // through forget, the destructor included).
    if (text.isEmpty())
        return false;
    for (const QString* held : {&m_previous, &m_last, &m_kept, &m_stored}) {
        if (held != &text && !held->isEmpty() && held->constData() == text.constData())
            return true;
    }
    return false;
}

void StoredLineText::forgetAll(QVector<QString>& texts) const
{
    for (QString& text : texts)
        forget(text);
    texts.clear();
}

void StoredLineText::forgetHistory()
{
    forgetAll(m_undo);
    forgetAll(m_redo);
    noteLast();
}

void StoredLineText::noteLast()
{
    forget(m_previous);
    forget(m_last);
    m_last = m_edit->text();
}

} // namespace veltrano::gui
