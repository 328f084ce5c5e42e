#pragma once

// Asks the update endpoint whether a newer release of the server software
// exists. The server describes its installed software in its configuration;
// the checker sends that description as the query of one HTTPS GET, reads the
// JSON answer and reports the outcome once through updateUpdateInformation.

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class QNetworkReply;

namespace veltrano::gui {

class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    UpdateChecker();
    ~UpdateChecker() override;

    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Whether the available version is newer than the installed one. Both
    // are split at every "." and compared part by part from the left; a part
    // the shorter one lacks counts as 0 (3.8 is newer than 3.7.2, 2.4.10.1
    // than 2.4.10), and a part's number is its leading digits ("2b" is 2,
    // "" and "rc" are 0). An empty text on either side is never newer.
    static bool isNewerVersion(const QString& installed, const QString& available);

    // The request in flight, null when idle (tests look at it).
    QNetworkReply* currentReply() const { return m_reply; }

    // The most bytes an answer's body may have, as the body of a reply of
    // the server may (the session's limit; 64 MiB unless set). A longer
    // answer is not read: the check ends with an error once the answer says
    // or shows that it is longer, before its JSON is decoded.
    void setMaxAnswerBytes(qint64 bytes);
    static constexpr qint64 kDefaultMaxAnswerBytes = 64 * 1024 * 1024;

signals:
    void updateUpdateInformation(bool p_error, QString p_errorString, bool p_uptodate, QString p_version,
                                 QString p_product, QUrl p_downloadURL, QUrl p_changelogURL);

public slots:
    // Starts one check against p_domain (scheme, host and path; its query is
    // replaced). A check still in flight is dropped without a report.
    // p_productDate is accepted and not sent.
    void checkForUpdate(const QUrl& p_domain, bool p_ignoreSSLErrors, const QString& p_hashedOSID,
                        const QString& p_software, const QString& p_vendor, const QString& p_kernelTyp,
                        const QString& p_kernelVersion, const QString& p_platform,
                        const QString& p_platformVersion, const QString& p_arch, const QString& p_branch,
                        const QString& p_version, const QString& p_productDate,
                        const QString& p_filterBranches);
    // Forgets the request in flight, if any; it never reports.
    void cancelCurrent();

private slots:
    void refreshed();
    void sslErrors(const QList<QSslError>& p_errors);

private:
    bool parseUpdateInformation(const QByteArray& p_body, bool* p_newer);
    void reportNewerRelease();
    // Drops the current reply: no connection of it is left, it is aborted
    // and deleted, and every result of it still queued is void.
    void dropCurrentReply();
    // Reports an error on the next turn of the event loop, unless another
    // check or a cancel comes first.
    void reportErrorLater(const QString& p_errorString);

    // Made by the first check: a window that never checks (no session, or
    // a server that sends no update information) builds none.
    std::unique_ptr<QNetworkAccessManager> m_networkAccessManager;
    bool m_ignoreSSLErrors = false;
    QString m_sslErrors;
    QHash<QString, QVariant> m_requestInfo;
    QHash<QString, QVariant> m_updateInfo;
    QNetworkReply* m_reply = nullptr;
    // Counts checks and cancels; a queued result of an older count is void.
    quint64 m_generation = 0;
    qint64 m_maxAnswerBytes = kDefaultMaxAnswerBytes;
    // The current answer was longer than m_maxAnswerBytes: it was aborted.
    bool m_answerTooLong = false;
};

} // namespace veltrano::gui
