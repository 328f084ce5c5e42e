// The Remote Connections tab against the stand-in: the list, edit one and
// several at once, delete, duplicate, the context menu, the RDP-file export,
// and what reaches the server after Save.

#include "FileDialogTestSupport.h"
#include "PickerClicks.h"
#include "ViewClicks.h"
#include "WindowTestSupport.h"

#include "iconselectordialog.h"
#include "localdevicesdialog.h"
#include "rdpexport.h"
#include "remoteaudiodialog.h"
#include "resourceeditdialog.h"
#include "resourceeditstdvaluedialog.h"
#include "resourcestab.h"
#include "ResourceTestSupport.h"
#include "stdvalueeditdialog.h"
#include "terminalservereditdialog.h"
#include "usergroupselectiondialog.h"
#include "webaccess/WebAccessStandin.h"

#include "../../data/webaccessmodels_ico.h"

#include "AddressSpaceLimit.h"
#include "CollidingKeys.h"
#include "Watchdog.h"

#include "webaccess/QResourceIcon.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <unicode/uchar.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

using quorvane::standin::WebAccessStandin;
using resourcetest::child;
using resourcetest::whenModal;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataPtr;
using veltrano::gui::MainWindow;
using veltrano::gui::rdwebaccess::IconSelectorDialog;
using veltrano::gui::rdwebaccess::LocalDevicesDialog;
using veltrano::gui::rdwebaccess::RemoteAudioDialog;
using veltrano::gui::rdwebaccess::ResourceEditDialog;
using veltrano::gui::rdwebaccess::ResourceEditStdValueDialog;
using veltrano::gui::rdwebaccess::StdValueEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
using veltrano::gui::webaccess::ResourcesTab;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
namespace wire = veltrano::thrift::rdwebaccess;

