#pragma once

// Sequences of row actions on a list tab of the real window, run against a
// plain model of the list (RapidCheck's state machine, rc::state).
//
// A property of one list (tests/pages/storedrecords/tst_*sequences.cpp):
// - a stored configuration is generated (the list as a server may keep it:
//   duplicates, extreme ids and markers, up to a few hundred rows), put into
//   the stand-in and loaded through the window;
// - the model starts as that stored list, as Save would send it back;
// - generated commands (the list's row actions: Add, Edit changed, Edit
//   untouched, Delete one or several, Import, ... and Refresh, which every
//   list has) each run on the real tab as a user gives them (buttons,
//   keys on the list, menu entries, and the dialogs they open), and
//   change the model as the action should change the list;
// - after each command the list checks what the console would send now
//   against the model, row by row, markers included, and Save is on exactly
//   when the model differs from what is stored;
// - at the end Save is pressed, and what the stand-in's journal received must
//   equal the model, order and duplicates included.
//
// A list is a RowList<State>: State is the plain model of what the list's
// area sends (vectors of wire records, a selected id, ...), Action<State> one
// row action: when it can be generated, and how one command of it is made
// (its arguments drawn inside the generator with operator*): what it changes
// in the model and what it does on the tab. See tst_wolsequences.cpp.
//
// What the lists share beyond that: a deleted record's marker (isDeleted)
// and the rows a list shows (shownRows), a list's rows found in its view by
// entry (viewRows, selectedRowsOf, ListView), and the Delete of one or
// several rows (Deletable, DeleteRows, deleteAction).
//
// A failing case is shrunk to a shorter command sequence and a shorter
// stored list (draw the rest of a stored configuration with
// rc::gen::noShrink: shrinking goes to the list and the commands then);
// shrinking through the window is slow, so in the suite's runs it ends after
// kShrinkBound (RecordProperty.h says how the bound is set and how to shrink
// at full length) with the smallest failing case found so far: RapidCheck
// prints its values and the string that replays it.
// QUORVANE_ROW_SEQUENCES_VERBOSE=1 prints each command as it runs.

#include "JournalArguments.h"
#include "RecordProperty.h"
#include "SideBySideBound.h"
#include "ThreadClock.h"
#include "WindowTestSupport.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QString>
#include <QElapsedTimer>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSharedPointer>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QLineEdit;

namespace veltrano::thrift::rdwebaccess {
class Resource;
}

// RapidCheck's generators, shrinkables and sequences of the values every
// sequence property draws (numbers, flags, texts, the case's own
// description), and the generators of them the commands call: compiled
// once, in RowSequence.cpp, not again in each program (what it saves is in
// cmake/BUILD-NOTES.md). One list serves the declarations here and the
// instantiations there.
#define QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, ...)                                                      \
    INSTANTIATE class rc::Gen<__VA_ARGS__>;                                                                     \
    INSTANTIATE class rc::Shrinkable<__VA_ARGS__>;                                                              \
    INSTANTIATE class rc::Seq<rc::Shrinkable<__VA_ARGS__>>;                                                     \
    INSTANTIATE class rc::Maybe<rc::Shrinkable<__VA_ARGS__>>;

