// The registration QR code: the payload and validity texts, the widget's
// square placement and render rule, a text too long for any code, a code
// scanned back to its text, and the dialog that asks for the data of a token.

#include "authenticatorqrcodedialog.h"
#include "authenticator_types.h"
#include "qrcodewidget.h"

#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QQRCodeData.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using veltrano::data::rdauthenticator::QAuthenticatorTokenList;
using veltrano::data::rdauthenticator::QAuthenticatorTokenListPtr;
using veltrano::data::rdauthenticator::QAuthenticatorUser;
using veltrano::data::rdauthenticator::QQRCodeData;
using veltrano::data::rdauthenticator::QQRCodeDataPtr;
using veltrano::gui::rdauthenticator::AuthenticatorQRCodeDialog;
using veltrano::gui::rdauthenticator::qrValidityText;
using veltrano::gui::rdauthenticator::registrationQRText;

namespace {

// Follows a registration QR code from the server's record to the screen: the text built from the
// record, the widget that draws it and the dialog that feeds the widget. Slots with a _data
// partner run once for each row the partner adds. The widget tests share this payload, grab the
// widget through shown() and probe single pixels, red for unpainted and white for the code's
// square. Rendering happens on painting, so they call shown() before they read the redraw count,
// the pixmap or isEncodable().
const QString kPayload = QStringLiteral("auth:Xq7Lm2Pz9Rt4Vb8N\ntoken:0003:48213957\nhostname:rds.example.test\nport:8443\n");

// What the widget shows, rendered the size it has, on a red window
// background: red marks what the widget left unpainted.
QImage shown(QRWidget& widget)
{
    // The palette is a copy, so it takes effect once it is set back on the widget.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::red);
    widget.setPalette(palette);
    // grab() paints the widget although it was not put on screen, so this call is also what makes
    // the widget render its code.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool isBackground(QRgb pixel)
{
    // qRgb() sets alpha to 255, so the comparison covers all four channels and a transparent pixel
    // does not pass as background.
    return pixel == qRgb(255, 0, 0);
}

bool isWhite(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

} // namespace

class QRCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void payloadText_data();
    void payloadText();
    void validityText_data();
    void validityText();

    void squarePlacement_data();
    void squarePlacement();
    void rendersOnlyOnChange();
    void emptyTextPaintsNothing();
    void tooLongTextIsNotDrawn();
    void scannedCodeGivesThePayload();

    void dialogAsksForTokensAndShowsTheAnswer();
};

void QRCodeTest::payloadText_data()
{
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("wirePort");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "A1b2" << "0001:12345678" << "quorvane.example.test" << 443
                           << "auth:A1b2\ntoken:0001:12345678\nhostname:quorvane.example.test\nport:443\n";
    // As 16 bits, -1 is 0xFFFF, which reads as 65535 without a sign.
    QTest::newRow("port above the signed range") << "a" << "t" << "h" << -1 << "auth:a\ntoken:t\nhostname:h\nport:65535\n";
    // 50000 does not fit a signed 16-bit field and arrives as 50000 - 65536 = -15536.
    QTest::newRow("high port") << "a" << "t" << "h" << -15536 << "auth:a\ntoken:t\nhostname:h\nport:50000\n";
    QTest::newRow("empty values keep every key") << "" << "" << "" << 0 << "auth:\ntoken:\nhostname:\nport:0\n";
    // Colons, tabs and spaces inside a value are not escaped.
    QTest::newRow("values verbatim") << "a:b" << "x\ty" << "ho st" << 1 << "auth:a:b\ntoken:x\ty\nhostname:ho st\nport:1\n";
}

void QRCodeTest::payloadText()
{
    QFETCH(QString, auth);
    QFETCH(QString, token);
    QFETCH(QString, host);
    QFETCH(int, wirePort);
    QFETCH(QString, expected);

    // As the server sends it: the port is a signed 16-bit field on the wire.
    veltrano::thrift::rdauthenticator::QRCodeData record;
    record.__set_shortLivingAuthenticatorAutorizationToken(auth.toStdString());
    record.__set_usedToken(token.toStdString());
    record.__set_quorvaneHostname(host.toStdString());
    record.__set_port(static_cast<int16_t>(wirePort));
    // The timeout has no line in the expected text; it is used for the validity text instead.
    record.__set_timeout(1200);
    const QQRCodeDataPtr data = QQRCodeData::fromThrift(record);
    QVERIFY(data);
    QCOMPARE(registrationQRText(*data), expected);
}

// Larger units appear once the time reaches them and bring the smaller ones along even at zero:
// 3600 gives hours, 0 minutes and 0 seconds, while 59 gives seconds alone. The unit names stay
// plural for 1.
void QRCodeTest::validityText_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1200") << 1200 << "20 minutes and 0 seconds.";
    QTest::newRow("3600") << 3600 << "1 hours, 0 minutes and 0 seconds.";
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    QTest::newRow("3725") << 3725 << "1 hours, 2 minutes and 5 seconds.";
    QTest::newRow("59") << 59 << "59 seconds.";
    QTest::newRow("60") << 60 << "1 minutes and 0 seconds.";
    QTest::newRow("0") << 0 << "0 seconds.";
    // Read as unsigned 32-bit, -1 is 4294967295 = 1193046 * 3600 + 28 * 60 + 15.
    QTest::newRow("negative counts as unsigned") << -1 << "1193046 hours, 28 minutes and 15 seconds.";
}