namespace {

const QString kDifferent = QStringLiteral("<different options>");

const wire::Resource* storedResource(const wire::AllData& data, const std::string& id)
{
    for (const auto& r : data.resources)
        if (r.id == id)
            return &r;
    return nullptr;
}

std::string printed(const wire::Resource& r)
{
    std::ostringstream out;
    r.printTo(out);
    return out.str();
}

// The stored resource without its time stamp, to compare before and after.
wire::Resource unstamped(wire::Resource r)
{
    r.__set_lastUpdated(0);
    return r;
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    WebAccessStandin& standin() { return m_session.server().service<WebAccessStandin>("waa"); }
    template <typename T>
    T* widget(const char* name)
    {
        return child<T>(m_window, name);
    }
    QTableView* view() { return widget<QTableView>("resourceView"); }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QPushButton* editButton() { return widget<QPushButton>("ResourceEditButton"); }
    QPushButton* deleteButton() { return widget<QPushButton>("ResourceDeleteButton"); }
    ResourcesTab* tab()
    {
        auto* found = m_window->findChild<ResourcesTab*>();
        if (!found)
            qFatal("no resources tab");
        return found;
    }
    // The list's menu entry that exports the current resource.
    QAction* exportEntry()
    {
        for (QAction* action : tab()->findChildren<QAction*>()) {
            if (action->text() == QLatin1String("Export"))
                return action;
        }
        qFatal("no export entry");
        return nullptr;
    }

    bool connectWindow()
    {
        return m_session.connect();
    }
    bool saveToStandin()
    {
        if (!saveButton()->isEnabled())
            return false;
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        return ctx()->isLoggedIn() && watcher.boxes.isEmpty();
    }

    QStringList shownTitles()
    {
        QStringList titles;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            titles << view()->model()->index(row, 1).data().toString();
        return titles;
    }
    int rowOf(const QString& title) { return shownTitles().indexOf(title); }
    void selectTitles(const QStringList& titles)
    {
        view()->clearSelection();
        for (const QString& title : titles) {
            const int row = rowOf(title);
            QVERIFY2(row >= 0, qPrintable(title));
            view()->selectionModel()->select(view()->model()->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    QResourceDataPtr cached(const QString& id)
    {
        for (const auto& r : ctx()->rdwaResources())
            if (r->id() == id)
                return r;
        return {};
    }

    // Runs the resource editor from the Edit button; `step` works in it and
    // ends it (or not: the dialog is then cancelled).
    void editWith(const std::function<void(ResourceEditDialog*)>& step)
    {
        bool seen = false;
        whenModal<ResourceEditDialog>(
            [step](ResourceEditDialog* dialog) {
                step(dialog);
                if (dialog->isVisible())
                    dialog->reject();
            },
            &seen);
        editButton()->click();
        QVERIFY(seen);
    }
    // Opens a sub-dialog of the editor from its button and presses OK in it
    // without touching anything.
    template <typename Dialog>
    void okUntouched(ResourceEditDialog* editor, const char* button)
    {
        bool seen = false;
        whenModal<Dialog>([](Dialog* dialog) { child<QPushButton>(dialog, "okButton")->click(); }, &seen);
        child<QPushButton>(editor, button)->click();
        QVERIFY(seen);
    }

    // Exports the selection into `directory` (several resources) and keeps
    // the texts of the message boxes shown in `boxes`; true when the folder
    // dialog was answered and closed.
    bool exportInto(const QString& directory, QStringList* boxes)
    {
        resourcetest::BoxRecorder recorder;
        const auto answer = filedialogtest::answerFileDialog(directory);
        exportEntry()->trigger();
        *boxes = recorder.texts;
        return answer->closed;
    }
    std::string expectedRdpFile(const QResourceDataPtr& resource)
    {
        using namespace veltrano::data::rdwebaccess;
        std::string text;
        const auto gateway = ctx()->rdwaGatewayServerOfResource(resource);
        standin().getRDPFileforResource(text, m_session.fixture().logon(), QResourceData::toThrift(resource),
                                        QTerminalServerData::toThrift(ctx()->rdwaTerminalServerOfResource(resource)),
                                        gateway ? QGatewayServerData::toThrift(gateway) : wire::GatewayServer(),
                                        QStandardSettingsData::toThriftList(ctx()->rdwaStandardSettings()));
        return text;
    }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        m_session.server().reset();
    }

    void cleanup()
    {
        ctx()->disconnectServer();
        m_window->setSaveEnabled(false);
    }

    void listShowsTheFeed();
    void craftedIconsAreBounded();
    void addRemoteApplicationWithANewServer();
    void contextMenu();
    void singleEditWithoutChange();
    void untouchedFieldsSurviveAnEdit();
    void multiEditKeepsWhatWasNotTouched();
    void deleteLeavesNothingSelected();
    void duplicateGivesNewResources();
    void newRemoteApplicationShowsItsKindsIcon();

    void iconFileMustBeARegularFile();
    void exportOne_data();
    void exportOne();
    void exportNameDropsSeparators_data();
    void exportNameDropsSeparators();
    void exportNameDropsEveryDefaultIgnorable();
    void exportNamesOfManyTitles_data();
    void exportNamesOfManyTitles();
    void exportSeveralStaysInsideTheDirectory();
    void exportFailuresAreReported();
    void exportKeepsExistingFilesAndLinks();
    void exportStopsWhenTheSessionEnds();
    void exportRefusesLineBreaks_data();
    void exportRefusesLineBreaks();
};

void ResourcesTest::listShowsTheFeed()
{
    QVERIFY(connectWindow());
    QCOMPARE(shownTitles(), QStringList({"Büro-Desktop", "Rechnungswesen – Buchhaltung", "Editor",
                                         "Wartungskonsole (unvollständig)"}));
    // The desktop carries an ICO, the accounting application a PNG.
    for (int row : {0, 1}) {
        const QPixmap icon = view()->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!icon.isNull());
    }
    QCOMPARE(view()->model()->index(1, 4).data().toString(), QStringLiteral("Finanzen"));
    // The icon column fits its title with the sort mark, and the icons.
    QVERIFY(view()->columnWidth(0) >= view()->horizontalHeader()->sectionSizeHint(0));
    QVERIFY(view()->columnWidth(0) >= 32);
    QVERIFY(!editButton()->isEnabled());
    QVERIFY(!deleteButton()->isEnabled());
    QVERIFY(widget<QPushButton>("ResourceAddButton")->isEnabled());
    QVERIFY(!saveButton()->isEnabled());
}

void ResourcesTest::addRemoteApplicationWithANewServer()
{
    QVERIFY(connectWindow());
    const QByteArray icon = webaccessico::ico({{16, 32, Qt::red}, {32, 32, Qt::green}, {48, 8, Qt::blue}});
    QTemporaryDir dir;
    const QString iconPath = dir.filePath(QStringLiteral("draw.ico"));
    {
        QFile file(iconPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(icon);
    }

    bool seen = false;
    whenModal<ResourceEditDialog>(
        [&](ResourceEditDialog* editor) {
            child<QComboBox>(editor, "Type_comboBox")->setCurrentIndex(1);
            child<QLineEdit>(editor, "Title_lineEdit")->setText(QStringLiteral("Zeichnen"));
            child<QLineEdit>(editor, "Folder_lineEdit")->setText(QStringLiteral("Werkzeuge"));
            child<QLineEdit>(editor, "remoteApplicationProgramEdit")->setText(QStringLiteral("C:\\Tools\\draw.exe"));

            // A new remote desktop server, added from the server list.
            whenModal<TerminalServerEditDialog>([](TerminalServerEditDialog* server) {
                child<QLineEdit>(server, "nameEdit")->setText(QStringLiteral("RDSH 03"));
                child<QLineEdit>(server, "hostEdit")->setText(QStringLiteral("rdsh03.example.org"));
                child<QPushButton>(server, "saveButton")->click();
            });
            child<QComboBox>(editor, "TS_comboBox")->setCurrentIndex(0);
            QCOMPARE(child<QComboBox>(editor, "TS_comboBox")->currentText(), QStringLiteral("RDSH 03"));

            whenModal<IconSelectorDialog>([iconPath](IconSelectorDialog* selector) {
                QVERIFY(selector->loadIconFile(iconPath));
                child<QListWidget>(selector, "iconListWidget")->setCurrentRow(0);
                child<QPushButton>(selector, "saveButton")->click();
            });
            child<QPushButton>(editor, "icon_changeButton")->click();

            whenModal<ResourceEditStdValueDialog>([](ResourceEditStdValueDialog* list) {
                whenModal<StdValueEditDialog>([](StdValueEditDialog* entry) {
                    child<QLineEdit>(entry, "NameEdit")->setText(QStringLiteral("audiomode"));
                    child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("2"));
                    child<QPushButton>(entry, "saveButton")->click();
                });
                child<QPushButton>(list, "StdValueAddButton")->click();
                child<QPushButton>(list, "saveButton")->click();
            });
            child<QPushButton>(editor, "CS_pushButton")->click();
            QCOMPARE(child<QLineEdit>(editor, "CS_lineEdit")->text(), QStringLiteral("audiomode:i:2;"));

            whenModal<LocalDevicesDialog>([](LocalDevicesDialog* devices) {
                QTreeWidgetItem* drives = child<QTreeWidget>(devices, "localDevicesTreeWidget")->topLevelItem(0);
                drives->setCheckState(0, Qt::Unchecked);
                drives->child(2)->setCheckState(0, Qt::Checked);
                child<QCheckBox>(devices, "comports_checkBox")->setChecked(true);
                child<QPushButton>(devices, "okButton")->click();
            });
            child<QPushButton>(editor, "localDevicesPushButton")->click();

            whenModal<veltrano::gui::UserGroupSelectionDialog>([](veltrano::gui::UserGroupSelectionDialog* picker) {
                windowtest::pickTyped(picker, QStringLiteral("EXAMPLE\\Domain Users"));
            });
            child<QPushButton>(editor, "userGroupAddGroup")->click();

            child<QPushButton>(editor, "okButton")->click();
        },
        &seen);
    widget<QPushButton>("ResourceAddButton")->click();
    QVERIFY(seen);

    QCOMPARE(shownTitles().last(), QStringLiteral("Zeichnen"));
    const QResourceDataPtr added = ctx()->rdwaResources().last();
    QVERIFY(added->serverID().startsWith(QStringLiteral("RDWEBACCESS-TEMP-ID-TS")));
    QVERIFY(saveToStandin());

    const wire::AllData stored = standin().data();
    QCOMPARE(stored.resources.size(), size_t(5));
    const wire::Resource& saved = stored.resources.back();
    QVERIFY(!saved.id.empty());
    QCOMPARE(saved.title, std::string("Zeichnen"));
    QCOMPARE(saved.folder, std::string("/Werkzeuge"));
    QCOMPARE(saved.type, int16_t(1));
    QCOMPARE(saved.remoteApplicationProgram, std::string("C:\\Tools\\draw.exe"));
    // The server's real id of the new server, not the temporary one.
    const wire::TerminalServer& server = stored.terminalServers.back();
    QCOMPARE(server.title, std::string("RDSH 03"));
    QCOMPARE(saved.serverID, server.id);
    QCOMPARE(saved.icon.iconType, veltrano::thrift::common::ResourceType::TYPE_ICON);
    QCOMPARE(QByteArray::fromStdString(saved.icon.data), icon);
    QCOMPARE(saved.customSettings, std::string("audiomode:i:2;"));
    QCOMPARE(saved.drivestoredirect, std::string("C:\\"));
    QVERIFY(saved.redirect_comports);
    QCOMPARE(saved.accessControl, std::vector<std::string>({"EXAMPLE\\Domain Users"}));
}

void ResourcesTest::contextMenu()
{
    QVERIFY(connectWindow());
    QMenu* menu = nullptr;
    auto enabledTexts = [&]() {
        for (QMenu* candidate : m_window->findChildren<QMenu*>()) {
            for (QAction* action : candidate->actions())
                if (action->text() == QStringLiteral("Duplicate"))
                    menu = candidate;
        }
        QStringList texts;
        if (!menu)
            return texts;
        for (QAction* action : menu->actions()) {
            // The list's own entries; "Sort by" follows every table's.
            if (action->isSeparator() || action->menu())
                continue;
            texts << (action->isEnabled() ? action->text() : QStringLiteral("(%1)").arg(action->text()));
        }
        return texts;
    };

    view()->clearSelection();
    emit view()->customContextMenuRequested(QPoint(5, 5));
    const QStringList withoutSelection = enabledTexts();
    QVERIFY(menu);
    QCOMPARE(withoutSelection, QStringList({"Add", "(Edit)", "(Delete)", "(Export)", "(Duplicate)"}));
    menu->hide();

    // Adding needs no row: Add is on as the Add button beside the list is.
    selectTitles({"Editor"});
    QVERIFY(child<QPushButton>(m_window, "ResourceAddButton")->isEnabled());
    emit view()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(enabledTexts(), QStringList({"Add", "Edit", "Delete", "Export", "Duplicate"}));
    menu->hide();
}

void ResourcesTest::singleEditWithoutChange()
{
    QVERIFY(connectWindow());
    selectTitles({"Editor"});
    QVERIFY(editButton()->isEnabled());
    editWith([](ResourceEditDialog* dialog) { child<QPushButton>(dialog, "okButton")->click(); });
    QVERIFY(!saveButton()->isEnabled());
    QVERIFY(cached(QStringLiteral("res-3"))->lastUpdated() != 0);
    // OK on several resources as they came marks none of them either.
    selectTitles({"Editor", "Büro-Desktop"});
    editWith([](ResourceEditDialog* dialog) { child<QPushButton>(dialog, "okButton")->click(); });
    QVERIFY(!saveButton()->isEnabled());
    for (const auto& resource : AppContextQuorvaneAdmin::instance()->rdwaResources())
        QVERIFY2(resource->lastUpdated() != 0, qPrintable(resource->id()));
    selectTitles({"Editor"});
    // The row stays highlighted, and Edit and Delete stay with it.
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
    QVERIFY(editButton()->isEnabled());
    QVERIFY(deleteButton()->isEnabled());
}

void ResourcesTest::untouchedFieldsSurviveAnEdit()
{
    // Values this console has no control for, and specific cameras.
    wire::AllData data = standin().data();
    for (auto& r : data.resources) {
        if (r.id == "res-3") {
            r.__set_authenticationLevel(7);
            r.__set_keyboardhook(9);
            r.__set_connectionType(8);
            r.__set_networkautodetect(false);
            r.__set_camerasToRedirect("USB Camera;Dock Camera");
        }
    }
    standin().setData(data);
    QVERIFY(connectWindow());

    selectTitles({"Editor"});
    editWith([this](ResourceEditDialog* dialog) {
        child<QLineEdit>(dialog, "Title_lineEdit")->setText(QStringLiteral("Editor (neu)"));
        okUntouched<LocalDevicesDialog>(dialog, "localDevicesPushButton");
        okUntouched<RemoteAudioDialog>(dialog, "remoteAudioPushButton");
        child<QPushButton>(dialog, "okButton")->click();
    });
    // The edited row, refilled under its new title, stays highlighted with
    // Edit and Delete on.
    const QModelIndexList rows = view()->selectionModel()->selectedRows(1);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().data().toString(), QStringLiteral("Editor (neu)"));
    QVERIFY(editButton()->isEnabled());
    QVERIFY(deleteButton()->isEnabled());
    QVERIFY(saveToStandin());

    const wire::AllData stored = standin().data();
    const wire::Resource* saved = storedResource(stored, "res-3");
    QVERIFY(saved);
    QCOMPARE(saved->title, std::string("Editor (neu)"));
    QCOMPARE(saved->authenticationLevel, int16_t(7));
    QCOMPARE(saved->keyboardhook, int16_t(9));
    QCOMPARE(saved->connectionType, int16_t(8));
    QCOMPARE(saved->camerasToRedirect, std::string("USB Camera;Dock Camera"));
}

void ResourcesTest::multiEditKeepsWhatWasNotTouched()
{
    // A server that sends every optional field, so that the stored records
    // can be compared as they were.
    wire::AllData data = standin().data();
    for (auto& r : data.resources) {
        if (!r.__isset.redirectWebAuthn)
            r.__set_redirectWebAuthn(true);
        if (!r.__isset.redirectLocation)
            r.__set_redirectLocation(false);
        if (!r.__isset.camerasToRedirect)
            r.__set_camerasToRedirect("");
    }
    standin().setData(data);
    QVERIFY(connectWindow());
    const wire::AllData before = standin().data();

    // A new icon for the accounting application, not saved yet.
    const QByteArray icon = webaccessico::ico({{16, 32, Qt::red}, {48, 32, Qt::green}});
    QTemporaryDir dir;
    const QString iconPath = dir.filePath(QStringLiteral("finance.ico"));
    {
        QFile file(iconPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(icon);
    }
    selectTitles({"Rechnungswesen – Buchhaltung"});
    editWith([iconPath](ResourceEditDialog* dialog) {
        whenModal<IconSelectorDialog>([iconPath](IconSelectorDialog* selector) {
            QVERIFY(selector->loadIconFile(iconPath));
            child<QListWidget>(selector, "iconListWidget")->setCurrentRow(0);
            child<QPushButton>(selector, "saveButton")->click();
        });
        child<QPushButton>(dialog, "icon_changeButton")->click();
        child<QPushButton>(dialog, "okButton")->click();
    });
    QVERIFY(cached(QStringLiteral("res-2"))->iconChanged());

    // Both resources differ in almost every field; the editor shows them as
    // mixed and OK without a change leaves each as it was.
    selectTitles({"Büro-Desktop", "Rechnungswesen – Buchhaltung"});
    editWith([this](ResourceEditDialog* dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "Title_lineEdit")->text(), kDifferent);
        QCOMPARE(child<QLineEdit>(dialog, "Folder_lineEdit")->text(), kDifferent);
        QCOMPARE(child<QLineEdit>(dialog, "CS_lineEdit")->text(), kDifferent);
        QCOMPARE(child<QComboBox>(dialog, "TS_comboBox")->currentText(), kDifferent);
        QCOMPARE(child<QComboBox>(dialog, "Type_comboBox")->currentText(), kDifferent);
        QCOMPARE(child<QComboBox>(dialog, "experienceComboBox")->currentText(), kDifferent);
        QCOMPARE(child<QLabel>(dialog, "icon_label")->text(), QStringLiteral("<different icons>"));
        okUntouched<LocalDevicesDialog>(dialog, "localDevicesPushButton");
        okUntouched<RemoteAudioDialog>(dialog, "remoteAudioPushButton");
        child<QPushButton>(dialog, "okButton")->click();
    });
    QVERIFY(saveButton()->isEnabled());
    QVERIFY(saveToStandin());

