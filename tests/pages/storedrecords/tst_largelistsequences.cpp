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
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<wolseq::WolList> m_wol;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(10);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Large-L1sts"};
        QVERIFY(m_session.start(options));
        m_wol = std::make_unique<wolseq::WolList>(m_session, 400);
        m_wol->list.maxCommands = 8;
        m_wol->list.commandBoundMs = kCommandBoundMs;
    }

    void cleanupTestCase() { m_window.stop(); }

    void thousandsOfEntries()
    {
        QVERIFY(rowseq::check<wolseq::WolState>("Wake-on-LAN entries, thousands of rows: row actions", m_session,
                                                m_wol->list, [this] { return m_wol->generateAndLoad(4000, 2000); }));
    }
};

QTEST_MAIN(LargeListSequencesTest)
#include "tst_largelistsequences.moc"
