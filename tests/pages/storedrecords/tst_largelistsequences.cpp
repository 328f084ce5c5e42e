// Row actions on lists of thousands of rows, bounded in time side by side:
// the Wake-on-LAN list's sequences (WolSequenceTestSupport.h) from stored
// lists of 2 000 to 4 000 entries, Delete taking up to a few hundred selected
// rows at once. Each command may take a few times what a plain model and
// view of the same rows take to have the command's rows clicked and to be
// filled again, timed right after it (a step that scans every row for every
// selected one outgrows that by far at this size), and every command is
// checked against the model as in the shorter sequences.
//
// A longer run by hand (QUORVANE_ROW_SEQUENCES_VERBOSE=1 prints both sides
// of every command):
//   RC_PARAMS="max_success=20 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_largelistsequences

#include "WolSequenceTestSupport.h"

#include <QElapsedTimer>
#include <QItemSelection>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;

namespace {

// What a command may take beside the plain work of it. On a machine with
// other tests running the console's commands took at most 2.6 times the plain
// work (the plain model builds an item for every cell; the console opens a
// dialog, loads from the server); a Delete that fills the list again for
// each selected row took 2.7 s for 365 rows beside 85 ms. Both sides are the
// window thread's processor time, which a scheduler's pause on a loaded
// machine does not lengthen: at a load of 35 on eight cores the console's
// commands took at most 62 ms beside 50 ms of plain work, and that Delete
// 1.0 s for 250 rows. The floor covers a dialog's first showing.
constexpr sidebyside::Allowance kCommandAllowance{5, std::chrono::milliseconds(500)};

// The characters of a text the plain view shows, as the console's views
// bound theirs.
constexpr int kShownCharacters = 200;

// The Wake-on-LAN entries as a plain program shows them: a standard item
// model sorted by a proxy in a table view, filled anew after each change.
class PlainList
{
public:
    PlainList()
    {
        m_proxy.setSourceModel(&m_model);
        m_view = new QTableView(&m_window);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_view->setModel(&m_proxy);
        m_view->setSortingEnabled(true);
        m_view->setObjectName(QStringLiteral("plainEntryView"));
        m_window.resize(800, 600);
        m_view->resize(m_window.size());
    }

    // The plain work of a command that made `after` of `before`: the rows it
    // acted on (changed, marked or added) clicked, then the list filled
    // again and sorted, the selection kept by position.
    sidebyside::Millis work(Session& session, const rowseq::WolState& before, const rowseq::WolState& after)
    {
        if (!m_window.isVisible())
            m_window.show();
        std::size_t acted = after.entries.size() - std::min(after.entries.size(), before.entries.size());
        for (std::size_t i = 0; i < before.entries.size() && i < after.entries.size(); ++i)
            acted += before.entries[i] == after.entries[i] ? 0 : 1;
        fill(before);
        const int shown = m_model.rowCount();
        std::vector<int> clicked;
        const std::size_t count = std::min(acted, std::size_t(shown));
        for (std::size_t i = 0; i < count; ++i)
            clicked.push_back(int(i * std::size_t(shown) / count));
        QCoreApplication::processEvents();

        // The window thread's processor time, as the command's is taken.
        const ThreadClock clock;
        if (!clicked.empty())
            session.clickRows(m_view, clicked);
        const std::vector<int> kept = Session::selectedViewRows(m_view);
        fill(after);
        QItemSelection selection;
        for (int row : kept) {
            if (row < m_proxy.rowCount())
                selection.select(m_proxy.index(row, 0), m_proxy.index(row, m_proxy.columnCount() - 1));
        }
        m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        return clock.elapsed();
    }

private:
    void fill(const rowseq::WolState& state)
    {
        m_model.clear();
        m_model.setColumnCount(3);
        for (const rowseq::Entry& entry : state.entries) {
            if (rowseq::deleted(entry.lastUpdated))
                continue;
            QList<QStandardItem*> row;
            for (const std::string* text : {&entry.HostIP, &entry.MACAddress, &entry.SecureOnPW})
                row.append(new QStandardItem(veltrano::data::fromWireText(text->substr(0, kShownCharacters))));
            m_model.appendRow(row);
        }
        m_view->sortByColumn(0, Qt::AscendingOrder);
    }

    QWidget m_window;
    QTableView* m_view = nullptr;
    QStandardItemModel m_model;
    QSortFilterProxyModel m_proxy;
};

} // namespace

class LargeListSequencesTest : public QObject
{
    Q_OBJECT

private:
    rowseq::WolProgram m_program;
    PlainList m_plain;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(10);
        QVERIFY(m_program.start("Large-L1sts", 400));
        m_program.wol->list.maxCommands = 8;
        m_program.wol->list.commandAllowance = kCommandAllowance;
        m_program.wol->list.plainWork = [this](const rowseq::WolState& before, const rowseq::WolState& after) {
            return m_plain.work(m_program.session, before, after);
        };
    }

    void cleanupTestCase() { m_program.window.stop(); }

    void thousandsOfEntries()
    {
        QVERIFY(rowseq::check<rowseq::WolState>("Wake-on-LAN entries, thousands of rows: row actions",
                                                m_program.session, m_program.wol->list,
                                                [this] { return m_program.wol->generateAndLoad(4000, 2000); }));
    }
};

QTEST_MAIN(LargeListSequencesTest)
#include "tst_largelistsequences.moc"
