// The resource editor and its dialogs on their own: what each control shows
// for a stored value and writes back on OK (single resource and merged copy),
// title and folder rules, the checks on OK, the icon, the local devices and
// remote audio dialogs, the custom settings list and the icon selector.

#include "FileDialogTestSupport.h"
#include "iconselectordialog.h"
#include "localdevicesdialog.h"
#include "remoteaudiodialog.h"
#include "resourceeditdialog.h"
#include "resourceeditstdvaluedialog.h"
#include "ResourceTestSupport.h"
#include "statuscolours.h"
#include "stdvalueeditdialog.h"

#include "../../data/webaccessmodels_ico.h"

#include "AddressSpaceLimit.h"

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "FontTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringListModel>
#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>

using resourcetest::child;
using resourcetest::whenModal;
using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::gui::rdwebaccess::IconSelectorDialog;
using veltrano::gui::rdwebaccess::LocalDevicesDialog;
using veltrano::gui::rdwebaccess::RemoteAudioDialog;
using veltrano::gui::rdwebaccess::ResourceEditDialog;
using veltrano::gui::rdwebaccess::ResourceEditStdValueDialog;
using veltrano::gui::rdwebaccess::StdValueEditDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Stands in a merged copy for a text field whose sources differ, and is also what combos and
// labels show in that case. The tests below use it both as the stored value and as the expected
// text, so it has to match the dialogs' own marker letter for letter. differentIcons and
// localDevicesSwitches spell the same text out as a literal.
const QString kDifferent = QStringLiteral("<different options>");
// What decoding a crafted icon may add to the address space: room for a few
// small pictures, far below the gigabytes of inflated text chunks.
constexpr rlim_t kIconAddressSpace = rlim_t(256) << 20;

// Fields of the resource by name (the numbers and one-byte switches the
// tables below set and read).
struct NumberField {
    // Widening to int lets one test column carry quint8 switches and qint16 numbers alike. A mixed
    // value stays tellable from a real one: -1 in the qint16 fields, 2 in the quint8 ones.
    std::function<int(const QResourceData&)> get;
    // The int is narrowed to the setter's own type without a check, so a data row has to stay in
    // that type's range. A -1 given to a quint8 field would be stored as 255 and would no longer
    // stand for mixed.
    std::function<void(QResourceData&, int)> set;
};

// Turns the getter's own name into the table key, so the "field" column of a data row must be
// spelled exactly like the getter, e.g. "redirect_clipboard". The setter is passed separately
// because its name cannot be built from the getter's by the preprocessor. The type has to be the
// one the setter takes.
#define NUMBER_FIELD(getter, setter, Type)                                                                \
    {                                                                                                     \
        QStringLiteral(#getter),                                                                          \
        {                                                                                                 \
            [](const QResourceData& r) { return int(r.getter()); },                                       \
                [](QResourceData& r, int v) { r.setter(static_cast<Type>(v)); }                           \
        }                                                                                                 \
    }

// Looks fields up by name, so that one test body can serve many fields and a new case needs just a
// data row, plus a line here if its field is new.
const std::map<QString, NumberField>& numberFields()
{
    // Built on the first call and kept until the program ends, so references into it, such as
    // `access` in checkBoxes and combos, stay valid for the whole test.
    static const std::map<QString, NumberField> table{
        NUMBER_FIELD(type, setType, quint8),
        NUMBER_FIELD(redirect_clipboard, setRedirect_clipboard, quint8),
        NUMBER_FIELD(redirect_printers, setRedirect_printers, quint8),
        NUMBER_FIELD(displayconnectionbar, setDisplayconnectionbar, quint8),
        NUMBER_FIELD(bitmapcachepersistenable, setBitmapcachepersistenable, quint8),
        NUMBER_FIELD(autoreconnectionEnabled, setAutoreconnectionEnabled, quint8),
        NUMBER_FIELD(allowFontSmoothing, setAllowFontSmoothing, quint8),
        NUMBER_FIELD(allowDesktopComposition, setAllowDesktopComposition, quint8),
        NUMBER_FIELD(disableThemes, setDisableThemes, quint8),
        NUMBER_FIELD(disableWallpaper, setDisableWallpaper, quint8),
        NUMBER_FIELD(disableMenuAnims, setDisableMenuAnims, quint8),
        NUMBER_FIELD(disableFullWindowDrag, setDisableFullWindowDrag, quint8),
        NUMBER_FIELD(sessionBpp, setSessionBpp, qint16),
        NUMBER_FIELD(keyboardhook, setKeyboardhook, qint16),
        NUMBER_FIELD(authenticationLevel, setAuthenticationLevel, qint16),
    };
    // Callers use at(), which throws for an unknown name. A misspelt field in a data row therefore
    // stops the test instead of passing without having checked anything.
    return table;
}

#undef NUMBER_FIELD

// Id of the server that initTestCase registers, empty until then. validResource reads it at call
// time, so it may be called from test bodies but not from static initialisers.
QString g_serverId;

// A resource the editor accepts on OK.
QResourceData validResource()
{
    // Title, server, users and program are what OK insists on or asks about, as checksOnOk and
    // emptyAccessListAsks show. With all of them filled, a test can alter one field and know that
    // a refusal comes from that field. Dropping one would make OK refuse, or open a question box
    // that nobody answers.
    QResourceData r;
    r.setTitle(QStringLiteral("Office"));
    r.setServerID(g_serverId);
    r.setAccessControl({QStringLiteral("EXAMPLE\\alice")});
    r.setRemoteApplicationProgram(QStringLiteral("C:\\Apps\\app.exe"));
    // With detection off the speed combo shows the stored connection type and the feature boxes
    // are visible. A value of 1 would show the automatic entry instead, and the speed tests could
    // not see the type they set.
    r.setNetworkautodetect(0);
    return r;
}

// Opens the editor on `resource`, lets `act` work on it, presses OK and
// returns whether the dialog was accepted.
bool editAndSave(QResourceData& resource, bool multiEdit,
                 const std::function<void(ResourceEditDialog&)>& act = {})
{
    // The dialog works on the caller's object through the pointer, which is how a test reads the
    // written values after this function returns. The dialog is neither shown nor executed here,
    // so callbacks must ask for isHidden() rather than isVisible(), which is false for every child
    // of an unshown window.
    ResourceEditDialog dialog(&resource, multiEdit, false);
    if (act)
        act(dialog);
    // The click runs its slots before it returns, so the result can be read on the next line. A
    // question box opened by OK would block here unless `act` has arranged an answer.
    child<QPushButton>(&dialog, "okButton")->click();
    // A QDialog starts with result 0, which equals Rejected. False therefore covers an OK that was
    // refused and left the editor open.
    return dialog.result() == QDialog::Accepted;
}

// Samples one pixel, which is enough because the test pictures differ by their colour. The pixmap
// must not be null, since a null image has no pixel at 0,0; icon() checks that first.
QColor centreColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// An integer entry, whose text form is "name:i:value;": setting("same", 1) reads "same:i:1;". The
// shared pointer also gives the entry an identity, which customSettingsListOrderAndDelete uses to
// tell two entries of one name apart.
QStandardSettingsDataPtr setting(const QString& name, int value)
{
    auto s = QStandardSettingsDataPtr::create();
    s->setName(name);
    s->setIntdata(value);
    return s;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a _data partner once
// for each row. The usual path is: store a value in a QResourceData, open the dialog on it,
// compare what the widgets show, press OK and compare what came back. Tests share the registered
// servers in the application context, g_serverId and the temporary directory, so a test that adds
// servers marks those it does not want offered later as deleted.
class TestResourceEditor : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. If a check in it fails, Qt Test skips the remaining tests,
    // which all the editor tests rely on because they need the server id.
    void initTestCase();

    void checkBoxes_data();
    void checkBoxes();
    void combos_data();
    void combos();
    void connectionSpeed_data();
    void connectionSpeed();
    void speedPresets_data();
    void speedPresets();
    void mixedSpeedKeepsMergedFeatures();
    void resolution_data();
    void resolution();
    void resolutionMoved();
    void monitorModes_data();
    void monitorModes();
    void typeDependentWidgets();
    void everyTabTitleShows_data();
    void everyTabTitleShows();

    void titleNormalized_data();
    void titleNormalized();
    void folder_data();
    void folder();
    void checksOnOk();
    void controlCharactersRefused_data();
    void controlCharactersRefused();
    void emptyAccessListAsks();
    void removeUserGroupRemovesTheSelectedRows();
    void longTextsShownByTheirStart();
    void serverCombos();

    void icon_data();
    void icon();
    void differentIcons();
    void customSettingsKeptWhenClosedUntouched();
    void customSettingsKeepWhatTheListCannotRead_data();
    void customSettingsKeepWhatTheListCannotRead();
    void customSettingsListOrderAndDelete();
    void customSettingsRefuseSeparators();

    void localDevices_data();
    void localDevices();
    void localDevicesTree();
    void localDevicesSwitches();
    void remoteAudio_data();
    void remoteAudio();

    void iconSelector();
    void iconSelectorFileChoice();

private:
    // Holds the icon files of the two selector tests and is removed together with the test object.
    // Both tests use different file names, so neither sees the other's files.
    QTemporaryDir m_dir;
};

void TestResourceEditor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QTerminalServerData server;
    server.setTitle(QStringLiteral("RDSH 01"));
    server.setHostname(QStringLiteral("rdsh01.example.org"));
    // The context is a singleton, so this server stays registered for the whole run and appears in
    // the server combo of each editor opened later. The id is read from the object the context
    // returns, not from the local `server`.
    g_serverId = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(server)->id();
    QVERIFY(!g_serverId.isEmpty());
}

// ---- tri-state boxes and combos -------------------------------------------------

