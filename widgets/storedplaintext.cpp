#include "storedplaintext.h"

#include "QDataDisplay.h"
#include "storedtextkeeper.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextEdit>
#include <QVector>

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

// What an editor shows of a text it keeps: its start and why.
QString keptShown(const QString& text, const QString& note)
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

// The keeper of an editor's stored text (storedtextkeeper.h).
//
// The editor's own history undoes what is typed in place. The keeper adds
// what it cannot: the kept text a key replaced comes back with the Undo
// that takes back the last of what was typed since. It also remembers the
// text the editor was given, so that the characters the editor rewrites
// when it reads its text back come back as given where nobody edited them.
class StoredEditorText : public StoredTextKeeper
{
public:
    explicit StoredEditorText(QAbstractScrollArea* editor)
        : StoredTextKeeper(editor, {editor, editor->viewport()})
        , m_editor(editor)
        , m_document(documentOf(editor))
    {
        // A text set by other means replaces the kept one.
        connect(m_document, &QTextDocument::contentsChanged, this, [this] {
            if (m_showing)
                return;
            dropRefusal();
            if (m_keeping) {
                m_keeping = false;
                m_kept.clear();
                uncoverToolTip();
                updateNotes();
            }
        });
    }

    static StoredEditorText* of(const QAbstractScrollArea* editor)
    {
        return dynamic_cast<StoredEditorText*>(keeperOf(editor));
    }

    void show(const QString& text)
    {
        m_replaced = QString();
        m_hasRedo = false;
        m_redo = QString();
        dropRefusal();
        if (!editsPlainTextInPlace(text)) {
            hold(text);
        } else {
            m_keeping = false;
            m_kept = QString();
            uncoverToolTip();
            showInPlace(text);
        }
        updateNotes();
    }

    bool keeps() const { return m_keeping; }

