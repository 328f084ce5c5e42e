/*
 * Turns certificates into HTML tables for display, and SVG logos into pixmaps. Each table function
 * collects values from the certificate, escapes them and joins them to fixed markup; the extension
 * table leaves nested values to extensionValueHtml(), which calls itself for maps and lists. Text
 * from the certificate must be escaped before it meets the markup, or its characters would be read
 * as tags. The fingerprint runs from digest to paired capitals to two lines, and the functions
 * share no changing state.
 */
#include "certificaterendering.h"

#include "QDataDisplay.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSslCertificateExtension>

#include <algorithm>
#include <QSvgRenderer>
#include <QWidget>

namespace {

// Free functions have no tr() of their own; the fixed context "QObject" is the one under which
// translations of these texts are looked up.
QString trObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

const char kTableStart[] = "<table style= width : 100%>";
const char kTableEnd[] = "</table>";

QStringList escaped(const QStringList& values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString& value : values)
        out.append(value.toHtmlEscaped());
    return out;
}

} // namespace

// Expects values already escaped where the result goes into HTML. An empty list and a list of
// empty strings both give "not set"; leading empty values add no line.
QString joinedOrNotSet(const QStringList& values)
{
    QString text;
    for (const QString& value : values) {
        if (!text.isEmpty())
            text.append(QLatin1Char('\n'));
        text.append(value);
    }
    if (text.isEmpty())
        return trObject("not set");
    return text;
}

// The division rounds down: depths 0 and 1 give no break, 2 and 3 give one, 4 gives two.
QString depthLineBreaks(std::size_t depth)
{
    return QStringLiteral("<br>").repeated(static_cast<int>(depth / 2));
}

QString keyAlgorithmName(QSsl::KeyAlgorithm algorithm)
{
    switch (algorithm) {
    case QSsl::Opaque: return QStringLiteral("Opaque");
    case QSsl::Rsa: return QStringLiteral("RSA");
    case QSsl::Dsa: return QStringLiteral("DSA");
    case QSsl::Ec: return QStringLiteral("EC");
    case QSsl::Dh: return QStringLiteral("DH");
    }
    // Reached only by a value outside the cases above; with no default there, compilers can warn
    // when the enumeration grows.
    return QStringLiteral("Unknown");
}

// Shown as the label of the fingerprint, so it must change together with the hash in
// certificateFingerprint().
QString digestAlgorithmName()
{
    return QStringLiteral("Sha256");
}