void TestResourceEditor::checkBoxes_data()
{
    // Two encodings meet in this table. The stored byte is 0 off, 1 on, 2 mixed, whereas
    // Qt::CheckState is 0 unchecked, 1 partly checked, 2 checked. A stored 1 thus has to appear as
    // state 2 and a stored 2 as state 1, which is why the states are written with their Qt names.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("multiEdit");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("written");

    QTest::newRow("direct on") << "clipboard_checkBox" << "redirect_clipboard" << 1 << false << int(Qt::Checked) << 1;
    QTest::newRow("direct off") << "printers_checkBox" << "redirect_printers" << 0 << false << int(Qt::Unchecked)
                                << 0;
    QTest::newRow("direct mixed") << "displayconnectionbarCheckBox" << "displayconnectionbar" << 2 << true
                                  << int(Qt::PartiallyChecked) << 2;
    // A byte the box has no state for goes back as stored.
    QTest::newRow("any other byte is mixed")
        << "bitmapcachepersistenableCheckBox" << "bitmapcachepersistenable" << 9 << false
        << int(Qt::PartiallyChecked) << 9;
    QTest::newRow("allow flag") << "allowFontSmoothingCheckBox" << "allowFontSmoothing" << 0 << false
                                << int(Qt::Unchecked) << 0;
    // The field disables a feature while its box allows it, so the value is turned round both
    // ways: disableThemes 1 shows an unchecked box, and the unchecked box writes 1 again.
    QTest::newRow("inverted on") << "disableThemesCheckBox" << "disableThemes" << 1 << false << int(Qt::Unchecked)
                                 << 1;
    QTest::newRow("inverted off") << "disableWallpaperCheckBox" << "disableWallpaper" << 0 << false
                                  << int(Qt::Checked) << 0;
    // Mixed has no opposite. The inversion must leave 2 alone, or a merged copy would decide the
    // setting for all its resources.
    QTest::newRow("inverted mixed") << "disableMenuAnimsCheckBox" << "disableMenuAnims" << 2 << true
                                    << int(Qt::PartiallyChecked) << 2;
}

void TestResourceEditor::checkBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(int, stored);
    QFETCH(bool, multiEdit);
    QFETCH(int, state);
    QFETCH(int, written);
    const NumberField& access = numberFields().at(field);

    QResourceData resource = validResource();
    access.set(resource, stored);
    // A failed QCOMPARE inside the callback leaves just the callback. OK is still pressed and the
    // test goes on, but the failure has been recorded and the row counts as failed.
    QVERIFY(editAndSave(resource, multiEdit, [&](ResourceEditDialog& dialog) {
        auto* checkBox = child<QCheckBox>(&dialog, qPrintable(box));
        QCOMPARE(int(checkBox->checkState()), state);
        // A mixed box can be clicked back to mixed.
        QCOMPARE(checkBox->isTristate(), state == Qt::PartiallyChecked);
    }));
    // The callback changes nothing, so in every row the written value equals the stored one:
    // opening and saving must not alter a resource.
    QCOMPARE(access.get(resource), written);
}

void TestResourceEditor::combos_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("multiEdit");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");

    QTest::newRow("colours 16") << "sessionBpp" << 16 << false << "colorsComboBox" << "High Color (16 bit)" << 16;
    QTest::newRow("colours 15") << "sessionBpp" << 15 << false << "colorsComboBox" << "High Color (15 bit)" << 15;
    // A number without an entry of its own gets an extra entry that names it. Without that entry
    // the combo would have to show some other choice, and an untouched OK would store it.
    QTest::newRow("colours 8 are kept")
        << "sessionBpp" << 8 << false << "colorsComboBox" << "Keep the current setting (8 bit)" << 8;
    // In a merged copy a shared but unlisted value is still one value, so it shows as kept and not
    // as different options.
    QTest::newRow("colours 8 in all are kept")
        << "sessionBpp" << 8 << true << "colorsComboBox" << "Keep the current setting (8 bit)" << 8;
    // The qint16 fields use -1 for mixed, since 2 can be a real value there, as it is for the
    // keyboard and authentication rows.
    QTest::newRow("colours mixed") << "sessionBpp" << -1 << true << "colorsComboBox" << kDifferent << -1;
    QTest::newRow("keyboard here") << "keyboardhook" << 0 << false << "keyboardComboBox" << "On this computer" << 0;
    QTest::newRow("keyboard full screen")
        << "keyboardhook" << 2 << false << "keyboardComboBox" << "Only when using the full screen" << 2;
    QTest::newRow("keyboard mixed") << "keyboardhook" << -1 << true << "keyboardComboBox" << kDifferent << -1;
    QTest::newRow("keyboard unknown is kept")
        << "keyboardhook" << 5 << false << "keyboardComboBox" << "Keep the current setting (5)" << 5;
    QTest::newRow("authentication 0")
        << "authenticationLevel" << 0 << false << "serverAuthenticationLabelComboBox"
        << "Connect and don't warn me" << 0;
    QTest::newRow("authentication 2")
        << "authenticationLevel" << 2 << false << "serverAuthenticationLabelComboBox" << "Warn me" << 2;
    // The stored numbers do not run from lax to strict: 0 connects silently, 1 refuses, 2 warns.
    // An entry therefore has to be tied to its number, not to its rank.
    QTest::newRow("authentication 1")
        << "authenticationLevel" << 1 << false << "serverAuthenticationLabelComboBox" << "Do not connect" << 1;
    QTest::newRow("authentication mixed")
        << "authenticationLevel" << -1 << true << "serverAuthenticationLabelComboBox" << kDifferent << -1;
    QTest::newRow("authentication unknown is kept")
        << "authenticationLevel" << 3 << false << "serverAuthenticationLabelComboBox"
        << "Keep the current setting (3)" << 3;
    QTest::newRow("type desktop") << "type" << 0 << false << "Type_comboBox" << "Desktop" << 0;
    QTest::newRow("type remote app") << "type" << 1 << false << "Type_comboBox" << "Remote Application" << 1;
    // The type is an unsigned byte and cannot hold -1, so mixed is 2 here, next to 0 for a desktop
    // and 1 for a remote application.
    QTest::newRow("type mixed") << "type" << 2 << true << "Type_comboBox" << kDifferent << 2;
}

void TestResourceEditor::combos()
{
    QFETCH(QString, field);
    QFETCH(int, stored);
    QFETCH(bool, multiEdit);
    QFETCH(QString, combo);
    QFETCH(QString, shown);
    QFETCH(int, written);
    const NumberField& access = numberFields().at(field);

    QResourceData resource = validResource();
    access.set(resource, stored);
    // Nothing is picked in the combo. Together with the comparison after OK this checks that
    // showing a value does not replace it, including values outside the list.
    QVERIFY(editAndSave(resource, multiEdit, [&](ResourceEditDialog& dialog) {
        QCOMPARE(child<QComboBox>(&dialog, qPrintable(combo))->currentText(), shown);
    }));
    QCOMPARE(access.get(resource), written);
}

void TestResourceEditor::connectionSpeed_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<int>("autodetect");
    QTest::addColumn<bool>("multiEdit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("featureBoxes");
    QTest::addColumn<int>("writtenType");
    QTest::addColumn<int>("writtenAutodetect");

    // The heading tells the two layouts apart: the first goes with boxes the user can set, the
    // second with plain labels while detection is on.
    const QString allow = QStringLiteral("Allow the following:");
    const QString quality = QStringLiteral("Connection quality-dependent features:");
    QTest::newRow("satellite") << 3 << 0 << false << "Satellite (2 Mbps - 16 Mbps with high latency)" << allow << true
                               << 3 << 0;
    // Detection hides the stored speed but must not erase it. Type 4 is written back, so it is
    // still there if detection is switched off later.
    QTest::newRow("automatic keeps the type")
        << 4 << 1 << false << "Detect connection quality automatically" << quality << false << 4 << 1;
    QTest::newRow("a speed without entry is kept")
        << 9 << 0 << false << "Keep the current setting (9)" << allow << true << 9 << 0;
    QTest::newRow("mixed speed writes nothing") << -1 << 0 << true << kDifferent << allow << true << -1 << 0;
    // Detection is an unsigned byte with 2 for mixed. One mixed part is enough: the speed 6 is the
    // same everywhere, yet the combo shows the marker, and both values go back unchanged.
    QTest::newRow("mixed automatic detection") << 6 << 2 << true << kDifferent << allow << true << 6 << 2;
    // Detection is looked at before the speed. As it is on in all resources, the mixed type -1
    // does not turn the combo to the marker, and it is still written back as -1.
    QTest::newRow("all automatic, types mixed")
        << -1 << 1 << true << "Detect connection quality automatically" << quality << false << -1 << 1;
}

void TestResourceEditor::connectionSpeed()
{
    QFETCH(int, connectionType);
    QFETCH(int, autodetect);
    QFETCH(bool, multiEdit);
    QFETCH(QString, shown);
    QFETCH(QString, heading);
    QFETCH(bool, featureBoxes);
    QFETCH(int, writtenType);
    QFETCH(int, writtenAutodetect);

    QResourceData resource = validResource();
    resource.setConnectionType(static_cast<qint16>(connectionType));
    resource.setNetworkautodetect(static_cast<quint8>(autodetect));
    // A telling start value: the presets for speeds 2 to 6 allow visual styles and would set this
    // to 0. If loading applied the preset of a stored speed such as 3 or 6, the checks for an
    // unchecked box and a written 1 would fail.
    resource.setDisableThemes(1);
    QVERIFY(editAndSave(resource, multiEdit, [&](ResourceEditDialog& dialog) {
        QCOMPARE(child<QComboBox>(&dialog, "experienceComboBox")->currentText(), shown);
        QCOMPARE(child<QLabel>(&dialog, "experienceLabel2")->text(), heading);
        // Asks for isHidden(), because the dialog is not shown and isVisible() would be false for
        // the box in both layouts.
        QCOMPARE(!child<QCheckBox>(&dialog, "disableThemesCheckBox")->isHidden(), featureBoxes);
        // The label takes the place of the box, so it is hidden exactly when the box is not.
        QCOMPARE(child<QLabel>(&dialog, "disableThemesLabel")->isHidden(), featureBoxes);
        // Loading never applies a preset: the stored feature is shown.
        QCOMPARE(child<QCheckBox>(&dialog, "disableThemesCheckBox")->checkState(), Qt::Unchecked);
    }));
    QCOMPARE(int(resource.connectionType()), writtenType);
    QCOMPARE(int(resource.networkautodetect()), writtenAutodetect);
    QCOMPARE(int(resource.disableThemes()), 1);
}

