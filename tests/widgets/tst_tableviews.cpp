// Column widths of the list tables: a fit and a narrow column measure the
// rows in view (a screenful while the table is hidden, the shown rows once it
// is on screen), so that a long list costs no more than its first screen,
// and what is shown is never cut. A table on a hidden tab of a window on
// screen is filled when the tab is shown, with the newest data.

#include "QSharedListModel.h"
#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"
#include "tableviews.h"
#include "titlesonlyheader.h"

#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QHeaderView>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace veltrano::gui;

namespace {

// `rows` rows of short texts in two columns and a last one; `longRow` holds
// a long text in the first column.
void fill(QStandardItemModel& model, int rows, int longRow, const QString& longText)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Last")});
    for (int row = 0; row < rows; ++row) {
        model.appendRow({new QStandardItem(row == longRow ? longText : QStringLiteral("ab%1").arg(row % 10)),
                         new QStandardItem(QStringLiteral("x")), new QStandardItem(QStringLiteral("last"))});
    }
}

// Counts the header's reads of the column titles: a header that measures its
// sections again reads them.
class TitleReadingModel : public QStandardItemModel
{
public:
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            ++titleReads;
        return QStandardItemModel::headerData(section, orientation, role);
    }
    mutable int titleReads = 0;
};

// Counts the measures of its titles.
class MeasureCountingHeader : public TitlesOnlyHeader
{
public:
    using TitlesOnlyHeader::TitlesOnlyHeader;

    mutable int measures = 0;

protected:
    QSize sectionSizeFromContents(int section) const override
    {
        ++measures;
        return TitlesOnlyHeader::sectionSizeFromContents(section);
    }
};

int textWidth(const QTableView& view, const QString& text)
{
    return view.fontMetrics().horizontalAdvance(text);
}

// An entry of a refilled list: equal entries have one name and one id.
struct Entry {
    QString name;
    int id = 0;
    bool operator==(const Entry& other) const { return name == other.name && id == other.id; }
};
using EntryPtr = QSharedPointer<Entry>;

// The names of a list; keyed, its entries are known by their ids.
class EntryModel : public veltrano::data::QSharedListTableModel<Entry, 1>
{
public:
    EntryModel(List list, bool keyed)
        : QSharedListTableModel(std::move(list), nullptr)
        , m_keyed(keyed)
    {
    }

protected:
    QVariant itemData(const EntryPtr& entry, const QModelIndex&, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(entry->name) : QVariant();
    }
    QString headerTitle(int) const override { return QStringLiteral("Name"); }
    QVariant itemKey(const Entry& entry) const override { return m_keyed ? QVariant(entry.id) : QVariant(); }

private:
    bool m_keyed;
};

// A list written "name:id ...": new entries; "=name" is the entry of that
// name in `before`, the same object (each taken once).
EntryModel::List entries(const QString& text, EntryModel::List before = {})
{
    EntryModel::List list;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.startsWith(QLatin1Char('='))) {
            const auto same = std::find_if(before.begin(), before.end(), [&](const EntryPtr& entry) {
                return entry && entry->name == word.mid(1);
            });
            list << *same;
            *same = EntryPtr();
        } else {
            list << EntryPtr::create(Entry{word.section(QLatin1Char(':'), 0, 0), word.section(QLatin1Char(':'), 1).toInt()});
        }
    }
    return list;
}

} // namespace

// A change made to a table and its model.
using HeaderChange = std::function<void(QTableView&, QStandardItemModel&)>;
Q_DECLARE_METATYPE(HeaderChange)

class TableViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void fitMeasuresTheFirstScreenful();
    void narrowColumnFitsTheShownRows();
    void narrowColumnFitsAgainInALargerFont();
    void columnsFitAgainAfterTheListWasEmptied();
    void textColumnsGiveWayToTheLast_data();
    void textColumnsGiveWayToTheLast();
    void buttonsFollowTheSelection();
    void actionsTakeSelectedRowsOnly_data();
    void actionsTakeSelectedRowsOnly();
    void sortIndicatorOnlyOnTheSortingColumn_data();
    void sortIndicatorOnlyOnTheSortingColumn();
    void deleteLeavesNothingSelected();
    void refillSelectsAgainByTheListsRule_data();
    void refillSelectsAgainByTheListsRule();
    void headerKeepsItsHintThroughCellChanges_data();
    void headerKeepsItsHintThroughCellChanges();
    void headerMeasuresTitlesOnlyWhenTheyChange_data();
    void headerMeasuresTitlesOnlyWhenTheyChange();
};