void QRCodeTest::validityText()
{
    QFETCH(int, timeout);
    QFETCH(QString, expected);
    QCOMPARE(qrValidityText(timeout), expected);
}

// The square's side is the shorter side of the widget, centred along the longer one: at 300 x 200
// that leaves (300 - 200) / 2 = 50 pixels on the left and right.
void QRCodeTest::squarePlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("square");

    QTest::newRow("wide") << QSize(300, 200) << QRect(50, 0, 200, 200);
    QTest::newRow("tall") << QSize(200, 300) << QRect(0, 50, 200, 200);
    QTest::newRow("square") << QSize(240, 240) << QRect(0, 0, 240, 240);
}

void QRCodeTest::squarePlacement()
{
    QFETCH(QSize, size);
    QFETCH(QRect, square);

    QRWidget widget;
    widget.resize(size);
    widget.setText(kPayload);
    const QImage image = shown(widget);
    // The squares are given in widget coordinates and used as pixel positions, which holds while
    // image and widget have the same size.
    QCOMPARE(image.size(), size);

    // The quiet zone (one module wide) is white at the square's corners; the
    // widget's area around the square shows the background.
    QVERIFY(isWhite(image.pixel(square.topLeft())));
    // QRect's right and bottom edges are inclusive: QRect(50, 0, 200, 200) ends at (249, 199),
    // which is still part of the square.
    QVERIFY(isWhite(image.pixel(square.bottomRight())));
    QVERIFY(isWhite(image.pixel(square.topRight())));
    QVERIFY(isWhite(image.pixel(square.bottomLeft())));
    // In the wide case this probes x = 49 and x = 250. Without a margin at the side those pixels
    // would lie outside the image.
    if (square.left() > 0) {
        QVERIFY(isBackground(image.pixel(square.left() - 1, square.center().y())));
        QVERIFY(isBackground(image.pixel(square.right() + 1, square.center().y())));
    }
    if (square.top() > 0) {
        QVERIFY(isBackground(image.pixel(square.center().x(), square.top() - 1)));
        QVERIFY(isBackground(image.pixel(square.center().x(), square.bottom() + 1)));
    }
    QCOMPARE(widget.pixmap().size(), square.size());
    QCOMPARE(widget.heightForWidth(123), 123);
}

// The rendered image is kept while the text is the same and the size has moved little since the
// last rendering. qrRedraw counts renderings, not paints, and 200 pixels is the size the first one
// is made at.
void QRCodeTest::rendersOnlyOnChange()
{
    QRWidget widget;
    QSignalSpy redraws(&widget, &QRWidget::qrRedraw);
    widget.resize(300, 200);
    widget.setText(kPayload);
    QCOMPARE(widget.toolTip(), kPayload);
    shown(widget);
    QCOMPARE(redraws.count(), 1);

    // Another paint with nothing changed, and the same text again.
    shown(widget);
    widget.setText(kPayload);
    shown(widget);
    QCOMPARE(redraws.count(), 1);

    // The shorter side grows by 10: the cached image is scaled.
    widget.resize(300, 210);
    const QImage scaled = shown(widget);
    QCOMPARE(redraws.count(), 1);
    // pixmap() still gives the cached image, 200 wide, although it was painted at 210.
    QCOMPARE(widget.pixmap().width(), 200);
    // The square now starts at x = (300 - 210) / 2 = 45 and ends at y = 209, so this is its bottom
    // left corner. An unscaled image of 200 pixels would leave it red.
    QVERIFY(isWhite(scaled.pixel(45, 209)));

    // By 11: rendered again at the new size.
    widget.resize(300, 211);
    shown(widget);
    QCOMPARE(redraws.count(), 2);
    QCOMPARE(widget.pixmap().width(), 211);

    // A new text renders again whatever the size.
    widget.setText(kPayload + QLatin1Char('x'));
    shown(widget);
    QCOMPARE(redraws.count(), 3);
}