void TestResourceEditor::speedPresets_data()
{
    QTest::addColumn<int>("speed");
    // Composition, font smoothing, window contents, animation, styles, background.
    QTest::addColumn<QString>("allowed");
    // One digit per feature, 1 for allowed. Satellite "100010" reads: composition yes, font
    // smoothing no, window contents no, animation no, styles yes, background no.
    QTest::newRow("modem") << 1 << "000000";
    QTest::newRow("low-speed broadband") << 2 << "000011";
    QTest::newRow("satellite") << 3 << "100010";
    QTest::newRow("high-speed broadband") << 4 << "100010";
    QTest::newRow("WAN") << 5 << "111111";
    QTest::newRow("LAN") << 6 << "111111";
}

void TestResourceEditor::speedPresets()
{
    QFETCH(int, speed);
    QFETCH(QString, allowed);

    QResourceData resource = validResource();
    // Start from the opposite of every preset's first box.
    resource.setConnectionType(speed == 1 ? 6 : 1);
    QVERIFY(editAndSave(resource, false, [&](ResourceEditDialog& dialog) {
        auto* combo = child<QComboBox>(&dialog, "experienceComboBox");
        // The entry is found by the speed number stored with it, so the order of the list does not
        // matter. A combo reports a change just when its index really changes, which is why the
        // resource was loaded with another speed: 6 for the modem row, 1 for the rest.
        combo->setCurrentIndex(combo->findData(speed));
    }));
    // Puts the six fields back into the digit order of the table. The two allow fields are taken
    // as they are and the four disable fields negated, so a written disableThemes of 0 counts as
    // 1, allowed.
    const QString written = QString::number(resource.allowDesktopComposition())
        + QString::number(resource.allowFontSmoothing()) + QString::number(!resource.disableFullWindowDrag())
        + QString::number(!resource.disableMenuAnims()) + QString::number(!resource.disableThemes())
        + QString::number(!resource.disableWallpaper());
    QCOMPARE(written, allowed);
    QCOMPARE(int(resource.connectionType()), speed);
}

void TestResourceEditor::mixedSpeedKeepsMergedFeatures()
{
    QResourceData merged = validResource();
    // A mixed speed puts the marker entry first in the combo, at index 0, which is the entry the
    // test returns to further down.
    merged.setConnectionType(-1);
    merged.setAllowFontSmoothing(2);
    merged.setDisableThemes(1);
    ResourceEditDialog dialog(&merged, true, false);
    auto* combo = child<QComboBox>(&dialog, "experienceComboBox");
    auto* smoothing = child<QCheckBox>(&dialog, "allowFontSmoothingCheckBox");
    // While the speed is undecided the feature boxes cannot be changed, but they still show the
    // merged values.
    QVERIFY(!smoothing->isEnabled());
    QCOMPARE(smoothing->checkState(), Qt::PartiallyChecked);

    // Speed 6 is the LAN preset, "111111" in speedPresets_data. Deciding the speed unlocks the
    // boxes and overwrites their merged states, so the mixed box becomes checked.
    combo->setCurrentIndex(combo->findData(6));
    QVERIFY(smoothing->isEnabled());
    QCOMPARE(smoothing->checkState(), Qt::Checked);

    // Going back to the marker must undo the preset completely. The dialog has to remember the
    // merged states, because the boxes themselves now hold the LAN values.
    combo->setCurrentIndex(0);
    QVERIFY(!smoothing->isEnabled());
    QCOMPARE(smoothing->checkState(), Qt::PartiallyChecked);
    // disableThemes was loaded as 1, an unchecked box, and the LAN preset had checked it.
    // Unchecked again proves that a plain value is restored too, not just a mixed one.
    QCOMPARE(child<QCheckBox>(&dialog, "disableThemesCheckBox")->checkState(), Qt::Unchecked);
    child<QPushButton>(&dialog, "okButton")->click();
    // After the detour OK writes what was loaded. A preset left behind here would be given to all
    // the merged resources.
    QCOMPARE(int(merged.connectionType()), -1);
    QCOMPARE(int(merged.allowFontSmoothing()), 2);
}

void TestResourceEditor::resolution_data()
{
    // `position` is the slider step. Step 19 stands for full screen, mixed values rest at 0, and a
    // size the table lacks rests at 2 and is named just in the status text.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("screenMode");
    QTest::addColumn<bool>("multiEdit");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("writtenMode");
    QTest::addColumn<int>("writtenWidth");
    QTest::addColumn<int>("writtenHeight");

    QTest::newRow("window in the table") << 1366 << 768 << 1 << false << 8 << "1366 by 768 pixels" << 1 << 1366 << 768;
    QTest::newRow("1440 before 1400") << 1400 << 1050 << 1 << false << 10 << "1400 by 1050 pixels" << 1 << 1400
                                      << 1050;
    // Step 2 is a resting place, not the size itself. The status says 1600 by 900 and OK writes
    // it, so the dialog has to keep the size apart from the slider value.
    QTest::newRow("window not in the table is kept")
        << 1600 << 900 << 1 << false << 2 << "1600 by 900 pixels" << 1 << 1600 << 900;
    QTest::newRow("the same size in all is kept")
        << 1600 << 900 << 1 << true << 2 << "1600 by 900 pixels" << 1 << 1600 << 900;
    // Full screen has no size to show, yet the stored 1280 by 1024 must survive, so that a later
    // change to a window still has it.
    QTest::newRow("full screen keeps its size") << 1280 << 1024 << 2 << false << 19 << "Full Screen" << 2 << 1280
                                                << 1024;
    // In the size fields 65535 marks differing values. It must not be read as a real width or
    // height, and OK puts it back as it was.
    QTest::newRow("mixed sizes") << 65535 << 65535 << 1 << true << 0 << kDifferent << 1 << 65535 << 65535;
    // One mixed side is enough for the marker. The shared height 720 is kept as it is, so the two
    // sides are written independently.
    QTest::newRow("only the widths mixed") << 65535 << 720 << 1 << true << 0 << kDifferent << 1 << 65535 << 720;
    // The sizes agree but the screen modes do not, so the size is not shown either. Both come back
    // untouched, the mode as -1.
    QTest::newRow("mixed screen modes") << 1024 << 768 << -1 << true << 0 << kDifferent << -1 << 1024 << 768;
}

void TestResourceEditor::resolution()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, screenMode);
    QFETCH(bool, multiEdit);
    QFETCH(int, position);
    QFETCH(QString, status);
    QFETCH(int, writtenMode);
    QFETCH(int, writtenWidth);
    QFETCH(int, writtenHeight);

    QResourceData resource = validResource();
    // Type 0 is a desktop. For type 1 the second tab is disabled, as typeDependentWidgets shows,
    // and a disabled page disables the widgets on it.
    resource.setType(0);
    resource.setDesktopwidth(width);
    resource.setDesktopheight(height);
    resource.setScreenModeId(static_cast<qint16>(screenMode));
    QVERIFY(editAndSave(resource, multiEdit, [&](ResourceEditDialog& dialog) {
        QCOMPARE(child<QSlider>(&dialog, "resSlider")->value(), position);
        // A mixed or unlisted size still leaves the slider usable, because moving it is how the
        // user decides the size.
        QVERIFY(child<QSlider>(&dialog, "resSlider")->isEnabled());
        QCOMPARE(child<QLabel>(&dialog, "resStatusLabel")->text(), status);
    }));
    // In the mixed rows the slider stands at 0, which must not be taken for the first size of the
    // table: the written values are the stored ones, not those of the slider step.
    QCOMPARE(int(resource.screenModeId()), writtenMode);
    QCOMPARE(resource.desktopwidth(), writtenWidth);
    QCOMPARE(resource.desktopheight(), writtenHeight);
}

void TestResourceEditor::resolutionMoved()
{
    // A stored size the table does not hold is given up only when the slider
    // moves.
    QResourceData resource = validResource();
    resource.setDesktopwidth(1600);
    resource.setDesktopheight(900);
    resource.setScreenModeId(1);
    QVERIFY(editAndSave(resource, false, [](ResourceEditDialog& dialog) {
        // The kept size rests at step 2, so going to 3 is a real change and the slider reports it.
        // Setting the step it already has would report nothing and the stored size would stay.
        child<QSlider>(&dialog, "resSlider")->setValue(3);
        QCOMPARE(child<QLabel>(&dialog, "resStatusLabel")->text(), QStringLiteral("1024 by 768 pixels"));
    }));
    QCOMPARE(QSize(resource.desktopwidth(), resource.desktopheight()), QSize(1024, 768));
}

void TestResourceEditor::monitorModes_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("status");

    // Both rows start in full screen with several monitors, so the position and text given here
    // are those to expect once both monitor modes are off.
    QTest::newRow("size in the table") << QSize(1024, 768) << 3 << "1024 by 768 pixels";
    QTest::newRow("size not in the table") << QSize(1600, 900) << 2 << "1600 by 900 pixels";
}