void TableViewsTest::fitMeasuresTheFirstScreenful()
{
    const QString longText = QStringLiteral("a much longer name of an entry");
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    const int screenful = rowsInView(&view);

    // A long text within the first screenful widens the column to it.
    fill(model, 3000, screenful / 2, longText);
    fitColumnsToContents(&view, 0);
    QVERIFY(view.columnWidth(0) >= textWidth(view, longText));

    // One below it does not: the fit reads no more than a screenful. The
    // row lies within the thousand rows a hint reads by default, so a limit
    // the table does not read shows here.
    QVERIFY(screenful < 500);
    fill(model, 3000, 500, longText);
    fitColumnsToContents(&view, 0);
    QVERIFY(view.columnWidth(0) >= textWidth(view, QStringLiteral("ab0")));
    QVERIFY(view.columnWidth(0) < textWidth(view, longText));
    // A later hint of the view reads as many rows as before.
    QCOMPARE(view.horizontalHeader()->resizeContentsPrecision(), 1000);
}

void TableViewsTest::narrowColumnFitsTheShownRows()
{
    const QString longText = QStringLiteral("123456789012345678");
    QStandardItemModel model;
    // Below the view, but within the thousand rows a hint reads by default.
    const int longRow = 500;
    fill(model, 3000, longRow, longText);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.rowAt(view.viewport()->height()) < longRow);

    fitNarrowColumn(&view, 0, 10);
    QVERIFY(view.columnWidth(0) < textWidth(view, longText));

    // Scrolled to it, the long id is shown and the column takes it.
    view.scrollTo(model.index(longRow, 0), QAbstractItemView::PositionAtCenter);
    fitNarrowColumn(&view, 0, 10);
    QVERIFY(view.columnWidth(0) >= textWidth(view, longText));
    widenToContents(&view, 0, 10);
    QVERIFY(view.columnWidth(0) >= textWidth(view, longText));
}

// The widths a kept fit measured are of the view's font: a larger one
// fits the column again at the next refill, the ids as long as before.
void TableViewsTest::narrowColumnFitsAgainInALargerFont()
{
    const QString id = QStringLiteral("1234567");
    QStandardItemModel model;
    fill(model, 50, 0, id);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    NarrowColumnFit fit(0, 10);
    fit.refilled(&view);
    QVERIFY(view.columnWidth(0) >= textWidth(view, id));

    QFont larger = view.font();
    larger.setPointSizeF(larger.pointSizeF() * 3);
    view.setFont(larger);
    fit.refilled(&view);
    QVERIFY2(view.columnWidth(0) >= textWidth(view, id),
             qPrintable(QStringLiteral("%1 < %2").arg(view.columnWidth(0)).arg(textWidth(view, id))));
}

void TableViewsTest::columnsFitAgainAfterTheListWasEmptied()
{
    const QString longText = QStringLiteral("EXAMPLE\\a longer account");
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    fitColumnsOnFirstFill(&view, 0);
    fill(model, 3, -1, QString());
    QVERIFY(view.columnWidth(0) >= textWidth(view, QStringLiteral("ab0")));

    // Dragged by the administrator: a refill keeps it.
    const int dragged = textWidth(view, longText) / 2;
    view.setColumnWidth(0, dragged);
    model.item(1, 0)->setText(longText);
    model.appendRow({new QStandardItem(longText), new QStandardItem(), new QStandardItem()});
    QCOMPARE(view.columnWidth(0), dragged);

    model.removeRows(0, model.rowCount());
    fill(model, 3, 0, longText);
    QVERIFY2(view.columnWidth(0) >= textWidth(view, longText),
             qPrintable(QStringLiteral("%1 < %2").arg(view.columnWidth(0)).arg(textWidth(view, longText))));
}

// A table whose last column must stay in sight: long texts of the fitted
// columns give way, down to a common width, when the table is filled while
// on the screen and when it is filled hidden and shown later; short texts
// keep their fitted widths.
void TableViewsTest::textColumnsGiveWayToTheLast_data()
{
    QTest::addColumn<bool>("shownAtFill");
    QTest::addColumn<QString>("text");
    const QString longText = QStringLiteral("a long name of a policy, its groups and its servers");
    QTest::newRow("long, shown") << true << longText;
    QTest::newRow("long, hidden") << false << longText;
    QTest::newRow("short, shown") << true << QStringLiteral("ab");
}

