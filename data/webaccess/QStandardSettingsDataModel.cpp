/*
 * Turns a setting into its name, value and kind cells, with the headings to match. The setting's
 * type picks both the value shown and the word for its kind, so those two columns agree.
 */
#include "webaccess/QStandardSettingsDataModel.h"

#include "QDataDisplay.h"

namespace veltrano::data::rdwebaccess {

QVariant QStandardSettingsDataModel::itemData(const QStandardSettingsDataPtr& setting, const QModelIndex& index,
                                              int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return shownInCell(setting->name());
        case 1:
            // With type 0 and intdata 5 the cell reads "5", even if stringdata holds a text.
            return setting->type() != 0 ? shownInCell(setting->stringdata()) : QString::number(setting->intdata());
        case 2:
            return setting->type() != 0 ? tr("string") : tr("number");
        default:
            return QVariant();
        }
    // Hands out the shared pointer, so a change made through it alters the row's own object.
    case SettingRole:
        return QVariant::fromValue(setting);
    case MarkerRole:
        return QVariant::fromValue(setting->lastUpdated());
    default:
        return QVariant();
    }
}

QString QStandardSettingsDataModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Value");
    default:
        return tr("Type");
    }
}

} // namespace veltrano::data::rdwebaccess
