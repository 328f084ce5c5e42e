#include "webaccess/QStandardSettingsData.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::StdSettings;

bool QStandardSettingsData::operator==(const QStandardSettingsData& o) const
{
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
    r.__set_intdata(d->m_intdata);
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_name(d->m_name.toStdString());
    r.__set_stringdata(d->m_stringdata.toStdString());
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

QList<QStandardSettingsDataPtr> QStandardSettingsData::fromCustomSettings(const QString& text)
{
    QList<QStandardSettingsDataPtr> result;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        const int first = part.indexOf(QLatin1Char(':'));
        const int second = first < 0 ? -1 : part.indexOf(QLatin1Char(':'), first + 1);
        if (second < 0)
            continue;
        const QString kind = part.mid(first + 1, second - first - 1);
        const QString value = part.mid(second + 1);

        auto s = QStandardSettingsDataPtr::create();
        s->m_name = part.left(first);
        if (kind == QLatin1String("i")) {
            bool ok = false;
            const int number = value.toInt(&ok, 10);
            if (!ok)
                continue;
            s->m_type = 0;
            s->m_intdata = number;
        } else if (kind == QLatin1String("s")) {
            s->m_type = 1;
            s->m_stringdata = value;
        } else {
            continue;
        }
        result.append(s);
    }
    return result;
}

} // namespace veltrano::data::rdwebaccess
