/*
 * Sorts key presses by what they do to a text, and does the work the keepers of both kinds of
 * field share. An input event on a watched widget first runs settle(); Undo, Redo and the context
 * menu are then dealt with here, and other events go to the adapter's otherEvent(). Notes have two
 * layers, a standing one and a refusal that hides it, and a change of either ends in showNote(),
 * which brings the label and the field's accessible description up to date together. The field's
 * own description and tool tip are saved when a note covers them.
 */
#include "storedtextkeeper.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace veltrano::gui {

namespace {

constexpr char kStoredTextNoteName[] = "quorvane-stored-text-note";

// An entry of the context menu with its key, as the toolkit's own menus show
// them (their translations too).
QString menuEntryText(const char* text, QKeySequence::StandardKey key)
{
    const QString entry = QCoreApplication::translate("QLineEdit", text);
    if (key == QKeySequence::UnknownKey)
        return entry;
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    // A menu draws what follows the tab in its shortcut column, as in "&Undo", tab, "Ctrl+Z". The
    // action itself gets no shortcut, so the key still arrives through eventFilter().
    return keys.isEmpty() ? entry : entry + QLatin1Char('\t') + keys;
}

// Whether the toolkit's editors take the key's text as typed text.
bool typesText(const QKeyEvent* key, bool multiLine)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    // Joiners and direction marks, which some keyboards type with Ctrl.
    if (first.category() == QChar::Other_Format)
        return true;
    // Compared whole, not bit by bit: Ctrl+Alt, which is how AltGr may arrive, passes on to the
    // tests below, so the characters typed with it count as text.
    if (key->modifiers() == Qt::ControlModifier || key->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character beyond the first 65536 code points comes as two surrogates, and isPrint() is
    // false for either one alone.
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return true;
    // Tab is a control character, so the printable test above has turned it down; it is text only
    // where there are several lines.
    return multiLine && first == QLatin1Char('\t');
}

} // namespace

