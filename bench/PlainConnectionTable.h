#pragma once

// The plain side of every monitoring tick benchmark (bench_tick and the
// pages' own): what a plain program does with the answer's wire records. A
// plain table model over pointers to the records, in a plain QTableView set
// up as the console's (its size, row height, column widths, selection by
// rows), refilled as a plain program would: each record's sort fields read
// once, one sort of them by the chosen column and order, a model reset, the
// remembered connection looked up by its key and selected, its record read
// for the details, the scroll positions put back. Painting is the caller's.
// Where the console shows the selected connection's details beside its
// table, the plain table shows them too (addDetails): labels below the
// table in the same window, which the caller's `read` fills.

#include "Painted.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane::bench {

// What a plain program sorts a connection by, as the console does: the id,
// the user and the address (without the prefix of a mapped IPv4 address) as
// texts without regard to case, the times as seconds. The texts point into
// the record.
struct PlainSortFields {
    qint64 id;
    const char* user;
    const char* address;
    std::int64_t connectedOn;
    std::int64_t duration;
    std::int64_t idle;
};

// The address as the console shows it: without a leading "::ffff:", in any
// case.
inline const char* shownAddress(const std::string& address)
{
    static const char prefix[] = "::ffff:";
    const size_t length = sizeof prefix - 1;
    if (address.size() < length)
        return address.c_str();
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
            return address.c_str();
    }
    return address.c_str() + length;
}

// Texts without regard to case (ASCII, as the sample records are).
inline int compareWithoutCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || !ca)
            return ca - cb;
    }
}

inline bool plainLess(const PlainSortFields& a, const PlainSortFields& b, int column)
{
    switch (column) {
    case 0:
        return a.id < b.id;
    case 1:
        return compareWithoutCase(a.user, b.user) < 0;
    case 2:
        return compareWithoutCase(a.address, b.address) < 0;
    case 3:
        return a.connectedOn < b.connectedOn;
    case 4:
        return a.duration < b.duration;
    case 5:
        return a.idle < b.idle;
    default:
        return false;
    }
}

template <typename Ptr, typename Key>
class PlainConnectionTable {
public:
    using Record = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
    using Cell = std::function<QVariant(const Ptr& record, int column, int role)>;

    // `key` is the record's member the remembered connection is found by.
    PlainConnectionTable(const QTableView* like, Cell cell, const Key Record::*key,
                         std::function<PlainSortFields(const Ptr&)> sortFieldsOf, int sortColumn = 0,
                         Qt::SortOrder order = Qt::AscendingOrder)
        : model_(std::move(cell), like->model())
        , key_(key)
        , sortFieldsOf_(std::move(sortFieldsOf))
        , sortColumn_(sortColumn)
        , order_(order)
    {
        view_.setModel(&model_);
        view_.verticalHeader()->hide();
        view_.verticalHeader()->setDefaultSectionSize(like->verticalHeader()->defaultSectionSize());
        view_.setSelectionBehavior(QAbstractItemView::SelectRows);
        view_.setSelectionMode(like->selectionMode());
        view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_.setAlternatingRowColors(like->alternatingRowColors());
        view_.setFont(like->font());
        view_.horizontalHeader()->setStretchLastSection(true);
        view_.horizontalHeader()->setSortIndicator(sortColumn, order);
        view_.horizontalHeader()->setSortIndicatorShown(true);
        view_.horizontalHeader()->setSectionsClickable(true);
        // A click on a column's title sorts the rows shown by it, as a plain
        // program does: the same refill of the same records.
        QObject::connect(view_.horizontalHeader(), &QHeaderView::sortIndicatorChanged, &view_,
                         [this](int column, Qt::SortOrder order) {
                             if (column == sortColumn_ && order == order_)
                                 return;
                             sortColumn_ = column;
                             order_ = order;
                             refill(QList<Ptr>(model_.rows), [](const Ptr&) {});
                         });
        for (int column = 0; column < model_.columnCount(); ++column)
            view_.setColumnWidth(column, like->columnWidth(column));
        view_.resize(like->size());
        view_.show();
    }

    QTableView& view() { return view_; }

