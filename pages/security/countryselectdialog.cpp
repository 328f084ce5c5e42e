/*
 * Turns a text of country codes into a tree of check boxes, and the marks of that tree back into a
 * text. The model fills its whole tree during construction, from the rows of the country table;
 * the shape stays fixed after that, so later changes touch marks alone and no row signals are
 * sent. A click in the view reaches setData() and the EU button reaches selectEU(); both write the
 * marks into the items and then announce the rows. The text is worked out from those marks when
 * the caller asks the dialog for it.
 */
#include "countryselectdialog.h"

#include "ui_countryselectdialog.h"
#include "servertext.h"
#include "dialogflags.h"

#include "KeyedHash.h"
#include "QDataDisplay.h"

#include <QIcon>
#include <QPushButton>

#include <algorithm>
#include <unordered_set>

namespace veltrano::gui::security {

// ---- QSelectCountryTreeItem -------------------------------------------------

QSelectCountryTreeItem::QSelectCountryTreeItem(QSelectCountryTreeItem* parent)
    : m_parent(parent)
{
}

QSelectCountryTreeItem::~QSelectCountryTreeItem() = default;

// The range is checked on the signed row before the cast: -1 as size_t would become a huge index.
QSelectCountryTreeItem* QSelectCountryTreeItem::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return m_children[size_t(row)].get();
}

int QSelectCountryTreeItem::childCount() const
{
    return int(m_children.size());
}

// A linear search by address, since an item does not store its position. A result of -1 would mean
// that the parent does not own this item.
int QSelectCountryTreeItem::row() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}

bool QSelectCountryTreeItem::setCountry(const Country& country)
{
    m_country = country;
    return true;
}

// Item i goes in at position + i, so the new items stand together ahead of the one that was at
// position. The vector shifts its pointers, not the items, so addresses held in model indexes stay
// valid.
bool QSelectCountryTreeItem::insertChildren(int position, int count)
{
    if (position < 0 || position > childCount())
        return false;
    for (int i = 0; i < count; ++i)
        m_children.insert(m_children.begin() + position + i, std::make_unique<QSelectCountryTreeItem>(this));
    return true;
}

// ---- QSelectCountryTreeModel ------------------------------------------------

namespace {

// Codes the stored text holds, which the server picks: looked up through a
// keyed hash, so that thousands of them cost a pass, not a search each.
using CodeSet = std::unordered_set<QString, veltrano::data::KeyedHash>;

// The third argument asks for at least one bucket per code up front, which limits rehashing while
// the set fills. Repeated codes collapse into one entry.
CodeSet codeSet(const QStringList& codes)
{
    return CodeSet(codes.cbegin(), codes.cend(), std::size_t(codes.size()));
}

} // namespace

// Empty parts are dropped: "DE,,FR" gives two codes, an empty text none. The parts are not trimmed
// or changed in case, so a code has to match the table exactly to tick an entry.
QSelectCountryTreeModel::QSelectCountryTreeModel(const QString& selectedCountries, QObject* parent)
    : QAbstractItemModel(parent)
    , m_rootItem(std::make_unique<QSelectCountryTreeItem>())
    , m_stored(selectedCountries)
    , m_selected(selectedCountries.split(QLatin1Char(','), Qt::SkipEmptyParts))
{
    setupModelData();
}

QSelectCountryTreeModel::~QSelectCountryTreeModel() = default;

// The null string asks for the rows without a continent; Qt compares null and empty strings as
// equal.
QList<Country> QSelectCountryTreeModel::specialNetworkRows()
{
    return continentRows(QString());
}

// The sort works on a copy, so the shared table keeps its order. QString's < compares code units,
// not by locale: "DR Congo" comes before "Djibouti" because 'R' is less than 'j', and "Åland
// Islands" ends up after "Vatican City".
QList<Country> QSelectCountryTreeModel::continentRows(const QString& continentCode)
{
    QList<Country> rows = countryRows(continentCode);
    std::sort(rows.begin(), rows.end(), [](const Country& a, const Country& b) { return a.name < b.name; });
    return rows;
}

