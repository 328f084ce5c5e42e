#pragma once

// Everything a value class, model or proxy of the data model builds on.
//
// Adding an area (one folder below data/, picked up by data/CMakeLists.txt):
//
//  Value class X mirroring wire record T (see QDataConversions.h for the rules):
//      class QFoo;
//      using QFooPtr = QSharedPointer<QFoo>;
//      class QFoo {
//          QV_FIELD(qint32, id, setId) = 0;             // getter id(), setter setId()
//          QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
//      public:
//          virtual ~QFoo() = default;
//          bool operator==(const QFoo&) const;         // lists: in order, or equalAsPermutation
//          bool operator!=(const QFoo& o) const { return !(*this == o); }
//          static QFooPtr fromThrift(const T&);
//          static T toThrift(const QFooPtr&);
//          static QList<QFooPtr> fromThriftList(const std::vector<T>& l) { return convertFromThriftList<QFoo>(l); }
//          static std::vector<T> toThriftList(const QList<QFooPtr>& l) { return convertToThriftList<QFoo>(l); }
//      };
//      // at global scope, spelled exactly as the pages expect the name:
//      Q_DECLARE_METATYPE(QSharedPointer<veltrano::data::QFoo>)   // or (veltrano::data::QFooPtr)
//
//  Wire strings are UTF-8 (any bytes kept): fromWireText / toWireText;
//  string lists: toQStringList / toStdStringVector; time stamps:
//  fromWireTime / toWireTime; unsigned console values (ports, bytes) are
//  static_cast to and from the wire's signed integers.
//
//  Table model: derive from QSharedListTableModel<QFoo, Columns> with Q_OBJECT,
//  inherit its constructors, name the user roles in an enum starting at
//  Qt::UserRole (the marker role answers lastUpdated), implement itemData()
//  and headerTitle() (through tr). List models: QSharedListListModel<QFoo>.
//
//  Filter proxy: derive from QMarkerFilterProxyModel with Q_OBJECT and pass the
//  model's marker role. A table without one sorts through QSortKeyProxyModel
//  (QSortFilterProxyModel's order, each row's value read once per sort).
//
//  Shared texts and icons: withoutMappedIpv4Prefix, countryFlagIcon,
//  formatDuration, connectionCell (QDataDisplay.h). Resources: ":/flags/<code>.png",
//  ":/icons/desktop", ":/icons/remoteapp", ":/icons/MgmtUser",
//  ":/icons/MgmtUserDisabled", ":/icons/MgmtUserGroup" (resources/).
//
//  Tests (tests/data/tst_<name>.cpp): run each model and proxy once under
//  QAbstractItemModelTester (FailureReportingMode::QtTest).

#include "QDataConversions.h"
#include "QDataDisplay.h"
#include "QMarkerFilterProxyModel.h"
#include "QSharedListModel.h"
#include "QSortKeyProxyModel.h"
#include "QValueField.h"