// The order of the tests matters: a binding is asked before the bare key, so Alt+Backspace, which
// is Undo on Windows, is not taken for a deletion by the Backspace test further down.
KeyEffect keyEffect(const QKeyEvent* key, bool multiLine)
{
    // The bindings of the platform the program runs on (Ctrl+K and Ctrl+U
    // delete under X11, F18 pastes), as the toolkit's editors match them.
    if (key->matches(QKeySequence::Undo))
        return KeyEffect::Undo;
    if (key->matches(QKeySequence::Redo))
        return KeyEffect::Redo;
    if (key->matches(QKeySequence::Paste))
        return KeyEffect::Pastes;
    for (const QKeySequence::StandardKey deleting :
         {QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (key->matches(deleting))
            return KeyEffect::Deletes;
    }
    // Catches Backspace with modifiers that none of the bindings above matched.
    if (key->key() == Qt::Key_Backspace)
        return KeyEffect::Deletes;
    // Return carries a control character as its text, which typesText() does not accept, so it has
    // to be named here. In a single-line field it falls through to None.
    if (multiLine
        && (key->matches(QKeySequence::InsertParagraphSeparator) || key->matches(QKeySequence::InsertLineSeparator)
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return KeyEffect::Inserts;
    return typesText(key, multiLine) ? KeyEffect::Inserts : KeyEffect::None;
}

StoredTextKeeper* StoredTextKeeper::keeperOf(const QWidget* field)
{
    // The null name matches any object name. Only direct children are searched, so the keeper of a
    // field nested inside this one is not mistaken for its own; null when there is none.
    return field->findChild<StoredTextKeeper*>(QString(), Qt::FindDirectChildrenOnly);
}

StoredTextKeeper::StoredTextKeeper(QWidget* field, const QList<QWidget*>& events)
    : QObject(field)
    , m_field(field)
{
    for (QWidget* watched : events)
        watched->installEventFilter(this);
}

// Its filters go with it; the field goes first.
StoredTextKeeper::~StoredTextKeeper() = default;

QString StoredTextKeeper::note() const
{
    // A refusal hides the standing note without replacing it: with "A" standing and "B" refused
    // this gives "B", and "A" again after dropRefusal().
    return m_refusalShown.isEmpty() ? m_standingShown : m_refusalShown;
}

void StoredTextKeeper::setStandingNote(const QString& shown, const QString& told)
{
    if (shown == m_standingShown && told == m_standingTold)
        return;
    m_standingShown = shown;
    m_standingTold = told;
    showNote();
}

void StoredTextKeeper::tellRefusal(const QString& shown, const QString& told)
{
    m_refusalShown = shown;
    m_refusalTold = told;
    showNote();
}

void StoredTextKeeper::dropRefusal()
{
    if (m_refusalShown.isEmpty())
        return;
    m_refusalShown.clear();
    m_refusalTold.clear();
    showNote();
}

void StoredTextKeeper::showNote()
{
    const QString shown = note();
    // Chosen by the same test as in note(), so that the label and the description speak of the
    // same note.
    const QString told = m_refusalShown.isEmpty() ? m_standingTold : m_refusalTold;
    if (shown.isEmpty()) {
        if (m_noteLabel) {
            // The QPointer turns null with the delete, so the next note makes a new label.
            delete m_noteLabel;
            placeNote(nullptr);
        }
    } else {
        if (!m_noteLabel) {
            m_noteLabel = new QLabel(m_field);
            m_noteLabel->setObjectName(QLatin1String(kStoredTextNoteName));
            m_noteLabel->setTextFormat(Qt::PlainText);
            m_noteLabel->setFocusPolicy(Qt::NoFocus);
            // The label lies over the field: clicks on it must reach what is beneath.
            m_noteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPalette palette = m_noteLabel->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, QPalette::WindowText, m_field->palette().color(group, QPalette::PlaceholderText));
            m_noteLabel->setPalette(palette);
            // A hint beside what the field shows: smaller than its text.
            QFont font = m_field->font();
            // The size in points is -1 for a font set in pixels, which then stays as it is; 10
            // points become 8.5.
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * 0.85);
            m_noteLabel->setFont(font);
        }
        // Text before place, so that placeNote() can measure the label with what it is going to
        // show.
        m_noteLabel->setText(shown);
        m_noteLabel->setAccessibleName(told);
        placeNote(m_noteLabel);
        m_noteLabel->show();
    }
    // The field's description tells what the note does (a screen reader
    // reads it with the field); its own comes back once no note stands.
    if (told.isEmpty()) {
        if (m_describing) {
            m_describing = false;
            // Unless someone set another one meanwhile.
            if (m_field->accessibleDescription() == m_told)
                m_field->setAccessibleDescription(m_ownDescription);
            m_ownDescription.clear();
            m_told.clear();
            descriptionChanged();
        }
    } else {
        if (!m_describing) {
            m_describing = true;
            m_ownDescription = m_field->accessibleDescription();
        } else if (m_field->accessibleDescription() != m_told) {
            // Someone set their own meanwhile: it comes back after the note.
            m_ownDescription = m_field->accessibleDescription();
        }
        // Remembered to tell the note's description from one set by others. If the field said
        // "Host", a note covers it and someone then sets "Server", the next note saves "Server" as
        // the one to give back.
        m_told = told;
        if (m_field->accessibleDescription() != told) {
            m_field->setAccessibleDescription(told);
            descriptionChanged();
        }
    }
}

void StoredTextKeeper::coverToolTip(const QString& note)
{
    // Saved on the first cover only; otherwise a second note would save the first as the field's
    // own tool tip.
    if (!m_covering) {
        m_covering = true;
        m_ownToolTip = m_field->toolTip();
    }
    m_coveringToolTip = note;
    m_field->setToolTip(note);
}

void StoredTextKeeper::uncoverToolTip()
{
    if (!m_covering)
        return;
    m_covering = false;
    // Unless someone set another one meanwhile.
    if (m_field->toolTip() == m_coveringToolTip)
        m_field->setToolTip(m_ownToolTip);
    m_coveringToolTip.clear();
    m_ownToolTip.clear();
}

void StoredTextKeeper::descriptionChanged()
{
    QAccessibleEvent changed(m_field, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

bool StoredTextKeeper::otherEvent(QObject*, QEvent*)
{
    return false;
}

// Works in two passes: the first only brings the keeper up to date before input, the second
// decides who takes the event. Returning true keeps the event from the widget.
bool StoredTextKeeper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        settle();
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // An editor's keys may come through its viewport or the editor itself; either way it
        // counts as multi-line.
        switch (keyEffect(key, watched != m_field || m_field->inherits("QAbstractScrollArea"))) {
        case KeyEffect::Undo:
            if (takesTyping())
                undo();
            // Taken even where the field refuses typing, so that the toolkit's own Undo does not
            // run beside the keeper's. The key does not ask canUndo(), so undo() can be called
            // with nothing to undo; the same goes for Redo.
            return true;
        case KeyEffect::Redo:
            if (takesTyping())
                redo();
            return true;
        default:
            return otherEvent(watched, event);
        }
    }
    case QEvent::ContextMenu:
        // With another policy the owner of the field has its own menu in mind, and the event goes
        // on untouched.
        if (m_field->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        contextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        if (m_noteLabel)
            placeNote(m_noteLabel);
        return otherEvent(watched, event);
    case QEvent::LayoutRequest:
        // The field lays out its parts (a scroll bar comes or goes) once the
        // request is taken, and its text area may tell of its new size only
        // later: the note goes where they are then.
        if (m_noteLabel) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Asked again, since the note may have gone before the queued call runs.
                    if (m_noteLabel)
                        placeNote(m_noteLabel);
                },
                Qt::QueuedConnection);
        }
        return otherEvent(watched, event);
    default:
        return otherEvent(watched, event);
    }
}

void StoredTextKeeper::contextMenu(QContextMenuEvent* event)
{
    // The toolkit's menu for such a field, with the keeper's Undo and Redo;
    // entries that edit only where the field takes typing.
    const MenuState state = menuState();
    auto* menu = new QMenu(m_field);
    // popup() returns at once, so the menu has to outlive this method and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* name, const char* text, QKeySequence::StandardKey key, bool enabled,
                         void (StoredTextKeeper::*act)()) {
        auto* action = menu->addAction(menuEntryText(text, key));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, act);
    };
    if (state.editable) {
        add("edit-undo", "&Undo", QKeySequence::Undo, canUndo(), &StoredTextKeeper::undo);
        add("edit-redo", "&Redo", QKeySequence::Redo, canRedo(), &StoredTextKeeper::redo);
        menu->addSeparator();
        // A cut also copies, so it needs a selection that may go to the clipboard; Delete below
        // needs only a selection.
        add("edit-cut", "Cu&t", QKeySequence::Cut, state.selection && state.copyable, &StoredTextKeeper::menuCut);
    }
    add("edit-copy", "&Copy", QKeySequence::Copy, state.selection && state.copyable, &StoredTextKeeper::menuCopy);
    if (state.editable) {
        add("edit-paste", "&Paste", QKeySequence::Paste, state.pastable, &StoredTextKeeper::menuPaste);
        add("edit-delete", "Delete", QKeySequence::UnknownKey, state.selection, &StoredTextKeeper::menuDelete);
    }
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, state.selectable, &StoredTextKeeper::menuSelectAll);
    menu->popup(event->globalPos());
}

} // namespace veltrano::gui
