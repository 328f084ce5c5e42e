#include "updatechecker.h"
#include "updatecheckstart.h"

#include "QDataDisplay.h"

#include <QDebug>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace veltrano::gui {

namespace {

// The longest text of the server's update information that goes into the
// request: more than any system, version or branch name. The server's texts
// make the query; a server that sends megabytes gets no request of
// megabytes built, sent or logged.
constexpr int kLongestQueryValue = 256;
// What a log line or a notice shows of an address at most.
constexpr int kLongestShownAddress = 1000;

const QString kVersionKey = QStringLiteral("version");
const QString kProductKey = QStringLiteral("product");
const QString kUpdateHostKey = QStringLiteral("updateHost");

// Members of the answer that must be present.
const char* const kRequiredAnswerKeys[] = {"version", "branch", "url", "checksumAlgorithm", "checksum"};

// A start waiting for a window's next frame: the child of the checker that
// starts the check. It sees the window's update request (the frame's paint)
// and starts once that event has been handled; at the latest after
// kPaintWaitMs. Deleted once it has started, and by cancelCurrent().
const char* const kPaintWatchName = "startAfterNextPaint";
constexpr int kPaintWaitMs = 1000;

class PaintWatch : public QObject
{
public:
    PaintWatch(UpdateChecker* checker, QWidget* window, std::function<void()> start)
        : QObject(checker)
        , m_window(window)
        , m_start(std::move(start))
    {
        setObjectName(QLatin1String(kPaintWatchName));
        window->installEventFilter(this);
        QTimer::singleShot(kPaintWaitMs, this, [this] { startNow(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && !m_seen
            && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)) {
            m_seen = true;
            QMetaObject::invokeMethod(this, [this] { startNow(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void startNow()
    {
        const std::function<void()> start = std::exchange(m_start, {});
        if (m_window)
            m_window->removeEventFilter(this);
        // No longer waiting: a cancel from within the start finds it no more.
        setObjectName(QString());
        deleteLater();
        if (start)
            start();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_start;
    bool m_seen = false;
};

// A version part's number as its decimal digits without leading zeros: the
// digits it starts with ("2b" is "2", "rc1" and "" are "", that is 0).
// Kept as text, so that no length of digits overflows.
QString leadingNumber(const QString& part)
{
    const QString text = part.trimmed();
    int end = 0;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    int start = 0;
    while (start < end && text.at(start) == QLatin1Char('0'))
        ++start;
    return text.mid(start, end - start);
}

// -1, 0 or 1 as the number `a` is smaller than, equal to or greater than `b`
// (both as leadingNumber gives them).
int compareVersionParts(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// `value` for the query: every character but letters, digits and the few
// that stand for themselves in a query value ("-._~" and "!$'()*,:@/?") as
// %-escaped UTF-8, so that no value adds an item ("&", "="), ends the query
// ("#") or is read otherwise by the endpoint ("+", "%", ";").
QByteArray queryValue(const QString& value)
{
    return QUrl::toPercentEncoding(value, QByteArrayLiteral("!$'()*,:@/?"));
}

// An address as a log line or a notice shows it: its start, and its length
// when longer.
QString boundedAddress(const QString& address)
{
    if (address.size() <= kLongestShownAddress)
        return address;
    return veltrano::data::textStart(address, kLongestShownAddress) + QStringLiteral("... (%1 characters)").arg(address.size());
}

void dropWaitingStart(UpdateChecker* checker)
{
    for (QObject* watch : checker->findChildren<QObject*>(QLatin1String(kPaintWatchName), Qt::FindDirectChildrenOnly))
        delete watch;
}

} // namespace

UpdateChecker::UpdateChecker()
    : QObject(nullptr)
{
}

UpdateChecker::~UpdateChecker()
{
    dropCurrentReply();
}

bool UpdateChecker::isNewerVersion(const QString& installed, const QString& available)
{
    if (installed.trimmed().isEmpty() || available.trimmed().isEmpty())
        return false;
    const QStringList installedParts = installed.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList availableParts = available.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int count = qMax(installedParts.size(), availableParts.size());
    for (int i = 0; i < count; ++i) {
        const int order = compareVersionParts(leadingNumber(installedParts.value(i)),
                                              leadingNumber(availableParts.value(i)));
        if (order != 0)
            return order < 0;
    }
    return false;
}

void UpdateChecker::checkForUpdate(const QUrl& p_domain, bool p_ignoreSSLErrors, const QString& p_hashedOSID,
                                   const QString& p_software, const QString& p_vendor,
                                   const QString& p_kernelTyp, const QString& p_kernelVersion,
                                   const QString& p_platform, const QString& p_platformVersion,
                                   const QString& p_arch, const QString& p_branch, const QString& p_version,
                                   const QString& p_productDate, const QString& p_filterBranches)
{
    Q_UNUSED(p_productDate)

    // Whatever was in flight is forgotten first: only this check reports.
    dropCurrentReply();

    QUrl address(p_domain);
    m_ignoreSSLErrors = p_ignoreSSLErrors;

    // The query's items, in the endpoint's order.
    const std::pair<const char*, const QString*> items[] = {
        {"osid", &p_hashedOSID},
        {"software", &p_software},
        {"vendor", &p_vendor},
        {"kerneltype", &p_kernelTyp},
        {"kernelversion", &p_kernelVersion},
        {"platform", &p_platform},
        {"platformversion", &p_platformVersion},
        {"arch", &p_arch},
        {"version", &p_version},
        {"branch", &p_branch},
        {"filterbranches", &p_filterBranches},
    };

    m_requestInfo.insert(kVersionKey, p_version.left(kLongestQueryValue));
    m_requestInfo.insert(kProductKey, p_software.left(kLongestQueryValue));
    m_requestInfo.insert(kUpdateHostKey, address.host());

    // A text longer than any the endpoint knows is not the server's system:
    // no request is built from it.
    for (const auto& [name, value] : items) {
        if (value->size() > kLongestQueryValue) {
            qDebug() << "update check: the server's update information" << name << "has" << value->size()
                     << "characters; no check made";
            reportErrorLater(tr("The server's update information is not usable: its %1 has %2 characters, more "
                                "than %3. No update check was made.")
                                 .arg(QLatin1String(name))
                                 .arg(value->size())
                                 .arg(kLongestQueryValue));
            return;
        }
    }

    // Each value %-escaped in full: the server's texts make the values of
    // the query, nothing else of the address.
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += name;
        query += '=';
        query += queryValue(value == &p_hashedOSID ? value->toUpper() : *value);
    }
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    m_sslErrors.clear();

    // The answer decides what the administrator is told and which links he
    // is offered: it is only asked for over a verified TLS connection, never
    // in the clear.
    if (!address.isValid() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || address.host().isEmpty()) {
        qDebug() << "update check: not an https address:" << boundedAddress(address.toString(QUrl::FullyEncoded));
        reportErrorLater(tr("The update server address '%1' is not an https address; no update check was made.")
                             .arg(boundedAddress(p_domain.toString())));
        return;
    }

    qDebug() << "update check:" << boundedAddress(address.toString(QUrl::FullyEncoded));

    if (!m_networkAccessManager)
        m_networkAccessManager = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = m_networkAccessManager->get(QNetworkRequest(address));
    m_reply = reply;
    m_answerTooLong = false;
    const quint64 generation = m_generation;

    // The body is bounded as a reply of the server is: an answer that says
    // it is longer (its length in the header) or grows longer is aborted, so
    // that no more of it is kept and none of it is decoded.
    QObject::connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply != m_reply || m_answerTooLong || (received <= m_maxAnswerBytes && total <= m_maxAnswerBytes))
            return;
        m_answerTooLong = true;
        reply->abort();
    });

    QObject::connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError>& errors) {
        if (reply == m_reply)
            sslErrors(errors);
    });
    // Queued: the result is handled from the event loop once the reply's own
    // processing has returned. A result of a check that was replaced or
    // cancelled meanwhile is void.
    QObject::connect(
        reply, &QNetworkReply::finished, this,
        [this, generation]() {
            if (generation == m_generation)
                refreshed();
        },
        Qt::QueuedConnection);
}

void UpdateChecker::setMaxAnswerBytes(qint64 bytes)
{
    m_maxAnswerBytes = qMax<qint64>(1, bytes);
}

void UpdateChecker::cancelCurrent()
{
    dropWaitingStart(this);
    dropCurrentReply();
}

void startAfterNextPaint(UpdateChecker& checker, QWidget* window, std::function<void()> start)
{
    dropWaitingStart(&checker);
    if (!window || !window->isVisible() || window->isMinimized()) {
        start();
        return;
    }
    new PaintWatch(&checker, window, std::move(start));
}

void UpdateChecker::dropCurrentReply()
{
    ++m_generation;
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect();
    reply->abort();
    // Later, not now: this may run inside one of the reply's own signals.
    reply->deleteLater();
}

void UpdateChecker::reportErrorLater(const QString& p_errorString)
{
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation, p_errorString]() {
        if (generation != m_generation)
            return;
        emit updateUpdateInformation(true, p_errorString, false, QString(), m_requestInfo.value(kProductKey).toString(),
                                     QUrl(), QUrl());
    });
}

