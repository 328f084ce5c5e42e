#pragma once

// The checks of typed input that many fields share: whole numbers, port
// lists, host names and addresses, and web addresses. Each tells why a text
// is refused (an empty reason: the text is fine), so that every field and
// dialog shows the same reason for the same fault.

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace veltrano::gui {

class InputCheck
{
    Q_DECLARE_TR_FUNCTIONS(InputCheck)

public:
    // A whole number as typed: the digits 0 to 9 and nothing else (no
    // blanks, no sign, no group separators). nullopt for anything else, and
    // for a number beyond 64 bits.
    static std::optional<quint64> digits(const QString& text);
    // digits() within [minimum, maximum].
    static bool readNumber(const QString& text, quint64 minimum, quint64 maximum, quint64* value = nullptr);

    // Why a list of TCP ports is refused: every entry must be a number from
    // 1 to 65535 in digits, the entries separated by one ";" each, with no
    // blanks. An empty list is refused too.
    static QString portListProblem(const QString& ports);

    // Why `text` is refused as an IP address (IPv4 or IPv6) as
    // QHostAddress::parseSubnet reads it: unreadable, or a prefix length of
    // 0, which would match every address. `network`: the examples name
    // networks, else single addresses.
    static QString ipProblem(const QString& text, bool network);

    // Why `host` is refused as a host: a name of letters, digits, "-", "_"
    // and "." in parts of 1 to 63 characters (253 at most in all), or an
    // IPv4 or IPv6 address. Blanks are refused, also around the text.
    static QString hostProblem(const QString& host);
    // hostProblem for the name of a certificate, which may stand for every
    // host of a domain with "*." in front.
    static QString certificateHostProblem(const QString& name);
    // The text is an IPv6 address (without brackets).
    static bool isIpv6Literal(const QString& host);

    // Why `url` is refused as a web address: "https://", a host as
    // hostProblem takes it (an IPv6 address in brackets), an optional port
    // from 1 to 65535 and an optional path; nothing else (no user, query or
    // fragment, no blanks).
    static QString urlProblem(const QString& url);
};

} // namespace veltrano::gui
