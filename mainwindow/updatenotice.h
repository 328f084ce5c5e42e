#pragma once

// The update notice of the server page: what the main window shows for one
// report of the update checker, and which of its links may be opened.

#include <QPalette>
#include <QString>
#include <QUrl>

namespace veltrano::gui {

struct UpdateNotice {
    // For updateLinkTextLabel, in the given format. Everything that came
    // from outside is escaped in rich text.
    QString text;
    Qt::TextFormat format = Qt::PlainText;
    // The text of the answer or of the error the notice quotes by its start
    // (serverText): the label notes its length when it is cut.
    QString quoted;
    bool upToDate = false;
    // A newer release: the line across the top of the window (plain text),
    // which quotes the version of the answer by its start when long.
    bool newRelease = false;
    QString headline;
    QString version;
};

// The notice for a report (the arguments of the checker's signal).
UpdateNotice makeUpdateNotice(bool p_error, const QString& p_errorString, bool p_upToDate, const QString& p_version,
                              const QUrl& p_downloadURL, const QUrl& p_changelogURL);

// Every "https://" address of a text cut back to scheme and host: its path
// and query up to the next blank are dropped.
QString shortenHttpsAddresses(const QString& text);

// Green when up to date, light orange otherwise; solid brushes, meant for a
// label that fills its background.
QPalette updateNoticePalette(bool upToDate);

// Only https addresses with a host are offered as links and opened, and
// none longer than kLongestUpdateLink characters (an address of megabytes
// is no download address, and the notice's markup would carry it whole).
bool isOpenableUpdateLink(const QUrl& url);
inline constexpr int kLongestUpdateLink = 8192;

} // namespace veltrano::gui