#define QUORVANE_ROWSEQ_RAPIDCHECK_INSTANCES(INSTANTIATE)                                                       \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, bool)                                                         \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, int)                                                          \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, unsigned int)                                                 \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, unsigned long)                                                \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, std::string)                                                  \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, rc::detail::Any)                                              \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, rc::detail::CaseDescription)                                  \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, std::pair<unsigned int, unsigned int>)                        \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, std::tuple<unsigned int, unsigned int>)                       \
    QUORVANE_ROWSEQ_RAPIDCHECK_VALUE(INSTANTIATE, std::vector<std::pair<unsigned int, unsigned int>>)           \
    INSTANTIATE class rc::Seq<int>;                                                                             \
    INSTANTIATE class rc::Maybe<int>;                                                                           \
    INSTANTIATE class rc::Seq<unsigned int>;                                                                    \
    INSTANTIATE class rc::Maybe<unsigned int>;                                                                  \
    INSTANTIATE class rc::Seq<unsigned long>;                                                                   \
    INSTANTIATE class rc::Maybe<unsigned long>;                                                                 \
    INSTANTIATE class rc::Seq<std::pair<unsigned long, unsigned long>>;                                         \
    INSTANTIATE class rc::Maybe<std::pair<unsigned long, unsigned long>>;                                       \
    INSTANTIATE class rc::Seq<rc::gen::detail::Recipe>;                                                         \
    INSTANTIATE class rc::Maybe<rc::gen::detail::Recipe>;                                                       \
    INSTANTIATE rc::Gen<int> rc::gen::inRange<int>(int, int);                                                   \
    INSTANTIATE rc::Gen<unsigned long> rc::gen::inRange<unsigned long>(unsigned long, unsigned long);           \
    INSTANTIATE rc::Gen<bool> rc::gen::arbitrary<bool>();                                                       \
    INSTANTIATE rc::Gen<bool> rc::gen::weightedElement<bool>(std::initializer_list<std::pair<std::size_t, bool>>); \
    INSTANTIATE rc::Gen<int> rc::gen::weightedElement<int>(std::initializer_list<std::pair<std::size_t, int>>); \
    INSTANTIATE rc::Gen<unsigned long> rc::gen::weightedElement<unsigned long>(                                 \
        std::initializer_list<std::pair<std::size_t, unsigned long>>);
QUORVANE_ROWSEQ_RAPIDCHECK_INSTANCES(extern template)

namespace quorvane::testsupport::rowseq {

// How far a failing case is shrunk in the suite's runs: 20 s, whatever the
// number of candidates.
constexpr ShrinkBound kShrinkBound{std::numeric_limits<int>::max(), std::chrono::seconds(20)};

// RapidCheck's nominal size: integers in ranges and lengths of containers
// drawn at it cover their whole range (a smaller size draws near the start).
constexpr int kFullSize = 100;

// A number in [0, n), any of them (not only small ones).
template <typename T>
T anyBelow(T n)
{
    return *rc::gen::resize(kFullSize, rc::gen::inRange<T>(0, n));
}

// ---------------------------------------------------------------------------
// The window the commands run on: one per test program.

class Session
{
public:
    explicit Session(windowtest::WindowSession& window)
        : m_window(window)
    {
    }

    windowtest::WindowSession& window() { return m_window; }
    veltrano::gui::MainWindow* mainWindow() { return m_window.window(); }
    quorvane::standin::StandinServer& server() { return m_window.server(); }
    template <class Service>
    Service& service(const char* name)
    {
        return m_window.service<Service>(name);
    }
    template <typename T>
    T* widget(const char* name) const
    {
        return m_window.widget<T>(name);
    }

    // Starts the stand-in, connects and builds every page and tab: for
    // initTestCase.
    bool start(quorvane::standin::StandinOptions options);

    // Loads the stand-in's configuration through the window (as a connect
    // or a refresh does), every tab built; fails the case when the session
    // ended.
    void load();

    bool saveEnabled();

    // Presses Save, which must be on, and gives the calls of
    // "service:method" it made; fails when Save wrote another area or the
    // session ended.
    std::vector<quorvane::standin::JournalEntry> save(const std::string& serviceMethod);

    // Refresh as the toolbar's button does; a question whether to drop the
    // changes is answered `dropChanges`.
    void refresh(bool dropChanges);