void TestResourceEditor::monitorModes()
{
    QFETCH(QSize, stored);
    QFETCH(int, position);
    QFETCH(QString, status);

    QResourceData resource = validResource();
    resource.setType(0);
    resource.setDesktopwidth(stored.width());
    resource.setDesktopheight(stored.height());
    // Full screen together with the multi-monitor switch: either would put the slider at 19, but
    // the monitor mode also locks it.
    resource.setScreenModeId(2);
    resource.setUseMultimon(1);
    QVERIFY(editAndSave(resource, false, [&](ResourceEditDialog& dialog) {
        auto* slider = child<QSlider>(&dialog, "resSlider");
        auto* multimon = child<QCheckBox>(&dialog, "useMultimonCheckBox");
        auto* span = child<QCheckBox>(&dialog, "spanMonitorsCheckBox");
        auto* text = child<QLabel>(&dialog, "resStatusLabel");
        QCOMPARE(slider->value(), 19);
        QVERIFY(!slider->isEnabled());

        multimon->setCheckState(Qt::Unchecked);
        // The slider goes to the stored window size and not to full screen, although the resource
        // was loaded with screen mode 2.
        QCOMPARE(slider->value(), position);
        QCOMPARE(text->text(), status);
        QVERIFY(slider->isEnabled());

        // The two modes exclude each other; the window size comes back when
        // the last one is unchecked.
        multimon->setCheckState(Qt::Checked);
        // Checking span unchecks multimon, which on its own would bring the window size back. The
        // slider must end at 19 and locked nevertheless, because the other mode is now on.
        span->setCheckState(Qt::Checked);
        QCOMPARE(multimon->checkState(), Qt::Unchecked);
        QCOMPARE(slider->value(), 19);
        QVERIFY(!slider->isEnabled());
        span->setCheckState(Qt::Unchecked);
        QCOMPARE(slider->value(), position);
        QCOMPARE(text->text(), status);
        QVERIFY(slider->isEnabled());
    }));
    // Unchecking the last monitor mode left the window size selected, so OK changes the mode from
    // 2 to 1. The size is the stored one in both rows, even 1600 by 900 that the slider cannot
    // point at.
    QCOMPARE(int(resource.screenModeId()), 1);
    QCOMPARE(QSize(resource.desktopwidth(), resource.desktopheight()), stored);
}

void TestResourceEditor::typeDependentWidgets()
{
    QResourceData resource = validResource();
    resource.setType(0);
    ResourceEditDialog dialog(&resource, false, false);
    auto* tabs = child<QTabWidget>(&dialog, "tabWidget");
    auto* cmdLine = child<QLineEdit>(&dialog, "remoteApplicationCmdLineEdit");
    QVERIFY(tabs->isTabEnabled(1));
    QVERIFY(cmdLine->isHidden());
    // Index 1 is the remote application. The tab and the command line field have to follow the
    // combo at once, while the editor is open.
    child<QComboBox>(&dialog, "Type_comboBox")->setCurrentIndex(1);
    // The type reaches the resource right away, without OK. Title changes behave differently:
    // emptyAccessListAsks shows them being written on acceptance.
    QCOMPARE(int(resource.type()), 1);
    QVERIFY(!tabs->isTabEnabled(1));
    QVERIFY(!cmdLine->isHidden());
}

void TestResourceEditor::everyTabTitleShows_data()
{
    QTest::addColumn<int>("points");
    // A desktop's usual default and a larger choice.
    QTest::newRow("9 pt") << 9;
    QTest::newRow("12 pt") << 12;
}

void TestResourceEditor::everyTabTitleShows()
{
    QFETCH(int, points);
    // Has to exist before the dialog, so that the dialog is built and measured with this font
    // size, and has to live until the last check.
    const fonttest::PointSizeScope font(points);

    QResourceData resource = validResource();
    ResourceEditDialog dialog(&resource, false, false);
    dialog.show();
    // Tab and window geometry is final only after the window has been laid out on screen, so this
    // test shows the dialog where others leave it unshown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The first size is set once the event loop runs.
    QTest::qWait(0);
    QTabBar* bar = child<QTabWidget>(&dialog, "tabWidget")->tabBar();
    QCOMPARE(bar->count(), 6);
    // A tab bar narrower than its size hint starts to scroll or shorten its titles. The message
    // gives both widths, as the result depends on the fonts of the machine.
    QVERIFY2(bar->width() >= bar->sizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(bar->width()).arg(bar->sizeHint().width())));
    // Index 5 is the last of the six tabs. If its right edge lies inside the bar, the tabs before
    // it do too.
    QVERIFY(bar->tabRect(5).right() < bar->width());
    // QTabBar keeps its scroll arrows as tool button children and shows them when the tabs do not
    // fit, so a visible one means that a title is out of view.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        QVERIFY(!arrow->isVisible());
    // The other bound: the dialog may grow for its titles, but not wider than the usable part of
    // the screen.
    QVERIFY(dialog.frameGeometry().width() <= dialog.screen()->availableGeometry().width());
}

// ---- general settings -----------------------------------------------------------

void TestResourceEditor::titleNormalized_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("forbidden characters") << "A/B:C" << "A_B_C";
    // Each of the nine characters is replaced by one underscore, so the length stays the same.
    QTest::newRow("all nine") << "/\\:*?\"<>|" << "_________";
    // Breaks and tabs are removed without a substitute: "Line", "one" and "end" run together.
    QTest::newRow("line breaks and tabs") << "Line\r\none\tend" << "Lineoneend";
    // The marker contains "<" and ">", which the replacement would turn into underscores. It has
    // to be exempt, or the title of a merged copy could not be set back to unchanged.
    QTest::newRow("marker stays") << kDifferent << kDifferent;
    // The exemption ignores case and also keeps the spelling that was typed.
    QTest::newRow("marker in any case") << "<DIFFERENT Options>" << "<DIFFERENT Options>";
}

void TestResourceEditor::titleNormalized()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Typed (a stored title is shown and kept as stored).
    QResourceData resource = validResource();
    // An empty field at the start means that the compared text comes entirely from the insert
    // below.
    resource.setTitle(QString());
    ResourceEditDialog dialog(&resource, true, false);
    auto* field = child<QLineEdit>(&dialog, "Title_lineEdit");
    field->insert(typed);
    QCOMPARE(field->text(), shown);
}

void TestResourceEditor::folder_data()
{
    // In the "typed" column a null string means that the field is left alone and an empty one that
    // the user cleared it. The two give different results, so they must not be swapped.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    // The leading slash is stored but not shown, and comes back on writing.
    QTest::newRow("stored with slash") << "/Office" << QString() << "Office" << "/Office";
    QTest::newRow("typed without slash") << "/" << "Office" << "" << "/Office";
    // Clearing the field means the root folder, written as "/", not as an empty string.
    QTest::newRow("emptied") << "/Office" << "" << "Office" << "/";
    QTest::newRow("mixed folder untouched") << kDifferent << QString() << kDifferent << kDifferent;
    // A stored folder left as shown goes back as stored.
    QTest::newRow("stored without slash untouched") << "Office" << QString() << "Office" << "Office";
    // Compare with the emptied row: an empty folder that was not edited stays empty and does not
    // become "/".
    QTest::newRow("stored empty untouched") << "" << QString() << "" << "";
}

void TestResourceEditor::folder()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QResourceData resource = validResource();
    resource.setFolder(stored);
    QVERIFY(editAndSave(resource, true, [&](ResourceEditDialog& dialog) {
        auto* field = child<QLineEdit>(&dialog, "Folder_lineEdit");
        QCOMPARE(field->text(), shown);
        // Tests for null and not for empty, so that the emptied row really sets the field to "".
        if (!typed.isNull())
            field->setText(typed);
    }));
    QCOMPARE(resource.folder(), written);
}

void TestResourceEditor::checksOnOk()
{
    // A new resource: no server chosen and no title.
    QResourceData fresh;
    // With a user present OK does not ask about an empty access list. That question is modal and
    // would block the test, as no answer is arranged here.
    fresh.setAccessControl({QStringLiteral("EXAMPLE\\alice")});
    {
        ResourceEditDialog dialog(&fresh, false, true);
        QCOMPARE(child<QComboBox>(&dialog, "TS_comboBox")->currentText(), QStringLiteral("none"));
        QCOMPARE(child<QComboBox>(&dialog, "GWS_comboBox")->currentText(), QStringLiteral("none"));
        // Moves away from the first tab so that the jump back to it can be seen. Otherwise the
        // check for index 0 would pass without any jump.
        child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(4);
        child<QPushButton>(&dialog, "okButton")->click();
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 0);
        // Server and title are both coloured after a single OK, so the check goes on after its
        // first finding and the user sees all the gaps at once.
        QCOMPARE(child<QLabel>(&dialog, "TS_label")->palette().color(QPalette::WindowText), veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette()));
        QCOMPARE(child<QLabel>(&dialog, "Title_label")->palette().color(QPalette::WindowText), veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette()));
    }

    // A desktop made a remote application needs its program.
    QResourceData app = validResource();
    // Starts as a desktop, which needs no program, and becomes a remote application through the
    // combo below. The check on OK must go by the current type and not by the one loaded.
    app.setType(0);
    app.setRemoteApplicationProgram(QString());
    ResourceEditDialog dialog(&app, false, false);
    child<QComboBox>(&dialog, "Type_comboBox")->setCurrentIndex(1);
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), 0);
    // The refusal leads to the tab that holds the missing field, here the third one.
    QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 2);
    QCOMPARE(child<QLabel>(&dialog, "remoteApplicationProgramLabel")->palette().color(QPalette::WindowText),
             veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette()));
    // Counter-check: the server is set, so its label keeps the dialog's normal text colour.
    QCOMPARE(child<QLabel>(&dialog, "TS_label")->palette().color(QPalette::WindowText),
             dialog.palette().color(QPalette::WindowText));
}

