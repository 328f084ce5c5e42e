/*
 * Converts web-feed resources between their Thrift records and shared Qt objects, and puts off the
 * costly parts until they are asked for. fromThrift stores the texts and access entries in one
 * block and the icon as raw bytes; accessControl and iconPixmap make a list and a picture of them
 * on first use and keep the result. These caches are mutable members filled by const methods, so a
 * setter has to drop or replace what it makes stale. toThrift reads the same state back, sending
 * unread access entries as their original bytes and the icon only when it is marked as changed.
 */
#include "webaccess/QResourceData.h"

#include "webaccess_types.h"

#include "KmqQuorvaneEnumValue.h"

#include "webaccess/QResourceIcon.h"

#include <cstring>

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::Resource;

QResourceData::QResourceData()
{
    m_texts.set(DevicesText, QStringLiteral("*"));
    m_texts.set(DrivesText, QStringLiteral("*"));
}

// Builds the list from the block entries that follow the fixed texts. TextCount is 12, so a block
// of 15 holds three entries, at 12 to 14. Once the flag is cleared, the block's entries are out of
// use and m_accessControl alone counts.
const QStringList& QResourceData::accessControl() const
{
    if (m_accessControlUnread) {
        const WireTextBlock& block = m_texts.block();
        QStringList entries;
        entries.reserve(int(block.size()) - TextCount);
        for (std::size_t i = TextCount; i < block.size(); ++i)
            entries.append(block.text(i));
        m_accessControl = std::move(entries);
        m_accessControlUnread = false;
    }
    return m_accessControl;
}

// The shortcut needs both sides unread, since setAccessControl replaces the list and leaves the
// block as it was. Otherwise the lists are compared in order, which converts any side still
// unread.
bool QResourceData::sameAccessControl(const QResourceData& o) const
{
    // Copies of one load's resource, neither read, hold the same entries.
    if (m_accessControlUnread && o.m_accessControlUnread && m_texts.block().sameBlock(o.m_texts.block()))
        return true;
    return accessControl() == o.accessControl();
}

// Switches are compared as stored, so 1 and a mixed 2 differ although both are sent as true. The
// picture caches and the decoding budget take no part.
bool QResourceData::operator==(const QResourceData& o) const
{
    for (int text = 0; text < TextCount; ++text) {
        if (!m_texts.same(text, o.m_texts))
            return false;
    }
    return m_type == o.m_type
        && m_redirect_clipboard == o.m_redirect_clipboard && m_redirect_printers == o.m_redirect_printers
        && m_redirect_comports == o.m_redirect_comports && m_redirect_smartcards == o.m_redirect_smartcards
        && m_redirectWebAuthn == o.m_redirectWebAuthn && m_redirectLocation == o.m_redirectLocation
        && sameAccessControl(o) && m_lastUpdated == o.m_lastUpdated && m_iconType == o.m_iconType
        && m_iconData == o.m_iconData && m_connectionType == o.m_connectionType
        && m_networkautodetect == o.m_networkautodetect && m_disableWallpaper == o.m_disableWallpaper
        && m_allowFontSmoothing == o.m_allowFontSmoothing
        && m_allowDesktopComposition == o.m_allowDesktopComposition
        && m_disableFullWindowDrag == o.m_disableFullWindowDrag && m_disableMenuAnims == o.m_disableMenuAnims
        && m_disableThemes == o.m_disableThemes && m_autoreconnectionEnabled == o.m_autoreconnectionEnabled
        && m_bitmapcachepersistenable == o.m_bitmapcachepersistenable && m_desktopwidth == o.m_desktopwidth
        && m_desktopheight == o.m_desktopheight && m_screenModeId == o.m_screenModeId
        && m_sessionBpp == o.m_sessionBpp && m_useMultimon == o.m_useMultimon
        && m_spanMonitors == o.m_spanMonitors && m_displayconnectionbar == o.m_displayconnectionbar
        && m_audiomode == o.m_audiomode && m_audiocapturemode == o.m_audiocapturemode
        && m_keyboardhook == o.m_keyboardhook && m_authenticationLevel == o.m_authenticationLevel;
}