    // One dialog a button, key or menu entry opens, and what the test does
    // on it.
    struct DialogStep {
        std::function<bool(QWidget*)> isWanted;
        std::function<void(QWidget*)> step;
        std::string name;
    };
    template <class T>
    static DialogStep on(const std::function<void(T*)>& step)
    {
        return {[](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                [step](QWidget* w) { step(static_cast<T*>(w)); }, T::staticMetaObject.className()};
    }

    // Runs `open` (a click, key or menu entry that shows a modal dialog of
    // class T and returns when it closed) and `step` on that dialog once it
    // shows. Fails the case, naming `what`, when no such dialog came,
    // another one came in its place (a message box: with its text), or the
    // dialog was still open well after the step (an OK that was off, say);
    // those are closed.
    template <class T>
    void throughDialog(const std::string& what, const std::function<void()>& open,
                       const std::function<void(T*)>& step)
    {
        throughDialogs(what, open, {on<T>(step)});
    }

    // The same for an action that opens several dialogs one after the other
    // (a picker, then the editor of what was picked): each step on its
    // dialog, in order. `optional`: the action may stop before its first or
    // any later dialog (an action it decides against); the number of
    // dialogs that came is returned.
    int throughDialogs(const std::string& what, const std::function<void()>& open, const std::vector<DialogStep>& steps,
                       bool optional = false)
    {
        int came = 0;
        const std::string finding = runDialogs(open, steps, optional, &came);
        if (!finding.empty())
            RC_FAIL(what + ": " + finding);
        return came;
    }

    // Selects `rows` of the view (rows as shown), the first one current.
    static void selectRows(QAbstractItemView* view, const std::vector<int>& rows);

    // Selects `rows` of the view (rows as shown) as a user does: the view's
    // tab brought up, each row scrolled to and clicked, the first plainly
    // and the others with Ctrl held (the last one clicked is current).
    // Fails the case when the view then selects other rows.
    void clickRows(QAbstractItemView* view, const std::vector<int>& rows);

    // The rows of `view` (as shown) that are selected, ascending.
    static std::vector<int> selectedViewRows(const QAbstractItemView* view);

    // Presses `key` on the view (Return edits, Delete deletes), the view
    // holding the focus as after a click on it.
    void pressKey(QAbstractItemView* view, int key);

    // The rows of `view` (as shown) whose entry, read with `role`, is one of
    // `wanted`, in the order of `wanted`; a wanted entry not shown fails
    // the case.
    template <typename T>
    static std::vector<int> rowsShowing(const QAbstractItemView* view, int role,
                                        const QList<QSharedPointer<T>>& wanted)
    {
        std::vector<const void*> objects;
        for (const QSharedPointer<T>& entry : wanted)
            objects.push_back(entry.data());
        return rowsShowing(view, objects, [role](const QModelIndex& index) {
            return static_cast<const void*>(index.data(role).template value<QSharedPointer<T>>().data());
        });
    }

    static std::vector<int> rowsShowing(const QAbstractItemView* view, const std::vector<const void*>& wanted,
                                        const std::function<const void*(const QModelIndex&)>& entryOf);

private:
    // The window shown (once) and the view's tab brought up.
    void bringUp(QAbstractItemView* view);

    std::string runDialogs(const std::function<void()>& open, const std::vector<DialogStep>& steps, bool optional,
                           int* came);

    windowtest::WindowSession& m_window;
    bool m_shown = false;
};

// ---------------------------------------------------------------------------
// The model and the commands.

// The list as stored on the server, and as the console should send it now.
template <typename State>
struct Model {
    // Never changes within a case; every copy RapidCheck makes of the model
    // (one or more a command, more while shrinking) shares it.
    std::shared_ptr<const State> stored;
    State now;
};

template <typename State>
using Command = rc::state::Command<Model<State>, Session>;

// A command's text, as a counterexample shows it.
template <typename State>
std::string commandText(const Command<State>& command)
{
    std::ostringstream text;
    command.show(text);
    return text.str();
}

// One generated command: its text (shown in a counterexample), when it may
// run on a model (a shrunk sequence may leave fewer rows), what it changes
// in the model and what it does on the tab. A shrunk sequence runs a
// command on another model than the one it was drawn for: `change` and `act`
// decide from the model they are given (the row's value now, whether OK can
// take what is typed), and hold only the drawn arguments (a row index, the
// typed text).
//
// Or a command of a class of its own (a struct holding its drawn
// arguments, as DeleteRows below), which the step then is.
template <typename State>
class Step final : public Command<State>
{
public:
    std::string text;
    std::function<bool(const Model<State>&)> valid;
    std::function<void(Model<State>&)> change;
    std::function<void(const Model<State>&, Session&)> act;
    std::shared_ptr<const Command<State>> command;

