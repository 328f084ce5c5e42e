// Red, orange and green status texts keep their contrast on a light and on a
// dark window and inside a group box on it, red and orange keeping their hue.

#include "statuscolours.h"

#include "readablestyle.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <cmath>

using namespace veltrano::gui;

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Green weighs most and
// blue least; pure red comes to 0.2126.
double luminance(const QColor& colour)
{
    // Undoes the sRGB curve for one channel in the range 0 to 1. A channel of 128 is 0.502 and
    // becomes about 0.216, so half the value gives far less than half the light.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The lighter colour always goes on top, so the argument order does not matter and the result is
// at least 1. Black and white give 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sets only the window, button and window text roles; the others, such as Base and Text, keep
// their defaults, so a test that depends on them must set them itself.
QPalette windowPalette(const QColor& window, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// The delegate's view of a cell, as it paints it.
class ShownRows : public ReadableRowsDelegate
{
public:
    using ReadableRowsDelegate::ReadableRowsDelegate;
    // initFrom() has to come first, as it overwrites the option's palette with the view's;
    // initStyleOption() then applies the cell's model data and the delegate's adjustments. The
    // result can be read without painting anything.
    QStyleOptionViewItem shown(QTableView* view, const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        initStyleOption(&option, index);
        return option;
    }
};

} // namespace

// Checks the status colours against palettes built by hand, so the desktop theme does not decide
// the outcome. Contrast is measured with the local contrast() in some tests and with
// contrastRatio() in others, which contrastRatios() pins to known values. Only styleSheets()
// changes the application's palette.
class StatusColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void readableOnTheWindow_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<int>("tone");
        QTest::addColumn<double>("least");
        QTest::newRow("error, white") << QColor(Qt::white) << int(StatusTone::Error) << 4.5;
        QTest::newRow("error, light grey") << QColor(239, 239, 239) << int(StatusTone::Error) << 4.5;
        // The narrowest case: white on this grey reaches only about 2.6, black about 8, so a red
        // with a ratio of 4.5 has to be darker than the window.
        QTest::newRow("error, mid grey") << QColor(160, 160, 160) << int(StatusTone::Error) << 4.5;
        QTest::newRow("good, light") << QColor(Qt::white) << int(StatusTone::Good) << 4.5;
        QTest::newRow("error, dark grey") << QColor(53, 53, 53) << int(StatusTone::Error) << 4.5;
        QTest::newRow("good, dark grey") << QColor(53, 53, 53) << int(StatusTone::Good) << 4.5;
        QTest::newRow("error, black") << QColor(Qt::black) << int(StatusTone::Error) << 4.5;
        QTest::newRow("warning, light grey") << QColor(239, 239, 239) << int(StatusTone::Warning) << 4.5;
        QTest::newRow("warning, dark grey") << QColor(53, 53, 53) << int(StatusTone::Warning) << 4.5;
    }

    void readableOnTheWindow()
    {
        QFETCH(QColor, window);
        QFETCH(int, tone);
        QFETCH(double, least);
        // The window text is the same grey for light and dark windows, so the colour has to be
        // worked out from the grounds and not from the text colour.
        const QPalette palette = windowPalette(window, Qt::gray);
        const QColor colour = statusColour(StatusTone(tone), palette);
        // On the window, a tab's page and a group box on either (each a
        // shade lighter or darker).
        for (const QColor& ground : ReadableStyle::textGrounds(palette))
            QVERIFY2(contrast(colour, ground) >= least,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(colour.name(), ground.name()).arg(contrast(colour, ground))));
        // Orange may change in lightness, but its hue must stay that of #ffa500.
        if (StatusTone(tone) == StatusTone::Warning)
            QCOMPARE(colour.hslHue(), QColor(0xff, 0xa5, 0x00).hslHue());
        // Hue 0 at full saturation means that only the lightness of pure red was changed. The
        // style sheet made from the shade must also still be recognised as an error by
        // showsErrorColour().
        if (StatusTone(tone) == StatusTone::Error) {
            QCOMPARE(colour.hslHue(), 0);
            QCOMPARE(colour.hslSaturation(), 255);
            QVERIFY(showsErrorColour(statusStyleSheet(windowPalette(window, Qt::gray), StatusTone::Error)));
        }
    }

    // Plain red stays plain red wherever it reads, and is changed no more
    // than it takes elsewhere.
    void redOnlyAsDarkAsItTakes()
    {
        // On black, plain red reaches (0.2126 + 0.05) / 0.05, about 5.25, so it needs no change,
        // and the style sheet uses the name "red" rather than a hex value.
        const QPalette black = windowPalette(Qt::black, Qt::white);
        QCOMPARE(statusColour(StatusTone::Error, black), QColor(Qt::red));
        QCOMPARE(statusStyleSheet(black, StatusTone::Error), QStringLiteral("QLabel { color : red; }"));

        // On this grey, plain red reaches only about 3.5, so a darker shade is required.
        const QColor window(239, 239, 239);
        const QPalette light = windowPalette(window, Qt::black);
        const QColor shade = statusColour(StatusTone::Error, light);
        QVERIFY(shade.lightness() < QColor(Qt::red).lightness());
        // One lightness step towards plain red must miss 4.5 on at least one ground. That proves
        // the shade is the lightest that works, not merely one that is dark enough.
        const QColor lighter = QColor::fromHsl(0, 255, shade.lightness() + 1);
        bool short_ = false;
        for (const QColor& ground : ReadableStyle::textGrounds(light))
            short_ = short_ || contrastRatio(lighter, ground) < 4.5;
        QVERIFY(short_);
    }

    // The reds vary in lightness, selector and spacing around the colon, so recognition cannot
    // rest on one fixed string.
    void errorColourOfStyleSheets_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<bool>("error");
        QTest::newRow("red") << "QLabel { color : red; }" << true;
        QTest::newRow("dark red") << "QLabel { color : #c80000; }" << true;
        QTest::newRow("light red") << "QLineEdit { color: #ff7a7a; }" << true;
        QTest::newRow("green") << "QLabel { color : green; }" << false;
        QTest::newRow("black") << "QLabel { color : black; }" << false;
        // "background-color : red" contains "color : red", so a plain substring search would
        // wrongly take this for an error text.
        QTest::newRow("red ground only") << "QLabel { background-color : red; }" << false;
        QTest::newRow("none") << "" << false;
    }

    void errorColourOfStyleSheets()
    {
        QFETCH(QString, styleSheet);
        QFETCH(bool, error);
        QCOMPARE(showsErrorColour(styleSheet), error);
    }

    void contrastRatios()
    {
        // Ratios are compared to one decimal by rounding ten times the value: 21 gives 210, and
        // white on red, 1.05 / 0.2626 or about 3.998, gives 40. One call names the darker colour
        // first, the other the lighter.
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(qRound(contrastRatio(Qt::white, QColor(255, 0, 0)) * 10), 40);
    }

    // A list's own white and red rows beside a dark window: the white gives
    // way to the list's ground, the red stays red under readable text;
    // beside a light window they are as the model gives them.
    void rowsReadOnDark()
    {
        QStandardItemModel model(2, 1);
        model.setData(model.index(0, 0), QStringLiteral("ok"));
        model.setData(model.index(0, 0), QBrush(Qt::white), Qt::BackgroundRole);
        model.setData(model.index(0, 0), QBrush(Qt::black), Qt::ForegroundRole);
        model.setData(model.index(1, 0), QStringLiteral("failed"));
        model.setData(model.index(1, 0), QBrush(QColor(255, 50, 50)), Qt::BackgroundRole);
        model.setData(model.index(1, 0), QBrush(Qt::black), Qt::ForegroundRole);
        QTableView view;
        view.setModel(&model);
        ShownRows rows;

        // Base and Text are the roles an item view uses for its ground and its text, so they are
        // made dark and white on top of the window roles.
        QPalette dark = windowPalette(QColor(53, 53, 53), Qt::white);
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, Qt::white);
        view.setPalette(dark);
        const QStyleOptionViewItem plain = rows.shown(&view, model.index(0, 0));
        // With no brush the cell shows the view's own dark Base, and the model's black text must
        // give way to the palette's white, as black would be unreadable there.
        QCOMPARE(plain.backgroundBrush.style(), Qt::NoBrush);
        QCOMPARE(plain.palette.color(QPalette::Text), QColor(Qt::white));
        const QStyleOptionViewItem failed = rows.shown(&view, model.index(1, 0));
        // The model's red has an HSL lightness of about 152, so a value below 128 shows it was
        // darkened, while the equal hue shows it is still red.
        QCOMPARE(failed.backgroundBrush.color().hslHue(), QColor(255, 50, 50).hslHue());
        QVERIFY(failed.backgroundBrush.color().lightness() < 128);
        QVERIFY(contrast(failed.palette.color(QPalette::Text), failed.backgroundBrush.color()) >= 4.5);

        // Same model and same delegate, only the view's palette differs: the adjustment has to be
        // decided anew on each call and must not alter the model's data.
        view.setPalette(windowPalette(QColor(239, 239, 239), Qt::black));
        QCOMPARE(rows.shown(&view, model.index(0, 0)).backgroundBrush.color(), QColor(Qt::white));
        QCOMPARE(rows.shown(&view, model.index(1, 0)).backgroundBrush.color(), QColor(255, 50, 50));
        QCOMPARE(rows.shown(&view, model.index(1, 0)).palette.color(QPalette::Text), QColor(Qt::black));
    }

    void styleSheets()
    {
        const QPalette light = windowPalette(QColor(239, 239, 239), Qt::black);
        const QString red = statusColour(StatusTone::Error, light).name();
        QCOMPARE(statusStyleSheet(light, StatusTone::Error), QStringLiteral("QLabel { color : %1; }").arg(red));
        QCOMPARE(statusStyleSheet(light, StatusTone::Good), QStringLiteral("QLabel { color : green; }"));
        // The third argument replaces the QLabel selector and leaves the colour as it was.
        QCOMPARE(statusStyleSheet(light, StatusTone::Error, "QLineEdit"), QStringLiteral("QLineEdit { color : %1; }").arg(red));

        const QPalette dark = windowPalette(QColor(53, 53, 53), Qt::white);
        QCOMPARE(statusStyleSheet(dark, StatusTone::Error),
                 QStringLiteral("QLabel { color : %1; }").arg(statusColour(StatusTone::Error, dark).name()));

        // The shorthands follow the application's palette.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark);
        QCOMPARE(goodStyleSheet(), statusStyleSheet(dark, StatusTone::Good));
        // Created after the palette change and given no palette of its own, so the label takes on
        // the dark one.
        QLabel label;
        QCOMPARE(statusStyleSheet(&label, StatusTone::Error), statusStyleSheet(dark, StatusTone::Error));
        QApplication::setPalette(before);
        // Compared after the old palette is back, which shows that the shorthand reads the current
        // palette and does not keep an earlier result.
        QCOMPARE(errorStyleSheet(), statusStyleSheet(before, StatusTone::Error));
    }
};

// Provides the QApplication whose palette styleSheets() swaps and which the table view and the
// label need.
QTEST_MAIN(StatusColoursTest)
#include "tst_statuscolours.moc"
