/*
 * Checks typed text before it is used, and answers each refusal with a translated reason, an empty
 * string meaning that the text passes. The checks build on each other: urlProblem cuts a host, a
 * port and a path out of the address and hands the host to hostProblem, which
 * certificateHostProblem and serviceHostProblem also use. Tests run from the general to the
 * particular, and the first that fails decides the reason, so moving one changes what the user
 * reads. No state is kept between calls.
 */
#include "inputchecks.h"

#include "QDataDisplay.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#include <limits>

namespace veltrano::gui {

namespace {

constexpr int kMaxLabelLength = 63;
constexpr int kMaxHostLength = 253;
constexpr quint64 kMaxPort = 65535;

// How much of a refused input a reason quotes: enough to recognise it, and
// never the megabytes of a line read from a file.
constexpr int kMaxQuotedLength = 64;

// The input as a reason quotes it: its first kMaxQuotedLength characters,
// then "…" when it is longer.
QString quoted(const QString& text)
{
    // The limit counts UTF-16 units: a text of 64 comes back whole, one of 65 is cut and gets the
    // "…".
    if (text.size() <= kMaxQuotedLength)
        return text;
    return veltrano::data::textStart(text, kMaxQuotedLength) + QChar(0x2026);
}

// The code points of `text`, one at a time, without a copy of the whole
// (a text read from a file may be large); an unpaired surrogate is passed
// as it is.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit visit)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        uint c = text.at(i).unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the very end is
        // passed on alone. The pair D83D DE00 reaches the visitor once, as U+1F600, and the extra
        // step skips its second half.
        if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // A visitor that returns false ends the walk, so the rest of a long text is not read.
        if (!visit(c))
            return;
    }
}

// Compares with '0' to '9' because QChar::isDigit also takes the digits of other scripts, and
// digits() gets a value by subtracting '0'.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Control characters count as blanks here, so a tab, a line break or a NUL is refused along with
// spaces, the no-break space included.
bool holdsBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// An empty text passes, since no character fails: callers must test for empty themselves, as
// isNumberPart and isPlainIpv4 do.
bool isAllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A number as the C library's address parser also reads one: decimal
// digits, or "0x" and hexadecimal digits.
bool isNumberPart(const QString& label)
{
    if (label.isEmpty())
        return false;
    if (isAllDigits(label))
        return true;
    if (label.size() < 2 || label.at(0) != QLatin1Char('0') || label.at(1).toLower() != QLatin1Char('x'))
        return false;
    // "0x" with nothing after it counts as a number too, because the loop then has nothing to
    // reject.
    for (int i = 2; i < label.size(); ++i) {
        if (!isHexDigit(label.at(i)))
            return false;
    }
    return true;
}

// An IPv4 address in its one plain form: four decimal numbers from 0 to
// 255 without leading zeros. Other forms ("0x7f.0.0.1", "127.1", "010.0.0.1")
// are read differently by different parsers, so what the administrator
// meant is not what every program reaches.
bool isPlainIpv4(const QString& text)
{
    // Empty parts are kept so that "1..2.3" yields four parts, one of them empty, and is refused
    // by the test for empty parts below.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // At most three digits get as far as toInt, so it cannot overflow. A lone "0" passes,
        // "010" fails for its leading zero and "256" for its value.
        if (part.isEmpty() || part.size() > 3 || !isAllDigits(part)
            || (part.size() > 1 && part.at(0) == QLatin1Char('0')) || part.toInt() > 255)
            return false;
    }
    return true;
}

