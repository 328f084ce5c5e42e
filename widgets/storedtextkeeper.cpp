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

namespace veltrano::gui {

namespace {

constexpr char kStoredTextKeeperName[] = "quorvane-stored-text-keeper";
constexpr char kStoredTextNoteName[] = "quorvane-stored-text-note";

// An entry of the context menu with its key, as the field's own shows it.
QString menuEntryText(const char* context, const char* text, QKeySequence::StandardKey key)
{
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    const QString entry = QCoreApplication::translate(context, text);
    return keys.isEmpty() ? entry : entry + QLatin1Char('\t') + keys;
}

} // namespace

KeyEffect keyEffect(const QKeyEvent* key, bool multiLine)
{
    if (key->matches(QKeySequence::Undo))
        return KeyEffect::Undo;
    if (key->matches(QKeySequence::Redo))
        return KeyEffect::Redo;
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return KeyEffect::Edits;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return KeyEffect::Edits;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return multiLine ? KeyEffect::Edits : KeyEffect::None;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return KeyEffect::None;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() ? KeyEffect::Edits : KeyEffect::None;
}

StoredTextKeeper* StoredTextKeeper::keeperOf(const QWidget* field)
{
    return static_cast<StoredTextKeeper*>(
        field->findChild<QObject*>(QLatin1String(kStoredTextKeeperName), Qt::FindDirectChildrenOnly));
}

StoredTextKeeper::StoredTextKeeper(QWidget* field, const QList<QWidget*>& events)
    : QObject(field)
    , m_field(field)
{
    setObjectName(QLatin1String(kStoredTextKeeperName));
    for (QWidget* watched : events)
        watched->installEventFilter(this);
}

// Its filters go with it; the field goes first.
StoredTextKeeper::~StoredTextKeeper() = default;

QString StoredTextKeeper::note() const
{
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
    const QString told = m_refusalShown.isEmpty() ? m_standingTold : m_refusalTold;
    if (shown.isEmpty()) {
        if (m_noteLabel) {
            delete m_noteLabel;
            placeNote(nullptr);
        }
    } else {
        if (!m_noteLabel) {
            m_noteLabel = new QLabel(m_field);
            m_noteLabel->setObjectName(QLatin1String(kStoredTextNoteName));
            m_noteLabel->setTextFormat(Qt::PlainText);
            m_noteLabel->setFocusPolicy(Qt::NoFocus);
            m_noteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPalette palette = m_noteLabel->palette();
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, QPalette::WindowText, m_field->palette().color(group, QPalette::PlaceholderText));
            m_noteLabel->setPalette(palette);
            // A hint beside what the field shows: smaller than its text.
            QFont font = m_field->font();
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * 0.85);
            m_noteLabel->setFont(font);
        }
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
        m_told = told;
        if (m_field->accessibleDescription() != told) {
            m_field->setAccessibleDescription(told);
            descriptionChanged();
        }
    }
}

void StoredTextKeeper::coverToolTip(const QString& note)
{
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

bool StoredTextKeeper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (keyEffect(key, watched != m_field || m_field->inherits("QAbstractScrollArea"))) {
        case KeyEffect::Undo:
            if (takesTyping())
                undo();
            return true;
        case KeyEffect::Redo:
            if (takesTyping())
                redo();
            return true;
        default:
            return keyPressed(key);
        }
    }
    case QEvent::ContextMenu:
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
    default:
        return otherEvent(watched, event);
    }
}

void StoredTextKeeper::contextMenu(QContextMenuEvent* event)
{
    QMenu* menu = standardMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The field's own Undo and Redo (a field showing dots has no Redo, a
    // read-only one neither) give way to the keeper's, first in the menu.
    QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            if (action == before)
                before = nullptr;
            menu->removeAction(action);
            delete action;
        }
    }
    if (!before && !menu->actions().isEmpty())
        before = menu->actions().first();
    const bool typing = takesTyping();
    auto* undoAction = new QAction(menuEntryText("QLineEdit", "&Undo", QKeySequence::Undo), menu);
    undoAction->setObjectName(QStringLiteral("edit-undo"));
    undoAction->setEnabled(typing && canUndo());
    connect(undoAction, &QAction::triggered, this, [this] { undo(); });
    auto* redoAction = new QAction(menuEntryText("QLineEdit", "&Redo", QKeySequence::Redo), menu);
    redoAction->setObjectName(QStringLiteral("edit-redo"));
    redoAction->setEnabled(typing && canRedo());
    connect(redoAction, &QAction::triggered, this, [this] { redo(); });
    menu->insertAction(before, undoAction);
    menu->insertAction(before, redoAction);
    if (before && !before->isSeparator())
        menu->insertSeparator(before);
    menu->popup(event->globalPos());
}

} // namespace veltrano::gui
