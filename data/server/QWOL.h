/*
 * Declares two copyable value types, each with an integer id and a lastUpdated value, and the
 * shared pointers they are passed by. fromThrift creates a new object from a wire record and
 * toThrift goes the other way; the list versions do the same for vectors. Copying a pointer shares
 * the object, so a change through one holder is seen by the others; an independent copy needs the
 * copy constructor.
 */
#pragma once

// Wake-on-LAN entries (machines to wake) and Wake-on-LAN proxies (hosts that
// send the wake-up packets), as kept in the main service's configuration.

#include "QDataKit.h"
#include "SecretText.h"

#include <QMetaType>
#include <QSharedPointer>

namespace veltrano::thrift {
// Forward declarations suffice for the signatures below and keep the generated Thrift header out
// of the files that include this one.
class WOLEntry;
class WOLProxy;
} // namespace veltrano::thrift

namespace veltrano::data {

class QWOLEntry;
using QWOLEntryPtr = QSharedPointer<QWOLEntry>;

class QWOLEntry {
    QV_FIELD(qint32, id, setId) = 0;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    QV_FIELD(QString, HostIP, setHostIP);
    QV_FIELD(QString, MACAddress, setMACAddress);
    QV_SECRET_FIELD(SecureOnPW, setSecureOnPW);

public:
    explicit QWOLEntry(qint32 id = 0, qint64 lastUpdated = 0, QString HostIP = QString(),
                       QString MACAddress = QString(), QString SecureOnPW = QString());
    virtual ~QWOLEntry() = default;
    QWOLEntry(const QWOLEntry&) = default;
    QWOLEntry& operator=(const QWOLEntry&) = default;

    bool operator==(const QWOLEntry& other) const;
    bool operator!=(const QWOLEntry& other) const { return !(*this == other); }

    static QWOLEntryPtr fromThrift(const veltrano::thrift::WOLEntry& record);
    // Reads through the pointer without a check, so entry must not be null.
    static veltrano::thrift::WOLEntry toThrift(const QWOLEntryPtr& entry);
    static QList<QWOLEntryPtr> fromThriftList(const std::vector<veltrano::thrift::WOLEntry>& list);
    static std::vector<veltrano::thrift::WOLEntry> toThriftList(const QList<QWOLEntryPtr>& list);
};

class QWOLProxy;
using QWOLProxyPtr = QSharedPointer<QWOLProxy>;

class QWOLProxy {
    QV_FIELD(qint32, id, setId) = 0;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    QV_FIELD(QString, host, setHost);
    QV_FIELD(quint16, port, setPort) = 1444;

public:
    // The constructor sets the port itself, so this default wins over the field's initialiser: a
    // new default port has to be entered in both places.
    explicit QWOLProxy(qint32 id = 0, qint64 lastUpdated = 0, QString host = QString(), quint16 port = 1444);
    virtual ~QWOLProxy() = default;
    QWOLProxy(const QWOLProxy&) = default;
    QWOLProxy& operator=(const QWOLProxy&) = default;

    bool operator==(const QWOLProxy& other) const;
    bool operator!=(const QWOLProxy& other) const { return !(*this == other); }

    static QWOLProxyPtr fromThrift(const veltrano::thrift::WOLProxy& record);
    static veltrano::thrift::WOLProxy toThrift(const QWOLProxyPtr& proxy);
    static QList<QWOLProxyPtr> fromThriftList(const std::vector<veltrano::thrift::WOLProxy>& list);
    static std::vector<veltrano::thrift::WOLProxy> toThriftList(const QList<QWOLProxyPtr>& list);
};

} // namespace veltrano::data

// Lets the table models put these pointers into a QVariant; the macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QWOLEntry>)
Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QWOLProxy>)
