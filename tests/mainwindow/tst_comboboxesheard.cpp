// Every combo box a user meets is heard with what it is for and what it
// shows, as a screen reader reads it: over the accessibility bus, through
// the library screen readers read it with (comboboxesheard_bus.h), from the
// connected window under an X server of its own. What the program holds
// inside is not looked at; what the toolkit's bridge sends is.
//
// A walk finds the boxes: it opens every side-bar page and every tab it
// finds; on each it presses every enabled button, double-clicks the first
// row of every list and chooses every entry of its row menu, and in a list
// that takes several rows chooses them again with every row selected (the
// editor of several records, whose boxes show "<different options>"); in
// each window that opens it opens every tab and does the same once more
// (two windows deep), and closes each with Escape, or its Cancel. What ends
// the session, stores or takes data away is not pressed (kSkipped, and the
// entries a page marks as ending a session or taking data away); in a
// dialog neither are the buttons that close it. On every page, tab and
// window every combo box shown is read from the bus:
//
//  - its label (the label whose buddy it is) is what it is labelled by, or,
//    where no label names it, its accessible name is its description;
//  - its name is the entry it shows;
//  - it offers no value, which the bridge would send as a number (an entry
//    read as 0.0, Increase and Decrease doing nothing);
//  - in its list of entries the entry it shows is the selected one.
//
// And a box that takes the focus is heard with its label and entry, and a
// key that changes its entry is heard as the new entry.

#include "comboboxesheard_bus.h"

#include "ModalGuard.h"
#include "ViewClicks.h"
#include "WindowTestSupport.h"

#include "listmenu.h"
#include "sidebar.h"
#include "usergroupselectionadvanceddialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

AccessibilityDesktop* g_desktop = nullptr;
QString g_desktopError;

// Words in a button's or entry's name or text that mark what the walk does
// not press.
const char* const kSkipped[] = {"save",  "delete", "remove",  "disconnect", "exit",     "quit",
                                "restart", "stop", "reset",   "unblock",    "logoff",   "log off",
                                "revoke", "reboot", "shutdown", "website",  "manual",   "connect",
                                "refresh", "unregister", "recreate"};

bool skipped(const QString& name, const QString& text)
{
    const QString both = (name + QLatin1Char(' ') + text).toLower().remove(QLatin1Char('&'));
    for (const char* word : kSkipped) {
        if (both.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// A button that takes or drops what a dialog holds and closes it.
bool closesDialog(const QString& name, const QString& text)
{
    static const char* const kClosing[] = {"ok", "cancel", "close", "exit", "done", "apply"};
    const QString shown = text.toLower().remove(QLatin1Char('&')).trimmed();
    const QString lowerName = name.toLower();
    for (const char* word : kClosing) {
        const QLatin1String closing(word);
        if (shown == closing || lowerName.startsWith(closing) || lowerName.endsWith(closing + QLatin1String("button")))
            return true;
    }
    return false;
}

QString nameOf(const QObject* object, const QString& text = QString())
{
    if (!object->objectName().isEmpty())
        return object->objectName();
    return text.isEmpty() ? QLatin1String(object->metaObject()->className()) : text.left(40);
}

// A text as a reader hears it: rich text as plain, no mnemonic marks, runs
// of blanks as one, without a closing colon (a label's).
QString asHeard(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

// The label whose buddy `box` is, anywhere in its window.
const QLabel* labelOf(const QComboBox* box)
{
    for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
        if (label->buddy() == box && !asHeard(label->text()).isEmpty())
            return label;
    }
    return nullptr;
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Where no label names a box and it has no accessible name of its own: the
// label a sighted user reads as its own, the nearest label of its window
// that ends before it on its line and names nothing else.
const QLabel* labelBeside(const QComboBox* box)
{
    const QRect at = onScreen(box);
    const QLabel* nearest = nullptr;
    int gap = 0;
    for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->buddy() || asHeard(label->text()).isEmpty())
            continue;
        const QRect shown = onScreen(label);
        if (shown.right() >= at.left() || shown.bottom() < at.top() || shown.top() > at.bottom())
            continue;
        if (!nearest || at.left() - shown.right() < gap) {
            nearest = label;
            gap = at.left() - shown.right();
        }
    }
    return nearest;
}

// The item views of `top` a user sees, not those inside another view.
QList<QAbstractItemView*> shownViews(QWidget* top)
{
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->window() == top->window() && view->model()
            && !qobject_cast<QAbstractItemView*>(view->parentWidget()) && !qobject_cast<QComboBox*>(view->parentWidget()))
            views << view;
    }
    return views;
}

