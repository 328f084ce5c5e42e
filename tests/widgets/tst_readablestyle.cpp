// The application's style where the platform's falls short: an unchecked
// check box that shows beside a dark window, and switched-off lists whose
// entries stay readable on a light one; and group boxes as the style draws
// them.

#include "readablestyle.h"
#include "statuscolours.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using veltrano::gui::ReadableStyle;

namespace {

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

// WCAG contrast of two colours.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lightest pixel inside the indicator of an unchecked `button`.
int lightestInIndicator(QAbstractButton& button, QStyle::SubElement indicator)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect box = button.style()->subElementRect(indicator, &option, &button);
    const QImage image = button.grab().toImage();
    int lightest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            lightest = std::max(lightest, QColor(image.pixel(x, y)).lightness());
    }
    return lightest;
}

// The fusion style with check boxes of the readable style's size (which
// grow with the font): what a group box's frame is compared with, so that a
// checkable box's title differs in nothing but its frame's drawing.
class FusionWithReadableIndicators : public QProxyStyle
{
public:
    FusionWithReadableIndicators()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
        , m_readable(QStringLiteral("fusion"))
    {
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return m_readable.pixelMetric(metric, option, widget);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    ReadableStyle m_readable;
};

} // namespace

class ReadableStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("fusion"));
        // A dark palette the application set before the style: its links
        // become readable when the style comes.
        const QPalette before = QApplication::palette();
        QPalette dark = darkPalette();
        dark.setColor(QPalette::Link, QColor(42, 130, 218));
        QApplication::setPalette(dark);
        veltrano::gui::installReadableStyle();
        QVERIFY(qobject_cast<ReadableStyle*>(QApplication::style()));
        QVERIFY(veltrano::gui::contrastRatio(QApplication::palette().color(QPalette::Link),
                                             QApplication::palette().color(QPalette::Window))
                >= 4.5);
        QApplication::setPalette(before);
        // Once is enough: a second call keeps the style.
        QStyle* installed = QApplication::style();
        veltrano::gui::installReadableStyle();
        QCOMPARE(QApplication::style(), installed);
    }

    // Links on a dark palette read at 4.5:1 or more; a light palette keeps
    // its own.
    void linksReadOnDark_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::newRow("dark grey") << QColor(0x35, 0x35, 0x35);
        QTest::newRow("lighter dark grey") << QColor(0x4a, 0x4a, 0x4a);
        QTest::newRow("black") << QColor(Qt::black);
    }

    void linksReadOnDark()
    {
        QFETCH(QColor, window);
        QPalette palette = darkPalette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
        QApplication::style()->polish(palette);
        for (auto role : {QPalette::Link, QPalette::LinkVisited})
            QVERIFY2(veltrano::gui::contrastRatio(palette.color(role), window) >= 4.5,
                     qPrintable(palette.color(role).name()));

        QPalette light;
        light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        light.setColor(QPalette::WindowText, Qt::black);
        light.setColor(QPalette::Link, Qt::blue);
        QApplication::style()->polish(light);
        QCOMPARE(light.color(QPalette::Link), QColor(Qt::blue));
    }

    // A notice read on a switched-off window keeps its enabled colour.
    void noticeReadableWhenOff()
    {
        QWidget window;
        auto* notice = new QLabel(QStringLiteral("Not connected"), &window);
        veltrano::gui::keepReadableWhenOff(notice);
        window.setEnabled(false);
        const QPalette palette = notice->palette();
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText),
                 palette.color(QPalette::Active, QPalette::WindowText));
        QVERIFY(veltrano::gui::contrastRatio(palette.color(QPalette::Disabled, QPalette::WindowText),
                                             palette.color(QPalette::Disabled, QPalette::Window))
                >= 4.5);
    }

    // An unchecked box and radio button beside a dark window have an outline
    // far lighter than the window.
    void uncheckedIndicatorsShowOnDark()
    {
        QCheckBox box(QStringLiteral("Enabled"));
        QRadioButton radio(QStringLiteral("Option"));
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(&box), static_cast<QAbstractButton*>(&radio)}) {
            button->setPalette(darkPalette());
            button->resize(button->sizeHint());
        }
        const int window = QColor(0x35, 0x35, 0x35).lightness();
        QVERIFY(lightestInIndicator(box, QStyle::SE_CheckBoxIndicator) > window + 80);
        QVERIFY(lightestInIndicator(radio, QStyle::SE_RadioButtonIndicator) > window + 80);
    }

    // Check boxes and radio buttons grow with their text: at 12 and 14
    // points an indicator is as large, next to a line of its text, as at
    // the usual 9 points, and never smaller than the style's own.
    void indicatorsFollowTheFont()
    {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        const int least = fusion->pixelMetric(QStyle::PM_IndicatorHeight);
        auto ratio = [](QAbstractButton& button, QStyle::SubElement indicator) {
            QStyleOptionButton option;
            option.initFrom(&button);
            const QRect box = button.style()->subElementRect(indicator, &option, &button);
            return double(box.height()) / button.fontMetrics().height();
        };
        QList<double> boxes;
        QList<double> radios;
        for (const int points : {9, 12, 14}) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            QCheckBox box(QStringLiteral("Enabled"));
            QRadioButton radio(QStringLiteral("Option"));
            box.setFont(font);
            radio.setFont(font);
            boxes << ratio(box, QStyle::SE_CheckBoxIndicator);
            radios << ratio(radio, QStyle::SE_RadioButtonIndicator);
            QVERIFY(box.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &box) >= least);
            QVERIFY2(box.sizeHint().height() >= box.fontMetrics().height(), qPrintable(QString::number(points)));
        }
        for (int i = 1; i < boxes.size(); ++i) {
            QVERIFY2(boxes.at(i) >= 0.95 * boxes.first(), qPrintable(QString::number(boxes.at(i))));
            QVERIFY2(radios.at(i) >= 0.95 * radios.first(), qPrintable(QString::number(radios.at(i))));
        }
    }

    // A switched-off list reads: its text keeps a contrast of 4.5:1 to its
    // base on a light and a dark palette, and is still greyer than enabled
    // text.
    void switchedOffListsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void switchedOffListsRead()
    {
        QFETCH(bool, dark);
        QStringListModel model(QStringList{QStringLiteral("10.0.0.0/8")});
        QListView list;
        if (dark)
            list.setPalette(darkPalette());
        list.setModel(&model);
        list.setEnabled(false);
        list.ensurePolished();
        const QPalette palette = list.palette();
        const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
        const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
        QVERIFY2(contrast(text, base) >= 4.5, qPrintable(QString::number(contrast(text, base))));
        QVERIFY(text != palette.color(QPalette::Active, QPalette::Text));
    }

    // A group box looks exactly as the fusion style draws it, whatever its
    // size, title, check box or font; only the way its inside is filled
    // differs.
    void groupBoxFramesAsFusion_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("titled") << QStringLiteral("RD Gateway - enabled") << false << QSize(420, 160) << 0;
        QTest::newRow("no title") << QString() << false << QSize(420, 160) << 0;
        QTest::newRow("checkable") << QStringLiteral("Access log") << true << QSize(300, 120) << 0;
        QTest::newRow("checkable, no title") << QString() << true << QSize(300, 120) << 0;
        QTest::newRow("page-wide") << QStringLiteral("Server") << false << QSize(1100, 640) << 0;
        QTest::newRow("large font") << QStringLiteral("Server") << false << QSize(500, 200) << 24;
        QTest::newRow("odd sizes") << QStringLiteral("x") << false << QSize(97, 41) << 13;
        QTest::newRow("smaller than its borders") << QString() << false << QSize(11, 9) << 0;
    }

    void groupBoxFramesAsFusion()
    {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QFETCH(QSize, size);
        QFETCH(int, pixelSize);
        std::unique_ptr<QStyle> fusion(new FusionWithReadableIndicators);
        ReadableStyle readable(QStringLiteral("fusion"));
        auto grabbed = [&](QStyle* style) {
            QGroupBox box(title);
            box.setStyle(style);
            box.setCheckable(checkable);
            if (pixelSize > 0) {
                QFont font = box.font();
                font.setPixelSize(pixelSize);
                box.setFont(font);
            }
            box.resize(size);
            return box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        // The box's own drawing is the one in use (not the style's, as for
        // a picture it does not know or a box too small for its borders).
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&canvas);
            QCOMPARE(ReadableStyle::drawFusionGroupBoxFrame(&painter, canvas.rect()),
                     size.width() > 12 && size.height() > 12);
        }
        const QImage expected = grabbed(fusion.get());
        const QImage drawn = grabbed(&readable);
        QCOMPARE(drawn.size(), expected.size());
        // The frame is there at all: the box differs from a bare window.
        QWidget bare;
        bare.resize(size);
        bare.setStyle(fusion.get());
        QVERIFY(size.width() < 12 || expected != bare.grab().toImage().convertToFormat(QImage::Format_ARGB32));
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (drawn.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 where the style draws %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(drawn.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }
};

QTEST_MAIN(ReadableStyleTest)
#include "tst_readablestyle.moc"
