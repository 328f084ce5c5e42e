#pragma once

// One finding of the configuration check (information, warning or error) with
// the page where it is mended, and the list model of the warnings tab (the
// delegate that draws its rows is widgets/warningerrordelegate.h).

#include "MainWindowRoute.h"
#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>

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

} // namespace veltrano::data

Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QWarningError>)
