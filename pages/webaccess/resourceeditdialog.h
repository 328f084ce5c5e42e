#pragma once

// The editor of one published resource of the web feed (a remote desktop or
// a remote application with its RDP options, icon and access list), and of
// the merge of several resources when a multiple selection is edited.
//
// The dialog works on the caller's QResourceData. While it is open the type,
// the two servers, the access list, the icon, the custom settings and what
// the audio and device dialogs write change at once; save() writes the rest.
// Callers use their object only after Accepted.
//
// Multi-edit (multiEdit true): a field whose value differs between the
// resources holds its "different" marker (resourcemultiedit.h). Its control
// shows it as mixed ("<different options>", a partially checked box, slider
// position 0, "<different icons>") and writes the marker back while the
// administrator leaves it alone.

#include "RejectedInput.h"
#include "shownstringlistmodel.h"

#include <QDialog>
#include <QSize>

#include <array>
#include <memory>

class QCheckBox;
class QItemSelection;
namespace Ui {
class ResourceEdit;
}

namespace veltrano::data::rdwebaccess {
class QResourceData;
}

namespace veltrano::gui::rdwebaccess {

class RefusalLine;

class ResourceEditDialog : public QDialog
{
    Q_OBJECT

public:
    ResourceEditDialog(veltrano::data::rdwebaccess::QResourceData* resource, bool multiEdit, bool isNew,
                       QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~ResourceEditDialog() override;

    // The title with "/", "\", ":", "*", "?", '"', "<", ">" and "|" replaced by
    // "_" and line feeds, carriage returns and tabs removed.
    static QString getTitleNormalized(const QString& text);

    // The window sizes of the resolution slider: position 0 stands for mixed
    // sizes (0 x 0), 1 to 18 are sizes, 19 (one past the table) full screen.
    static const std::array<QSize, 19>& resolutionTable();

private slots:
    void save();

    void gsCurrentIndexChanged(int index);
    void addUserGroup();
    void selectionChangedUserGroup(const QItemSelection& selected, const QItemSelection& deselected);
    void removeUserGroup();
    void tsCurrentIndexChanged(int index);
    void expCurrentIndexChanged(int index);
    void resolutionValueChanged(int value);
    void multiMonValueChanged(int state);
    void spanValueChanged(int state);
    void typeValueChanged(int index);
    void selectNewIcon();
    void updateResText();
    void showRemoteAudio();
    void showLocalDevices();
    void editCS();
    void sizeHintSlot();
    void nameChangedText(const QString& text);

private:
    void loadGeneralSettings();
    void loadProgramSettings();
    void fillTerminalServerComboBox();
    void fillGatewayServerComboBox();
    void loadExperienceSettings();
    void loadDisplaySettings();
    void loadLocalResources();
    void setSectionIcons();
    // Widens the tab widget to show every tab's title (within the screen).
    void fitTabTitles();
    void updateTypeDependentWidgets();
    void updateIcon();
    bool validateInput();
    int resolutionPosition() const;
    bool storedSizeInTable() const;
    void setAutoDetectLayout(bool on);
    void setExperienceFeaturesDisabled(bool off);
    void applyConnectionSpeedPreset(int speed);
    void setExperienceFlags(const std::array<quint8, 6>& flags);
    void saveExperienceDisplayAndLocalResources();
    // The monitor boxes: `box` changed to `state`, `other` is its partner.
    void monitorBoxChanged(int state, QCheckBox* other);

    std::unique_ptr<Ui::ResourceEdit> m_ui;
    // Why OK was refused, inside the dialog.
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
    veltrano::data::rdwebaccess::QResourceData* m_resource = nullptr;
    bool m_isNew = false;
    // The folder field's text as loaded.
    QString m_shownFolder;
    bool m_multiEdit = false;
    int m_savedResolutionPosition = 0;
    // The slider's position stands for the stored window size, which the
    // table does not hold: OK leaves the screen mode and size as stored.
    bool m_showsStoredSize = false;
    // The same for m_savedResolutionPosition.
    bool m_savedStoredSize = false;
    ShownStringListModel m_userGroupModel;
    // allowDesktopComposition, allowFontSmoothing, disableFullWindowDrag,
    // disableMenuAnims, disableThemes, disableWallpaper as merged, while the
    // connection speed is mixed.
    std::array<quint8, 6> m_savedExperienceFlags{};
    // What the resource held when the dialog opened: the checks refuse
    // only what the administrator changed.
    QString m_storedServerID;
    QString m_storedCustomSettings;
    int m_storedType = 0;
    // The administrator moved the resolution slider (directly or through a
    // monitor box) or chose a connection speed: until then OK leaves the
    // screen mode, the size, the speed and its detection as stored.
    bool m_screenEdited = false;
    bool m_speedEdited = false;
};

} // namespace veltrano::gui::rdwebaccess
