/*
 * Converts standard settings between three forms: the value object, the Thrift record and the
 * one-line text form. For an edit, customSettingsParts splits the text into parts, the editor
 * works on copies of the readable settings, and editedCustomSettings merges the outcome back into
 * the same parts. Unreadable parts survive only on that path; fromCustomSettings drops them. The
 * type decides throughout which of the two value fields is written as text.
 */
#include "webaccess/QStandardSettingsData.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::StdSettings;

bool QStandardSettingsData::operator==(const QStandardSettingsData& o) const
{
    // The marker counts as well, so a setting marked deleted differs from the same setting
    // unmarked.
    return m_intdata == o.m_intdata && m_lastUpdated == o.m_lastUpdated && m_name == o.m_name
        && m_stringdata == o.m_stringdata && m_type == o.m_type;
}

QStandardSettingsDataPtr QStandardSettingsData::fromThrift(const StdSettings& r)
{
    // The optional values are read whether sent or not: one not sent holds
    // the record's default (0, empty).
    auto d = QStandardSettingsDataPtr::create();
    d->m_intdata = r.intdata;
    d->m_lastUpdated = r.lastUpdated;
    d->m_name = fromWireText(r.name);
    d->m_stringdata = fromWireText(r.stringdata);
    d->m_type = r.type;
    return d;
}

StdSettings QStandardSettingsData::toThrift(const QStandardSettingsDataPtr& d)
{
    StdSettings r;
    // Besides storing the value, a generated setter raises the __isset flag of an optional field;
    // without the flag a 0 or an empty text would be left out when the record is written.
    r.__set_intdata(d->m_intdata);
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_name(toWireText(d->m_name));
    r.__set_stringdata(toWireText(d->m_stringdata));
    r.__set_type(d->m_type);
    return r;
}

QList<QStandardSettingsDataPtr> QStandardSettingsData::fromThriftList(const std::vector<StdSettings>& list)
{
    return convertFromThriftList<QStandardSettingsData>(list);
}

std::vector<StdSettings> QStandardSettingsData::toThriftList(const QList<QStandardSettingsDataPtr>& list)
{
    return convertToThriftList<QStandardSettingsData>(list);
}

QString QStandardSettingsData::toCustomSettings(const QList<QStandardSettingsDataPtr>& settings)
{
    QString text;
    for (const QStandardSettingsDataPtr& s : settings) {
        if (!s || s->m_lastUpdated < 0)
            continue;
        text += s->m_name;
        if (s->m_type != 0)
            text += QLatin1String(":s:") + s->m_stringdata;
        else
            text += QLatin1String(":i:") + QString::number(s->m_intdata);
        text += QLatin1Char(';');
    }
    return text;
}

namespace {

// The setting one part of the text form holds; null when it holds none.
QStandardSettingsDataPtr readCustomSetting(const QString& part)
{
    const int first = part.indexOf(QLatin1Char(':'));
    // Without a first ":" the second is -1 too, so one test covers both. In "full
    // address:s:host:3389" first is 12 and second 14, which gives the kind "s" and the value
    // "host:3389".
    const int second = first < 0 ? -1 : part.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0)
        return {};
    const QString kind = part.mid(first + 1, second - first - 1);
    const QString value = part.mid(second + 1);

    auto s = QStandardSettingsDataPtr::create();
    s->setName(part.left(first));
    if (kind == QLatin1String("i")) {
        bool ok = false;
        // Base 10 reads "010" as ten and refuses "0x10". An empty value, as in "a:i:", or one
        // beyond 32 bits fails as well, and the part then counts as no setting.
        const int number = value.toInt(&ok, 10);
        if (!ok)
            return {};
        s->setType(0);
        s->setIntdata(number);
    } else if (kind == QLatin1String("s")) {
        s->setType(1);
        s->setStringdata(value);
    } else {
        return {};
    }
    return s;
}

// One setting in the text form, without the ";" behind it.
QString customSettingText(const QStandardSettingsData& s)
{
    // Has to write the same form as toCustomSettings, and one that readCustomSetting reads back.
    if (s.type() != 0)
        return s.name() + QLatin1String(":s:") + s.stringdata();
    return s.name() + QLatin1String(":i:") + QString::number(s.intdata());
}

} // namespace

QList<QStandardSettingsDataPtr> QStandardSettingsData::fromCustomSettings(const QString& text)
{
    QList<QStandardSettingsDataPtr> result;
    for (const CustomSettingsPart& part : customSettingsParts(text)) {
        if (part.setting)
            result.append(part.setting);
    }
    return result;
}

QList<QStandardSettingsData::CustomSettingsPart> QStandardSettingsData::customSettingsParts(const QString& text)
{
    QList<CustomSettingsPart> parts;
    // Empty parts are kept so that joining the parts with ";" gives the text back exactly:
    // "a:i:1;" becomes "a:i:1" and an empty part without a setting.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::KeepEmptyParts))
        parts.append({part, readCustomSetting(part)});
    return parts;
}

QString QStandardSettingsData::editedCustomSettings(const QList<CustomSettingsPart>& parts,
                                                    const QList<QStandardSettingsDataPtr>& given,
                                                    const QList<QStandardSettingsDataPtr>& edited)
{
    // contains compares the shared pointers, not the settings behind them. An editor that gives
    // back an equal copy instead of the given object has thereby dropped the old setting and added
    // a new one.
    const auto kept = [&edited](const QStandardSettingsDataPtr& setting) {
        return setting && setting->lastUpdated() >= 0 && edited.contains(setting);
    };
    QStringList out;
    int readable = 0;
    for (const CustomSettingsPart& part : parts) {
        if (!part.setting) {
            out.append(part.text);
            continue;
        }
        // The counter moves on for every readable part, dropped ones included, or the later parts
        // would be paired with the wrong objects. Past the end of given, value() yields null and
        // the part is dropped.
        const QStandardSettingsDataPtr setting = given.value(readable++);
        if (!kept(setting))
            continue;
        // Unchanged: as stored, also a number written "007" or "+7".
        out.append(*setting == *part.setting ? part.text : customSettingText(*setting));
    }
    QStringList added;
    for (const QStandardSettingsDataPtr& setting : edited) {
        if (setting && setting->lastUpdated() >= 0 && !given.contains(setting))
            added.append(customSettingText(*setting));
    }
    if (!added.isEmpty()) {
        // Behind the last part, the text still ending with ";".
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        out += added;
        out.append(QString());
    }
    return out.join(QLatin1Char(';'));
}

} // namespace veltrano::data::rdwebaccess
