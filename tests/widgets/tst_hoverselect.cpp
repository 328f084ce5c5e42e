#include "hoverselect.h"
#include "settledlabel.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QWidget>

using veltrano::gui::SettledLabel;

namespace {

// Runs events until none is left, as the window's event loop would between
// two inputs.
void runPostedEvents()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// A label made selectable only while the pointer is over it.
class HoverSelectTest : public QObject
{
    Q_OBJECT

private slots:
    void selectableOnHoverLooksAsSelectable_data();
    void selectableOnHoverLooksAsSelectable();
};

namespace {

// A row of a form as high as `rowHeight`: a label, and beside it a widget of
// that height (the button of the row).
struct LabelRow {
    explicit LabelRow(int rowHeight)
    {
        auto* layout = new QHBoxLayout(&window);
        label = new SettledLabel;
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        auto* beside = new QWidget;
        beside->setFixedSize(40, rowHeight);
        layout->addWidget(beside);
        window.resize(560, rowHeight + 30);
    }
    QImage shown()
    {
        runPostedEvents();
        return window.grab().toImage();
    }
    QWidget window;
    SettledLabel* label;
};

} // namespace

void HoverSelectTest::selectableOnHoverLooksAsSelectable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rowHeight");

    const QString address = QStringLiteral("https://quorvane.example.com:8443/rdweb/feed/webfeed.aspx");
    // The document and centred plain text part ways on a row whose extra
    // height is odd.
    for (const int height : {0, 26, 27, 30, 33})
        QTest::addRow("address, row %d", height) << address << height;
    QTest::newRow("a refused host's reason") << QStringLiteral("The host \"gw example\" holds a blank: Égypte, ygjpq|")
                                             << 28;
    QTest::newRow("empty (no session)") << QString() << 26;
}

// A label made selectable when the pointer comes over it shows what a label
// selectable from the start shows, before and after, at the same size, and
// is selectable then.
void HoverSelectTest::selectableOnHoverLooksAsSelectable()
{
    QFETCH(QString, text);
    QFETCH(int, rowHeight);

    LabelRow selectable(rowHeight);
    selectable.label->setText(text);
    selectable.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelRow onHover(rowHeight);
    veltrano::gui::selectableByMouseOnHover(onHover.label);
    onHover.label->setText(text);
    selectable.window.show();
    onHover.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selectable.window));
    QVERIFY(QTest::qWaitForWindowExposed(&onHover.window));

    const QImage expected = selectable.shown();
    QVERIFY(!(onHover.label->textInteractionFlags() & Qt::TextSelectableByMouse));
    QCOMPARE(onHover.label->sizeHint(), selectable.label->sizeHint());
    QVERIFY(onHover.shown() == expected);

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(onHover.label, &enter);
    QVERIFY(onHover.label->textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(onHover.label->sizeHint(), selectable.label->sizeHint());
    QVERIFY(onHover.shown() == expected);
    // A later text stays selectable.
    onHover.label->setText(QStringLiteral("https://other.example.com/"));
    QVERIFY(onHover.label->textInteractionFlags() & Qt::TextSelectableByMouse);
}

QTEST_MAIN(HoverSelectTest)
#include "tst_hoverselect.moc"
