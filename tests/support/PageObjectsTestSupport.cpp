/*
 * Builds one page in a live window session and checks its form objects, one row each; a row
 * carries only an index into m_objects.
 */
#include "PageObjectsTestSupport.h"

PageObjectsTest::~PageObjectsTest() = default;

void PageObjectsTest::initTestCase()
{
    m_session = std::make_unique<windowtest::WindowSession>();
    QVERIFY(m_session->start());
    m_page = m_buildPage(*m_session);
    QVERIFY(m_page);
}

void PageObjectsTest::cleanupTestCase()
{
    // Cleared before the session stops, so no pointer to the page outlives the window.
    m_page = nullptr;
    if (m_session)
        m_session->stop();
    m_session.reset();
}

void PageObjectsTest::objectsHaveTheirClasses_data()
{
    QTest::addColumn<int>("object");
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        QTest::newRow(m_objects[i].name) << int(i);
}

void PageObjectsTest::objectsHaveTheirClasses()
{
    QFETCH(int, object);
    const QString problem = formtest::formObjectProblem(m_page, m_objects.at(std::size_t(object)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}
