// A list's context menu opened by the keyboard (Menu key, Shift+F10) opens
// at the current row with the first entry that can be chosen active, unless
// that entry ends a user's session or takes data away (then none is); the
// pointer's opens at the pointer. Return, Enter and Delete act on the
// selected rows of a list that has keys for its row actions, and every list
// with a Delete entry has them. Every list of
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
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QHeaderView>
#include <QSortFilterProxyModel>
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

// What the next context menu showed once it was up: where it stood, its
// active entry and its first entry that can be chosen; the menu is closed.
struct MenuSeen {
    bool seen = false;
    QPoint at;
    QString active;
    QString firstEnabled;
    // Whether that entry ends a session or takes data away.
    bool firstEndsOrDeletes = false;
    QList<QPointer<QAction>> actions;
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
                seen->firstEndsOrDeletes = endsOrDeletes(action);
                break;
            }
        }
        for (QAction* action : menu->actions())
            seen->actions << action;
        menu->close();
    });
    timer->start(10);
}

// The Menu key on `view` (as the platform sends it to the focused list)
// with the pointer far from it: the menu opens below the current row (a row
// near the top is made current where the list has rows), or at the list's
// top left without one, with its first enabled entry active unless that one
// ends a session or takes data away. What the menu showed goes to `shown`.
void checkKeyboardMenu(QAbstractItemView* view, MenuSeen* shown = nullptr)
{
    windowtest::reveal(view);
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
    QCOMPARE(seen.active, seen.firstEndsOrDeletes ? QString() : seen.firstEnabled);
    if (shown)
        *shown = seen;
}

// The entries of a menu that delete (their text begins so: "Delete",
// "Deletes").
QList<QAction*> deleteEntries(const MenuSeen& seen)
{
    QList<QAction*> found;
    for (const QPointer<QAction>& action : seen.actions) {
        if (action && QString(action->text()).remove(QLatin1Char('&')).startsWith(QLatin1String("Delete")))
            found << action;
    }
    return found;
}

// The Delete key on `view`, its current row selected: each of `entries` is
// named by the key in the menu, and one of them is what the key does.
void checkDeleteKey(QAbstractItemView* view, const QList<QAction*>& entries)
{
    QVERIFY2(!entries.isEmpty(), "no Delete entry in the menu");
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAction* entry : entries) {
        QCOMPARE(entry->shortcut(), QKeySequence(QKeySequence::Delete));
        spies << std::make_shared<QSignalSpy>(entry, &QAction::triggered);
    }
    QVERIFY(view->model() && view->model()->rowCount() > 0);
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                            | QItemSelectionModel::Rows);
    view->setFocus(Qt::TabFocusReason);
    windowtest::ModalWatcher watcher;
    QTest::keyClick(view, Qt::Key_Delete);
    int triggered = 0;
    for (const auto& spy : spies)
        triggered += spy->count();
    QCOMPARE(triggered, 1);
}

// Opens the menu of `view` with the Menu key and chooses "Sort by" › `title`
// with the keyboard (Right into the submenu, Return on the entry). False when
// no menu came or it had no such entry.
bool chooseSortEntry(QTableView* view, const QString& title)
{
    bool chosen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch, &chosen, &title] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        if (menu->objectName() != QLatin1String("sortByMenu")) {
            for (QAction* action : menu->actions()) {
                if (action->menu() && action->menu()->objectName() == QLatin1String("sortByMenu")) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Right);
                    return;
                }
            }
            watch.stop();
            menu->close();
            return;
        }
        watch.stop();
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
                return;
            }
        }
        menu->close();
    });
    watch.start(10);
    const QRect row = view->visualRect(view->currentIndex());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    while (auto* open = QApplication::activePopupWidget())
        open->close();
    return chosen;
}

// The entries of "Sort by" the menu of `view` checks, opened with the Menu
// key, and those it offers switched off (in parentheses).
QStringList sortEntriesShown(QTableView* view)
{
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        watch.stop();
        // The menu, or "Sort by" where the menu opened on it.
        QMenu* sortBy = menu->objectName() == QLatin1String("sortByMenu") ? menu : nullptr;
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->menu()->objectName() == QLatin1String("sortByMenu"))
                sortBy = action->menu();
        }
        for (QAction* entry : sortBy ? sortBy->actions() : QList<QAction*>()) {
            if (entry->isSeparator())
                continue;
            if (!entry->isEnabled())
                shown << QStringLiteral("(%1)").arg(entry->text());
            else if (entry->isChecked())
                shown << entry->text();
        }
        while (auto* open = QApplication::activePopupWidget())
            open->close();
    });
    watch.start(10);
    const QRect row = view->visualRect(view->currentIndex());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    while (auto* open = QApplication::activePopupWidget())
        open->close();
    return shown;
}