void TableViewsTest::textColumnsGiveWayToTheLast()
{
    QFETCH(bool, shownAtFill);
    QFETCH(QString, text);
    QStandardItemModel model;
    QTableView view;
    view.resize(500, 200);
    view.horizontalHeader()->setStretchLastSection(true);
    view.setModel(&model);
    if (shownAtFill) {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    fitColumnsOnFirstFill(&view, 0, ColumnFit::KeepLastInView);
    model.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Status")});
    model.appendRow({new QStandardItem(text), new QStandardItem(text), new QStandardItem(QStringLiteral("Disabled"))});
    if (!shownAtFill) {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    const int statusNeeds = textWidth(view, QStringLiteral("Disabled"));
    QTRY_VERIFY(view.horizontalHeader()->sectionViewportPosition(2) + statusNeeds <= view.viewport()->width());
    QCOMPARE(view.columnWidth(0), view.columnWidth(1));
    if (text.size() < 10)
        QVERIFY(view.columnWidth(0) < view.viewport()->width() / 4);
}

// The row buttons are on exactly while a row is selected, also when a
// reset of the model drops the selection without a signal, and when the
// view gets a new model.
void TableViewsTest::buttonsFollowTheSelection()
{
    QStandardItemModel model;
    fill(model, 3, -1, QString());
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    QPushButton edit;
    QPushButton remove;
    enableWithSelection(&view, {&edit, &remove});
    QVERIFY(!edit.isEnabled() && !remove.isEnabled());

    view.selectRow(1);
    QVERIFY(edit.isEnabled() && remove.isEnabled());
    // Something else switched them off (an editor that closed): they follow
    // the row that is still selected again.
    edit.setEnabled(false);
    updateSelectionButtons(&view);
    QVERIFY(edit.isEnabled());

    fill(model, 3, -1, QString());
    QVERIFY(!view.selectionModel()->hasSelection());
    QVERIFY(!edit.isEnabled() && !remove.isEnabled());

    QStandardItemModel other;
    fill(other, 2, -1, QString());
    view.setModel(&other);
    view.selectRow(0);
    updateSelectionButtons(&view);
    QVERIFY(edit.isEnabled());
    view.clearSelection();
    QVERIFY(!edit.isEnabled() && !remove.isEnabled());
}

// The rows an action takes: never a current row that is not selected.
// Steps: "click N" selects row N alone, "ctrl N" toggles row N (and makes
// it current), as the mouse does.
void TableViewsTest::actionsTakeSelectedRowsOnly_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("single");         // selectedRowIndex's row, -1 for none
    QTest::addColumn<QList<int>>("selected"); // selectedRowIndexes' rows

    QTest::newRow("one click") << QStringList{"click 2"} << 2 << QList<int>{2};
    QTest::newRow("current deselected") << QStringList{"click 0", "ctrl 1", "ctrl 1"} << 0 << QList<int>{0};
    QTest::newRow("current of several") << QStringList{"click 3", "ctrl 1"} << 1 << QList<int>{1, 3};
    QTest::newRow("current deselected of several")
        << QStringList{"click 3", "ctrl 0", "ctrl 2", "ctrl 2"} << 0 << QList<int>{0, 3};
    QTest::newRow("all deselected") << QStringList{"click 1", "ctrl 1"} << -1 << QList<int>{};
}

void TableViewsTest::actionsTakeSelectedRowsOnly()
{
    QFETCH(QStringList, steps);
    QFETCH(int, single);
    QFETCH(QList<int>, selected);

    QStandardItemModel model;
    fill(model, 4, -1, QString());
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setModel(&model);
    for (const QString& step : steps) {
        const int row = step.section(QLatin1Char(' '), 1).toInt();
        const auto flags = step.startsWith(QLatin1String("ctrl")) ? QItemSelectionModel::Toggle
                                                                  : QItemSelectionModel::ClearAndSelect;
        view.selectionModel()->setCurrentIndex(model.index(row, 1), flags | QItemSelectionModel::Rows);
    }

    const QModelIndex one = selectedRowIndex(&view);
    QCOMPARE(one.isValid() ? one.row() : -1, single);
    if (one.isValid())
        QCOMPARE(one.column(), 0);
    QCOMPARE(hasSelectedRow(&view), single >= 0);
    QList<int> rows;
    for (const QModelIndex& index : selectedRowIndexes(&view))
        rows << index.row();
    QCOMPARE(rows, selected);
}

// A list whose first column is an icon without text, its rows in the
// server's order: the header shows an indicator only on the column the rows
// are sorted by, never on one that orders nothing.
void TableViewsTest::sortIndicatorOnlyOnTheSortingColumn_data()
{
    QTest::addColumn<bool>("modelFirst"); // the model set before the set-up
    QTest::newRow("set up, then the model") << false;
    QTest::newRow("the model, then set up") << true;
}

void TableViewsTest::sortIndicatorOnlyOnTheSortingColumn()
{
    QFETCH(bool, modelFirst);
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Name")});
    for (const char* name : {"mallory", "Alice", "bob"})
        model.appendRow({new QStandardItem(), new QStandardItem(QString::fromLatin1(name))});
    QSortFilterProxyModel proxy;
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(&model);
    QTableView view;
    if (modelFirst)
        view.setModel(&proxy);
    setUpTableView(&view);
    if (!modelFirst)
        view.setModel(&proxy);
    const auto names = [&view] {
        QStringList rows;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            rows << view.model()->index(row, 1).data().toString();
        return rows;
    };
    QHeaderView* header = view.horizontalHeader();
    const QStringList serverOrder{"mallory", "Alice", "bob"};

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.isSortingEnabled());
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(names(), serverOrder);

    // A header click sorts, and the indicator says by what.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(names(), QStringList({"Alice", "bob", "mallory"}));

    // The refill of a list shown in the server's order takes the indicator
    // with the order.
    showInModelOrder(&view);
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(names(), serverOrder);

    // A list kept in its own order: no header sort at all.
    QTableView kept;
    kept.setModel(&proxy);
    setUpTableView(&kept, std::nullopt, HeaderClicks::KeepListOrder);
    QVERIFY(!kept.isSortingEnabled());
    QVERIFY(!kept.horizontalHeader()->isSortIndicatorShown());
}

