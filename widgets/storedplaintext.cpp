#include "storedplaintext.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace veltrano::gui {

namespace {

constexpr char kPlainKeeperName[] = "quorvane-long-stored-plain-text";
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
    QString start = text.left(kShownPlainStart);
    if (!start.isEmpty() && start.at(start.size() - 1).isHighSurrogate())
        start.chop(1);
    return start + QChar(0x2026) + QLatin1String("\n\n") + note;
}

QTextDocument* documentOf(QAbstractScrollArea* editor)
{
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        return rich->document();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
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

void setEditorReadOnly(QAbstractScrollArea* editor, bool readOnly)
{
    if (auto* rich = qobject_cast<QTextEdit*>(editor))
        rich->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->setReadOnly(readOnly);
}

// Whether a key press edits an editor's text: a character typed, Return,
// Backspace, Delete, a paste or a cut.
bool editsEditorText(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Keeps a long stored text out of its editor: the editor shows the text's
// start and why, read-only (no edit in place of what it shows); a key that
// edits gives the editor its own ways back, empty, before the editor takes
// the key.
class LongStoredPlainText : public QObject
{
public:
    explicit LongStoredPlainText(QAbstractScrollArea* editor)
        : QObject(editor)
        , m_editor(editor)
        , m_readOnly(editorReadOnly(editor))
        , m_toolTip(editor->toolTip())
        , m_description(editor->accessibleDescription())
    {
        setObjectName(QLatin1String(kPlainKeeperName));
        editor->installEventFilter(this);
        // A text set by other means replaces the kept one.
        if (QTextDocument* document = documentOf(editor)) {
            m_watch = connect(document, &QTextDocument::contentsChanged, this, [this] {
                if (!m_showing)
                    release();
            });
        }
    }

    static LongStoredPlainText* of(const QAbstractScrollArea* editor)
    {
        return static_cast<LongStoredPlainText*>(
            editor->findChild<QObject*>(QLatin1String(kPlainKeeperName), Qt::FindDirectChildrenOnly));
    }

    // Shows the start of `text` (one not edited in place) and why. The owner
    // is not told: nothing it could read from the editor is the text.
    void hold(const QString& text)
    {
        m_note = keptNote(text);
        m_showing = true;
        setEditorReadOnly(m_editor, true);
        {
            const QSignalBlocker blocker(m_editor);
            setEditorText(m_editor, keptShown(text, m_note));
        }
        m_showing = false;
        m_editor->setToolTip(m_note);
        m_editor->setAccessibleDescription(m_note);
        QAccessibleEvent changed(m_editor, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }

    // Gives the editor its own ways back; what it shows stays.
    void release()
    {
        QObject::disconnect(m_watch);
        m_editor->removeEventFilter(this);
        setObjectName(QString());
        if (m_editor->toolTip() == m_note)
            m_editor->setToolTip(m_toolTip);
        if (m_editor->accessibleDescription() == m_note)
            m_editor->setAccessibleDescription(m_description);
        setEditorReadOnly(m_editor, m_readOnly);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_editor || event->type() != QEvent::KeyPress)
            return false;
        // Typing replaces the whole text: the editor empties, its owner
        // learns of it, and the key goes on as in any editor.
        if (!m_readOnly && m_editor->isEnabled() && editsEditorText(static_cast<QKeyEvent*>(event))) {
            QAbstractScrollArea* editor = m_editor;
            release();
            setEditorText(editor, QString());
            // Nothing to undo back to: the start shown is not the text.
            if (QTextDocument* document = documentOf(editor))
                document->clearUndoRedoStacks();
        }
        return false;
    }

private:
    QAbstractScrollArea* m_editor;
    QString m_note;
    QMetaObject::Connection m_watch;
    bool m_showing = false;
    const bool m_readOnly;
    const QString m_toolTip;
    const QString m_description;
};

} // namespace

bool editsPlainTextInPlace(const QString& text)
{
    return text.size() <= kLongestEditedPlainText && longestUnbrokenRun(text) <= kLongestUnbrokenRun;
}

void showStoredPlainText(QAbstractScrollArea* editor, const QString& text)
{
    LongStoredPlainText* kept = LongStoredPlainText::of(editor);
    if (!editsPlainTextInPlace(text)) {
        if (!kept)
            kept = new LongStoredPlainText(editor);
        kept->hold(text);
        return;
    }
    if (kept)
        kept->release();
    setEditorText(editor, text);
}

QString shownPlainText(const QString& text)
{
    return editsPlainTextInPlace(text) ? text : keptShown(text, keptNote(text));
}

bool keepsLongStoredPlainText(const QAbstractScrollArea* editor)
{
    return LongStoredPlainText::of(editor) != nullptr;
}

} // namespace veltrano::gui
