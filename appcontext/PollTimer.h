#pragma once

// The timer of a poll: a refresh of a monitoring list or a status, the
// connection check, a dialog asking again for a result the server works on.
// The calls its timeouts make are periodic (with the poll's limits), a
// repeating one starts again one interval after its poll has ended, and its
// timeouts wait for the window's rest after a poll or a user action that
// called the server. Any other timer is not a poll, whatever its interval:
// the calls of its timeouts are the administrator's doing.

#include <QString>
#include <QTimer>

class QTimerEvent;

namespace veltrano::kmqquorvane {

class PollTimer : public QTimer
{
    Q_OBJECT

public:
    // `pollInWords` names the poll for the line that tells why a session
    // ended ("a check of the GeoIP database status"); empty: the call's own
    // words.
    explicit PollTimer(QObject* parent = nullptr, QString pollInWords = QString());

    const QString& pollInWords() const { return m_pollInWords; }
    void setPollInWords(const QString& words) { m_pollInWords = words; }

protected:
    // Defined beside the window's rest between polls (AppContextConnection).
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_pollInWords;
};

} // namespace veltrano::kmqquorvane
