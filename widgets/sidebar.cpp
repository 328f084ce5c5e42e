#include "sidebar.h"

#include "installedfamily.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QToolTip>

namespace {

const QColor kBackground(0x64, 0x64, 0x64);
const QColor kChecked(0x23, 0x23, 0x23);
const QColor kHovered(0x96, 0x96, 0x96);
const QColor kText(0xff, 0xff, 0xff);
// The keyboard's mark: a white frame inside the row, clear on every row
// colour of the enabled bar (which paints the same under any palette).
const QColor kFocusMark(0xff, 0xff, 0xff);
constexpr int kFocusMarkWidth = 2;
constexpr int kFocusMarkInset = 3;

// The switched-off bar (no session): a lighter grey beside a light window,
// a darker one beside a dark window, so that it never stands out as a block.
// Its names stay readable on every row (a contrast of at least 4.5:1): dark
// on the light grey and white on its dark selected row, light on the dark
// grey.
struct DisabledColors {
    QColor background;
    QColor checked;
    QColor hovered;
    QColor text;
    QColor checkedText;
};

DisabledColors disabledColors(const QPalette& palette)
{
    if (palette.color(QPalette::Window).lightness() < 128)
        return {QColor(0x40, 0x40, 0x40), QColor(0x30, 0x30, 0x30), QColor(0x4c, 0x4c, 0x4c),
                QColor(0xc4, 0xc4, 0xc4), QColor(0xc4, 0xc4, 0xc4)};
    return {QColor(0xb4, 0xb4, 0xb4), QColor(0x69, 0x69, 0x69), QColor(0xc8, 0xc8, 0xc8),
            QColor(0x3c, 0x3c, 0x3c), QColor(0xff, 0xff, 0xff)};
}

// The name of an area that is off on the working bar: a little less than
// white, still readable on the bar's grey; its grey icon tells it apart.
const QColor kDisabledText(0xe4, 0xe4, 0xe4);

// The grey form of a picture: every pixel becomes the grey of its colour at a
// third of its opacity.
void makeGrey(QImage& image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) / 32;
            line[x] = qRgba(g, g, g, qAlpha(p) / 3);
        }
    }
}

// How many pictures the bar keeps at most: one per action, size and state is
// far fewer; a bar whose icons keep changing starts afresh past this.
constexpr int kMaxCachedIcons = 64;

// The icon's height in a row of 70 pixels above two lines of a 9 pt font.
constexpr int kLeastIconHeight = 30;

