// Row actions on lists of thousands of rows, bounded in time: the Wake-on-LAN
// list's sequences (WolSequenceTestSupport.h) from stored lists of 2 000 to
// 4 000 entries, Delete taking up to a few hundred selected rows at once.
// Each command must end within its bound on the real window (a step that
// scans every row for every selected one, or selects the kept rows one call
// at a time, passes it by far at this size), and every command is checked
// against the model as in the shorter sequences.
//
// A longer run by hand:
//   RC_PARAMS="max_success=20 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_largelistsequences

#include "WolSequenceTestSupport.h"

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;

namespace {

// What one command may take on a list of thousands of rows; each takes well
// under a second on an idle machine.
constexpr int kCommandBoundMs = 10000;

} // namespace

class LargeListSequencesTest : public QObject
{
    Q_OBJECT

private:
    wolseq::WolProgram m_program;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(10);
        QVERIFY(m_program.start("Large-L1sts", 400));
        m_program.wol->list.maxCommands = 8;
        m_program.wol->list.commandBoundMs = kCommandBoundMs;
    }

    void cleanupTestCase() { m_program.window.stop(); }

    void thousandsOfEntries()
    {
        QVERIFY(rowseq::check<wolseq::WolState>("Wake-on-LAN entries, thousands of rows: row actions",
                                                m_program.session, m_program.wol->list,
                                                [this] { return m_program.wol->generateAndLoad(4000, 2000); }));
    }
};

QTEST_MAIN(LargeListSequencesTest)
#include "tst_largelistsequences.moc"
