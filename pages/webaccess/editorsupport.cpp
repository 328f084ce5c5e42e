#include "editorsupport.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace veltrano::gui::rdwebaccess {

void markLabel(QLabel* label, bool valid)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    const QColor colour = valid ? QColor(Qt::black) : QColor(Qt::red);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

bool readPort(const QString& text, int* port)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 1 || value > 65535)
        return false;
    if (port)
        *port = value;
    return true;
}

ServerAddress splitServerAddress(const QString& stored, int defaultPort)
{
    const QString fallbackPort = QString::number(defaultPort);
    if (stored.startsWith(QLatin1Char('['))) {
        const int close = stored.indexOf(QLatin1String("]:"));
        if (close > 0)
            return {stored.mid(1, close - 1), stored.mid(close + 2)};
        if (stored.endsWith(QLatin1Char(']')) && stored.size() > 1)
            return {stored.mid(1, stored.size() - 2), fallbackPort};
        return {stored, fallbackPort};
    }
    if (stored.count(QLatin1Char(':')) != 1)
        return {stored, fallbackPort};
    const int colon = stored.indexOf(QLatin1Char(':'));
    return {stored.left(colon), stored.mid(colon + 1)};
}

QString joinServerAddress(const QString& host, const QString& port, int defaultPort)
{
    int number = 0;
    if (!readPort(port, &number) || number == defaultPort)
        return host;
    const bool ipv6 = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['));
    const QString hostPart = ipv6 ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    // The number, not the text: blanks or leading zeros typed around it have
    // no place in an address.
    return hostPart + QLatin1Char(':') + QString::number(number);
}

ServerAddress ServerAddressField::load(const QString& stored)
{
    m_loaded = stored;
    m_loadedFields = splitServerAddress(stored, m_defaultPort);
    return m_loadedFields;
}

bool ServerAddressField::isUnedited(const QString& host, const QString& port) const
{
    return host == m_loadedFields.host && port == m_loadedFields.port;
}

QString ServerAddressField::store(const QString& host, const QString& port) const
{
    if (isUnedited(host, port))
        return m_loaded;
    return joinServerAddress(host, port, m_defaultPort);
}

} // namespace veltrano::gui::rdwebaccess
