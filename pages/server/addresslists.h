#pragma once

// The address lists of the server configuration that the "Allowed Manager"
// and "Reverse Proxy" tabs edit: how each is read and stored, and the two
// changes both tabs make.

#include <QModelIndexList>
#include <QString>
#include <QStringList>

namespace veltrano::data {
class QServerConfigData;
}

namespace veltrano::gui::server {

// One of the configuration's address lists: how it is read and stored.
struct AddressList {
    const QStringList& (veltrano::data::QServerConfigData::*get)() const;
    void (veltrano::data::QServerConfigData::*set)(QStringList);
};

extern const AddressList kAdminIpRanges;
extern const AddressList kReverseProxies;

// Puts a typed address in front of the list; false when it is empty, there
// is no configuration, or the list holds it already (in any case).
bool prependAddress(veltrano::data::QServerConfigData* config, const AddressList& which, const QString& typed);

// Removes the selected rows of a view whose row n shows element n of the
// list (`role` gives the stored text of a row), each row its own element,
// not another one with the same text.
void removeSelectedAddresses(veltrano::data::QServerConfigData* config, const AddressList& which,
                             const QModelIndexList& selected, int role);

} // namespace veltrano::gui::server
