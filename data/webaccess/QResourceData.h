#pragma once

// One resource of the web-access feed: a remote desktop or a remote
// application with its RDP options, local device redirections, icon, feed
// folder, the terminal and gateway server it uses and its access control.

#include "QDataKit.h"
#include "QSharedWireTexts.h"

#include <QImage>
#include <QPixmap>
#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>

#include <optional>
#include <string>

namespace veltrano::thrift::rdwebaccess {
class Resource;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

class IconDecodeBudget;
class QResourceData;
using QResourceDataPtr = QSharedPointer<QResourceData>;

class QResourceData {
    // Identity and placement; type 0 is a desktop, any other value a remote
    // application.
    QV_SHARED_WIRE_TEXT_FIELD(id, setId, m_texts, IdText);
    QV_SHARED_WIRE_TEXT_FIELD(title, setTitle, m_texts, TitleText);
    QV_SHARED_WIRE_TEXT_FIELD(folder, setFolder, m_texts, FolderText);
    // The wire's 16 bits: a type the console has no name for goes back as stored.
    QV_FIELD(qint16, type, setType) = 0;

    // 8-bit switches: 0 off, 1 on; the multi-edit stores 2 for "mixed". Any
    // non-zero value goes to the server as true.
    QV_FIELD(quint8, redirect_clipboard, setRedirect_clipboard) = 1;
    QV_FIELD(quint8, redirect_printers, setRedirect_printers) = 1;
    QV_FIELD(quint8, redirect_comports, setRedirect_comports) = 0;
    QV_FIELD(quint8, redirect_smartcards, setRedirect_smartcards) = 1;
    QV_FIELD(quint8, redirectWebAuthn, setRedirectWebAuthn) = 1;
    QV_FIELD(quint8, redirectLocation, setRedirectLocation) = 0;

    QV_SHARED_WIRE_TEXT_FIELD(devicestoredirect, setDevicestoredirect, m_texts, DevicesText);
    QV_SHARED_WIRE_TEXT_FIELD(drivestoredirect, setDrivestoredirect, m_texts, DrivesText);
    QV_SHARED_WIRE_TEXT_FIELD(camerasToRedirect, setCamerasToRedirect, m_texts, CamerasText);

    QV_SHARED_WIRE_TEXT_FIELD(serverID, setServerID, m_texts, ServerText);
    QV_SHARED_WIRE_TEXT_FIELD(gatewayID, setGatewayID, m_texts, GatewayText);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

    // Further RDP settings as text (see QStandardSettingsData::toCustomSettings).
    QV_SHARED_WIRE_TEXT_FIELD(customSettings, setCustomSettings, m_texts, CustomSettingsText);
    QV_SHARED_WIRE_TEXT_FIELD(shellWorkingDirectory, setShellWorkingDirectory, m_texts, WorkingDirectoryText);
    QV_SHARED_WIRE_TEXT_FIELD(remoteApplicationCmdLine, setRemoteApplicationCmdLine, m_texts, CommandLineText);
    QV_SHARED_WIRE_TEXT_FIELD(remoteApplicationProgram, setRemoteApplicationProgram, m_texts, ProgramText);

public:
    // The users and groups the resource is for, in the server's order.
    const QStringList& accessControl() const;
    void setAccessControl(QStringList value)
    {
        m_accessControl = std::move(value);
        m_accessControlUnread = false;
    }

    // A ResourceType value: 1 standard desktop icon, 2 standard remote-app
    // icon, 3 ICO data, 16..256 PNG data of that size, 0 none.
    qint16 iconType() const { return m_iconType; }
    void setIconType(qint16 value);
    // The raw image bytes, kept as the server sent them.
    const std::string& iconData() const { return m_iconData; }
    void setIconData(std::string value);
    // The icon's picture (resourceIconImage of QResourceIcon.h), decoded from
    // the data on each call: an icon the decoder refuses (too large) is the
    // standard picture of the resource's kind; a null image for data that
    // cannot be read and for types without a picture.
    QImage iconImage() const;
    // The data was refused before decoding (too large for an icon).
    bool iconRefused() const;
    // The picture as the resource list shows it (resourceListPixmap of
    // QResourceIcon.h), made once for the icon and the pixel ratio and kept:
    // the list's paints only hand it out. A new type or data drops it.
    QPixmap iconPixmap(qreal devicePixelRatio) const;

private:
    // fromThrift, the icon's bytes taken from `iconBytes` (the record's) when
    // given.
    static QResourceDataPtr fromThrift(const veltrano::thrift::rdwebaccess::Resource& record, std::string* iconBytes);
    static QList<QResourceDataPtr> withIconBudget(QList<QResourceDataPtr> resources);

    qint16 m_iconType = 1;
    std::string m_iconData;
    // What was made of the icon, valid while m_iconChecked (the refusal) and
    // for m_iconPixmapRatio (the list's picture).
    mutable bool m_iconChecked = false;
    mutable bool m_iconRefused = false;
    // Made only when the list shows the resource: a conversion, on whatever
    // thread, makes no picture object.
    mutable std::optional<QPixmap> m_iconPixmap;
    mutable qreal m_iconPixmapRatio = 0;
    // The decoding budget of the reply the resource came with (shared by
    // the resources of one list; none for a single resource), and whether
    // this icon's decoding was counted against it.
    QSharedPointer<IconDecodeBudget> m_iconBudget;
    mutable bool m_iconCharged = false;
    void dropIconPictures();
    bool sameAccessControl(const QResourceData& other) const;

