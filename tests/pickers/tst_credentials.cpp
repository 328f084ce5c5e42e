// The dialog that asks for directory credentials.

#include "ui_usergrouppassworddialog.h"
#include "usergrouppassworddialog.h"
#include "FontTestSupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using veltrano::gui::UserGroupPasswordDialog;

// Drives the credentials dialog through the widgets of its form and checks the account label, the
// input limits, the outcome of both buttons and the width. Each test builds its own dialogs, so
// nothing carries over between them. A slot ending in _data fills a table; Qt Test runs the slot
// it is named after once per row, and QFETCH reads the columns back by name.
class TestCredentials : public QObject {
    Q_OBJECT

private slots:
    void showsAccountAsTyped_data();
    void showsAccountAsTyped();
    void fieldLimits();
    void okAndCancel();
    void wideEnoughForItsTitle_data();
    void wideEnoughForItsTitle();
};

void TestCredentials::showsAccountAsTyped_data()
{
    // A list, because its entries are set one after the other: {"jdoe", ""} types a name and then
    // clears it, which must leave "@CORP".
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("label");

    QTest::newRow("nothing typed") << QStringList() << QStringLiteral("@CORP");
    QTest::newRow("user name") << QStringList{QStringLiteral("jdoe")} << QStringLiteral("jdoe@CORP");
    QTest::newRow("typed then cleared") << QStringList{QStringLiteral("jdoe"), QString()} << QStringLiteral("@CORP");
    QTest::newRow("markup stays text") << QStringList{QStringLiteral("<b>x</b>&amp;")}
                                       << QStringLiteral("<b>x</b>&amp;@CORP");
}

void TestCredentials::showsAccountAsTyped()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, label);

    UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("User credentials for  CORP"));
    for (const QString& text : typed)
        dialog.form()->userLineEdit->setText(text);
    QCOMPARE(dialog.form()->userDomainLabel->text(), label);
    // Checked apart from the text: text() returns "<b>x</b>" unchanged even where a label of
    // automatic format would render it as bold.
    QCOMPARE(dialog.form()->userDomainLabel->textFormat(), Qt::PlainText);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestCredentials::fieldLimits()
{
    UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
    dialog.show();
    dialog.form()->userLineEdit->setFocus();
    // Both inputs overshoot: 300 keys must leave 256 characters of name, and 600 keys 512 of
    // password.
    QTest::keyClicks(dialog.form()->userLineEdit, QString(300, QLatin1Char('u')));
    QTest::keyClicks(dialog.form()->passwordLineEdit, QString(600, QLatin1Char('p')));
    QCOMPARE(dialog.username().size(), 256);
    QCOMPARE(dialog.password().size(), 512);
    QCOMPARE(dialog.form()->passwordLineEdit->echoMode(), QLineEdit::Password);
    // displayText() is what the field paints. The password is made up of "p" alone, so a single
    // "p" here would mean it shows through.
    QVERIFY(!dialog.form()->passwordLineEdit->displayText().contains(QLatin1Char('p')));
}

void TestCredentials::wideEnoughForItsTitle_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("domain");
    QTest::newRow("9 pt") << 9 << QStringLiteral("QUORVANE");
    QTest::newRow("12 pt") << 12 << QStringLiteral("QUORVANE");
    QTest::newRow("12 pt, long domain") << 12 << QStringLiteral("BRANCH-OFFICE.EXAMPLE.ORG");
}

// The title bar shows the domain whole: the dialog is wider than its bold
// title, whatever the font.
void TestCredentials::wideEnoughForItsTitle()
{
    QFETCH(int, pointSize);
    QFETCH(QString, domain);
    const fonttest::PointSizeScope font(pointSize);

    UserGroupPasswordDialog dialog(domain);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Measured in bold at the dialog's own size, since bold text runs wider than the regular font.
    QFont bold = dialog.font();
    bold.setBold(true);
    QVERIFY(dialog.width() > QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
    // The upper bound: a long domain may widen the dialog, but not past the usable screen.
    QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
    dialog.close();
}

void TestCredentials::okAndCancel()
{
    {
        UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
        dialog.show();
        QTest::mouseClick(dialog.form()->okButton, Qt::LeftButton);
        // The dialog runs through show() instead of exec(), so the outcome is read from result().
        // OK accepts even with both fields empty.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.username().isEmpty());
        QVERIFY(dialog.password().isEmpty());
    }
    {
        UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
        dialog.show();
        dialog.form()->userLineEdit->setText(QStringLiteral("reader"));
        QTest::mouseClick(dialog.form()->cancelButton, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
}

QTEST_MAIN(TestCredentials)
#include "tst_credentials.moc"
