// The Wake-on-LAN list and its proxies through the real window, in generated
// sequences of row actions against a plain model (RowSequence.h,
// WolSequenceTestSupport.h): a stored list (duplicates, any ids and markers,
// hosts around their field's limit and past 32 767 characters, up to a few
// hundred entries) is loaded, then Add, Edit (changed, untouched,
// cancelled, part of the host edited with the keys), Delete of one or
// several rows, rows clicked with Ctrl held and nothing more, Edit and
// Delete on the rows the previous action left selected or with none
// selected, Import of a generated file (rows new, rows already listed or
// deleted in another letter case, quoted values, rows the import refuses),
// the proxies dialog with its own adds, edits and deletes (OK or Cancel)
// and Refresh run in any order; after each, what the console would send
// equals the model row by row, the rows selected (the list selects again by
// position after a refill) are the model's, and at the end Save sends it.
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
    rowseq::WolProgram m_program;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        QVERIFY(m_program.start("Wol-Sequ3nces", 8));
    }

    void cleanupTestCase() { m_program.window.stop(); }

    void entrySequences()
    {
        QVERIFY(rowseq::check<rowseq::WolState>("Wake-on-LAN entries: row actions", m_program.session,
                                                m_program.wol->list,
                                                [this] { return m_program.wol->generateAndLoad(300); }));
    }
};

QTEST_MAIN(WolSequencesTest)
#include "tst_wolsequences.moc"
