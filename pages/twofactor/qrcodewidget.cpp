#include "qrcodewidget.h"

#include "SecretText.h"
#include "plaintooltip.h"
#include "servertext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRectF>
#include <QScopeGuard>

#include <openssl/crypto.h>

#include <qrcodegen.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The image is rendered again only when the square it must fill differs by
// more than this many pixels in width or height; smaller changes scale it.
constexpr int kRenderTolerance = 10;

// As qrcodegen::QrCode::encodeText, whose segments keep no copy of the
// text's bytes: a registration text holds tokens, and the copies made on
// the way (the UTF-8 form, the bytes of a byte segment) are wiped.
std::optional<qrcodegen::QrCode> encode(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    std::vector<std::uint8_t> bytes;
    const auto forget = qScopeGuard([&utf8, &bytes] {
        if (!utf8.isEmpty())
            OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
        if (!bytes.empty())
            OPENSSL_cleanse(bytes.data(), bytes.size());
    });
    try {
        std::vector<qrcodegen::QrSegment> segments;
        const char* const start = utf8.constData();
        if (qrcodegen::QrSegment::isNumeric(start) || qrcodegen::QrSegment::isAlphanumeric(start)) {
            segments = qrcodegen::QrSegment::makeSegments(start);
        } else {
            // Up to the first NUL, as the text form reads it; made at its
            // size at once.
            bytes.assign(utf8.cbegin(), std::find(utf8.cbegin(), utf8.cend(), '\0'));
            segments.push_back(qrcodegen::QrSegment::makeBytes(bytes));
        }
        return qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::LOW);
    } catch (const qrcodegen::data_too_long&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace

QRWidget::QRWidget(QWidget* parent)
    : QWidget(parent)
{
}

QRWidget::~QRWidget()
{
    forgetText();
}

void QRWidget::forgetText()
{
    // The tool tip shares the text (or holds its escaped form): it lets go
    // first, so that the wipes reach the last holders.
    setToolTip(QString());
    veltrano::data::wipeSecret(m_toolTip);
    veltrano::data::wipeSecret(m_text);
}

void QRWidget::setText(QString text)
{
    if (text == m_text) {
        veltrano::data::wipeSecret(text);
        return;
    }
    m_dirty = true;
    forgetText();
    // The server composes the text (the account's name is in it).
    m_toolTip = veltrano::gui::serverToolTip(text);
    setToolTip(m_toolTip);
    m_text = std::move(text);
    update();
}

int QRWidget::heightForWidth(int width) const
{
    return width;
}

QString QRWidget::tooLongText()
{
    return tr("The text is too long for a QR code.");
}

void QRWidget::paintEvent(QPaintEvent* /*event*/)
{
    if (m_text.isEmpty())
        return;

    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    int side, x, y;
    if (static_cast<double>(w) / static_cast<double>(h) > 1.0) {
        side = h;
        x = (w - h) / 2;
        y = 0;
    } else {
        side = w;
        x = 0;
        y = (h - w) / 2;
    }
    if (m_dirty || std::abs(m_pixmap.width() - side) > kRenderTolerance
        || std::abs(m_pixmap.height() - side) > kRenderTolerance)
        render(side, QSize(w, h));

    QPainter painter(this);
    painter.drawPixmap(QRect(x, y, side, side), m_pixmap);
}

void QRWidget::render(int side, const QSize& widgetSize)
{
    m_dirty = false;
    m_pixmap = QPixmap(side, side);
    m_pixmap.fill(Qt::white);
    {
        QPainter painter(&m_pixmap);
        m_encodable = paintQR(painter, widgetSize, m_text, Qt::black);
        if (!m_encodable) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter | Qt::TextWordWrap, tooLongText());
        }
    }
    emit qrRedraw();
}

bool QRWidget::paintQR(QPainter& painter, const QSize& size, const QString& text, const QColor& color)
{
    const std::optional<qrcodegen::QrCode> qr = encode(text);
    if (!qr)
        return false;

    const int n = qr->getSize() > 0 ? qr->getSize() : 1;
    const double scale = static_cast<double>(std::min(size.width(), size.height())) / static_cast<double>(n + 2);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (qr->getModule(column, row))
                painter.drawRect(QRectF((column + 1) * scale, (row + 1) * scale, scale, scale));
        }
    }
    return true;
}

QString QRWidget::toText(const QString& text, const QString& dark, const QString& light)
{
    const std::optional<qrcodegen::QrCode> qr = encode(text);
    if (!qr)
        return QString();
    QString out;
    const int n = qr->getSize();
    for (int row = 0; row < n; ++row) {
        out += QLatin1Char('\n');
        for (int column = 0; column < n; ++column)
            out += qr->getModule(column, row) ? dark : light;
    }
    return out;
}