    const wire::AllData after = standin().data();
    QVERIFY2(unstamped(*storedResource(after, "res-1")) == unstamped(*storedResource(before, "res-1")),
             printed(unstamped(*storedResource(after, "res-1"))).c_str());
    // The accounting application has its new icon and nothing else changed.
    wire::Resource expected = unstamped(*storedResource(before, "res-2"));
    expected.icon.__set_iconType(veltrano::thrift::common::ResourceType::TYPE_ICON);
    expected.icon.__set_data(icon.toStdString());
    wire::Resource actual = unstamped(*storedResource(after, "res-2"));
    QCOMPARE(QByteArray::fromStdString(actual.icon.data), icon);
    QCOMPARE(actual.icon.iconType, expected.icon.iconType);
    actual.icon.__set_data(std::string());
    expected.icon.__set_data(std::string());
    QCOMPARE(QString::fromStdString(printed(actual)), QString::fromStdString(printed(expected)));
}

void ResourcesTest::deleteLeavesNothingSelected()
{
    QVERIFY(connectWindow());
    selectTitles({"Rechnungswesen – Buchhaltung"});
    deleteButton()->click();
    QCOMPARE(shownTitles(), QStringList({"Büro-Desktop", "Editor", "Wartungskonsole (unvollständig)"}));
    // Nothing stays selected: the row that moved up is not taken by a second
    // Delete.
    QVERIFY(view()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!editButton()->isEnabled() && !deleteButton()->isEnabled());
    QVERIFY(saveButton()->isEnabled());

    // The last row: nothing is left to select.
    selectTitles({"Wartungskonsole (unvollständig)"});
    deleteButton()->click();
    QCOMPARE(shownTitles().size(), 2);
    QVERIFY(view()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!editButton()->isEnabled());
    QVERIFY(!deleteButton()->isEnabled());

    QVERIFY(saveToStandin());
    QCOMPARE(standin().data().resources.size(), size_t(2));
    QVERIFY(!storedResource(standin().data(), "res-2"));
}

