#pragma once

// The object check of one page: every object of the page's form is found in
// the page as the window builds it, once, with the form's class, so that a
// renamed or missing object fails its row. One test program per page:
//
//     QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::gateway::GatewayPage, kGatewayPageObjects)

#include "FormObjectsTestSupport.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QObject>
#include <QTest>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class PageObjectsTest : public QObject
{
    Q_OBJECT

public:
    // The page, built, from the session's window.
    using BuildPage = std::function<QWidget*(windowtest::WindowSession&)>;

    template <std::size_t N>
    PageObjectsTest(const FormObject (&objects)[N], BuildPage buildPage)
        : m_objects(objects, objects + N)
        , m_buildPage(std::move(buildPage))
    {
    }
    ~PageObjectsTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void objectsHaveTheirClasses_data();
    void objectsHaveTheirClasses();

private:
    std::vector<FormObject> m_objects;
    BuildPage m_buildPage;
    std::unique_ptr<windowtest::WindowSession> m_session;
    QWidget* m_page = nullptr;
};

#define QUORVANE_PAGE_OBJECTS_TEST(PageClass, objects)                                                  \
    int main(int argc, char** argv)                                                                    \
    {                                                                                                  \
        QApplication app(argc, argv);                                                                  \
        PageObjectsTest test(objects, [](windowtest::WindowSession& s) -> QWidget* {                  \
            return s.page<PageClass>();                                                                \
        });                                                                                            \
        return QTest::qExec(&test, argc, argv);                                                        \
    }
