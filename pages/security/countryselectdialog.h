#pragma once

// The dialog in which the administrator ticks the countries and special
// networks that GeoIP protection lets through, and the tree behind it: the
// special networks at the top, then the continents with their countries.
// It starts from the stored text of codes ("private,loopback,DE") and hands
// back the ticked codes joined with ",": the stored ones still ticked in
// their stored order, then those ticked now in tree order; codes the tree
// does not know come back as stored, and an unchanged choice as the stored
// text itself.

#include "countrytable.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

namespace Ui {
class CountrySelectDialog;
}

namespace veltrano::gui::security {

// One node of the tree. A node owns its children; the root and the continent
// nodes carry a record that holds only a name.
class QSelectCountryTreeItem
{
public:
    explicit QSelectCountryTreeItem(QSelectCountryTreeItem* parent = nullptr);
    ~QSelectCountryTreeItem();

    QSelectCountryTreeItem(const QSelectCountryTreeItem&) = delete;
    QSelectCountryTreeItem& operator=(const QSelectCountryTreeItem&) = delete;

    // nullptr for a row outside the children.
    QSelectCountryTreeItem* child(int row) const;
    int childCount() const;
    int columnCount() const { return 1; }
    // The position among the parent's children; 0 for the root.
    int row() const;
    QSelectCountryTreeItem* parentItem() const { return m_parent; }

    const Country& country() const { return m_country; }
    bool setCountry(const Country& country);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    // count new children with empty records at position; false (and nothing
    // inserted) for a position outside 0 .. childCount().
    bool insertChildren(int position, int count);

private:
    std::vector<std::unique_ptr<QSelectCountryTreeItem>> m_children;
    Country m_country;
    QSelectCountryTreeItem* m_parent;
    bool m_checked = false;
};

class QSelectCountryTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QSelectCountryTreeModel(const QString& selectedCountries, QObject* parent = nullptr);
    ~QSelectCountryTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The check state only: a mark set on a continent goes to all its
    // countries.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The codes of the ticked entries and the kept codes, joined with ",":
    // stored codes in their stored order, new ones after them in tree order;
    // the stored text as it came when the choice is unchanged.
    QString selectedCountries() const;
    // The selected codes that no entry of the tree has, in their stored
    // order: handed back unchanged.
    QStringList keptCodes() const { return m_keptCodes; }
    // Ticks every country that "Select EU countries" covers; clears nothing.
    void selectEU();

    // Checked, unchecked or partially checked from the children's marks; an
    // invalid value for an item without children.
    static QVariant childrenCheckState(const QSelectCountryTreeItem* item);
    static QList<Country> specialNetworkRows();
    // The rows of a continent sorted by name.
    static QList<Country> continentRows(const QString& continentCode);

private:
    struct Group {
        QString title;
        QList<Country> rows;
    };

    void setupModelData();
    QSelectCountryTreeItem* getItem(const QModelIndex& index) const;
    // Every entry may show another state: the view repaints them all.
    void emitEverythingChanged(const QVector<int>& roles);

    std::unique_ptr<QSelectCountryTreeItem> m_rootItem;
    QList<Group> m_groups;
    QString m_stored;
    QStringList m_selected;
    QStringList m_keptCodes;
};

class CountrySelect : public QDialog
{
    Q_OBJECT

public:
    CountrySelect(const QString& selectedCountries, QWidget* parent = nullptr,
                  Qt::WindowFlags f = Qt::WindowFlags());
    ~CountrySelect() override;

    // Read after Accepted, while the dialog exists.
    QString selectedCountries() const;
    QSelectCountryTreeModel* model() const { return m_model; }

private slots:
    void acceptInput();
    void cancelInput();
    void selectEU();

private:
    std::unique_ptr<Ui::CountrySelectDialog> m_ui;
    QString m_selectedCountries;
    QSelectCountryTreeModel* m_model; // child of the dialog
};

} // namespace veltrano::gui::security
