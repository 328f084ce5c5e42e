// A list's context menu opened by the keyboard (Menu key, Shift+F10) opens
// at the current row with the first entry that can be chosen active; the
// pointer's opens at the pointer. Return, Enter and Delete act on the
// selected rows of a list that has keys for its row actions.

#include "listmenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace veltrano::gui;

namespace {

struct Shown {
    QPoint at;
    QString active;
    bool seen = false;
};

// A list of ten rows whose menu holds a switched-off "Add", then "Edit"
// and "Delete"; what the menu showed is kept, and the menu closes itself.
struct ListFixture {
    QTableView view;
    QStandardItemModel model{10, 2};
    QAction add{QStringLiteral("Add")};
    QAction edit{QStringLiteral("Edit")};
    QAction remove{QStringLiteral("Delete")};
    Shown shown;

    ListFixture()
    {
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setContextMenuPolicy(Qt::CustomContextMenu);
        view.resize(400, 300);
        add.setEnabled(false);
        openMenusFromKeyboard(&view);
        QObject::connect(&view, &QWidget::customContextMenuRequested, &view, [this](const QPoint&) {
            QMenu menu;
            menu.addAction(&add);
            menu.addAction(&edit);
            menu.addAction(&remove);
            QTimer::singleShot(50, &menu, [this, &menu] {
                shown.seen = true;
                shown.at = menu.pos();
                shown.active = menu.activeAction() ? menu.activeAction()->text() : QString();
                menu.close();
            });
            execListMenu(menu, &view);
        });
        view.show();
        view.activateWindow();
    }

    QPoint belowRow(int row) const
    {
        return view.viewport()->mapToGlobal(view.visualRect(model.index(row, 0)).bottomLeft());
    }
};

} // namespace

class ListMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void keyboardMenuAtCurrentRow_data()
    {
        QTest::addColumn<bool>("shiftF10");
        QTest::newRow("Menu key") << false;
        QTest::newRow("Shift+F10") << true;
    }

    void keyboardMenuAtCurrentRow()
    {
        QFETCH(bool, shiftF10);
        ListFixture list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.view.setFocus();
        list.view.setCurrentIndex(list.model.index(4, 0));
        // Far from the row: the menu must not follow the pointer.
        QCursor::setPos(list.view.mapToGlobal(QPoint(390, 290)));
        if (shiftF10) {
            QTest::keyClick(&list.view, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // As the platform sends it for the Menu key: to the view with
            // the focus, at its cursor rectangle.
            const QPoint at = list.view.visualRect(list.model.index(4, 0)).center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, list.view.mapToGlobal(at));
            QApplication::sendEvent(&list.view, &event);
        }
        QVERIFY(list.shown.seen);
        QCOMPARE(list.shown.at, list.belowRow(4));
        // "Add" is off: the first entry that can be chosen is active.
        QCOMPARE(list.shown.active, QStringLiteral("Edit"));
    }

    void pointerMenuAtPointer()
    {
        ListFixture list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.view.setCurrentIndex(list.model.index(4, 0));
        const QPoint local(200, 250);
        const QPoint global = list.view.viewport()->mapToGlobal(local);
        QCursor::setPos(global);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
        QApplication::sendEvent(list.view.viewport(), &event);
        QVERIFY(list.shown.seen);
        QCOMPARE(list.shown.at, QCursor::pos());
        QCOMPARE(list.shown.active, QString());
    }

    void rowKeysActOnSelectedRows()
    {
        ListFixture list;
        addRowKeys(&list.view, &list.edit, &list.remove);
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        list.view.setFocus();
        QSignalSpy edits(&list.edit, &QAction::triggered);
        QSignalSpy removes(&list.remove, &QAction::triggered);
        // The menu names the keys.
        QCOMPARE(list.edit.shortcut(), QKeySequence(Qt::Key_Return));
        QCOMPARE(list.remove.shortcut(), QKeySequence(QKeySequence::Delete));

        // Nothing selected: the keys do nothing.
        QTest::keyClick(&list.view, Qt::Key_Delete);
        QTest::keyClick(&list.view, Qt::Key_Return);
        QCOMPARE(removes.count(), 0);
        QCOMPARE(edits.count(), 0);

        list.view.selectRow(2);
        // Left off by a menu shown without a selection.
        list.remove.setEnabled(false);
        QTest::keyClick(&list.view, Qt::Key_Delete);
        QCOMPARE(removes.count(), 1);
        QTest::keyClick(&list.view, Qt::Key_Return);
        QTest::keyClick(&list.view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(edits.count(), 2);
        // With a modifier the key is not the list's.
        QTest::keyClick(&list.view, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(removes.count(), 1);
    }
};

QTEST_MAIN(ListMenuTest)
#include "tst_listmenu.moc"
