// Smaller things a user sees: a field stands beside its label, a sorted list
// shows by which column, and a dialog's buttons come in the order of the
// platform's (OK before Cancel).

#include "WindowTestSupport.h"

#include "acmeproviderdialog.h"
#include "security/QACMEProvider.h"

#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class LooksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_session.startWithEveryTabBuilt()); }

    void cleanupTestCase() { m_session.stop(); }

    // The gateway's connection limit stands right after its label, however
    // wide the window is.
    void fieldBesideItsLabel()
    {
        auto* label = m_session.widget<QLabel>("maxConnectionsLabel");
        auto* field = m_session.widget<QLineEdit>("maxConnections");
        QWidget* row = label->parentWidget();
        QCOMPARE(field->parentWidget(), row);
        row->resize(1200, row->sizeHint().height());
        row->layout()->activate();
        const int gap = field->geometry().left() - label->geometry().right();
        QVERIFY2(gap >= 0 && gap <= 3 * label->fontMetrics().height(), qPrintable(QString::number(gap)));
    }

    // The logon-hours rules are sorted by name, and the header says so.
    void sortedListShowsItsColumn()
    {
        auto* view = m_session.widget<QTableView>("bastorinLogonHoursListView");
        QHeaderView* header = view->horizontalHeader();
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    void okBeforeCancel()
    {
        QList<veltrano::data::security::QACMEProviderPtr> providers;
        int selected = 0;
        veltrano::gui::security::ACMEProviderDialog dialog(&providers, &selected);
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.show();
        auto* ok = windowtest::child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        auto* cancel = windowtest::child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameCancelButton");
        QVERIFY(ok->x() < cancel->x());
        QVERIFY(ok->isDefault());
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
