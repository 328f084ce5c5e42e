/*
 * Drives the real window the way a user would and fails the running RapidCheck case, through
 * RC_FAIL, as soon as the window departs from what a command expects. Session loads, saves and
 * refreshes, selects or clicks rows, and plays steps on modal dialogs from a timer while the
 * opening call blocks. The helpers in detail build on it for Delete, for the time bound and for
 * the state of Save. The text edits are computed twice from one placement, as a plain string
 * result and as keys on a field, so both must change together. Session::start comes first, as the
 * other calls need a connected window.
 */
#include "RowSequence.h"

#include "ModalGuard.h"
#include "ViewClicks.h"

#include "KmqQuorvaneEnumValue.h"
#include "QDataConversions.h"
#include "storedtext.h"
#include "webaccess_types.h"

#include <QElapsedTimer>
#include <QHash>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <exception>

// The RapidCheck instances RowSequence.h declares.
QUORVANE_ROWSEQ_RAPIDCHECK_INSTANCES(template)

namespace quorvane::testsupport::rowseq {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Also tells Session::start that quietHandler is already installed: null means not yet.
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform's note on every dialog shown, thousands of times a
// run: QTest would stop printing warnings long before a failure's.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The whole text is compared, so any other warning still reaches the previous handler.
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

bool Session::start(quorvane::standin::StandinOptions options)
{
    // Installed once only. A second install would return quietHandler itself as the previous
    // handler, and each message passed on would then call it without end.
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(quietHandler);
    if (!m_window.start(std::move(options)) || !m_window.connect())
        return false;
    m_window.buildEveryTab();
    return true;
}

void Session::load()
{
    // Set up before the reload so that the texts of boxes shown during it can be quoted if the
    // session ends.
    windowtest::ModalWatcher watcher;
    if (!windowtest::reload(mainWindow()))
        RC_FAIL("Refresh is off: no session to load");
    if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
        RC_FAIL("the load ended the session: " + watcher.texts().join(QLatin1String("; ")).toStdString());
    windowtest::buildTabsUnder(mainWindow());
}

bool Session::saveEnabled()
{
    return widget<QPushButton>("saveButton")->isEnabled();
}

std::vector<quorvane::standin::JournalEntry> Session::save(const std::string& serviceMethod)
{
    // Emptied first, so that the calls read below are those of this Save and not of the load or an
    // earlier command.
    server().journal().clear();
    windowtest::ModalWatcher watcher;
    auto* button = widget<QPushButton>("saveButton");
    if (!button->isEnabled())
        RC_FAIL("Save is off");
    button->click();
    if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
        RC_FAIL("Save ended the session: " + watcher.texts().join(QLatin1String("; ")).toStdString());
    // Any message box counts as a failure here, even when the session goes on, because the result
    // is read as that of a Save without complaint.
    if (!watcher.boxes.isEmpty())
        RC_FAIL("Save said: " + watcher.texts().join(QLatin1String("; ")).toStdString());
    // The method asked for is skipped and each other one listed must have no call. A save method
    // missing from this list would go unnoticed, so a new area has to be added here.
    for (const char* other : {"qv:saveAllData", "gw:saveConfig", "waa:saveAllData", "qv:saveUserDatabase",
                              "aca:saveAllData", "sec:saveAllData", "wca:saveAllData"}) {
        if (other != serviceMethod && !server().journal().calls(other).empty())
            RC_FAIL(std::string("Save wrote an area nobody changed: ") + other);
    }
    return server().journal().calls(serviceMethod);
}

void Session::refresh(bool dropChanges)
{
    windowtest::ModalWatcher watcher;
    // The answer is set before the button is pressed, since the question comes up while
    // pressRefresh is still running. When nothing is asked it goes unused.
    watcher.answer(dropChanges ? QMessageBox::Yes : QMessageBox::No);
    if (!windowtest::pressRefresh(mainWindow()))
        RC_FAIL("Refresh is off: no session to refresh");
    if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
        RC_FAIL("Refresh ended the session: " + watcher.texts().join(QLatin1String("; ")).toStdString());
    windowtest::buildTabsUnder(mainWindow());
}

// Returns an empty string when all went as expected, else what went wrong. `open` blocks in the
// dialog's own event loop, so the steps run from a timer that this loop serves; each tick looks at
// the active modal widget and decides whether to wait, play the next step or close it. `came`
// receives the number of steps started, a failing one included.
std::string Session::runDialogs(const std::function<void()>& open, const std::vector<DialogStep>& steps,
                                bool optional, int* came)
{
    // A dialog already open when the action starts is not one of those it opens, so the ticks
    // ignore it.
    QWidget* const before = QApplication::activeModalWidget();
    std::string finding;
    std::exception_ptr failure;
    std::size_t next = 0;
    bool inStep = false;
    // A QPointer turns null when its dialog is destroyed, so a later dialog created at the same
    // address is not taken for the one already handled.
    QPointer<QWidget> last;
    QElapsedTimer sinceStep;
    const auto close = [](QWidget* modal) {
        modalguard::claim(modal);
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    };
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        // A step may process events itself and let the timer fire again; without this the same
        // step could be started twice.
        if (inStep)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before)
            return;
        // The step has been played on this dialog, which gets 2000 ms to close. After that it is
        // reported and closed, because `open` would otherwise never return and the test would
        // hang.
        if (modal == last) {
            if (sinceStep.elapsed() > 2000) {
                finding += std::string("the ") + modal->metaObject()->className()
                    + " was still open after the step (an OK that was off?); ";
                close(modal);
            }
            return;
        }
        // Once a step has failed, or none is left, each further dialog is unexpected too. It is
        // noted and closed so that the blocked `open` can come back.
        if (failure || next >= steps.size() || !steps[next].isWanted(modal)) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                finding += "a message box came: \"" + box->text().toStdString() + "\"; ";
            else
                finding += std::string("a ") + modal->metaObject()->className() + " came"
                    + (next < steps.size() ? " in place of the " + steps[next].name : std::string()) + "; ";
            close(modal);
            return;
        }
        last = modal;
        modalguard::claim(modal);
        inStep = true;
        try {
            steps[next].step(modal);
        } catch (...) {
            // RC_FAIL throws, and an exception must not travel through Qt's event loop. It is kept
            // here, the dialog is closed, and it is thrown again once `open` has returned.
            failure = std::current_exception();
            if (last && last->isVisible())
                close(last);
        }
        inStep = false;
        ++next;
        if (last)
            modalguard::release(last);
        // The waiting time counts from the end of the step, so a slow step does not use it up.
        sinceStep.start();
    });
    timer.start();
    open();
    timer.stop();
    if (came)
        *came = int(next);
    // Thrown before the finding is looked at: the step's own failure is the cause, and dialogs
    // closed after it are only consequences.
    if (failure)
        std::rethrow_exception(failure);
    // `optional` excuses only dialogs that did not come. One that came unexpectedly is still
    // reported, and an earlier finding is not overwritten by this vaguer one.
    if (!optional && next < steps.size() && finding.empty())
        finding = "no " + steps[next].name + " came";
    return finding;
}

