/*
 * Wraps an SVG path in an icon engine that rasterises at the size asked for and keeps recent
 * results. Painting and size queries both go through pixmap(), which answers from the kept
 * pictures or renders a new one. Modes other than normal are handed to a plain QIcon built from
 * the same path.
 */
#include "lazysvgicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace veltrano::gui {

namespace {

class LazySvgIconEngine : public QIconEngine {
public:
    explicit LazySvgIconEngine(QString path)
        : m_path(std::move(path))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Device pixels, so a 24x24 rect at ratio 2 asks for a 48x48 picture and stays sharp.
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal)
            return fullIcon().pixmap(size, mode, state);
        for (const auto& [madeFor, picture] : m_pictures) {
            if (madeFor == size)
                return picture;
        }
        QSvgRenderer& svg = renderer();
        if (!svg.isValid())
            return QPixmap();
        // A 24x12 drawing asked for at 32x32 becomes 32x16. A null default size is not scaled,
        // since QSize::scale would turn it into the full requested size; it ends as a null pixmap
        // below.
        QSize fitted = svg.defaultSize();
        if (!fitted.isNull())
            fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty())
            return QPixmap();
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; what the drawing leaves uncovered must be
        // transparent.
        image.fill(0x00000000);
        {
            // The inner scope ends the painter before the image is converted.
            QPainter painter(&image);
            svg.render(&painter);
        }
        const QPixmap picture = QPixmap::fromImage(image);
        // A few sizes at most (the side bar's, at the screen's ratio).
        if (m_pictures.size() >= 8)
            m_pictures.clear();
        // Keyed by the size asked for, not the fitted one, so the lookup above matches.
        m_pictures.emplace_back(size, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    // The copy shares only the path and parses the file again when needed.
    QIconEngine* clone() const override { return new LazySvgIconEngine(m_path); }

    QString key() const override { return QStringLiteral("svg"); }

private:
    QSvgRenderer& renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_path);
        return *m_renderer;
    }

    const QIcon& fullIcon()
    {
        if (!m_fullIcon)
            m_fullIcon.emplace(m_path);
        return *m_fullIcon;
    }

    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
    std::optional<QIcon> m_fullIcon;
    std::vector<std::pair<QSize, QPixmap>> m_pictures;
};

} // namespace

QIcon lazySvgIcon(const QString& path)
{
    // QIcon takes ownership of the engine.
    return QIcon(new LazySvgIconEngine(path));
}

} // namespace veltrano::gui