    void checkPreconditions(const Model<State>& model) const override
    {
        if (command)
            command->checkPreconditions(model);
        if (valid)
            RC_PRE(valid(model));
    }
    void apply(Model<State>& model) const override
    {
        if (command)
            command->apply(model);
        if (change)
            change(model);
    }
    void run(const Model<State>& model, Session& session) const override
    {
        if (command)
            command->run(model, session);
        if (act)
            act(model, session);
    }
    void show(std::ostream& os) const override
    {
        if (command)
            command->show(os);
        os << text;
    }
};

// A row action of a list: when it can be generated for a model, and how one
// command of it is made (inside a generator: its arguments are drawn with
// operator*).
template <typename State>
struct Action {
    std::string name;
    int weight = 1;
    std::function<bool(const Model<State>&)> possible;
    std::function<Step<State>(const Model<State>&)> make;
};


template <typename State>
struct RowList {
    std::string name;
    std::vector<Action<State>> actions;
    // Whether two states send the same (a list whose order does not count
    // says so here); operator== when not set.
    std::function<bool(const State&, const State&)> same;
    // What the console would send now against `model.now`, after the step
    // named `after`: RC_FAIL with the first difference.
    std::function<void(Session&, const Model<State>&, const std::string& after)> check;
    // Save pressed (the model differs from what is stored) and the journal
    // compared with `model.now`.
    std::function<void(Session&, const Model<State>&)> saved;
    // What a reload of the stored list (Refresh with nothing to drop, or
    // the changes dropped) keeps of the state before it, beyond the stored
    // rows: a selection the tab restores by position, say. Not set: the
    // reloaded state is the stored one.
    std::function<void(State& reloaded, const State& before)> reloaded;
    // The longest command sequence of a case.
    int maxCommands = 16;
    // The time one command may take on the window, side by side: after each
    // command `plainWork` does plainly, in the same run, what the command
    // did to the list (its rows shown by a plain model and view, the rows
    // it acted on clicked there, the list filled again), given the model
    // before and after the command, and says how long that kept the window
    // thread on a processor (a ThreadClock around the plain work); the
    // command's own processor time on that thread may take
    // `commandAllowance` beside it, its floor never below
    // kLeastCommandFloor. Processor time, not wall time: other programs on a
    // busy machine lengthen the wall time of both sides unevenly (a
    // preemption in the middle of one command), not what the thread itself
    // does; a step that grows with the square of the rows outgrows the
    // factor either way. QUORVANE_TEST_TIME_SCALE widens the allowance (an
    // instrumented build slows the console's code, not Qt's). Not set: no
    // bound.
    std::function<sidebyside::Millis(const State& before, const State& after)> plainWork;
    sidebyside::Allowance commandAllowance{1, std::chrono::milliseconds(0)};
};

// The least floor of a command's bound: a plain figure of a few
// milliseconds must not fail a console whose command opened a dialog (its
// first layout, fonts, style) or read the stand-in's reply.
constexpr std::chrono::milliseconds kLeastCommandFloor{500};

// The processor time the calling thread (the window's, where every command
// and the plain work run) spent since the clock was started.
using threadclock::ThreadClock;

// Refresh, answering the question whether to drop the changes either way;
// with the changes dropped (or none there) the list is the stored one again.
template <typename State>
Action<State> refreshAction(std::function<bool(const State&, const State&)> same,
                            std::function<void(State&, const State&)> reloaded = nullptr)
{
    return {"Refresh", 1, nullptr, [same, reloaded](const Model<State>&) {
                const bool drop = *rc::gen::arbitrary<bool>();
                Step<State> step;
                step.text = drop ? "Refresh, changes dropped" : "Refresh, changes kept";
                step.act = [drop](const Model<State>&, Session& session) { session.refresh(drop); };
                step.change = [drop, same, reloaded](Model<State>& model) {
                    if (drop || same(*model.stored, model.now)) {
                        State again = *model.stored;
                        if (reloaded)
                            reloaded(again, model.now);
                        model.now = std::move(again);
                    }
                };
                return step;
            }};
}

namespace detail {

// Each command is printed as it runs (QUORVANE_ROW_SEQUENCES_VERBOSE set).
bool verbose();

// The factor of the time bounds in this build (QUORVANE_TEST_TIME_SCALE, 1
// unless set: an instrumented build runs several times slower).
int timeScale();

void expectSaveState(Session& session, bool changed, const std::string& after);

// Fails the case when the command `after` took longer than `allowance`
// allows beside `plain`, the plain work of the same command; prints both
// sides when verbose.
void expectWithinBound(const std::string& after, sidebyside::Millis took, sidebyside::Millis plain,
                       sidebyside::Allowance allowance);

} // namespace detail

// The property of a list: `generateAndLoad` (inside the case) draws a
// stored state, puts it into the stand-in and loads it through the window
// (Session::load); then a generated command sequence runs against the
// model and Save ends it.
template <typename State>
bool check(const std::string& description, Session& session, const RowList<State>& list,
           const std::function<State()>& generateAndLoad)
{
    return testsupport::check(
        description,
        [&session, &list, &generateAndLoad] {
            const State stored = generateAndLoad();
            const std::function<bool(const State&, const State&)> same =
                list.same ? list.same : [](const State& a, const State& b) { return a == b; };
            Model<State> model{std::make_shared<const State>(stored), stored};
            if (list.check)
                list.check(session, model, "the load");
            detail::expectSaveState(session, false, "the load");

            std::vector<Action<State>> actions = list.actions;
            actions.push_back(refreshAction<State>(same, list.reloaded));
            const auto commands = *rc::gen::resize(
                list.maxCommands,
                rc::state::gen::commands(model, [actions](const Model<State>& m) {
                    // Each command drawn at full size: the sequence's size
                    // bounds only its length.
                    return rc::gen::resize(kFullSize, rc::gen::exec([actions, m]() -> std::shared_ptr<const Command<State>> {
                        std::vector<std::size_t> possible;
                        int total = 0;
                        for (std::size_t i = 0; i < actions.size(); ++i) {
                            if (!actions[i].possible || actions[i].possible(m)) {
                                possible.push_back(i);
                                total += actions[i].weight;
                            }
                        }
                        RC_PRE(total > 0);
                        int pick = *rc::gen::inRange(0, total);
                        std::size_t chosen = possible.front();
                        for (std::size_t i : possible) {
                            chosen = i;
                            if (pick < actions[i].weight)
                                break;
                            pick -= actions[i].weight;
                        }
                        return std::make_shared<const Step<State>>(actions[chosen].make(m));
                    }));
                }));

            for (std::size_t i = 0; i < commands.size(); ++i) {
                const auto& command = commands[i];
                const std::string text = commandText(*command);
                if (detail::verbose())
                    std::cerr << "  " << (i + 1) << ". " << text << std::endl;
                const State before = list.plainWork ? model.now : State();
                const ThreadClock took;
                command->run(model, session);
                const sidebyside::Millis spent = took.elapsed();
                command->apply(model);
                const std::string after = "command " + std::to_string(i + 1) + " (" + text + ")";
                if (list.plainWork) {
                    const sidebyside::Allowance allowance{
                        list.commandAllowance.factor, std::max(list.commandAllowance.floor, kLeastCommandFloor)};
                    detail::expectWithinBound(after, spent, list.plainWork(before, model.now), allowance);
                }
                if (list.check)
                    list.check(session, model, after);
                detail::expectSaveState(session, !same(*model.stored, model.now), after);
            }
            if (!same(*model.stored, model.now) && list.saved)
                list.saved(session, model);
        },
        kShrinkBound);
}

// ---------------------------------------------------------------------------
// Comparing lists of wire records.

// Whether two wire records are equal: the generated operator== for most. A
// resource's icon type is any 32-bit number the server sends, kept in a field
// of the enumeration's type; the generated comparison would read a number
// outside the enumeration as one of its values, so a resource compares the
// icon type as the integer it is stored as.
template <typename Wire>
bool sameRecord(const Wire& a, const Wire& b)
{
    return a == b;
}
bool sameRecord(const veltrano::thrift::rdwebaccess::Resource& a, const veltrano::thrift::rdwebaccess::Resource& b);

template <typename Wire>
bool sameRows(const std::vector<Wire>& a, const std::vector<Wire>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameRecord(a[i], b[i]))
            return false;
    }
    return true;
}