void Session::selectRows(QAbstractItemView* view, const std::vector<int>& rows)
{
    QItemSelectionModel* selection = view->selectionModel();
    QAbstractItemModel* model = view->model();
    selection->clearSelection();
    if (rows.empty())
        return;
    const int lastColumn = model->columnCount() - 1;
    QItemSelection wanted;
    for (int row : rows)
        wanted.select(model->index(row, 0), model->index(row, lastColumn));
    // NoUpdate moves the current index without touching the selection; the next call then selects
    // all the rows in one change.
    selection->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Session::bringUp(QAbstractItemView* view)
{
    // The window is shown once per session, and only for a view inside it; a view in a dialog has
    // another window.
    if (!m_shown && view->window() == mainWindow()) {
        m_window.showActive();
        m_shown = true;
    }
    if (!view->isVisible()) {
        windowtest::reveal(view);
        // The tab brought up lays its widgets out.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The rows must be distinct: a second click with Ctrl held would deselect the row again. For {3,
// 3} nothing stays selected while {3} is expected, and the case fails. With no rows nothing is
// clicked, and the check passes only if nothing was selected.
void Session::clickRows(QAbstractItemView* view, const std::vector<int>& rows)
{
    bringUp(view);
    QAbstractItemModel* model = view->model();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QModelIndex index = model->index(rows[i], 0);
        view->scrollTo(index);
        // A row wider or taller than the view is clicked where it shows.
        QRect cell = view->visualRect(index) & view->viewport()->rect();
        if (cell.isEmpty()) {
            // A refill lays the rows out later: once that is done, scrolled
            // again.
            QCoreApplication::processEvents();
            view->scrollTo(index);
            cell = view->visualRect(index) & view->viewport()->rect();
        }
        if (cell.isEmpty())
            RC_FAIL("row " + std::to_string(rows[i] + 1) + " of " + view->objectName().toStdString()
                    + " could not be brought into view to be clicked (the view " + (view->isVisible() ? "" : "not ")
                    + "shown, its area " + std::to_string(view->viewport()->width()) + " by "
                    + std::to_string(view->viewport()->height()) + ")");
        // The plain click drops whatever was selected before; those with Ctrl add to it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          cell.center());
    }
    std::vector<int> wanted = rows;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (selectedViewRows(view) != wanted)
        RC_FAIL("clicking rows of " + view->objectName().toStdString() + " selected other rows than those clicked");
}

// A row counts as selected when any of its cells is. It can lie in several ranges, one per block
// of columns, hence the removal of duplicates. A view without a selection model gives no rows.
std::vector<int> Session::selectedViewRows(const QAbstractItemView* view)
{
    std::vector<int> rows;
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return rows;
    for (const QItemSelectionRange& range : selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void Session::pressKey(QAbstractItemView* view, int key)
{
    bringUp(view);
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key(key));
}

std::vector<int> Session::rowsShowing(const QAbstractItemView* view, const std::vector<const void*>& wanted,
                                      const std::function<const void*(const QModelIndex&)>& entryOf)
{
    const QAbstractItemModel* model = view->model();
    QHash<const void*, int> rowOf;
    const int rows = model ? model->rowCount() : 0;
    rowOf.reserve(rows);
    // Entries are told apart by address and not by content, so two records with equal values keep
    // their own rows. If one entry were shown twice, its last row would win.
    for (int row = 0; row < rows; ++row)
        rowOf.insert(entryOf(model->index(row, 0)), row);
    std::vector<int> result;
    for (const void* entry : wanted) {
        const auto it = rowOf.constFind(entry);
        if (it == rowOf.constEnd())
            RC_FAIL("a row of the model is not shown in " + view->objectName().toStdString());
        result.push_back(*it);
    }
    return result;
}

namespace detail {

// The way back from rowsShowing: from a selected view row through its entry to its index in
// `listed`. The result is sorted because the view may show the entries in another order than the
// list.
std::vector<std::size_t> selectedRowsOf(const QAbstractItemView* view, const std::vector<const void*>& listed,
                                        const std::function<const void*(const QModelIndex&)>& entryOf)
{
    QHash<const void*, std::size_t> rowOf;
    rowOf.reserve(int(listed.size()));
    for (std::size_t i = 0; i < listed.size(); ++i)
        rowOf.insert(listed[i], i);
    std::vector<std::size_t> rows;
    for (int row : Session::selectedViewRows(view)) {
        const auto it = rowOf.constFind(entryOf(view->model()->index(row, 0)));
        if (it == rowOf.constEnd())
            RC_FAIL("a selected row of " + view->objectName().toStdString() + " shows no entry of its list");
        rows.push_back(*it);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Both lists are taken by value so they can be sorted here; order does not matter, but an index
// that occurs twice on one side only is a difference.
void expectSelected(const std::string& what, std::vector<std::size_t> shown, std::vector<std::size_t> model)
{
    std::sort(shown.begin(), shown.end());
    std::sort(model.begin(), model.end());
    if (shown == model)
        return;
    const auto text = [](const std::vector<std::size_t>& rows) {
        return rows.empty() ? std::string("none") : rowsText(rows);
    };
    RC_FAIL(what + ": the list shows " + text(shown) + " selected, the model " + text(model));
}

namespace {

// Gives Delete as `by` (a button that is off does nothing); false when the
// list has no such button, or its menu no such entry on.
bool giveDelete(Session& session, QAbstractItemView* view, QAbstractButton* button, const QString& menuEntry, By by)
{
    // True means only that the Delete was given, not that anything was deleted: a disabled button
    // and an ignored key give true as well.
    switch (by) {
    case By::Button:
        if (!button)
            return false;
        button->click();
        return true;
    case By::Key:
        session.pressKey(view, Qt::Key_Delete);
        return true;
    case By::MenuEntry:
        return windowtest::chooseMenuEntry(view, menuEntry);
    }
    return false;
}

} // namespace

void pressDelete(Session& session, QAbstractItemView* view, QAbstractButton* button, const QString& menuEntry, By by,
                 bool asks, const std::string& what)
{
    const auto press = [&] {
        // Checked beforehand because clicking a disabled button does nothing, which would surface
        // only later as a puzzling difference in the rows.
        if (by == By::Button && button && !button->isEnabled())
            RC_FAIL(what + ": Delete is off, though rows are selected");
        if (!giveDelete(session, view, button, menuEntry, by))
            RC_FAIL(what + (by == By::Button ? std::string(": the list has no Delete button")
                                             : ": the list's menu has no " + menuEntry.toStdString() + " on"));
    };
    if (!asks) {
        press();
        return;
    }
    // The press is what opens the question, so it runs inside throughDialog, which also fails the
    // case when no question comes. The first button with a Yes or Accept role answers it.
    session.throughDialog<QMessageBox>(what, press, [&what](QMessageBox* box) {
        for (QAbstractButton* answer : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(answer);
            if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole) {
                answer->click();
                return;
            }
        }
        RC_FAIL(what + ": the question \"" + box->text().toStdString() + "\" has no Yes");
    });
}

void pressDeleteWithNothingSelected(Session& session, QAbstractItemView* view, QAbstractButton* button,
                                    const QString& menuEntry, By by, const std::string& what)
{
    if (button && button->isEnabled())
        RC_FAIL(what + ": Delete is on, though no row is selected");
    // The Delete is given even so, to show that it has no effect. Only the menu can be judged
    // here, where true means that an enabled entry was found and chosen.
    if (giveDelete(session, view, button, menuEntry, by) && by == By::MenuEntry)
        RC_FAIL(what + ": the list's menu has " + menuEntry.toStdString() + " on, though no row is selected");
}

} // namespace detail

std::string byText(By by, const char* key)
{
    switch (by) {
    case By::Button:
        return " (button)";
    case By::Key:
        return std::string(" (") + key + " key)";
    case By::MenuEntry:
        break;
    }
    return " (menu)";
}

namespace detail {

// Can only widen the bounds: unset, not a number, 0 or negative all give 1.
int timeScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

bool verbose()
{
    // Read at the first call and kept, so changing the variable during a run has no effect.
    static const bool on = qEnvironmentVariableIsSet("QUORVANE_ROW_SEQUENCES_VERBOSE");
    return on;
}

void expectWithinBound(const std::string& after, sidebyside::Millis took, sidebyside::Millis plain,
                       sidebyside::Allowance allowance)
{
    const int scale = timeScale();
    // Factor and floor are both scaled: with scale 3, a factor of 2 and a floor of 500 ms become 6
    // and 1500 ms.
    const sidebyside::Allowance scaled{allowance.factor * scale, allowance.floor * scale};
    const sidebyside::Millis limit = sidebyside::bound(plain, scaled);
    const QString sides = sidebyside::sides("time", plain, took, limit);
    if (verbose())
        std::cerr << "     " << sides.toStdString() << std::endl;
    if (took > limit)
        RC_FAIL(after + " took longer than its bound beside the same work done plainly: " + sides.toStdString());
}

void expectSaveState(Session& session, bool changed, const std::string& after)
{
    const bool on = session.saveEnabled();
    if (on && !changed)
        RC_FAIL(after + ": Save is on, though the list is as stored");
    if (!on && changed)
        RC_FAIL(after + ": Save is off, though the list differs from what is stored");
}

} // namespace detail

// Draws without putting back, so distinct indexes give distinct picks, as clickRows needs. An
// empty list discards the case. Must run where RapidCheck values can be drawn, and `most` must be
// at least 1, or the range below is empty.
std::vector<std::size_t> someOf(const std::vector<std::size_t>& indexes, std::size_t most)
{
    RC_PRE(!indexes.empty());
    // With `most` 8 and three indexes this is 1 plus 0 to 2, so one to three picks.
    const std::size_t count = 1 + anyBelow<std::size_t>(std::min(most, indexes.size()));
    std::vector<std::size_t> pool = indexes;
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = anyBelow<std::size_t>(pool.size());
        picked.push_back(pool[at]);
        pool.erase(pool.begin() + std::ptrdiff_t(at));
    }
    std::sort(picked.begin(), picked.end());
    return picked;
}

// Indexes count from 0 and the text from 1: {2, 6} gives "rows 3, 7". An empty list would give a
// bare "rows ", which is why expectSelected writes "none" itself.
std::string rowsText(const std::vector<std::size_t>& rows)
{
    std::string text = rows.size() == 1 ? "row " : "rows ";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i ? ", " : "") + std::to_string(rows[i] + 1);
    return text;
}

bool sameRecord(const veltrano::thrift::rdwebaccess::Resource& a, const veltrano::thrift::rdwebaccess::Resource& b)
{
    using apache::thrift::protocol::storedEnumValue;
    using apache::thrift::protocol::storeEnumValue;
    // Decided first, on the integers, because the comparison at the end no longer sees the icon
    // types: both copies hold 0 there.
    if (storedEnumValue(a.icon.iconType) != storedEnumValue(b.icon.iconType))
        return false;
    // Both copies get the same icon type, written as the integer, and the
    // generated comparison does the rest.
    veltrano::thrift::rdwebaccess::Resource x = a;
    veltrano::thrift::rdwebaccess::Resource y = b;
    storeEnumValue(x.icon.iconType, 0);
    storeEnumValue(y.icon.iconType, 0);
    return x == y;
}


// ---------------------------------------------------------------------------
// Edits of part of a text

namespace {

// The place of an edit on a text: the cursor, and the selection's length.
struct Place {
    int cursor = 0;
    int length = 0;
};

// Never between the two halves of a character outside the BMP.
int onCharacter(const QString& text, int at)
{
    // For a letter followed by one surrogate pair (size 3), 2 lies inside the pair and becomes 1,
    // while 0 and 3 stay.
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return at - 1;
    return at;
}

Place placeOf(const TextEdit& edit, const QString& text)
{
    Place place;
    const int size = text.size();
    // Thousandths of the length, rounded down: 500 in a text of 7 gives 3, and 1000 gives its end.
    // The product is taken in 64 bits, as a long text times 1000 can exceed an int.
    place.cursor = onCharacter(text, int(qint64(size) * edit.at / 1000));
    if (edit.kind == TextEdit::PasteOverSelection) {
        // Cut off at the end of the text: size 10, at 500, span 1000 gives cursor 5 and length 5.
        // A small span can round down to length 0, which is then a plain cursor.
        const int end = onCharacter(text, qMin(size, place.cursor + int(qint64(size) * edit.span / 1000)));
        place.length = end - place.cursor;
    }
    return place;
}

// A field's Backspace: the character before the cursor, both halves of one
// outside the BMP.
void backspace(QString& text, int& cursor)
{
    if (cursor <= 0)
        return;
    // Moved first, so that `cursor` now names the character to be removed and the one before it
    // can be examined for the other half.
    --cursor;
    if (cursor > 0 && text.at(cursor).isLowSurrogate() && text.at(cursor - 1).isHighSurrogate()) {
        --cursor;
        text.remove(cursor, 2);
    } else {
        text.remove(cursor, 1);
    }
}

// A field's insertion: what does not fit under its limit is dropped.
void insert(QString& text, int cursor, const QString& typed, int limit)
{
    // With a limit of 256 and 250 characters present, 6 of a paste of 300 go in. A text already at
    // or over the limit takes none.
    const int room = qMax(0, limit - text.size());
    text.insert(cursor, typed.left(room));
}

} // namespace

rc::Gen<TextEdit> textEdit()
{
    return rc::gen::exec([] {
        TextEdit edit;
        edit.kind = *rc::gen::element(TextEdit::EndBackspace, TextEdit::TypeInMiddle, TextEdit::PasteOverSelection);
        // One draw in three takes an edge value, the others any position; the resize keeps small
        // case sizes from crowding the draws near 0.
        edit.at = *rc::gen::weightedOneOf<int>(
            {{1, rc::gen::element(0, 500, 999, 1000)}, {2, rc::gen::resize(kFullSize, rc::gen::inRange(0, 1001))}});
        edit.span = *rc::gen::weightedOneOf<int>(
            {{1, rc::gen::element(0, 1, 1000)}, {2, rc::gen::resize(kFullSize, rc::gen::inRange(0, 1001))}});
        // EndBackspace types nothing, so `typed` stays empty. The literal with the hex escapes is
        // split before its last letter, since "e" is itself a hex digit and would be read as part
        // of the escape.
        if (edit.kind == TextEdit::TypeInMiddle)
            edit.typed = *rc::gen::element<std::string>("x", "Z", "0", " ", "-");
        else if (edit.kind == TextEdit::PasteOverSelection)
            edit.typed = *rc::gen::element<std::string>("pasted", "", "10.0.0.0/8", "Gr\xc3\xbc\xc3\x9f" "e",
                                                         std::string(300, 'p'));
        edit.undo = *rc::gen::weightedElement<TextEdit::Undo>(
            {{4, TextEdit::NoUndo}, {1, TextEdit::Undone}, {1, TextEdit::Redone}});
        return edit;
    });
}

std::string describe(const TextEdit& edit)
{
    // The edit is described by a call with NoUndo, which goes straight to the second switch, and
    // the undo keys are appended.
    switch (edit.undo) {
    case TextEdit::Undone:
        return describe(TextEdit{edit.kind, edit.at, edit.span, edit.typed, TextEdit::NoUndo}) + ", Ctrl+Z";
    case TextEdit::Redone:
        return describe(TextEdit{edit.kind, edit.at, edit.span, edit.typed, TextEdit::NoUndo})
            + ", Ctrl+Z, Ctrl+Shift+Z";
    case TextEdit::NoUndo:
        break;
    }
    switch (edit.kind) {
    case TextEdit::EndBackspace:
        return "End, Backspace";
    case TextEdit::TypeInMiddle:
        return "\"" + edit.typed + "\" typed at " + std::to_string(edit.at) + "/1000";
    case TextEdit::PasteOverSelection:
        return "\"" + (edit.typed.size() > 20 ? edit.typed.substr(0, 20) + "..." : edit.typed) + "\" ("
            + std::to_string(edit.typed.size()) + " bytes) pasted over " + std::to_string(edit.at) + "/1000+"
            + std::to_string(edit.span) + "/1000";
    }
    return {};
}

// The model's counterpart of performEdit. Both use placeOf and the same length test, so a change
// to one of them has to be made in the other.
QString editedText(const TextEdit& edit, const QString& stored, int limit)
{
    if (edit.undo == TextEdit::Undone)
        return stored;
    const bool inPlace = stored.size() <= veltrano::gui::kLongestEditedText;
    QString text = inPlace ? stored : QString();
    // A stored text may already exceed the limit and must not be cut by an edit: with limit 10 and
    // 15 characters stored, 15 applies, so typing adds nothing but Backspace still removes one.
    const int most = inPlace ? qMax(limit, stored.size()) : limit;
    // For a text too long to edit in place the field starts empty, so the cursor is 0 and there is
    // no selection. Backspace then leaves it empty, and typed or pasted text becomes the whole
    // content.
    const Place place = inPlace ? placeOf(edit, stored) : Place();
    int cursor = edit.kind == TextEdit::EndBackspace ? text.size() : place.cursor;
    switch (edit.kind) {
    case TextEdit::EndBackspace:
        backspace(text, cursor);
        break;
    case TextEdit::TypeInMiddle:
        insert(text, cursor, QString::fromStdString(edit.typed), most);
        break;
    case TextEdit::PasteOverSelection:
        // A paste of nothing over nothing changes nothing; over a
        // selection it takes the selection away.
        text.remove(cursor, place.length);
        // Inserted after the removal, so the room freed by the selection counts for the paste.
        insert(text, cursor, QString::fromStdString(edit.typed), most);
        break;
    }
    return text;
}

// The limit applies to the characters of the converted text, not to the bytes of the wire text.
std::string editedWireText(const TextEdit& edit, const std::string& stored, int limit)
{
    return veltrano::data::toWireText(editedText(edit, veltrano::data::fromWireText(stored), limit));
}

bool editChangesField(const TextEdit& edit, const QString& stored, int limit)
{
    if (editedText(edit, stored, limit) != stored)
        return true;
    // Reached when the text ends up the same. That includes a paste that is then undone, for which
    // editedText gives back the stored text although the field was changed on the way.
    return edit.kind == TextEdit::PasteOverSelection && stored.size() <= veltrano::gui::kLongestEditedText
        && placeOf(edit, stored).length > 0;
}

// The field must already be filled from `stored`: positions are worked out from that text and not
// read from the field.
void performEdit(QLineEdit* field, const TextEdit& edit, const QString& stored)
{
    const Place place = stored.size() <= veltrano::gui::kLongestEditedText ? placeOf(edit, stored) : Place();
    switch (edit.kind) {
    case TextEdit::EndBackspace:
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case TextEdit::TypeInMiddle:
        field->setCursorPosition(place.cursor);
        QTest::keyClicks(field, QString::fromStdString(edit.typed));
        break;
    case TextEdit::PasteOverSelection:
        // The paste goes through the application's clipboard, replacing what it held.
        QGuiApplication::clipboard()->setText(QString::fromStdString(edit.typed));
        if (place.length > 0)
            field->setSelection(place.cursor, place.length);
        else
            field->setCursorPosition(place.cursor);
        QTest::keySequence(field, QKeySequence::Paste);
        break;
    }
    // Undone and Redone share this first Ctrl+Z; only Redone goes on to the second key.
    if (edit.undo != TextEdit::NoUndo)
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    if (edit.undo == TextEdit::Redone)
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace quorvane::testsupport::rowseq