// Why a path is refused: "%" escapes that are not "%" and two hexadecimal
// digits, or that stand for a control or format character (an encoded
// line break "%0d%0a" would split a header or a line of a file).
QString pathProblem(const QString& url, const QString& path)
{
    // The escapes are checked as typed before anything is decoded, so the second loop works on
    // well-formed ones only.
    for (int i = 0; i < path.size(); ++i) {
        if (path.at(i) != QLatin1Char('%'))
            continue;
        // Both digits must lie inside the path: in "/a%2" the "%" is at 2 and the size is 4, so 2
        // + 2 reaches the end and the path is refused.
        if (i + 2 >= path.size() || !isHexDigit(path.at(i + 1)) || !isHexDigit(path.at(i + 2)))
            return InputCheck::tr("\"%1\" holds a \"%\" that is not followed by two hexadecimal digits.")
                .arg(quoted(url));
    }
    // Decoding shows what the check of the typed text cannot see: "%e2%80%8b" is plain ASCII
    // there, but stands for the zero-width space U+200B. Decoding to code points also lets
    // characters beyond 16 bits be classed correctly.
    for (const uint c : QUrl::fromPercentEncoding(path.toUtf8()).toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return InputCheck::tr("\"%1\" holds an encoded line break, control or invisible character in its "
                                  "path: give the path without it.")
                .arg(quoted(url));
        default:
            break;
        }
    }
    return QString();
}

// One text for ipProblem and hostProblem, so that a zone id is refused in the same words in both.
QString zoneIdProblem()
{
    return InputCheck::tr("An IPv6 address with a zone id (\"%\" and a network interface) names an interface of "
                          "this computer, which means nothing to the server: give the address alone.");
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
        // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. The
        // largest value is 18446744073709551615: after 1844674407370955161 a digit 5 still fits,
        // while a 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Both limits are inclusive. `value` may be null when only the verdict matters, and is left
// untouched when the text is refused.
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
    const QString format = formatCharacterProblem(ports);
    if (!format.isEmpty())
        return format;
    // Keeping empty parts is what reveals a stray separator: "80;" splits into "80" and an empty
    // entry, and gets its own reason.
    const QStringList parts = ports.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (const QString& part : parts) {
        if (part.isEmpty())
            return tr("The port list has an empty entry: separate the ports by one \";\" each, with none at the end.");
        // Blanks are not trimmed, so "80; 443" fails on " 443".
        if (!readNumber(part, 1, kMaxPort))
            return tr("\"%1\" is not a port from 1 to 65535: type each port in digits only, "
                      "separated by \";\" without blanks.")
                .arg(quoted(part));
    }
    return QString();
}

// `network` changes only the wording: a single address passes with it, and a network passes
// without it.
QString InputCheck::ipProblem(const QString& text, bool network)
{
    const QString examples = network ? tr("such as 192.168.1.0/24 or fe80::/64") : tr("such as 192.168.1.5 or fe80::1");
    if (text.trimmed().isEmpty())
        return network ? tr("Enter an IPv4 or IPv6 address with its prefix length, %1.").arg(examples)
                       : tr("Enter an IPv4 or IPv6 address, %1.").arg(examples);
    const QString format = formatCharacterProblem(text);
    if (!format.isEmpty())
        return format;
    // Comes before the parser so that a zone id gets its own reason whatever the parser makes of
    // it.
    if (text.contains(QLatin1Char('%')))
        return zoneIdProblem();
    const int prefix = QHostAddress::parseSubnet(text).second;
    if (prefix == 0)
        return tr("A prefix length of 0 would match every address: enter a longer prefix.");
    if (prefix < 0)
        return network ? tr("This is no IPv4 or IPv6 address with a prefix length, %1.").arg(examples)
                       : tr("This is no IPv4 or IPv6 address, %1.").arg(examples);
    return QString();
}

// The ":" is required because QHostAddress also reads IPv4 forms, and "%" is ruled out because it
// accepts a zone id.
bool InputCheck::isIpv6Literal(const QString& host)
{
    if (!host.contains(QLatin1Char(':')) || host.contains(QLatin1Char('%')))
        return false;
    const QHostAddress address(host);
    return !address.isNull() && address.protocol() == QAbstractSocket::IPv6Protocol;
}

