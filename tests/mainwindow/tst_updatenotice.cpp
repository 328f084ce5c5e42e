// The update notice: texts, links and colours for each kind of report, and
// that nothing from the update answer becomes markup or a link that is not
// https.

#include "updatenotice.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTest>

using veltrano::gui::UpdateNotice;
using veltrano::gui::makeUpdateNotice;

namespace {

// The links of a rich text, in document order.
QStringList linksOf(const QString& html)
{
    // Qt's own rich text engine reads the markup, so entities in an href come back decoded (&amp;
    // as &) and text that was escaped yields no link.
    QTextDocument document;
    document.setHtml(html);
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // One link may be split into several fragments when its formatting changes, so a
            // repeated address is listed once. Two separate links to the same address therefore
            // count as one too.
            if (format.isAnchor() && !format.anchorHref().isEmpty() && !links.contains(format.anchorHref()))
                links << format.anchorHref();
        }
    }
    return links;
}

// The text a reader sees: tags are gone and entities decoded. A tag that got through as markup
// would no longer read as its own source here, which is how the rows below detect it.
QString plainOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

// A slot with a _data twin runs once for each of its rows. The class keeps no state; every notice
// is built afresh from the arguments alone.
class UpdateNoticeTest : public QObject
{
    Q_OBJECT

private slots:
    void shortensAddresses_data();
    void shortensAddresses();
    void newRelease_data();
    void newRelease();
    void upToDateAndErrorsArePlainText();
    void colours();
};

void UpdateNoticeTest::shortensAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // The cut runs from the first slash after host and port up to the next space:
    // /api/v1/software/update?osid=AB&x=1 goes, :8443 and the words after it stay.
    QTest::newRow("path and query, then words")
        << "Error transferring https://updates.example.test:8443/api/v1/software/update?osid=AB&x=1 - server replied: "
           "Not Found"
        << "Error transferring https://updates.example.test:8443 - server replied: Not Found";
    QTest::newRow("two addresses") << "https://a.test/x then https://b.test/y?z" << "https://a.test then https://b.test";
    QTest::newRow("host only") << "see https://a.test" << "see https://a.test";
    QTest::newRow("no https address") << "Connection refused" << "Connection refused";
    QTest::newRow("http is left alone") << "http://a.test/path x" << "http://a.test/path x";
}

void UpdateNoticeTest::shortensAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(veltrano::gui::shortenHttpsAddresses(text), shown);

    // The same rows also go through the error notice, which must put its fixed prefix before the
    // shortened text, not the full address.
    const UpdateNotice notice = makeUpdateNotice(true, text, false, QString(), QUrl(), QUrl());
    QCOMPARE(notice.text, QStringLiteral("Error getting update information: ") + shown);
}

void UpdateNoticeTest::newRelease_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QUrl>("download");
    QTest::addColumn<QUrl>("changelog");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QStringList>("links");

    const QUrl download("https://dl.example.test/qv-2.5.0.tar.gz");
    // The & has to survive being written into an href and read back, so the expected link holds a
    // single &.
    const QUrl changelog("https://www.example.test/changes/2.5?lang=en&fmt=html");

    // The changelog comes first in the list because its link stands in the parentheses, ahead of
    // the download link.
    QTest::newRow("download and changelog")
        << "2.5.0" << download << changelog << "New version of Quorvane (2.5.0, changelog) is available for download."
        << QStringList{changelog.toString(QUrl::FullyEncoded), download.toString()};
    QTest::newRow("no changelog") << "2.5.0" << download << QUrl()
                                  << "New version of Quorvane (2.5.0) is available for download."
                                  << QStringList{download.toString()};
    // A percent sign in an address is not taken for a placeholder.
    const QUrl percentDownload = QUrl::fromEncoded("https://dl.example.test/%31%2x.tar.gz");
    // If the address were put into a template with another arg() call to come, sequences such as
    // %1 would be replaced by the next value and the link would change.
    const QUrl percentChangelog = QUrl::fromEncoded("https://www.example.test/%33%1");
    QTest::newRow("percent in the address")
        << "2.5.0" << percentDownload << percentChangelog
        << "New version of Quorvane (2.5.0, changelog) is available for download."
        << QStringList{percentChangelog.toString(QUrl::FullyEncoded), percentDownload.toString(QUrl::FullyEncoded)};
    // The version must be shown character for character, tag and quote included, with the download
    // as the only link.
    QTest::newRow("markup in the version")
        << "2.5<img src=x>\"" << download << QUrl() << "New version of Quorvane (2.5<img src=x>\") is available for download."
        << QStringList{download.toString()};
    // A refused changelog takes its word and comma out of the parentheses; the download link
    // stays.
    QTest::newRow("changelog not https") << "2.5.0" << download << QUrl("javascript:alert(1)")
                                         << "New version of Quorvane (2.5.0) is available for download."
                                         << QStringList{download.toString()};
    // Without an https download the sentence ends at "available", and the changelog is left out as
    // well, although its own address is https.
    QTest::newRow("download not https") << "2.5.0" << QUrl("http://dl.example.test/x") << changelog
                                        << "New version of Quorvane (2.5.0) is available." << QStringList();
    // A raw quote would end the href after "/a" and turn the rest into an attribute; as %22 it
    // stays part of the address.
    QTest::newRow("quote in the address")
        << "2.5.0" << QUrl(QStringLiteral("https://dl.example.test/a\"onmouseover=\"x")) << QUrl()
        << "New version of Quorvane (2.5.0) is available for download."
        << QStringList{QStringLiteral("https://dl.example.test/a%22onmouseover=%22x")};
}

