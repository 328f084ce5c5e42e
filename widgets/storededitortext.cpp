#include "storededitortext.h"

#include "QDataDisplay.h"
#include "storedtextlengths.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>

namespace veltrano::gui {

namespace {

// The characters of a kept text its editor shows: a few lines' worth, laid
// out at once even without a blank.
constexpr int kShownPlainStart = 1000;

QString translatedPlain(const char* text)
{
    return QCoreApplication::translate("StoredPlainText", text);
}

// The longest stretch of `text` between two places a line may break.
int longestUnbrokenRun(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int longest = 0;
    int last = 0;
    for (int at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - last);
        last = at;
    }
    return std::max(longest, int(text.size()) - last);
}

// Why an editor keeps `text` rather than laying it out.
QString keptNote(const QString& text)
{
    const QString why =
        text.size() > kLongestEditedPlainText
            ? translatedPlain("This stored text has %L1 characters, more than the editor edits.").arg(text.size())
            : translatedPlain("This stored text has %L1 characters, with a run of %L2 characters that cannot be broken "
                              "into lines, more than the editor edits.")
                  .arg(text.size())
                  .arg(longestUnbrokenRun(text));
    return why + QLatin1Char(' ')
           + translatedPlain("The editor shows the start of it. Left alone, it is kept as stored. Typing in the "
                             "editor replaces the whole text.");
}

QString keptShownWith(const QString& text, const QString& note)
{
    return veltrano::data::textStart(text, kShownPlainStart) + QChar(0x2026) + QLatin1String("\n\n") + note;
}

QTextDocument* documentOf(const QAbstractScrollArea* editor)
{
    if (auto* rich = qobject_cast<const QTextEdit*>(editor))
        return rich->document();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->document();
    return nullptr;
}

void setEditorText(QAbstractScrollArea* editor, const QString& text)
{
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        rich->setPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->setPlainText(text);
}

bool editorReadOnly(const QAbstractScrollArea* editor)
{
    if (auto* rich = qobject_cast<const QTextEdit*>(editor))
        return rich->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->isReadOnly();
    return true;
}

QTextCursor editorCursor(const QAbstractScrollArea* editor)
{
    if (auto* rich = qobject_cast<const QTextEdit*>(editor))
        return rich->textCursor();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->textCursor();
    return QTextCursor();
}

void setEditorCursor(QAbstractScrollArea* editor, const QTextCursor& cursor)
{
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        rich->setTextCursor(cursor);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->setTextCursor(cursor);
}

} // namespace

StoredEditorText::StoredEditorText(QAbstractScrollArea* editor)
    : StoredTextKeeper(editor, {editor, editor->viewport()})
    , m_editor(editor)
    , m_document(documentOf(editor))
{
    connect(m_document, &QTextDocument::contentsChange, this, &StoredEditorText::contentsChange);
}

StoredEditorText* StoredEditorText::of(const QAbstractScrollArea* editor)
{
    return qobject_cast<StoredEditorText*>(keeperOf(editor));
}

StoredEditorText* StoredEditorText::on(QAbstractScrollArea* editor)
{
    StoredEditorText* keeper = of(editor);
    return keeper ? keeper : new StoredEditorText(editor);
}

bool StoredEditorText::editsInPlace(const QString& text)
{
    return text.size() <= kLongestEditedPlainText && longestUnbrokenRun(text) <= kLongestUnbrokenRun;
}

QString StoredEditorText::keptShown(const QString& text)
{
    return keptShownWith(text, keptNote(text));
}

void StoredEditorText::show(const QString& text)
{
    m_replacing = false;
    m_replacementStart = QTextCursor();
    m_replacementEnd = QTextCursor();
    m_replaced = QString();
    m_hasRedo = false;
    m_redo = QString();
    dropRefusal();
    if (!editsInPlace(text)) {
        hold(text);
    } else {
        m_keeping = false;
        m_kept = QString();
        m_placeholder = QString();
        uncoverToolTip();
        showInPlace(text);
    }
    updateNotes();
}

QString StoredEditorText::text() const
{
    if (m_keeping)
        return m_kept;
    if (m_replacing)
        return replacement();
    const QString read = m_document->toPlainText();
    if (m_readToGiven.isEmpty() || read == m_givenRead)
        return m_readToGiven.isEmpty() ? read : m_given;
    // The given characters before and after what changed.
    const int most = std::min(read.size(), m_givenRead.size());
    int before = 0;
    while (before < most && read.at(before) == m_givenRead.at(before))
        ++before;
    int after = 0;
    while (after < most - before
           && read.at(read.size() - 1 - after) == m_givenRead.at(m_givenRead.size() - 1 - after))
        ++after;
    return m_given.left(m_readToGiven.at(before)) + read.midRef(before, read.size() - before - after)
           + m_given.midRef(m_readToGiven.at(m_givenRead.size() - after));
}

QString StoredEditorText::read()
{
    // Its owner reads it when the change is over (the editor tells of its
    // new text after the document told of the change).
    settle();
    return text();
}