    QString text() const
    {
        if (m_keeping)
            return m_kept;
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

    void refuse(const QString& reason) { tellRefusal(reason, reason); }

    bool canUndo() const override { return !m_keeping && (m_document->isUndoAvailable() || !m_replaced.isNull()); }
    bool canRedo() const override { return m_keeping ? m_hasRedo : m_document->isRedoAvailable(); }

    void undo() override
    {
        if (m_keeping)
            return;
        const QString before = m_document->toPlainText();
        if (m_document->isUndoAvailable()) {
            m_document->undo();
            // The first of what was typed over a kept text goes with it.
            if (m_document->isUndoAvailable() || m_replaced.isNull())
                return;
        } else if (m_replaced.isNull()) {
            return;
        }
        const QString kept = m_replaced;
        m_replaced = QString();
        m_redo = before;
        m_hasRedo = true;
        hold(kept);
        updateNotes();
        // The owner reads the stored text again.
        QMetaObject::invokeMethod(m_editor, "textChanged", Qt::DirectConnection);
    }

    void redo() override
    {
        if (!m_keeping) {
            m_document->redo();
            return;
        }
        if (!m_hasRedo)
            return;
        m_hasRedo = false;
        replace(m_redo);
        m_redo = QString();
    }

protected:
    bool takesTyping() const override { return m_editor->isEnabled() && !editorReadOnly(m_editor); }

    QMenu* standardMenu() override
    {
        if (auto* rich = qobject_cast<QTextEdit*>(m_editor))
            return rich->createStandardContextMenu();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor))
            return plain->createStandardContextMenu();
        return nullptr;
    }

    bool keyPressed(QKeyEvent* key) override
    {
        // Typing replaces the whole text: the editor empties, its owner
        // learns of it, and the key goes on as in any editor.
        if (m_keeping && takesTyping() && keyEffect(key, true) == KeyEffect::Edits)
            replace(QString());
        return false;
    }

    bool otherEvent(QObject* watched, QEvent* event) override
    {
        if (!m_keeping)
            return false;
        switch (event->type()) {
        case QEvent::InputMethod:
            // A composed text typed replaces the kept one, as a key does.
            if (takesTyping() && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
                replace(QString());
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Nothing is dropped into the start shown.
            event->ignore();
            return true;
        case QEvent::MouseButtonRelease:
            // Nor pasted by the middle button.
            return watched != m_editor && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
        }
    }

    void placeNote(QLabel* note) override
    {
        if (!note)
            return;
        const QRect area = m_editor->viewport()->geometry();
        const QFontMetrics metrics(note->font());
        const QString text = this->note();
        const int width = std::min(metrics.horizontalAdvance(text) + 8, std::max(0, area.width() - 8));
        note->setText(metrics.elidedText(text, Qt::ElideRight, std::max(0, width - 8)));
        note->setAutoFillBackground(true);
        note->setBackgroundRole(QPalette::Base);
        note->setAlignment(Qt::AlignCenter);
        const int height = metrics.height() + 4;
        note->setGeometry(area.right() - width + 1, area.bottom() - height + 1, width, height);
        note->raise();
    }

private:
    // Shows `text` in place: its reading back, and where it differs from
    // the text, which of the text's characters each read one stands for.
    void showInPlace(const QString& text)
    {
        m_showing = true;
        setEditorText(m_editor, text);
        m_showing = false;
        m_given = text;
        m_givenRead = m_document->toPlainText();
        m_readToGiven.clear();
        if (m_givenRead == text) {
            m_givenRead = m_given;
            return;
        }
        // An editor reads a no-break space, a line or paragraph separator
        // back as another character, and a CR LF as one line break.
        QVector<int> map;
        map.reserve(m_givenRead.size() + 1);
        int given = 0;
        for (int read = 0; read < m_givenRead.size(); ++read) {
            if (given >= text.size())
                break;
            map.append(given);
            given += text.at(given) == QLatin1Char('\r') && given + 1 < text.size()
                             && text.at(given + 1) == QLatin1Char('\n')
                         ? 2
                         : 1;
        }
        if (map.size() != m_givenRead.size() || given != text.size())
            return; // read back otherwise: what it reads is the text
        map.append(given);
        m_readToGiven = map;
    }

    // Shows the start of `text` (one not edited in place) and why. The owner
    // is not told: nothing it could read from the editor is the text.
    void hold(const QString& text)
    {
        m_keeping = true;
        m_kept = text;
        m_keptNote = keptNote(text);
        m_given = QString();
        m_givenRead = QString();
        m_readToGiven.clear();
        m_showing = true;
        {
            const QSignalBlocker blocker(m_editor);
            setEditorText(m_editor, keptShown(text, m_keptNote));
        }
        m_showing = false;
        coverToolTip(m_keptNote);
    }

    // What is typed (`text`) replaces the kept text; Undo gives it back.
    void replace(const QString& text)
    {
        m_replaced = m_kept;
        m_keeping = false;
        m_kept = QString();
        uncoverToolTip();
        showInPlace(text);
        m_given = QString();
        m_givenRead = QString();
        m_readToGiven.clear();
        updateNotes();
    }

    void updateNotes()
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

    QAbstractScrollArea* m_editor;
    QTextDocument* m_document;
    // The editor shows a text of the keeper's: not an edit.
    bool m_showing = false;
    // A kept text.
    bool m_keeping = false;
    QString m_kept;
    QString m_keptNote;
    // The kept text a key replaced, until Undo gives it back.
    QString m_replaced;
    // What Undo of a replacement took away, for Redo.
    QString m_redo;
    bool m_hasRedo = false;
    // The text given to edit in place, as the editor reads it back, and
    // where each read character came from in it (empty: read back as
    // given).
    QString m_given;
    QString m_givenRead;
    QVector<int> m_readToGiven;
};

StoredEditorText* editorKeeper(QAbstractScrollArea* editor)
{
    StoredEditorText* keeper = StoredEditorText::of(editor);
    return keeper ? keeper : new StoredEditorText(editor);
}

} // namespace

bool editsPlainTextInPlace(const QString& text)
{
    return text.size() <= kLongestEditedPlainText && longestUnbrokenRun(text) <= kLongestUnbrokenRun;
}

void showStoredPlainText(QAbstractScrollArea* editor, const QString& text)
{
    editorKeeper(editor)->show(text);
}

QString storedPlainText(const QAbstractScrollArea* editor)
{
    if (const StoredEditorText* keeper = StoredEditorText::of(editor))
        return keeper->text();
    const QTextDocument* document = documentOf(editor);
    return document ? document->toPlainText() : QString();
}

void refuseTypedText(QAbstractScrollArea* editor, const QString& reason)
{
    editorKeeper(editor)->refuse(reason);
}

QString shownPlainText(const QString& text)
{
    return editsPlainTextInPlace(text) ? text : keptShown(text, keptNote(text));
}

bool keepsLongStoredPlainText(const QAbstractScrollArea* editor)
{
    const StoredEditorText* keeper = StoredEditorText::of(editor);
    return keeper && keeper->keeps();
}

} // namespace veltrano::gui
