/*
 * Draws and measures list rows that show an icon for the entry's type beside wrapped text. Both
 * paint() and sizeHint() lay the text out in a temporary QLabel set up by the same helper, at the
 * width left of the row after the text's indent. The height reserved for a row therefore matches
 * the lines drawn in it as long as the row is as wide as the viewport.
 */
#include "warningerrordelegate.h"

#include "server/QWarningError.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace veltrano::gui {

namespace {

// Where the text starts in a row, and the icon's size.
constexpr int kTextLeft = 35;
constexpr int kIconSize = 19;

// The label that lays out and draws a row's text: plain text (the server's
// text, shown as sent, never as markup), word-wrapped.
void setUpTextLabel(QLabel& label, const QString& text, const QFont& font)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setFont(font);
    label.setText(text);
}

} // namespace

WarningErrorDelegate::WarningErrorDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void WarningErrorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto type = static_cast<quint8>(index.data(veltrano::data::QWarningErrorModel::TypeRole).toInt());

    QIcon icon;
    QStyle* style = QApplication::style();
    // A type not listed here leaves the icon null, and the row is drawn with its text alone.
    switch (type) {
    case veltrano::data::QWarningError::Information:
        icon = style->standardIcon(QStyle::SP_MessageBoxInformation);
        break;
    case veltrano::data::QWarningError::Warning:
        icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case veltrano::data::QWarningError::Error:
        icon = style->standardIcon(QStyle::SP_MessageBoxCritical);
        break;
    default:
        break;
    }
    const bool hasIcon = !icon.isNull();

    // Each background with the text colour the palette pairs with it, so that
    // a dark palette stays legible.
    QPalette::ColorRole backgroundRole = QPalette::Base;
    QPalette::ColorRole textRole = QPalette::Text;
    // Selection is tested first, so a selected row keeps its colours under the mouse.
    if (option.state & QStyle::State_Selected) {
        backgroundRole = QPalette::ToolTipBase;
        textRole = QPalette::ToolTipText;
    } else if (option.state & QStyle::State_MouseOver) {
        backgroundRole = QPalette::Midlight;
        textRole = QPalette::WindowText;
    }
    const QColor background = option.palette.color(QPalette::Current, backgroundRole);
    const QColor foreground = option.palette.color(QPalette::Current, textRole);

    const QRect& rect = option.rect;
    QLabel label;
    setUpTextLabel(label, text, option.font);
    // A row no wider than the indent would give zero or less, so the label keeps at least one
    // pixel.
    label.setFixedSize(qMax(1, rect.width() - kTextLeft), rect.height());
    // The label paints its own background, since its picture is laid over the row's; both use the
    // same colour and no edge shows.
    label.setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(background.name(), foreground.name()));
    const QPixmap textPixmap = label.grab();
    // The grabbed picture counts device pixels while the painter places it in logical ones: at a
    // ratio of 2, a picture 600 pixels wide is drawn 300 wide.
    const qreal ratio = textPixmap.devicePixelRatio();
    const QSize logicalSize(static_cast<int>(std::lround(textPixmap.width() / ratio)),
                            static_cast<int>(std::lround(textPixmap.height() / ratio)));

    // The view's painter goes on to other rows, so its pen and brush are put back.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(background, Qt::SolidPattern));
    // Fills the whole row, because the label's picture leaves out the strip where the icon stands.
    painter->drawRect(rect);
    painter->restore();

    if (hasIcon) {
        QPixmap iconPixmap = icon.pixmap(kIconSize, kIconSize, QIcon::Normal, QIcon::Off);
        iconPixmap.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.left() + 5, rect.top() + (rect.height() - kIconSize) / 2, iconPixmap);
    }
    painter->drawPixmap(QRect(QPoint(rect.left() + kTextLeft, rect.top() + (rect.height() - logicalSize.height()) / 2),
                              logicalSize),
                        textPixmap);
}

QSize WarningErrorDelegate::sizeHint(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int width = option.rect.width();
    // Without a view in the option, the width of the option's rectangle stands.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // No room is left for text at this width, so the base's size has to do.
    if (width <= kTextLeft)
        return size;
    QLabel label;
    setUpTextLabel(label, index.data(Qt::DisplayRole).toString(), option.font);
    const int textHeight = label.heightForWidth(width - kTextLeft);
    // Text 48 pixels high gives 48 + 4 = 52; a single line of 16 gives way to the icon, 19 + 4 =
    // 23. The base's height wins if it is larger.
    size.setHeight(qMax(size.height(), qMax(textHeight, kIconSize) + 4));
    return size;
}

} // namespace veltrano::gui
