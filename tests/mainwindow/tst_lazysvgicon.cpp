// The side bar's icons, read when first painted, look as the icons Qt makes
// of the same files.

#include "lazysvgicon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using veltrano::gui::lazySvgIcon;

class LazySvgIconTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsQtIcon_data();
    void looksAsQtIcon();
    void missingFile();
};

namespace {

// Gives what the icon draws into a rectangle of `size` logical pixels. The image itself is `size *
// ratio` device pixels, so 70x31 at ratio 2 is painted on 140x62.
QImage painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that it works in logical coordinates; otherwise, at ratio
    // 2, the icon would cover only the top left quarter.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would make two equal drawings compare unequal.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, QIcon::Off);
    painter.end();
    return image;
}

} // namespace

void LazySvgIconTest::looksAsQtIcon_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    // Wide, square, tall and a single pixel: with six names, two ratios and three modes this makes
    // 144 rows.
    const QList<QSize> sizes{{70, 31}, {24, 24}, {31, 70}, {1, 1}};
    for (const char* name : {"server", "gateway", "webaccess", "usermgmt", "bastorin", "webclient"}) {
        for (const QSize& size : sizes) {
            for (const qreal ratio : {1.0, 2.0}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                    QTest::addRow("%s %dx%d @%g mode %d", name, size.width(), size.height(), ratio, int(mode))
                        << QStringLiteral(":/icons/%1").arg(QLatin1String(name)) << size << ratio << int(mode);
                }
            }
        }
    }
}

void LazySvgIconTest::looksAsQtIcon()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    const QIcon lazy = lazySvgIcon(path);
    const QIcon full(path);
    QVERIFY(!lazy.isNull());
    const auto iconMode = static_cast<QIcon::Mode>(mode);
    // Sizes and pixmaps are asked for in device pixels, while painted() takes the logical size and
    // scales it itself.
    const QSize pixels = size * ratio;
    QCOMPARE(lazy.actualSize(pixels, iconMode), full.actualSize(pixels, iconMode));
    QCOMPARE(lazy.pixmap(pixels, iconMode).toImage(), full.pixmap(pixels, iconMode).toImage());
    QCOMPARE(painted(lazy, size, ratio, iconMode), painted(full, size, ratio, iconMode));
    // Asked again, from what was kept.
    QCOMPARE(painted(lazy, size, ratio, iconMode), painted(full, size, ratio, iconMode));
}

void LazySvgIconTest::missingFile()
{
    const QIcon lazy = lazySvgIcon(QStringLiteral(":/icons/no-such-picture.svg"));
    QVERIFY(lazy.pixmap(QSize(24, 24)).isNull());
    QVERIFY(lazy.actualSize(QSize(24, 24)).isEmpty());
    const QImage image = painted(lazy, QSize(24, 24), 1.0, QIcon::Normal);
    // The image starts transparent, so alpha 0 at its centre means that painting the missing
    // picture put nothing there.
    QCOMPARE(image.pixelColor(12, 12).alpha(), 0);
}

QTEST_MAIN(LazySvgIconTest)
#include "tst_lazysvgicon.moc"