// After a Delete nothing is selected, also when the refill selects the row
// that took a deleted one's place: a second Delete removes nothing. The
// focus, on the Delete button that went off, stays with the list.
void TableViewsTest::deleteLeavesNothingSelected()
{
    QStandardItemModel model;
    fill(model, 5, -1, QString());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView;
    auto* remove = new QPushButton(QStringLiteral("Delete"));
    auto* next = new QPushButton(QStringLiteral("Import"));
    layout->addWidget(view);
    layout->addWidget(remove);
    layout->addWidget(next);
    setUpTableView(view, QAbstractItemView::ExtendedSelection);
    view->setModel(&model);
    enableWithSelection(view, {remove});

    QItemSelectionModel* selection = view->selectionModel();
    selection->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(model.index(3, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    QVERIFY(remove->isEnabled());
    remove->setFocus();
    QCOMPARE(window.focusWidget(), remove);

    const auto deleteSelected = [&] {
        const QModelIndexList rows = selectedRowIndexes(view);
        if (rows.isEmpty())
            return;
        const SelectionClearedAfterDelete cleared(view);
        for (int i = rows.size() - 1; i >= 0; --i)
            model.removeRow(rows.at(i).row());
        // A refill that selects again by position.
        view->selectRow(rows.first().row());
    };
    deleteSelected();
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!selection->hasSelection());
    QVERIFY(!view->currentIndex().isValid());
    QVERIFY(!remove->isEnabled());
    QCOMPARE(window.focusWidget(), view);

    deleteSelected();
    QCOMPARE(model.rowCount(), 3);

    // With the focus elsewhere, it stays there.
    view->selectRow(0);
    next->setFocus();
    deleteSelected();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(window.focusWidget(), next);
}

void TableViewsTest::refillSelectsAgainByTheListsRule_data()
{
    QTest::addColumn<bool>("byPosition");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("equal");       // equal entries told by their hash
    QTest::addColumn<QString>("before");   // the list, shown sorted by name
    QTest::addColumn<QList<int>>("clicked"); // rows clicked (Ctrl after the first)
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");

    const QList<int> none;
    QTest::newRow("entry: the same entry where the sort puts it")
        << false << false << false << "a:1 c:3" << QList<int>{1} << "=a =c b:2" << QList<int>{2} << 2;
    QTest::newRow("position: the same row")
        << true << false << false << "a:1 c:3" << QList<int>{1} << "=a =c b:2" << QList<int>{1} << 1;
    QTest::newRow("entry: equal entries of a reload are others")
        << false << false << false << "a:1 b:2" << QList<int>{1} << "a:1 b:2" << none << -1;
    QTest::newRow("entry, equal: a reload's equal entry")
        << false << false << true << "a:1 b:2" << QList<int>{1} << "a:1 b:2" << QList<int>{1} << 1;
    QTest::newRow("entry, keyed: a reload's entry of the key")
        << false << true << false << "a:1 b:2" << QList<int>{1} << "a:1 zz:2 c:3" << QList<int>{2} << 2;
    QTest::newRow("entry, equal: an entry changed by a reload is gone")
        << false << false << true << "a:1 b:2" << QList<int>{1} << "a:1 zz:2 c:3" << none << -1;
    QTest::newRow("entry, equal: the second of equal entries stays the second")
        << false << false << true << "x:1 x:1 x:1" << QList<int>{1} << "w:9 x:1 x:1" << QList<int>{2} << 2;
    QTest::newRow("entry, equal: the third of equal entries, one gone")
        << false << false << true << "x:1 x:1 x:1" << QList<int>{2} << "x:1 x:1" << none << -1;
    QTest::newRow("entry: a gone entry leaves its row to none")
        << false << false << true << "a:1 b:2 c:3" << QList<int>{1} << "=a =c" << none << -1;
    QTest::newRow("position: rows past the end")
        << true << false << false << "a:1 b:2 c:3 d:4" << QList<int>{2, 3} << "=a =b =c" << QList<int>{2} << 2;
    QTest::newRow("entry: the current one of several stays current")
        << false << false << false << "a:1 b:2 c:3" << QList<int>{0, 2} << "=c =b =a aa:4" << QList<int>{0, 3} << 3;
    QTest::newRow("position: the current row of several stays current")
        << true << false << false << "a:1 b:2 c:3" << QList<int>{0, 2} << "=c =b =a aa:4" << QList<int>{0, 2} << 2;
}

// A list table's refill selects again what its rule keeps: by entry, the
// same entry, else the entry its key moved to, else, where the list tells
// equal entries, the n-th equal entry as the n-th, else none; by position,
// the same rows. The current row stays with what it showed.
void TableViewsTest::refillSelectsAgainByTheListsRule()
{
    QFETCH(bool, byPosition);
    QFETCH(bool, keyed);
    QFETCH(bool, equal);
    QFETCH(QString, before);
    QFETCH(QList<int>, clicked);
    QFETCH(QString, after);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);

    EntryModel model(entries(before), keyed);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QTableView view;
    setUpTableView(&view, QAbstractItemView::ExtendedSelection);
    view.setModel(&proxy);
    view.sortByColumn(0, Qt::AscendingOrder);
    for (int i = 0; i < clicked.size(); ++i) {
        view.selectionModel()->setCurrentIndex(proxy.index(clicked.at(i), 0),
                                               (i == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Toggle)
                                                   | QItemSelectionModel::Rows);
    }

    const Reselect rule = byPosition ? Reselect::ByPosition : Reselect::ByEntry;
    const KeptSelection kept(&view, &proxy, &model, rule);
    model.setList(entries(after, model.list()));
    if (equal)
        kept.selectAgain(&proxy, &model, [](const Entry& entry, uint seed) { return entryHash(seed, entry.name, entry.id); });
    else
        kept.selectAgain(&proxy, &model);

    QList<int> rows;
    for (const QModelIndex& index : selectedRowIndexes(&view))
        rows << index.row();
    QCOMPARE(rows, selected);
    if (current >= 0)
        QCOMPARE(view.currentIndex().row(), current);
}