void ResourcesTest::duplicateGivesNewResources()
{
    QVERIFY(connectWindow());
    selectTitles({"Büro-Desktop", "Editor"});
    QVERIFY(windowtest::chooseMenuEntry(view(), QStringLiteral("Duplicate")));
    QCOMPARE(shownTitles().mid(4), QStringList({"Büro-Desktop-Copy", "Editor-Copy"}));
    const QList<QResourceDataPtr> resources = ctx()->rdwaResources();
    QVERIFY(resources.at(4)->id().isEmpty());
    QVERIFY(resources.at(5)->id().isEmpty());
    QCOMPARE(resources.at(4)->lastUpdated(), qint64(0));
    QVERIFY(saveButton()->isEnabled());

    QVERIFY(saveToStandin());
    const wire::AllData saved = standin().data();
    QCOMPARE(saved.resources.size(), size_t(6));
    const wire::Resource& copy = saved.resources.at(4);
    QCOMPARE(copy.title, std::string("Büro-Desktop-Copy"));
    QVERIFY(!copy.id.empty());
    QVERIFY(copy.id != "res-1");
    QVERIFY(copy.id != saved.resources.at(5).id);
    // The copy has the source's settings.
    QCOMPARE(copy.drivestoredirect, storedResource(saved, "res-1")->drivestoredirect);
    QCOMPARE(copy.customSettings, storedResource(saved, "res-1")->customSettings);
    // Each copy is stored with the icon it showed: the source's own (an icon
    // file, a PNG picture) or its standard one.
    for (const auto& [source, title] : {std::pair{"res-1", "Büro-Desktop-Copy"},
                                        std::pair{"res-3", "Editor-Copy"}}) {
        const wire::Resource* original = storedResource(saved, source);
        auto stored = std::find_if(saved.resources.begin(), saved.resources.end(),
                                   [title = std::string(title)](const wire::Resource& r) { return r.title == title; });
        QVERIFY(original && stored != saved.resources.end());
        QCOMPARE(int(stored->icon.iconType), int(original->icon.iconType));
        QVERIFY(stored->icon.data == original->icon.data);
    }
    selectTitles({"Rechnungswesen – Buchhaltung"});
    QVERIFY(windowtest::chooseMenuEntry(view(), QStringLiteral("Duplicate")));
    QVERIFY(saveToStandin());
    const wire::AllData again = standin().data();
    const wire::Resource* png = storedResource(again, "res-2");
    const auto& copies = again.resources;
    const auto pngCopy = std::find_if(copies.begin(), copies.end(), [](const wire::Resource& r) {
        return r.title == "Rechnungswesen – Buchhaltung-Copy";
    });
    QVERIFY(png && pngCopy != copies.end());
    QCOMPARE(int(pngCopy->icon.iconType), int(veltrano::thrift::common::ResourceType::TYPE_PNG_32));
    QVERIFY(pngCopy->icon.data == png->icon.data);
}

