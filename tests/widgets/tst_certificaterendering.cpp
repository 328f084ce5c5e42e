/*
 * Checks the HTML built from a certificate and the pixmaps drawn from SVG files, mostly by
 * comparing with literal markup, so a change of wording or spacing in the renderer shows up here.
 * The summary, name and extension table tests read one certificate that is parsed before they run.
 * The joining and single-value tests need no certificate and take their input from the rows of the
 * _data slot of the same name. The pixmap test relies on main, which sets the scale factor before
 * the application object exists.
 */
#include "certificaterendering.h"

#include "certificaterendering_fixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class CertificateRenderingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summary();
    void nameTable();
    void joined_data();
    void joined();
    void extensionValue_data();
    void extensionValue();
    void extensionsTable();
    void svgPixmap();

private:
    // Set once in initTestCase; no test assigns to it, so the tests do not depend on their order.
    QSslCertificate m_certificate;
};

void CertificateRenderingTest::initTestCase()
{
    m_certificate = QSslCertificate(QByteArray(kRenderingCertificate), QSsl::Pem);
    // A PEM text that does not parse gives a null certificate, not an error. Failing here makes Qt
    // Test skip the remaining tests instead of letting each one fail on empty tables.
    QVERIFY(!m_certificate.isNull());
}

void CertificateRenderingTest::summary()
{
    const QString html = certificateSummaryTable(m_certificate);
    QVERIFY(html.startsWith(QLatin1String("<table style= width : 100%>")));
    QVERIFY(html.contains(QLatin1String("<strong>Name:&nbsp;&nbsp;</strong></td><td>not set</td>")));
    QVERIFY(html.contains(QLatin1String("<td>EC</td>")));
    QVERIFY(html.contains(QLatin1String("<strong>Sha256:&nbsp;&nbsp;</strong>")));
    // The stored form: 32 bytes as 64 lower-case hexadecimal digits without separators.
    const QString expected = QStringLiteral("32046fc3f9ba75bffb9b9f685a61f74e28679347632f61d558d63159f3fb8ffa");
    QCOMPARE(certificateFingerprint(m_certificate), expected);
    // Shown as openssl prints it, on two lines; stored and compared as above.
    const QString shown = QStringLiteral("32:04:6F:C3:F9:BA:75:BF:FB:9B:9F:68:5A:61:F7:4E:28:67:93:47:63:2F:61:D5:"
                                         "58:D6:31:59:F3:FB:8F:FA");
    QCOMPARE(displayFingerprint(expected), shown);
    // The case of the stored digits makes no difference to what is shown.
    QCOMPARE(displayFingerprint(expected.toUpper()), shown);
    // The shown form has 95 characters, 32 pairs and 31 colons. The first line takes 48 of them,
    // 16 pairs each with its colon, so it ends in a colon and the second line starts with a digit.
    QVERIFY2(html.contains(QStringLiteral("<small><tt>%1<br>%2</tt></small>").arg(shown.left(48), shown.mid(48))),
             qPrintable(html));
    QVERIFY(html.contains(m_certificate.expiryDate().toString(Qt::TextDate)));
}

void CertificateRenderingTest::nameTable()
{
    // Subject and issuer go through the same checks, so the fixture needs the same kind of entries
    // in both names.
    for (bool issuer : {false, true}) {
        const QString html = certificateNameTable(m_certificate, issuer);
        // The count includes rows without a value, such as the email address below: a field is
        // never dropped from the table for being unset.
        QCOMPARE(html.count(QLatin1String("<tr>")), 9);
        QVERIFY(html.startsWith(QLatin1String("<table style= width : 100%><tr><td><strong>Common Name:")));
        QVERIFY(html.endsWith(QLatin1String("</table>")));
        // Both units in one cell, joined by a line feed (Qt decides their order).
        const QRegularExpression units(QStringLiteral(
            "<strong>Organizational Unit:&nbsp;&nbsp;</strong></td><td>(First|Second) Unit\n(First|Second) Unit</td>"));
        QVERIFY(units.match(html).hasMatch());
        // Certificate text never becomes markup.
        QVERIFY(html.contains(QLatin1String("<td>&lt;img src=x&gt; &amp; Co</td>")));
        QVERIFY(!html.contains(QLatin1String("<img")));
        QVERIFY(html.contains(QLatin1String("<strong>Email Address:&nbsp;&nbsp;</strong></td><td>not set</td>")));
    }
}

void CertificateRenderingTest::joined_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << QStringList{"a"} << "a";
    QTest::newRow("empty in the middle") << QStringList{"a", "", "b"} << "a\n\nb";
    // With nothing but empty values the result is the placeholder, not the lone line feed that
    // joining them would give. One non-empty value is enough to keep the empty ones, as in the row
    // above.
    QTest::newRow("only empty values") << QStringList{"", ""} << "not set";
    QTest::newRow("none") << QStringList{} << "not set";
}

void CertificateRenderingTest::joined()
{
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QCOMPARE(joinedOrNotSet(values), text);
}

