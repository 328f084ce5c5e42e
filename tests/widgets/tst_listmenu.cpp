// A list's context menu opened by the keyboard (Menu key, Shift+F10) opens
// at the current row with the first entry that can be chosen active; the
// pointer's opens at the pointer. Return, Enter and Delete act on the
// selected rows of a list that has keys for its row actions. Every list of
// the window (and of its list dialogs) that has a context menu opens it so,
// against the stand-in.

#include "listmenu.h"

#include "WindowTestSupport.h"
#include "areapages.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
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

// Brings `widget` on the screen: the tab and stack pages holding it become
// the current ones.
void reveal(QWidget* widget)
{
    for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

// What the next context menu showed once it was up: where it stood, its
// active entry and its first entry that can be chosen; the menu is closed.
struct MenuSeen {
    bool seen = false;
    QPoint at;
    QString active;
    QString firstEnabled;
};

void watchNextMenu(MenuSeen* seen)
{
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, ticks] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // One turn of the event loop after it is up: what it does once shown
        // has been done.
        if (!menu || !menu->isVisible() || ++*ticks < 2) {
            if (!menu && *ticks > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen->seen = true;
        seen->at = menu->pos();
        seen->active = menu->activeAction() ? menu->activeAction()->text() : QString();
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
                seen->firstEnabled = action->text();
                break;
            }
        }
        menu->close();
    });
    timer->start(10);
}

// The Menu key on `view` (as the platform sends it to the focused list)
// with the pointer far from it: the menu opens below the current row (a row
// near the top is made current where the list has rows), or at the list's
// top left without one, with its first enabled entry active.
void checkKeyboardMenu(QAbstractItemView* view)
{
    reveal(view);
    QTRY_VERIFY(view->isVisible());
    if (QAbstractItemModel* model = view->model(); model && model->rowCount() > 0) {
        const QModelIndex current = model->index(qMin(1, model->rowCount() - 1), 0);
        view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
        view->scrollTo(current);
    }
    const QRect row = view->visualRect(view->currentIndex()).intersected(view->viewport()->rect());
    const QPoint below = view->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    QCursor::setPos(QPoint(3, 3));

    MenuSeen seen;
    watchNextMenu(&seen);
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    QTRY_VERIFY2(seen.seen, "no context menu");
    QCOMPARE(seen.at, below);
    QCOMPARE(seen.active, seen.firstEnabled);
}

} // namespace

class ListMenuTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.connect());
        QVERIFY(m_session.showActive());
        for (int page = 0; page < veltrano::gui::AreaPages::PageCount; ++page)
            QVERIFY(m_session.showPageOnce(page));
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    // Every list of the window with a context menu; a list of a dialog is
    // reached through the button that opens the dialog (for the row selected
    // first in `selectIn`).
    void windowListsOpenTheirMenuAtTheCurrentRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("selectIn");
        const QStringList lists{
            "adminIpRangeList", "serverAdvancedReverseProxyList", "npsUserGroupsList",
            "serverAuthenticatorUsersView", "serverWOLEntriesTableView", "page3_capsListe", "page4_rapsListe",
            "page5_monitoringList", "resourceView", "terminalServerView", "gatewayServerView",
            "webAccessAllowListView", "WorkStationAddonView", "usersView", "groupsView", "bastorinDenyListList",
            "bastorinAllowListList", "bastorinBFPBlockedClientsTableView", "bastorinLogonHoursListView",
            "webclientClientPoliciesList", "webclientServerPoliciesList", "webclientMonitoringList",
            "webclientCustomIntegrationList"};
        for (const QString& list : lists)
            QTest::newRow(qPrintable(list)) << list << QString() << QString();
        QTest::newRow("WOL proxies dialog") << "rdgwWOLProxiesTableView" << "serverWOLProxiesPushButton"
                                            << QString();
        QTest::newRow("standard values dialog") << "stdValueView" << "StandardSettingsButton" << QString();
        QTest::newRow("integration token dialog") << "allowedIpRangeList" << "webclientCustomIntegrationAdd"
                                                  << QString();
        QTest::newRow("authenticators dialog") << "authenticatorsTableView" << "serverAuthenticatorUsersEditButton"
                                               << "serverAuthenticatorUsersView";
    }

    void windowListsOpenTheirMenuAtTheCurrentRow()
    {
        QFETCH(QString, list);
        QFETCH(QString, opener);
        QFETCH(QString, selectIn);
        if (opener.isEmpty()) {
            checkKeyboardMenu(m_session.widget<QAbstractItemView>(qPrintable(list)));
            return;
        }
        auto* button = m_session.widget<QPushButton>(qPrintable(opener));
        reveal(button);
        if (!selectIn.isEmpty()) {
            auto* rows = m_session.widget<QAbstractItemView>(qPrintable(selectIn));
            QVERIFY(rows->model() && rows->model()->rowCount() > 0);
            rows->selectionModel()->setCurrentIndex(rows->model()->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                                   | QItemSelectionModel::Rows);
        }
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        bool stepped = false;
        windowtest::onNextDialog([&](QDialog* dialog) {
            stepped = true;
            checkKeyboardMenu(windowtest::child<QAbstractItemView>(dialog, qPrintable(list)));
            dialog->reject();
        });
        button->click();
        QVERIFY(stepped);
    }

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