// A remote application added without an icon of its own shows the remote
// application's standard icon, not the desktop's; its copy is stored with
// that icon, which is the one the server gives the new resource itself.
void ResourcesTest::newRemoteApplicationShowsItsKindsIcon()
{
    QVERIFY(connectWindow());
    bool seen = false;
    whenModal<ResourceEditDialog>(
        [](ResourceEditDialog* editor) {
            child<QComboBox>(editor, "Type_comboBox")->setCurrentIndex(1);
            child<QLineEdit>(editor, "Title_lineEdit")->setText(QStringLiteral("Rechner"));
            child<QLineEdit>(editor, "remoteApplicationProgramEdit")->setText(QStringLiteral("C:\\Tools\\calc.exe"));
            // The first stored remote desktop server.
            auto* servers = child<QComboBox>(editor, "TS_comboBox");
            for (int i = servers->count() - 1; i >= 0; --i) {
                if (!servers->itemData(i).toString().isEmpty())
                    servers->setCurrentIndex(i);
            }
            // Without users or groups: go on all the same.
            whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            child<QPushButton>(editor, "okButton")->click();
        },
        &seen);
    widget<QPushButton>("ResourceAddButton")->click();
    QVERIFY(seen);
    const QResourceDataPtr added = ctx()->rdwaResources().last();
    QCOMPARE(added->title(), QStringLiteral("Rechner"));
    QCOMPARE(int(added->type()), 1);
    QCOMPARE(int(added->iconType()), int(veltrano::thrift::common::ResourceType::TYPE_REMOTEAPP_STD));

    selectTitles({"Rechner"});
    QVERIFY(windowtest::chooseMenuEntry(view(), QStringLiteral("Duplicate")));
    QVERIFY(saveToStandin());
    const wire::AllData saved = standin().data();
    const auto stored = [&saved](const std::string& title) {
        return std::find_if(saved.resources.begin(), saved.resources.end(),
                            [&title](const wire::Resource& r) { return r.title == title; });
    };
    QVERIFY(stored("Rechner") != saved.resources.end() && stored("Rechner-Copy") != saved.resources.end());
    QCOMPARE(int(stored("Rechner-Copy")->icon.iconType), int(veltrano::thrift::common::ResourceType::TYPE_REMOTEAPP_STD));
    QCOMPARE(int(stored("Rechner-Copy")->icon.iconType), int(stored("Rechner")->icon.iconType));
}

void ResourcesTest::craftedIconsAreBounded()
{
    // An icon of a few hundred bytes that claims 16000 x 16000 pixels, and a
    // 16 x 16 one carrying 135 text chunks that inflate to 7.9 MB each.
    const QByteArray bomb = webaccessico::claimedPng(16000, 16000);
    const QByteArray texts =
        webaccessico::pngWithTextChunks(webaccessico::png(16, 16, Qt::cyan), "zTXt", 135, 7900000);
    wire::AllData data = standin().data();
    data.resources.at(1).icon.__set_iconType(veltrano::thrift::common::ResourceType::TYPE_PNG_256);
    data.resources.at(1).icon.__set_data(bomb.toStdString());
    data.resources.at(2).icon.__set_iconType(veltrano::thrift::common::ResourceType::TYPE_PNG_16);
    data.resources.at(2).icon.__set_data(texts.toStdString());
    standin().setData(data);
    const long peakBefore = webaccessico::peakMemoryKb();
    {
        // Loaded, decoded and painted under a limit (the connection's
        // threads and buffers within it): icons that cost gigabytes fail the
        // test at once, and the tests after it run.
        const QString outOfRoom = addressspace::runWithin(rlim_t(512) << 20, [&] {
            QVERIFY(connectWindow());
            view()->show();
            const QPixmap painted = view()->grab();
            QVERIFY(!painted.isNull());
        });
        QVERIFY2(outOfRoom.isEmpty(), qPrintable(outOfRoom));
        if (QTest::currentTestFailed()) {
            view()->hide();
            return;
        }
    }
    const long grown = webaccessico::peakMemoryKb() - peakBefore;
    QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(grown)));
    // The text chunks were dropped, the picture is shown.
    const QImage editorIcon =
        view()->model()->index(rowOf(QStringLiteral("Editor")), 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(editorIcon.pixelColor(editorIcon.width() / 2, editorIcon.height() / 2), QColor(Qt::cyan));
    const int row = rowOf(QStringLiteral("Rechnungswesen – Buchhaltung"));
    const QPixmap shown = view()->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 64 && shown.height() <= 64);
    const QResourceDataPtr cachedResource = cached(QStringLiteral("res-2"));
    QVERIFY(cachedResource->iconRefused());
    QCOMPARE(shown.toImage(),
             QPixmap::fromImage(veltrano::data::rdwebaccess::standardResourceIcon(true))
                 .scaled(shown.size(), Qt::KeepAspectRatio, Qt::FastTransformation)
                 .toImage());
    // Kept as the server sent it.
    QCOMPARE(QByteArray::fromStdString(cachedResource->iconData()), bomb);
    view()->hide();
}

// An icon file named through a link to a device is refused before it is
// read (the device would never end); the reason stands beside the name.
void ResourcesTest::iconFileMustBeARegularFile()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("zero.ico"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), link));
    IconSelectorDialog selector;
    QVERIFY(!selector.loadIconFile(link));
    QVERIFY(selector.findChild<QLabel*>(QStringLiteral("selectLabel"))
                ->text()
                .contains(QStringLiteral("%1 is not a regular file.").arg(link)));
    QCOMPARE(selector.findChild<QListWidget*>(QStringLiteral("iconListWidget"))->count(), 0);

    // One byte beyond the largest icon: refused unread as well.
    const QString large = dir.filePath(QStringLiteral("large.ico"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(veltrano::data::rdwebaccess::kMaxIconBytes + 1));
    file.close();
    QVERIFY(!selector.loadIconFile(large));
    QCOMPARE(selector.findChild<QListWidget*>(QStringLiteral("iconListWidget"))->count(), 0);
}

