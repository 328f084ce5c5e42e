#include "ModalGuard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace modalguard {

namespace {

const char kClaimed[] = "modalguard-claimed";
// Set when a helper's step on the dialog has ended (release()).
const char kReleased[] = "modalguard-released";

// Watches for modal windows being shown; while one is open, looks at the
// active modal widget now and then.
class Guard : public QObject
{
public:
    explicit Guard(QObject* parent)
        : QObject(parent)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { check(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal() && !m_timer.isActive())
                m_timer.start();
        }
        return false;
    }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            m_timer.stop();
            m_seen = nullptr;
            return;
        }
        // Only a dialog that holds an event loop of its own blocks the test:
        // one the test itself shows (and then works with) runs in none.
        if (!modal->isVisible() || QThread::currentThread()->loopLevel() == 0) {
            m_seen = nullptr;
            return;
        }
        // A check that failed inside a helper's step on a dialog (or while
        // a dialog was open) leaves the dialog waiting for a click that never
        // comes: once the running test has failed, every dialog is closed at
        // once, claimed or not, so that the test ends now.
        if (QTest::currentTestFunction() && QTest::currentTestFailed()) {
            m_seen = nullptr;
            modal->setProperty(kClaimed, true);
            // done() ends the dialog's loop even where its reject() waits
            // for something (a progress dialog's cancel).
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
            return;
        }
        if (modal->property(kClaimed).toBool()) {
            m_seen = nullptr;
            return;
        }
        if (modal != m_seen) {
            m_seen = modal;
            m_since.start();
            return;
        }
        const bool released = modal->property(kReleased).toBool();
        const int grace = released ? kAfterStepGraceMilliseconds : kGraceMilliseconds;
        if (m_since.elapsed() < grace)
            return;

        m_seen = nullptr;
        modal->setProperty(kClaimed, true);
        QString what = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(modal->metaObject()->className()),
                                                        modal->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            what += QStringLiteral(": ") + box->text();
        const QString message = released
            ? QStringLiteral("A modal dialog stayed open %1 ms after the test's step on it had ended and was "
                             "rejected: %2")
                  .arg(grace)
                  .arg(what)
            : QStringLiteral("A modal dialog the test did not expect stayed open for %1 ms and was rejected: %2")
                  .arg(grace)
                  .arg(what);
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        else
            qCritical("%s", qPrintable(message));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

QPointer<Guard>& guard()
{
    static QPointer<Guard> instance;
    return instance;
}

} // namespace

void install()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || guard())
        return;
    guard() = new Guard(application);
    application->installEventFilter(guard());
}

void claim(QWidget* modal)
{
    if (modal)
        modal->setProperty(kClaimed, true);
}

void release(QWidget* modal)
{
    if (!modal)
        return;
    modal->setProperty(kClaimed, false);
    modal->setProperty(kReleased, true);
}

bool isActive()
{
    return !guard().isNull();
}

} // namespace modalguard

namespace {

void installModalGuard()
{
    modalguard::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installModalGuard)
