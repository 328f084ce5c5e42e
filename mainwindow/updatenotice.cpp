// The update notice: the texts and colours shown for a report of the update
// checker. The main window's slots that show it are defined here as well.

#include "updatenotice.h"
#include "updatecheckstart.h"

#include "AppContextQuorvaneAdmin.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "mainwindow.h"
#include "server/QServerConfigData.h"
#include "servertext.h"
#include "ui_mainwindow.h"
#include "serverpage.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QSettings>

namespace veltrano::gui {

namespace {

// The notice belongs to the main window; its texts are translated there.
QString trMainWindow(const char* text)
{
    return QCoreApplication::translate("veltrano::gui::MainWindow", text);
}

// Where the update check asks when the settings name no other endpoint.
const char kDefaultUpdateServer[] = "https://updates.veltrano.com";
const char kDefaultUpdateUri[] = "/api/v1/software/update";

QString linkTarget(const QUrl& url)
{
    // Fully encoded, then escaped: nothing of the address can end the
    // attribute or start markup.
    return url.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

} // namespace

QString shortenHttpsAddresses(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("(https://[^/]*)([^ ]*)"));
    QString shortened = text;
    shortened.replace(address, QStringLiteral("\\1"));
    return shortened;
}

bool isOpenableUpdateLink(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty() && url.toString(QUrl::FullyEncoded).size() <= kLongestUpdateLink;
}

QPalette updateNoticePalette(bool upToDate)
{
    const QColor state = upToDate ? QColor(51, 204, 51) : QColor(255, 170, 127);
    const QBrush white(QColor(255, 255, 255), Qt::SolidPattern);
    const QBrush stateBrush(state, Qt::SolidPattern);

    QPalette palette;
    palette.setBrush(QPalette::Active, QPalette::Base, white);
    palette.setBrush(QPalette::Inactive, QPalette::Base, white);
    palette.setBrush(QPalette::Active, QPalette::Window, stateBrush);
    palette.setBrush(QPalette::Inactive, QPalette::Window, stateBrush);
    palette.setBrush(QPalette::Disabled, QPalette::Window, stateBrush);
    palette.setBrush(QPalette::Disabled, QPalette::Base, stateBrush);
    // Both state colours are light: dark text keeps the line legible under a
    // dark palette too.
    palette.setBrush(QPalette::WindowText, QBrush(Qt::black, Qt::SolidPattern));
    palette.setBrush(QPalette::Text, QBrush(Qt::black, Qt::SolidPattern));
    return palette;
}

UpdateNotice makeUpdateNotice(bool p_error, const QString& p_errorString, bool p_upToDate, const QString& p_version,
                              const QUrl& p_downloadURL, const QUrl& p_changelogURL)
{
    UpdateNotice notice;
    notice.upToDate = p_upToDate;

    // Up to date wins over an error (the checker never sends both).
    if (p_upToDate) {
        notice.text = trMainWindow("Quorvane is up to date.");
        notice.format = Qt::PlainText;
        return notice;
    }

    if (p_error) {
        // Plain text: an error text quoting the server cannot turn into
        // markup or links. It may quote what the update server answered:
        // by its start when long.
        notice.quoted = shortenHttpsAddresses(p_errorString);
        notice.text = serverText(trMainWindow("Error getting update information: %1"), notice.quoted);
        notice.format = Qt::PlainText;
        return notice;
    }

    notice.newRelease = true;
    notice.version = p_version;
    notice.headline =
        serverText(trMainWindow("--- New version (%1) of Quorvane found and available for download ---"), p_version);

    // The version and the links come from the update answer: the version by
    // its start when long, escaped, and only https addresses become links.
    notice.quoted = p_version;
    const QString version = serverText(p_version).toHtmlEscaped();
    notice.format = Qt::RichText;
    if (!isOpenableUpdateLink(p_downloadURL)) {
        notice.text = trMainWindow("<p>New version of Quorvane (%1) is available.</p>").arg(version);
    } else if (isOpenableUpdateLink(p_changelogURL)) {
        notice.text =
            trMainWindow("<p>New version of Quorvane (%1, <a href=\"%2\"><span style=\"text-decoration: underline; "
                         "color:#0000ff;\">changelog</span></a>) is available for <a href=\"%3\"><span "
                         "style=\"text-decoration: underline; color:#0000ff;\">download</span></a>.</p>")
                .arg(version, linkTarget(p_changelogURL), linkTarget(p_downloadURL));
    } else {
        notice.text = trMainWindow("<p>New version of Quorvane (%1) is available for <a href=\"%2\"><span "
                                   "style=\"text-decoration: underline; color:#0000ff;\">download</span></a>.</p>")
                          .arg(version, linkTarget(p_downloadURL));
    }
    return notice;
}

// ---- the main window's side ---------------------------------------------------

void MainWindow::initUpdateNotice()
{
    QObject::connect(&m_updateChecker, &UpdateChecker::updateUpdateInformation, this,
                     &MainWindow::updateUpdateInformation);
    // The notice opens its links through updateLinkActivated only.
    QObject::connect(serverPage(), &server::ServerPage::updateLinkActivated, this, &MainWindow::updateLinkActivated);
}

void MainWindow::startUpdateCheck()
{
    const QSharedPointer<veltrano::data::QServerConfigData> config = context()->serverConfig();
    if (!config || !config->updateIsSet())
        return;

    QScopedPointer<QSettings> settings(
        veltrano::kmqquorvane::AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->beginGroup(QStringLiteral("updateManager"));
    const QString server = settings->value(QStringLiteral("update-server"), QLatin1String(kDefaultUpdateServer)).toString();
    const QString uri = settings->value(QStringLiteral("update-uri"), QLatin1String(kDefaultUpdateUri)).toString();
    const bool ignoreSslErrors = settings->value(QStringLiteral("ignore-ssl-errors"), 0).toInt() > 0;
    settings->endGroup();

    // The answer is bounded as the session's replies are.
    if (const auto factory = context()->socketFactory())
        m_updateChecker.setMaxAnswerBytes(factory->limits().replyBytes());

    // After the window's next frame: the administrator waits for that one.
    const QUrl address(server + uri, QUrl::TolerantMode);
    startAfterNextPaint(m_updateChecker, this, [this, address, ignoreSslErrors, config] {
        m_updateChecker.checkForUpdate(address, ignoreSslErrors, config->hashedOSID(), config->software(),
                                       config->vendor(), config->kernelType(), config->kernelVersion(),
                                       config->platform(), config->platformVersion(), config->arch(),
                                       config->branch(), config->updateVersion(), config->productDate(),
                                       config->filterBranches());
    });
}

void MainWindow::updateUpdateInformation(bool p_error, QString p_errorString, bool p_upToDate, QString p_version,
                                         QString p_product, QUrl p_downloadURL, QUrl p_changelogURL)
{
    Q_UNUSED(p_product)
    const UpdateNotice notice =
        makeUpdateNotice(p_error, p_errorString, p_upToDate, p_version, p_downloadURL, p_changelogURL);

    if (notice.newRelease) {
        // The version is the update server's: by its start when long, which
        // the line notes.
        ui->updateAvailableLabel->setTextFormat(Qt::PlainText);
        ui->updateAvailableLabel->setText(notice.headline);
        noteServerText(ui->updateAvailableLabel, notice.version);
        ui->updateAvailableLabel->show();
    }
    serverPage()->showUpdateNotice(notice.text, notice.format, updateNoticePalette(notice.upToDate), notice.quoted);
}

void MainWindow::updateLinkActivated(QString p_link)
{
    const QUrl url(p_link, QUrl::TolerantMode);
    if (!isOpenableUpdateLink(url)) {
        qWarning() << "update notice: not opening a link that is not https:" << url.toString();
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace veltrano::gui