void UpdateChecker::sslErrors(const QList<QSslError>& p_errors)
{
    if (!m_reply)
        return;
    if (m_ignoreSSLErrors) {
        qWarning() << "Ignoring errors: " << p_errors;
        m_reply->ignoreSslErrors(p_errors);
        return;
    }
    qWarning() << p_errors;
    m_sslErrors.clear();
    for (const QSslError& error : p_errors)
        m_sslErrors += error.errorString() + QStringLiteral(".\r\n");
}

void UpdateChecker::refreshed()
{
    if (!m_reply) {
        // The check was cancelled while its result was on its way: a
        // cancelled check never reports.
        qDebug() << Q_FUNC_INFO << ": m_reply == NULL";
        return;
    }

    const QString product = m_requestInfo.value(kProductKey).toString();

    if (m_answerTooLong) {
        const QString text = tr("The update server's answer is longer than %L1 bytes, the most a reply may have; "
                                "it was not read.")
                                 .arg(m_maxAnswerBytes);
        qDebug() << "update check failed:" << text;
        emit updateUpdateInformation(true, text, false, QString(), product, QUrl(), QUrl());
        return;
    }

    if (m_reply->error() != QNetworkReply::NoError) {
        qDebug() << "update check failed:" << m_reply->errorString();
        const QString text = m_sslErrors.isEmpty() ? m_reply->errorString() : m_sslErrors;
        emit updateUpdateInformation(true, text, false, QString(), product, QUrl(), QUrl());
        return;
    }

    // Redirects are not followed; the body of a redirect (or of any other
    // answer that is not a success) is not the endpoint's answer.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        QString text;
        if (status.toInt() >= 300 && status.toInt() <= 399 && !target.isEmpty()) {
            text = tr("The update server redirected the request to '%1'; redirects are not followed.")
                       .arg(boundedAddress(m_reply->url().resolved(target).toString()));
        } else {
            text = tr("The update server answered with the HTTP status %1.").arg(status.toInt());
        }
        qDebug() << "update check failed:" << text;
        emit updateUpdateInformation(true, text, false, QString(), product, QUrl(), QUrl());
        return;
    }

    bool newer = false;
    if (!parseUpdateInformation(m_reply->readAll(), &newer)) {
        emit updateUpdateInformation(true,
                                     tr("Parsing of returned update information from '%1' failed!")
                                         .arg(m_requestInfo.value(kUpdateHostKey).toString()),
                                     false, QString(), product, QUrl(), QUrl());
        return;
    }

    if (newer)
        reportNewerRelease();
    else
        emit updateUpdateInformation(false, QString(), true, QString(), product, QUrl(), QUrl());
}

bool UpdateChecker::parseUpdateInformation(const QByteArray& p_body, bool* p_newer)
{
    *p_newer = false;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(p_body, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isEmpty() || document.isNull())
        return false;

    const QJsonObject answer = document.object();
    m_updateInfo = answer.toVariantHash();

    for (const char* key : kRequiredAnswerKeys) {
        if (!answer.contains(QLatin1String(key)))
            return false;
    }

    *p_newer = isNewerVersion(m_requestInfo.value(kVersionKey).toString(),
                              m_updateInfo.value(kVersionKey).toString());
    return true;
}

void UpdateChecker::reportNewerRelease()
{
    emit updateUpdateInformation(false, QString(), false, m_updateInfo.value(kVersionKey).toString(),
                                 m_requestInfo.value(kProductKey).toString(),
                                 QUrl(m_updateInfo.value(QStringLiteral("url")).toString()),
                                 QUrl(m_updateInfo.value(QStringLiteral("changelog")).toString()));
}

} // namespace veltrano::gui