QString InputCheck::hostProblem(const QString& host)
{
    if (host.trimmed().isEmpty())
        return tr("Enter a host name or an IP address.");
    // The length first: every later check reads the whole text.
    if (host.size() > kMaxHostLength + 1)
        return tr("A host name has at most %1 characters.").arg(kMaxHostLength);
    // Runs before the character loop below, which would otherwise quote an invisible character
    // that the user cannot see.
    const QString format = formatCharacterProblem(host);
    if (!format.isEmpty())
        return format;
    if (holdsBlank(host))
        return tr("\"%1\" holds a blank: a host name or an IP address has none.").arg(quoted(host.trimmed()));
    // A ":" commits the text to being an IPv6 address: every way through this block returns, so
    // the name rules below never see one.
    if (host.contains(QLatin1Char(':'))) {
        if (isIpv6Literal(host))
            return QString();
        const int zone = host.indexOf(QLatin1Char('%'));
        // Tests the part before the "%": "fe80::1%eth0" leaves "fe80::1" and gets the zone reason,
        // while a text that is no address even without its zone gets the general one.
        if (zone > 0 && isIpv6Literal(host.left(zone)))
            return zoneIdProblem();
        return tr("\"%1\" is not an IPv6 address, and a host name holds no \":\".").arg(quoted(host));
    }
    // A fully qualified name may end with the root's dot; it stays as typed.
    const QString name = host.endsWith(QLatin1Char('.')) ? host.chopped(1) : host;
    // The first length test let 254 characters through to leave room for the root's dot. Here 254
    // without that dot are refused.
    if (name.size() > kMaxHostLength)
        return tr("A host name has at most %1 characters.").arg(kMaxHostLength);
    // Walks code points, not UTF-16 units, so that the reason shows a character beyond 16 bits
    // whole. The test for ASCII comes first because QChar holds only 16 bits.
    for (const uint c : host.toUcs4()) {
        if (c < 0x80 && (isAsciiLetter(QChar(c)) || isAsciiDigit(QChar(c)) || c == '-' || c == '_' || c == '.'))
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        if (QChar::isLetter(c))
            return tr("\"%1\" holds \"%2\", a letter beyond a to z: a host name has only ASCII letters (an "
                      "international name in its \"xn--\" form).")
                .arg(quoted(host), character);
        return tr("\"%1\" holds \"%2\": a host name has only letters, digits, \"-\", \"_\" and \".\".")
            .arg(quoted(host), character);
    }
    // The split keeps empty parts, so the list has at least one entry and labels.last() is valid;
    // the host "." leaves one empty part and is refused in the loop. The IPv4 test after the loop
    // takes the host with its final dot, so "10.0.0.1." makes five parts and is refused.
    const QStringList labels = name.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (const QString& label : labels) {
        if (label.isEmpty())
            return tr("\"%1\" has an empty part: a host name has no \".\" at its start, nor two in a row.")
                .arg(quoted(host));
        if (label.size() > kMaxLabelLength)
            return tr("\"%1\" has a part of %2 characters: each part between dots has at most %3.")
                .arg(quoted(host))
                .arg(label.size())
                .arg(kMaxLabelLength);
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return tr("\"%1\" has the part \"%2\": a part of a host name neither starts nor ends with \"-\".")
                .arg(quoted(host), quoted(label));
    }
    // A last part that is a number makes the whole an IPv4 address to
    // resolvers and browsers: it must be a plain one.
    if (isNumberPart(labels.last()) && !isPlainIpv4(host))
        return tr("\"%1\" is not an IPv4 address: four numbers from 0 to 255 in decimal, without leading zeros, "
                  "separated by \".\".")
            .arg(quoted(host));
    return QString();
}