void QSelectCountryTreeModel::setupModelData()
{
    // The titles are the tree's own words, not the table's continent names.
    static const struct {
        const char* title;
        const char* code;
    } continents[] = {
        {"Europe", "EU"},  {"Africa", "AF"},        {"Asia", "AS"},           {"Antarctica", "AN"},
        {"Oceania", "OC"}, {"North America", "NA"}, {"South America", "SA"},
    };
    // Appended first, so that the special networks stand above the continents. The missing title
    // is what marks this group as one without a node of its own.
    m_groups.append({QString(), specialNetworkRows()});
    for (const auto& continent : continents)
        m_groups.append({QString::fromLatin1(continent.title), continentRows(QString::fromLatin1(continent.code))});

    const CodeSet selected = codeSet(m_selected);
    CodeSet known;
    for (const Group& group : qAsConst(m_groups)) {
        QSelectCountryTreeItem* parent = m_rootItem.get();
        // A titled group gets a continent node and its rows go below that; the rows of an untitled
        // group hang directly on the root.
        if (!group.title.isEmpty()) {
            parent->insertChildren(parent->childCount(), 1);
            QSelectCountryTreeItem* continent = parent->child(parent->childCount() - 1);
            // The record gets no code, so a continent can never put one into the resulting text.
            Country record;
            record.name = group.title;
            continent->setCountry(record);
            parent = continent;
        }
        for (const Country& row : group.rows) {
            parent->insertChildren(parent->childCount(), 1);
            QSelectCountryTreeItem* item = parent->child(parent->childCount() - 1);
            item->setCountry(row);
            item->setChecked(selected.count(row.code) > 0);
            known.insert(row.code);
        }
    }
    // A code the table does not know (one newer than the table) is allowed
    // by the server all the same: it goes back as stored.
    CodeSet kept;
    // insert().second is true only for the first sighting, so a code stored twice is listed once
    // among the kept ones.
    for (const QString& code : qAsConst(m_selected)) {
        if (known.count(code) == 0 && kept.insert(code).second)
            m_keptCodes << code;
    }
}

// An invalid index stands for the root, which is how the view asks for the top level. Methods that
// must not act on the root therefore test isValid() before they call this.
QSelectCountryTreeItem* QSelectCountryTreeModel::getItem(const QModelIndex& index) const
{
    if (index.isValid()) {
        if (auto* item = static_cast<QSelectCountryTreeItem*>(index.internalPointer()))
            return item;
    }
    return m_rootItem.get();
}

QModelIndex QSelectCountryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (column != 0)
        return QModelIndex();
    QSelectCountryTreeItem* child = getItem(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

// The root has no index of its own, so the parent of a top-level entry is the invalid index.
QModelIndex QSelectCountryTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    QSelectCountryTreeItem* parentItem = getItem(index)->parentItem();
    if (!parentItem || parentItem == m_rootItem.get())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int QSelectCountryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return getItem(parent)->childCount();
}

int QSelectCountryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// The loop stops at the first mix of marks; after a full pass all children agree, and either flag
// gives the answer.
QVariant QSelectCountryTreeModel::childrenCheckState(const QSelectCountryTreeItem* item)
{
    if (!item || item->childCount() == 0)
        return QVariant();
    bool checked = false;
    bool unchecked = false;
    for (int i = 0; i < item->childCount(); ++i) {
        (item->child(i)->isChecked() ? checked : unchecked) = true;
        if (checked && unchecked)
            return int(Qt::PartiallyChecked);
    }
    return int(checked ? Qt::Checked : Qt::Unchecked);
}

QVariant QSelectCountryTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QSelectCountryTreeItem* item = getItem(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item->country().name;
    case Qt::DecorationRole:
        if (item->country().flagPath.isEmpty())
            return QVariant();
        return QIcon(item->country().flagPath);
    case Qt::CheckStateRole:
        // A continent's state is computed from its countries at each query and its own mark is not
        // read, so ticking one country needs no update of the parent item.
        if (item->childCount() > 0)
            return childrenCheckState(item);
        return int(item->isChecked() ? Qt::Checked : Qt::Unchecked);
    default:
        return QVariant();
    }
}

bool QSelectCountryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Entries are not editable: only their marks change.
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Anything but Unchecked counts as a tick, so a partial state passed in ticks the entry and
    // all its children.
    const bool mark = value.toInt() != Qt::Unchecked;
    QSelectCountryTreeItem* item = getItem(index);
    item->setChecked(mark);
    // One level is enough, since countries have no children; for a country the loop does nothing.
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setChecked(mark);
    emitEverythingChanged({Qt::CheckStateRole});
    return true;
}

QVariant QSelectCountryTreeModel::headerData(int, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Continent / Country / Special networks");
    return QVariant();
}

Qt::ItemFlags QSelectCountryTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
}