// Type and data together make the picture, so either setter drops what was made of them. Neither
// marks the icon as changed: without setIconChanged(true), toThrift does not send the new icon.
void QResourceData::setIconType(qint16 value)
{
    m_iconType = value;
    dropIconPictures();
}

void QResourceData::setIconData(std::string value)
{
    m_iconData = std::move(value);
    dropIconPictures();
}

void QResourceData::dropIconPictures()
{
    // Clearing the charge lets the decoding of the new icon count against the budget again.
    // m_iconRefused can stay, as it is set anew before it is next read.
    m_iconChecked = false;
    m_iconCharged = false;
    m_iconPixmap.reset();
    m_iconPixmapRatio = 0;
}

QImage QResourceData::iconImage() const
{
    // Counted once against the reply's budget; the picture made then is kept.
    IconDecodeBudget* budget = m_iconCharged ? nullptr : m_iconBudget.data();
    const ResourceIconImage decoded = resourceIconImage(m_iconType, m_iconData, budget);
    // A refused icon stays uncharged, so a later call offers the budget again; a resource without
    // a budget never sets the flag.
    if (budget && !decoded.refused)
        m_iconCharged = true;
    // Kept for iconRefused, which then answers without looking at the data again.
    m_iconRefused = decoded.refused;
    m_iconChecked = true;
    return m_iconRefused ? standardResourceIcon(m_type != 0) : decoded.image;
}

bool QResourceData::iconRefused() const
{
    if (!m_iconChecked) {
        // Asked before any decoding, this goes by the type and data alone and is given no budget.
        m_iconRefused = resourceIconRefused(m_iconType, m_iconData);
        m_iconChecked = true;
    }
    return m_iconRefused;
}

QPixmap QResourceData::iconPixmap(qreal devicePixelRatio) const
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Only the last ratio's pixmap is kept, so screens at 1.0 and 2.0 asking in turn remake it
    // each time; the repeated decoding is not counted again once charged. The optional tells "not
    // made yet" from a null pixmap, so unreadable data is not decoded at every paint.
    if (!m_iconPixmap || m_iconPixmapRatio != ratio) {
        m_iconPixmap = resourceListPixmap(iconImage(), ratio);
        m_iconPixmapRatio = ratio;
    }
    return *m_iconPixmap;
}

namespace {

// The icon type as the server sent it (any number), narrowed to 16 bits.
qint16 wireIconType(const veltrano::thrift::common::Icon& icon)
{
    // Higher bits are lost: 65537 comes out as 1.
    return static_cast<qint16>(apache::thrift::protocol::storedEnumValue(icon.iconType));
}

} // namespace

QResourceDataPtr QResourceData::fromThrift(const Resource& r)
{
    // The record is const and keeps its icon, so the bytes are copied; no budget is attached here.
    return fromThrift(r, nullptr);
}