// Takes off one leading "*." and no more: "*.example.org" is checked as "example.org", while a "*"
// anywhere else fails as a character no host name has.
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
    const QString format = formatCharacterProblem(url);
    if (!format.isEmpty())
        return format;
    if (holdsBlank(url))
        return tr("\"%1\" holds a blank: a web address has none.").arg(quoted(url.trimmed()));
    // The scheme may be typed in either case; its length stays the same, so https.size() is a
    // valid offset below.
    if (!url.startsWith(https, Qt::CaseInsensitive))
        return tr("\"%1\" is not a web address that starts with \"https://\".").arg(quoted(url));
    // The parser's verdict is used only at the end, so that the checks on the typed text can give
    // a more exact reason first.
    const QUrl parsed(url, QUrl::StrictMode);
    // The authority as typed: between "https://" and the first "/".
    const int pathStart = url.indexOf(QLatin1Char('/'), https.size());
    const QString authority = url.mid(https.size(), pathStart < 0 ? -1 : pathStart - https.size());
    // Only the authority is searched, so an "@" in the path is allowed.
    if (authority.contains(QLatin1Char('@')))
        return tr("\"%1\" holds a user name: the web address is the server's alone.").arg(quoted(url));
    if (url.contains(QLatin1Char('?')) || url.contains(QLatin1Char('#')))
        return tr("\"%1\" holds a \"?\" or \"#\" part: give the address and path alone.").arg(quoted(url));
    // Host and port as typed; an IPv6 address sits in brackets.
    QString hostText = authority;
    QString portText;
    bool hasPort = false;
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = authority.indexOf(QLatin1Char(']'));
        if (close < 0)
            return tr("\"%1\" opens a \"[\" that is not closed.").arg(quoted(url));
        // For "[fe80::1]:443" the bracket closes at 8, so the host is the 7 characters from 1 on,
        // and the rest is ":443".
        hostText = authority.mid(1, close - 1);
        const QString rest = authority.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return tr("\"%1\" is not a valid web address.").arg(quoted(url));
            hasPort = true;
            portText = rest.mid(1);
        }
        // hostProblem alone would also accept a name or an IPv4 address, which may not stand in
        // brackets.
        if (!hostText.contains(QLatin1Char(':')))
            return tr("\"%1\" is not an IPv6 address.").arg(quoted(hostText));
        // A zone id is written "%25" in an address.
        const QString hostReason = hostProblem(QUrl::fromPercentEncoding(hostText.toUtf8()));
        if (!hostReason.isEmpty())
            return hostReason;
    } else {
        const int colon = authority.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            hasPort = true;
            hostText = authority.left(colon);
            portText = authority.mid(colon + 1);
        }
        if (hostText.isEmpty())
            return tr("\"%1\" names no host after \"https://\".").arg(quoted(url));
        const QString hostReason = hostProblem(hostText);
        if (!hostReason.isEmpty())
            return hostReason;
    }
    if (hasPort && !readNumber(portText, 1, kMaxPort))
        return tr("\"%1\" is not a port from 1 to 65535.").arg(quoted(portText));
    const QString pathReason = pathProblem(url, pathStart < 0 ? QString() : url.mid(pathStart));
    if (!pathReason.isEmpty())
        return pathReason;
    // The last word goes to QUrl, for faults that none of the checks above names.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return tr("\"%1\" is not a valid web address.").arg(quoted(url));
    return QString();
}

QString InputCheck::formatCharacterProblem(const QString& text)
{
    QString problem;
    // The visitor returns false at the first format character, so the reason names that one. Whole
    // code points are needed because half of a surrogate pair has a category of its own and would
    // hide a format character beyond 16 bits.
    forEachCodePoint(text, [&problem](uint c) {
        if (QChar::category(c) != QChar::Other_Format)
            return true;
        // Pads to the usual four digits: the soft hyphen gives "ad", then "AD", then "00AD".
        problem = tr("The text holds the invisible format character U+%1, which can make a text read otherwise "
                     "than it is: type it without.")
                      .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        return false;
    });
    return problem;
}

QString InputCheck::serviceHostProblem(const QString& host, int port)
{
    // Handled before hostProblem, whose reason for an empty text asks the user to type a host,
    // though this one comes from the server.
    if (host.isEmpty())
        return tr("No link: neither an overwrite host name nor the server's certificate names a host for the "
                  "server's web applications.");
    const QString problem = hostProblem(host);
    if (!problem.isEmpty())
        return tr("No link: the host the server gives for its web applications is refused. %1").arg(problem);
    if (port < 1 || port > static_cast<int>(kMaxPort))
        return tr("No link: the server's port %1 is not from 1 to 65535.").arg(port);
    return QString();
}

} // namespace veltrano::gui