// Merges the marks with the stored codes. With "DE,ZZ,private" stored, where the tree has no ZZ,
// unticking Germany and ticking France gives ticked = private, FR; the stored pass keeps ZZ and
// private, FR is added, and the result is "ZZ,private,FR".
QString QSelectCountryTreeModel::selectedCountries() const
{
    QStringList ticked;
    for (int i = 0; i < m_rootItem->childCount(); ++i) {
        const QSelectCountryTreeItem* top = m_rootItem->child(i);
        // A top-level entry without children is a special network and counts by its own mark; a
        // continent counts through its countries.
        if (top->childCount() == 0) {
            if (top->isChecked())
                ticked << top->country().code;
            continue;
        }
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->isChecked())
                ticked << top->child(j)->country().code;
        }
    }
    // The stored codes still chosen keep their stored order (the kept ones
    // included); codes ticked now follow in tree order.
    const CodeSet chosen = codeSet(ticked);
    const CodeSet kept = codeSet(m_keptCodes);
    const CodeSet stored = codeSet(m_selected);
    QStringList codes;
    for (const QString& code : qAsConst(m_selected)) {
        if (chosen.count(code) > 0 || kept.count(code) > 0)
            codes << code;
    }
    // Nothing dropped and nothing added: the text goes back as stored.
    if (codes.size() == m_selected.size()
        && std::all_of(ticked.cbegin(), ticked.cend(), [&stored](const QString& code) { return stored.count(code) > 0; }))
        return m_stored;
    for (const QString& code : qAsConst(ticked)) {
        if (stored.count(code) == 0)
            codes << code;
    }
    // Each code once, where it first stands.
    QStringList once;
    // Repeats can come from the stored text: "DE,DE" with France newly ticked becomes "DE,FR".
    // Left unchanged, it has already been returned as "DE,DE" above.
    CodeSet seen;
    for (const QString& code : qAsConst(codes)) {
        if (seen.insert(code).second)
            once << code;
    }
    return once.join(QLatin1Char(','));
}

// Only children of top-level entries are visited, so the special networks keep their marks. One
// announcement after the loop covers all the changes.
void QSelectCountryTreeModel::selectEU()
{
    for (int i = 0; i < m_rootItem->childCount(); ++i) {
        QSelectCountryTreeItem* top = m_rootItem->child(i);
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->country().inEU)
                top->child(j)->setChecked(true);
        }
    }
    emitEverythingChanged({Qt::CheckStateRole});
}

// Both corners of a dataChanged range must have the same parent, so the top level gets one signal
// and each continent another for its countries.
void QSelectCountryTreeModel::emitEverythingChanged(const QVector<int>& roles)
{
    const int top = m_rootItem->childCount();
    if (top == 0)
        return;
    emit dataChanged(index(0, 0), index(top - 1, 0), roles);
    for (int i = 0; i < top; ++i) {
        const QModelIndex parent = index(i, 0);
        const int rows = rowCount(parent);
        if (rows > 0)
            emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), roles);
    }
}

// ---- CountrySelect ------------------------------------------------------------

CountrySelect::CountrySelect(const QString& selectedCountries, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::CountrySelectDialog>())
    , m_selectedCountries(selectedCountries)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    setWindowTitle(tr("Select countries allowed by GeoIP protection"));
    // The handlers hang on the buttons themselves, so the form's button box must contain both a
    // standard Ok and a standard Cancel.
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CountrySelect::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &CountrySelect::cancelInput);
    // The model is complete before the view sees it, and as a child of the dialog it lives as long
    // as selectedCountries() may need it.
    m_model = new QSelectCountryTreeModel(m_selectedCountries, this);
    m_ui->treeView->setModel(m_model);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_ui->treeView->resizeColumnToContents(column);
    connect(m_ui->selectEUPushButton, &QPushButton::clicked, this, &CountrySelect::selectEU);

    // These codes have no entry to untick, so the label is where the administrator learns that
    // they remain allowed.
    const QStringList kept = m_model->keptCodes();
    // The codes are the server's: their start, on one line, and their
    // length noted where they are long.
    veltrano::gui::setServerText(m_ui->keptCodesLabel, tr("Also allowed and kept as stored (not in this list): %1"),
                                 kept.join(QStringLiteral(", ")));
    m_ui->keptCodesLabel->setVisible(!kept.isEmpty());
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
CountrySelect::~CountrySelect() = default;

// Reads the marks as they stand now, however the dialog was closed; the caller has to check the
// dialog's result first.
QString CountrySelect::selectedCountries() const
{
    return m_model->selectedCountries();
}

void CountrySelect::acceptInput()
{
    done(QDialog::Accepted);
}

// The marks are not rolled back; the Rejected result alone tells the caller to ignore them.
void CountrySelect::cancelInput()
{
    done(QDialog::Rejected);
}

void CountrySelect::selectEU()
{
    m_model->selectEU();
}

} // namespace veltrano::gui::security
