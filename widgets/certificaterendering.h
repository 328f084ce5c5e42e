#pragma once

// Rich-text views of a TLS certificate for QLabels, and SVG drawing for
// banners and icons. Every text taken from the certificate is HTML-escaped
// before it goes into the markup.

#include <QPixmap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>

class QWidget;

// Name, validity, key algorithm and SHA-256 fingerprint as a table.
QString certificateSummaryTable(const QSslCertificate& certificate);
// The nine name attributes of the subject (issuer false) or the issuer.
QString certificateNameTable(const QSslCertificate& certificate, bool issuer);
// Every extension with a decodable value and its rendering.
QString certificateExtensionsTable(const QSslCertificate& certificate);

// One extension value as rich text; nested maps and lists recurse.
QString extensionValueHtml(const QVariant& value, std::size_t depth);
// format with %1 the attribute's label and %2 its (escaped) values.
QString certificateNameAttribute(const QString& format, const QSslCertificate& certificate,
                                 QSslCertificate::SubjectInfo attribute, bool issuer);
// The values joined by line feeds, or "not set" when that gives nothing.
QString joinedOrNotSet(const QStringList& values);
// "<br>" once per two levels of depth.
QString depthLineBreaks(std::size_t depth);
QString keyAlgorithmName(QSsl::KeyAlgorithm algorithm);
QString digestAlgorithmName();
// The label of a name attribute as the tables show it.
QString certificateAttributeLabel(QSslCertificate::SubjectInfo attribute);
// SHA-256 of the certificate as 64 lower-case hex digits: the form that is
// stored and compared.
QString certificateFingerprint(const QSslCertificate& certificate);
// A fingerprint as servers and openssl print it: upper-case pairs separated
// by ":". For display only; text that is not whole pairs comes back as it is.
QString displayFingerprint(const QString& fingerprint);

// Draws the SVG stretched into a transparent pixmap of width x height logical
// pixels at the widget's device-pixel ratio (1 without a widget).
QPixmap renderSvgToPixmap(const QString& svgPath, QWidget* widget, unsigned width, unsigned height);
QPixmap verticalLogoPixmap(QWidget* widget);
QPixmap horizontalLogoPixmap(QWidget* widget);