QResourceDataPtr QResourceData::fromThrift(const Resource& r, std::string* iconBytes)
{
    // The pointers given to setWire below must follow the order of the Text enum, since each text
    // is later fetched by its enum value: the title comes second because TitleText is 1.
    auto d = QResourceDataPtr::create();
    // The texts stay as the wire gave them until first read; an optional
    // one the server did not send stays null.
    d->m_texts.setWire({&r.id, &r.title, &r.folder, &r.devicestoredirect, &r.drivestoredirect,
                        r.__isset.camerasToRedirect ? &r.camerasToRedirect : nullptr, &r.serverID, &r.gatewayID,
                        &r.customSettings, &r.shellWorkingDirectory, &r.remoteApplicationCmdLine,
                        &r.remoteApplicationProgram},
                       &r.accessControl);
    // Makes accessControl() build the list from the block instead of returning the still empty
    // one.
    d->m_accessControlUnread = true;
    d->m_type = r.type;

    d->m_redirect_clipboard = r.redirect_clipboard;
    d->m_redirect_comports = r.redirect_comports;
    d->m_redirect_printers = r.redirect_printers;
    d->m_redirect_smartcards = r.redirect_smartcards;
    d->m_lastUpdated = r.lastUpdated;

    d->m_iconType = wireIconType(r.icon);
    if (iconBytes)
        d->m_iconData.swap(*iconBytes);
    else
        d->m_iconData = r.icon.data;
    d->m_iconChanged = false;
    // Decoded once, when first shown: a view draws only the rows it shows,
    // and a load of many thousand resources decodes none.

    d->m_connectionType = r.connectionType;
    d->m_networkautodetect = r.networkautodetect;
    d->m_disableWallpaper = r.disableWallpaper;
    d->m_allowFontSmoothing = r.allowFontSmoothing;
    d->m_allowDesktopComposition = r.allowDesktopComposition;
    d->m_disableFullWindowDrag = r.disableFullWindowDrag;
    d->m_disableMenuAnims = r.disableMenuAnims;
    d->m_disableThemes = r.disableThemes;
    d->m_autoreconnectionEnabled = r.autoreconnectionEnabled;
    d->m_bitmapcachepersistenable = r.bitmapcachepersistenable;
    d->m_desktopwidth = r.desktopwidth;
    d->m_desktopheight = r.desktopheight;
    d->m_screenModeId = r.screenModeId;
    d->m_sessionBpp = r.sessionBpp;
    d->m_useMultimon = r.useMultimon;
    d->m_spanMonitors = r.spanMonitors;
    d->m_displayconnectionbar = r.displayconnectionbar;
    d->m_audiomode = r.audiomode;
    d->m_audiocapturemode = r.audiocapturemode;
    d->m_keyboardhook = r.keyboardhook;
    d->m_authenticationLevel = r.authenticationLevel;

    d->m_redirectWebAuthnIsSet = r.__isset.redirectWebAuthn;
    // A field the server left out keeps its default, 1 for WebAuthn and 0 for location, and
    // toThrift then sends true and false for them.
    if (r.__isset.redirectWebAuthn)
        d->m_redirectWebAuthn = r.redirectWebAuthn;
    d->m_redirectLocationIsSet = r.__isset.redirectLocation;
    if (r.__isset.redirectLocation)
        d->m_redirectLocation = r.redirectLocation;
    d->m_camerasToRedirectIsSet = r.__isset.camerasToRedirect;
    return d;
}