    // Puts the table in a window with a pane of details below it: a title
    // and a label for each of `titles`, as a plain program lays them out.
    // Answers the labels, for the caller to fill.
    QList<QLabel*> addDetails(const QStringList& titles)
    {
        const QSize tableSize = view_.size();
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&view_);
        auto* pane = new QWidget;
        auto* grid = new QGridLayout(pane);
        QList<QLabel*> values;
        for (int i = 0; i < titles.size(); ++i) {
            grid->addWidget(new QLabel(titles.at(i)), i, 0);
            auto* value = new QLabel;
            grid->addWidget(value, i, 1);
            values << value;
        }
        grid->setColumnStretch(1, 1);
        layout->addWidget(pane);
        window_->resize(tableSize.width(), tableSize.height() + pane->sizeHint().height());
        window_->show();
        return values;
    }

    // Untimed: the first list shown with `row` selected, and painted.
    void showFirst(const QList<Ptr>& list, int row)
    {
        refill(list, [](const Ptr&) {});
        view_.selectRow(row);
        runUntilPainted(view_.viewport());
    }

    // The record of the selected row; null without one.
    Ptr selectedRecord() const
    {
        const QModelIndex current = view_.currentIndex();
        return current.isValid() ? model_.rows.at(current.row()) : Ptr();
    }

    // One tick; `read` reads the selected record as the details pane does.
    void refill(const QList<Ptr>& list, const std::function<void(const Ptr&)>& read)
    {
        const int vertical = view_.verticalScrollBar()->value();
        const int horizontal = view_.horizontalScrollBar()->value();
        const QModelIndex current = view_.currentIndex();
        const bool picked = current.isValid();
        const Key key = picked ? model_.rows.at(current.row())->*key_ : Key();
        // Each row's sort fields read once, then one sort of them.
        std::vector<std::pair<PlainSortFields, int>> fields;
        fields.reserve(size_t(list.size()));
        for (int i = 0; i < list.size(); ++i)
            fields.emplace_back(sortFieldsOf_(list.at(i)), i);
        const int column = sortColumn_;
        if (order_ == Qt::AscendingOrder)
            std::stable_sort(fields.begin(), fields.end(), [column](const auto& a, const auto& b) {
                return plainLess(a.first, b.first, column);
            });
        else
            std::stable_sort(fields.begin(), fields.end(), [column](const auto& a, const auto& b) {
                return plainLess(b.first, a.first, column);
            });
        QList<Ptr> sorted;
        sorted.reserve(list.size());
        for (const auto& field : fields)
            sorted.append(list.at(field.second));
        model_.setRows(std::move(sorted));
        int row = -1;
        for (int i = 0; picked && i < model_.rows.size(); ++i) {
            if (model_.rows.at(i)->*key_ == key) {
                row = i;
                break;
            }
        }
        if (row >= 0) {
            view_.selectionModel()->setCurrentIndex(model_.index(row, 0), QItemSelectionModel::ClearAndSelect
                                                                              | QItemSelectionModel::Rows);
            read(model_.rows.at(row));
        } else {
            view_.selectionModel()->clear();
        }
        view_.verticalScrollBar()->setValue(vertical);
        view_.horizontalScrollBar()->setValue(horizontal);
    }

private:
    // The window of table and details (addDetails); made before the table,
    // so that the table leaves it before it goes.
    std::unique_ptr<QWidget> window_;

    struct Model : QAbstractTableModel {
        Model(Cell c, const QAbstractItemModel* titles)
            : cell(std::move(c))
        {
            for (int column = 0; column < titles->columnCount(); ++column)
                headers << titles->headerData(column, Qt::Horizontal).toString();
        }
        void setRows(QList<Ptr> list)
        {
            beginResetModel();
            rows = std::move(list);
            endResetModel();
        }
        int rowCount(const QModelIndex& parent = QModelIndex()) const override
        {
            return parent.isValid() ? 0 : rows.size();
        }
        int columnCount(const QModelIndex& parent = QModelIndex()) const override
        {
            return parent.isValid() ? 0 : headers.size();
        }
        QVariant data(const QModelIndex& index, int role) const override
        {
            return index.isValid() ? cell(rows.at(index.row()), index.column(), role) : QVariant();
        }
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override
        {
            if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
                return headers.at(section);
            return QAbstractTableModel::headerData(section, orientation, role);
        }

        Cell cell;
        QStringList headers;
        QList<Ptr> rows;
    };

    Model model_;
    QTableView view_;
    const Key Record::*key_;
    std::function<PlainSortFields(const Ptr&)> sortFieldsOf_;
    int sortColumn_;
    Qt::SortOrder order_;
};

// The records of an answer as the plain table holds them: pointers to them,
// in the answer's order.
template <typename Record>
QList<const Record*> recordPointers(const std::vector<Record>& records)
{
    QList<const Record*> pointers;
    pointers.reserve(int(records.size()));
    for (const Record& record : records)
        pointers.append(&record);
    return pointers;
}

} // namespace quorvane::bench
