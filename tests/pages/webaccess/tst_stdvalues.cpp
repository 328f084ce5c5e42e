// The editor of one standard RDP setting: which values it refuses for each
// kind, that the kind is fixed once a setting exists, and that names are
// stored as typed.

#include "WindowTestSupport.h"
#include "stdvalueeditdialog.h"
#include "WebAccessTestSupport.h"

#include "webaccess/QStandardSettingsData.h"

#include "statuscolours.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::gui::rdwebaccess::StdValueEditDialog;
using namespace webaccesstest;

namespace {

// Compares the label's text colour with the error tone worked out from the application's palette.
// The Active group is asked for by name, so the answer does not depend on whether the dialog's
// window has the focus.
bool isRed(QWidget* dialog, const char* label)
{
    return find<QLabel>(dialog, label)->palette().color(QPalette::Active, QPalette::WindowText) == veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette());
}

} // namespace

// The dialog writes into a setting handed over by pointer. Each test declares the setting before
// the dialog, so the dialog is destroyed first and its pointer stays valid.
class StdValuesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function, so the settings are isolated before a dialog is
    // created.
    void initTestCase() { windowtest::isolateSettings(); }

    void newSetting_data()
    {
        QTest::addColumn<bool>("string");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("nameRed");
        QTest::addColumn<bool>("valueRed");

        QTest::newRow("number") << false << "smart sizing" << "1" << true << false << false;
        // A sign is accepted: -5 is a whole number within the signed 32-bit range.
        QTest::newRow("negative number") << false << "x" << "-5" << true << false << false;
        QTest::newRow("letters") << false << "x" << "12a" << false << false << true;
        QTest::newRow("decimal point") << false << "x" << "1.5" << false << false << true;
        // 2147483648 is one more than 2147483647, the largest signed 32-bit integer, so it is
        // refused although it consists of digits.
        QTest::newRow("beyond 32 bits") << false << "x" << "2147483648" << false << false << true;
        QTest::newRow("empty number") << false << "x" << "" << false << false << true;
        QTest::newRow("empty text") << true << "x" << "" << false << false << true;
        // Both labels turn red in one attempt, so a refused name must not end the check before the
        // value is looked at.
        QTest::newRow("blank name and bad value") << false << "   " << "z" << false << true << true;
        // The blanks around the name and the separators in both texts must survive, as
        // newSetting() compares them exactly.
        QTest::newRow("text with separators") << true << " kdc:proxy; " << "a:b;c" << true << false << false;
    }

    void newSetting()
    {
        QFETCH(bool, string);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QFETCH(bool, nameRed);
        QFETCH(bool, valueRed);

        QStandardSettingsData setting;
        StdValueEditDialog dialog(&setting, false);
        // A new setting offers the kind and starts as the number 0.
        QCOMPARE(find<QStackedWidget>(&dialog, "Type_stackedWidget")->currentIndex(), 1);
        QCOMPARE(find<QLineEdit>(&dialog, "ValueEdit")->text(), QStringLiteral("0"));
        // The kind is chosen before the value is typed. The combo box indexes 0 and 1 equal the
        // stored type values checked at the end.
        find<QComboBox>(&dialog, "Type_comboBox")->setCurrentIndex(string ? 1 : 0);
        fill(&dialog, "NameEdit", name);
        fill(&dialog, "ValueEdit", value);
        click(&dialog, "saveButton");

        // A dialog's result is Rejected until it is accepted, so a refused save compares as false
        // here.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(isRed(&dialog, "NameLabel"), nameRed);
        QCOMPARE(isRed(&dialog, "ValueLabel"), valueRed);
        // A refusal writes nothing, not even the valid half: in the row "letters" the name x is
        // fine, yet the setting's name stays empty.
        if (!accepted) {
            QCOMPARE(setting.name(), QString());
            return;
        }
        QCOMPARE(setting.name(), name);
        QCOMPARE(int(setting.type()), string ? 1 : 0);
        if (string)
            QCOMPARE(setting.stringdata(), value);
        else
            QCOMPARE(setting.intdata(), value.toInt());
    }

    void existingSettingKeepsItsKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << 1;
        // A text kind of the server's own is kept as stored.
        QTest::newRow("other text kind") << 2;
    }

    void existingSettingKeepsItsKind()
    {
        QFETCH(int, kind);
        QStandardSettingsData setting;
        // Both the text and the number are filled, so that the end of the test can tell which of
        // them the dialog wrote.
        setting.setType(static_cast<quint8>(kind));
        setting.setName(QStringLiteral("kdcproxyname"));
        setting.setStringdata(QStringLiteral("quorvane.example.org"));
        setting.setIntdata(7);
        StdValueEditDialog dialog(&setting, true);
        // An existing setting is on page 0 of the stack, where the kind is a plain label; a new
        // one is on page 1.
        QCOMPARE(find<QStackedWidget>(&dialog, "Type_stackedWidget")->currentIndex(), 0);
        QCOMPARE(find<QLabel>(&dialog, "Type")->text(), QStringLiteral("String"));
        QCOMPARE(find<QLineEdit>(&dialog, "ValueEdit")->text(), QStringLiteral("quorvane.example.org"));
        // A text setting takes a value that is no number.
        fill(&dialog, "ValueEdit", QStringLiteral("kdc.example.org:443"));
        click(&dialog, "saveButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(setting.stringdata(), QStringLiteral("kdc.example.org:443"));
        // Kind 2 shows the same label "String" as kind 1, but must come back as 2 and not be
        // turned into 1.
        QCOMPARE(int(setting.type()), kind);
        // The value of the other kind keeps its content.
        QCOMPARE(setting.intdata(), 7);
    }
};

QTEST_MAIN(StdValuesTest)
#include "tst_stdvalues.moc"
