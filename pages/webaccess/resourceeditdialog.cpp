/*
 * Edits one resource, or a merged copy of several, across the tabs of a dialog. The constructor
 * loads the widgets from the resource and connects most change handlers after the values are in,
 * so that loading does not count as editing. Servers, type, icon, user groups and custom settings
 * picked in their sub-dialogs are written to the resource at once; the other fields wait for
 * save(), which validates first. Copies taken while loading and the "edited" flags let untouched
 * values go back as stored, even those the widgets cannot show.
 */
#include "resourceeditdialog.h"
#include "storedtext.h"
#include "statuscolours.h"

#include "ui_resourceeditdialog.h"
#include "servertext.h"

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "editorsupport.h"
#include "gatewayservereditdialog.h"
#include "iconpreview.h"
#include "iconselectordialog.h"
#include "localdevicesdialog.h"
#include "remoteaudiodialog.h"
#include "resourceeditstdvaluedialog.h"
#include "resourcemultiedit.h"
#include "terminalservereditdialog.h"
#include "usergroupselectiondialog.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QResourceIcon.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "dialogflags.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <functional>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QStandardSettingsData;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::data::rdwebaccess::hasIconPicture;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Stands in the gateway ID field in place of a server's id.
const QString kAutomaticGateway = QStringLiteral("AUTOMATIC");
// One past the last index of resolutionTable(), so slider positions 1 to 18 are sizes and 19 is
// full screen. A new table entry moves this value too.
constexpr int kFullScreenPosition = 19;
// Only the item data of a list entry: saving it sets the autodetect flag and never writes 7 as a
// connection type.
constexpr int kAutoDetectSpeed = 7;
// The entry that keeps a stored connection speed the list does not offer.
constexpr int kKeepSpeed = -2;
constexpr int kTitleMaxLength = 256;

// Check boxes of one-byte flags: 1 checked, 0 unchecked, anything else
// partially checked; a partially checked box writes back the value it was
// loaded from (a value it has no state for, or the marker of differing
// resources). "disable..." flags are shown inverted: their boxes name the
// feature the flag turns off.
void loadDirect(QCheckBox* box, quint8 value)
{
    if (value == 1) {
        box->setCheckState(Qt::Checked);
    } else if (value == 0) {
        box->setCheckState(Qt::Unchecked);
    } else {
        // The third state is switched on only for such values, so a box loaded from 0 or 1 still
        // toggles between two states.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

// Only 0 and 1 are swapped. Any other value passes through as it is and gives a partially checked
// box.
void loadInverted(QCheckBox* box, quint8 value)
{
    loadDirect(box, value == 1 ? 0 : value == 0 ? 1 : value);
}

// `loaded` has to be the value the box was loaded from: a stored 5 shows as partially checked and
// comes back as 5.
quint8 savedDirect(const QCheckBox* box, quint8 loaded)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    default:
        return loaded;
    }
}

// The counterpart of loadInverted: a checked box means the feature is on, so its "disable" flag
// becomes 0.
quint8 savedInverted(const QCheckBox* box, quint8 loaded)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 0;
    case Qt::Unchecked:
        return 1;
    default:
        return loaded;
    }
}

// Gives 0 for data that is no number, also when no row is selected. As 0 is a real option in
// several lists, a caller that may meet an empty selection has to test for that first.
int itemDataAsInt(const QVariant& data)
{
    bool ok = false;
    const int value = data.toInt(&ok);
    return ok ? value : 0;
}

// A picture of the resources at `logical` size for the given pixel ratio;
// vector images are drawn at that size rather than scaled up.
QPixmap sectionPixmap(const QString& resource, const QSize& logical, qreal ratio)
{
    // At a ratio of 1.5 a picture of 32 by 32 is drawn with 48 by 48 pixels.
    const QSize target(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    QImageReader reader(resource);
    const QSize natural = reader.size();
    // Has to be set before read(), as it tells the image reader at which size to produce the
    // picture. A format that cannot tell its size beforehand is read as it is and scaled below.
    if (natural.isValid())
        reader.setScaledSize(natural.scaled(target, Qt::KeepAspectRatio));
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (pixmap.isNull())
        return pixmap;
    pixmap = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Marks the larger pixmap as dense, so that it still takes up only the logical size in the
    // label.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// `normal` comes from the dialog and not from the label, whose own palette may still hold the
// error colour of an earlier attempt.
void setLabelColour(QWidget* label, bool error, const QPalette& normal)
{
    QPalette palette = label->palette();
    const QColor colour = error ? veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, normal)
                               : normal.color(QPalette::WindowText);
    // Set for all three groups, so that the colour stays when the window loses focus or the label
    // is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Compares the settings by value and in order, not by pointer. A null entry counts as different,
// even against another null.
bool sameSettings(const QList<QStandardSettingsDataPtr>& a, const QList<QStandardSettingsDataPtr>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a.at(i) || !b.at(i) || *a.at(i) != *b.at(i))
            return false;
    }
    return true;
}

} // namespace

// The index is the slider position, so 13 is 1920 x 1080. Entry 0 only fills the place of the
// "different options" position and is no size to store. The order of the entries is the order the
// slider runs through.
const std::array<QSize, 19>& ResourceEditDialog::resolutionTable()
{
    static const std::array<QSize, 19> table{{
        {0, 0},
        {640, 480},
        {800, 600},
        {1024, 768},
        {1280, 720},
        {1280, 768},
        {1280, 800},
        {1280, 1024},
        {1366, 768},
        {1440, 900},
        {1400, 1050},
        {1600, 1200},
        {1680, 1050},
        {1920, 1080},
        {1920, 1200},
        {2048, 1536},
        {2560, 1440},
        {2560, 1600},
        {3840, 2160},
    }};
    return table;
}

// Characters that file names on Windows do not allow are replaced one for one, while line breaks
// and tabs are removed: "a:b", a tab and "c" become "a_bc".
QString ResourceEditDialog::getTitleNormalized(const QString& text)
{
    QString title = text;
    for (QChar c : {QChar('/'), QChar('\\'), QChar(':'), QChar('*'), QChar('?'), QChar('"'), QChar('<'), QChar('>'),
                    QChar('|')})
        title.replace(c, QLatin1Char('_'));
    for (QChar c : {QChar(0x0a), QChar(0x0d), QChar(0x09)})
        title.remove(c);
    return title;
}