// The first column of `view`'s rows, top to bottom.
QStringList shownColumn(const QTableView& view, int column)
{
    QStringList shown;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        shown << view.model()->index(row, column).data().toString();
    return shown;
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
    // reached through the button that opens the dialog (for the row of
    // `selectIn` that shows `rowText`, or its last row, selected first).
    void windowListsOpenTheirMenuAtTheCurrentRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("selectIn");
        QTest::addColumn<QString>("rowText");
        for (const QString& list : windowLists())
            QTest::newRow(qPrintable(list)) << list << QString() << QString() << QString();
        QTest::newRow("WOL proxies dialog") << "rdgwWOLProxiesTableView" << "serverWOLProxiesPushButton"
                                            << QString() << QString();
        QTest::newRow("standard values dialog") << "stdValueView" << "StandardSettingsButton" << QString()
                                                << QString();
        QTest::newRow("integration token dialog") << "allowedIpRangeList" << "webclientCustomIntegrationAdd"
                                                  << QString() << QString();
        QTest::newRow("authenticators dialog") << "authenticatorsTableView" << "serverAuthenticatorUsersEditButton"
                                               << "serverAuthenticatorUsersView" << QString();
    }

    void windowListsOpenTheirMenuAtTheCurrentRow() { forEachWindowList(false); }

    // The Menu key and then Return on a monitoring list's session: the menu
    // starts on no entry, so Return disconnects nobody.
    void keyboardMenuAndReturnDisconnectNobody_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("service");
        QTest::newRow("gateway") << "page5_monitoringList" << "gw";
        QTest::newRow("web client") << "webclientMonitoringList" << "wca";
    }

    void keyboardMenuAndReturnDisconnectNobody()
    {
        QFETCH(QString, list);
        QFETCH(QString, service);
        auto* view = m_session.widget<QAbstractItemView>(qPrintable(list));
        windowtest::reveal(view);
        QTRY_VERIFY(view->isVisible() && view->model() && view->model()->rowCount() > 0);
        view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                                | QItemSelectionModel::Rows);
        view->setFocus(Qt::TabFocusReason);
        auto& journal = m_session.server().journal();
        journal.clear();
        bool returned = false;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &returned] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            // A turn of the event loop after it is up, as a user's key comes.
            QTimer::singleShot(20, menu, [menu, &returned] {
                QTest::keyClick(menu, Qt::Key_Return);
                returned = true;
                if (menu->isVisible())
                    menu->close();
            });
        });
        timer->start(10);
        const QRect row = view->visualRect(view->currentIndex());
        QContextMenuEvent event(QContextMenuEvent::Keyboard, row.center(), view->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(view, &event);
        QTRY_VERIFY(returned);
        QApplication::processEvents();
        const std::string prefix = service.toStdString() + ":";
        QVERIFY(journal.calls(prefix + "disconnectSession").empty());
        QVERIFY(journal.calls(prefix + "disconnectUser").empty());
    }

    // Every list whose menu has a Delete entry: the Delete key deletes the
    // selected rows, and the menu names the key. (Last: it deletes rows.)
    void deleteKeyOnEveryList_data()
    {
        // The dialogs first, each on a record with rows (before the window's
        // lists lose theirs); the integration token's through Edit.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("selectIn");
        QTest::addColumn<QString>("rowText");
        QTest::newRow("WOL proxies dialog") << "rdgwWOLProxiesTableView" << "serverWOLProxiesPushButton"
                                            << QString() << QString();
        QTest::newRow("standard values dialog") << "stdValueView" << "StandardSettingsButton" << QString()
                                                << QString();
        // The token with an address range (the list is sorted by the
        // tokens, which the server makes anew each run).
        QTest::newRow("integration token dialog") << "allowedIpRangeList" << "webclientCustomIntegrationEdit"
                                                  << "webclientCustomIntegrationList" << "Intranet portal";
        QTest::newRow("authenticators dialog") << "authenticatorsTableView" << "serverAuthenticatorUsersEditButton"
                                               << "serverAuthenticatorUsersView" << QString();
        for (const QString& list : windowLists())
            QTest::newRow(qPrintable(list)) << list << QString() << QString() << QString();
    }

    void deleteKeyOnEveryList() { forEachWindowList(true); }