void CertificateRenderingTest::extensionValue_data()
{
    QTest::addColumn<QVariant>("value");
    // How deeply the value is nested; it decides whether line breaks go before a string.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("html");
    const QVariantMap twoStrings{{"k1", "x"}, {"k2", "y"}};
    const QVariantList twoList{"a", "b"};
    // A QVariantMap iterates in key order, so the expected order of k1 and k2 is fixed.
    QTest::newRow("map") << QVariant(twoStrings) << 0 << "<em>k1:</em> x<br><em>k2:</em> y";
    QTest::newRow("list") << QVariant(twoList) << 0 << "a, b";
    // The same list as above, but nested one level down: each element now gets a break in front,
    // while the comma stays as separator.
    QTest::newRow("list inside a map") << QVariant(QVariantMap{{"k", twoList}}) << 0 << "<em>k:</em> <br>a, <br>b";
    QTest::newRow("line feeds") << QVariant("one\ntwo") << 0 << "one<br>two";
    QTest::newRow("string at depth 4") << QVariant("s") << 4 << "<br><br>s";
    QTest::newRow("boolean as text") << QVariant(false) << 0 << "false";
    // False and 0 are values like others: neither may be mistaken for a missing one and left
    // blank.
    QTest::newRow("constraints") << QVariant(QVariantMap{{"ca", true}, {"pathLenConstraint", 0}}) << 0
                                 << "<em>ca:</em> true<br><em>pathLenConstraint:</em> 0";
    // Unlike the string at depth 4, a number gets no break in front at depth 3.
    QTest::newRow("number as text") << QVariant(7) << 3 << "7";
    QTest::newRow("identifier as text") << QVariant(QByteArray("8f:3a")) << 0 << "8f:3a";
    // Bytes that are not printable text come out as hexadecimal pairs, while the row above, also a
    // byte array, is shown as it stands.
    QTest::newRow("binary as hex") << QVariant(QByteArray("\x01\xff", 2)) << 0 << "01 ff";
    // 34 characters without a blank: a zero-width space after every 16 (16 + 16 + 2) gives the
    // view a place to break the line.
    QTest::newRow("long identifier wraps")
        << QVariant(QByteArray("0123456789abcdef0123456789abcdef01")) << 0
        << QString::fromUtf8("0123456789abcdef\u200b0123456789abcdef\u200b01");
    // A QStringList is a different variant type from the QVariantList above, and gives no text at
    // all. Inside a map, as in the next row, the key is still shown.
    QTest::newRow("string list renders empty") << QVariant(QStringList{"a"}) << 0 << "";
    QTest::newRow("empty value in a map") << QVariant(QVariantMap{{"k", QStringList{}}}) << 0 << "<em>k:</em> ";
    // One entry only, because a QVariantHash has no fixed order to compare with.
    QTest::newRow("hash") << QVariant(QVariantHash{{"k", "v"}}) << 0 << "<em>k:</em> v";
    // Keys come from the certificate as values do, so both have to be escaped.
    QTest::newRow("markup escaped") << QVariant(QVariantMap{{"<k>", "<b>&"}}) << 0
                                    << "<em>&lt;k&gt;:</em> &lt;b&gt;&amp;";
}

void CertificateRenderingTest::extensionValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, depth);
    QFETCH(QString, html);
    QCOMPARE(extensionValueHtml(value, std::size_t(depth)), html);
}

void CertificateRenderingTest::extensionsTable()
{
    const QString html = certificateExtensionsTable(m_certificate);
    QVERIFY(html.startsWith(QLatin1String("<table style= width : 100%><tr><td><strong>")));
    QVERIFY(html.contains(QLatin1String("subjectAltName:&nbsp;&nbsp;</strong></td><td><em>DNS:</em> ")));
    // The angle brackets are part of a name in the certificate itself, which shows that escaping
    // also happens on the way through the whole table.
    QVERIFY(html.contains(QLatin1String("&lt;x&gt;.example")));
    QVERIFY(!html.contains(QLatin1String("<x>")));

    // A null certificate has no extensions: the table is there, without rows.
    QCOMPARE(certificateExtensionsTable(QSslCertificate()),
             QStringLiteral("<table style= width : 100%></table>"));
}

void CertificateRenderingTest::svgPixmap()
{
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("square.svg"));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
               "<rect width='10' height='10' fill='#00ff00'/></svg>");
    // Closing flushes the buffered text; the renderer opens the file by its path and could
    // otherwise find it incomplete.
    file.close();

    // Stretched to the whole image, not letter-boxed.
    const QPixmap plain = renderSvgToPixmap(svg, nullptr, 40, 20);
    QCOMPARE(plain.size(), QSize(40, 20));
    QCOMPARE(plain.devicePixelRatio(), 1.0);
    const QImage image = plain.toImage();
    // Opposite corners tell stretching from fitting: a square kept in proportion would be 20 wide
    // in the 40 wide image and leave both corners uncovered.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::green));
    QCOMPARE(QColor(image.pixel(39, 19)), QColor(Qt::green));

    // A file that cannot be loaded still gives an image of the size asked for, fully transparent,
    // so a layout keeps its measures.
    const QImage missing = renderSvgToPixmap(QStringLiteral(":/no/such.svg"), nullptr, 16, 8).toImage();
    QCOMPARE(missing.size(), QSize(16, 8));
    QCOMPARE(qAlpha(missing.pixel(5, 5)), 0);

    // This test runs at a scale factor of 2 (see main).
    QWidget widget;
    QCOMPARE(widget.devicePixelRatioF(), 2.0);
    const QPixmap dense = renderSvgToPixmap(svg, &widget, 32, 32);
    // The size asked for is in logical pixels: 32 at a ratio of 2 makes 64 device pixels, and the
    // ratio set on the pixmap has it drawn 32 wide again. Without a widget, as above, the ratio
    // stays 1 despite the scale factor.
    QCOMPARE(dense.size(), QSize(64, 64));
    QCOMPARE(dense.devicePixelRatio(), 2.0);
}

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is constructed, so it has to be set
    // before. That is why the test has its own main in place of QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    CertificateRenderingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_certificaterendering.moc"
