// The Wake-on-LAN list and its proxies through the real window, in generated
// sequences of row actions against a plain model (RowSequence.h,
// WolSequenceTestSupport.h): a stored list (duplicates, any ids and markers,
// up to a few hundred entries) is loaded, then Add, Edit (changed,
// untouched, cancelled), Delete of one or several rows, Import of a
// generated file (rows new, rows already listed or deleted in another letter
// case, rows the import refuses), the proxies dialog with its own adds,
// edits and deletes (OK or Cancel) and Refresh run in any order; after
// each, what the console would send equals the model row by row, and at the
// end Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_wolsequences

#include "WolSequenceTestSupport.h"

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;

class WolSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<wolseq::WolList> m_wol;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Wol-Sequ3nces"};
        QVERIFY(m_session.start(options));
        m_wol = std::make_unique<wolseq::WolList>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    void entrySequences()
    {
        QVERIFY(rowseq::check<wolseq::WolState>("Wake-on-LAN entries: row actions", m_session, m_wol->list,
                                                [this] { return m_wol->generateAndLoad(300); }));
    }
};

QTEST_MAIN(WolSequencesTest)
#include "tst_wolsequences.moc"
