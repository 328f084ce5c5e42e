// The dialog that asks for directory credentials.

#include "ui_usergrouppassworddialog.h"
#include "usergrouppassworddialog.h"

#include <QtTest>

using veltrano::gui::UserGroupPasswordDialog;

class TestCredentials : public QObject {
    Q_OBJECT

private slots:
    void showsAccountAsTyped_data();
    void showsAccountAsTyped();
    void fieldLimits();
    void okAndCancel();
};

void TestCredentials::showsAccountAsTyped_data()
{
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
    QCOMPARE(dialog.form()->userDomainLabel->textFormat(), Qt::PlainText);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestCredentials::fieldLimits()
{
    UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
    dialog.show();
    dialog.form()->userLineEdit->setFocus();
    QTest::keyClicks(dialog.form()->userLineEdit, QString(300, QLatin1Char('u')));
    QTest::keyClicks(dialog.form()->passwordLineEdit, QString(600, QLatin1Char('p')));
    QCOMPARE(dialog.username().size(), 256);
    QCOMPARE(dialog.password().size(), 512);
    QCOMPARE(dialog.form()->passwordLineEdit->echoMode(), QLineEdit::Password);
    QVERIFY(!dialog.form()->passwordLineEdit->displayText().contains(QLatin1Char('p')));
}

void TestCredentials::okAndCancel()
{
    {
        UserGroupPasswordDialog dialog(QStringLiteral("CORP"));
        dialog.show();
        QTest::mouseClick(dialog.form()->okButton, Qt::LeftButton);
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
