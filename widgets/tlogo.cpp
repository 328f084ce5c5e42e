#include "tlogo.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The pictures rendered so far, by file and size: every page's banner shows
// the same logo, rendered once for all of them. A few at most.
QHash<QString, QImage>& renderedPictures()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

constexpr int kMostRenderedPictures = 8;

} // namespace

TLogo::TLogo(QWidget* parent)
    : QLabel(parent)
    , m_renderer(new QSvgRenderer(this))
{
}

bool TLogo::load(const QString& svgPath)
{
    m_picture = QImage();
    const bool loaded = m_renderer->load(svgPath);
    m_path = loaded ? svgPath : QString();
    return loaded;
}

void TLogo::setArea(const QRectF& area)
{
    m_area = area;
    m_picture = QImage();
    update();
}

bool TLogo::hasLogo() const
{
    return m_renderer->isValid();
}

void TLogo::paintEvent(QPaintEvent* event)
{
    if (m_renderer->isValid()) {
        QPainter painter(this);
        // An area on whole pixels at the usual resolution is drawn from a
        // picture rendered once, on the same pixel grid (the same picture,
        // to within one step of a colour channel where translucent edges
        // overlap); any other is rendered each time.
        const QRect whole = m_area.toRect();
        if (devicePixelRatioF() == 1.0 && QRectF(whole) == m_area && !whole.isEmpty()) {
            if (m_picture.size() != whole.size()) {
                // A file read from the resources is the same for every
                // logo; one from elsewhere may change, and is rendered here.
                const bool shared = m_path.startsWith(QLatin1Char(':'));
                const QString key = m_path + QLatin1Char('@') + QString::number(whole.width()) + QLatin1Char('x')
                    + QString::number(whole.height());
                QHash<QString, QImage>& pictures = renderedPictures();
                if (shared && pictures.contains(key)) {
                    m_picture = pictures.value(key);
                } else {
                    m_picture = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
                    m_picture.fill(Qt::transparent);
                    QPainter picture(&m_picture);
                    m_renderer->render(&picture, QRectF(QPointF(0, 0), m_area.size()));
                    picture.end();
                    if (shared) {
                        if (pictures.size() >= kMostRenderedPictures)
                            pictures.clear();
                        pictures.insert(key, m_picture);
                    }
                }
            }
            painter.drawImage(whole.topLeft(), m_picture);
        } else {
            m_renderer->render(&painter, m_area);
        }
    }
    QLabel::paintEvent(event);
}