    // Set once the administrator picked a new icon file, and on a copy of a
    // resource; only then is the icon sent back.
    QV_FIELD(bool, iconChanged, setIconChanged) = false;

    QV_FIELD(qint16, connectionType, setConnectionType) = 6;
    QV_FIELD(quint8, networkautodetect, setNetworkautodetect) = 1;
    QV_FIELD(quint8, disableWallpaper, setDisableWallpaper) = 0;
    QV_FIELD(quint8, allowFontSmoothing, setAllowFontSmoothing) = 1;
    QV_FIELD(quint8, allowDesktopComposition, setAllowDesktopComposition) = 1;
    QV_FIELD(quint8, disableFullWindowDrag, setDisableFullWindowDrag) = 0;
    QV_FIELD(quint8, disableMenuAnims, setDisableMenuAnims) = 0;
    QV_FIELD(quint8, disableThemes, setDisableThemes) = 0;
    QV_FIELD(quint8, autoreconnectionEnabled, setAutoreconnectionEnabled) = 1;
    QV_FIELD(quint8, bitmapcachepersistenable, setBitmapcachepersistenable) = 1;
    QV_FIELD(qint32, desktopwidth, setDesktopwidth) = 800;
    QV_FIELD(qint32, desktopheight, setDesktopheight) = 600;
    QV_FIELD(qint16, screenModeId, setScreenModeId) = 2;
    QV_FIELD(qint16, sessionBpp, setSessionBpp) = 32;
    QV_FIELD(quint8, useMultimon, setUseMultimon) = 0;
    QV_FIELD(quint8, spanMonitors, setSpanMonitors) = 0;
    QV_FIELD(quint8, displayconnectionbar, setDisplayconnectionbar) = 1;
    QV_FIELD(qint16, audiomode, setAudiomode) = 0;
    QV_FIELD(qint16, audiocapturemode, setAudiocapturemode) = 0;
    QV_FIELD(qint16, keyboardhook, setKeyboardhook) = 2;
    QV_FIELD(qint16, authenticationLevel, setAuthenticationLevel) = 2;

    // Whether the server sent the optional fields; servers that do not know
    // them send none, and the dialogs hide the matching options.
    QV_FIELD(bool, redirectWebAuthnIsSet, setRedirectWebAuthnIsSet) = false;
    QV_FIELD(bool, redirectLocationIsSet, setRedirectLocationIsSet) = false;
    QV_FIELD(bool, camerasToRedirectIsSet, setCamerasToRedirectIsSet) = false;

    // The texts above, kept as the wire gave them until each is first read
    // (a load of thousands of resources converts what a page shows), shared
    // by the resource's copies; a save sends an untouched text back as the
    // bytes it came as.
    enum Text {
        IdText,
        TitleText,
        FolderText,
        DevicesText,
        DrivesText,
        CamerasText,
        ServerText,
        GatewayText,
        CustomSettingsText,
        WorkingDirectoryText,
        CommandLineText,
        ProgramText,
        TextCount
    };
    // The texts above, then the entries of the access control.
    QSharedWireTexts<TextCount> m_texts;
    // Made of the block's entries at the first read.
    mutable QStringList m_accessControl;
    mutable bool m_accessControlUnread = false;

public:
    // Devices and drives "*" (all), every other text null.
    QResourceData();
    virtual ~QResourceData() = default;
    QResourceData(const QResourceData&) = default;
    QResourceData& operator=(const QResourceData&) = default;

    // Every field but iconChanged and the three *IsSet flags; accessControl in
    // order.
    bool operator==(const QResourceData& other) const;
    bool operator!=(const QResourceData& other) const { return !(*this == other); }

    static QResourceDataPtr fromThrift(const veltrano::thrift::rdwebaccess::Resource& record);
    static veltrano::thrift::rdwebaccess::Resource toThrift(const QResourceDataPtr& resource);
    static QList<QResourceDataPtr> fromThriftList(const std::vector<veltrano::thrift::rdwebaccess::Resource>& list);
    // The same for records that go once converted (a load's answer): each
    // icon's bytes are moved out of its record, which is left without them,
    // instead of copied.
    static QList<QResourceDataPtr> fromThriftListTakingIcons(std::vector<veltrano::thrift::rdwebaccess::Resource>& list);
    static std::vector<veltrano::thrift::rdwebaccess::Resource> toThriftList(const QList<QResourceDataPtr>& list);
};

// The resource's icon as the list shows it (QResourceData::iconPixmap, made
// once per icon and pixel ratio), or an invalid QVariant for an icon type
// without a picture. Unreadable data gives an empty pixmap.
QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio);

} // namespace veltrano::data::rdwebaccess

Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QResourceDataPtr)