void TestResourceEditor::controlCharactersRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("reason");

    // The second half of this text reads like a setting of its own once a break puts it on a new
    // line, so the break itself is what the editor has to refuse.
    const QString injected = QStringLiteral("calc.exe\r\nalternate shell:s:cmd.exe /c evil");
    QTest::newRow("program") << "remoteApplicationProgramEdit" << "remoteApplicationProgramLabel" << injected << 2
                             << "Program: line breaks";
    QTest::newRow("command line") << "remoteApplicationCmdLineEdit" << "remoteApplicationCmdLineLabel"
                                  << "/a\n/b" << 2 << "Command line: line breaks";
    // A vertical tab counts as a line break as well, not just carriage return and line feed.
    QTest::newRow("working directory") << "shellWorkingDirectoryEdit" << "shellWorkingDirectoryLabel"
                                       << "C:\\Temp\x0b" << 2 << "Working directory: line breaks";
    QTest::newRow("folder") << "Folder_lineEdit" << "Folder_label" << "Tools\r" << 0 << "Folder: line breaks";
    // U+2028 is the Unicode line separator, outside the ASCII control range. The literal goes
    // through fromUtf8 because a narrow string holds the character as several bytes.
    QTest::newRow("custom settings") << "CS_lineEdit" << "CS_label"
                                     << QString::fromUtf8("audioqualitymode:i:2;\u2028full address:s:x;") << 0
                                     << "Custom settings: line breaks";
}

void TestResourceEditor::controlCharactersRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(int, tab);
    QFETCH(QString, reason);

    QResourceData resource = validResource();
    // A remote application, so that the program, command line and folder fields on the third tab
    // are in use.
    resource.setType(1);
    // A full copy, to show further down that a refused OK leaves the whole resource alone and not
    // just the field in question.
    const QResourceData before = resource;
    ResourceEditDialog dialog(&resource, false, false);
    // The refusal text is checked with isVisible(), which needs a window that is itself shown.
    dialog.show();
    auto* edit = child<QLineEdit>(&dialog, qPrintable(field));
    // Remembered as displayed, which for the folder is without its leading slash, so it can be put
    // back the way a user would type it.
    const QString stored = edit->text();
    edit->setText(text);
    child<QPushButton>(&dialog, "okButton")->click();
    // 0 is also the value a fresh dialog starts with, so this says that the dialog was not
    // accepted. The tab, colour and text checks that follow show that the refusal really took
    // place.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), tab);
    QCOMPARE(child<QLabel>(&dialog, qPrintable(label))->palette().color(QPalette::WindowText), veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette()));
    auto* refusal = child<QLabel>(&dialog, "refusalLabel");
    QVERIFY(refusal->isVisible());
    QVERIFY2(refusal->text().startsWith(reason), qPrintable(refusal->text()));
    QVERIFY(resource == before);

    // The same dialog must recover: with the old text back, OK accepts and the earlier refusal
    // message is gone.
    edit->setText(stored);
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(refusal->isHidden());
}

void TestResourceEditor::emptyAccessListAsks()
{
    QResourceData resource = validResource();
    resource.setAccessControl({});
    resource.setTitle(QStringLiteral("Before"));
    ResourceEditDialog dialog(&resource, false, false);
    child<QLineEdit>(&dialog, "Title_lineEdit")->setText(QStringLiteral("After"));

    QString asked;
    // The answer is arranged before the click, because the box runs its own event loop and the
    // click does not return until it is closed.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(asked, QStringLiteral("There are no Users or Groups assigned! Do you want to continue?"));
    // "No" leaves the editor open. The title still reads "Before", so the edits are held back
    // until the question is settled.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(resource.title(), QStringLiteral("Before"));

    // Each arrangement serves one box, so the second OK needs a new one. The typed "After" was
    // kept through the first refusal and is now written.
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(resource.title(), QStringLiteral("After"));
}

// Remove takes the selected rows themselves: of a name listed twice the
// selected one goes and the order of the rest stays, and a name the list
// shows by its start goes too.
void TestResourceEditor::removeUserGroupRemovesTheSelectedRows()
{
    // Long enough for the list to shorten it. Removing by displayed text would then look for a
    // name that the stored list does not contain.
    const QString longName = QString(40000, QLatin1Char('n'));
    QResourceData resource = validResource();
    // "A" stands at rows 0 and 2. Removing by name could take the wrong one and would change the
    // order of the rest.
    resource.setAccessControl({"A", "B", "A", longName, "C"});
    ResourceEditDialog dialog(&resource, false, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = child<QListView>(&dialog, "userGroupList");
    // Scrolls first, because a row outside the viewport has its rectangle outside too and the
    // click would miss it.
    const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
    };
    clickRow(2, Qt::NoModifier);
    // Control adds the long name to the selection; a plain click would replace the second "A"
    // selected before.
    clickRow(3, Qt::ControlModifier);
    auto* remove = child<QPushButton>(&dialog, "userGroupRemoveGroup");
    QVERIFY(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    // From A, B, A, long, C the rows 2 and 3 are gone and the first "A" is still in front. The
    // list is already in the resource, with no OK pressed.
    QCOMPARE(resource.accessControl(), QStringList({"A", "B", "C"}));
    // The removed rows take the selection with them, and without one the button has nothing to act
    // on.
    QVERIFY(!remove->isEnabled());
}

// A name or server title of megabytes is shown by its start in the list and
// the server choices; an untouched OK sends every text back whole.
void TestResourceEditor::longTextsShownByTheirStart()
{
    // The distinct ending lies far behind the shortened part, so a text written back from the
    // display would lose it and the comparison would fail.
    const QString longText = QString(2 * 1024 * 1024, QLatin1Char('t')) + QStringLiteral("end");
    const QString shown = veltrano::data::shownInCell(longText);
    // Allows one character beyond the limit for the shortened text. It also makes sure that the
    // text really is shortened, as otherwise the test would prove nothing.
    QVERIFY(shown.size() <= veltrano::data::kLongestCellText + 1);
    QTerminalServerData server;
    server.setTitle(longText);
    const auto terminalServer = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(server);
    QGatewayServerData gateway;
    gateway.setTitle(longText);
    const auto gatewayServer = AppContextQuorvaneAdmin::instance()->rdwaAddGatewayServer(gateway);

    QResourceData resource = validResource();
    resource.setServerID(terminalServer->id());
    resource.setGatewayID(gatewayServer->id());
    // The long name appears twice, so the comparison after OK also notices if equal names were
    // merged or reordered.
    const QStringList access{longText, QStringLiteral("EXAMPLE\\alice"), longText};
    resource.setAccessControl(access);
    QVERIFY(editAndSave(resource, false, [&](ResourceEditDialog& dialog) {
        const QAbstractItemModel* listed = child<QListView>(&dialog, "userGroupList")->model();
        QCOMPARE(listed->rowCount(), 3);
        QCOMPARE(listed->index(0, 0).data().toString(), shown);
        QCOMPARE(listed->index(1, 0).data().toString(), QStringLiteral("EXAMPLE\\alice"));
        QCOMPARE(child<QComboBox>(&dialog, "TS_comboBox")->currentText(), shown);
        QCOMPARE(child<QComboBox>(&dialog, "GWS_comboBox")->currentText(), shown);
    }));
    // Whole texts and ids come back although the widgets held shortened ones. Display text must
    // therefore not be the source of what is written.
    QCOMPARE(resource.accessControl(), access);
    QCOMPARE(resource.serverID(), terminalServer->id());
    QCOMPARE(resource.gatewayID(), gatewayServer->id());
    // Marks both servers as deleted, which keeps them out of the combos of later tests, as
    // serverCombos shows for its own deleted one.
    terminalServer->setLastUpdated(-1);
    gatewayServer->setLastUpdated(-1);
}

void TestResourceEditor::serverCombos()
{
    // A server marked deleted is not offered; the resource's own server after
    // it is still selected.
    QTerminalServerData deleted;
    deleted.setTitle(QStringLiteral("Old"));
    const auto old = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(deleted);
    QTerminalServerData kept;
    kept.setTitle(QStringLiteral("New"));
    const auto newer = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(kept);
    // Marked after both were added, so the deleted server comes before the wanted one. Combo rows
    // then no longer line up with the list of servers, and a selection by list position would hit
    // the wrong entry.
    old->setLastUpdated(-1);

    QResourceData resource = validResource();
    resource.setServerID(newer->id());
    // A fixed word in place of a gateway's id. The combo has an entry of its own for it, shown in
    // lower case.
    resource.setGatewayID(QStringLiteral("AUTOMATIC"));
    {
        ResourceEditDialog dialog(&resource, false, false);
        auto* ts = child<QComboBox>(&dialog, "TS_comboBox");
        QCOMPARE(ts->currentText(), QStringLiteral("New"));
        QCOMPARE(ts->findText(QStringLiteral("Old")), -1);
        QCOMPARE(child<QComboBox>(&dialog, "GWS_comboBox")->currentText(), QStringLiteral("automatic"));
    }

    // Mixed servers of a merged copy pass the check and are written back.
    resource.setServerID(kDifferent);
    resource.setGatewayID(kDifferent);
    QVERIFY(editAndSave(resource, true, [](ResourceEditDialog& dialog) {
        QCOMPARE(child<QComboBox>(&dialog, "TS_comboBox")->currentText(), kDifferent);
        QCOMPARE(child<QComboBox>(&dialog, "GWS_comboBox")->currentText(), kDifferent);
    }));
    QCOMPARE(resource.serverID(), kDifferent);
    QCOMPARE(resource.gatewayID(), kDifferent);
}

// ---- icon and custom settings ---------------------------------------------------

void TestResourceEditor::icon_data()
{
    using namespace webaccessico;
    // Type 3 goes with ICO data and 16 with a bare PNG. Each picture in ico() is given as size,
    // colour depth and colour, so the colour shown tells which picture was chosen.
    QTest::addColumn<int>("iconType");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QColor>("shown");
    // This row and the next hold the same two pictures in opposite order, and the first listed is
    // shown both times. Neither size nor depth decides between pictures of different depth.
    QTest::newRow("deep small before shallow large")
        << 3 << ico({{16, 32, Qt::red}, {48, 8, Qt::green}}) << QColor(Qt::red);
    QTest::newRow("shallow large before deep small")
        << 3 << ico({{48, 8, Qt::green}, {16, 32, Qt::red}}) << QColor(Qt::green);
    // With equal depth the size does decide: the larger picture wins although it is listed second.
    QTest::newRow("same depth: the larger")
        << 3 << ico({{16, 32, Qt::red}, {48, 32, Qt::blue}}) << QColor(Qt::blue);
    // Text chunks inflating to 7.9 MB each are dropped unread.
    const QByteArray texts = pngWithTextChunks(png(16, 16, Qt::cyan), "zTXt", 135, 7900000);
    // 135 chunks of 7.9 million bytes inflate to roughly a gigabyte, while the picture itself is
    // 16 by 16. The expected cyan shows that the picture is still read when the texts are dropped.
    QTest::newRow("png with 135 zTXt chunks") << 16 << texts << QColor(Qt::cyan);
    QTest::newRow("ico holding that png") << 3 << icoWithPng(texts) << QColor(Qt::cyan);
    QTest::newRow("png with 135 iTXt chunks")
        << 16 << pngWithTextChunks(png(16, 16, Qt::cyan), "iTXt", 135, 7900000) << QColor(Qt::cyan);
}

void TestResourceEditor::icon()
{
    QFETCH(int, iconType);
    QFETCH(QByteArray, data);
    QFETCH(QColor, shown);
    // Taken before the dialog exists, so that the difference at the end covers the decoding.
    const long peakBefore = webaccessico::peakMemoryKb();
    QResourceData resource = validResource();
    resource.setIconType(static_cast<qint16>(iconType));
    resource.setIconData(data.toStdString());
    // Decoded under a limit: an icon that costs gigabytes fails its row at
    // once, and the rows after it run.
    QPixmap pixmap;
    // Gives back an empty string when the work stayed within the limit, otherwise the reason. The
    // pixmap is handed out by reference because the dialog is gone when this returns.
    const QString outOfRoom = addressspace::runWithin(kIconAddressSpace, [&] {
        ResourceEditDialog dialog(&resource, false, false);
        pixmap = child<QLabel>(&dialog, "icon_label")->pixmap(Qt::ReturnByValue);
    });
    QVERIFY2(outOfRoom.isEmpty(), qPrintable(outOfRoom));
    QVERIFY(!pixmap.isNull());
    QCOMPARE(centreColour(pixmap), shown);
    // A second, tighter bound of 100 MB. Inflating all the texts would exceed it many times over,
    // whereas a few small pictures stay far below.
    const long grown = webaccessico::peakMemoryKb() - peakBefore;
    QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(grown)));
}