// Fails the case with the first row and field in which `console` differs
// from `model`.
template <typename Wire>
void expectRows(const std::string& what, const std::vector<Wire>& model, const std::vector<Wire>& console)
{
    const std::size_t common = std::min(model.size(), console.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (sameRecord(model[i], console[i]))
            continue;
        const std::string where = firstDifference(model[i], console[i]);
        RC_FAIL(what + ": row " + std::to_string(i + 1) + " of " + std::to_string(model.size()) + ": "
                + (where.empty() ? std::string("a set flag differs") : where));
    }
    if (model.size() != console.size())
        RC_FAIL(what + ": " + std::to_string(model.size()) + " rows in the model, "
                + std::to_string(console.size()) + " in the console's; first extra: "
                + printed(model.size() > console.size() ? model[common] : console[common]));
}

// Fails the case with the field in which `console` differs from `model`.
template <typename Wire>
void expectRecord(const std::string& what, const Wire& model, const Wire& console)
{
    if (sameRecord(model, console))
        return;
    const std::string where = firstDifference(model, console);
    RC_FAIL(what + ": " + (where.empty() ? std::string("a set flag differs") : where));
}

// Row indexes of `rows` for which `keep` holds.
template <typename Wire>
std::vector<std::size_t> indexesWhere(const std::vector<Wire>& rows, const std::function<bool(const Wire&)>& keep)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (keep(rows[i]))
            out.push_back(i);
    }
    return out;
}

