#include "tabbarfit.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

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
        if (watched == m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            && !isTabBarCompact(m_bar) && m_bar->isVisible() && m_bar->width() > 0
            && m_bar->sizeHint().width() > m_bar->width())
            makeCompact();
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

    QTabBar* m_bar;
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
