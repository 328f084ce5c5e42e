#include "accessibility.h"

#include "comboboxname.h"
#include "sidebar.h"
#include "storedtext.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace veltrano::gui {

QAccessibleInterface* consoleAccessible(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* box = qobject_cast<QComboBox*>(object))
        return comboBoxAccessible(box);
    if (auto* bar = qobject_cast<SideBar*>(object))
        return sideBarAccessible(bar);
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return longStoredTextAccessible(edit);
    return nullptr;
}

} // namespace veltrano::gui

namespace {

// The application object installs Qt's own factory as the last step of its
// construction, after the start-up routines ran, and the factory installed
// last is asked first. The console's is installed as the first widget comes
// to be (no widget is asked for before), and so after Qt's.
class InstallOnFirstWidget : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent*) override
    {
        if (m_done || !watched->isWidgetType())
            return false;
        m_done = true;
        QAccessible::installFactory(veltrano::gui::consoleAccessible);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    bool m_done = false;
};

void installConsoleAccessible()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new InstallOnFirstWidget(application));
}

} // namespace

// Runs as the application object starts, in the console and in every test
// program. A program that links the widgets library links this file in by
// the symbol below (widgets/CMakeLists.txt), as no code refers to it.
Q_COREAPP_STARTUP_FUNCTION(installConsoleAccessible)
extern "C" {
extern const int quorvane_accessible_factory;
const int quorvane_accessible_factory = 1;
}