// ---- RDP file export ------------------------------------------------------------

void ResourcesTest::exportOne_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("plain title") << "Büro-Desktop" << "Büro-Desktop.rdp";
    QTest::newRow("absolute path") << "/home/u/.bash_aliases" << "_home_u_.bash_aliases.rdp";
    QTest::newRow("relative path") << "../../x" << "___.._x.rdp";
    // Format characters would make the name read otherwise than it is.
    QTest::newRow("right-to-left override") << QString::fromUtf8("Invoice\u202Eexe.pdf") << "Invoiceexe.pdf.rdp";
    QTest::newRow("zero-width space, byte-order mark, soft hyphen")
        << QString::fromUtf8("Pay\u200Broll\uFEFF\u00AD") << "Payroll.rdp";
    QTest::newRow("isolates and a tag beyond the first plane")
        << QString::fromUtf8("\u2066Tag\u2069\U000E0001") << "Tag.rdp";
    QTest::newRow("format characters only") << QString::fromUtf8("\u202E\u200B") << "unnamed.rdp";
    // Characters of other classes that show as nothing all the same.
    QTest::newRow("Hangul fillers") << QString::fromUtf8("Pay\u115Froll\u3164\u1160") << "Payroll.rdp";
    QTest::newRow("halfwidth filler, grapheme joiner, variation selectors")
        << QString::fromUtf8("\uFFA0In\u034Fvoice\uFE0F\U000E0100") << "Invoice.rdp";
    QTest::newRow("fillers only") << QString::fromUtf8("\u3164\u115F") << "unnamed.rdp";
}

// Line and paragraph separators break a proposed name in two wherever it is
// shown: they go with the control and format characters. (A title holding
// one is refused for the file's content; the name is made first.)
void ResourcesTest::exportNameDropsSeparators_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("line and paragraph separators")
        << QString::fromUtf8("Pay\u2028roll\u2029.pdf") << "Payroll.pdf.rdp";
    QTest::newRow("separators and an override only") << QString::fromUtf8("\u2028\u202E\u2029") << "unnamed.rdp";
}

void ResourcesTest::exportNameDropsSeparators()
{
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    veltrano::gui::webaccess::RdpFileNames taken;
    QCOMPARE(veltrano::gui::webaccess::rdpExportFileName(title, taken), proposed);
}

// Every code point of Unicode's Default_Ignorable_Code_Point property, as
// ICU knows it, is left out of an export name, and every other code point
// stays, but for the control, format and separator characters (left out for
// their class) and the slashes (replaced): the names' own list of the
// characters that show as nothing holds the property, no more and no less.
void ResourcesTest::exportNameDropsEveryDefaultIgnorable()
{
    enum class Fate { Kept, Dropped, Replaced };
    const auto expected = [](char32_t c) {
        if (u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return Fate::Dropped;
        switch (QChar::category(uint(c))) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return Fate::Dropped;
        default:
            return c == U'/' || c == U'\\' ? Fate::Replaced : Fate::Kept;
        }
    };
    const auto codePoint = [](char32_t c) {
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    };
    // The title and the name expected of it for the code points [first,
    // last), each after a letter.
    const auto titleAndName = [&](char32_t first, char32_t last, QString* title, QString* name) {
        title->clear();
        name->clear();
        for (char32_t c = first; c < last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const uint ucs4 = uint(c);
            title->append(QLatin1Char('x')).append(QString::fromUcs4(&ucs4, 1));
            name->append(QLatin1Char('x'));
            switch (expected(c)) {
            case Fate::Kept:
                name->append(QString::fromUcs4(&ucs4, 1));
                break;
            case Fate::Replaced:
                name->append(QLatin1Char('_'));
                break;
            case Fate::Dropped:
                break;
            }
        }
        title->append(QLatin1Char('x'));
        name->append(QLatin1String("x.rdp"));
    };
    // In titles of 48 code points (short enough to stay whole); a title that
    // comes out otherwise is taken apart to name its code points.
    constexpr char32_t kBatch = 48;
    QStringList wrong;
    int ignorable = 0;
    for (char32_t first = 0; first <= 0x10FFFF && wrong.size() < 20; first += kBatch) {
        const char32_t last = std::min<char32_t>(first + kBatch, 0x110000);
        QString title;
        QString name;
        titleAndName(first, last, &title, &name);
        veltrano::gui::webaccess::RdpFileNames taken;
        if (veltrano::gui::webaccess::rdpExportFileName(title, taken) == name) {
            for (char32_t c = first; c < last; ++c)
                ignorable += u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ? 1 : 0;
            continue;
        }
        for (char32_t c = first; c < last && wrong.size() < 20; ++c) {
            titleAndName(c, c + 1, &title, &name);
            taken.clear();
            const QString made = veltrano::gui::webaccess::rdpExportFileName(title, taken);
            if (made == name)
                continue;
            const bool property = u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
            wrong << QStringLiteral("%1 (%2): \"%3\", not \"%4\"")
                         .arg(codePoint(c),
                              property ? QStringLiteral("default-ignorable")
                                       : QStringLiteral("not default-ignorable"),
                              made, name);
        }
        if (wrong.isEmpty())
            wrong << QStringLiteral("the title of %1 to %2 as a whole").arg(codePoint(first), codePoint(last - 1));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    // The property as ICU has it (4173 code points in Unicode 15).
    QVERIFY2(ignorable > 4000, qPrintable(QString::number(ignorable)));
}

// An export names 20 000 files in one folder: titles a server picks so that
// their names share one qHash, or one title 5 000 times, cost no more than as
// many ordinary titles, side by side in the same run (a set of names kept
// by qHash took 15 to 24 s for the first, 0.2 to 0.8 s for ordinary titles).
void ResourcesTest::exportNamesOfManyTitles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("20 000 titles of one qHash") << "one hash";
    QTest::newRow("one title 5 000 times") << "one title";
}

