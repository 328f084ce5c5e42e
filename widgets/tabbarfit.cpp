#include "tabbarfit.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

namespace veltrano::gui {

namespace {

const char kCompactStyleName[] = "quorvane-compact-tabs";
const char kFitName[] = "quorvane-tab-bar-fit";

// The application's style with less room left and right of a tab's title.
class CompactTabStyle : public QProxyStyle
{
public:
    explicit CompactTabStyle(QStyle* base)
        : QProxyStyle(base)
    {
        setObjectName(QLatin1String(kCompactStyleName));
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_TabBarTabHSpace)
            return qMin(value, qMax(8, value * 2 / 5));
        return value;
    }
};

// A tab bar too narrow for its tabs even at the compact spacing (a large
// font on a small screen) takes a smaller font, down to this share of the
// one it inherits, before it would scroll and cut a title at its arrows.
constexpr qreal kSmallestFontShare = 0.7;
constexpr qreal kFontStep = 0.5;

class TabBarFit : public QObject
{
public:
    explicit TabBarFit(QTabBar* bar)
        : QObject(bar)
        , m_bar(bar)
    {
        setObjectName(QLatin1String(kFitName));
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_bar && !m_fitting
            && (type == QEvent::Resize || type == QEvent::Show || type == QEvent::FontChange)
            && m_bar->isVisible() && m_bar->width() > 0) {
            m_fitting = true;
            if (!isTabBarCompact(m_bar) && m_bar->sizeHint().width() > m_bar->width())
                makeCompact();
            if (isTabBarCompact(m_bar))
                fitFont();
            m_fitting = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void makeCompact()
    {
        // The proxy wraps a style of the application's kind of its own (a
        // proxy owns its base); it goes with the bar.
        QStyle* base = QStyleFactory::create(QApplication::style()->objectName());
        auto* style = new CompactTabStyle(base);
        style->setParent(m_bar);
        m_bar->setStyle(style);
        m_bar->updateGeometry();
    }

    // The width the bar may take: its tab widget's, or its own.
    int roomForTabs() const
    {
        const auto* tabs = qobject_cast<const QTabWidget*>(m_bar->parentWidget());
        return tabs ? tabs->width() : m_bar->width();
    }

    // The inherited font while the tabs fit with it, else the largest smaller
    // one (not below kSmallestFontShare of it) with which they fit.
    void fitFont()
    {
        const int room = roomForTabs();
        if (m_bar->testAttribute(Qt::WA_SetFont))
            m_bar->setFont(QFont());
        const qreal inherited = m_bar->font().pointSizeF();
        if (inherited <= 0 || m_bar->sizeHint().width() <= room)
            return;
        QFont smaller;
        for (qreal size = inherited - kFontStep; size >= inherited * kSmallestFontShare; size -= kFontStep) {
            smaller.setPointSizeF(size);
            m_bar->setFont(smaller);
            if (m_bar->sizeHint().width() <= room)
                break;
        }
    }

    QTabBar* m_bar;
    bool m_fitting = false;
};

} // namespace

void fitTabBarToItsWidth(QTabBar* bar)
{
    if (!bar || bar->findChild<QObject*>(QLatin1String(kFitName), Qt::FindDirectChildrenOnly))
        return;
    new TabBarFit(bar);
}

bool isTabBarCompact(const QTabBar* bar)
{
    return bar && bar->style() && bar->style()->objectName() == QLatin1String(kCompactStyleName);
}

} // namespace veltrano::gui
