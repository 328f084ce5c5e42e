// Smaller things a user sees: a field stands beside its label, a sorted list
// shows by which column, a dialog's buttons come in the order of the
// platform's (OK before Cancel), a warning reads at 4.5:1 on a light and on a
// dark window, a value shown for reading only is readable and not greyed,
// and a long switch wraps in a narrow place instead of widening it.

#include "PaletteTestSupport.h"
#include "WindowTestSupport.h"

#include "acmeproviderdialog.h"
#include "connectdialog.h"
#include "qvumusergroupselection.h"
#include "security/QACMEProvider.h"
#include "statuscolours.h"
#include "usergroupselectionadvanceddialog.h"
#include "usergroupselectiondialog.h"
#include "wrappingcheckbox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using DialogFactory = std::function<QWidget*()>;

// A picker as the pages open it: its locations looked up first.
template <class Picker>
QWidget* opened(Picker* picker)
{
    picker->init();
    return picker;
}

// The application's palette for one scope (a test row).
class PaletteScope
{
public:
    explicit PaletteScope(const QPalette& palette)
        : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_before); }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    QPalette m_before;
};

} // namespace

Q_DECLARE_METATYPE(DialogFactory)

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

    // The connect dialog's line about the key store is a warning in red
    // that reads on the window, light or dark.
    void connectWarningReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void connectWarningReadable()
    {
        QFETCH(bool, dark);
        const PaletteScope palette(dark ? palettetest::darkPalette() : QApplication::palette());
        veltrano::kmqquorvane::KeyStore store(QStringLiteral("quorvaneadmin-test"), 20000);
        veltrano::gui::ConnectDialog dialog(&store, QStringLiteral("Quorvane"), QString());
        auto* warning = windowtest::child<QLabel>(&dialog, "m_errorLabel");
        const QColor colour = veltrano::gui::styleSheetColour(warning->styleSheet());
        QVERIFY2(colour.isValid(), qPrintable(warning->styleSheet()));
        QVERIFY(veltrano::gui::showsErrorColour(warning->styleSheet()));
        const qreal ratio = veltrano::gui::contrastRatio(colour, dialog.palette().color(QPalette::Window));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(colour.name(), dialog.palette().color(QPalette::Window).name())
                                              .arg(ratio)));
    }

    // The pickers' object type is shown for reading: read-only, in the
    // text colour on the field's ground, and reachable (not greyed out).
    void readOnlyValueReadable_data()
    {
        QTest::addColumn<DialogFactory>("open");
        using namespace veltrano::gui;
        QTest::newRow("picker") << DialogFactory([] { return opened(new UserGroupSelectionDialog(1, false)); });
        QTest::newRow("picker advanced")
            << DialogFactory([] { return opened(new UserGroupSelectionAdvancedDialog(QString(), 2, true)); });
        QTest::newRow("user database picker")
            << DialogFactory([] { return opened(new qvumUserGroupSelectionDialog(3, true)); });
    }

    void readOnlyValueReadable()
    {
        QFETCH(DialogFactory, open);
        std::unique_ptr<QWidget> dialog(open());
        auto* field = windowtest::child<QLineEdit>(dialog.get(), "objectTypeEdit");
        QVERIFY(!field->text().isEmpty());
        QVERIFY(field->isReadOnly());
        QVERIFY(field->isEnabled());
        const QPalette& palette = field->palette();
        QVERIFY(veltrano::gui::contrastRatio(palette.color(QPalette::Active, QPalette::Text),
                                             palette.color(QPalette::Active, QPalette::Base))
                >= 4.5);
    }

    // A long switch asks for little width, grows a line higher for each
    // line it wraps onto, and still toggles and reads by its text.
    void longSwitchWraps()
    {
        const QString text = QStringLiteral("Only allow connections from Remote Desktop clients that support "
                                            "Remote Desktop messaging");
        QCheckBox plain(text);
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        auto* box = new veltrano::gui::WrappingCheckBox(text);
        layout->addWidget(box);
        QCOMPARE(box->sizeHint(), plain.sizeHint());
        QVERIFY(box->minimumSizeHint().width() < plain.sizeHint().width() / 2);
        QCOMPARE(box->heightForWidth(plain.sizeHint().width()), plain.sizeHint().height());
        const int narrow = box->minimumSizeHint().width();
        QVERIFY(box->heightForWidth(narrow) >= plain.sizeHint().height() + 2 * box->fontMetrics().height());
        QVERIFY(holder.minimumSizeHint().width() < plain.sizeHint().width() / 2);

        holder.resize(narrow + layout->contentsMargins().left() + layout->contentsMargins().right(), 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QVERIFY(box->height() >= box->heightForWidth(box->width()));
        // The last line of the text is part of the switch.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() - 4));
        QVERIFY(box->isChecked());
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::CheckBox);
        QCOMPARE(read->text(QAccessible::Name), text);
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