// The dialog does not own the resource and changes it before OK is pressed: picking a server,
// type, icon or group writes to it directly. A caller that wants Cancel to leave the original
// alone has to pass a copy.
ResourceEditDialog::ResourceEditDialog(QResourceData* resource, bool multiEdit, bool isNew, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ResourceEdit>())
    , m_resource(resource)
    , m_isNew(isNew)
    , m_multiEdit(multiEdit)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // Created before the OK button is connected, because save() reports through it.
    m_refusal = std::make_unique<RefusalLine>(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &ResourceEditDialog::save);

    // Texts that may be markers or typed by the administrator are plain text.
    m_ui->icon_label->setTextFormat(Qt::PlainText);
    m_ui->resStatusLabel->setTextFormat(Qt::PlainText);

    m_ui->tabWidget->setCurrentIndex(0);
    m_ui->Type_stackedWidget->setCurrentIndex(1);

    loadGeneralSettings();
    loadProgramSettings();
    fillTerminalServerComboBox();
    fillGatewayServerComboBox();
    // Connected once: a refill after adding a server runs with the signals blocked.
    connect(m_ui->TS_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ResourceEditDialog::tsCurrentIndexChanged);
    connect(m_ui->GWS_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ResourceEditDialog::gsCurrentIndexChanged);
    loadExperienceSettings();
    loadDisplaySettings();
    loadLocalResources();
    setSectionIcons();
    // Reads the type from the resource and hides or disables widgets, so it runs once the tabs are
    // filled.
    updateTypeDependentWidgets();
    updateIcon();

    connect(m_ui->icon_changeButton, &QPushButton::clicked, this, &ResourceEditDialog::selectNewIcon);
    fitTabTitles();
    // Deferred until the event loop runs, so that the size is taken from the finished layout,
    // including the tab width set just above.
    QTimer::singleShot(0, this, &ResourceEditDialog::sizeHintSlot);
}

void ResourceEditDialog::fitTabTitles()
{
    // The tab widget is at least as wide as its tab bar wants, so that every
    // tab's title shows without the scroll arrows, as far as the screen
    // allows (with the dialog's own margins and frame beside it).
    ensurePolished();
    QTabWidget* tabs = m_ui->tabWidget;
    // The width the tab bar asks for plus the frame on both sides.
    const int wanted = tabs->tabBar()->sizeHint().width() + 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QScreen* shownOn = screen();
    if (!shownOn)
        shownOn = QGuiApplication::primaryScreen();
    // What the dialog needs beside the tab widget: its own minimum width less that of the tabs.
    const int beside = minimumSizeHint().width() - tabs->minimumSizeHint().width();
    constexpr int kWindowFrame = 16;
    const int room = shownOn ? shownOn->availableGeometry().width() - beside - kWindowFrame : wanted;
    // With 900 wanted, 40 beside and a screen 1024 wide, room is 968 and the tabs get 900; on a
    // screen 800 wide they get 744. The widget's own minimum is the lower bound in either case.
    tabs->setMinimumWidth(qMax(tabs->minimumSizeHint().width(), qMin(wanted, room)));
}

ResourceEditDialog::~ResourceEditDialog() = default;

// ---- general, program and security ---------------------------------------------

void ResourceEditDialog::loadGeneralSettings()
{
    // The order of these entries matters: the type picks the row here, and typeValueChanged stores
    // the row number as the type. Desktop has to stay row 0 and Remote Application row 1.
    m_ui->Type_comboBox->addItem(tr("Desktop"), 0);
    m_ui->Type_comboBox->addItem(tr("Remote Application"), 1);
    if (m_resource->type() == kDifferentType)
        m_ui->Type_comboBox->addItem(differentOptions(), int(kDifferentType));
    // A type without an entry selects none and is kept by save().
    m_ui->Type_comboBox->setCurrentIndex(m_resource->type() < m_ui->Type_comboBox->count() ? m_resource->type() : -1);
    // Connected after the row is set, so that showing the type does not write it.
    connect(m_ui->Type_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ResourceEditDialog::typeValueChanged);

    // Only typed titles are normalised: a stored one comes back as stored.
    connect(m_ui->Title_lineEdit, &QLineEdit::textEdited, this, &ResourceEditDialog::nameChangedText);
    // The limit for a typed title; a longer stored one is kept whole.
    m_ui->Title_lineEdit->setMaxLength(kTitleMaxLength);
    showStoredText(m_ui->Title_lineEdit, m_resource->title());

    // One leading "/" is left out for display and put back by save(): "/Office/Mail" is shown as
    // "Office/Mail".
    const QString& folder = m_resource->folder();
    showStoredText(m_ui->Folder_lineEdit, folder.startsWith(QLatin1Char('/')) ? folder.mid(1) : folder);
    // Read back from the field rather than computed, so that later comparisons set what the field
    // returns against what it returned at the start, whatever the display did to the text.
    m_shownFolder = m_ui->Folder_lineEdit->text();

    // Copies of three fields that change in the resource while the dialog is open. validateInput()
    // needs the values from the start to tell a stored value from an edited one.
    m_storedServerID = m_resource->serverID();
    m_storedCustomSettings = m_resource->customSettings();
    m_storedType = m_resource->type();
    showStoredText(m_ui->CS_lineEdit, m_resource->customSettings());
    connect(m_ui->CS_pushButton, &QPushButton::clicked, this, &ResourceEditDialog::editCS);

    m_userGroupModel.setStringList(m_resource->accessControl());
    m_ui->userGroupList->setModel(&m_userGroupModel);
    connect(m_ui->userGroupAddGroup, &QPushButton::clicked, this, &ResourceEditDialog::addUserGroup);
    connect(m_ui->userGroupRemoveGroup, &QPushButton::clicked, this, &ResourceEditDialog::removeUserGroup);
    // Comes after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_ui->userGroupList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResourceEditDialog::selectionChangedUserGroup);

    QComboBox* security = m_ui->serverAuthenticationLabelComboBox;
    // Filling the list and choosing a row are not choices of the administrator, so no signal
    // leaves the box meanwhile.
    const QSignalBlocker blocker(security);
    security->clear();
    const qint16 level = m_resource->authenticationLevel();
    const bool different = m_multiEdit && level == kDifferentOption;
    if (different)
        security->addItem(differentOptions(), kDifferentItemData);
    // The level is the item data and not the row: the entries stand in the order 0, 2, 1. Rows are
    // therefore looked up with findData, and save() reads the data.
    security->addItem(tr("Connect and don't warn me"), 0);
    security->addItem(tr("Warn me"), 2);
    security->addItem(tr("Do not connect"), 1);
    if (!different) {
        const int index = security->findData(int(level));
        if (index >= 0) {
            security->setCurrentIndex(index);
        } else {
            // A level this console has no entry for stays as it is unless the
            // administrator chooses another.
            security->addItem(tr("Keep the current setting (%1)").arg(level), int(level));
            security->setCurrentIndex(security->count() - 1);
        }
    }
}

// These three fields are written only by save(), so validateInput() can compare them with the
// resource itself and needs no copies.
void ResourceEditDialog::loadProgramSettings()
{
    showStoredText(m_ui->remoteApplicationProgramEdit, m_resource->remoteApplicationProgram());
    showStoredText(m_ui->remoteApplicationCmdLineEdit, m_resource->remoteApplicationCmdLine());
    showStoredText(m_ui->shellWorkingDirectoryEdit, m_resource->shellWorkingDirectory());
}