QString StoredEditorText::replacement() const
{
    // As the editor reads what was typed (a line break as "\n").
    QTextCursor range(m_document);
    range.setPosition(m_replacementStart.position());
    range.setPosition(std::max(m_replacementEnd.position(), m_replacementStart.position()), QTextCursor::KeepAnchor);
    return range.selection().toPlainText();
}

void StoredEditorText::contentsChange(int, int removed, int added)
{
    if (m_showing)
        return;
    // An edit of the administrator's is on the document's history; a text
    // set by code empties it.
    const bool edit = m_undoing || m_document->isUndoAvailable();
    if (m_keeping) {
        // What the editor shows in place of the kept text, against what it
        // showed: a change of its look alone (an input method composing)
        // leaves it.
        const QString now = m_document->toPlainText();
        if (now == m_placeholder)
            return;
        dropRefusal();
        if (!edit) {
            // A text set by other means replaces the kept one, and the
            // history goes with it.
            m_keeping = false;
            m_kept = QString();
            m_placeholder = QString();
            m_replaced = QString();
            m_hasRedo = false;
            m_redo = QString();
            forgetGiven();
            uncoverToolTip();
            updateNotes();
            return;
        }
        // A change to what stands for the kept text replaces the whole text
        // with what the change added: what the editor holds now beyond the
        // start and end it shares with what it showed. The editor shows that
        // alone once the change is over (the document is not changed while
        // it tells of a change).
        const int most = std::min(now.size(), m_placeholder.size());
        int start = 0;
        while (start < most && now.at(start) == m_placeholder.at(start))
            ++start;
        int end = 0;
        while (end < most - start && now.at(now.size() - 1 - end) == m_placeholder.at(m_placeholder.size() - 1 - end))
            ++end;
        m_replaced = m_kept;
        m_keeping = false;
        m_kept = QString();
        m_placeholder = QString();
        m_hasRedo = false;
        m_redo = QString();
        forgetGiven();
        uncoverToolTip();
        m_replacing = true;
        m_replacementStart = QTextCursor(m_document);
        m_replacementStart.setPosition(start);
        // What is typed at either end of it before then is part of it.
        m_replacementStart.setKeepPositionOnInsert(true);
        m_replacementEnd = QTextCursor(m_document);
        m_replacementEnd.setPosition(now.size() - end);
        QMetaObject::invokeMethod(this, &StoredEditorText::settle, Qt::QueuedConnection);
        updateNotes();
        return;
    }
    dropRefusal();
    // A change of the look alone (an input method composing) tells of as
    // many characters gone as come.
    if (removed == added)
        return;
    if (!edit && !m_replacing) {
        // Set by code: the history goes, as the document's own does.
        m_replaced = QString();
        m_hasRedo = false;
        m_redo = QString();
        forgetGiven();
        updateNotes();
    }
}

void StoredEditorText::settle()
{
    if (!m_replacing)
        return;
    const QString typed = replacement();
    const QTextCursor at = editorCursor(m_editor);
    const int caret = std::clamp(at.position() - m_replacementStart.position(), 0, int(typed.size()));
    m_replacing = false;
    m_replacementStart = QTextCursor();
    m_replacementEnd = QTextCursor();
    setShown(typed);
    QTextCursor cursor(m_document);
    cursor.setPosition(std::min(caret, m_document->characterCount() - 1));
    setEditorCursor(m_editor, cursor);
    updateNotes();
}

void StoredEditorText::setShown(const QString& text)
{
    m_showing = true;
    {
        const QSignalBlocker blocker(m_editor);
        setEditorText(m_editor, text);
    }
    m_showing = false;
}

void StoredEditorText::forgetGiven()
{
    m_given = QString();
    m_givenRead = QString();
    m_readToGiven.clear();
}

bool StoredEditorText::canUndo() const
{
    return !m_keeping && (m_document->isUndoAvailable() || !m_replaced.isNull());
}

bool StoredEditorText::canRedo() const
{
    return m_keeping ? m_hasRedo : m_document->isRedoAvailable();
}

void StoredEditorText::undo()
{
    settle();
    if (m_keeping)
        return;
    if (m_document->isUndoAvailable()) {
        m_undoing = true;
        m_document->undo();
        m_undoing = false;
        return;
    }
    if (m_replaced.isNull())
        return;
    // Past the first of what was typed since: the kept text comes back.
    const QString typed = m_document->toPlainText();
    const QString kept = m_replaced;
    m_replaced = QString();
    m_redo = typed;
    m_hasRedo = true;
    hold(kept);
    updateNotes();
    // The owner reads the stored text again.
    QMetaObject::invokeMethod(m_editor, "textChanged", Qt::DirectConnection);
}

void StoredEditorText::redo()
{
    settle();
    if (!m_keeping) {
        m_undoing = true;
        m_document->redo();
        m_undoing = false;
        return;
    }
    if (!m_hasRedo)
        return;
    m_hasRedo = false;
    const QString typed = m_redo;
    m_redo = QString();
    replace(typed);
    QMetaObject::invokeMethod(m_editor, "textChanged", Qt::DirectConnection);
}

