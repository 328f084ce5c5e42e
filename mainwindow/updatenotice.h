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
    bool upToDate = false;
    // A newer release: the line across the top of the window (plain text).
    bool newRelease = false;
    QString headline;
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

// Only https addresses with a host are offered as links and opened.
bool isOpenableUpdateLink(const QUrl& url);

} // namespace veltrano::gui