void TestResourceEditor::differentIcons()
{
    QResourceData merged = validResource();
    // 257 together with the marker as data says that the merged resources have different icons.
    // The data is no picture, so the label has to show text.
    merged.setIconType(257);
    merged.setIconData("<different options>");
    QVERIFY(editAndSave(merged, true, [](ResourceEditDialog& dialog) {
        auto* label = child<QLabel>(&dialog, "icon_label");
        QCOMPARE(label->text(), QStringLiteral("<different icons>"));
        QCOMPARE(label->size(), QSize(64, 32));
    }));
    QCOMPARE(int(merged.iconType()), 257);
    // Showing the placeholder is not a choice of an icon, so the flag stays off after OK.
    QVERIFY(!merged.iconChanged());
}

void TestResourceEditor::customSettingsKeptWhenClosedUntouched()
{
    // Two texts that the settings list cannot show in full: the marker, and a line whose first
    // part is no setting. Saving the list without a change must return either one exactly, not a
    // text rebuilt from the readable rows.
    for (const QString& stored : {kDifferent, QStringLiteral("not a setting;x:i:1;")}) {
        QResourceData resource = validResource();
        resource.setCustomSettings(stored);
        QVERIFY(editAndSave(resource, true, [](ResourceEditDialog& dialog) {
            // Arranged before the button is pressed, since the settings dialog is modal and the
            // click returns only after it has closed.
            whenModal<ResourceEditStdValueDialog>(
                [](ResourceEditStdValueDialog* list) { child<QPushButton>(list, "saveButton")->click(); });
            child<QPushButton>(&dialog, "CS_pushButton")->click();
        }));
        QCOMPARE(resource.customSettings(), stored);
    }
}

void TestResourceEditor::customSettingsKeepWhatTheListCannotRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("removed"); // name of the readable entry deleted
    QTest::addColumn<QString>("written");
    // The kind "b", the number "12z" and a number too large for 32 bits stay as text at their old
    // places. "007" shows that kept entries are not formatted anew, which would give "7".
    QTest::newRow("kind b, malformed and wide numbers around a deleted one")
        << QStringLiteral("audio:b:1;drop:s:x;width:i:12z;height:i:99999999999;keep:i:007;")
        << QStringLiteral("drop")
        << QStringLiteral("audio:b:1;width:i:12z;height:i:99999999999;keep:i:007;");
    // Removing "drop:i:1;" takes its own separator along. The empty entry after it remains as ";",
    // and no separator is added at the end.
    QTest::newRow("unreadable last, no closing separator")
        << QStringLiteral("drop:i:1;;not a setting") << QStringLiteral("drop")
        << QStringLiteral(";not a setting");
    QTest::newRow("deleted between two unreadable")
        << QStringLiteral("a:b:0;drop:s:y;c:x:z;") << QStringLiteral("drop") << QStringLiteral("a:b:0;c:x:z;");
}

void TestResourceEditor::customSettingsKeepWhatTheListCannotRead()
{
    QFETCH(QString, stored);
    QFETCH(QString, removed);
    QFETCH(QString, written);
    QResourceData resource = validResource();
    resource.setCustomSettings(stored);
    // Set when the settings dialog appeared. Without it a button that opened nothing would skip
    // all the work inside the callback.
    bool seen = false;
    QVERIFY(editAndSave(resource, false, [&](ResourceEditDialog& dialog) {
        whenModal<ResourceEditStdValueDialog>(
            [&](ResourceEditStdValueDialog* list) {
                auto* view = child<QTableView>(list, "stdValueView");
                // Finds the row by its name in the first column, so the test does not depend on
                // how the unreadable entries or the sorting shift the rows.
                for (int r = 0; r < view->model()->rowCount(); ++r) {
                    if (view->model()->index(r, 0).data().toString() == removed)
                        view->selectRow(r);
                }
                child<QPushButton>(list, "StdValueDeleteButton")->click();
                child<QPushButton>(list, "saveButton")->click();
            },
            &seen);
        child<QPushButton>(&dialog, "CS_pushButton")->click();
    }));
    QVERIFY(seen);
    QCOMPARE(resource.customSettings(), written);
}

void TestResourceEditor::customSettingsListOrderAndDelete()
{
    // Two entries of the same name: the current one goes, in list order.
    const QStandardSettingsDataPtr first = setting("same", 1);
    // Differs from the first entry by its value alone, so a deletion that searches by name would
    // remove the wrong one.
    const QStandardSettingsDataPtr second = setting("same", 2);
    const QStandardSettingsDataPtr other = setting("other", 3);
    ResourceEditStdValueDialog dialog(QStringLiteral("Custom settings"), {first, second, other});
    QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("Custom settings"));
    auto* view = child<QTableView>(&dialog, "stdValueView");
    QAbstractItemModel* model = view->model();
    // Column 1 holds the value, the one column that tells the two equal names apart. The search
    // keeps the test independent of the display order; -1 means not found and is caught below.
    int row = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 1).data().toString() == QStringLiteral("2"))
            row = r;
    }
    QVERIFY(row >= 0);
    view->selectRow(row);
    child<QPushButton>(&dialog, "StdValueDeleteButton")->click();
    const QList<QStandardSettingsDataPtr> left = dialog.stdValues();
    QCOMPARE(left.size(), 2);
    // Compares the shared pointers, so the entries left must be the very objects passed in and not
    // copies that look the same.
    QCOMPARE(left.at(0), first);
    QCOMPARE(left.at(1), other);
    // The text follows the order of the list given to the dialog, with the deleted entry simply
    // missing.
    QCOMPARE(QStandardSettingsData::toCustomSettings(left), QStringLiteral("same:i:1;other:i:3;"));
}

void TestResourceEditor::customSettingsRefuseSeparators()
{
    // The text form has no escaping: a ";" in a name would split the entry.
    ResourceEditStdValueDialog dialog(QStringLiteral("Custom settings"), {setting("first", 1)});
    // Tells the first entry dialog from the second inside one callback, and shows at the end that
    // there were exactly two.
    int editors = 0;
    QStringList warnings;
    // Declared before it is assigned, because the callback calls it again by reference. All the
    // captured locals outlive the dialogs, as the click below returns after the last one has
    // closed.
    std::function<void()> answerEditor;
    answerEditor = [&]() {
        whenModal<StdValueEditDialog>([&](StdValueEditDialog* entry) {
            ++editors;
            auto* name = child<QLineEdit>(entry, "NameEdit");
            if (editors == 1) {
                name->setText(QStringLiteral("bad;name"));
                // Set up before the save button is pressed, so that the warning about the name
                // finds its answer waiting.
                whenModal<QMessageBox>([&](QMessageBox* box) {
                    warnings << box->text();
                    // The order matters: the answer for the second entry dialog is arranged before
                    // the box is closed, because closing it lets the dialog open again.
                    answerEditor();
                    box->accept();
                });
            } else {
                // Opened again with what was typed.
                QCOMPARE(name->text(), QStringLiteral("bad;name"));
                name->setText(QStringLiteral("good"));
            }
            // Filled in on both rounds, so the name is the only thing that can be refused.
            child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("5"));
            child<QPushButton>(entry, "saveButton")->click();
        });
    };
    answerEditor();
    // Runs the whole chain before returning: entry dialog, warning, entry dialog again with "good"
    // in place of "bad;name".
    child<QPushButton>(&dialog, "StdValueAddButton")->click();
    QCOMPARE(editors, 2);
    QCOMPARE(warnings.size(), 1);
    // The new entry follows the existing one, and nothing of the refused name is left.
    QCOMPARE(QStandardSettingsData::toCustomSettings(dialog.stdValues()), QStringLiteral("first:i:1;good:i:5;"));
}

