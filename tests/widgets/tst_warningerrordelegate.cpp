// The delegate that draws the rows of the warnings tab: background by state,
// the type's icon and the text beside it.

#include "server/QWarningError.h"
#include "warningerrordelegate.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTest>

using namespace veltrano::data;
using veltrano::gui::WarningErrorDelegate;

// Paints one warning row into an off-screen image and checks the pixels, so no view or window is
// needed. Qt Test runs delegate() once per row of delegate_data(), which pairs a finding type and
// a style state with the expected background and whether an icon appears. The checks build on each
// other: once the background is confirmed, a pixel of another colour counts as icon or text.
class TestWarningErrorDelegate : public QObject {
    Q_OBJECT

private slots:
    void delegate_data();
    void delegate();
};

void TestWarningErrorDelegate::delegate_data()
{
    // The << values below must follow this column order, and QFETCH must repeat the same names and
    // types.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("icon");
    QTest::newRow("warning") << 2 << int(QStyle::State_None) << QColor("#102030") << true;
    QTest::newRow("error, selected") << 3 << int(QStyle::State_Selected) << QColor("#405060") << true;
    QTest::newRow("information, hovered") << 1 << int(QStyle::State_MouseOver) << QColor("#708090") << true;
    QTest::newRow("no type") << 0 << int(QStyle::State_None) << QColor("#102030") << false;
}

void TestWarningErrorDelegate::delegate()
{
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(QColor, background);
    QFETCH(bool, icon);

    const auto finding = QWarningErrorPtr::create();
    finding->setType(static_cast<quint8>(type));
    finding->setText(QStringLiteral("WWWW"));
    QWarningErrorModel model({finding}, nullptr);
    WarningErrorDelegate delegate;

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 40);
    option.state = QStyle::State(state);
    // Three distinct colours reveal which palette role was used: ToolTipBase when selected,
    // Midlight when hovered, otherwise Base.
    option.palette.setColor(QPalette::Base, QColor("#102030"));
    option.palette.setColor(QPalette::ToolTipBase, QColor("#405060"));
    option.palette.setColor(QPalette::Midlight, QColor("#708090"));

    QImage image(300, 40, QImage::Format_ARGB32);
    // White matches none of the expected backgrounds, so a pixel left unpainted fails the
    // comparisons.
    image.fill(Qt::white);
    {
        // The inner scope destroys the painter, which ends painting before the image is read.
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0));
    }
    // The row is filled with the chosen colour, the label behind the text too.
    QCOMPARE(image.pixelColor(2, 2), background);
    // Last pixel of the 300x40 image, so the fill must reach the far corner.
    QCOMPARE(image.pixelColor(299, 39), background);
    QCOMPARE(image.pixelColor(200, 20), background);

    // The 19-pixel icon sits at x 5..23, vertically centred.
    bool iconDrawn = false;
    for (int x = 5; x < 24 && !iconDrawn; ++x) {
        for (int y = 11; y < 30; ++y) {
            if (image.pixelColor(x, y) != background) {
                iconDrawn = true;
                break;
            }
        }
    }
    QCOMPARE(iconDrawn, icon);

    // The text starts 35 pixels in, with or without an icon.
    const auto columnIsBackground = [&](int x) {
        for (int y = 0; y < 40; ++y) {
            if (image.pixelColor(x, y) != background)
                return false;
        }
        return true;
    };
    // Columns 24 to 34 form the gap between icon and text and must stay empty over the full
    // height.
    for (int x = 24; x < 35; ++x)
        QVERIFY(columnIsBackground(x));
    bool textDrawn = false;
    for (int x = 35; x < 120 && !textDrawn; ++x)
        textDrawn = !columnIsBackground(x);
    QVERIFY(textDrawn);
}

QTEST_MAIN(TestWarningErrorDelegate)
#include "tst_warningerrordelegate.moc"