// The entries of a list's row menu, opened as the Menu key opens it on its
// current row, and whether the walk chooses each.
QList<QPair<QString, bool>> menuEntries(QAbstractItemView* view)
{
    QList<QPair<QString, bool>> entries;
    windowtest::readMenuEntries(view, [&entries](QAction* action) {
        const QString name = windowtest::menuEntryName(action);
        entries << qMakePair(name, action->isEnabled() && !veltrano::gui::endsOrDeletes(action)
                                       && !skipped(name, action->text()));
    });
    return entries;
}

QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list << entry.toString();
    return list;
}

} // namespace

class ComboBoxesHeardTest : public QObject
{
    Q_OBJECT

public:
    // Before the application object: the desktop the bridge joins.
    static void initMain()
    {
        g_desktop = new AccessibilityDesktop;
        g_desktopError = g_desktop->start();
    }

private:
    windowtest::WindowSession m_session;
    BusReader m_reader;
    // Each fault once, with the first place it was seen.
    QMap<QString, QString> m_faults;
    QSet<QString> m_placesRead;
    int m_boxesRead = 0;
    int m_windows = 0;
    // Where the walk has read a "<different options>" entry.
    bool m_mixedHeard = false;
    int m_level = 0;

    void note(const QString& place, const QString& fault)
    {
        if (!m_faults.contains(fault))
            m_faults.insert(fault, place);
    }

