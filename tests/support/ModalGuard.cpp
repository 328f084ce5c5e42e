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
        if (!modal->isVisible() || modal->property(kClaimed).toBool() || QThread::currentThread()->loopLevel() == 0) {
            m_seen = nullptr;
            return;
        }
        if (modal != m_seen) {
            m_seen = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < kGraceMilliseconds)
            return;

        m_seen = nullptr;
        modal->setProperty(kClaimed, true);
        QString what = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(modal->metaObject()->className()),
                                                        modal->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            what += QStringLiteral(": ") + box->text();
        const QString message =
            QStringLiteral("A modal dialog the test did not expect stayed open for %1 ms and was rejected: %2")
                .arg(kGraceMilliseconds)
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
