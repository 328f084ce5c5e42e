#pragma once

// One standard RDP setting of the web-access server (a named connection-file
// setting with a text or a number value), and the text form in which a
// resource carries further settings of the same shape.

#include "QDataKit.h"

#include <QMetaType>
#include <QSharedPointer>

namespace veltrano::thrift::rdwebaccess {
class StdSettings;
} // namespace veltrano::thrift::rdwebaccess

namespace veltrano::data::rdwebaccess {

class QStandardSettingsData;
using QStandardSettingsDataPtr = QSharedPointer<QStandardSettingsData>;

class QStandardSettingsData {
    // 0: a number setting (intdata); any other value: a text setting
    // (stringdata). The console writes 1.
    // The wire's 16 bits, kept whole.
    QV_FIELD(qint16, type, setType) = 0;
    QV_FIELD(QString, name, setName);
    QV_FIELD(QString, stringdata, setStringdata);
    QV_FIELD(qint32, intdata, setIntdata) = 0;
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    QStandardSettingsData() = default;
    virtual ~QStandardSettingsData() = default;
    QStandardSettingsData(const QStandardSettingsData&) = default;
    QStandardSettingsData& operator=(const QStandardSettingsData&) = default;

    // All five fields, the unused value field included.
    bool operator==(const QStandardSettingsData& other) const;
    bool operator!=(const QStandardSettingsData& other) const { return !(*this == other); }

    static QStandardSettingsDataPtr fromThrift(const veltrano::thrift::rdwebaccess::StdSettings& record);
    static veltrano::thrift::rdwebaccess::StdSettings toThrift(const QStandardSettingsDataPtr& setting);
    static QList<QStandardSettingsDataPtr> fromThriftList(
        const std::vector<veltrano::thrift::rdwebaccess::StdSettings>& list);
    static std::vector<veltrano::thrift::rdwebaccess::StdSettings> toThriftList(
        const QList<QStandardSettingsDataPtr>& list);

    // The text form: every setting as "name:s:text;" or "name:i:number;", in
    // list order, on one line. Settings marked deleted (lastUpdated below 0)
    // are left out. Nothing is escaped: a name must not hold ":" or ";", a
    // text value must not hold ";".
    static QString toCustomSettings(const QList<QStandardSettingsDataPtr>& settings);

    // Reads the text form back. A part is split at its first two ":" only, so
    // a text value may itself hold ":" (a host with a port, a path). Parts
    // that are no setting (fewer than two ":", a kind other than "s" or "i",
    // a number that is no 32-bit decimal) are skipped; lastUpdated is 0.
    // An editor keeps them with customSettingsParts and editedCustomSettings.
    static QList<QStandardSettingsDataPtr> fromCustomSettings(const QString& text);

    // One part of the text form between two ";": its text as stored and the
    // setting read from it, null for a part that is no setting.
    struct CustomSettingsPart {
        QString text;
        QStandardSettingsDataPtr setting;
    };
    // Every part of the text form in order, readable or not (the empty part
    // after a last ";" included).
    static QList<CustomSettingsPart> customSettingsParts(const QString& text);

    // The text form after an edit of the readable settings of `parts`.
    // `given` holds the objects the editor was given, one per readable part
    // in order (copies of the parts' settings); `edited` what the editor
    // gave back: the given objects it kept (possibly changed) and new ones.
    // Parts that are no setting stay as stored and in place; a kept setting
    // equal to its part's keeps the text as stored, a changed one is written
    // anew where it stood, a dropped one goes; new settings follow the last
    // part, and the text then ends with ";".
    static QString editedCustomSettings(const QList<CustomSettingsPart>& parts,
                                        const QList<QStandardSettingsDataPtr>& given,
                                        const QList<QStandardSettingsDataPtr>& edited);
};

} // namespace veltrano::data::rdwebaccess

Q_DECLARE_METATYPE(veltrano::data::rdwebaccess::QStandardSettingsDataPtr)