// Builds the list anew from the known servers and selects the one the resource names. Runs at the
// start and again after each use of the "add new" row, which moves the selection off that row so
// that it can be chosen again.
void ResourceEditDialog::fillTerminalServerComboBox()
{
    QComboBox* combo = m_ui->TS_comboBox;
    // Without this a refill would open the editor: the first item added to an empty combo box
    // becomes current, and row 0 is the one that adds a server.
    const QSignalBlocker blocker(combo);
    combo->clear();
    // Rows 0 and 1 are fixed, as tsCurrentIndexChanged goes by the row number. Both carry an empty
    // id, which validateInput() reads as no server chosen.
    combo->addItem(tr("Add new Remote Desktop Server"), QString());
    combo->addItem(tr("none"), QString());
    // The starting choice, which also remains when the resource names a server the list does not
    // hold. The id in the resource is not touched by that.
    combo->setCurrentIndex(1);
    const QString& serverID = m_resource->serverID();
    if (m_multiEdit && serverID == differentOptions()) {
        combo->addItem(differentOptions(), differentOptions());
        combo->setCurrentIndex(combo->count() - 1);
    }
    for (const auto& server : AppContextQuorvaneAdmin::instance()->rdwaTerminalServers()) {
        if (!server || server->lastUpdated() == -1)
            continue;
        // A title of megabytes is shown by its start; the id picks the server.
        veltrano::gui::addServerItem(combo, server->title(), server->id());
        // The id is compared exactly. An empty id must not match, or a server without one would be
        // selected for a resource that has none.
        if (!serverID.isEmpty() && server->id() == serverID)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

// Works like the list of Remote Desktop Servers, with a third fixed row for the automatic gateway.
void ResourceEditDialog::fillGatewayServerComboBox()
{
    QComboBox* combo = m_ui->GWS_comboBox;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(tr("add new Gateway Server"), QString());
    combo->addItem(tr("none"), QString());
    combo->setCurrentIndex(1);
    combo->addItem(tr("automatic"), kAutomaticGateway);
    // Kept because rows are added after it and the choice is made only at the end.
    const int automatic = combo->count() - 1;
    const QString& gatewayID = m_resource->gatewayID();
    if (m_multiEdit && gatewayID == differentOptions()) {
        combo->addItem(differentOptions(), differentOptions());
        combo->setCurrentIndex(combo->count() - 1);
    }
    for (const auto& server : AppContextQuorvaneAdmin::instance()->rdwaGatewayServers()) {
        if (!server || server->lastUpdated() == -1)
            continue;
        // A title of megabytes is shown by its start; the id picks the server.
        veltrano::gui::addServerItem(combo, server->title(), server->id());
        if (!gatewayID.isEmpty() && server->id() == gatewayID)
            combo->setCurrentIndex(combo->count() - 1);
    }
    // Done after the loop, so the reserved word wins even over a server whose id reads the same.
    if (gatewayID == kAutomaticGateway)
        combo->setCurrentIndex(automatic);
}

void ResourceEditDialog::tsCurrentIndexChanged(int index)
{
    // Row 1 carries an empty id and so clears the server; the row of differing values writes its
    // marker back.
    if (index > 0) {
        m_resource->setServerID(m_ui->TS_comboBox->itemData(index).toString());
        return;
    }
    // No row is selected, which happens when a list is emptied, and that is no choice to store.
    if (index < 0)
        return;
    QTerminalServerData server;
    TerminalServerEditDialog editor(&server, this);
    if (editor.exec() != QDialog::Accepted) {
        // The choice shows the resource's server again.
        fillTerminalServerComboBox();
        return;
    }
    const auto added = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(server);
    // The id is known only after the server was added. When nothing was added, the resource keeps
    // its server and the refill below shows it again.
    if (added)
        m_resource->setServerID(added->id());
    fillTerminalServerComboBox();
}

// As for the Remote Desktop Server: row 0 opens the editor, the others write their item data,
// which for the automatic row is the reserved word.
void ResourceEditDialog::gsCurrentIndexChanged(int index)
{
    if (index > 0) {
        m_resource->setGatewayID(m_ui->GWS_comboBox->itemData(index).toString());
        return;
    }
    if (index < 0)
        return;
    QGatewayServerData server;
    // Set before the editor is built, so that it receives a server that already holds these
    // starting values.
    server.setGatewayusagemethod(0);
    server.setGatewayprofileusagemethod(0);
    server.setPromptcredentialonce(0);
    server.setGatewaycredentialssource(4);
    server.setIgnoredforrdwebclient(true);
    server.setIgnoredforrdwebclientIsSet(true);
    GatewayServerEditDialog editor(&server, this);
    if (editor.exec() != QDialog::Accepted) {
        fillGatewayServerComboBox();
        return;
    }
    const auto added = AppContextQuorvaneAdmin::instance()->rdwaAddGatewayServer(server);
    if (added)
        m_resource->setGatewayID(added->id());
    fillGatewayServerComboBox();
}

// Writes the type at once rather than on OK, because updateTypeDependentWidgets() and
// validateInput() read it from the resource.
void ResourceEditDialog::typeValueChanged(int index)
{
    if (index < 0)
        return;
    m_resource->setType(static_cast<quint8>(index));
    updateTypeDependentWidgets();
}

// A desktop has no command line, and a remote application cannot use the second tab. A merged copy
// with differing types keeps both available, since each applies to some of its resources. An
// unknown type leaves the widgets as they are.
void ResourceEditDialog::updateTypeDependentWidgets()
{
    switch (m_resource->type()) {
    case 0:
        m_ui->remoteApplicationCmdLineLabel->hide();
        m_ui->remoteApplicationCmdLineEdit->hide();
        m_ui->tabWidget->setTabEnabled(1, true);
        break;
    case 1:
        m_ui->remoteApplicationCmdLineLabel->show();
        m_ui->remoteApplicationCmdLineEdit->show();
        m_ui->tabWidget->setTabEnabled(1, false);
        break;
    case kDifferentType:
        m_ui->remoteApplicationCmdLineLabel->show();
        m_ui->remoteApplicationCmdLineEdit->show();
        m_ui->tabWidget->setTabEnabled(1, true);
        break;
    default:
        break;
    }
}

void ResourceEditDialog::nameChangedText(const QString& text)
{
    // The marker of differing titles passes as typed; normalising would replace a "<" or ">" in
    // it, and it would no longer be recognised.
    if (text.compare(differentOptions(), Qt::CaseInsensitive) == 0)
        return;
    const QString normalized = getTitleNormalized(text);
    if (normalized == text)
        return;
    // setText() puts the cursor at the end, which would make typing in the middle of a title jump.
    // It does not emit textEdited, so this slot is not entered again.
    const int cursor = m_ui->Title_lineEdit->cursorPosition();
    m_ui->Title_lineEdit->setText(normalized);
    m_ui->Title_lineEdit->setCursorPosition(cursor);
}

void ResourceEditDialog::addUserGroup()
{
    UserGroupSelectionDialog picker(3, true, this);
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    QStringList access = m_resource->accessControl();
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        // Tests against the list as it grows, so a name picked twice, or in another case, is added
        // once. Names that could not be resolved are left out.
        if (name.isEmpty() || access.contains(name, Qt::CaseInsensitive))
            continue;
        // Each name goes to the front, so picks come out reversed: A and B added to a list of C
        // give B, A, C.
        access.prepend(name);
    }
    m_resource->setAccessControl(access);
    // The model has to hold the same rows as the resource's list, because removeUserGroup()
    // removes by row number.
    m_userGroupModel.setStringList(access);
}

void ResourceEditDialog::selectionChangedUserGroup(const QItemSelection&, const QItemSelection&)
{
    m_ui->userGroupRemoveGroup->setEnabled(true);
}

void ResourceEditDialog::removeUserGroup()
{
    // The selected rows themselves: the list shows a long name by its start
    // only, and a name may stand in it more than once.
    QStringList access = m_resource->accessControl();
    QVector<int> rows;
    for (const QModelIndex& index : m_ui->userGroupList->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // Removed from the highest row down, so that one removal does not shift the rows still to
    // come. For rows 1 and 3 of a, b, c, d this removes d, then b, and leaves a and c; going
    // upwards, row 3 would no longer exist.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row < access.size())
            access.removeAt(row);
    }
    m_resource->setAccessControl(access);
    m_userGroupModel.setStringList(access);
    // The refilled model has no selection, so there is nothing left to remove.
    m_ui->userGroupRemoveGroup->setEnabled(false);
}

// Shows the resource's icon as it is now; runs while loading and after a new icon was chosen.
void ResourceEditDialog::updateIcon()
{
    QLabel* label = m_ui->icon_label;
    label->clear();
    // Resets what an earlier call may have set, since the text for differing icons needs a wider
    // label.
    label->setFixedSize(32, 32);
    label->setToolTip(QString());

    if (m_resource->iconType() == kDifferentIconType) {
        label->setFixedSize(64, 32);
        label->setText(tr("<different icons>"));
        return;
    }
    if (!hasIconPicture(m_resource->iconType()))
        return;
    // The resource's picture as decoded with its data; ICO data shows the
    // image the editor prefers. A refused icon shows the standard picture.
    // Other than ICO data, the one decode also tells whether it was refused,
    // so the data is walked once.
    QPixmap pixmap;
    if (m_resource->iconType() == 3 && !m_resource->iconRefused()) {
        const std::string& data = m_resource->iconData();
        // fromRawData does not copy: the bytes belong to the resource and have to stay unchanged
        // until the image has been made.
        pixmap = QPixmap::fromImage(
            iconPreviewImage(QByteArray::fromRawData(data.data(), static_cast<int>(data.size())), "ICO"));
    } else {
        pixmap = QPixmap::fromImage(m_resource->iconImage());
        if (m_resource->iconRefused())
            label->setToolTip(tr("The stored icon is too large to be shown; it is kept as it is."));
    }
    if (pixmap.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    // Scaled to real pixels: at a ratio of 1.25 the side is 40 pixels, which the ratio set below
    // turns back into 32 logical ones.
    const int side = static_cast<int>(32 * ratio);
    pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
}

void ResourceEditDialog::selectNewIcon()
{
    IconSelectorDialog selector(this);
    if (selector.exec() != QDialog::Accepted)
        return;
    // Type and data are set together, because updateIcon() reads data of type 3 as ICO. This also
    // replaces the marker of differing icons in a merged copy.
    m_resource->setIconType(3);
    m_resource->setIconData(selector.iconData());
    m_resource->setIconChanged(true);
    updateIcon();
}

// Splits the text of the field, which may hold edits not yet saved, into single settings, has them
// edited as a list and joins the result again. What the dialog returns is compared with the start,
// so its exit code is not needed.
void ResourceEditDialog::editCS()
{
    const QList<QStandardSettingsData::CustomSettingsPart> parts =
        QStandardSettingsData::customSettingsParts(m_ui->CS_lineEdit->text());
    QList<QStandardSettingsDataPtr> parsed;
    QList<QStandardSettingsDataPtr> given;
    for (const auto& part : parts) {
        // A part without a setting is text the list form could not read. It is not offered for
        // editing but remains in `parts` for the join.
        if (!part.setting)
            continue;
        parsed.append(part.setting);
        // The dialog gets copies. `parsed` keeps the original settings, so that a change made in
        // place still shows in the comparison below.
        given.append(QStandardSettingsDataPtr::create(*part.setting));
    }

    ResourceEditStdValueDialog dialog(tr("Custom settings"), given, this);
    dialog.exec();
    const QList<QStandardSettingsDataPtr> edited = dialog.stdValues();
    // Closed without a change: the text stays as it was, also a mixed marker
    // or parts the list form does not read.
    if (sameSettings(edited, parsed))
        return;
    // Parts the list cannot show stay as they are, in place.
    m_resource->setCustomSettings(QStandardSettingsData::editedCustomSettings(parts, given, edited));
    showStoredText(m_ui->CS_lineEdit, m_resource->customSettings());
}

void ResourceEditDialog::setSectionIcons()
{
    const qreal ratio = devicePixelRatioF();
    const struct {
        QLabel* label;
        const char* resource;
    } icons[] = {
        {m_ui->iconDisplayColors, ":/icons/displaycolor"},
        {m_ui->iconDisplayResolution, ":/icons/displayresolution"},
        {m_ui->iconExperience, ":/icons/experience"},
        {m_ui->iconSecurity, ":/icons/gateway"},
        {m_ui->iconGeneralLabel, ":/icons/general"},
        {m_ui->iconGeneralUsers, ":/icons/users"},
        {m_ui->iconProgram, ":/icons/program"},
        {m_ui->iconResourcesAudio, ":/icons/audio"},
        {m_ui->iconResourcesDevices, ":/icons/devices"},
        {m_ui->iconResourcesKeyboard, ":/icons/keyboard"},
    };
    // Each picture is made for the pixel ratio at this moment, so it is drawn sharply on a dense
    // screen.
    for (const auto& icon : icons)
        icon.label->setPixmap(sectionPixmap(QLatin1String(icon.resource), QSize(32, 32), ratio));
}

void ResourceEditDialog::sizeHintSlot()
{
    // Shrinks the dialog to the least size its contents need, which includes the width
    // fitTabTitles() gave the tabs.
    resize(minimumSizeHint());
}

// Checks each field without stopping at the first error, so that all reasons appear together. It
// writes nothing to the resource, which still has to hold the stored values for the comparisons.
bool ResourceEditDialog::validateInput()
{
    const QPalette normal = palette();
    QStringList reasons;
    int firstTab = -1;
    // Called for valid fields too, as that takes back the colour and the reason left by an earlier
    // attempt. `tab` is the page to open when this is the first field that fails.
    const auto check = [&](QWidget* label, bool valid, const QString& reason, int tab) {
        setLabelColour(label, !valid, normal);
        // A reason is attached to the input widget only when the label names one as its buddy.
        if (auto* named = qobject_cast<QLabel*>(label); named && named->buddy())
            m_fieldReasons.tell(named->buddy(), valid ? QString() : reason);
        if (valid)
            return;
        reasons << reason;
        if (firstTab < 0)
            firstTab = tab;
    };
    const QString plainText = tr("%1: line breaks, tabs and other control characters are not allowed.");

    // A value as stored passes: the checks are for what the administrator
    // changes, and a stored resource must not be trapped by them.
    const bool serverStored = !m_isNew && m_resource->serverID() == m_storedServerID;
    // A stored server that the list does not hold shows as "none" with an empty id. Without the
    // first condition such a resource could not be saved at all.
    check(m_ui->TS_label, serverStored || !m_ui->TS_comboBox->currentData().toString().isEmpty(),
          tr("Remote Desktop Server: choose a server."), 0);
    const QString title = m_ui->Title_lineEdit->text();
    // A stored title left alone is accepted even if it is empty; for a new resource the same empty
    // title is refused.
    if (m_isNew || title != m_resource->title()) {
        if (title.trimmed().isEmpty())
            check(m_ui->Title_label, false, tr("Title: enter a title."), 0);
        else
            check(m_ui->Title_label, !holdsControlCharacters(title), plainText.arg(tr("Title")), 0);
    } else {
        check(m_ui->Title_label, true, QString(), 0);
    }
    // Each of these values becomes a line of the resource's RDP file.
    const auto checkPlain = [&](QLabel* label, const QString& text, const QString& stored, const QString& name,
                                int tab) {
        // A new resource has no stored values to excuse, so its texts are tested in each case.
        check(label, (!m_isNew && text == stored) || !holdsControlCharacters(text), plainText.arg(name), tab);
    };
    checkPlain(m_ui->Folder_label, m_ui->Folder_lineEdit->text(), m_shownFolder, tr("Folder"), 0);
    checkPlain(m_ui->CS_label, m_ui->CS_lineEdit->text(), m_storedCustomSettings, tr("Custom settings"), 0);

    const QString program = m_ui->remoteApplicationProgramEdit->text();
    // The type belongs to the comparison: a stored desktop with no program that is turned into a
    // remote application has to get a program, although the text itself did not change.
    const bool programStored = !m_isNew && program == m_resource->remoteApplicationProgram()
        && m_resource->type() == m_storedType;
    if (m_resource->type() == 1 && program.isEmpty() && !programStored)
        check(m_ui->remoteApplicationProgramLabel, false, tr("Program: enter the program to start."), 2);
    else
        checkPlain(m_ui->remoteApplicationProgramLabel, program, m_resource->remoteApplicationProgram(),
                   tr("Program"), 2);
    checkPlain(m_ui->remoteApplicationCmdLineLabel, m_ui->remoteApplicationCmdLineEdit->text(),
               m_resource->remoteApplicationCmdLine(), tr("Command line"), 2);
    checkPlain(m_ui->shellWorkingDirectoryLabel, m_ui->shellWorkingDirectoryEdit->text(),
               m_resource->shellWorkingDirectory(), tr("Working directory"), 2);

    // The checks for tab 0 run before those for tab 2, so the first failure is also on the
    // leftmost page.
    if (firstTab >= 0)
        m_ui->tabWidget->setCurrentIndex(firstTab);
    m_refusal->show(reasons);
    return reasons.isEmpty();
}

void ResourceEditDialog::save()
{
    // Comes before the first write, since the validation compares the fields with the values still
    // in the resource.
    if (!validateInput())
        return;
    if (m_resource->accessControl().isEmpty()
        && QMessageBox::question(this, tr("No Access Rights assigned!"),
                                 tr("There are no Users or Groups assigned! Do you want to continue?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            != QMessageBox::Yes)
        return;

    m_resource->setTitle(m_ui->Title_lineEdit->text());
    const QString folder = m_ui->Folder_lineEdit->text();
    // A stored folder left as shown stays as stored, also an empty one or
    // one without the leading "/".
    if (m_isNew || folder != m_shownFolder) {
        // Adds the leading "/" the display left out: "Mail" is stored as "/Mail" and "/Mail" stays
        // as typed. The marker of differing folders gets no slash, as it would then be an ordinary
        // folder name.
        if (folder.startsWith(QLatin1Char('/')))
            m_resource->setFolder(folder);
        else if (folder != differentOptions())
            m_resource->setFolder(QLatin1Char('/') + folder);
    }
    m_resource->setCustomSettings(m_ui->CS_lineEdit->text());
    // Without a selected row the data would read as 0 and turn an unknown type into a desktop.
    if (m_ui->Type_comboBox->currentIndex() >= 0)
        m_resource->setType(static_cast<quint8>(itemDataAsInt(m_ui->Type_comboBox->currentData())));
    // serverID and gatewayID were written when a server was chosen: one the
    // lists do not show (no longer listed, in other case) stays as stored.
    m_resource->setShellWorkingDirectory(m_ui->shellWorkingDirectoryEdit->text());
    m_resource->setRemoteApplicationCmdLine(m_ui->remoteApplicationCmdLineEdit->text());
    m_resource->setRemoteApplicationProgram(m_ui->remoteApplicationProgramEdit->text());
    saveExperienceDisplayAndLocalResources();
    m_resource->setAuthenticationLevel(
        static_cast<qint16>(itemDataAsInt(m_ui->serverAuthenticationLabelComboBox->currentData())));
    accept();
}

// ---- display --------------------------------------------------------------------

int ResourceEditDialog::resolutionPosition() const
{
    const QSize size(m_resource->desktopwidth(), m_resource->desktopheight());
    const auto& table = resolutionTable();
    // Starts at 1, as entry 0 is no size. A size that is not found gives position 2 (800 x 600), a
    // place for the slider only; storedSizeInTable() tells this case from a real 800 x 600.
    for (int position = 1; position < int(table.size()); ++position) {
        if (table[position] == size)
            return position;
    }
    return 2;
}

bool ResourceEditDialog::storedSizeInTable() const
{
    const QSize size(m_resource->desktopwidth(), m_resource->desktopheight());
    const auto& table = resolutionTable();
    return std::find(table.begin() + 1, table.end(), size) != table.end();
}

// Loads the screen size, colour depth and monitor boxes. Three members link it to later edits: the
// position to return to when a monitor mode ends, whether that position stands for a stored size
// outside the table, and whether the slider was moved.
void ResourceEditDialog::loadDisplaySettings()
{
    QSlider* slider = m_ui->resSlider;
    {
        const QSignalBlocker blocker(slider);
        const bool sizeDifferent = m_multiEdit
            && (m_resource->desktopwidth() == kDifferentSize || m_resource->desktopheight() == kDifferentSize);
        if (sizeDifferent) {
            // Position 0 means differing values. It is reachable only when there is such a state
            // to show; otherwise the slider starts at 1.
            slider->setMinimum(0);
            slider->setValue(0);
        } else {
            slider->setMinimum(1);
        }

        // A stored size the table does not hold is shown as it is and kept
        // until the administrator moves the slider.
        const bool ownSize = !sizeDifferent && !storedSizeInTable();
        const qint16 screenMode = m_resource->screenModeId();
        if (screenMode == 2) {
            slider->setValue(kFullScreenPosition);
            // With a monitor mode stored, the slider is locked at full screen. The window position
            // is worked out now, so that unchecking the box has somewhere to return to.
            if (m_resource->spanMonitors() != 0 || m_resource->useMultimon() != 0) {
                m_savedResolutionPosition = resolutionPosition();
                m_savedStoredSize = ownSize;
                slider->setEnabled(false);
            }
        } else if (!m_multiEdit) {
            // For a single resource, any mode other than 2 is shown as a window of the stored
            // size.
            slider->setValue(resolutionPosition());
            m_showsStoredSize = ownSize;
        } else if (screenMode == kDifferentOption) {
            slider->setMinimum(0);
            slider->setValue(0);
        } else if (!sizeDifferent) {
            slider->setValue(resolutionPosition());
            m_showsStoredSize = ownSize;
        }
        // Connected only now, so that the positions set above do not mark the screen as edited.
        connect(slider, &QSlider::valueChanged, this, &ResourceEditDialog::resolutionValueChanged);
    }
    updateResText();

    QComboBox* colours = m_ui->colorsComboBox;
    const qint16 bpp = m_resource->sessionBpp();
    // The marker entry goes first and is chosen as row 0 below; the other rows are found by their
    // bit depth.
    if (bpp == kDifferentOption)
        colours->addItem(differentOptions(), kDifferentItemData);
    colours->addItem(tr("High Color (15 bit)"), 15);
    colours->addItem(tr("High Color (16 bit)"), 16);
    colours->addItem(tr("True Color (24 bit)"), 24);
    colours->addItem(tr("Highest Quality (32 bit)"), 32);
    if (bpp == kDifferentOption) {
        colours->setCurrentIndex(0);
    } else if (colours->findData(int(bpp)) >= 0) {
        colours->setCurrentIndex(colours->findData(int(bpp)));
    } else {
        // A depth this console has no entry for stays as it is unless the
        // administrator chooses another.
        colours->addItem(tr("Keep the current setting (%1 bit)").arg(bpp), int(bpp));
        colours->setCurrentIndex(colours->count() - 1);
    }

    // Both monitor boxes show what is stored, also both checked: the one
    // excludes the other only when the administrator checks it.
    loadDirect(m_ui->useMultimonCheckBox, m_resource->useMultimon());
    loadDirect(m_ui->spanMonitorsCheckBox, m_resource->spanMonitors());
    const QList<QCheckBox*> monitorBoxes{m_ui->useMultimonCheckBox, m_ui->spanMonitorsCheckBox};
    const bool monitorMode =
        std::any_of(monitorBoxes.begin(), monitorBoxes.end(), [](QCheckBox* b) { return b->checkState() == Qt::Checked; });
    const bool monitorMixed = std::any_of(monitorBoxes.begin(), monitorBoxes.end(),
                                          [](QCheckBox* b) { return b->checkState() == Qt::PartiallyChecked; });
    // Checks the state of the boxes and not the screen mode, as a monitor flag may be stored
    // together with a window mode.
    if (monitorMode) {
        QSlider* slider = m_ui->resSlider;
        // 0 means that no position is saved yet. For a stored 1024 x 768 window with a monitor box
        // checked, 3 is saved here before the slider goes to 19.
        if (m_savedResolutionPosition == 0) {
            m_savedResolutionPosition = slider->value();
            m_savedStoredSize = m_showsStoredSize;
        }
        {
            // The slider is moved for display only. If its signal got through, save() would take
            // it for an edit and store full screen.
            const QSignalBlocker blocker(slider);
            slider->setValue(kFullScreenPosition);
        }
        updateResText();
        slider->setEnabled(false);
    } else if (monitorMixed) {
        // Locked without being moved, because some of the merged resources use a monitor mode and
        // others do not.
        m_ui->resSlider->setEnabled(false);
    }
    // Connected after both boxes are loaded, or loading two checked boxes would uncheck one of
    // them.
    connect(m_ui->spanMonitorsCheckBox, &QCheckBox::stateChanged, this, &ResourceEditDialog::spanValueChanged);
    connect(m_ui->useMultimonCheckBox, &QCheckBox::stateChanged, this, &ResourceEditDialog::multiMonValueChanged);
    loadDirect(m_ui->displayconnectionbarCheckBox, m_resource->displayconnectionbar());
}

// Runs for each change of the slider, also one made by monitorBoxChanged(). A moved slider names a
// table entry, so the stored size is no longer shown.
void ResourceEditDialog::resolutionValueChanged(int)
{
    m_screenEdited = true;
    m_showsStoredSize = false;
    updateResText();
}

void ResourceEditDialog::updateResText()
{
    const int position = m_ui->resSlider->value();
    if (position <= 0) {
        m_ui->resStatusLabel->setText(tr("<different options>"));
    } else if (position >= kFullScreenPosition) {
        m_ui->resStatusLabel->setText(tr("Full Screen"));
    } else {
        // A stored size outside the table, such as 1000 x 700, is shown from the resource; its
        // slider position 2 would read 800 x 600.
        const QSize size = m_showsStoredSize ? QSize(m_resource->desktopwidth(), m_resource->desktopheight())
                                             : resolutionTable()[position];
        m_ui->resStatusLabel->setText(QString::number(size.width()) + tr(" by ") + QString::number(size.height())
                                      + tr(" pixels"));
    }
}

void ResourceEditDialog::multiMonValueChanged(int state)
{
    monitorBoxChanged(state, m_ui->spanMonitorsCheckBox);
}

void ResourceEditDialog::spanValueChanged(int state)
{
    monitorBoxChanged(state, m_ui->useMultimonCheckBox);
}

// Keeps the two monitor modes exclusive and locks the slider at full screen while one is on.
// Example: at position 13 the first box is checked, 13 is saved and the slider goes to 19.
// Checking the second box unchecks the first and keeps 13. Unchecking the second brings the slider
// back to 13.
void ResourceEditDialog::monitorBoxChanged(int state, QCheckBox* other)
{
    QSlider* slider = m_ui->resSlider;
    switch (state) {
    case Qt::Checked:
        // When the other box was checked, the slider already stands at 19 and must not replace the
        // position saved earlier.
        if (other->checkState() != Qt::Checked && m_savedResolutionPosition == 0) {
            m_savedResolutionPosition = slider->value();
            m_savedStoredSize = m_showsStoredSize;
        }
        // Enters this method again for the other box, which finds this one checked and leaves at
        // the break below, so the slider is not moved back in between.
        other->setCheckState(Qt::Unchecked);
        slider->setValue(kFullScreenPosition);
        slider->setEnabled(false);
        break;
    case Qt::Unchecked:
        if (other->checkState() == Qt::Checked)
            break;
        slider->setValue(m_savedResolutionPosition);
        m_savedResolutionPosition = 0;
        // Has to follow setValue(), whose signal clears the flag. The text is then drawn again,
        // because the slot wrote it with the flag off.
        m_showsStoredSize = m_savedStoredSize;
        m_savedStoredSize = false;
        updateResText();
        slider->setEnabled(true);
        break;
    default:
        slider->setEnabled(false);
        break;
    }
}

// ---- local resources ------------------------------------------------------------

void ResourceEditDialog::loadLocalResources()
{
    connect(m_ui->remoteAudioPushButton, &QPushButton::clicked, this, &ResourceEditDialog::showRemoteAudio);
    connect(m_ui->localDevicesPushButton, &QPushButton::clicked, this, &ResourceEditDialog::showLocalDevices);

    QComboBox* keyboard = m_ui->keyboardComboBox;
    const qint16 hook = m_resource->keyboardhook();
    const bool different = m_multiEdit && hook == kDifferentOption;
    if (different)
        keyboard->addItem(differentOptions(), kDifferentItemData);
    keyboard->addItem(tr("On this computer"), 0);
    keyboard->addItem(tr("On the remote computer"), 1);
    keyboard->addItem(tr("Only when using the full screen"), 2);
    if (different) {
        keyboard->setCurrentIndex(0);
    } else if (hook >= 0 && hook <= 2) {
        // Row and value agree here only because the marker entry, which would move the rows by
        // one, is absent in this branch.
        keyboard->setCurrentIndex(hook);
    } else {
        keyboard->addItem(tr("Keep the current setting (%1)").arg(hook), int(hook));
        keyboard->setCurrentIndex(keyboard->count() - 1);
    }

    loadDirect(m_ui->printers_checkBox, m_resource->redirect_printers());
    loadDirect(m_ui->clipboard_checkBox, m_resource->redirect_clipboard());
}

void ResourceEditDialog::showRemoteAudio()
{
    RemoteAudioDialog dialog(m_resource, m_multiEdit, this);
    // The result is not needed: the dialog writes to the resource itself, and only on OK.
    dialog.exec();
}

void ResourceEditDialog::showLocalDevices()
{
    // Gets no multi-edit flag; it works from the values in the resource alone.
    LocalDevicesDialog dialog(m_resource, this);
    dialog.exec();
}

// ---- experience -----------------------------------------------------------------

void ResourceEditDialog::setAutoDetectLayout(bool on)
{
    m_ui->experienceLabel2->setText(on ? tr("Connection quality-dependent features:") : tr("Allow the following:"));
    const QList<QCheckBox*> boxes{m_ui->disableWallpaperCheckBox,        m_ui->allowFontSmoothingCheckBox,
                                  m_ui->allowDesktopCompositionCheckBox, m_ui->disableFullWindowDragCheckBox,
                                  m_ui->disableMenuAnimsCheckBox,        m_ui->disableThemesCheckBox};
    const QList<QLabel*> labels{m_ui->disableWallpaperLabel,        m_ui->allowFontSmoothingLabel,
                                m_ui->allowDesktopCompositionLabel, m_ui->disableFullWindowDragLabel,
                                m_ui->disableMenuAnimsLabel,        m_ui->disableThemesLabel};
    for (QCheckBox* box : boxes)
        box->setVisible(!on);
    for (QLabel* label : labels)
        label->setVisible(on);
}

// Greys the features out without changing them; a disabled box is still saved with the state it
// shows.
void ResourceEditDialog::setExperienceFeaturesDisabled(bool off)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_ui->experienceLabel2, m_ui->disableWallpaperCheckBox, m_ui->allowFontSmoothingCheckBox,
             m_ui->allowDesktopCompositionCheckBox, m_ui->disableFullWindowDragCheckBox,
             m_ui->disableMenuAnimsCheckBox, m_ui->disableThemesCheckBox})
        widget->setEnabled(!off);
}

// Sets the six feature boxes to the usual choice for a speed. Speed 2, for example, allows only
// visual styles and the desktop background. For automatic detection and the other special entries
// it returns early and leaves the boxes alone.
void ResourceEditDialog::applyConnectionSpeedPreset(int speed)
{
    // Desktop composition, font smoothing, window contents while dragging,
    // menu animation, visual styles, desktop background.
    std::array<bool, 6> allowed{};
    switch (speed) {
    case 1:
        allowed = {false, false, false, false, false, false};
        break;
    case 2:
        allowed = {false, false, false, false, true, true};
        break;
    case 3:
    case 4:
        allowed = {true, false, false, false, true, false};
        break;
    case 5:
    case 6:
        allowed = {true, true, true, true, true, true};
        break;
    default:
        return;
    }
    // In the same order as `allowed`. The "disable..." boxes name the feature, so an allowed
    // feature is a checked box here as well, and saving turns that into a flag of 0.
    QCheckBox* const boxes[] = {m_ui->allowDesktopCompositionCheckBox, m_ui->allowFontSmoothingCheckBox,
                                m_ui->disableFullWindowDragCheckBox,   m_ui->disableMenuAnimsCheckBox,
                                m_ui->disableThemesCheckBox,           m_ui->disableWallpaperCheckBox};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setCheckState(allowed[i] ? Qt::Checked : Qt::Unchecked);
}

// The order of the array is fixed and shared with both places that build it: two "allow" flags
// first, then four "disable" flags that are shown inverted.
void ResourceEditDialog::setExperienceFlags(const std::array<quint8, 6>& flags)
{
    loadDirect(m_ui->allowDesktopCompositionCheckBox, flags[0]);
    loadDirect(m_ui->allowFontSmoothingCheckBox, flags[1]);
    loadInverted(m_ui->disableFullWindowDragCheckBox, flags[2]);
    loadInverted(m_ui->disableMenuAnimsCheckBox, flags[3]);
    loadInverted(m_ui->disableThemesCheckBox, flags[4]);
    loadInverted(m_ui->disableWallpaperCheckBox, flags[5]);
}

void ResourceEditDialog::loadExperienceSettings()
{
    QComboBox* speed = m_ui->experienceComboBox;
    {
        const QSignalBlocker blocker(speed);
        speed->clear();
        const qint16 type = m_resource->connectionType();
        const quint8 autodetect = m_resource->networkautodetect();
        const bool mixed = m_multiEdit && (type == kDifferentOption || autodetect == kDifferentFlag);
        if (mixed) {
            speed->addItem(differentOptions(), kDifferentItemData);
            speed->setCurrentIndex(0);
            setAutoDetectLayout(false);
            setExperienceFeaturesDisabled(true);
            // Kept so that choosing a speed and then the entry of differing values again brings
            // back the flags as loaded instead of the preset of that speed.
            m_savedExperienceFlags = {m_resource->allowDesktopComposition(), m_resource->allowFontSmoothing(),
                                      m_resource->disableFullWindowDrag(),   m_resource->disableMenuAnims(),
                                      m_resource->disableThemes(),           m_resource->disableWallpaper()};
        }
        speed->addItem(tr("Modem (56 kbps)"), 1);
        speed->addItem(tr("Low-speed broadband (256 kbps - 2 Mbps)"), 2);
        speed->addItem(tr("Satellite (2 Mbps - 16 Mbps with high latency)"), 3);
        speed->addItem(tr("High-speed broadband (2 Mbps - 10 Mbps)"), 4);
        speed->addItem(tr("WAN (10 Mbps or higher with high latency)"), 5);
        speed->addItem(tr("LAN (10 Mbps or higher)"), 6);
        speed->addItem(tr("Detect connection quality automatically"), kAutoDetectSpeed);
        if (!mixed && type >= 1 && type <= 6) {
            speed->setCurrentIndex(speed->findData(int(type)));
            setAutoDetectLayout(false);
        }
        // Detection wins over a stored speed: type 6 with the flag set shows "automatically",
        // while the 6 stays in the resource.
        if (autodetect == 1) {
            speed->setCurrentIndex(speed->findData(kAutoDetectSpeed));
            setAutoDetectLayout(true);
        } else if (autodetect == kDifferentFlag && mixed) {
            speed->setCurrentIndex(0);
        } else if (!mixed && (type < 1 || type > 6)) {
            // A speed this console has no entry for stays as it is unless the
            // administrator chooses another.
            speed->addItem(tr("Keep the current setting (%1)").arg(type), kKeepSpeed);
            speed->setCurrentIndex(speed->count() - 1);
            setAutoDetectLayout(false);
        }
        // Connected after the entry is chosen, so that loading neither counts as an edit nor
        // applies a preset over the stored flags.
        connect(speed, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ResourceEditDialog::expCurrentIndexChanged);
    }
    // The boxes show the stored flags, which may differ from the preset of the selected speed.
    setExperienceFlags({m_resource->allowDesktopComposition(), m_resource->allowFontSmoothing(),
                        m_resource->disableFullWindowDrag(), m_resource->disableMenuAnims(),
                        m_resource->disableThemes(), m_resource->disableWallpaper()});
    loadDirect(m_ui->bitmapcachepersistenableCheckBox, m_resource->bitmapcachepersistenable());
    loadDirect(m_ui->autoreconnectionEnabledCheckBox, m_resource->autoreconnectionEnabled());
}

void ResourceEditDialog::expCurrentIndexChanged(int index)
{
    m_speedEdited = true;
    const int value = itemDataAsInt(m_ui->experienceComboBox->itemData(index));
    setAutoDetectLayout(value == kAutoDetectSpeed);
    // Changes nothing for the entry of differing values, whose flags are put back further down.
    applyConnectionSpeedPreset(value);
    if (value != kDifferentItemData) {
        setExperienceFeaturesDisabled(false);
        return;
    }
    // Back at the differing values: the flags as loaded return, and the boxes are locked again as
    // they were at the start.
    setExperienceFlags(m_savedExperienceFlags);
    setExperienceFeaturesDisabled(true);
}

void ResourceEditDialog::saveExperienceDisplayAndLocalResources()
{
    QResourceData& r = *m_resource;

    const int speed = itemDataAsInt(m_ui->experienceComboBox->currentData());
    if (!m_speedEdited) {
        // Left as shown: the speed and its detection stay as stored, also
        // values the list shows otherwise.
    } else if (speed == kAutoDetectSpeed) {
        // The connection type is not touched, so the speed stored before is still there if
        // detection is turned off later.
        r.setNetworkautodetect(1);
    } else if (speed != kDifferentItemData && speed != kKeepSpeed) {
        r.setNetworkautodetect(0);
        r.setConnectionType(static_cast<qint16>(speed));
    }
    // The second argument is the value still in the resource. No other method here writes these
    // flags, so it is the one the box was loaded from, and each may be read and set in the same
    // statement.
    r.setAllowDesktopComposition(savedDirect(m_ui->allowDesktopCompositionCheckBox, r.allowDesktopComposition()));
    r.setAllowFontSmoothing(savedDirect(m_ui->allowFontSmoothingCheckBox, r.allowFontSmoothing()));
    r.setDisableFullWindowDrag(savedInverted(m_ui->disableFullWindowDragCheckBox, r.disableFullWindowDrag()));
    r.setDisableMenuAnims(savedInverted(m_ui->disableMenuAnimsCheckBox, r.disableMenuAnims()));
    r.setDisableThemes(savedInverted(m_ui->disableThemesCheckBox, r.disableThemes()));
    r.setDisableWallpaper(savedInverted(m_ui->disableWallpaperCheckBox, r.disableWallpaper()));
    r.setBitmapcachepersistenable(savedDirect(m_ui->bitmapcachepersistenableCheckBox, r.bitmapcachepersistenable()));
    r.setAutoreconnectionEnabled(savedDirect(m_ui->autoreconnectionEnabledCheckBox, r.autoreconnectionEnabled()));

    const int position = m_ui->resSlider->value();
    if (!m_screenEdited) {
        // Left as shown: the screen mode and size stay as stored, also a
        // mode the slider has no place for.
    } else if (position >= kFullScreenPosition) {
        // Width and height are left alone, so the window size survives a change to full screen.
        r.setScreenModeId(2);
    } else if (m_showsStoredSize) {
        // Back from a monitor mode to the stored window size; a stored
        // window mode is left as it is.
        if (r.screenModeId() == 2)
            r.setScreenModeId(1);
    } else if (position >= 1) {
        // Position 13 stores mode 1 with 1920 x 1080. A slider at 0 matches no branch, so
        // differing sizes keep their markers.
        r.setScreenModeId(1);
        r.setDesktopheight(resolutionTable()[position].height());
        r.setDesktopwidth(resolutionTable()[position].width());
    }

    r.setSessionBpp(static_cast<qint16>(itemDataAsInt(m_ui->colorsComboBox->currentData())));
    r.setUseMultimon(savedDirect(m_ui->useMultimonCheckBox, r.useMultimon()));
    r.setSpanMonitors(savedDirect(m_ui->spanMonitorsCheckBox, r.spanMonitors()));
    r.setDisplayconnectionbar(savedDirect(m_ui->displayconnectionbarCheckBox, r.displayconnectionbar()));

    // Written without an "edited" flag, since an unknown stored value has an entry of its own that
    // carries it back.
    r.setKeyboardhook(static_cast<qint16>(itemDataAsInt(m_ui->keyboardComboBox->currentData())));

    r.setRedirect_clipboard(savedDirect(m_ui->clipboard_checkBox, r.redirect_clipboard()));
    r.setRedirect_printers(savedDirect(m_ui->printers_checkBox, r.redirect_printers()));
}

} // namespace veltrano::gui::rdwebaccess