// Some of `indexes` (at least one, at most `most`), in ascending order.
std::vector<std::size_t> someOf(const std::vector<std::size_t>& indexes, std::size_t most);

// Texts of the command lines: "rows 3, 7".
std::string rowsText(const std::vector<std::size_t>& rows);

// ---------------------------------------------------------------------------
// Records deleted, and the rows a list shows.

// The marker the console sends for a record deleted since the load (one
// changed is sent with 0; a server stores markers above 0).
constexpr std::int64_t kDeletedMarker = -1;

inline bool isDeleted(std::int64_t marker)
{
    return marker == kDeletedMarker;
}

template <typename Wire>
void markDeleted(Wire& record)
{
    record.__set_lastUpdated(kDeletedMarker);
}

// The rows of the model's list that are not deleted: those its view shows.
template <typename Wire>
std::vector<std::size_t> shownRows(const std::vector<Wire>& rows)
{
    return indexesWhere<Wire>(rows, [](const Wire& r) { return !isDeleted(r.lastUpdated); });
}

// Whether each of `wanted` is a row of `rows` not deleted.
template <typename Wire>
bool allShown(const std::vector<Wire>& rows, const std::vector<std::size_t>& wanted)
{
    return std::all_of(wanted.begin(), wanted.end(),
                       [&rows](std::size_t r) { return r < rows.size() && !isDeleted(rows[r].lastUpdated); });
}

// The rows of `view` (as shown) that show the entries of `rows`, rows of
// `listed` (the console's entries in the model's order), found by the entry
// each view row gives under `role`, in the order of `rows`.
template <typename Ptr>
std::vector<int> viewRows(const QAbstractItemView* view, int role, const QList<Ptr>& listed,
                          const std::vector<std::size_t>& rows)
{
    QList<Ptr> wanted;
    for (std::size_t row : rows) {
        RC_ASSERT(row < std::size_t(listed.size()));
        wanted.append(listed.at(int(row)));
    }
    return Session::rowsShowing(view, role, wanted);
}

namespace detail {
std::vector<std::size_t> selectedRowsOf(const QAbstractItemView* view, const std::vector<const void*>& listed,
                                        const std::function<const void*(const QModelIndex&)>& entryOf);
} // namespace detail

// The rows of `listed` whose entries (read with `role`) `view` shows
// selected, ascending.
template <typename Ptr>
std::vector<std::size_t> selectedRowsOf(const QAbstractItemView* view, int role, const QList<Ptr>& listed)
{
    std::vector<const void*> entries;
    entries.reserve(std::size_t(listed.size()));
    for (const Ptr& entry : listed)
        entries.push_back(entry.data());
    return detail::selectedRowsOf(view, entries, [role](const QModelIndex& index) {
        return static_cast<const void*>(index.data(role).template value<Ptr>().data());
    });
}

// A list's view with the way to its rows by entry: which view rows show
// rows of the model's list, and which rows of the model's list it shows
// selected.
struct ListView {
    std::function<QAbstractItemView*()> view;
    std::function<std::vector<int>(const std::vector<std::size_t>&)> rowsOf;
    std::function<std::vector<std::size_t>()> selected;
};

