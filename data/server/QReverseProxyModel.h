#pragma once

// The reverse-proxy addresses of the server page. The display role shows an
// IPv4-mapped address ("::ffff:192.0.2.7") as plain IPv4; every other role,
// the edit role included, gives the address as stored.

#include <QStringListModel>

namespace veltrano::data {

class QReverseProxyModel : public QStringListModel {
    Q_OBJECT

public:
    explicit QReverseProxyModel(QObject* parent = nullptr);

    // Replaces the list (and resets the model).
    void setStringList(QStringList list);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace veltrano::data