Resource QResourceData::toThrift(const QResourceDataPtr& d)
{
    Resource r;
    r.__set_id(d->m_texts.wire(IdText));
    r.__set_title(d->m_texts.wire(TitleText));
    r.__set_folder(d->m_texts.wire(FolderText));
    r.__set_type(d->m_type);

    r.__set_redirect_clipboard(d->m_redirect_clipboard != 0);
    r.__set_redirect_printers(d->m_redirect_printers != 0);
    r.__set_redirect_comports(d->m_redirect_comports != 0);
    r.__set_redirect_smartcards(d->m_redirect_smartcards != 0);
    // The optional fields always travel; the *IsSet flags serve the dialogs.
    r.__set_redirectWebAuthn(d->m_redirectWebAuthn != 0);
    r.__set_redirectLocation(d->m_redirectLocation != 0);

    r.__set_devicestoredirect(d->m_texts.wire(DevicesText));
    r.__set_drivestoredirect(d->m_texts.wire(DrivesText));
    r.__set_camerasToRedirect(d->m_texts.wire(CamerasText));
    r.__set_serverID(d->m_texts.wire(ServerText));
    r.__set_gatewayID(d->m_texts.wire(GatewayText));
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_customSettings(d->m_texts.wire(CustomSettingsText));
    if (d->m_accessControlUnread) {
        // Entries nobody read go back as the bytes they came as.
        const WireTextBlock& block = d->m_texts.block();
        std::vector<std::string> entries;
        // The unsigned subtraction relies on the block holding all the fixed texts; the unread
        // flag is raised only after setWire has filled it.
        entries.reserve(block.size() - TextCount);
        for (std::size_t i = TextCount; i < block.size(); ++i)
            entries.push_back(block.wire(i));
        r.__set_accessControl(std::move(entries));
    } else {
        // An object never loaded from a record also comes this way: its flag starts false and its
        // list empty, so the block is not consulted for entries.
        r.__set_accessControl(toStdStringVector(d->m_accessControl));
    }
    r.__set_shellWorkingDirectory(d->m_texts.wire(WorkingDirectoryText));
    r.__set_remoteApplicationCmdLine(d->m_texts.wire(CommandLineText));
    r.__set_remoteApplicationProgram(d->m_texts.wire(ProgramText));

    // An icon travels, with its own kind, only when it is to be stored anew
    // (a picked file, a copy keeping its original's); type 0 with no data
    // leaves the server's icon as it is.
    veltrano::thrift::common::Icon icon;
    if (d->m_iconChanged) {
        icon.__set_iconType(static_cast<veltrano::thrift::common::ResourceType::type>(d->m_iconType));
        icon.__set_data(d->m_iconData);
    } else {
        icon.__set_iconType(veltrano::thrift::common::ResourceType::TYPE_NONE);
        icon.__set_data(std::string());
    }
    r.__set_icon(icon);

    r.__set_connectionType(d->m_connectionType);
    r.__set_networkautodetect(d->m_networkautodetect != 0);
    r.__set_disableWallpaper(d->m_disableWallpaper != 0);
    r.__set_allowFontSmoothing(d->m_allowFontSmoothing != 0);
    r.__set_allowDesktopComposition(d->m_allowDesktopComposition != 0);
    r.__set_disableFullWindowDrag(d->m_disableFullWindowDrag != 0);
    r.__set_disableMenuAnims(d->m_disableMenuAnims != 0);
    r.__set_disableThemes(d->m_disableThemes != 0);
    r.__set_autoreconnectionEnabled(d->m_autoreconnectionEnabled != 0);
    r.__set_bitmapcachepersistenable(d->m_bitmapcachepersistenable != 0);
    r.__set_desktopwidth(d->m_desktopwidth);
    r.__set_desktopheight(d->m_desktopheight);
    r.__set_screenModeId(d->m_screenModeId);
    r.__set_sessionBpp(d->m_sessionBpp);
    r.__set_useMultimon(d->m_useMultimon != 0);
    r.__set_spanMonitors(d->m_spanMonitors != 0);
    r.__set_displayconnectionbar(d->m_displayconnectionbar != 0);
    r.__set_audiomode(d->m_audiomode);
    r.__set_audiocapturemode(d->m_audiocapturemode);
    r.__set_keyboardhook(d->m_keyboardhook);
    r.__set_authenticationLevel(d->m_authenticationLevel);
    return r;
}

QList<QResourceDataPtr> QResourceData::fromThriftList(const std::vector<Resource>& list)
{
    return withIconBudget(convertFromThriftList<QResourceData>(list));
}

QList<QResourceDataPtr> QResourceData::fromThriftListTakingIcons(std::vector<Resource>& list)
{
    // The lambda needs a writable record to empty its icon, and as code of a member function it
    // may call the private overload.
    return withIconBudget(convertRecordsWith<QResourceData>(
        list, [](Resource& record) { return fromThrift(record, &record.icon.data); }));
}

QList<QResourceDataPtr> QResourceData::withIconBudget(QList<QResourceDataPtr> resources)
{
    // The icons of one reply share one decoding budget.
    const auto budget = QSharedPointer<IconDecodeBudget>::create();
    // The budget lives as long as the last resource, or copy of one, that points to it. qAsConst
    // keeps the loop from detaching the list; the objects behind the pointers are still written.
    for (const QResourceDataPtr& resource : qAsConst(resources))
        resource->m_iconBudget = budget;
    return resources;
}

std::vector<Resource> QResourceData::toThriftList(const QList<QResourceDataPtr>& list)
{
    return convertToThriftList<QResourceData>(list);
}

QVariant resourceIconPixmap(const QResourceData& resource, qreal devicePixelRatio)
{
    // Tested first so that a type without a picture makes no pixmap and leaves the cache
    // untouched.
    if (!hasIconPicture(resource.iconType()))
        return QVariant();
    return resource.iconPixmap(devicePixelRatio);
}

} // namespace veltrano::data::rdwebaccess