// The view `view` gives, whose rows give their entries under `role`, of the
// console's entries `listed` gives in the model's order.
template <typename Ptr>
ListView listView(std::function<QAbstractItemView*()> view, int role, std::function<QList<Ptr>()> listed)
{
    ListView v;
    v.view = view;
    v.rowsOf = [view, role, listed](const std::vector<std::size_t>& rows) {
        return viewRows(view(), role, listed(), rows);
    };
    v.selected = [view, role, listed] { return selectedRowsOf(view(), role, listed()); };
    return v;
}

// ---------------------------------------------------------------------------
// Delete of one or several rows.

// How a row action is given: its button, its key on the list (Delete), or
// its entry of the list's menu.
enum class By { Button, Key, MenuEntry };

// " (button)", " (Delete key)", " (menu)".
std::string byText(By by, const char* key = "Delete");

// What a list's Delete acts on and how it is given.
template <typename State, typename Wire>
struct Deletable {
    // Starts the command's text ("Allow-list").
    std::string name;
    // The list in the model.
    std::vector<Wire> State::*rows = nullptr;
    ListView shown;
    // The list's Delete button, and its menu entry (the action's object
    // name; empty: the menu has none).
    std::function<QAbstractButton*()> button;
    QString menuEntry;
    // Whether Delete asks before it deletes (answered Yes).
    bool asks = false;
    // The rows of the model's list the list shows selected, and the model's
    // selection after a Delete (none selected).
    std::function<std::vector<std::size_t>(const State&)> selected;
    std::function<void(State&)> unselect;
};

namespace detail {

// Gives the Delete of `what` on `view` as `by`; `asks`: the question it
// asks answered Yes.
void pressDelete(Session& session, QAbstractItemView* view, QAbstractButton* button, const QString& menuEntry, By by,
                 bool asks, const std::string& what);

// Delete with no row selected: the button and the menu entry are off, and
// the key does nothing (what the list sends is checked after the command).
void pressDeleteWithNothingSelected(Session& session, QAbstractItemView* view, QAbstractButton* button,
                                    const QString& menuEntry, By by, const std::string& what);

// Before an action on the rows left selected: the view shows selected the
// entries of `model` (in any order), else the case fails.
void expectSelected(const std::string& what, std::vector<std::size_t> shown, std::vector<std::size_t> model);

} // namespace detail

// Delete of one or several rows: rows clicked first (the model rows
// `clicked`, the first plainly and the others with Ctrl held), or the rows
// the previous action left selected (`clicked` empty); then the button, the
// key or the menu entry. The model marks exactly those rows deleted and
// has none selected after it.
template <typename State, typename Wire>
class DeleteRows final : public Command<State>
{
public:
    DeleteRows(std::shared_ptr<const Deletable<State, Wire>> list, std::vector<std::size_t> clicked, By by)
        : m_list(std::move(list))
        , m_clicked(std::move(clicked))
        , m_by(by)
    {
    }

    void checkPreconditions(const Model<State>& model) const override
    {
        RC_PRE(allShown(model.now.*(m_list->rows), rows(model.now)));
    }

    void apply(Model<State>& model) const override
    {
        std::vector<Wire>& list = model.now.*(m_list->rows);
        for (std::size_t r : rows(model.now))
            markDeleted(list[r]);
        m_list->unselect(model.now);
    }

    void run(const Model<State>& model, Session& session) const override
    {
        const std::string what = commandText(*this);
        QAbstractItemView* view = m_list->shown.view();
        QAbstractButton* button = m_list->button ? m_list->button() : nullptr;
        if (!m_clicked.empty()) {
            session.clickRows(view, m_list->shown.rowsOf(m_clicked));
        } else {
            const std::vector<std::size_t> left = m_list->selected(model.now);
            if (left.empty()) {
                detail::pressDeleteWithNothingSelected(session, view, button, m_list->menuEntry, m_by, what);
                return;
            }
            detail::expectSelected(what, m_list->shown.selected(), left);
        }
        detail::pressDelete(session, view, button, m_list->menuEntry, m_by, m_list->asks, what);
    }

