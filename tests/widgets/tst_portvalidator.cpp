/*
 * Feeds the port list validator a table of inputs, then tries it on a real line edit. Every row
 * pairs a text with Acceptable or Intermediate and none expects Invalid, because QLineEdit drops a
 * keystroke that would make its text Invalid. The last test types such unfinished text key by key:
 * all of it has to stay, while hasAcceptableInput() still says no.
 */
#include "portvalidator.h"

#include <QLineEdit>
#include <QTest>

using veltrano::gui::PortValidator;

class PortValidatorTest : public QObject
{
    Q_OBJECT

private slots:
    void validate_data();
    void validate();
    void lineEditKeepsEveryKeystroke();
};

void PortValidatorTest::validate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable;
    const int partial = QValidator::Intermediate;
    QTest::newRow("empty") << "" << ok;
    QTest::newRow("one port") << "443" << ok;
    QTest::newRow("three ports") << "80;443;3389" << ok;
    QTest::newRow("lowest") << "1" << ok;
    QTest::newRow("highest") << "65535" << ok;
    QTest::newRow("trailing separator") << "80;" << partial;
    QTest::newRow("lone separator") << ";" << partial;
    QTest::newRow("two separators") << "80;;443" << partial;
    QTest::newRow("leading separator") << ";80" << partial;
    QTest::newRow("zero") << "0" << partial;
    QTest::newRow("too high") << "65536" << partial;
    QTest::newRow("negative") << "-1" << partial;
    QTest::newRow("letters") << "abc" << partial;
    QTest::newRow("bad part before empty last") << "80;abc;" << partial;
    QTest::newRow("comma") << "3389,3390" << partial;
    QTest::newRow("blank inside") << "80; 443" << partial;
    QTest::newRow("blanks and sign") << " 3391;+3392 " << partial;
    QTest::newRow("trailing blank") << "3391 " << partial;
    QTest::newRow("plus sign") << "+3391" << partial;
    // Digits outside ASCII, which QChar::isDigit() would let through.
    QTest::newRow("other digits") << QString::fromUtf8("\u0663\u0663\u0668\u0669") << partial;
    // Ten times 2^64: a conversion that wrapped at 64 bits would see 0 here.
    QTest::newRow("beyond 64 bits") << "184467440737095516160" << partial;
    QTest::newRow("leading zeros") << "03389" << ok;
}

void PortValidatorTest::validate()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    PortValidator validator;
    // validate() takes both arguments by non-const reference and could rewrite them, so it gets
    // copies, which are compared with the fetched input afterwards.
    QString text = input;
    int pos = text.size();
    QCOMPARE(int(validator.validate(text, pos)), state);
    QCOMPARE(text, input);
    QCOMPARE(pos, input.size());
}

void PortValidatorTest::lineEditKeepsEveryKeystroke()
{
    // A swallowed comma would turn "3389,3390" into port 33893.
    PortValidator validator;
    QLineEdit edit;
    edit.setValidator(&validator);
    QTest::keyClicks(&edit, QStringLiteral("3389,3390"));
    QCOMPARE(edit.text(), QStringLiteral("3389,3390"));
    QVERIFY(!edit.hasAcceptableInput());
}

QTEST_MAIN(PortValidatorTest)
#include "tst_portvalidator.moc"
