// The shown window paints its first frame before the connect dialog opens by
// itself, and the dialog comes up with its fields filled.

#include "WindowTestSupport.h"

#include "connectdialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QTest>

using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Notes when the window is first painted.
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class FirstFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        windowtest::isolateSettings();
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = windowtest::createWindow();
        QVERIFY(m_window);
    }
    void cleanupTestCase() { AppContextQuorvaneAdmin::instance()->shutdown(); }

    void connectDialogAfterTheFirstFrame()
    {
        auto* paint = new PaintSeen(m_window);
        bool seen = false;
        bool paintedBefore = false;
        QString host;
        QString port;
        windowtest::whenModal<veltrano::gui::ConnectDialog>(
            [&](veltrano::gui::ConnectDialog* dialog) {
                paintedBefore = paint->painted;
                host = dialog->findChild<QLineEdit*>(QStringLiteral("m_host"))->text();
                port = dialog->findChild<QLineEdit*>(QStringLiteral("m_port"))->text();
                dialog->reject();
            },
            &seen);
        m_window->show();
        QTRY_VERIFY(seen);
        QVERIFY(paintedBefore);
        // Nothing stored: the defaults are in place when the dialog shows.
        QCOMPARE(host, QStringLiteral("localhost"));
        QCOMPARE(port, QStringLiteral("443"));
        QVERIFY(!AppContextQuorvaneAdmin::instance()->isLoggedIn());

        m_window->hide();
    }

private:
    MainWindow* m_window = nullptr;
};

QTEST_MAIN(FirstFrameTest)
#include "tst_firstframe.moc"
