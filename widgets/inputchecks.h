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
    // networks, else single addresses. An IPv6 zone id ("%" and an
    // interface) is refused: it means nothing on the server.
    static QString ipProblem(const QString& text, bool network);

    // Why `host` is refused as a host the server is given: a name of the
    // ASCII letters, digits, "-" and "_" in parts of 1 to 63 characters
    // separated by "." (253 at most in all), no part starting or ending
    // with "-", optionally ending in the root's "." of a fully qualified
    // name; or an IPv4 address in four decimal numbers; or an IPv6 address
    // without a zone id. A name whose last part is a number is meant as an
    // IPv4 address and must be one. Blanks are refused, also around the
    // text.
    static QString hostProblem(const QString& host);
    // hostProblem for the name of a certificate, which may stand for every
    // host of a domain with "*." in front.
    static QString certificateHostProblem(const QString& name);
    // The text is an IPv6 address (without brackets and without a zone id).
    static bool isIpv6Literal(const QString& host);

    // Why `url` is refused as a web address: "https://", a host as
    // hostProblem takes it (an IPv6 address in brackets), an optional port
    // from 1 to 65535 and an optional path whose "%" escapes stand for no
    // control or format character; nothing else (no user, query or
    // fragment, no blanks).
    static QString urlProblem(const QString& url);

    // Why a text is refused for holding a format character (Unicode's
    // class Cf: bidirectional overrides, zero-width characters and the
    // like), which makes a text read otherwise than it is. Every check above
    // refuses them with this reason; empty when there is none.
    static QString formatCharacterProblem(const QString& text);

    // Why no link to the server's web applications is made of the host and
    // port the server gives for them (its overwrite host name or its
    // certificate's name, its configured port): no host known, hostProblem's
    // reason, or a port outside 1 to 65535. Empty when they make a link.
    static QString serviceHostProblem(const QString& host, int port);
};

} // namespace veltrano::gui
