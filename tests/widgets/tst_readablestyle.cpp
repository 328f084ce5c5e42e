// The application's style where the platform's falls short: an unchecked
// check box that shows beside a dark window, and switched-off lists whose
// entries stay readable on a light one.

#include "readablestyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QPalette>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>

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

} // namespace

class ReadableStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("fusion"));
        veltrano::gui::installReadableStyle();
        QVERIFY(qobject_cast<ReadableStyle*>(QApplication::style()));
        // Once is enough: a second call keeps the style.
        QStyle* installed = QApplication::style();
        veltrano::gui::installReadableStyle();
        QCOMPARE(QApplication::style(), installed);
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
};

QTEST_MAIN(ReadableStyleTest)
#include "tst_readablestyle.moc"
