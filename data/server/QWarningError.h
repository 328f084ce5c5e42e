#pragma once

// One finding of the configuration check (information, warning or error) with
// the page where it is mended, the list model of the warnings tab and the
// delegate that draws its rows.

#include "MainWindowRoute.h"
#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QStyledItemDelegate>

namespace veltrano::data {

class QWarningError;
using QWarningErrorPtr = QSharedPointer<QWarningError>;

class QWarningError {
public:
    enum Type : quint8 { Information = 1, Warning = 2, Error = 3 };

private:
    QV_FIELD(quint8, type, setType) = 0;
    QV_FIELD(QString, text, setText); // translated message
    // A veltrano::gui::MainWindowRoute value, as an integer.
    QV_FIELD(qint32, settingsTarget, setSettingsTarget) = 0;

public:
    QWarningError() = default;
    virtual ~QWarningError() = default;
};

class QWarningErrorModel : public QSharedListListModel<QWarningError> {
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole,     // type, as int
        WarningRole,                 // the row's QWarningErrorPtr
        SettingsTargetRole,          // settingsTarget, as quint32
    };

    using QSharedListListModel::QSharedListListModel;

protected:
    QVariant itemData(const QWarningErrorPtr& warning, const QModelIndex& index, int role) const override;
};

// Draws a row as the type's standard message-box icon and the word-wrapped
// text on the row's background (tool-tip base when selected, midlight under
// the mouse, base otherwise). The text starts 35 pixels in, icon or not.
// A row is as high as its text wrapped at the view's width, so that a long
// finding is never cut or painted over its neighbours (the view should lay
// its rows out again on resize: QListView::Adjust).
class QWarningErrorModelCustomDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit QWarningErrorModelCustomDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace veltrano::data

Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QWarningError>)