// A row of the bar to assistive technology: a page tab, selected while its
// page is shown; its action opens the page.
class SideBarRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SideBarRowAccessible(SideBar* bar, QAction* action)
        : m_bar(bar)
        , m_action(action)
    {
    }

    bool isValid() const override { return m_bar && m_action && m_bar->shownActions().contains(m_action); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name) {
            const QString name = m_action->property("accessibleName").toString();
            return name.isEmpty() ? m_action->text() : name;
        }
        // Why an entry is off, where the window says it.
        if (t == QAccessible::Description)
            return m_action->property("accessibleDescription").toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect row = m_bar->actionRect(m_action);
        return QRect(m_bar->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.checkable = true;
        s.selected = m_action->isChecked();
        s.checked = m_action->isChecked();
        s.disabled = !m_action->isEnabled() || !m_bar->isEnabled();
        s.focused = m_bar->hasFocus() && m_bar->focusedAction() == m_action;
        s.invisible = !m_bar->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_bar->selectAction(m_action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SideBar> m_bar;
    QPointer<QAction> m_action;
};

// The bar to assistive technology: a page tab list of its shown rows.
class SideBarAccessible : public QAccessibleWidget
{
public:
    explicit SideBarAccessible(SideBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }
    ~SideBarAccessible() override
    {
        for (QAccessible::Id id : qAsConst(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && value.isEmpty())
            value = QCoreApplication::translate("SideBar", "Areas");
        return value;
    }
    int childCount() const override { return bar()->shownActions().size(); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> shown = bar()->shownActions();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return row(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<QAction*> shown = bar()->shownActions();
        for (int i = 0; i < shown.size(); ++i) {
            const auto found = m_rows.constFind(shown.at(i));
            if (found != m_rows.constEnd() && QAccessible::accessibleInterface(found.value()) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* action = bar()->actionAt(bar()->mapFromGlobal(QPoint(x, y)));
        return action ? row(action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!bar()->hasFocus() || !bar()->focusedAction())
            return nullptr;
        return row(bar()->focusedAction());
    }

private:
    SideBar* bar() const { return static_cast<SideBar*>(widget()); }
    QAccessibleInterface* row(QAction* action) const
    {
        auto found = m_rows.constFind(action);
        if (found != m_rows.constEnd()) {
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value()))
                return known;
        }
        auto* made = new SideBarRowAccessible(bar(), action);
        m_rows.insert(action, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<QAction*, QAccessible::Id> m_rows;
};

} // namespace

QAccessibleInterface* sideBarAccessible(SideBar* bar)
{
    return new SideBarAccessible(bar);
}

SideBar::SideBar(QWidget* parent)
    : QWidget(parent)
    , m_actionHeight(70)
    , m_checkedAction(nullptr)
    , m_hoveredAction(nullptr)
{
    setMouseTracking(true);
    // Tab and a click give the bar the keyboard.
    setFocusPolicy(Qt::StrongFocus);
}

QList<QAction*> SideBar::shownActions() const
{
    QList<QAction*> shown;
    for (QAction* action : m_actions) {
        if (action->isVisible())
            shown.append(action);
    }
    return shown;
}

QRect SideBar::actionRect(const QAction* action) const
{
    const int index = shownActions().indexOf(const_cast<QAction*>(action));
    return index < 0 ? QRect() : QRect(0, index * m_actionHeight, width(), m_actionHeight);
}

void SideBar::announceFocusMark()
{
    if (!hasFocus() || !QAccessible::isActive())
        return;
    const int index = shownActions().indexOf(m_focusedAction);
    if (index < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

SideBar::~SideBar()
{
    // Every action is the bar's child and goes with it; the handlers that
    // forget a deleted action must not run on a bar that is half gone.
    for (QAction* action : qAsConst(m_actions))
        disconnect(action, nullptr, this, nullptr);
}

QAction* SideBar::addAction(const QString& text, const QIcon& icon)
{
    auto* action = new QAction(icon, text, this);
    action->setCheckable(true);
    action->setEnabled(true);
    m_actions.append(action);
    forgetOnDestroy(action);
    update();
    return action;
}

void SideBar::addAction(QAction* action)
{
    if (!action)
        return;
    // A handed-in action is the bar's from now on.
    action->setParent(this);
    action->setEnabled(true);
    action->setCheckable(true);
    m_actions.append(action);
    forgetOnDestroy(action);
    update();
}

void SideBar::forgetOnDestroy(QAction* action)
{
    // A handed-in action may be deleted by its owner before the bar goes;
    // drop it then instead of keeping a dangling pointer.
    // By the time destroyed() arrives the object is a QAction no more, so the
    // handler never casts what it is given: it compares the pointer it
    // captured while the action was whole.
    connect(action, &QObject::destroyed, this, [this, action] {
        m_actions.removeAll(action);
        if (m_checkedAction == action)
            m_checkedAction = nullptr;
        if (m_hoveredAction == action)
            m_hoveredAction = nullptr;
        if (m_focusedAction == action)
            m_focusedAction = nullptr;
        update();
    });
}

QAction* SideBar::actionAt(const QPoint& point) const
{
    int y = 0;
    for (QAction* action : m_actions) {
        if (!action->isVisible())
            continue;
        const QRect row(0, y, width(), m_actionHeight);
        if (row.contains(point))
            return action;
        y += m_actionHeight;
    }
    return nullptr;
}

bool SideBar::selectActionAt(int index)
{
    if (index < 0 || index >= m_actions.size())
        return false;
    QAction* action = m_actions.at(index);
    if (!action || action->isChecked() || !action->isEnabled())
        return false;
    select(action, false);
    return true;
}

void SideBar::selectAction(QAction* action)
{
    select(action, true);
}

void SideBar::select(QAction* action, bool clearHover)
{
    if (!action || action->isChecked() || !action->isEnabled())
        return;
    // Only the rows whose look changes are painted again: the one checked
    // before, the one with the focus mark before, the one hovered and the
    // new one.
    QRegion changed;
    for (QAction* row : {m_checkedAction, m_focusedAction, m_hoveredAction, action})
        changed += row ? actionRect(row) : QRect();
    if (m_checkedAction && m_checkedAction != action)
        m_checkedAction->setChecked(false);
    if (clearHover && action == m_hoveredAction)
        m_hoveredAction = nullptr;
    m_checkedAction = action;
    m_focusedAction = action;
    action->setChecked(true);
    update(changed);
    if (QAccessible::isActive()) {
        const int index = shownActions().indexOf(action);
        if (index >= 0) {
            QAccessible::State changed;
            changed.selected = true;
            changed.checked = true;
            QAccessibleStateChangeEvent event(this, changed);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
        }
        announceFocusMark();
    }
}

void SideBar::updateActionHeight(int height)
{
    // Painted with the window's next paint, not at once (a Connect would
    // paint the whole window for it).
    if (height == m_actionHeight)
        return;
    m_actionHeight = height;
    update();
}

void SideBar::updateActionHeightForFont(int least)
{
    // The rows as paintEvent lays them out: 10 pixels, the icon, two lines.
    // The icon keeps the height it has at the usual font, and is at least a
    // line high: a larger font makes the rows higher, never the icons smaller.
    const int line = fontMetrics().height();
    updateActionHeight(qMax(least, 10 + qMax(kLeastIconHeight, line) + 2 * line));
}

QSize SideBar::minimumSizeHint() const
{
    int visible = 0;
    for (QAction* action : m_actions)
        if (action->isVisible())
            ++visible;
    return QSize(m_actionHeight, m_actionHeight * visible);
}

void SideBar::mousePressEvent(QMouseEvent* event)
{
    QAction* action = actionAt(event->localPos().toPoint());
    // The arrow keys go on from the row clicked last.
    if (action && action->isEnabled() && m_focusedAction != action) {
        m_focusedAction = action;
        update();
    }
    if (!action || action->isChecked() || !action->isEnabled())
        return;
    select(action, true);
    QWidget::mousePressEvent(event);
}

void SideBar::mouseMoveEvent(QMouseEvent* event)
{
    QAction* action = actionAt(event->localPos().toPoint());
    if (!action || action == m_checkedAction) {
        m_hoveredAction = nullptr;
        update();
        return;
    }
    if (action == m_hoveredAction)
        return;
    m_hoveredAction = action;
    update();
    QWidget::mouseMoveEvent(event);
}

bool SideBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Each row's own tool tip (why it is off, where it is).
        auto* help = static_cast<QHelpEvent*>(event);
        const QAction* action = actionAt(help->pos());
        const QString tip = action ? action->toolTip() : QString();
        // An action without a tool tip of its own gives its text: only a
        // tool tip set for the row is shown.
        if (action && !tip.isEmpty() && tip != QString(action->text()).remove(QLatin1Char('&')))
            QToolTip::showText(help->globalPos(), tip, this, actionRect(action));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SideBar::leaveEvent(QEvent* event)
{
    m_hoveredAction = nullptr;
    update();
    QWidget::leaveEvent(event);
}

QList<QAction*> SideBar::selectableActions() const
{
    QList<QAction*> actions;
    for (QAction* action : m_actions) {
        if (action->isVisible() && action->isEnabled())
            actions.append(action);
    }
    return actions;
}

void SideBar::moveFocusMark(int step)
{
    const QList<QAction*> actions = selectableActions();
    if (actions.isEmpty())
        return;
    int index = actions.indexOf(m_focusedAction);
    if (index < 0)
        index = actions.indexOf(m_checkedAction);
    if (index < 0)
        index = step < 0 ? actions.size() : (step > 0 ? -1 : 0);
    m_focusedAction = actions.at(qBound(0, index + step, actions.size() - 1));
    update();
    announceFocusMark();
}

void SideBar::keyPressEvent(QKeyEvent* event)
{
    const int rows = selectableActions().size();
    switch (event->key()) {
    case Qt::Key_Up:
        moveFocusMark(-1);
        break;
    case Qt::Key_Down:
        moveFocusMark(1);
        break;
    case Qt::Key_Home:
        moveFocusMark(-rows);
        break;
    case Qt::Key_End:
        moveFocusMark(rows);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!selectableActions().contains(m_focusedAction))
            moveFocusMark(0);
        select(m_focusedAction, true);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SideBar::focusInEvent(QFocusEvent* event)
{
    // The mark starts on the page shown (a click that gave the focus moves
    // it to its row right after).
    m_focusedAction = nullptr;
    moveFocusMark(0);
    update();
    QWidget::focusInEvent(event);
}

void SideBar::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void SideBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QFont font = this->font();
    font.setFamily(veltrano::gui::installedFamily(QStringLiteral("Helvetica Neue")));
    painter.setFont(font);

    const bool enabled = isEnabled();
    if (!enabled) {
        // While the bar is off the first area stays selected, so the main
        // window comes back to it when the bar is enabled again.
        for (int i = 0; i < m_actions.size(); ++i) {
            QAction* action = m_actions.at(i);
            if (i == 0) {
                m_checkedAction = action;
                action->setChecked(true);
            } else {
                action->setChecked(false);
            }
        }
    }
    const DisabledColors off = disabledColors(palette());
    painter.fillRect(rect(), enabled ? kBackground : off.background);

    const QFontMetrics metrics = painter.fontMetrics();
    const int w = width();
    const int h = m_actionHeight;
    int y = 0;
    for (QAction* action : m_actions) {
        if (!action->isVisible())
            continue;
        const QRect row(0, y, w, h);
        // A row outside what is painted keeps what it shows.
        if (!event->region().intersects(row)) {
            y += h;
            continue;
        }
        const QString text = action->text();
        const int tw = metrics.horizontalAdvance(text);
        const int th = metrics.height();
        const QRect textRect(w / 2 - tw / 2, y + h - th - 6, tw, th);
        const QRect iconRect(0, y + 10, w, h - 10 - 2 * th);

        if (action->isEnabled()) {
            if (action->isChecked())
                painter.fillRect(row, enabled ? kChecked : off.checked);
            if (action == m_hoveredAction)
                painter.fillRect(row, enabled ? kHovered : off.hovered);
            if (enabled)
                painter.setPen(kText);
            else
                painter.setPen(action->isChecked() && action != m_hoveredAction ? off.checkedText : off.text);
            painter.drawText(textRect, Qt::AlignCenter, text);
            painter.drawPixmap(iconRect.topLeft(), iconPicture(action->icon(), iconRect.size(), false));
            if (action == m_focusedAction && hasFocus()) {
                painter.save();
                painter.setPen(QPen(kFocusMark, kFocusMarkWidth));
                painter.setBrush(Qt::NoBrush);
                const int inset = kFocusMarkInset + kFocusMarkWidth / 2;
                painter.drawRect(row.adjusted(inset, inset, -inset, -inset));
                painter.restore();
            }
        } else {
            painter.setPen(enabled ? kDisabledText : off.text);
            painter.drawText(textRect, Qt::AlignCenter, text);
            painter.drawPixmap(iconRect.topLeft(), iconPicture(action->icon(), iconRect.size(), true));
        }
        y += h;
    }
}

QPixmap SideBar::iconPicture(const QIcon& icon, const QSize& size, bool grey) const
{
    if (icon.isNull() || size.isEmpty())
        return QPixmap();
    const qreal ratio = devicePixelRatioF();
    const IconKey key{icon.cacheKey(), size, ratio, grey};
    const auto found = m_iconCache.constFind(key);
    if (found != m_iconCache.constEnd())
        return found.value();

    // The icon's own picture for the rectangle, at the screen's resolution,
    // centred in it as QIcon::paint centres it; its grey form is made of that
    // picture. The picture is asked for once: QIcon::paint asks the icon for
    // its size at the rectangle first and then for the picture at that size,
    // and an icon drawn from a file renders at each size it is asked.
    const QPixmap own = icon.pixmap(window()->windowHandle(), size, QIcon::Normal, QIcon::Off);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (!own.isNull()) {
        QImage shown = own.toImage();
        if (grey) {
            shown = shown.convertToFormat(QImage::Format_ARGB32);
            makeGrey(shown);
        }
        const QSize logical = (QSizeF(shown.size()) / own.devicePixelRatio()).toSize();
        QPainter painter(&image);
        painter.drawImage(QPoint(size.width() / 2 - logical.width() / 2, size.height() / 2 - logical.height() / 2),
                          shown);
    }
    const QPixmap picture = QPixmap::fromImage(image);
    if (m_iconCache.size() >= kMaxCachedIcons)
        m_iconCache.clear();
    m_iconCache.insert(key, picture);
    return picture;
}