QString certificateFingerprint(const QSslCertificate& certificate)
{
    // A null certificate gives an empty string rather than the hash of no data;
    // displayFingerprint() passes that on as empty.
    if (certificate.isNull())
        return QString();
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

// "ab12ef" becomes "AB:12:EF". Text of odd length cannot be split into pairs and comes back in
// capitals without colons.
QString displayFingerprint(const QString& fingerprint)
{
    const QString hex = fingerprint.trimmed().toUpper();
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return hex;
    QStringList pairs;
    pairs.reserve(hex.size() / 2);
    for (int i = 0; i < hex.size(); i += 2)
        pairs.append(hex.mid(i, 2));
    return pairs.join(QLatin1Char(':'));
}

// The display form on two lines of 16 pairs, the first ending in its ":",
// so that it fits beside the other rows of a table.
static QString fingerprintHtml(const QString& fingerprint)
{
    const QString text = displayFingerprint(fingerprint);
    // Each pair takes three characters with its colon, so 48 hold 16 pairs. A SHA-256 value has 32
    // pairs, 95 characters in all: 48 on the first line and 47 on the second.
    const int half = 16 * 3;
    if (text.size() <= half)
        return text.toHtmlEscaped();
    return text.left(half).toHtmlEscaped() + QStringLiteral("<br>") + text.mid(half).toHtmlEscaped();
}

QString certificateAttributeLabel(QSslCertificate::SubjectInfo attribute)
{
    switch (attribute) {
    case QSslCertificate::Organization: return trObject("Organization");
    case QSslCertificate::CommonName: return trObject("Common Name");
    case QSslCertificate::LocalityName: return trObject("Locality");
    case QSslCertificate::OrganizationalUnitName: return trObject("Organizational Unit");
    case QSslCertificate::CountryName: return trObject("Country");
    case QSslCertificate::StateOrProvinceName: return trObject("State Or Province");
    case QSslCertificate::DistinguishedNameQualifier: return trObject("Distinguished Name Qualifier");
    case QSslCertificate::SerialNumber: return trObject("Serial Number");
    case QSslCertificate::EmailAddress: return trObject("Email Address");
    }
    return trObject("Organization");
}

QString certificateNameAttribute(const QString& format, const QSslCertificate& certificate,
                                 QSslCertificate::SubjectInfo attribute, bool issuer)
{
    const QStringList values = issuer ? certificate.issuerInfo(attribute)
                                      : certificate.subjectInfo(attribute);
    // Both places are filled by one arg() call, so a "%1" inside a certificate value stays as it
    // is. With two chained calls the second could replace it.
    return format.arg(certificateAttributeLabel(attribute), joinedOrNotSet(escaped(values)));
}

QString certificateSummaryTable(const QSslCertificate& certificate)
{
    // The whole table is one translatable text, so a translation must keep %1 to %6. The "100%" is
    // no place marker, as no digit follows it.
    const QString format = trObject(
        "<table style= width : 100%><tr><td><strong>Name:&nbsp;&nbsp;</strong></td><td>%1</td></tr>"
        "<tr><td><strong>Valid from:&nbsp;&nbsp;</strong></td><td>%2</td></tr>  "
        "<tr><td><strong>Valid until:&nbsp;&nbsp;</strong></td><td>%3</td></tr>  "
        "<tr><td><strong>Algorithm used:&nbsp;&nbsp;</strong></td><td>%4</td></tr>  "
        "<tr><td><strong>%5:&nbsp;&nbsp;</strong></td><td><small><tt>%6</tt></small></td></tr></table>");
    return format.arg(joinedOrNotSet(escaped(certificate.subjectInfo(QSslCertificate::CommonName))),
                      veltrano::data::formatDateTime(certificate.effectiveDate()).toHtmlEscaped(),
                      veltrano::data::formatDateTime(certificate.expiryDate()).toHtmlEscaped(),
                      keyAlgorithmName(certificate.publicKey().algorithm()),
                      digestAlgorithmName(),
                      fingerprintHtml(certificateFingerprint(certificate)));
}

QString certificateNameTable(const QSslCertificate& certificate, bool issuer)
{
    // Sets the order of the rows. An attribute the certificate lacks still gets its row, reading
    // "not set".
    static const QSslCertificate::SubjectInfo order[] = {
        QSslCertificate::CommonName,
        QSslCertificate::Organization,
        QSslCertificate::OrganizationalUnitName,
        QSslCertificate::LocalityName,
        QSslCertificate::StateOrProvinceName,
        QSslCertificate::CountryName,
        QSslCertificate::DistinguishedNameQualifier,
        QSslCertificate::SerialNumber,
        QSslCertificate::EmailAddress,
    };
    const QString row = QStringLiteral("<tr><td><strong>%1:&nbsp;&nbsp;</strong></td><td>%2</td></tr>");
    QString text = QLatin1String(kTableStart);
    for (QSslCertificate::SubjectInfo attribute : order)
        text += certificateNameAttribute(row, certificate, attribute, issuer);
    text += QLatin1String(kTableEnd);
    return text;
}

// Long values without blanks (key identifiers) get a break opportunity
// every 16 characters, so that they wrap instead of being cut.
static QString breakableText(const QString& text)
{
    // Text of up to 32 characters, or with a blank to wrap at, stays unchanged. One of 40 is cut
    // into 16, 16 and 8 with two zero-width spaces between.
    if (text.size() <= 32 || text.contains(QLatin1Char(' ')))
        return text;
    QString result;
    for (int i = 0; i < text.size(); i += 16) {
        if (i > 0)
            result += QChar(0x200B);
        result += text.mid(i, 16);
    }
    return result;
}

// Walks a value of any nesting and returns HTML. Each entry of a map or list is written with a
// separator behind it, and the last one is cut off at the end: the list "a", "b" first gives "a,
// b, " and then "a, b". The depth grows by one per level and only decides how many line breaks go
// before an entry.
QString extensionValueHtml(const QVariant& value, std::size_t depth)
{
    QString text;
    switch (value.type()) {
    case QVariant::Map: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            text += depthLineBreaks(depth) + QStringLiteral("<em>") + it.key().toHtmlEscaped()
                    + QStringLiteral(":</em> ") + extensionValueHtml(it.value(), depth + 1)
                    + QStringLiteral("<br>");
        }
        break;
    }
    case QVariant::Hash: {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            text += depthLineBreaks(depth) + QStringLiteral("<em>") + it.key().toHtmlEscaped()
                    + QStringLiteral(":</em> ") + extensionValueHtml(it.value(), depth + 1)
                    + QStringLiteral("<br>");
        }
        break;
    }
    case QVariant::List: {
        const QVariantList list = value.toList();
        for (const QVariant& element : list)
            text += depthLineBreaks(depth) + extensionValueHtml(element, depth + 1) + QStringLiteral(", ");
        break;
    }
    case QVariant::String: {
        // Escaping comes first; done after the replacement, it would turn the inserted line breaks
        // into visible text.
        QString string = value.toString().toHtmlEscaped();
        string.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        text += depthLineBreaks(depth) + string;
        break;
    }
    case QVariant::Bool:
        text += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        text += value.toString();
        break;
    case QVariant::ByteArray: {
        // Key identifiers and similar values come as text already; only
        // binary data is shown as hex bytes.
        const QByteArray bytes = value.toByteArray();
        // Bytes from 0x80 up fail this test whether char is signed or not. An empty array passes
        // and gives empty text.
        const bool printable = std::all_of(bytes.cbegin(), bytes.cend(),
                                           [](char c) { return c >= 0x20 && c < 0x7f; });
        text += printable ? breakableText(QString::fromLatin1(bytes).toHtmlEscaped())
                          : QString::fromLatin1(bytes.toHex(' '));
        break;
    }
    default:
        // A type that does not convert to bytes gives only the line break, which is cut below, so
        // the table shows "not set".
        text += QString::fromLatin1(value.toByteArray().toHex(' ')) + QStringLiteral("<br>");
        break;
    }

    // Cuts one separator at most, at this level; nested calls have already cut their own.
    if (text.endsWith(QLatin1String(", ")))
        text.chop(2);
    else if (text.endsWith(QLatin1String("<br>")))
        text.chop(4);
    return text;
}