void ResourcesTest::exportNamesOfManyTitles()
{
    QFETCH(QString, kind);
    constexpr int kTitles = 20000;
    constexpr int kRepeats = 5000;
    constexpr int kRatio = 4;
    constexpr std::chrono::milliseconds kFloor(200);
    QVector<QString> crafted;
    if (kind == QLatin1String("one hash")) {
        crafted = collidingkeys::addressesOfOneHash(kTitles);
        // As the names are kept: with their ending, without regard to case.
        QVector<QString> names;
        for (const QString& title : qAsConst(crafted))
            names << (title + QStringLiteral(".rdp")).toCaseFolded();
        if (!collidingkeys::collideUnderQHash(names, {1u, uint(qGlobalQHashSeed())}))
            QSKIP("qHash of a text is not affine in its bits here: no titles of one hash to build");
    } else {
        crafted = QVector<QString>(kRepeats, QStringLiteral("Buchhaltung"));
    }
    // As many ordinary titles of the same length.
    QVector<QString> ordinary;
    for (int i = 0; i < crafted.size(); ++i)
        ordinary << QStringLiteral("Desktop %1").arg(i, crafted.first().size() - 8, 10, QLatin1Char('0'));

    // The time, and how many different names (counted by sorting them:
    // a set by qHash would itself take the time looked for).
    const auto nameAll = [](const QVector<QString>& titles) {
        veltrano::gui::webaccess::RdpFileNames taken;
        QStringList names;
        QElapsedTimer clock;
        clock.start();
        for (const QString& title : titles)
            names << veltrano::gui::webaccess::rdpExportFileName(title, taken);
        const auto took = std::chrono::milliseconds(clock.elapsed());
        names.sort();
        return std::make_pair(took, int(std::unique(names.begin(), names.end()) - names.begin()));
    };
    const auto [plainTime, plainNames] = nameAll(ordinary);
    QCOMPARE(plainNames, ordinary.size());
    std::optional<watchdog::Watchdog> bound;
    bound.emplace(kRatio * plainTime + kFloor, "naming the files of crafted titles");
    const auto [craftedTime, craftedNames] = nameAll(crafted);
    bound.reset();
    std::printf("%d export names: ordinary titles %lld ms, %s %lld ms\n", int(crafted.size()),
                static_cast<long long>(plainTime.count()), qPrintable(kind),
                static_cast<long long>(craftedTime.count()));
    // Every title its own file.
    QCOMPARE(craftedNames, crafted.size());
    QVERIFY2(craftedTime <= kRatio * plainTime + kFloor, qPrintable(QString::number(craftedTime.count())));
}

void ResourcesTest::exportOne()
{
    QFETCH(QString, title);
    QFETCH(QString, proposed);

    wire::AllData data = standin().data();
    wire::Resource& stored = data.resources.at(0);
    QCOMPARE(stored.id, std::string("res-1"));
    stored.__set_title(title.toStdString());
    standin().setData(data);
    QVERIFY(connectWindow());
    QTemporaryDir dir;
    view()->clearSelection();
    view()->selectRow(rowOf(title));
    QCOMPARE(tab()->selectedResources().size(), 1);

    // The server's title is proposed as a plain name only, never as a path.
    const QString path = dir.filePath(QStringLiteral("chosen name"));
    resourcetest::BoxRecorder boxes;
    auto answer = filedialogtest::answerFileDialog(path);
    exportEntry()->trigger();
    QVERIFY(answer->closed);
    QCOMPARE(answer->proposedName, proposed);
    QVERIFY(boxes.texts.isEmpty());
    // The name is used as confirmed, without an extension added.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), expectedRdpFile(cached(QStringLiteral("res-1"))));

    // The next export starts in the folder of this one.
    answer = filedialogtest::answerFileDialog(dir.filePath(QStringLiteral("again.rdp")));
    exportEntry()->trigger();
    QVERIFY(answer->closed);
    QCOMPARE(QDir(answer->proposedDirectory), QDir(dir.path()));
    QCOMPARE(answer->proposedName, proposed);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("again.rdp"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"again.rdp", "chosen name"}));
}

void ResourcesTest::exportSeveralStaysInsideTheDirectory()
{
    wire::AllData data = standin().data();
    const wire::Resource model = data.resources.at(0);
    data.resources.clear();
    int n = 0;
    const std::string longTitle = QString(300, QChar(0xfc)).toStdString();
    for (const std::string& title : {std::string("../x"), std::string("a/b"), std::string(), std::string("."),
                                     std::string("same"), std::string("same"), std::string("..\\..\\.profile"),
                                     std::string("Büro-Desktop"), std::string("BÜRO-DESKTOP"), longTitle, longTitle}) {
        wire::Resource r = model;
        r.__set_id("exp-" + std::to_string(++n));
        r.__set_title(title);
        data.resources.push_back(r);
    }
    standin().setData(data);
    QVERIFY(connectWindow());

    QTemporaryDir outer;
    QVERIFY(QDir(outer.path()).mkdir(QStringLiteral("export")));
    const QString directory = outer.filePath(QStringLiteral("export"));
    view()->selectAll();
    QStringList boxes;
    QVERIFY(exportInto(directory, &boxes));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(!boxes.first().contains(QStringLiteral("could not be exported")), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QDir::toNativeSeparators(QDir(directory).filePath(QStringLiteral("a_b.rdp")))));

    QStringList written = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    // Names that differ only in case are one file on many file systems;
    // names past the file-name limit are cut between two characters (a "ü"
    // is two bytes) and keep their ending.
    QStringList expected{"___x.rdp",     "a_b.rdp",          "unnamed.rdp",
                         "_.rdp",        "same.rdp",         "same (2).rdp",
                         "___.._.profile.rdp", "Büro-Desktop.rdp", "BÜRO-DESKTOP (2).rdp",
                         QString(125, QChar(0xfc)) + ".rdp", QString(123, QChar(0xfc)) + " (2).rdp"};
    expected.sort();
    QCOMPARE(written, expected);
    // Nothing beside the chosen directory.
    QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"export"}));

    // The server's text byte for byte: CR LF line ends, no byte-order mark.
    QFile file(QDir(directory).filePath(QStringLiteral("a_b.rdp")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.toStdString(), expectedRdpFile(cached(QStringLiteral("exp-2"))));
    QVERIFY(bytes.contains("\r\n"));
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
}

