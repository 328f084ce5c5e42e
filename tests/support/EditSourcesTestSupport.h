#pragma once

// Every way the toolkit offers a user to change a text field's content: each
// editing key binding of the platform the test runs on (offscreen, or X11
// under Xvfb, whose bindings differ: Ctrl+K, Ctrl+U, F18...), each entry of
// the field's context menu that edits, a paste, a middle-click paste, a drop
// and an input method's commit, as the user makes them: keys pressed, the
// menu opened and its entry clicked, mouse and drop events at the field.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMetaEnum>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QVector>
#include <QWidget>

#include <functional>

namespace editsources {

// What the sources put in: the clipboard's text, the selection's (a middle
// click), a drop's, an input method's.
inline QString pasted() { return QStringLiteral("PASTED"); }
inline QString middle() { return QStringLiteral("MIDDLE"); }
inline QString dropped() { return QStringLiteral("DROPPED"); }
inline QString committed() { return QStringLiteral("IME\u00e4"); }

// The field a source acts on: the widget that takes keys and input methods,
// and the one under the mouse (an editor's viewport).
struct Field {
    QWidget* keys = nullptr;
    QWidget* surface = nullptr;
};

// One way to change the content.
struct Source {
    QString name;
    // Makes the change; false where the field offered no way to make it (a
    // menu entry that is off).
    std::function<bool(const Field&)> act;
    // A few characters are selected first (the entries and keys that act on
    // a selection).
    bool selects = false;
    // What the change adds where it takes the place of the whole content:
    // the text it brings, a line break, nothing for a deletion.
    QString adds;
    // The field takes it at all (a middle-click pastes only where the
    // platform has a selection; an editor of many lines has no binding that
    // deletes its whole line).
    bool takes = true;
    // It puts what it takes away on the clipboard: a field that gives none of
    // its text away (dots, a kept text it does not show) takes none of it.
    bool cuts = false;
};

// The clipboard, and the selection where the platform has one (Ctrl+Shift+
// Insert pastes it under X11), hold pasted().
inline void fillClipboards()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(pasted());
    if (clipboard->supportsSelection())
        clipboard->setText(pasted(), QClipboard::Selection);
}

// The entry `name` of the field's context menu (opened as the Menu key opens
// it), clicked as a user clicks it; false when the menu or the entry is not
// there or the entry is off.
inline bool chooseMenuEntry(QWidget* field, const char* name)
{
    const QPoint at(4, 4);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &request);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* entry = menu->findChild<QAction*>(QLatin1String(name));
    const bool usable = entry && entry->isEnabled() && menu->actions().contains(entry);
    if (usable)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    if (menu)
        menu->close();
    QCoreApplication::processEvents();
    return usable;
}

// The entries of the field's context menu as a screen reader reads them
// (their texts without the mnemonic's mark).
inline QStringList menuEntryTexts(QWidget* field)
{
    const QPoint at(4, 4);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &request);
    QStringList texts;
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().remove(QLatin1Char('&'));
    }
    menu->close();
    QCoreApplication::processEvents();
    return texts;
}

inline bool middleClick(const Field& field)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(middle(), QClipboard::Selection);
    const QPoint at(field.surface->width() / 2, qMin(8, field.surface->height() / 2));
    QTest::mouseClick(field.surface, Qt::MiddleButton, Qt::NoModifier, at);
    return true;
}

// A drag of text from another program let go over the field.
inline bool drop(const Field& field)
{
    QMimeData data;
    data.setText(dropped());
    const QPoint at(field.surface->width() / 2, qMin(8, field.surface->height() / 2));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.surface, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.surface, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent release(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.surface, &release);
    return release.isAccepted();
}

// An input method composes a text, then commits it.
inline bool commit(const Field& field)
{
    QInputMethodEvent composing(QStringLiteral("IM"), {});
    QApplication::sendEvent(field.keys, &composing);
    QInputMethodEvent done;
    done.setCommitString(committed());
    QApplication::sendEvent(field.keys, &done);
    return true;
}

// Every source, for a field of one line or of many.
inline QVector<Source> sources(bool multiLine)
{
    QVector<Source> all;
    // Each binding the platform gives each key that edits.
    const QMetaEnum names = QMetaEnum::fromType<QKeySequence::StandardKey>();
    struct Binding {
        QKeySequence::StandardKey key;
        bool selects;
        QString adds;
        bool multiLineOnly;
        bool oneLineOnly = false;
    };
    const Binding bindings[] = {
        {QKeySequence::Backspace, false, QString(), false},
        {QKeySequence::Delete, false, QString(), false},
        {QKeySequence::DeleteStartOfWord, false, QString(), false},
        {QKeySequence::DeleteEndOfWord, false, QString(), false},
        {QKeySequence::DeleteEndOfLine, false, QString(), false},
        {QKeySequence::DeleteCompleteLine, false, QString(), false, true},
        {QKeySequence::Cut, true, QString(), false},
        {QKeySequence::Paste, false, pasted(), false},
        {QKeySequence::InsertParagraphSeparator, false, QStringLiteral("\n"), true},
        {QKeySequence::InsertLineSeparator, false, QStringLiteral("\n"), true},
    };
    for (const Binding& binding : bindings) {
        if (binding.multiLineOnly && !multiLine)
            continue;
        for (const QKeySequence& keys : QKeySequence::keyBindings(binding.key)) {
            Source source{QStringLiteral("%1 (%2)").arg(keys.toString(), QLatin1String(names.valueToKey(binding.key))),
                          [keys](const Field& field) {
                              QTest::keySequence(field.keys, keys);
                              return true;
                          },
                          binding.selects, binding.adds};
            source.cuts = binding.key == QKeySequence::Cut;
            source.takes = !(binding.oneLineOnly && multiLine);
            all.append(source);
        }
    }
    all.append({QStringLiteral("Backspace key"),
                [](const Field& field) {
                    QTest::keyClick(field.keys, Qt::Key_Backspace);
                    return true;
                },
                false, QString()});
    all.append({QStringLiteral("a character"),
                [](const Field& field) {
                    QTest::keyClick(field.keys, Qt::Key_X);
                    return true;
                },
                false, QStringLiteral("x")});
    // The context menu's entries that edit.
    const auto entry = [](const char* name) {
        return [name](const Field& field) { return chooseMenuEntry(field.keys, name); };
    };
    Source cut{QStringLiteral("menu Cut"), entry("edit-cut"), true, QString()};
    cut.cuts = true;
    all.append(cut);
    all.append({QStringLiteral("menu Paste"), entry("edit-paste"), false, pasted()});
    all.append({QStringLiteral("menu Delete"), entry("edit-delete"), true, QString()});
    all.append({QStringLiteral("menu Select All, then Delete"),
                [](const Field& field) {
                    return chooseMenuEntry(field.keys, "select-all") && chooseMenuEntry(field.keys, "edit-delete");
                },
                false, QString()});
    all.append({QStringLiteral("middle-click"), middleClick, false, middle(),
                QGuiApplication::clipboard()->supportsSelection()});
    all.append({QStringLiteral("drop"), drop, false, dropped()});
    all.append({QStringLiteral("input method"), commit, false, committed()});
    return all;
}

} // namespace editsources