QString certificateExtensionsTable(const QSslCertificate& certificate)
{
    QString text = QLatin1String(kTableStart);
    const QList<QSslCertificateExtension> extensions = certificate.extensions();
    for (const QSslCertificateExtension& extension : extensions) {
        const QVariant value = extension.value();
        // An extension without a value gets no row at all, while one whose value renders as empty
        // text is listed as "not set".
        if (value.isNull())
            continue;
        QString rendered = extensionValueHtml(value, 0);
        if (rendered.isEmpty())
            rendered = trObject("not set");
        text += QStringLiteral("<tr><td><strong>") + extension.name().toHtmlEscaped()
                + QStringLiteral(":&nbsp;&nbsp;</strong></td><td>") + rendered
                + QStringLiteral("</td></tr>");
    }
    text += QLatin1String(kTableEnd);
    return text;
}

// Draws at the screen's real resolution: 90 by 215 at a ratio of 2 makes an image of 180 by 430
// pixels, which the ratio set on the pixmap brings back to 90 by 215 in layout. Fractions of a
// pixel are cut off. Without a widget the ratio is 1.
QPixmap renderSvgToPixmap(const QString& svgPath, QWidget* widget, unsigned width, unsigned height)
{
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    QSvgRenderer renderer(svgPath);
    QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
                 QImage::Format_ARGB32);
    // QImage starts with undefined pixels; zero makes them transparent, which is also the result
    // when the SVG cannot be loaded.
    image.fill(0);
    if (renderer.isValid()) {
        // The painter lives only in this block, so it has finished with the image before the
        // pixmap is made from it.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap verticalLogoPixmap(QWidget* widget)
{
    return renderSvgToPixmap(QStringLiteral(":/icons/veltrano-vertical.svg"), widget, 90, 215);
}

QPixmap horizontalLogoPixmap(QWidget* widget)
{
    return renderSvgToPixmap(QStringLiteral(":/icons/veltrano-horizontal.svg"), widget, 107, 45);
}
