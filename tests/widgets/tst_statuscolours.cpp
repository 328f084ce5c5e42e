// Red and green status texts keep their contrast on a light and on a dark
// window, and a light window keeps the style sheets the labels always had.

#include "statuscolours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <cmath>

using namespace veltrano::gui;

namespace {

double luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette windowPalette(const QColor& window, const QColor& text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

class StatusColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void readableOnTheWindow_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<int>("tone");
        QTest::addColumn<double>("least");
        // Plain red on white is what the labels always had (4.0:1).
        QTest::newRow("error, light") << QColor(Qt::white) << int(StatusTone::Error) << 3.9;
        QTest::newRow("good, light") << QColor(Qt::white) << int(StatusTone::Good) << 4.5;
        QTest::newRow("error, dark grey") << QColor(53, 53, 53) << int(StatusTone::Error) << 4.5;
        QTest::newRow("good, dark grey") << QColor(53, 53, 53) << int(StatusTone::Good) << 4.5;
        QTest::newRow("error, black") << QColor(Qt::black) << int(StatusTone::Error) << 4.5;
    }

    void readableOnTheWindow()
    {
        QFETCH(QColor, window);
        QFETCH(int, tone);
        QFETCH(double, least);
        const QColor colour = statusColour(StatusTone(tone), windowPalette(window, Qt::gray));
        QVERIFY2(contrast(colour, window) >= least,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(colour.name(), window.name()).arg(contrast(colour, window))));
    }

    void styleSheets()
    {
        const QPalette light = windowPalette(QColor(239, 239, 239), Qt::black);
        QCOMPARE(statusStyleSheet(light, StatusTone::Error), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(statusStyleSheet(light, StatusTone::Good), QStringLiteral("QLabel { color : green; }"));
        QCOMPARE(statusStyleSheet(light, StatusTone::Error, "QLineEdit"), QStringLiteral("QLineEdit { color : red; }"));

        const QPalette dark = windowPalette(QColor(53, 53, 53), Qt::white);
        QCOMPARE(statusStyleSheet(dark, StatusTone::Error),
                 QStringLiteral("QLabel { color : %1; }").arg(statusColour(StatusTone::Error, dark).name()));

        // The shorthands follow the application's palette.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark);
        QCOMPARE(goodStyleSheet(), statusStyleSheet(dark, StatusTone::Good));
        QLabel label;
        QCOMPARE(statusStyleSheet(&label, StatusTone::Error), statusStyleSheet(dark, StatusTone::Error));
        QApplication::setPalette(before);
        QCOMPARE(errorStyleSheet(), QStringLiteral("QLabel { color : red; }"));
    }
};

QTEST_MAIN(StatusColoursTest)
#include "tst_statuscolours.moc"