void TableViewsTest::headerKeepsItsHintThroughCellChanges_data()
{
    QTest::addColumn<bool>("titlesOnly");
    QTest::addColumn<bool>("cellChangeMeasures");
    QTest::newRow("plain header") << false << true;
    QTest::newRow("titles-only header") << true << false;
}

// A change of a cell leaves the titles-only header's size hint as it was, with
// the first model and with every model the view gets later; a change of a
// title is still measured. The table's set-up stays on the new header.
void TableViewsTest::headerKeepsItsHintThroughCellChanges()
{
    QFETCH(bool, titlesOnly);
    QFETCH(bool, cellChangeMeasures);
    QTableView view;
    setUpTableView(&view, QAbstractItemView::SingleSelection);
    view.horizontalHeader()->setStretchLastSection(true);
    if (titlesOnly) {
        useTitlesOnlyHeader(&view);
        QVERIFY(dynamic_cast<TitlesOnlyHeader*>(view.horizontalHeader()));
    }
    QVERIFY(!view.horizontalHeader()->highlightSections());
    QVERIFY(view.horizontalHeader()->stretchLastSection());

    TitleReadingModel first;
    TitleReadingModel second;
    for (TitleReadingModel* model : {&first, &second}) {
        fill(*model, 3, -1, QString());
        view.setModel(model);
        QVERIFY(view.horizontalHeader()->sizeHint().isValid());
        model->titleReads = 0;
        model->item(1, 1)->setText(QStringLiteral("a counter that changed"));
        view.horizontalHeader()->sizeHint();
        QCOMPARE(model->titleReads > 0, cellChangeMeasures);

        model->titleReads = 0;
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral("A longer title"));
        view.horizontalHeader()->sizeHint();
        QVERIFY(model->titleReads > 0);
    }
    QVERIFY(view.isSortingEnabled());
}

