#pragma once

// The web-access allow list: the users and groups admitted to the web feed,
// and a switch that turns the list off.

#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>

namespace veltrano::thrift::rdwebaccess {
class AllowList;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

class QAllowListData;
using QAllowListDataPtr = QSharedPointer<QAllowListData>;

class QAllowListData {
    QV_FIELD(bool, disabled, setDisabled) = false;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QAllowListData() = default;
    virtual ~QAllowListData() = default;
    QAllowListData(const QAllowListData&) = default;
    QAllowListData& operator=(const QAllowListData&) = default;

    // The user and group names on the list (a copy).
    QStringList items() const { return m_items; }
    void setItems(QStringList items) { m_items = std::move(items); }

    // disabled, lastUpdated and items (in order).
    bool operator==(const QAllowListData& other) const;
    bool operator!=(const QAllowListData& other) const { return !(*this == other); }

    static QAllowListDataPtr fromThrift(const veltrano::thrift::rdwebaccess::AllowList& record);
    static veltrano::thrift::rdwebaccess::AllowList toThrift(const QAllowListDataPtr& allowList);

private:
    QStringList m_items;
};

} // namespace veltrano::data::rdwebaccess

Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QAllowListDataPtr)