void UpdateNoticeTest::newRelease()
{
    QFETCH(QString, version);
    QFETCH(QUrl, download);
    QFETCH(QUrl, changelog);

    const UpdateNotice notice = makeUpdateNotice(false, QString(), false, version, download, changelog);
    QVERIFY(notice.newRelease);
    QVERIFY(!notice.upToDate);
    QCOMPARE(notice.format, Qt::RichText);
    // The headline carries the version as it came, unescaped, so it has to be shown as plain text.
    QCOMPARE(notice.headline, QStringLiteral("--- New version (%1) of Quorvane found and available for download ---").arg(version));
    // QTEST looks up the expected value in the current row by column name, which is why shownText
    // and links are not fetched above.
    QTEST(plainOf(notice.text), "shownText");
    QTEST(linksOf(notice.text), "links");
}

void UpdateNoticeTest::upToDateAndErrorsArePlainText()
{
    const UpdateNotice upToDate = makeUpdateNotice(false, QString(), true, QString(), QUrl(), QUrl());
    QCOMPARE(upToDate.text, QStringLiteral("Quorvane is up to date."));
    QVERIFY(upToDate.upToDate);
    QVERIFY(!upToDate.newRelease);

    // Up to date wins when both flags come.
    QCOMPARE(makeUpdateNotice(true, QStringLiteral("x"), true, QString(), QUrl(), QUrl()).text, upToDate.text);

    // The assertion is on the format: as plain text, the anchor is shown as characters and cannot
    // be clicked. An error is neither a new release nor up to date.
    const UpdateNotice error =
        makeUpdateNotice(true, QStringLiteral("<a href=\"https://evil.test/\">click</a>"), false, QString(), QUrl(), QUrl());
    QCOMPARE(error.format, Qt::PlainText);
    QVERIFY(!error.newRelease);
    QVERIFY(!error.upToDate);
}

void UpdateNoticeTest::colours()
{
    const QColor green(51, 204, 51);
    const QColor orange(255, 170, 127);
    for (const bool upToDate : {true, false}) {
        const QPalette palette = veltrano::gui::updateNoticePalette(upToDate);
        const QColor state = upToDate ? green : orange;
        // A palette keeps separate brushes for each group, so a colour set for one alone would
        // change when the window loses focus or is disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(palette.brush(group, QPalette::Window).color(), state);
            // A brush can have the right colour and still paint nothing if its style is NoBrush.
            QCOMPARE(palette.brush(group, QPalette::Window).style(), Qt::SolidPattern);
            // Dark text on the light state colour, whatever the application's palette.
            QCOMPARE(palette.color(group, QPalette::WindowText), QColor(Qt::black));
        }
        QCOMPARE(palette.color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
        // Only the disabled group gives Base the state colour, so a disabled field blends into the
        // notice while an enabled one stays white.
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), state);
    }
}

// QTextDocument needs a GUI application for its fonts, which this macro sets up.
QTEST_MAIN(UpdateNoticeTest)
#include "tst_updatenotice.moc"