bool StoredEditorText::takesTyping() const
{
    return m_editor->isEnabled() && !editorReadOnly(m_editor);
}

StoredTextKeeper::MenuState StoredEditorText::menuState() const
{
    MenuState state;
    state.editable = takesTyping();
    state.selection = editorCursor(m_editor).hasSelection();
    state.copyable = true;
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    state.pastable = clipboard && clipboard->hasText() && !clipboard->text().isEmpty();
    const QTextCursor cursor = editorCursor(m_editor);
    state.selectable = !m_document->isEmpty()
                       && !(cursor.selectionStart() == 0 && cursor.selectionEnd() == m_document->characterCount() - 1);
    return state;
}

void StoredEditorText::menuCut()
{
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor))
        rich->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor))
        plain->cut();
    settle();
}

void StoredEditorText::menuCopy()
{
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor))
        rich->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor))
        plain->copy();
}

void StoredEditorText::menuPaste()
{
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor))
        rich->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor))
        plain->paste();
    settle();
}

void StoredEditorText::menuDelete()
{
    QTextCursor cursor = editorCursor(m_editor);
    cursor.removeSelectedText();
    setEditorCursor(m_editor, cursor);
    settle();
}

void StoredEditorText::menuSelectAll()
{
    if (auto* rich = qobject_cast<QTextEdit*>(m_editor))
        rich->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor))
        plain->selectAll();
}

bool StoredEditorText::otherEvent(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched)
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // What stands for a kept text is no text to move within itself: a
        // drop of it there would be taken for the replacement.
        auto* drop = static_cast<QDropEvent*>(event);
        auto* source = qobject_cast<QObject*>(drop->source());
        if (!m_keeping || !source || (source != m_editor && source->parent() != m_editor))
            return false;
        event->ignore();
        return true;
    }
    default:
        return false;
    }
}

void StoredEditorText::placeNote(QLabel* note)
{
    if (!note)
        return;
    // At the top of the editor's text area, which shows whenever any of the
    // editor does, also where the editor reaches below what its page shows.
    const QRect area = m_editor->viewport()->geometry();
    const QFontMetrics metrics(note->font());
    const QString text = this->note();
    const int width = std::min(metrics.horizontalAdvance(text) + 8, std::max(0, area.width() - 8));
    note->setText(metrics.elidedText(text, Qt::ElideRight, std::max(0, width - 8)));
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::Base);
    note->setAlignment(Qt::AlignCenter);
    const int height = metrics.height() + 4;
    note->setGeometry(area.right() - width + 1, area.top(), width, height);
    note->raise();
}

void StoredEditorText::showInPlace(const QString& text)
{
    setShown(text);
    m_given = text;
    m_givenRead = m_document->toPlainText();
    m_readToGiven.clear();
    if (m_givenRead == text) {
        m_givenRead = m_given;
        return;
    }
    // An editor reads a no-break space, a line or paragraph separator back
    // as another character, and a CR LF as one line break.
    QVector<int> map;
    map.reserve(m_givenRead.size() + 1);
    int given = 0;
    for (int read = 0; read < m_givenRead.size(); ++read) {
        if (given >= text.size())
            break;
        map.append(given);
        const bool crLf =
            text.at(given) == QLatin1Char('\r') && given + 1 < text.size() && text.at(given + 1) == QLatin1Char('\n');
        given += crLf ? 2 : 1;
    }
    if (map.size() != m_givenRead.size() || given != text.size())
        return; // read back otherwise: what it reads is the text
    map.append(given);
    m_readToGiven = map;
}

void StoredEditorText::hold(const QString& text)
{
    m_keeping = true;
    m_kept = text;
    m_keptNote = keptNote(text);
    forgetGiven();
    setShown(keptShownWith(text, m_keptNote));
    m_placeholder = m_document->toPlainText();
    coverToolTip(m_keptNote);
}

void StoredEditorText::replace(const QString& text)
{
    m_replaced = m_kept;
    m_keeping = false;
    m_kept = QString();
    m_placeholder = QString();
    uncoverToolTip();
    setShown(text);
    forgetGiven();
    updateNotes();
}

void StoredEditorText::updateNotes()
{
    const QString undoKeys = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
    if (m_keeping) {
        setStandingNote(takesTyping() ? translatedPlain("typing replaces the text") : QString(), m_keptNote);
    } else if (!m_replaced.isNull()) {
        setStandingNote(translatedPlain("replaced; %1 gives it back").arg(undoKeys),
                        translatedPlain("The stored text of %L1 characters was replaced by what is typed; Undo "
                                        "(%2) gives it back.")
                            .arg(m_replaced.size())
                            .arg(undoKeys));
    } else {
        setStandingNote(QString(), QString());
    }
}

} // namespace veltrano::gui
