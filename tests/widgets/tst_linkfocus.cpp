// A label with links, reached by Tab or Shift+Tab, marks a link at once: the
// focus is never on the label with nothing to see, each link is one stop,
// Enter opens the marked one, and the focus leaves the label either way.

#include "linkfocus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using veltrano::gui::markLinkOnTabFocus;

class LinkFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void tabMarksALinkAtOnce_data();
    void tabMarksALinkAtOnce();
};

void LinkFocusTest::tabMarksALinkAtOnce_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Tab") << true << QStringLiteral("https://one.example") << QStringLiteral("https://two.example");
    QTest::newRow("Shift+Tab") << false << QStringLiteral("https://two.example")
                               << QStringLiteral("https://one.example");
}

void LinkFocusTest::tabMarksALinkAtOnce()
{
    QFETCH(bool, forward);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* label = new QLabel(QStringLiteral("<a href=\"https://one.example\">One</a> and "
                                            "<a href=\"https://two.example\">Two</a>"),
                             &window);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    layout->addWidget(before);
    layout->addWidget(label);
    layout->addWidget(after);
    markLinkOnTabFocus(label);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy opened(label, &QLabel::linkActivated);

    QWidget* start = forward ? static_cast<QWidget*>(before) : after;
    QWidget* end = forward ? static_cast<QWidget*>(after) : before;
    const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
    start->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);

    // One key: on the label, its first link (its last from behind) marked.
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(QApplication::focusWidget(), label);
    QVERIFY(label->hasSelectedText());
    QTest::keyClick(label, Qt::Key_Return);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.takeFirst().at(0).toString(), first);

    // The next key marks the other link, the one after leaves the label.
    QTest::keyClick(label, key);
    QCOMPARE(QApplication::focusWidget(), label);
    QTest::keyClick(label, Qt::Key_Return);
    QCOMPARE(opened.takeFirst().at(0).toString(), second);
    QTest::keyClick(label, key);
    QCOMPARE(QApplication::focusWidget(), end);
}

QTEST_MAIN(LinkFocusTest)
#include "tst_linkfocus.moc"