private:
    // Every list of the window with a context menu.
    static QStringList windowLists()
    {
        return {"adminIpRangeList", "serverAdvancedReverseProxyList", "npsUserGroupsList",
                "serverAuthenticatorUsersView", "serverWOLEntriesTableView", "page3_capsListe", "page4_rapsListe",
                "page5_monitoringList", "resourceView", "terminalServerView", "gatewayServerView",
                "webAccessAllowListView", "WorkStationAddonView", "usersView", "groupsView", "bastorinDenyListList",
                "bastorinAllowListList", "bastorinBFPBlockedClientsTableView", "bastorinLogonHoursListView",
                "webclientClientPoliciesList", "webclientServerPoliciesList", "webclientMonitoringList",
                "webclientCustomIntegrationList"};
    }

    // The Menu key on a list of the window (or of the dialog its opener
    // opens); with `deleteKey`, then the Delete key.
    void forEachWindowList(bool deleteKey)
    {
        QFETCH(QString, list);
        QFETCH(QString, opener);
        QFETCH(QString, selectIn);
        QFETCH(QString, rowText);
        auto check = [deleteKey](QAbstractItemView* view) {
            MenuSeen seen;
            checkKeyboardMenu(view, &seen);
            if (QTest::currentTestFailed() || !deleteKey)
                return;
            const QList<QAction*> entries = deleteEntries(seen);
            if (!entries.isEmpty())
                checkDeleteKey(view, entries);
        };
        if (opener.isEmpty()) {
            check(m_session.widget<QAbstractItemView>(qPrintable(list)));
            return;
        }
        auto* button = m_session.widget<QPushButton>(qPrintable(opener));
        windowtest::reveal(button);
        if (!selectIn.isEmpty()) {
            auto* rows = m_session.widget<QAbstractItemView>(qPrintable(selectIn));
            QVERIFY(rows->model() && rows->model()->rowCount() > 0);
            // The row showing `rowText`, else the last one.
            QModelIndex row = rows->model()->index(rows->model()->rowCount() - 1, 0);
            for (int r = 0; !rowText.isEmpty() && r < rows->model()->rowCount(); ++r) {
                for (int c = 0; c < rows->model()->columnCount(); ++c) {
                    if (rows->model()->index(r, c).data().toString() == rowText)
                        row = rows->model()->index(r, 0);
                }
            }
            rows->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
        }
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        bool stepped = false;
        windowtest::onNextDialog([&](QDialog* dialog) {
            stepped = true;
            check(windowtest::child<QAbstractItemView>(dialog, qPrintable(list)));
            dialog->reject();
        });
        button->click();
        QVERIFY(stepped);
    }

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

    // A table a header click sorts is sorted from the keyboard too, whose
    // header the keyboard does not reach: its menu ends with "Sort by", one
    // entry a column; the sorted column chosen again turns the order round.
    // A table without a menu of its own (or none without a selection) opens
    // one with "Sort by" alone.
    void sortFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("ownMenu");
        QTest::newRow("list menu") << true;
        QTest::newRow("no menu of its own") << false;
    }

    void sortFromTheKeyboard()
    {
        QFETCH(bool, ownMenu);
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
        for (const auto& [name, size] : {std::pair{"beta", "2"}, {"gamma", "1"}, {"alpha", "3"}})
            model.appendRow({new QStandardItem(QLatin1String(name)), new QStandardItem(QLatin1String(size))});
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QTableView view;
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        QAction edit(QStringLiteral("Edit"));
        if (ownMenu) {
            view.setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(&view, &QWidget::customContextMenuRequested, &view, [&view, &edit](const QPoint&) {
                QMenu menu;
                menu.addAction(&edit);
                execListMenu(menu, &view);
            });
        }
        openMenusFromKeyboard(&view);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QCOMPARE(shownColumn(view, 0), QStringList({"alpha", "beta", "gamma"}));

        QVERIFY(chooseSortEntry(&view, QStringLiteral("Size")));
        QCOMPARE(shownColumn(view, 1), QStringList({"1", "2", "3"}));
        QVERIFY(chooseSortEntry(&view, QStringLiteral("Size")));
        QCOMPARE(shownColumn(view, 1), QStringList({"3", "2", "1"}));
        QVERIFY(chooseSortEntry(&view, QStringLiteral("Name")));
        QCOMPARE(shownColumn(view, 0), QStringList({"alpha", "beta", "gamma"}));
        QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

        // A table that keeps its list's order offers no sorting.
        view.setSortingEnabled(false);
        QVERIFY(!chooseSortEntry(&view, QStringLiteral("Size")));
    }

    // "Sort by" shows how the rows stand, as the header's mark does: the
    // column they are sorted by and its order, checked. An order chosen
    // sorts that column so; rows in the list's own order check no column,
    // and the orders are off.
    void sortMenuShowsTheOrder()
    {
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
        for (const auto& [name, size] : {std::pair{"beta", "2"}, {"gamma", "1"}, {"alpha", "3"}})
            model.appendRow({new QStandardItem(QLatin1String(name)), new QStandardItem(QLatin1String(size))});
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QTableView view;
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.sortByColumn(1, Qt::DescendingOrder);
        openMenusFromKeyboard(&view);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();

        QCOMPARE(sortEntriesShown(&view), QStringList({"Size", "Descending"}));
        QVERIFY(chooseSortEntry(&view, QStringLiteral("Ascending")));
        QCOMPARE(shownColumn(view, 1), QStringList({"1", "2", "3"}));
        QCOMPARE(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(sortEntriesShown(&view), QStringList({"Size", "Ascending"}));
        // The sorted column chosen again turns the order round, and says so.
        QVERIFY(chooseSortEntry(&view, QStringLiteral("Size")));
        QCOMPARE(sortEntriesShown(&view), QStringList({"Size", "Descending"}));

        // The list's own order.
        view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view.horizontalHeader()->setSortIndicatorShown(false);
        QCOMPARE(sortEntriesShown(&view), QStringList({"(Ascending)", "(Descending)"}));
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

    // A menu the keyboard opens does not start on an entry that ends a
    // session or takes data away: where that is the first entry that can be
    // chosen, none is active.
    void keyboardMenuStartsOnNoDelete_data()
    {
        QTest::addColumn<bool>("addOn");
        QTest::addColumn<bool>("withEdit");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QString>("active");
        QTest::newRow("delete first") << false << false << false << QString();
        QTest::newRow("delete first, kept menu") << false << false << true << QString();
        QTest::newRow("add before delete") << true << false << false << "Add";
        QTest::newRow("edit before delete, kept menu") << false << true << true << "Edit";
    }

    void keyboardMenuStartsOnNoDelete()
    {
        QFETCH(bool, addOn);
        QFETCH(bool, withEdit);
        QFETCH(bool, popup);
        QFETCH(QString, active);
        QTableView view;
        QStandardItemModel model(4, 2);
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setContextMenuPolicy(Qt::CustomContextMenu);
        openMenusFromKeyboard(&view);
        QAction add(QStringLiteral("Add"));
        add.setEnabled(addOn);
        QAction edit(QStringLiteral("Edit"));
        QAction remove(QStringLiteral("Delete"));
        addRowKeys(&view, withEdit ? &edit : nullptr, &remove);
        QMenu kept;
        QObject::connect(&view, &QWidget::customContextMenuRequested, &view, [&](const QPoint& at) {
            QList<QAction*> entries{&add};
            if (withEdit)
                entries << &edit;
            entries << &remove;
            if (popup) {
                kept.clear();
                kept.addActions(entries);
                popupListMenu(&kept, &view, at);
                return;
            }
            QMenu menu;
            menu.addActions(entries);
            execListMenu(menu, &view);
        });
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        view.selectRow(1);
        // Twice: a kept menu shown before starts as anew.
        for (int round = 0; round < 2; ++round) {
            MenuSeen seen;
            watchNextMenu(&seen);
            QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
            QTRY_VERIFY(seen.seen);
            QCOMPARE(seen.active, active);
        }
    }
};

QTEST_MAIN(ListMenuTest)
#include "tst_listmenu.moc"