    void show(std::ostream& os) const override
    {
        os << m_list->name << " Delete "
           << (m_clicked.empty() ? std::string("of the rows left selected") : rowsText(m_clicked)) << byText(m_by);
    }

private:
    std::vector<std::size_t> rows(const State& s) const { return m_clicked.empty() ? m_list->selected(s) : m_clicked; }

    std::shared_ptr<const Deletable<State, Wire>> m_list;
    std::vector<std::size_t> m_clicked;
    By m_by;
};

// How a list's Delete is drawn: its weight among the list's actions; how
// often it clicks its rows first (one, or three times in four up to
// `most`) and how often it takes the rows left selected (when the model
// has any; without clicked rows, also with none selected); and the ways it
// is given, any of them.
struct DeleteDraw {
    int weight = 2;
    int clicked = 1;
    int leftSelected = 0;
    std::size_t most = 8;
    std::vector<By> ways{By::Button};

    // Only the rows left selected (none, too), by the button or the key.
    static DeleteDraw ofSelection()
    {
        DeleteDraw draw;
        draw.clicked = 0;
        draw.leftSelected = 1;
        draw.ways = {By::Button, By::Key};
        return draw;
    }
};

template <typename State, typename Wire>
Action<State> deleteAction(std::shared_ptr<const Deletable<State, Wire>> list, const DeleteDraw& draw)
{
    Action<State> action;
    action.name = list->name + " Delete";
    action.weight = draw.weight;
    if (draw.clicked > 0) {
        action.possible = [list](const Model<State>& m) { return !shownRows(m.now.*(list->rows)).empty(); };
    }
    action.make = [list, draw](const Model<State>& m) {
        const bool anySelected = !list->selected(m.now).empty();
        const bool asLeft = draw.clicked == 0
            || (anySelected && draw.leftSelected > 0
                && *rc::gen::weightedElement<bool>(
                    {{std::size_t(draw.leftSelected), true}, {std::size_t(draw.clicked), false}}));
        std::vector<std::size_t> clicked;
        if (!asLeft)
            clicked = someOf(shownRows(m.now.*(list->rows)),
                             *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, draw.most}}));
        Step<State> step;
        step.command = std::make_shared<const DeleteRows<State, Wire>>(list, clicked, *rc::gen::elementOf(draw.ways));
        return step;
    };
    return action;
}


// ---------------------------------------------------------------------------
// Edits of part of a field's text, made with the keys on the field and
// applied by the model to the whole text the field was filled with.

struct TextEdit {
    enum Kind { EndBackspace, TypeInMiddle, PasteOverSelection };
    Kind kind = EndBackspace;
    // Where the cursor or the selection starts, and how much is selected,
    // in thousandths of the text's length: a shrunk sequence applies the
    // edit to whatever text the field then holds.
    int at = 0;
    int span = 0;
    // The character typed or the text pasted.
    std::string typed;
    // After the edit: Ctrl+Z, which gives back what the field held before
    // it, or Ctrl+Z and Ctrl+Shift+Z, which gives the edit back.
    enum Undo { NoUndo, Undone, Redone };
    Undo undo = NoUndo;
};

rc::Gen<TextEdit> textEdit();
std::string describe(const TextEdit& edit);

// What a field holds after `edit`, filled with `stored` (the whole text, as
// the console holds it) and limiting what is typed to `limit` characters:
// a text up to the longest a field edits in place is edited there, the
// limit raised to its length; a longer one is replaced as a whole by the
// first key that edits, the field starting empty. An edit undone leaves
// the stored text whole, one undone and redone the edited text.
QString editedText(const TextEdit& edit, const QString& stored, int limit);
// The same on wire texts.
std::string editedWireText(const TextEdit& edit, const std::string& stored, int limit);

// Whether the keys of `edit` change the field filled with `stored` (a
// dialog that waits for a change sees one): the text differs after it, or
// a selection was pasted over, even with the same text.
bool editChangesField(const TextEdit& edit, const QString& stored, int limit);

// Makes `edit` on the field with the keys (End and Backspace, a click's
// cursor then a typed character, a selection then Ctrl+V), placed on
// `stored` as the model places it, then its Undo and Redo keys.
void performEdit(QLineEdit* field, const TextEdit& edit, const QString& stored);

} // namespace quorvane::testsupport::rowseq
