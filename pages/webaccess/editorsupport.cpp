/*
 * Checks hosts and ports, colours the labels of refused fields, and converts between a stored
 * address and its host and port fields. ServerAddressField ties the conversions together: load
 * splits the stored text and keeps both the text and the fields, and hostProblem and store compare
 * the current fields with those. Unchanged fields give back the original text, changed ones are
 * joined anew, so load has to come first.
 */
#include "editorsupport.h"
#include "inputchecks.h"
#include "statuscolours.h"

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace veltrano::gui::rdwebaccess {

void markLabel(QLabel* label, bool valid)
{
    if (!label)
        return;
    if (valid) {
        // Back to the window's own text colour (black only on a light one).
        label->setPalette(QPalette());
        return;
    }
    QPalette palette = label->palette();
    const QColor colour = veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, palette);
    // Setting one group alone would lose the colour when the window goes inactive or the label is
    // disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

// `port` is written on success only, so the caller's value survives a refusal such as "70000";
// null just asks for the check.
bool readPort(const QString& text, int* port)
{
    quint64 value = 0;
    if (!InputCheck::readNumber(text, 1, 65535, &value))
        return false;
    if (port)
        *port = int(value);
    return true;
}

bool holdsControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

// The text inside brackets around an IPv6 literal, else the text itself.
QString unbracketed(const QString& host)
{
    // The size test demands something between the brackets. "[::1]" gives "::1", while "[web01]"
    // keeps its brackets because the inside is no IPv6 literal.
    if (host.size() > 2 && host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        const QString inner = host.mid(1, host.size() - 2).trimmed();
        if (InputCheck::isIpv6Literal(inner))
            return inner;
    }
    return host;
}

} // namespace

QString normalizedHost(const QString& host)
{
    // Trimmed first, or a leading blank would hide the opening bracket.
    return unbracketed(host.trimmed());
}

QString hostProblem(const QString& host, const QString& fieldName)
{
    const QString normalized = normalizedHost(host);
    if (normalized.isEmpty())
        return veltrano::gui::RefusalLine::tr("%1: enter the server's name or address.").arg(fieldName);
    if (holdsControlCharacters(normalized))
        return veltrano::gui::RefusalLine::tr("%1: line breaks, tabs and other control characters are not allowed.").arg(fieldName);
    // Tested ahead of the general check so that "web01:8443" gets the hint about the port field.
    // The two-argument arg() fills both places in one pass, so a "%1" typed into the host is not
    // replaced.
    if (normalized.contains(QLatin1Char(':')) && !InputCheck::isIpv6Literal(normalized))
        return veltrano::gui::RefusalLine::tr("%1: \"%2\" is not an IPv6 address, and a server name holds no \":\"; "
                               "enter the port in its own field.")
            .arg(fieldName, normalized);
    const QString problem = InputCheck::hostProblem(normalized);
    return problem.isEmpty() ? QString() : veltrano::gui::RefusalLine::tr("%1: %2").arg(fieldName, problem);
}

ServerAddress splitServerAddress(const QString& stored, int defaultPort)
{
    const QString fallbackPort = QString::number(defaultPort);
    if (stored.startsWith(QLatin1Char('['))) {
        // In "[::1]:8443" the match is at 4: the host is the 3 characters from 1, "::1", and the
        // port starts at 6, "8443".
        const int close = stored.indexOf(QLatin1String("]:"));
        if (close > 0)
            return {stored.mid(1, close - 1), stored.mid(close + 2)};
        if (stored.endsWith(QLatin1Char(']')) && stored.size() > 1)
            return {stored.mid(1, stored.size() - 2), fallbackPort};
        // An opening bracket without a usable closing one: the whole text goes into the host field
        // for the checks to judge.
        return {stored, fallbackPort};
    }
    // "web01" has no colon and "fe80::1" has two, so both are taken whole; "web01:8443" is split.
    // The port part is not checked here.
    if (stored.count(QLatin1Char(':')) != 1)
        return {stored, fallbackPort};
    const int colon = stored.indexOf(QLatin1Char(':'));
    return {stored.left(colon), stored.mid(colon + 1)};
}

QString joinServerAddress(const QString& host, const QString& port, int defaultPort)
{
    const QString name = normalizedHost(host);
    int number = 0;
    // An unreadable port is dropped without notice, so callers check it beforehand.
    if (!readPort(port, &number) || number == defaultPort)
        return name;
    // Without brackets "::1" and 8443 would become "::1:8443", which splitServerAddress would read
    // back as a host alone.
    const QString hostPart = InputCheck::isIpv6Literal(name) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    // The number, not the text: blanks or leading zeros typed around it have
    // no place in an address.
    return hostPart + QLatin1Char(':') + QString::number(number);
}

ServerAddress ServerAddressField::load(const QString& stored, bool isStored)
{
    m_loaded = stored;
    m_isStored = isStored;
    m_loadedFields = splitServerAddress(stored, m_defaultPort);
    return m_loadedFields;
}

QString ServerAddressField::hostProblem(const QString& host, const QString& port, const QString& fieldName) const
{
    // A stored address left as it came is stored back as it came: the checks
    // are for what is typed.
    if (isStoredUnedited(host, port))
        return QString();
    // Reached for an address that was prefilled but is not a stored one. A blank host falls
    // through, so that it is still refused as missing.
    if (isUnedited(host, port) && !host.trimmed().isEmpty()) {
        return holdsControlCharacters(host)
            ? veltrano::gui::RefusalLine::tr("%1: line breaks, tabs and other control characters are not allowed.").arg(fieldName)
            : QString();
    }
    // Qualified because the member of the same name hides the free function.
    return rdwebaccess::hostProblem(host, fieldName);
}

// Both fields count together and exactly: changing the port alone also subjects the host to the
// full check.
bool ServerAddressField::isUnedited(const QString& host, const QString& port) const
{
    return host == m_loadedFields.host && port == m_loadedFields.port;
}

QString ServerAddressField::store(const QString& host, const QString& port) const
{
    // With default port 443, a loaded "web01:443" comes back unchanged here, whereas joining its
    // fields would shorten it to "web01".
    if (isUnedited(host, port))
        return m_loaded;
    return joinServerAddress(host, port, m_defaultPort);
}

} // namespace veltrano::gui::rdwebaccess
