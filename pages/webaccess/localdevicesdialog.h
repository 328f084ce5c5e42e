#pragma once

// Which devices of the user's computer a remote session of the resource may
// use: serial ports, cameras, location, smart cards, WebAuthn, each drive
// letter and drives plugged in later, and other Plug and Play devices plugged
// in later. Edits the resource in place on OK; a list left alone goes back
// as stored, and drive entries without an item of their own are listed as
// stored and kept while checked. In a merged copy of several resources a
// field that differs is shown partially checked and written back as its
// "different" marker unless the administrator decides it.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QTreeWidgetItem;
namespace Ui {
class LocalDevices;
}

namespace veltrano::data::rdwebaccess {
class QResourceData;
}

namespace veltrano::gui::rdwebaccess {

class LocalDevicesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LocalDevicesDialog(veltrano::data::rdwebaccess::QResourceData* resource, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = {});
    ~LocalDevicesDialog() override;

private slots:
    void save();

    void treeWidgetItemChanged(QTreeWidgetItem* item, int column);
    QString GetDriveStoreString();
    QString GetDeviceStoreString();

private:
    void buildTree();
    static void loadFlag(QCheckBox* box, quint8 value);
    static quint8 flagOf(const QCheckBox* box, quint8 loaded);

    std::unique_ptr<Ui::LocalDevices> m_ui;
    veltrano::data::rdwebaccess::QResourceData* m_resource = nullptr;
    // A list of specific cameras is kept while the box is not touched.
    Qt::CheckState m_loadedCameraState = Qt::Unchecked;
    bool m_drivesTouched = false;
    bool m_devicesTouched = false;
};

} // namespace veltrano::gui::rdwebaccess
