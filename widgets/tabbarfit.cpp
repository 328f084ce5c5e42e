#include "tabbarfit.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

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
// A bar still too narrow at the smallest font, by no more than this share
// of its room, shows the start of its longest titles (each tab a little
// narrower) rather than hide whole tabs behind its scroll arrows; one far
// too narrow scrolls, which keeps each title it shows whole.
constexpr qreal kShortenedShare = 0.15;
const char kShortenedTip[] = "quorvaneShortenedTabTip";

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
            if (isTabBarCompact(m_bar)) {
                fitFont();
                fitTitles();
            }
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

    // Where the tabs lack a little room even at the smallest font, the
    // longest titles show their start (the bar draws them cut, with "…")
    // instead of the bar scrolling whole tabs out of sight; each such tab
    // names its whole title in its tool tip, and a screen reader reads it
    // whole.
    void fitTitles()
    {
        const int wanted = m_bar->sizeHint().width();
        const int room = roomForTabs();
        const bool shorten = wanted > room && wanted <= room * (1 + kShortenedShare);
        if (shorten == m_shortened)
            return;
        if (shorten) {
            m_elideMode = m_bar->elideMode();
            m_scrollButtons = m_bar->usesScrollButtons();
            m_bar->setUsesScrollButtons(false);
            m_bar->setElideMode(Qt::ElideRight);
        } else {
            m_bar->setElideMode(m_elideMode);
            m_bar->setUsesScrollButtons(m_scrollButtons);
        }
        m_shortened = shorten;
        for (int i = 0; i < m_bar->count(); ++i) {
            const QString title = m_bar->tabText(i).remove(QLatin1Char('&'));
            const bool ours = m_bar->property(kShortenedTip).toStringList().contains(title);
            if (shorten && m_bar->tabToolTip(i).isEmpty()) {
                m_bar->setTabToolTip(i, title);
                m_bar->setProperty(kShortenedTip, m_bar->property(kShortenedTip).toStringList() << title);
            } else if (!shorten && ours && m_bar->tabToolTip(i) == title) {
                m_bar->setTabToolTip(i, QString());
            }
        }
        if (!shorten)
            m_bar->setProperty(kShortenedTip, QVariant());
    }

    QTabBar* m_bar;
    bool m_fitting = false;
    bool m_shortened = false;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    bool m_scrollButtons = true;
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
    // The compact style is the bar's child. Under a style sheet (a tab
    // widget that sets its pane's margins) the bar's style is the sheet's,
    // which draws with the compact one.
    return bar && bar->findChild<QStyle*>(QLatin1String(kCompactStyleName), Qt::FindDirectChildrenOnly);
}

} // namespace veltrano::gui