// ---- local devices and remote audio ---------------------------------------------

void TestResourceEditor::localDevices_data()
{
    // The four int columns are check states: the drives group, drive C, the entry for drives
    // plugged in later and the entry for devices plugged in later. `unknown` lists the stored
    // entries that get extra rows.
    QTest::addColumn<QString>("drives");
    QTest::addColumn<QString>("devices");
    QTest::addColumn<int>("driveGroup");
    QTest::addColumn<int>("driveC");
    QTest::addColumn<int>("laterDrives");
    QTest::addColumn<int>("laterDevices");
    QTest::addColumn<QString>("writtenDrives");
    QTest::addColumn<QStringList>("unknown");

    const int on = Qt::Checked;
    const int off = Qt::Unchecked;
    const int mixed = Qt::PartiallyChecked;
    // "*" stands for everything, including what is plugged in later, so one character checks all
    // the boxes.
    QTest::newRow("everything") << "*" << "*" << on << on << on << on << "*" << QStringList();
    // Drives ticked below an unticked group would hide them: partly checked.
    QTest::newRow("drive C and later drives") << "C:\\;DynamicDrives" << "DynamicDevices" << mixed << on << on << on
                                              << "C:\\;DynamicDrives" << QStringList();
    QTest::newRow("nothing") << "" << "" << off << off << off << off << "" << QStringList();
    // The marker makes each box partly checked and is written back as it was, without being split
    // into drive names.
    QTest::newRow("mixed") << kDifferent << kDifferent << mixed << mixed << mixed << mixed << kDifferent
                           << QStringList();
    // Matching is exact: "c:\" in lower case is not drive C, whose box stays unchecked. It becomes
    // an extra row just as "NetworkDrives" does, while "D:\" is recognised and needs none.
    QTest::newRow("unknown entries are kept as stored")
        << "c:\\;D:\\;NetworkDrives" << "" << mixed << off << off << off << "c:\\;D:\\;NetworkDrives"
        << QStringList{"c:\\", "NetworkDrives"};
}

void TestResourceEditor::localDevices()
{
    QFETCH(QString, drives);
    QFETCH(QString, devices);
    QFETCH(int, driveGroup);
    QFETCH(int, driveC);
    QFETCH(int, laterDrives);
    QFETCH(int, laterDevices);
    QFETCH(QString, writtenDrives);
    QFETCH(QStringList, unknown);

    QResourceData resource;
    resource.setDrivestoredirect(drives);
    resource.setDevicestoredirect(devices);
    LocalDevicesDialog dialog(&resource);
    auto* tree = child<QTreeWidget>(&dialog, "localDevicesTreeWidget");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* group = tree->topLevelItem(0);
    // 27 fixed rows: the 26 drive letters at 0 to 25 and the later drives at 26. Unknown entries
    // follow from 27 on in their stored order.
    QCOMPARE(group->childCount(), 27 + unknown.size());
    for (int i = 0; i < unknown.size(); ++i) {
        QCOMPARE(group->child(27 + i)->text(0), unknown.at(i));
        QCOMPARE(group->child(27 + i)->checkState(0), Qt::Checked);
    }
    QCOMPARE(int(group->checkState(0)), driveGroup);
    // Index 2 is C because the letters start with A at 0. The tests below count the same way, with
    // 4 for E.
    QCOMPARE(group->child(2)->text(0), QStringLiteral("C:"));
    QCOMPARE(int(group->child(2)->checkState(0)), driveC);
    QCOMPARE(int(group->child(26)->checkState(0)), laterDrives);
    QCOMPARE(int(tree->topLevelItem(1)->child(0)->checkState(0)), laterDevices);
    // "Other supported Plug and Play (PnP) devices" is shown whole.
    dialog.show();
    const QTreeWidgetItem* devicesGroup = tree->topLevelItem(1);
    // The text of a top-level row starts behind the indentation, so both together are the least
    // width at which the title is not cut off.
    QVERIFY(tree->columnWidth(0) >= tree->indentation() + tree->fontMetrics().horizontalAdvance(devicesGroup->text(0)));
    // The column must also fit the visible area, or the tree would have to be scrolled sideways to
    // read the title.
    QVERIFY(tree->viewport()->width() >= tree->columnWidth(0));

    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(resource.drivestoredirect(), writtenDrives);
    // The device list is left alone in every row, so it has to come back as stored, the marker
    // included.
    QCOMPARE(resource.devicestoredirect(), devices);
}