void QRCodeTest::emptyTextPaintsNothing()
{
    QRWidget widget;
    QSignalSpy redraws(&widget, &QRWidget::qrRedraw);
    widget.resize(100, 100);
    widget.setText(kPayload);
    // Clearing the text before the first paint means kPayload is not rendered at all, which the
    // count of 0 below confirms.
    widget.setText(QString());
    QVERIFY(widget.toolTip().isEmpty());
    const QImage image = shown(widget);
    QCOMPARE(redraws.count(), 0);
    // Steps of 7 from 0 to 98 give 15 * 15 = 225 samples spread over the widget.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QVERIFY(isBackground(image.pixel(x, y)));
}

void QRCodeTest::tooLongTextIsNotDrawn()
{
    // More bytes than the largest code holds at level LOW.
    const QString text(3000, QLatin1Char('q'));
    QRWidget widget;
    QSignalSpy redraws(&widget, &QRWidget::qrRedraw);
    widget.resize(200, 200);
    widget.setText(text);
    const QImage image = shown(widget);
    // The failed attempt counts as a rendering as well; isEncodable() is what tells it from a
    // drawn code.
    QCOMPARE(redraws.count(), 1);
    QVERIFY(!widget.isEncodable());
    // The text form of the code follows the same limit and comes back empty.
    QVERIFY(QRWidget::toText(text, QStringLiteral("#"), QStringLiteral(" ")).isEmpty());
    // White with the notice: no module grid in the corner where the finder
    // pattern of a code would be.
    QVERIFY(isWhite(image.pixel(10, 10)));

    // The largest text that still fits is drawn.
    widget.setText(QString(2953, QLatin1Char('q')));
    shown(widget);
    QVERIFY(widget.isEncodable());
}

void QRCodeTest::scannedCodeGivesThePayload()
{
    // An empty path means the scanner is not on the PATH; the test is then skipped rather than
    // failed.
    const QString scanner = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (scanner.isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed; scripts/setup installs it");

    QRWidget widget;
    widget.resize(400, 400);
    widget.setText(kPayload);
    // On a light background, as in the dialog.
    QImage page(480, 480, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The 400 pixel code sits in the middle of the page, (480 - 400) / 2 = 40 from each edge.
        // The white page widens the light border to more than the widget's own single module. As
        // the widget is square, none of the red from shown() gets onto the page.
        painter.drawImage(40, 40, shown(widget));
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(page.save(file));

    QProcess process;
    // --raw leaves out the symbol type before the data and -q the summary, so the output can be
    // compared with the payload.
    process.start(scanner, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QString decoded = QString::fromUtf8(process.readAllStandardOutput());
    // zbarimg ends each decoded symbol with a line feed of its own.
    QVERIFY(decoded.endsWith(QLatin1Char('\n')));
    // One character exactly: the payload ends in a line feed too, and that one has to stay.
    decoded.chop(1);
    QCOMPARE(decoded, kPayload);
}

void QRCodeTest::dialogAsksForTokensAndShowsTheAnswer()
{
    QAuthenticatorUser user(true, 4, QStringLiteral("CORP\\alice"),
                            QAuthenticatorTokenListPtr::create(
                                QStringList{QStringLiteral("0001:11112222"), QStringLiteral("0002:33334444"),
                                            QStringLiteral("0003:55556666")},
                                7));
    AuthenticatorQRCodeDialog dialog(&user);
    QSignalSpy requests(&dialog, &AuthenticatorQRCodeDialog::requestNewQRImage);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("tokenComboBox"));
    auto* info = dialog.findChild<QLabel*>(QStringLiteral("infoLabel"));
    QVERIFY(combo && info);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(requests.count(), 0);

    // The first request comes from this explicit call and names the current token; later ones
    // follow a change of the combo box.
    dialog.requestInitialQRImage();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.last().at(0).toString(), QStringLiteral("0001:11112222"));

    auto data = QQRCodeDataPtr::create(QStringLiteral("short"), QStringLiteral("0001:11112222"),
                                       QStringLiteral("rds.example.test"), quint16(443), 1200);
    dialog.updateQRImage(data);
    QCOMPARE(dialog.qrWidget()->text(), registrationQRText(*data));
    QCOMPARE(info->text(), QStringLiteral("QR Code will be valid the next 20 minutes and 0 seconds."));

    combo->setCurrentIndex(2);
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.last().at(0).toString(), QStringLiteral("0003:55556666"));
    // Choosing the current token again asks for nothing.
    combo->setCurrentIndex(2);
    QCOMPARE(requests.count(), 2);

    // A null answer clears the code and puts a notice in the label, but leaves the chosen token
    // selected.
    dialog.updateQRImage(QQRCodeDataPtr());
    QVERIFY(dialog.qrWidget()->text().isEmpty());
    QCOMPARE(info->text(), QStringLiteral("The selected token is not available any more!"));
    QCOMPARE(combo->currentIndex(), 2);
}

QTEST_MAIN(QRCodeTest)
#include "tst_qrcode.moc"