    // Reads the combo boxes `top` shows from the bus and checks each.
    void readBoxes(QWidget* top, const QString& place)
    {
        QList<QComboBox*> shown;
        for (QComboBox* box : top->findChildren<QComboBox*>()) {
            if (box->isVisible() && box->window() == top->window())
                shown << box;
        }
        if (shown.isEmpty())
            return;
        m_placesRead.insert(place);
        const QJsonObject answer = m_reader.ask("combos");
        if (answer.contains(QStringLiteral("error"))) {
            note(place, QStringLiteral("the reader: ") + answer.value(QStringLiteral("error")).toString());
            return;
        }
        QMap<QString, QJsonObject> byPlace;
        for (const QJsonValue& value : answer.value(QStringLiteral("combos")).toArray()) {
            const QJsonObject read = value.toObject();
            const QRect at(read.value(QStringLiteral("x")).toInt(), read.value(QStringLiteral("y")).toInt(),
                           read.value(QStringLiteral("width")).toInt(), read.value(QStringLiteral("height")).toInt());
            byPlace.insert(QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()), read);
        }
        for (QComboBox* box : qAsConst(shown)) {
            const QRect at = onScreen(box);
            const QString key = QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
            const QString who = nameOf(box) + QStringLiteral(" in ") + nameOf(box->window());
            ++m_boxesRead;
            if (!byPlace.contains(key)) {
                note(place, who + QStringLiteral(": not on the bus at %1 (%2 boxes read)").arg(key).arg(byPlace.size()));
                continue;
            }
            const QJsonObject read = byPlace.value(key);
            const QString entry = box->currentText();
            if (entry == QLatin1String("<different options>"))
                m_mixedHeard = m_mixedHeard || read.value(QStringLiteral("name")).toString() == entry;
            for (const QString& fault : faultsOf(box, read))
                note(place, who + QStringLiteral(": ") + fault);
        }
    }

    // What a screen reader would not hear right of `box`, as read.
    static QStringList faultsOf(const QComboBox* box, const QJsonObject& read)
    {
        QStringList faults;
        const QString name = read.value(QStringLiteral("name")).toString();
        const QString entry = box->currentText();
        if (read.value(QStringLiteral("role")).toString() != QLatin1String("combo box"))
            faults << QStringLiteral("role \"%1\"").arg(read.value(QStringLiteral("role")).toString());
        // What it is for.
        QStringList labels;
        for (const QString& label : strings(read.value(QStringLiteral("labelledBy"))))
            labels << asHeard(label);
        if (const QLabel* label = labelOf(box)) {
            const QString purpose = asHeard(label->text());
            if (!labels.contains(purpose))
                faults << QStringLiteral("label \"%1\" not heard (labelled by \"%2\", named \"%3\")")
                              .arg(purpose, labels.join(QStringLiteral("\", \"")), name);
        } else if (!box->accessibleName().isEmpty()) {
            const QString purpose = box->accessibleName();
            if (name != purpose && !read.value(QStringLiteral("description")).toString().contains(purpose))
                faults << QStringLiteral("\"%1\" not heard (named \"%2\", described \"%3\")")
                              .arg(purpose, name, read.value(QStringLiteral("description")).toString());
        } else if (const QLabel* beside = labelBeside(box)) {
            const QString purpose = asHeard(beside->text());
            if (!labels.contains(purpose))
                faults << QStringLiteral("the label beside it, \"%1\", not heard (labelled by \"%2\", named \"%3\")")
                              .arg(purpose, labels.join(QStringLiteral("\", \"")), name);
        } else {
            faults << QStringLiteral("nothing says what it is for");
        }
        // What it shows.
        if (!entry.isEmpty() && name != entry)
            faults << QStringLiteral("entry \"%1\" not heard (named \"%2\")").arg(entry, name);
        const QStringList interfaces = strings(read.value(QStringLiteral("interfaces")));
        if (interfaces.contains(QLatin1String("Value")))
            faults << QStringLiteral("a value of %1 for \"%2\"")
                          .arg(read.value(QStringLiteral("value")).toDouble())
                          .arg(entry);
        for (const QString& action : strings(read.value(QStringLiteral("actions")))) {
            if (action.compare(QLatin1String("Increase"), Qt::CaseInsensitive) == 0
                || action.compare(QLatin1String("Decrease"), Qt::CaseInsensitive) == 0)
                faults << QStringLiteral("the action %1").arg(action);
        }
        const QStringList selected = strings(read.value(QStringLiteral("selected")));
        if (box->currentIndex() >= 0 && !box->isEditable() && selected != QStringList{box->itemText(box->currentIndex())})
            faults << QStringLiteral("its list selects \"%1\", not \"%2\"")
                          .arg(selected.join(QStringLiteral("\", \"")), box->itemText(box->currentIndex()));
        return faults;
    }

    // Reads `top` and, in each of its tab widgets, every tab in turn.
    void readWithTabs(QWidget* top, const QString& place)
    {
        readBoxes(top, place);
        for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible() || tabs->window() != top->window())
                continue;
            const int was = tabs->currentIndex();
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabEnabled(t) || !tabs->isTabVisible(t) || t == was)
                    continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(t).center());
                QCoreApplication::processEvents();
                readBoxes(top, place + QLatin1Char(':') + tabs->tabText(t).remove(QLatin1Char('&')));
            }
            if (tabs->currentIndex() != was)
                tabs->setCurrentIndex(was);
        }
    }

    // A window that opened: read with its tabs, walked below `depth`, and
    // closed with Escape, or its Cancel.
    void lookAt(QWidget* window, const QString& place, int depth)
    {
        ++m_windows;
        if (window->isModal() || QApplication::activeModalWidget() == window)
            modalguard::claim(window);
        QCoreApplication::processEvents();
        const QPointer<QWidget> open(window);
        readWithTabs(window, place);
        const bool own = !qobject_cast<QMessageBox*>(window) && !qobject_cast<QFileDialog*>(window);
        if (open && depth < 1 && own)
            pressEverything(window, place, depth + 1);
        close(open);
    }

    static void close(const QPointer<QWidget>& open)
    {
        if (!open || !open->isVisible())
            return;
        // A key goes by the bus's keyboard listeners before the window has it.
        QTest::keyClick(open, Qt::Key_Escape);
        QTest::qWaitFor([&open] { return !open || !open->isVisible(); }, 2000);
        if (!open || !open->isVisible())
            return;
        for (QAbstractButton* button : open->findChildren<QAbstractButton*>()) {
            const QString text = button->text().toLower().remove(QLatin1Char('&')).trimmed();
            if (button->isVisible() && button->isEnabled()
                && (text == QLatin1String("cancel") || text == QLatin1String("close"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                break;
            }
        }
        if (!open || !open->isVisible())
            return;
        if (auto* dialog = qobject_cast<QDialog*>(open.data()))
            dialog->reject();
        else
            open->close();
    }

    // Does `press`; the windows it opens are looked at.
    void step(const QString& place, int depth, const std::function<void()>& press)
    {
        QWidget* const before = QApplication::activeModalWidget();
        QSet<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown.insert(top);
        }
        const int level = ++m_level;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&, level] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_level != level || !modal || modal == before || modal->property("heardwalk-seen").toBool())
                return;
            modal->setProperty("heardwalk-seen", true);
            const QPointer<QWidget> open(modal);
            const QString where = place + QStringLiteral(" > ") + nameOf(modal);
            QTimer::singleShot(0, modal, [this, open, where, depth] {
                if (open)
                    lookAt(open, where, depth);
            });
        });
        watch.start();
        press();
        QCoreApplication::processEvents();
        watch.stop();
        --m_level;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !shown.contains(top) && !qobject_cast<QMenu*>(top) && top != m_session.window()
                && !top->property("heardwalk-seen").toBool()) {
                top->setProperty("heardwalk-seen", true);
                lookAt(top, place + QStringLiteral(" > ") + nameOf(top), depth);
            }
        }
    }

    void chooseEntries(QAbstractItemView* list, const QString& where, int depth, const QPointer<QWidget>& open)
    {
        for (const auto& entry : menuEntries(list)) {
            if (!entry.second || !list || !open)
                continue;
            step(where + QStringLiteral(":menu/") + entry.first, depth, [list = QPointer<QAbstractItemView>(list), entry] {
                if (list)
                    windowtest::chooseMenuEntry(list, entry.first);
            });
        }
    }

    // In `top`: every enabled button pressed, the first row of every list
    // double-clicked and its row menu's entries chosen, then every row of a
    // list that takes several selected and its entries chosen again; in a
    // window, the same on each of its tabs.
    void pressEverything(QWidget* top, const QString& place, int depth)
    {
        const QPointer<QWidget> open(top);
        QSet<QObject*> pressed;
        const auto pressShown = [&](const QString& where) {
            for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
                if (!open)
                    return;
                if (pressed.contains(button) || !button->isVisible() || !button->isEnabled()
                    || button->window() != top->window() || button->isCheckable()
                    || qobject_cast<QTabBar*>(button->parentWidget()))
                    continue;
                pressed.insert(button);
                if (qobject_cast<QDialogButtonBox*>(button->parentWidget()) && depth > 0)
                    continue;
                const QString name = nameOf(button, button->text());
                if (skipped(name, button->text()) || (depth > 0 && closesDialog(name, button->text())))
                    continue;
                step(where + QLatin1Char('/') + name, depth, [target = QPointer<QAbstractButton>(button)] {
                    if (target)
                        QTest::mouseClick(target, Qt::LeftButton);
                });
            }
            for (QAbstractItemView* view : shownViews(top)) {
                if (!open)
                    return;
                if (pressed.contains(view) || view->model()->rowCount(view->rootIndex()) == 0)
                    continue;
                pressed.insert(view);
                const QString where2 = where + QLatin1Char('/') + nameOf(view);
                const QPointer<QAbstractItemView> list(view);
                step(where2 + QStringLiteral(":row"), depth, [list] {
                    if (list)
                        windowtest::doubleClickRow(list, 0);
                });
                if (!list || !open)
                    return;
                list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
                chooseEntries(list, where2, depth, open);
                const auto mode = list ? list->selectionMode() : QAbstractItemView::NoSelection;
                if (!list || !open || list->model()->rowCount(list->rootIndex()) < 2
                    || (mode != QAbstractItemView::ExtendedSelection && mode != QAbstractItemView::MultiSelection))
                    continue;
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                QTest::qWaitFor([&list] {
                    return !list || list->selectionModel()->selectedRows().size() == list->model()->rowCount(list->rootIndex());
                }, 2000);
                chooseEntries(list, where2 + QStringLiteral(":all"), depth, open);
                if (list)
                    list->clearSelection();
            }
        };
        pressShown(place);
        if (depth == 0)
            return;
        for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
            if (!open || !tabs->isVisible() || tabs->window() != top->window())
                continue;
            for (int t = 0; t < tabs->count(); ++t) {
                if (!open || !tabs->isTabEnabled(t) || !tabs->tabBar()->isVisible())
                    continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(t).center());
                QCoreApplication::processEvents();
                pressShown(place + QLatin1Char(':') + tabs->tabText(t).remove(QLatin1Char('&')));
            }
        }
    }

    // Every side-bar page with every tab, each read and pressed.
    void walkWindow()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
        auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        const QList<QAction*> entries = bar->findChildren<QAction*>();
        std::function<void(QWidget*, const QString&)> visit = [&](QWidget* under, const QString& where) {
            QList<QTabWidget*> outermost;
            for (QTabWidget* tabs : under->findChildren<QTabWidget*>()) {
                bool inner = false;
                for (QWidget* up = tabs->parentWidget(); up && up != under; up = up->parentWidget())
                    inner = inner || qobject_cast<QTabWidget*>(up);
                if (!inner && tabs->isVisible() && tabs->tabBar()->isVisible())
                    outermost << tabs;
            }
            if (outermost.isEmpty()) {
                readBoxes(window, where);
                pressEverything(stack->currentWidget(), where, 0);
                return;
            }
            for (QTabWidget* tabs : qAsConst(outermost)) {
                for (int t = 0; t < tabs->count(); ++t) {
                    if (!tabs->isTabEnabled(t) || !tabs->isTabVisible(t))
                        continue;
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(t).center());
                    QCoreApplication::processEvents();
                    visit(tabs->widget(t), where + QLatin1Char(':') + tabs->tabText(t).remove(QLatin1Char('&')));
                }
            }
        };
        for (int i = 0; i < entries.size(); ++i) {
            if (!entries.at(i)->isEnabled() || !entries.at(i)->isVisible())
                continue;
            bar->selectActionAt(i);
            QCoreApplication::processEvents();
            visit(stack->currentWidget(), entries.at(i)->text());
        }
        for (QAction* menu : windowtest::child<QMenuBar>(window, "m_menuBar")->actions()) {
            if (!menu->menu())
                continue;
            for (QAction* entry : menu->menu()->actions()) {
                const QString name = entry->text().remove(QLatin1Char('&'));
                if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible() || skipped(entry->objectName(), name))
                    continue;
                const QByteArray id = entry->objectName().toLatin1();
                step(QStringLiteral("menu/") + name, 0, [window, id] { windowtest::chooseMenuBarEntry(window, id.constData()); });
            }
        }
    }

    // The events the reader heard until one of `kind` came (or the limit).
    QJsonArray eventsUntil(const QString& kind)
    {
        QJsonArray all;
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QJsonObject answer = m_reader.ask("events");
            for (const QJsonValue& event : answer.value(QStringLiteral("events")).toArray())
                all.append(event);
            for (const QJsonValue& event : qAsConst(all)) {
                if (event.toObject().value(QStringLiteral("kind")).toString() == kind)
                    return all;
            }
            QTest::qWait(50);
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(g_desktopError.isEmpty(), qPrintable(g_desktopError));
        QVERIFY(m_session.start());
        QVERIFY(m_session.connect());
        QVERIFY(m_session.showSized());
        const QString started = m_reader.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    void cleanupTestCase()
    {
        m_session.stop();
        delete g_desktop;
        g_desktop = nullptr;
    }

    void everyBoxHeardWithItsLabelAndEntry()
    {
        walkWindow();
        std::printf("heard: %d combo boxes read at %d places, %d windows opened\n", m_boxesRead,
                    int(m_placesRead.size()), m_windows);
        QStringList faults;
        for (auto it = m_faults.cbegin(); it != m_faults.cend(); ++it)
            faults << it.value() + QStringLiteral(": ") + it.key();
        for (const QString& fault : qAsConst(faults))
            std::printf("fault: %s\n", qPrintable(fault));
        std::fflush(stdout);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
        // The walk reached the editor of several records, and its mixed
        // entries were heard.
        QVERIFY(m_mixedHeard);
        QVERIFY(m_windows >= 20);
    }

    // Focus on a box says its label and its entry; a key that changes the
    // entry says the new one.
    void focusAndChangeHeard()
    {
        veltrano::gui::UserGroupSelectionAdvancedDialog dialog(QString(), 3, true);
        dialog.init();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // There is no window manager to make it the active window.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* box = windowtest::child<QComboBox>(&dialog, "searchOptionComboBox");
        QVERIFY(box->count() >= 2);
        const QString before = box->currentText();
        const QString after = box->itemText(box->currentIndex() + 1);
        m_reader.ask("events");
        box->setFocus(Qt::TabFocusReason);
        QJsonArray heard = eventsUntil(QStringLiteral("focus"));
        QJsonObject focus;
        for (const QJsonValue& event : qAsConst(heard)) {
            if (event.toObject().value(QStringLiteral("kind")).toString() == QLatin1String("focus"))
                focus = event.toObject();
        }
        QCOMPARE(focus.value(QStringLiteral("name")).toString(), before);
        QStringList labels;
        for (const QString& label : strings(focus.value(QStringLiteral("labelledBy"))))
            labels << asHeard(label);
        QVERIFY2(labels == QStringList{asHeard(labelOf(box)->text())},
                 QJsonDocument(heard).toJson(QJsonDocument::Compact).constData());

        // A key goes by the bus's keyboard listeners (a screen reader may
        // take it) before the box has it.
        QTest::keyClick(box, Qt::Key_Down);
        QTRY_COMPARE(box->currentText(), after);
        heard = eventsUntil(QStringLiteral("name"));
        QStringList names;
        for (const QJsonValue& event : qAsConst(heard)) {
            if (event.toObject().value(QStringLiteral("kind")).toString() == QLatin1String("name"))
                names << event.toObject().value(QStringLiteral("name")).toString();
        }
        QVERIFY2(names.contains(after), qPrintable(names.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(ComboBoxesHeardTest)
#include "tst_comboboxesheard.moc"