void TestResourceEditor::localDevicesTree()
{
    // Checking every child checks the group.
    QResourceData none;
    none.setDrivestoredirect(QString());
    {
        LocalDevicesDialog dialog(&none);
        QTreeWidgetItem* group = child<QTreeWidget>(&dialog, "localDevicesTreeWidget")->topLevelItem(0);
        // The last of these changes completes the set. The group has to follow its children here,
        // whereas a click on the group goes the other way.
        for (int i = 0; i < group->childCount(); ++i)
            group->child(i)->setCheckState(0, Qt::Checked);
        QCOMPARE(group->checkState(0), Qt::Checked);
        child<QPushButton>(&dialog, "okButton")->click();
        // A full set is written in the short form "*" and not as a list of all the letters.
        QCOMPARE(none.drivestoredirect(), QStringLiteral("*"));
    }
    // Unchecking one child of a checked group leaves it partly checked.
    QResourceData all;
    {
        LocalDevicesDialog dialog(&all);
        QTreeWidgetItem* group = child<QTreeWidget>(&dialog, "localDevicesTreeWidget")->topLevelItem(0);
        // A fresh resource redirects everything, as "*". Taking out A forces the short form to be
        // spelled out, since it cannot express an exception: "B:\;C:\;" up to "Z:\;DynamicDrives".
        group->child(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(group->checkState(0), Qt::PartiallyChecked);
        child<QPushButton>(&dialog, "okButton")->click();
        QVERIFY(all.drivestoredirect().startsWith(QStringLiteral("B:\\;C:\\;")));
        QVERIFY(all.drivestoredirect().endsWith(QStringLiteral("Z:\\;DynamicDrives")));
    }
    // Deciding one drive of a mixed list decides them all; the group shows
    // whether any drive is left.
    QResourceData merged;
    merged.setDrivestoredirect(kDifferent);
    {
        LocalDevicesDialog dialog(&merged);
        QTreeWidgetItem* group = child<QTreeWidget>(&dialog, "localDevicesTreeWidget")->topLevelItem(0);
        // Child 4 is drive E. The merged lists cannot be combined with a single decision, so the
        // other boxes turn from partly checked to unchecked.
        group->child(4)->setCheckState(0, Qt::Checked);
        QCOMPARE(group->child(0)->checkState(0), Qt::Unchecked);
        // One drive on and the rest off makes the group partly checked. With E off again it is
        // unchecked, so the group no longer stands for mixed.
        QCOMPARE(group->checkState(0), Qt::PartiallyChecked);
        group->child(4)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(group->checkState(0), Qt::Unchecked);
        group->child(4)->setCheckState(0, Qt::Checked);
        child<QPushButton>(&dialog, "okButton")->click();
        // Nothing of the marker remains; the list consists of the one drive decided.
        QCOMPARE(merged.drivestoredirect(), QStringLiteral("E:\\"));
    }
    // Unknown entries stay when another drive is decided, and go when
    // unchecked.
    QResourceData unknown;
    unknown.setDrivestoredirect(QStringLiteral("c:\\;D:\\;NetworkDrives"));
    {
        LocalDevicesDialog dialog(&unknown);
        QTreeWidgetItem* group = child<QTreeWidget>(&dialog, "localDevicesTreeWidget")->topLevelItem(0);
        group->child(4)->setCheckState(0, Qt::Checked);
        // Row 28 is "NetworkDrives", the second unknown entry; 27 is "c:\". Unchecking such a row
        // is the way to get rid of the entry.
        group->child(28)->setCheckState(0, Qt::Unchecked);
        child<QPushButton>(&dialog, "okButton")->click();
        // The known drives come first in letter order, D and the new E, followed by the unknown
        // entry still checked. The stored order is given up once something is decided.
        QCOMPARE(unknown.drivestoredirect(), QStringLiteral("D:\\;E:\\;c:\\"));
    }
    // Cancel writes nothing.
    QResourceData cancelled;
    {
        LocalDevicesDialog dialog(&cancelled);
        child<QTreeWidget>(&dialog, "localDevicesTreeWidget")->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        child<QPushButton>(&dialog, "cancelButton")->click();
        // The group was unchecked before Cancel, so a dialog that wrote during editing would have
        // lost the "*".
        QCOMPARE(cancelled.drivestoredirect(), QStringLiteral("*"));
    }
}

void TestResourceEditor::localDevicesSwitches()
{
    struct Case {
        const char* cameras;
        // Whether the camera setting is marked as set on the resource. If not, its box is hidden
        // and the stored text must pass through unchanged.
        bool camerasSent;
        Qt::CheckState click; // Qt::PartiallyChecked: leave the box alone
        const char* written;
    };
    const Case cases[] = {
        {"*", true, Qt::PartiallyChecked, "*"},
        {"<different options>", true, Qt::PartiallyChecked, "<different options>"},
        // Specific cameras survive an untouched OK and are replaced once decided.
        {"USB Camera;Dock Camera", true, Qt::PartiallyChecked, "USB Camera;Dock Camera"},
        {"USB Camera", true, Qt::Checked, "*"},
        {"*", true, Qt::Unchecked, ""},
        {"USB Camera", false, Qt::PartiallyChecked, "USB Camera"},
    };
    // Every case gets a new resource and dialog, so no choice carries over to the next one.
    for (const Case& c : cases) {
        QResourceData resource;
        resource.setCamerasToRedirect(QString::fromUtf8(c.cameras));
        resource.setCamerasToRedirectIsSet(c.camerasSent);
        // Mixed COM ports ride along in each case, to show that deciding the cameras does not
        // settle another switch.
        resource.setRedirect_comports(2);
        resource.setRedirectWebAuthn(1);
        // Value 1 but not marked as set: the box must be hidden, and its value must still survive
        // OK.
        resource.setRedirectWebAuthnIsSet(false);
        LocalDevicesDialog dialog(&resource);
        auto* cameras = child<QCheckBox>(&dialog, "camerasCheckBox");
        QCOMPARE(cameras->isHidden(), !c.camerasSent);
        QCOMPARE(child<QCheckBox>(&dialog, "comports_checkBox")->checkState(), Qt::PartiallyChecked);
        QVERIFY(child<QCheckBox>(&dialog, "webAuthNCheckBox")->isHidden());
        if (c.click != Qt::PartiallyChecked)
            cameras->setCheckState(c.click);
        child<QPushButton>(&dialog, "okButton")->click();
        // Unchecked writes an empty list, checked writes "*", and an untouched box returns the
        // stored text, be it a list of names or the marker.
        QCOMPARE(resource.camerasToRedirect(), QString::fromUtf8(c.written));
        QCOMPARE(int(resource.redirect_comports()), 2);
        // A hidden box writes back what it loaded.
        QCOMPARE(int(resource.redirectWebAuthn()), 1);
    }

    // The kept camera list is named in the tool tip as text, not markup.
    QResourceData named;
    // Tool tips with tags are drawn as rich text, so a camera name containing some has to be
    // escaped to be readable as it is stored.
    named.setCamerasToRedirect(QStringLiteral("<b>Cam</b>"));
    named.setCamerasToRedirectIsSet(true);
    LocalDevicesDialog dialog(&named);
    QVERIFY(child<QCheckBox>(&dialog, "camerasCheckBox")->toolTip().contains(QStringLiteral("&lt;b&gt;Cam&lt;/b&gt;")));
}

void TestResourceEditor::remoteAudio_data()
{
    QTest::addColumn<int>("playback");
    QTest::addColumn<int>("recording");
    QTest::addColumn<bool>("multiEdit");
    QTest::addColumn<QString>("playChecked");
    QTest::addColumn<QString>("recordChecked");
    QTest::addColumn<bool>("playVariousShown");
    QTest::addColumn<bool>("recordVariousShown");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<int>("writtenPlayback");
    QTest::addColumn<int>("writtenRecording");

    QTest::newRow("here, no recording") << 0 << 0 << false << "remoteAudioPlaybackThisRadioButton"
                                        << "remoteAudioRecordDontRadioButton" << false << false << QString() << 0 << 0;
    // -1 means mixed. The extra option for it is visible in a merged copy and checked, and OK
    // writes -1 again while it stays checked.
    QTest::newRow("mixed playback kept") << -1 << 1 << true << "remoteAudioPlaybackVariousRadioButton"
                                         << "remoteAudioRecordThisRadioButton" << true << false << QString() << -1
                                         << 1;
    // Deciding the playback replaces its -1 by 2; the recording was not touched and stays mixed.
    QTest::newRow("mixed playback decided")
        << -1 << -1 << true << "remoteAudioPlaybackVariousRadioButton" << "remoteAudioRecordVariousRadioButton"
        << true << true << "remoteAudioPlaybackDontRadioButton" << 2 << -1;
    QTest::newRow("remote playback") << 1 << 1 << false << "remoteAudioPlaybackRemoteRadioButton"
                                     << "remoteAudioRecordThisRadioButton" << false << false << QString() << 1 << 1;
    // A stored mode without an option checks none and stays as stored until
    // an option is chosen.
    QTest::newRow("unknown playback kept") << 3 << 0 << false << "" << "remoteAudioRecordDontRadioButton" << false
                                           << false << QString() << 3 << 0;
    QTest::newRow("unknown recording kept") << 0 << 2 << false << "remoteAudioPlaybackThisRadioButton" << ""
                                            << false << false << QString() << 0 << 2;
    // The two groups are independent: choosing a playback option writes 1, while the unknown
    // recording mode 2 is kept.
    QTest::newRow("unknown playback chosen") << 3 << 2 << false << "" << "" << false << false
                                             << "remoteAudioPlaybackRemoteRadioButton" << 1 << 2;
    // The option for mixed is checked but hidden, because outside a merged copy there is nothing
    // to be mixed. Checked though hidden, it still carries the -1 through OK.
    QTest::newRow("-1 outside multi-edit") << -1 << 0 << false << "remoteAudioPlaybackVariousRadioButton"
                                           << "remoteAudioRecordDontRadioButton" << false << false << QString()
                                           << -1 << 0;
}

void TestResourceEditor::remoteAudio()
{
    QFETCH(int, playback);
    QFETCH(int, recording);
    QFETCH(bool, multiEdit);
    QFETCH(QString, playChecked);
    QFETCH(QString, recordChecked);
    QFETCH(bool, playVariousShown);
    QFETCH(bool, recordVariousShown);
    QFETCH(QString, choose);
    QFETCH(int, writtenPlayback);
    QFETCH(int, writtenRecording);

    QResourceData resource;
    resource.setAudiomode(static_cast<qint16>(playback));
    resource.setAudiocapturemode(static_cast<qint16>(recording));
    RemoteAudioDialog dialog(&resource, multiEdit);
    // The checked option of a group ("" for none).
    auto checked = [&dialog](const QString& prefix) {
        // Collects every checked option of the group. Two checked at once would give two names
        // joined by a comma and fail the comparison, where stopping at the first would miss it.
        QStringList names;
        for (QRadioButton* option : dialog.findChildren<QRadioButton*>()) {
            if (option->objectName().startsWith(prefix) && option->isChecked())
                names << option->objectName();
        }
        return names.join(QLatin1Char(','));
    };
    // Playback and recording are looked up by the start of the object names, so an option added
    // later is included if its name follows the pattern.
    QCOMPARE(checked(QStringLiteral("remoteAudioPlayback")), playChecked);
    QCOMPARE(checked(QStringLiteral("remoteAudioRecord")), recordChecked);
    QCOMPARE(!child<QRadioButton>(&dialog, "remoteAudioPlaybackVariousRadioButton")->isHidden(), playVariousShown);
    QCOMPARE(!child<QRadioButton>(&dialog, "remoteAudioRecordVariousRadioButton")->isHidden(), recordVariousShown);
    // An empty `choose` leaves both groups alone, which is what the rows about kept values need.
    if (!choose.isEmpty())
        child<QRadioButton>(&dialog, qPrintable(choose))->setChecked(true);
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(int(resource.audiomode()), writtenPlayback);
    QCOMPARE(int(resource.audiocapturemode()), writtenRecording);
}

// ---- icon selector --------------------------------------------------------------

void TestResourceEditor::iconSelector()
{
    // Three pictures in one file, of which the dialog is expected to make a single list entry.
    const QByteArray icon = webaccessico::ico({{16, 32, Qt::red}, {32, 24, Qt::green}, {48, 8, Qt::blue}});
    const QString path = m_dir.filePath(QStringLiteral("app.ico"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(icon);
    // Closing writes out what is still buffered; the dialog reads the file by its path further
    // down.
    file.close();

    IconSelectorDialog dialog;
    auto* list = child<QListWidget>(&dialog, "iconListWidget");
    auto* select = child<QPushButton>(&dialog, "saveButton");
    // Bytes that are no picture are refused, and neither they nor the missing file leave an entry
    // behind: the count below is 1.
    QVERIFY(!dialog.addIcon(QByteArray("no image at all")));
    QVERIFY(dialog.loadIconFile(path));
    QVERIFY(!dialog.loadIconFile(m_dir.filePath(QStringLiteral("missing.ico"))));
    QCOMPARE(list->count(), 1);
    // Loading selects nothing.
    QVERIFY(!select->isEnabled());
    // Choosing a row is what enables the button. Without it OK could return a dialog result with
    // no icon behind it.
    list->setCurrentRow(0);
    QVERIFY(select->isEnabled());
    select->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The result is the complete file content with all three pictures, not just the one drawn in
    // the list.
    QCOMPARE(QByteArray::fromStdString(dialog.iconData()), icon);
}

void TestResourceEditor::iconSelectorFileChoice()
{
    const QByteArray icon = webaccessico::ico({{16, 32, Qt::red}});
    for (const QString& name : {QStringLiteral("upper.ICO"), QStringLiteral("lower.ico")}) {
        // Declared inside the loop, so the file is closed and its content written out before the
        // next one starts and before the dialog reads either.
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(icon);
    }
    IconSelectorDialog dialog;
    auto* list = child<QListWidget>(&dialog, "iconListWidget");
    auto* label = child<QLabel>(&dialog, "selectLabel");
    auto choose = [&](const QString& path) {
        // The answer has to be in place before the button opens the file dialog, and the object is
        // kept until after the click so that `closed` can be read from it.
        const auto answer = filedialogtest::answerFileDialog(path);
        child<QPushButton>(&dialog, "selectButton")->click();
        return answer->closed;
    };
    QVERIFY(choose(m_dir.filePath(QStringLiteral("upper.ICO"))));
    // The path appears in the label, although a file with this upper-case ending adds nothing to
    // the list, as the next check shows.
    QCOMPARE(label->text(), QStringLiteral("File : ") + m_dir.filePath(QStringLiteral("upper.ICO")));
    QCOMPARE(list->count(), 0);
    QVERIFY(choose(m_dir.filePath(QStringLiteral("lower.ico"))));
    // The lower-case name is loaded as an icon and gives the one entry. Both files have the same
    // content, so the difference comes from the name.
    QCOMPARE(list->count(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestResourceEditor)
#include "tst_resourceeditor.moc"