void TableViewsTest::headerMeasuresTitlesOnlyWhenTheyChange_data()
{
    QTest::addColumn<HeaderChange>("change");
    QTest::addColumn<bool>("measures");
    QTest::newRow("rows sorted") << HeaderChange([](QTableView& view, QStandardItemModel&) {
        view.sortByColumn(0, Qt::DescendingOrder);
    }) << false;
    QTest::newRow("cells changed") << HeaderChange([](QTableView&, QStandardItemModel& model) {
        model.item(0, 0)->setText(QStringLiteral("a text\nof two lines"));
    }) << false;
    QTest::newRow("title of two lines") << HeaderChange([](QTableView&, QStandardItemModel& model) {
        model.setHeaderData(1, Qt::Horizontal, QStringLiteral("A title\nof two lines"));
    }) << true;
    QTest::newRow("larger font") << HeaderChange([](QTableView& view, QStandardItemModel&) {
        QFont font = view.horizontalHeader()->font();
        font.setPointSizeF(font.pointSizeF() * 3);
        view.horizontalHeader()->setFont(font);
    }) << true;
    QTest::newRow("column of a long title") << HeaderChange([](QTableView&, QStandardItemModel& model) {
        model.appendColumn({new QStandardItem(QStringLiteral("x"))});
        model.setHeaderData(model.columnCount() - 1, Qt::Horizontal, QStringLiteral("A much longer title"));
    }) << true;
    QTest::newRow("long title hidden") << HeaderChange([](QTableView& view, QStandardItemModel& model) {
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("A much longer title"));
        view.horizontalHeader()->sizeHint();
        view.horizontalHeader()->hideSection(0);
    }) << true;
}

// Rows sorted again, or cells changed, leave the header's size hint as it
// was measured, though a stretched last section makes QHeaderView lay out
// its sections again; a change of what the titles are measured by measures
// them again, and the hint is the one QHeaderView measures afresh.
void TableViewsTest::headerMeasuresTitlesOnlyWhenTheyChange()
{
    QFETCH(HeaderChange, change);
    QFETCH(bool, measures);
    QTableView view;
    setUpTableView(&view, QAbstractItemView::SingleSelection);
    auto* header = new MeasureCountingHeader(Qt::Horizontal, &view);
    view.setHorizontalHeader(header);
    header->setStretchLastSection(true);
    QStandardItemModel model;
    fill(model, 20, -1, QString());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    view.setModel(&proxy);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectRow(3);
    QCoreApplication::processEvents();
    const QSize before = header->sizeHint();

    header->measures = 0;
    change(view, model);
    // The view's layout runs from posted events.
    QTest::qWait(10);
    QCoreApplication::processEvents();
    const QSize hint = header->sizeHint();
    QCOMPARE(header->measures > 0, measures);
    if (!measures)
        QCOMPARE(hint, before);
    // What QHeaderView measures without the kept hint.
    header->setStretchLastSection(false);
    header->setStretchLastSection(true);
    QCOMPARE(hint, header->QHeaderView::sizeHint());
}

QTEST_MAIN(TableViewsTest)
#include "tst_tableviews.moc"