void ResourcesTest::exportFailuresAreReported()
{
    QVERIFY(connectWindow());
    QTemporaryDir dir;
    // The maintenance console has no program: the server refuses its file.
    selectTitles({"Büro-Desktop", "Wartungskonsole (unvollständig)", "Editor"});
    QStringList boxes;
    QVERIFY(exportInto(dir.path(), &boxes));
    QCOMPARE(boxes.size(), 1);
    // What failed, then what was written where.
    const QStringList parts = boxes.first().split(QStringLiteral("These RDP files were written:"));
    QCOMPARE(parts.size(), 2);
    QVERIFY(parts.first().contains(QStringLiteral("\"Wartungskonsole (unvollständig)\"")));
    QVERIFY(!parts.first().contains(QStringLiteral("Editor")));
    QVERIFY(parts.last().contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("Editor.rdp")))));
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Büro-Desktop.rdp"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Editor.rdp"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Wartungskonsole (unvollständig).rdp"))));
}

void ResourcesTest::exportKeepsExistingFilesAndLinks()
{
    wire::AllData data = standin().data();
    wire::Resource& invoice = data.resources.at(0);
    invoice.__set_title(QString::fromUtf8("Invoice\u202Eexe.pdf").toStdString());
    standin().setData(data);
    QVERIFY(connectWindow());

    // The administrator's own file and a link out of the folder, under the
    // names the export would take.
    QTemporaryDir outer;
    const QDir folder(outer.filePath(QStringLiteral("export")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString victim = outer.filePath(QStringLiteral("victim.txt"));
    const QByteArray mine("the administrator's own file\n");
    for (const QString& path : {victim, folder.filePath(QStringLiteral("Invoiceexe.pdf.rdp"))}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mine);
    }
    const QString nowhere = outer.filePath(QStringLiteral("nowhere.txt"));
    QVERIFY(QFile::link(victim, folder.filePath(QStringLiteral("Editor.rdp"))));
    QVERIFY(QFile::link(nowhere, folder.filePath(QStringLiteral("Editor (2).rdp"))));

    selectTitles({QString::fromUtf8("Invoice\u202Eexe.pdf"), QStringLiteral("Editor")});
    QStringList boxes;
    QVERIFY(exportInto(folder.path(), &boxes));

    // Both stay untouched; the files go under the next free numbers.
    for (const QString& path : {victim, folder.filePath(QStringLiteral("Invoiceexe.pdf.rdp"))}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), mine);
    }
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("Editor.rdp"))).symLinkTarget(), victim);
    QVERIFY(!QFile::exists(nowhere));
    const QString invoicePath = folder.filePath(QStringLiteral("Invoiceexe.pdf (2).rdp"));
    const QString editorPath = folder.filePath(QStringLiteral("Editor (3).rdp"));
    QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::Hidden);
    names.sort();
    QCOMPARE(names, QStringList({"Editor (2).rdp", "Editor (3).rdp", "Editor.rdp", "Invoiceexe.pdf (2).rdp",
                                 "Invoiceexe.pdf.rdp"}));
    QFile written(editorPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().toStdString(), expectedRdpFile(cached(QStringLiteral("res-3"))));
    QVERIFY(!QFileInfo(invoicePath).isSymLink());

    // The end message tells where each file went.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(!boxes.first().contains(QStringLiteral("could not be exported")), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QDir::toNativeSeparators(invoicePath)));
    QVERIFY(boxes.first().contains(QDir::toNativeSeparators(editorPath)));
}

void ResourcesTest::exportStopsWhenTheSessionEnds()
{
    QVERIFY(connectWindow());
    QTemporaryDir dir;
    selectTitles({"Büro-Desktop", "Editor", "Rechnungswesen – Buchhaltung"});
    m_session.server().faults().throwUnauthorized("waa:getRDPFileforResource");
    m_session.server().journal().clear();
    QStringList boxes;
    QVERIFY(exportInto(dir.path(), &boxes));
    QVERIFY(!ctx()->isLoggedIn());
    QCOMPARE(m_session.server().journal().calls("waa:getRDPFileforResource").size(), size_t(1));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    const QString report = boxes.filter(QStringLiteral("could not be exported")).value(0);
    QVERIFY2(report.contains(QStringLiteral("Editor")), qPrintable(boxes.join(QLatin1Char('|'))));
    QVERIFY(report.contains(QStringLiteral("Rechnungswesen")));
}

void ResourcesTest::exportRefusesLineBreaks_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("refused");

    const QString accounting = QStringLiteral("Rechnungswesen – Buchhaltung");
    QTest::newRow("remote program") << "program" << QStringList{accounting};
    QTest::newRow("custom settings") << "custom" << QStringList{accounting};
    QTest::newRow("server address") << "server" << QStringList{accounting};
    QTest::newRow("standard setting") << "setting" << QStringList{accounting, QStringLiteral("Editor")};
}

void ResourcesTest::exportRefusesLineBreaks()
{
    QFETCH(QString, where);
    QFETCH(QStringList, refused);

    // A value that came back from the server with a line break in it.
    const std::string injected = "\r\nalternate shell:s:cmd.exe /c evil";
    wire::AllData data = standin().data();
    if (where == "program")
        data.resources.at(1).remoteApplicationProgram += injected;
    else if (where == "custom")
        data.resources.at(1).customSettings += injected;
    else if (where == "server")
        data.terminalServers.at(1).hostname += injected;
    else
        data.stdValues.at(3).stringdata += injected;
    standin().setData(data);
    QVERIFY(connectWindow());

    QTemporaryDir dir;
    selectTitles({"Rechnungswesen – Buchhaltung", "Editor"});
    QStringList boxes;
    QVERIFY(exportInto(dir.path(), &boxes));
    QCOMPARE(boxes.size(), 1);
    for (const QString& title : refused)
        QVERIFY2(boxes.first().contains(QLatin1Char('"') + title + QLatin1Char('"')), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QStringLiteral("line break")));
    QVERIFY(ctx()->isLoggedIn());

    // No file carries the injected line; a resource without one is exported.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("alternate shell"));
        QVERIFY(!refused.contains(QFileInfo(name).completeBaseName()));
    }
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("Editor.rdp"))), !refused.contains(QStringLiteral("Editor")));
}

QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
