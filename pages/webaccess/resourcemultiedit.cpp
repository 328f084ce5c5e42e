/*
 * Folds several resources into one edit object and later spreads the accepted edit object back
 * over them. Tables of getter and setter pairs drive both directions, so the merge and the
 * write-back treat the same fields, each table with its own marker. Type, icon and access list are
 * handled by hand because their rules differ. The edit object has to start as a copy of the first
 * resource and go through the merge before the dialog, since the write-back takes each value that
 * is not a marker as meant for all resources.
 */
#include "resourcemultiedit.h"

namespace veltrano::gui::webaccess {

using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataPtr;
namespace markers = veltrano::gui::rdwebaccess;

namespace {

// One field of the resource: how to read it and how to write it.
template <typename T>
struct Field {
    T (*get)(const QResourceData&);
    void (*set)(QResourceData&, T);
};

// The lambdas capture nothing, which lets them convert to the plain function pointers in Field.
// Type has to match the table's element type, as it also fixes the type in which values are
// compared with the marker.
#define QV_RESOURCE_FIELD(Type, getter, setter)                                   \
    Field<Type>                                                                   \
    {                                                                             \
        [](const QResourceData& r) -> Type { return r.getter(); },                \
        [](QResourceData& r, Type v) { r.setter(std::move(v)); }                  \
    }

// A row here is enough to have a text field both merged and written back. A field in no table, and
// not handled by hand below, keeps each resource's own value.
const Field<QString> kTextFields[] = {
    QV_RESOURCE_FIELD(QString, title, setTitle),
    QV_RESOURCE_FIELD(QString, folder, setFolder),
    QV_RESOURCE_FIELD(QString, devicestoredirect, setDevicestoredirect),
    QV_RESOURCE_FIELD(QString, drivestoredirect, setDrivestoredirect),
    QV_RESOURCE_FIELD(QString, camerasToRedirect, setCamerasToRedirect),
    QV_RESOURCE_FIELD(QString, serverID, setServerID),
    QV_RESOURCE_FIELD(QString, gatewayID, setGatewayID),
    QV_RESOURCE_FIELD(QString, customSettings, setCustomSettings),
    QV_RESOURCE_FIELD(QString, shellWorkingDirectory, setShellWorkingDirectory),
    QV_RESOURCE_FIELD(QString, remoteApplicationCmdLine, setRemoteApplicationCmdLine),
    QV_RESOURCE_FIELD(QString, remoteApplicationProgram, setRemoteApplicationProgram),
};

const Field<qint16> kOptionFields[] = {
    QV_RESOURCE_FIELD(qint16, connectionType, setConnectionType),
    QV_RESOURCE_FIELD(qint16, screenModeId, setScreenModeId),
    QV_RESOURCE_FIELD(qint16, sessionBpp, setSessionBpp),
    QV_RESOURCE_FIELD(qint16, audiomode, setAudiomode),
    QV_RESOURCE_FIELD(qint16, audiocapturemode, setAudiocapturemode),
    QV_RESOURCE_FIELD(qint16, keyboardhook, setKeyboardhook),
    QV_RESOURCE_FIELD(qint16, authenticationLevel, setAuthenticationLevel),
};

// Width and height are merged separately: 1024 x 768 and 1280 x 768 give 65535 x 768, so one of
// the two can be at its marker while the other holds a real size.
const Field<qint32> kSizeFields[] = {
    QV_RESOURCE_FIELD(qint32, desktopwidth, setDesktopwidth),
    QV_RESOURCE_FIELD(qint32, desktopheight, setDesktopheight),
};

const Field<quint8> kFlagFields[] = {
    QV_RESOURCE_FIELD(quint8, networkautodetect, setNetworkautodetect),
    QV_RESOURCE_FIELD(quint8, allowDesktopComposition, setAllowDesktopComposition),
    QV_RESOURCE_FIELD(quint8, allowFontSmoothing, setAllowFontSmoothing),
    QV_RESOURCE_FIELD(quint8, disableFullWindowDrag, setDisableFullWindowDrag),
    QV_RESOURCE_FIELD(quint8, disableMenuAnims, setDisableMenuAnims),
    QV_RESOURCE_FIELD(quint8, disableThemes, setDisableThemes),
    QV_RESOURCE_FIELD(quint8, disableWallpaper, setDisableWallpaper),
    QV_RESOURCE_FIELD(quint8, autoreconnectionEnabled, setAutoreconnectionEnabled),
    QV_RESOURCE_FIELD(quint8, bitmapcachepersistenable, setBitmapcachepersistenable),
    QV_RESOURCE_FIELD(quint8, useMultimon, setUseMultimon),
    QV_RESOURCE_FIELD(quint8, spanMonitors, setSpanMonitors),
    QV_RESOURCE_FIELD(quint8, displayconnectionbar, setDisplayconnectionbar),
    QV_RESOURCE_FIELD(quint8, redirect_clipboard, setRedirect_clipboard),
    QV_RESOURCE_FIELD(quint8, redirect_comports, setRedirect_comports),
    QV_RESOURCE_FIELD(quint8, redirect_printers, setRedirect_printers),
    QV_RESOURCE_FIELD(quint8, redirect_smartcards, setRedirect_smartcards),
    QV_RESOURCE_FIELD(quint8, redirectWebAuthn, setRedirectWebAuthn),
    QV_RESOURCE_FIELD(quint8, redirectLocation, setRedirectLocation),
};

#undef QV_RESOURCE_FIELD

// Lowers the field of `edit` to `marker` when any resource holds another
// value.
template <typename T>
void mergeField(QResourceData& edit, const QList<QResourceDataPtr>& resources, const Field<T>& field, T marker)
{
    // The value is read once, before the marker can replace it, and the first resource that
    // differs settles the field. With sessionBpp 32, 32 and 16 the third one sets it to -1.
    const T value = field.get(edit);
    for (const QResourceDataPtr& resource : resources) {
        if (resource && field.get(*resource) != value) {
            field.set(edit, marker);
            return;
        }
    }
}

// Writes the value into every resource (marking each) or, with onlyDiffering,
// into those that hold another value.
template <typename T>
void writeField(const QList<QResourceDataPtr>& resources, const Field<T>& field, const T& value, bool onlyDiffering)
{
    for (const QResourceDataPtr& resource : resources) {
        // With onlyDiffering, a flag of 1 written to resources holding 1, 0 and 1 changes and
        // marks the second alone. Without it all three are written and marked, even where the
        // value was already the same.
        if (!resource || (onlyDiffering && field.get(*resource) == value))
            continue;
        field.set(*resource, value);
        resource->setLastUpdated(0);
    }
}

QStringList withoutMarker(const QStringList& list)
{
    QStringList result;
    for (const QString& entry : list) {
        if (entry != markers::differentOptions())
            result.append(entry);
    }
    return result;
}

bool containsIgnoringCase(const QStringList& list, const QString& entry)
{
    return list.contains(entry, Qt::CaseInsensitive);
}

} // namespace

void rdwaMergeResourcesForEdit(QResourceData& edit, const QList<QResourceDataPtr>& resources)
{
    if (resources.size() < 2)
        return;

    // The edit object is a copy of entry 0, so comparing starts at entry 1.
    for (int i = 1; i < resources.size(); ++i) {
        if (resources.at(i) && resources.at(i)->type() != edit.type()) {
            edit.setType(markers::kDifferentType);
            break;
        }
    }
    for (const Field<QString>& field : kTextFields)
        mergeField(edit, resources, field, markers::differentOptions());

    for (int i = 1; i < resources.size(); ++i) {
        if (resources.at(i) && resources.at(i)->iconType() != edit.iconType()) {
            edit.setIconType(markers::kDifferentIconType);
            break;
        }
    }
    // Equal icon types can still carry different images, so the bytes are compared as well.
    // Differing bytes put both icon fields at their markers, while differing types with equal
    // bytes mark the type alone.
    for (int i = 1; i < resources.size(); ++i) {
        // std::string compares length, then bytes.
        if (resources.at(i) && resources.at(i)->iconData() != edit.iconData()) {
            edit.setIconData(markers::differentIconData());
            edit.setIconType(markers::kDifferentIconType);
            break;
        }
    }
    // Whether a new icon was chosen is decided in the editor, for all of them.
    edit.setIconChanged(false);

    for (const Field<qint16>& field : kOptionFields)
        mergeField(edit, resources, field, markers::kDifferentOption);
    for (const Field<qint32>& field : kSizeFields)
        mergeField(edit, resources, field, markers::kDifferentSize);
    for (const Field<quint8>& field : kFlagFields)
        mergeField(edit, resources, field, markers::kDifferentFlag);

    for (int i = 1; i < resources.size(); ++i) {
        // The order of the entries counts here: the lists A, B and B, A are treated as different.
        if (resources.at(i) && resources.at(i)->accessControl() != edit.accessControl()) {
            edit.setAccessControl(QStringList{markers::differentOptions()});
            break;
        }
    }
}

void rdwaApplyResourceMultiEdit(const QResourceData& edit, const QList<QResourceDataPtr>& resources)
{
    if (edit.type() != markers::kDifferentType) {
        for (const QResourceDataPtr& resource : resources) {
            if (resource && resource->type() != edit.type()) {
                resource->setType(edit.type());
                resource->setLastUpdated(0);
            }
        }
    }

    for (const Field<QString>& field : kTextFields) {
        const QString value = field.get(edit);
        // An empty text is not the marker, so a field the administrator cleared is cleared in
        // every resource.
        if (value != markers::differentOptions())
            writeField(resources, field, value, false);
    }

    if (edit.iconType() != markers::kDifferentIconType) {
        for (const QResourceDataPtr& resource : resources) {
            if (resource && resource->iconType() != edit.iconType()) {
                resource->setIconType(edit.iconType());
                resource->setLastUpdated(0);
            }
        }
    }
    if (edit.iconChanged()) {
        for (const QResourceDataPtr& resource : resources) {
            if (resource && !resource->iconChanged()) {
                resource->setIconChanged(true);
                resource->setLastUpdated(0);
            }
        }
    }
    if (edit.iconData() != markers::differentIconData()) {
        for (const QResourceDataPtr& resource : resources) {
            if (!resource)
                continue;
            // Written without a comparison, so each resource is marked even when its icon bytes
            // were the same.
            resource->setIconData(edit.iconData());
            resource->setLastUpdated(0);
        }
    }

    for (const Field<qint16>& field : kOptionFields) {
        const qint16 value = field.get(edit);
        if (value != markers::kDifferentOption)
            writeField(resources, field, value, false);
    }
    for (const Field<qint32>& field : kSizeFields) {
        const qint32 value = field.get(edit);
        if (value != markers::kDifferentSize)
            writeField(resources, field, value, false);
    }
    for (const Field<quint8>& field : kFlagFields) {
        const quint8 value = field.get(edit);
        if (value != markers::kDifferentFlag)
            writeField(resources, field, value, true);
    }

    const QStringList& access = edit.accessControl();
    // The marker on its own means the access list was left alone, so no resource's list is
    // touched.
    if (access == QStringList{markers::differentOptions()})
        return;
    const QStringList entries = withoutMarker(access);
    if (access.contains(markers::differentOptions())) {
        // The marker stands for each resource's own entries: the others are
        // added in front of them, as the editor adds them.
        for (const QResourceDataPtr& resource : resources) {
            if (!resource)
                continue;
            QStringList list = resource->accessControl();
            // Going backwards while prepending keeps the order of the new entries: X, Y added to a
            // list holding A gives Y, A and then X, Y, A. An entry the resource already has, in
            // whatever case, stays where it is and is not added twice.
            for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
                if (!containsIgnoringCase(list, *it))
                    list.prepend(*it);
            }
            // A resource that already had all the entries is not marked.
            if (list != resource->accessControl()) {
                resource->setAccessControl(list);
                resource->setLastUpdated(0);
            }
        }
        return;
    }
    for (const QResourceDataPtr& resource : resources) {
        // Without the marker the list is final: entries missing from it are removed from each
        // resource, and an empty list empties them all. The comparison is exact, so a change of
        // case or order alone is written too.
        if (resource && resource->accessControl() != entries) {
            resource->setAccessControl(entries);
            resource->setLastUpdated(0);
        }
    }
}

} // namespace veltrano::gui::webaccess
