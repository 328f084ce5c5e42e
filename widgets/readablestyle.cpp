#include "readablestyle.h"

#include "contrast.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QAccessible>
#include <QFontMetrics>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <initializer_list>

namespace veltrano::gui {

namespace {

// `from` moved `share` of the way to `to`.
QColor mixed(const QColor& from, const QColor& to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// The fusion style's group box frame: a picture drawn with six-pixel
// borders, its inside stretched over the rest of the box.
constexpr int kFrameBorder = 6;
// The gap above the frame of a box without title or check box, and below
// the title of one with either, as the fusion style leaves it.
constexpr int kGroupBoxTopMargin = 3;

struct FusionFrame {
    QPixmap pixmap;
    // The colour of the inside, and of each line of the four borders along
    // their length, from the outside in (top, bottom, left, right): each is
    // one colour throughout, so that stretching the picture fills them with
    // it. Invalid where the picture is not so (or not there), and the
    // style's own drawing is used.
    QColor inside;
    QColor lines[4][kFrameBorder];
};

const FusionFrame& fusionFrame()
{
    static const FusionFrame frame = [] {
        FusionFrame loaded;
        loaded.pixmap = QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        if (loaded.pixmap.isNull() || loaded.pixmap.devicePixelRatio() != 1.0
            || loaded.pixmap.width() <= 2 * kFrameBorder || loaded.pixmap.height() <= 2 * kFrameBorder)
            return loaded;
        const QImage image = loaded.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int w = image.width();
        const int h = image.height();
        // Each border line, with the pixels a smooth stretch reads beside it.
        auto line = [&](int x0, int y0, int dx, int dy, int length, QColor* colour) {
            const QRgb one = image.pixel(x0, y0);
            for (int i = -1; i <= length; ++i) {
                if (image.pixel(x0 + i * dx, y0 + i * dy) != one)
                    return false;
            }
            *colour = QColor::fromRgba(qUnpremultiply(one));
            return true;
        };
        for (int k = 0; k < kFrameBorder; ++k) {
            if (!line(kFrameBorder, k, 1, 0, w - 2 * kFrameBorder, &loaded.lines[0][k])
                || !line(kFrameBorder, h - 1 - k, 1, 0, w - 2 * kFrameBorder, &loaded.lines[1][k])
                || !line(k, kFrameBorder, 0, 1, h - 2 * kFrameBorder, &loaded.lines[2][k])
                || !line(w - 1 - k, kFrameBorder, 0, 1, h - 2 * kFrameBorder, &loaded.lines[3][k]))
                return loaded;
        }
        // The inside and the pixels around it.
        const QRgb first = image.pixel(kFrameBorder, kFrameBorder);
        for (int y = kFrameBorder - 1; y <= h - kFrameBorder; ++y) {
            for (int x = kFrameBorder - 1; x <= w - kFrameBorder; ++x) {
                if (image.pixel(x, y) != first)
                    return loaded;
            }
        }
        loaded.inside = QColor::fromRgba(qUnpremultiply(first));
        return loaded;
    }();
    return frame;
}

// An input, or a widget that shows a text or value without taking the
// focus (a label, a read-only field).
bool readsToAssistiveTechnology(const QWidget* widget)
{
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel*>(widget)
        || qobject_cast<const QLineEdit*>(widget);
}

bool isFusion(const QStyle* style)
{
    return style && style->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

constexpr qreal kStyleTextContrast = 4.5;
// A mark wants 3:1; a little more, as the grounds a page draws vary by a
// shade from the ones reckoned with.
constexpr qreal kStyleMarkContrast = 3.3;

// `colour` moved towards `towards` until it reads at `least` on every one
// of `grounds`.
QColor shadeReadingOn(const QColor& colour, const QColor& towards, std::initializer_list<QColor> grounds, qreal least)
{
    auto reads = [&](const QColor& shade) {
        for (const QColor& ground : grounds) {
            if (contrastRatio(shade, ground) < least)
                return false;
        }
        return true;
    };
    constexpr int kSteps = 40;
    for (int step = 0; step <= kSteps; ++step) {
        const QColor shade = mixed(colour, towards, qreal(step) / kSteps);
        if (reads(shade))
            return shade;
    }
    return towards;
}

} // namespace

bool ReadableStyle::drawFusionGroupBoxFrame(QPainter* painter, const QRect& frame)
{
    const FusionFrame& picture = fusionFrame();
    const int b = kFrameBorder;
    if (!picture.inside.isValid() || frame.width() <= 2 * b || frame.height() <= 2 * b)
        return false;
    // The corners as they are, where the style's border drawing puts them;
    // each border a line of one colour at a time; then the inside.
    const QRect source = picture.pixmap.rect();
    painter->drawPixmap(frame.topLeft(), picture.pixmap, QRect(source.topLeft(), QSize(b, b)));
    painter->drawPixmap(frame.topRight() - QPoint(b - 1, 0), picture.pixmap,
                        QRect(source.topRight() - QPoint(b - 1, 0), QSize(b, b)));
    painter->drawPixmap(frame.bottomLeft() - QPoint(0, b - 1), picture.pixmap,
                        QRect(source.bottomLeft() - QPoint(0, b - 1), QSize(b, b)));
    painter->drawPixmap(frame.bottomRight() - QPoint(b - 1, b - 1), picture.pixmap,
                        QRect(source.bottomRight() - QPoint(b - 1, b - 1), QSize(b, b)));
    const QRect inside = frame.adjusted(b, b, -b, -b);
    for (int k = 0; k < b; ++k) {
        painter->fillRect(QRect(inside.left(), frame.top() + k, inside.width(), 1), picture.lines[0][k]);
        painter->fillRect(QRect(inside.left(), frame.bottom() - k, inside.width(), 1), picture.lines[1][k]);
        painter->fillRect(QRect(frame.left() + k, inside.top(), 1, inside.height()), picture.lines[2][k]);
        painter->fillRect(QRect(frame.right() - k, inside.top(), 1, inside.height()), picture.lines[3][k]);
    }
    painter->fillRect(inside, picture.inside);
    return true;
}

ReadableStyle::ReadableStyle(const QString& key)
    : QProxyStyle(key)
{
}

QColor ReadableStyle::readableDisabledText(const QPalette& palette)
{
    // Two fifths of the way from the text to the base: clearly greyer than
    // enabled text, and at about 5:1 contrast to a white or a near-black
    // base.
    return mixed(palette.color(QPalette::Active, QPalette::Text), palette.color(QPalette::Active, QPalette::Base),
                 0.4);
}

QColor ReadableStyle::readableShade(const QColor& colour, const QColor& towards, const QColor& ground, qreal least)
{
    return shadeReadingOn(colour, towards, {ground}, least);
}

QColor ReadableStyle::groupBoxGround(const QColor& behind)
{
    const FusionFrame& picture = fusionFrame();
    if (!picture.inside.isValid())
        return behind;
    return mixed(behind, QColor(picture.inside.rgb()), picture.inside.alphaF());
}

QList<QColor> ReadableStyle::textGrounds(const QPalette& palette)
{
    // The fusion style fills a tab widget's page with its button colour,
    // lightened the more the darker it is and a little paler, then lightened
    // by a twenty-fifth.
    QColor button = palette.color(QPalette::Button);
    button = button.lighter(100 + qMax(1, (180 - qGray(button.rgb())) / 6));
    button.setHsv(button.hue(), int(button.saturation() * 0.75), button.value());
    const QColor page = button.lighter(104);
    const QColor window = palette.color(QPalette::Window);
    // A button colour on the other side of grey from the window's is no
    // page colour of this look.
    if ((page.lightness() < 128) != (window.lightness() < 128))
        return {window, groupBoxGround(window), window, groupBoxGround(window)};
    return {window, groupBoxGround(window), page, groupBoxGround(page)};
}

QColor ReadableStyle::focusMarkColour(const QPalette& palette)
{
    // On every ground of a page; towards the text colour, which stands out
    // from them.
    const QList<QColor> grounds = textGrounds(palette);
    return shadeReadingOn(palette.color(QPalette::Highlight), palette.color(QPalette::WindowText),
                          {grounds.at(0), grounds.at(1), grounds.at(2), grounds.at(3)}, kStyleMarkContrast);
}

void ReadableStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* item = element == CE_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem*>(option) : nullptr;
    if (item && !(item->state & State_Selected)) {
        // The colour the row's text is drawn in, as the style picks it, on
        // the row's ground: the model's own (a grey for a switched-off
        // entry) where it gives one.
        QPalette::ColorGroup group = (item->state & State_Enabled) ? QPalette::Active : QPalette::Disabled;
        if (group == QPalette::Active && !(item->state & State_Active))
            group = QPalette::Inactive;
        const QColor text = item->palette.color(group, QPalette::Text);
        const QColor ground = item->backgroundBrush.style() != Qt::NoBrush
            ? item->backgroundBrush.color()
            : item->palette.color(group, (item->features & QStyleOptionViewItem::Alternate) ? QPalette::AlternateBase
                                                                                             : QPalette::Base);
        if (ground.alpha() == 255 && contrastRatio(text, ground) < kStyleTextContrast) {
            const QPalette own = widget ? widget->palette() : QApplication::palette();
            QStyleOptionViewItem readable(*item);
            readable.palette.setColor(group, QPalette::Text,
                                      readableShade(text, own.color(QPalette::Active, QPalette::Text), ground,
                                                    kStyleTextContrast));
            QProxyStyle::drawControl(element, &readable, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ReadableStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && option && painter && isFusion(baseStyle())
        && (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))) {
        // The fusion style's mark around a box's text is a tint that all
        // but vanishes: a solid line instead, shown as the style shows its
        // own (after the keyboard moved the focus).
        if (!(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(focusMarkColour(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_FrameGroupBox && option && painter && isFusion(baseStyle())) {
        // The frame lies below the title (or the check box), as the style
        // places it.
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const int topMargin = box && !box->isCheckable() && box->title().isEmpty()
            ? kGroupBoxTopMargin
            : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height())
                + kGroupBoxTopMargin;
        if (drawFusionGroupBoxFrame(painter, option->rect.adjusted(0, topMargin, 0, 0)))
            return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    if (!option || !isDarkPalette(option->palette))
        return;
    // Beside a dark window the box's own outline is darker than the window:
    // a line in the text colour shows where it is.
    QColor line = option->palette.color(QPalette::WindowText);
    line.setAlphaF((option->state & State_Enabled) ? 0.65 : 0.35);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
    painter->setPen(QPen(line, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    else
        painter->drawRect(box);
    painter->restore();
}

int ReadableStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: {
        // A box or a round button is as high as a line of its text, never
        // smaller than the style draws it at the usual font: a larger font
        // gets larger boxes.
        const int line = option ? option->fontMetrics.height()
                                : (widget ? widget->fontMetrics().height() : QFontMetrics(QApplication::font()).height());
        return qMax(base, line);
    }
    default:
        return base;
    }
}

void ReadableStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (widget && readsToAssistiveTechnology(widget)) {
        // A widget built under a switched-off parent is told of it while it
        // is still being built, and the accessible interface made for that
        // is a plain widget's, kept from then on: assistive technology would
        // find an unnamed "client" where a button, box or field stands, and
        // a label or a value that takes no focus would be read by the name
        // of the box around it, its own text lost. Each gets its own once it
        // is whole.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (iface && (iface->object() != widget
                      || (iface->role() == QAccessible::Client && widget->metaObject() != &QWidget::staticMetaObject))) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
            QAccessible::queryAccessibleInterface(widget);
        }
    }
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        return;
    QPalette palette = view->palette();
    const QColor readable = readableDisabledText(palette);
    if (palette.color(QPalette::Disabled, QPalette::Text) == readable)
        return;
    palette.setColor(QPalette::Disabled, QPalette::Text, readable);
    view->setPalette(palette);
}

void ReadableStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    // The value of a switched-off field is data the administrator reads: at
    // 4.5:1 on the switched-off ground, greyer than enabled text.
    const QColor offText = palette.color(QPalette::Disabled, QPalette::Text);
    const QColor offBase = palette.color(QPalette::Disabled, QPalette::Base);
    // A shade more than 4.5:1: the glyphs' cores come out a little paler
    // than their colour.
    if (contrastRatio(offText, offBase) < kStyleTextContrast)
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         readableShade(offText, palette.color(QPalette::Active, QPalette::Text), offBase,
                                       kStyleTextContrast + 0.2));
    if (!isDarkPalette(palette))
        return;
    // Light blues that read on a dark base and window (at least 4.5:1).
    const QColor link(0xa8, 0xc7, 0xfa);
    const QColor visited(0xd7, 0xae, 0xfb);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor behind = palette.color(group, QPalette::Window);
        if (contrastRatio(palette.color(group, QPalette::Link), behind) < 4.5)
            palette.setColor(group, QPalette::Link, link);
        if (contrastRatio(palette.color(group, QPalette::LinkVisited), behind) < 4.5)
            palette.setColor(group, QPalette::LinkVisited, visited);
    }
}

void keepReadableWhenOff(QWidget* widget)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    widget->setPalette(palette);
}

void installReadableStyle()
{
    if (qobject_cast<ReadableStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ReadableStyle(QApplication::style()->objectName()));
    // A palette the application set before (a dark one) gets readable links
    // too; one that needs nothing is left as it is.
    QPalette palette = QApplication::palette();
    QApplication::style()->polish(palette);
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
}

} // namespace veltrano::gui
