// The web client's policy lists open a policy's editor on a double click on
// its row, as the gateway's do, while the page uses its own policies; while
// it uses the gateway's, the list is greyed and opens none.

#include "WebClientTestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QTableView>
#include <QTest>

class PolicyDoubleClickTest : public QObject
{
    Q_OBJECT

    webclienttest::Session m_session;

    template <typename T>
    T* widget(const char* name)
    {
        return windowtest::child<T>(m_session.window(), name);
    }

private slots:
    void initTestCase()
    {
        m_session.start();
        QVERIFY(m_session.showSized());
    }

    void cleanupTestCase() { m_session.stop(); }

    void doubleClickOpensTheEditor_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("useGateway");
        QTest::newRow("client policies") << int(veltrano::gui::WebClientClientPolicies)
                                         << "webclientClientPoliciesList" << "webclientClientPoliciesUseGatewayCheckBox";
        QTest::newRow("server policies") << int(veltrano::gui::WebClientServerPolicies)
                                         << "webclientServerPoliciesList" << "webclientServerPoliciesUseGatewayCheckBox";
    }

    void doubleClickOpensTheEditor()
    {
        QFETCH(int, route);
        QFETCH(QString, list);
        QFETCH(QString, useGateway);
        m_session.reload();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::MainWindowRoute(route)));
        auto* view = widget<QTableView>(qPrintable(list));
        auto* own = widget<QCheckBox>(qPrintable(useGateway));
        QVERIFY(view->model()->rowCount() > 0);
        const QModelIndex first = view->model()->index(0, 0);

        // The page's own policies: the editor of the row's policy.
        if (!own->isChecked())
            QTest::mouseClick(own, Qt::LeftButton, Qt::NoModifier, QPoint(8, own->height() / 2));
        QVERIFY(own->isChecked());
        QVERIFY(view->isEnabled());
        QString title;
        bool seen = false;
        windowtest::whenModal<QDialog>(
            [&](QDialog* editor) {
                title = editor->windowTitle();
                editor->reject();
            },
            &seen);
        const QPoint at = view->visualRect(first).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(seen);
        QVERIFY(!title.isEmpty());

        // The gateway's policies: the list is greyed and opens nothing.
        QTest::mouseClick(own, Qt::LeftButton, Qt::NoModifier, QPoint(8, own->height() / 2));
        QVERIFY(!own->isChecked());
        QVERIFY(!view->isEnabled());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        m_session.window()->setSaveEnabled(false);
    }
};

QTEST_MAIN(PolicyDoubleClickTest)
#include "tst_policydoubleclick.moc"
