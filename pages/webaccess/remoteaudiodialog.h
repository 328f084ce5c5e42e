#pragma once

// Where a remote session of the resource plays its sound and whether it
// records from the user's computer. Edits the resource's two audio fields in
// place on OK; in a merged copy of several resources a field that differs
// holds -1 and is offered as "<different values>".

#include <QDialog>

#include <memory>

namespace Ui {
class remoteAudioDialog;
}

namespace veltrano::data::rdwebaccess {
class QResourceData;
}

namespace veltrano::gui::rdwebaccess {

class RemoteAudioDialog : public QDialog
{
    Q_OBJECT

public:
    RemoteAudioDialog(veltrano::data::rdwebaccess::QResourceData* resource, bool multiEdit,
                      QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~RemoteAudioDialog() override;

private slots:
    void save();

private:
    std::unique_ptr<Ui::remoteAudioDialog> m_ui;
    veltrano::data::rdwebaccess::QResourceData* m_resource = nullptr;
    bool m_multiEdit = false;
};

} // namespace veltrano::gui::rdwebaccess
