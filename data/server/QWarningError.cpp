#include "server/QWarningError.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace veltrano::data {

QVariant QWarningErrorModel::itemData(const QWarningErrorPtr& warning, const QModelIndex&, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return warning->text();
    case TypeRole:
        return static_cast<int>(warning->type());
    case WarningRole:
        return QVariant::fromValue(warning);
    case SettingsTargetRole:
        return QVariant::fromValue(static_cast<quint32>(warning->settingsTarget()));
    default:
        return QVariant();
    }
}

QWarningErrorModelCustomDelegate::QWarningErrorModelCustomDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void QWarningErrorModelCustomDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto type = static_cast<quint8>(index.data(QWarningErrorModel::TypeRole).toInt());

    QIcon icon;
    QStyle* style = QApplication::style();
    switch (type) {
    case QWarningError::Information:
        icon = style->standardIcon(QStyle::SP_MessageBoxInformation);
        break;
    case QWarningError::Warning:
        icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case QWarningError::Error:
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
    // The server's text, shown as sent: never as markup.
    label.setTextFormat(Qt::PlainText);
    label.setText(text);
    label.setWordWrap(true);
    label.setFixedSize(hasIcon ? rect.width() - 30 : rect.width(), rect.height());
    label.setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(background.name(), foreground.name()));
    const QPixmap textPixmap = label.grab();
    const qreal ratio = textPixmap.devicePixelRatio();
    const QSize logicalSize(static_cast<int>(std::lround(textPixmap.width() / ratio)),
                            static_cast<int>(std::lround(textPixmap.height() / ratio)));

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(background, Qt::SolidPattern));
    painter->drawRect(rect);
    painter->restore();

    if (hasIcon) {
        QPixmap iconPixmap = icon.pixmap(19, 19, QIcon::Normal, QIcon::Off);
        iconPixmap.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.left() + 5, rect.top() + (rect.height() - 19) / 2, iconPixmap);
    }
    painter->drawPixmap(QRect(QPoint(rect.left() + 35, rect.top() + (rect.height() - logicalSize.height()) / 2),
                              logicalSize),
                        textPixmap);
}

} // namespace veltrano::data
