/*
 * Shows two groups of radio buttons for the resource's playback and recording modes and writes the
 * choice back on OK. The constructor checks the button that matches each stored value, and save()
 * turns the checked button back into the number, so the two mappings have to stay in step. A group
 * with no button checked means that its field is not written.
 */
#include "remoteaudiodialog.h"

#include "ui_remoteaudiodialog.h"

#include "webaccess/QResourceData.h"
#include "dialogflags.h"

#include <QPixmap>
#include <QRadioButton>

#include <initializer_list>

namespace veltrano::gui::rdwebaccess {

namespace {

// The marker a merged copy holds where its resources differ; save() writes it back unchanged when
// its button is still checked.
constexpr qint16 kDifferent = -1;

QPixmap iconPixmap(const QString& resource)
{
    return QPixmap(resource).scaled(32, 32, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// Leaves every option of a group unchecked (the form checks one of them).
void uncheckAll(std::initializer_list<QRadioButton*> options)
{
    // An auto-exclusive button that is checked cannot be unchecked by code while it is exclusive,
    // so the property is lifted for the change and then set again to keep the group working for
    // the user.
    for (QRadioButton* option : options) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

} // namespace

// Keeps a bare pointer to the resource, which therefore has to outlive the dialog. Nothing is
// written to it before save().
RemoteAudioDialog::RemoteAudioDialog(veltrano::data::rdwebaccess::QResourceData* resource, bool multiEdit,
                                     QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::remoteAudioDialog>())
    , m_resource(resource)
    , m_multiEdit(multiEdit)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    const qint16 playback = m_resource->audiomode();
    const qint16 recording = m_resource->audiocapturemode();
    // The "various" buttons are offered only where the values really differ, so an administrator
    // cannot choose that state for a field with one common value.
    m_ui->remoteAudioPlaybackVariousRadioButton->setVisible(playback == kDifferent && m_multiEdit);
    m_ui->remoteAudioRecordVariousRadioButton->setVisible(recording == kDifferent && m_multiEdit);

    // A stored mode this dialog has no option for checks none of them and
    // stays as stored unless the administrator picks one.
    switch (playback) {
    // Playback and recording number their options differently: 0 is "this computer" for playback,
    // but "don't record" for recording.
    case 0:
        m_ui->remoteAudioPlaybackThisRadioButton->setChecked(true);
        break;
    case 2:
        m_ui->remoteAudioPlaybackDontRadioButton->setChecked(true);
        break;
    case kDifferent:
        m_ui->remoteAudioPlaybackVariousRadioButton->setChecked(true);
        break;
    case 1:
        m_ui->remoteAudioPlaybackRemoteRadioButton->setChecked(true);
        break;
    default:
        uncheckAll({m_ui->remoteAudioPlaybackThisRadioButton, m_ui->remoteAudioPlaybackRemoteRadioButton,
                    m_ui->remoteAudioPlaybackDontRadioButton, m_ui->remoteAudioPlaybackVariousRadioButton});
        break;
    }
    switch (recording) {
    case 1:
        m_ui->remoteAudioRecordThisRadioButton->setChecked(true);
        break;
    case kDifferent:
        m_ui->remoteAudioRecordVariousRadioButton->setChecked(true);
        break;
    case 0:
        m_ui->remoteAudioRecordDontRadioButton->setChecked(true);
        break;
    default:
        uncheckAll({m_ui->remoteAudioRecordThisRadioButton, m_ui->remoteAudioRecordDontRadioButton,
                    m_ui->remoteAudioRecordVariousRadioButton});
        break;
    }

    m_ui->iconRecord->setPixmap(iconPixmap(QStringLiteral(":/icons/audiorecord")));
    m_ui->iconPlay->setPixmap(iconPixmap(QStringLiteral(":/icons/audio")));

    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->okButton, &QPushButton::clicked, this, &RemoteAudioDialog::save);
}

RemoteAudioDialog::~RemoteAudioDialog() = default;

// Neither chain has a final else: with no button checked, a stored mode such as 5 stays 5. Each
// group is handled on its own, so one field may change while the other is kept.
void RemoteAudioDialog::save()
{
    if (m_ui->remoteAudioPlaybackDontRadioButton->isChecked())
        m_resource->setAudiomode(2);
    else if (m_ui->remoteAudioPlaybackRemoteRadioButton->isChecked())
        m_resource->setAudiomode(1);
    else if (m_ui->remoteAudioPlaybackThisRadioButton->isChecked())
        m_resource->setAudiomode(0);
    else if (m_ui->remoteAudioPlaybackVariousRadioButton->isChecked())
        m_resource->setAudiomode(kDifferent);

    if (m_ui->remoteAudioRecordThisRadioButton->isChecked())
        m_resource->setAudiocapturemode(1);
    else if (m_ui->remoteAudioRecordDontRadioButton->isChecked())
        m_resource->setAudiocapturemode(0);
    else if (m_ui->remoteAudioRecordVariousRadioButton->isChecked())
        m_resource->setAudiocapturemode(kDifferent);

    accept();
}

} // namespace veltrano::gui::rdwebaccess
