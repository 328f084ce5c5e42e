#include "inputchecks.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#include <limits>

namespace veltrano::gui {

namespace {

constexpr int kMaxLabelLength = 63;
constexpr int kMaxHostLength = 253;
constexpr quint64 kMaxPort = 65535;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool holdsBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool isAllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

} // namespace

std::optional<quint64> InputCheck::digits(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        const quint64 digit = static_cast<quint64>(c.unicode() - '0');
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool InputCheck::readNumber(const QString& text, quint64 minimum, quint64 maximum, quint64* value)
{
    const std::optional<quint64> number = digits(text);
    if (!number || *number < minimum || *number > maximum)
        return false;
    if (value)
        *value = *number;
    return true;
}

QString InputCheck::portListProblem(const QString& ports)
{
    if (ports.isEmpty())
        return tr("Type at least one port.");
    const QStringList parts = ports.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (const QString& part : parts) {
        if (part.isEmpty())
            return tr("The port list has an empty entry: separate the ports by one \";\" each, with none at the end.");
        if (!readNumber(part, 1, kMaxPort))
            return tr("\"%1\" is not a port from 1 to 65535: type each port in digits only, "
                      "separated by \";\" without blanks.")
                .arg(part);
    }
    return QString();
}

QString InputCheck::ipProblem(const QString& text, bool network)
{
    const QString examples = network ? tr("such as 192.168.1.0/24 or fe80::/64") : tr("such as 192.168.1.5 or fe80::1");
    if (text.trimmed().isEmpty())
        return network ? tr("Enter an IPv4 or IPv6 address with its prefix length, %1.").arg(examples)
                       : tr("Enter an IPv4 or IPv6 address, %1.").arg(examples);
    const int prefix = QHostAddress::parseSubnet(text).second;
    if (prefix == 0)
        return tr("A prefix length of 0 would match every address: enter a longer prefix.");
    if (prefix < 0)
        return network ? tr("This is no IPv4 or IPv6 address with a prefix length, %1.").arg(examples)
                       : tr("This is no IPv4 or IPv6 address, %1.").arg(examples);
    return QString();
}

bool InputCheck::isIpv6Literal(const QString& host)
{
    if (!host.contains(QLatin1Char(':')))
        return false;
    const QHostAddress address(host);
    return !address.isNull() && address.protocol() == QAbstractSocket::IPv6Protocol;
}

QString InputCheck::hostProblem(const QString& host)
{
    if (host.trimmed().isEmpty())
        return tr("Enter a host name or an IP address.");
    if (holdsBlank(host))
        return tr("\"%1\" holds a blank: a host name or an IP address has none.").arg(host.trimmed());
    if (host.contains(QLatin1Char(':'))) {
        if (isIpv6Literal(host))
            return QString();
        return tr("\"%1\" is not an IPv6 address, and a host name holds no \":\".").arg(host);
    }
    if (host.size() > kMaxHostLength)
        return tr("A host name has at most %1 characters.").arg(kMaxHostLength);
    for (const QChar c : host) {
        const bool allowed = c.isLetter() || isAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.');
        if (!allowed)
            return tr("\"%1\" holds \"%2\": a host name has only letters, digits, \"-\", \"_\" and \".\".")
                .arg(host, QString(c));
    }
    const QStringList labels = host.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    bool numeric = true;
    for (const QString& label : labels) {
        if (label.isEmpty())
            return tr("\"%1\" has an empty part: a host name has no \".\" at its start or end, nor two in a row.")
                .arg(host);
        if (label.size() > kMaxLabelLength)
            return tr("\"%1\" has a part of %2 characters: each part between dots has at most %3.")
                .arg(host)
                .arg(label.size())
                .arg(kMaxLabelLength);
        numeric = numeric && isAllDigits(label);
    }
    // Digits and dots only: that is meant as an IPv4 address, four numbers
    // from 0 to 255.
    if (numeric) {
        bool address = labels.size() == 4;
        for (const QString& label : labels)
            address = address && readNumber(label, 0, 255);
        if (!address)
            return tr("\"%1\" is not an IPv4 address: four numbers from 0 to 255 separated by \".\".").arg(host);
    }
    return QString();
}

QString InputCheck::certificateHostProblem(const QString& name)
{
    const QString wildcard = QStringLiteral("*.");
    return hostProblem(name.startsWith(wildcard) ? name.mid(wildcard.size()) : name);
}

QString InputCheck::urlProblem(const QString& url)
{
    const QString https = QStringLiteral("https://");
    if (url.trimmed().isEmpty())
        return tr("Enter a web address that starts with \"https://\".");
    if (holdsBlank(url))
        return tr("\"%1\" holds a blank: a web address has none.").arg(url.trimmed());
    if (!url.startsWith(https, Qt::CaseInsensitive))
        return tr("\"%1\" is not a web address that starts with \"https://\".").arg(url);
    const QUrl parsed(url, QUrl::StrictMode);
    // The authority as typed: between "https://" and the first "/".
    const int pathStart = url.indexOf(QLatin1Char('/'), https.size());
    const QString authority = url.mid(https.size(), pathStart < 0 ? -1 : pathStart - https.size());
    if (authority.contains(QLatin1Char('@')))
        return tr("\"%1\" holds a user name: the web address is the server's alone.").arg(url);
    if (url.contains(QLatin1Char('?')) || url.contains(QLatin1Char('#')))
        return tr("\"%1\" holds a \"?\" or \"#\" part: give the address and path alone.").arg(url);
    // Host and port as typed; an IPv6 address sits in brackets.
    QString hostText = authority;
    QString portText;
    bool hasPort = false;
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = authority.indexOf(QLatin1Char(']'));
        if (close < 0)
            return tr("\"%1\" opens a \"[\" that is not closed.").arg(url);
        hostText = authority.mid(1, close - 1);
        const QString rest = authority.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return tr("\"%1\" is not a valid web address.").arg(url);
            hasPort = true;
            portText = rest.mid(1);
        }
        if (!isIpv6Literal(hostText))
            return tr("\"%1\" is not an IPv6 address.").arg(hostText);
    } else {
        const int colon = authority.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            hasPort = true;
            hostText = authority.left(colon);
            portText = authority.mid(colon + 1);
        }
        if (hostText.isEmpty())
            return tr("\"%1\" names no host after \"https://\".").arg(url);
        const QString hostReason = hostProblem(hostText);
        if (!hostReason.isEmpty())
            return hostReason;
    }
    if (hasPort && !readNumber(portText, 1, kMaxPort))
        return tr("\"%1\" is not a port from 1 to 65535.").arg(portText);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return tr("\"%1\" is not a valid web address.").arg(url);
    return QString();
}

} // namespace veltrano::gui
