// The web-access tables: resources with their icons, terminal and gateway
// servers, standard settings, workstation agents and the allow list, and the
// proxies that hide entries deleted in the console.
//
// The program runs at a scale factor of 2, so that a main window parent has a
// device pixel ratio of 2.

#include "AddressSpaceLimit.h"
#include "webaccess_samples.h"
#include "webaccessmodels_ico.h"

#include "webaccess/QAllowListDataModel.h"
#include "webaccess/QResourceDataModel.h"
#include "webaccess/QResourceIcon.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QStandardSettingsDataModel.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QFile>
#include <QMainWindow>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <optional>

using namespace veltrano::data::rdwebaccess;
using webaccessico::peakMemoryKb;
using webaccessico::png;
using webaccesssamples::sampleData;

namespace {

const auto kTesterMode = QAbstractItemModelTester::FailureReportingMode::QtTest;

std::string bytes(const QByteArray& data)
{
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

QResourceDataPtr resourceWithIcon(int iconType, const QByteArray& data)
{
    QResourceDataPtr r(new QResourceData);
    r->setIconType(static_cast<qint16>(iconType));
    r->setIconData(bytes(data));
    return r;
}

QColor centreColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A resource image as the icon column draws it at a pixel ratio.
QImage scaledResource(const QString& path, qreal ratio)
{
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(ratio);
    const int side = int(32 * ratio);
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
}

// Set in the child that runs the crafted-icon rows.
const char kCraftedIconsChild[] = "QUORVANE_CRAFTED_ICONS_CHILD";
// What a crafted-icon row may add to the child's address space: room for
// a few small pictures and the threads a decoder may start, far below the
// gigabytes of an icon whose text chunks are inflated.
constexpr rlim_t kCraftedIconAddressSpace = rlim_t(256) << 20;

// Runs this program's crafted-icon rows (all of them, or the one `tag`) in
// a child and returns its output; `ended` tells how it ended.
QString runCraftedIconsChild(const QString& tag, QString* ended)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCraftedIconsChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString function = QStringLiteral("craftedIcons");
    child.start(QCoreApplication::applicationFilePath(),
                {tag.isEmpty() ? function : function + QLatin1Char(':') + tag, QStringLiteral("-maxwarnings"),
                 QStringLiteral("0")});
    if (!child.waitForStarted()) {
        *ended = QStringLiteral("did not start");
        return QString();
    }
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        *ended = QStringLiteral("was stopped after 240 s");
    } else if (child.exitStatus() != QProcess::NormalExit) {
        *ended = QStringLiteral("crashed");
    } else {
        *ended = QStringLiteral("ended with exit code %1").arg(child.exitCode());
    }
    return QString::fromUtf8(child.readAll());
}

// The verdict of a crafted-icon row in a child's output: true when it
// passed; when it failed, its messages in `failure`. Nothing when the
// output holds no verdict for it.
std::optional<bool> craftedIconVerdict(const QString& output, const QString& tag, QString* failure)
{
    const QString row = QStringLiteral("TestWebAccessModels::craftedIcons(%1)").arg(tag);
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line == QStringLiteral("PASS   : ") + row)
            return true;
        if (line.startsWith(QStringLiteral("FAIL!  : ") + row + QLatin1Char(' '))) {
            *failure = line + QLatin1Char('\n') + lines.value(i + 1);
            return false;
        }
    }
    return std::nullopt;
}

// Whether the crafted-icon row `tag` passed in a child. One child runs all
// rows; a row it did not reach (it crashed on an earlier one) runs in a
// child of its own.
bool craftedIconRowPassed(const QString& tag, QString* failure)
{
    static QString allRows;
    static QString allRowsEnded;
    static bool ran = false;
    if (!ran) {
        allRows = runCraftedIconsChild(QString(), &allRowsEnded);
        ran = true;
    }
    if (const auto verdict = craftedIconVerdict(allRows, tag, failure))
        return *verdict;
    QString ended;
    const QString own = runCraftedIconsChild(tag, &ended);
    if (const auto verdict = craftedIconVerdict(own, tag, failure))
        return *verdict;
    *failure = QStringLiteral("the child for this row %1 before its verdict:\n%2").arg(ended, own.right(4000));
    return false;
}

} // namespace

class TestWebAccessModels : public QObject {
    Q_OBJECT

private slots:
    void modelChecks();
    void proxiesHideDeletedRows();

    void resourceCells();
    void resourceFolder_data();
    void resourceFolder();
    void resourceIcon_data();
    void resourceIcon();
    void resourceIconOnMainWindow();
    void craftedIcons_data();
    void craftedIcons();
    void replyDecodingIsBounded();
    void iconFileFormats_data();
    void iconFileFormats();
    void iconPictureMadeOnce();

    void serverCells();
    void settingsCells();
    void agentCells();
    void allowListModel();
};

void TestWebAccessModels::modelChecks()
{
    const auto data = sampleData();
    QMainWindow window;

    QResourceDataModel resources(QResourceData::fromThriftList(data.resources), &window);
    QAbstractItemModelTester resourcesTester(&resources, kTesterMode);
    QTerminalServerDataModel terminals(QTerminalServerData::fromThriftList(data.terminalServers), nullptr);
    QAbstractItemModelTester terminalsTester(&terminals, kTesterMode);
    QGatewayServerDataModel gateways(QGatewayServerData::fromThriftList(data.gatewayServers), nullptr);
    QAbstractItemModelTester gatewaysTester(&gateways, kTesterMode);
    QStandardSettingsDataModel settings(QStandardSettingsData::fromThriftList(data.stdValues), nullptr);
    QAbstractItemModelTester settingsTester(&settings, kTesterMode);
    QVLWSAgentDataModel agents(QVLWSAgentData::fromThriftList(data.workstationAgents), nullptr);
    QAbstractItemModelTester agentsTester(&agents, kTesterMode);
    QAllowListDataModel allowList(QAllowListData::fromThrift(data.allowList), nullptr);
    QAbstractItemModelTester allowListTester(&allowList, kTesterMode);
    QAllowListDataModel noAllowList;
    QAbstractItemModelTester noAllowListTester(&noAllowList, kTesterMode);

    QResourceDataFilterProxyModel resourceProxy;
    resourceProxy.setSourceModel(&resources);
    QAbstractItemModelTester resourceProxyTester(&resourceProxy, kTesterMode);

    QCOMPARE(resources.rowCount(), 4);
    QCOMPARE(resources.columnCount(), 5);
    QCOMPARE(terminals.columnCount(), 2);
    QCOMPARE(settings.columnCount(), 3);
    QCOMPARE(agents.columnCount(), 4);
    QCOMPARE(allowList.rowCount(), 3);
    QCOMPARE(allowList.columnCount(), 1);

    // Resets and in-place refreshes pass the checks as well.
    resources.setList(QResourceData::fromThriftList({data.resources[0]}));
    resources.refresh();
    agents.setList({});
    agents.refresh();
    noAllowList.setAllowList(QAllowListData::fromThrift(data.allowList));
    noAllowList.refresh();
    noAllowList.setAllowList({});
    QCOMPARE(noAllowList.rowCount(), 0);
}

void TestWebAccessModels::proxiesHideDeletedRows()
{
    const auto data = sampleData();

    auto check = [](auto& model, QSortFilterProxyModel& proxy, const auto& entries) {
        proxy.setSourceModel(&model);
        const int rows = model.rowCount();
        QCOMPARE(proxy.rowCount(), rows);
        entries.first()->setLastUpdated(0); // edited: still shown
        entries.last()->setLastUpdated(-1); // deleted: hidden
        model.refresh();
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(proxy.rowCount(), rows - 1);
    };

    const QList<QResourceDataPtr> resources = QResourceData::fromThriftList(data.resources);
    QResourceDataModel resourceModel(resources, nullptr);
    QResourceDataFilterProxyModel resourceProxy;
    check(resourceModel, resourceProxy, resources);
    QCOMPARE(QResourceData::toThriftList(resources).back().lastUpdated, int64_t(-1));

    const QList<QTerminalServerDataPtr> terminals = QTerminalServerData::fromThriftList(data.terminalServers);
    QTerminalServerDataModel terminalModel(terminals, nullptr);
    QTerminalServerFilterProxyModel terminalProxy;
    check(terminalModel, terminalProxy, terminals);

    const QList<QGatewayServerDataPtr> gateways = QGatewayServerData::fromThriftList(data.gatewayServers);
    QGatewayServerDataModel gatewayModel(gateways, nullptr);
    QGatewayServerFilterProxyModel gatewayProxy;
    check(gatewayModel, gatewayProxy, gateways);

    const QList<QStandardSettingsDataPtr> settings = QStandardSettingsData::fromThriftList(data.stdValues);
    QStandardSettingsDataModel settingsModel(settings, nullptr);
    QStandardSettingsDataFilterProxyModel settingsProxy;
    check(settingsModel, settingsProxy, settings);

    const QList<QVLWSAgentDataPtr> agents = QVLWSAgentData::fromThriftList(data.workstationAgents);
    QVLWSAgentDataModel agentModel(agents, nullptr);
    QVLWSAgentDataFilterProxyModel agentProxy;
    check(agentModel, agentProxy, agents);
}

void TestWebAccessModels::resourceCells()
{
    const QList<QResourceDataPtr> resources = QResourceData::fromThriftList(sampleData().resources);
    QResourceDataModel model(resources, nullptr);

    const QModelIndex desktop = model.index(0, 0);
    QCOMPARE(model.index(0, 1).data().toString(), QString::fromUtf8("Büro-Desktop"));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Desktop"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("Remote App"));
    QCOMPARE(model.index(1, 3).data().toString(),
             QString::fromUtf8("EXAMPLE\\Büro Köln;EXAMPLE\\jürgen.weiß"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("Finanzen"));
    QCOMPARE(desktop.data(QResourceDataModel::ResourceRole).value<QResourceDataPtr>(), resources.at(0));
    QCOMPARE(model.index(2, 3).data(QResourceDataModel::MarkerRole).toLongLong(), resources.at(2)->lastUpdated());

    QVERIFY(!desktop.data(Qt::DisplayRole).isValid());
    QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(model.index(0, 5)).isValid());
    QVERIFY(!model.data(model.index(9, 1)).isValid());
    QVERIFY(model.flags(desktop) & Qt::ItemIsEditable);

    const QStringList titles{"Icon", "Title", "Type", "User / Groups", "Folders"};
    for (int section = 0; section < titles.size(); ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), titles.at(section));
    QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // Two entries join with ";" alone; no entries give an empty cell.
    resources.at(0)->setAccessControl({"A", "B"});
    resources.at(2)->setAccessControl({});
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("A;B"));
    QCOMPARE(model.index(2, 3).data().toString(), QString());
}

void TestWebAccessModels::resourceFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nested") << "/Office/Tools" << "Office/Tools";
    QTest::newRow("root") << "/" << "";
    QTest::newRow("one slash removed") << "//x" << "/x";
    QTest::newRow("relative") << "Tools" << "Tools";
    QTest::newRow("empty") << "" << "";
}

void TestWebAccessModels::resourceFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    QResourceDataPtr r(new QResourceData);
    r->setFolder(folder);
    QResourceDataModel model({r}, nullptr);
    QCOMPARE(model.index(0, 4).data().toString(), shown);
}

void TestWebAccessModels::resourceIcon_data()
{
    using webaccessico::ico;
    QTest::addColumn<int>("iconType");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");   // empty: an empty pixmap
    QTest::addColumn<QColor>("colour"); // invalid: not checked

    // 48 pixels at 32 bits beats 16 pixels at 32 bits and 256 at 8 bits.
    QTest::newRow("ico: tallest of the deepest")
        << 3 << ico({{16, 32, Qt::red}, {48, 32, Qt::green}, {256, 8, Qt::blue}}) << QSize(32, 32) << QColor(Qt::green);
    // Files that list their images by ascending depth choose the same.
    QTest::newRow("ico: order does not matter")
        << 3 << ico({{16, 8, Qt::blue}, {48, 8, Qt::blue}, {16, 32, Qt::red}, {48, 32, Qt::green}, {32, 32, Qt::red}})
        << QSize(32, 32) << QColor(Qt::green);
    QTest::newRow("ico: one small image grows")
        << 3 << ico({{16, 24, Qt::yellow}}) << QSize(32, 32) << QColor(Qt::yellow);
    QTest::newRow("png, aspect kept") << 32 << png(64, 32, Qt::magenta) << QSize(32, 16) << QColor(Qt::magenta);
    QTest::newRow("png 256") << 256 << png(256, 256, Qt::cyan) << QSize(32, 32) << QColor(Qt::cyan);
    QTest::newRow("garbage as ico") << 3 << QByteArray("not an icon") << QSize() << QColor();
    QTest::newRow("ico data as png") << 16 << ico({{16, 32, Qt::red}}) << QSize() << QColor();
    QTest::newRow("no data") << 64 << QByteArray() << QSize() << QColor();
}

void TestWebAccessModels::resourceIcon()
{
    QFETCH(int, iconType);
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);

    QResourceDataModel model({resourceWithIcon(iconType, data)}, nullptr);
    const QVariant decoration = model.index(0, 0).data(Qt::DecorationRole);
    QCOMPARE(decoration.userType(), int(QMetaType::QPixmap));
    const QPixmap pixmap = decoration.value<QPixmap>();
    if (size.isEmpty()) {
        QVERIFY(pixmap.isNull());
        return;
    }
    QCOMPARE(pixmap.size(), size);
    QCOMPARE(pixmap.devicePixelRatio(), 1.0);
    if (colour.isValid())
        QCOMPARE(centreColour(pixmap), colour);
}

void TestWebAccessModels::resourceIconOnMainWindow()
{
    QMainWindow window;
    QCOMPARE(window.devicePixelRatioF(), 2.0);

    const QByteArray icon = webaccessico::ico({{16, 32, Qt::red}, {48, 32, Qt::green}, {256, 8, Qt::blue}});
    QResourceDataPtr desktop = resourceWithIcon(1, {});
    QResourceDataPtr remoteApp = resourceWithIcon(2, {});
    QResourceDataPtr fromIco = resourceWithIcon(3, icon);
    QResourceDataPtr none = resourceWithIcon(0, icon);
    QResourceDataPtr unknown = resourceWithIcon(5, icon);
    const QList<QResourceDataPtr> list{desktop, remoteApp, fromIco, none, unknown};

    // With a main window parent the icons are drawn for its pixel ratio.
    QResourceDataModel onWindow(list, &window);
    const QPixmap sharp = onWindow.index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(sharp.size(), QSize(64, 64));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(centreColour(sharp), QColor(Qt::green));
    QCOMPARE(onWindow.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             scaledResource(":/icons/desktop", 2));
    QCOMPARE(onWindow.index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             scaledResource(":/icons/remoteapp", 2));
    QVERIFY(!onWindow.index(3, 0).data(Qt::DecorationRole).isValid());
    QVERIFY(!onWindow.index(4, 0).data(Qt::DecorationRole).isValid());

    // Any other parent: ratio 1.
    QObject plainParent;
    QResourceDataModel onObject(list, &plainParent);
    QCOMPARE(onObject.index(2, 0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(32, 32));
    QCOMPARE(onObject.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             scaledResource(":/icons/desktop", 1));
}

void TestWebAccessModels::craftedIcons_data()
{
    using namespace webaccessico;
    QTest::addColumn<int>("iconType");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("outcome"); // shown, refused (standard picture) or none

    const QByteArray valid = png(48, 48, Qt::cyan);
    QTest::newRow("png of 256 x 256") << 256 << png(256, 256, Qt::cyan) << "shown";
    QTest::newRow("ico holding a png of 48 x 48") << 3 << icoWithPng(valid) << "shown";
    QTest::newRow("png of 300 x 300") << 256 << png(300, 300, Qt::cyan) << "refused";
    QTest::newRow("png too wide") << 32 << png(257, 16, Qt::cyan) << "refused";
    QTest::newRow("png too tall") << 32 << png(16, 300, Qt::cyan) << "refused";
    QTest::newRow("png claiming 16000 x 16000") << 256 << claimedPng(16000, 16000) << "refused";
    QTest::newRow("png claiming 256 x 60000") << 256 << claimedPng(256, 60000) << "refused";
    QTest::newRow("ico holding a png of 16000 x 16000") << 3 << icoWithPng(claimedPng(16000, 16000)) << "refused";
    QTest::newRow("ico holding a png of 256 x 60000") << 3 << icoWithPng(claimedPng(256, 60000)) << "refused";
    QTest::newRow("ico bitmap of 512") << 3 << ico({{16, 32, Qt::red}, {512, 8, Qt::blue}}) << "refused";
    QTest::newRow("beyond the byte budget") << 256 << valid + QByteArray(kMaxIconBytes, '\0') << "refused";
    // Sizes that cannot all be read: nothing is decoded, not even the good
    // image before the broken entry.
    QTest::newRow("ico: large png, then a broken entry")
        << 3 << icoWithBrokenSecondEntry(png(1024, 1024, Qt::cyan)) << "none";
    QTest::newRow("ico: good png, then a broken entry") << 3 << icoWithBrokenSecondEntry(valid) << "none";
    QTest::newRow("truncated png") << 48 << valid.left(valid.size() / 2) << "none";
    QTest::newRow("ico holding a truncated png") << 3 << icoWithPng(valid.left(valid.size() / 2)) << "none";

    // Text chunks that inflate to 7.9 MB each: dropped before decoding, the
    // picture is shown. 135 of them make a file of about 1 MB.
    const int inflated = 7900000;
    const QByteArray small = png(16, 16, Qt::cyan);
    const QByteArray zText = pngWithTextChunks(small, "zTXt", 135, inflated);
    QTest::newRow("png with 135 zTXt chunks") << 16 << zText << "shown";
    QTest::newRow("png with 135 iTXt chunks") << 16 << pngWithTextChunks(small, "iTXt", 135, inflated) << "shown";
    QTest::newRow("ico holding the png with zTXt chunks") << 3 << icoWithPng(zText) << "shown";
    QTest::newRow("77 KB png with 10 zTXt chunks") << 16 << pngWithTextChunks(small, "zTXt", 10, inflated) << "shown";
    // A chunk list that is cut or whose chunks fail their CRC: nothing is
    // decoded. Picture data beyond what 16 x 16 pixels can need is refused.
    QTest::newRow("png cut among its text chunks") << 16 << zText.left(zText.size() / 2) << "none";
    QByteArray badCrc = small;
    for (const PngChunk& chunk : pngChunks(small)) {
        if (chunk.type == "IDAT")
            badCrc[chunk.at + 8] = char(badCrc.at(chunk.at + 8) ^ 0x55);
    }
    QTest::newRow("png with a wrong chunk CRC") << 16 << badCrc << "none";
    QTest::newRow("png without its end chunk") << 16 << small.left(small.size() - 12) << "none";
    const QByteArray oversized = pngWithChunk(small, "IDAT", QByteArray(64 * 1024, 'x'));
    QTest::newRow("png with oversized picture data") << 16 << oversized << "refused";
    QTest::newRow("ico holding a png with oversized picture data") << 3 << icoWithPng(oversized) << "refused";
    // Entries that share their bytes, whole or in part: each entry stands for
    // a picture of its own, so such a file is refused before anything is
    // decoded.
    QTest::newRow("ico: two entries at one offset") << 3 << icoWithSharedOffset({48, 32, Qt::cyan}, 2) << "refused";
    QTest::newRow("ico: 64 entries at one offset") << 3 << icoWithSharedOffset({256, 32, Qt::cyan}, 64)
                                                  << "refused";
    QTest::newRow("ico: 64 png entries nested in each other") << 3 << icoOfNestedPngs(64, Qt::cyan, 64) << "refused";
    // Sixty heavy images within the byte budget: one is chosen from the
    // headers and decoded.
    QList<Image> heavy;
    for (int n = 0; n < 60; ++n)
        heavy.append({64, 32, Qt::cyan});
    QTest::newRow("ico of 60 images of 64 x 64") << 3 << ico(heavy) << "shown";
}

void TestWebAccessModels::craftedIcons()
{
    QFETCH(int, iconType);
    QFETCH(QByteArray, data);
    QFETCH(QString, outcome);
    // The rows run in a child of this program, each under a limit on its
    // address space: a regression that makes an icon cost gigabytes fails
    // its row at once instead of loading the machine.
    if (!qEnvironmentVariableIsSet(kCraftedIconsChild)) {
        QString failure;
        QVERIFY2(craftedIconRowPassed(QString::fromUtf8(QTest::currentDataTag()), &failure), qPrintable(failure));
        return;
    }
    QVERIFY(addressspace::limit(kCraftedIconAddressSpace));
    const long peakBefore = peakMemoryKb();

    // As the server sends it: the type and bytes of a remote application.
    veltrano::thrift::rdwebaccess::Resource wire;
    wire.__set_type(1);
    wire.icon.__set_iconType(static_cast<veltrano::thrift::common::ResourceType::type>(iconType));
    wire.icon.__set_data(bytes(data));
    const QResourceDataPtr resource = QResourceData::fromThrift(wire);
    QCOMPARE(resource->iconRefused(), outcome == "refused");
    QVERIFY(resource->iconImage().width() <= kMaxIconSide && resource->iconImage().height() <= kMaxIconSide);

    QResourceDataModel model({resource}, nullptr);
    const QPixmap shown = model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    if (outcome == "none") {
        QVERIFY(shown.isNull());
    } else {
        QCOMPARE(shown.size(), QSize(32, 32));
        if (outcome == "refused")
            QCOMPARE(shown.toImage(), scaledResource(":/icons/remoteapp", 1));
        else
            QCOMPARE(centreColour(shown), QColor(Qt::cyan));
    }
    // The bytes stay as the server sent them.
    QCOMPARE(resource->iconData(), bytes(data));
    // Whatever the data, decoding it costs no more than a small picture.
    const long grown = peakMemoryKb() - peakBefore;
    QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(grown)));
    // Cut or malformed data is refused by the walk with that reason, before
    // any decoder sees it (the icon chooser shows the reason).
    if (outcome == "none") {
        bool unreadable = false;
        const QString reason = iconRefusal(data, iconType == 3 ? "ICO" : "PNG", &unreadable);
        QVERIFY(unreadable);
        QCOMPARE(reason, QStringLiteral("The image data is cut or malformed."));
    }
}

// The icons of one reply are decoded within one budget: a list of heavy
// icons shows the first ones and the standard picture for the rest, without
// decoding them; the next reply has a budget of its own.
void TestWebAccessModels::replyDecodingIsBounded()
{
    const std::string heavy = bytes(webaccessico::ico({{256, 32, Qt::cyan}, {16, 8, Qt::red}}));
    std::vector<veltrano::thrift::rdwebaccess::Resource> reply(200);
    for (auto& wire : reply) {
        wire.__set_type(1);
        wire.icon.__set_iconType(static_cast<veltrano::thrift::common::ResourceType::type>(3));
        wire.icon.__set_data(heavy);
    }
    const QList<QResourceDataPtr> resources = QResourceData::fromThriftList(reply);
    QResourceDataModel model(resources, nullptr);
    const QImage standard = scaledResource(":/icons/remoteapp", 1);
    int shown = 0;
    int refused = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QPixmap pixmap = model.index(row, 0).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(pixmap.size(), QSize(32, 32));
        if (resources.at(row)->iconRefused()) {
            QCOMPARE(pixmap.toImage(), standard);
            ++refused;
        } else {
            // Every icon up to the first refused one is shown.
            QCOMPARE(refused, 0);
            QCOMPARE(centreColour(pixmap), QColor(Qt::cyan));
            ++shown;
        }
    }
    // A hundred icons of the largest size fit; two hundred do not.
    QVERIFY2(shown >= 100 && refused > 0, qPrintable(QStringLiteral("%1 shown, %2 refused").arg(shown).arg(refused)));
    // A picture once made stays, whatever the budget has left.
    QCOMPARE(centreColour(model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>()), QColor(Qt::cyan));

    const QList<QResourceDataPtr> next = QResourceData::fromThriftList({reply.front()});
    QVERIFY(!next.first()->iconImage().isNull());
    QVERIFY(!next.first()->iconRefused());
}

void TestWebAccessModels::iconFileFormats_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("decoded");

    auto saved = [](const char* format) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return data;
    };
    // Formats whose headers are walked before decoding.
    QTest::newRow("png") << png(20, 20, Qt::cyan) << true;
    QTest::newRow("ico") << webaccessico::ico({{16, 32, Qt::cyan}}) << true;
    const QByteArray bmp = saved("BMP");
    QTest::newRow("bmp") << bmp << true;
    QByteArray hugeBmp = bmp;
    hugeBmp.replace(18, 8, QByteArray("\x60\xea\x00\x00\x60\xea\x00\x00", 8)); // 60000 x 60000
    QTest::newRow("bmp claiming 60000 x 60000") << hugeBmp << false;
    // Any other format the installed readers know is not decoded.
    QTest::newRow("jpeg") << saved("JPEG") << false;
    QTest::newRow("xpm") << saved("XPM") << false;
    QTest::newRow("ppm") << saved("PPM") << false;
    QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                                       "<rect width=\"20\" height=\"20\" fill=\"cyan\"/></svg>")
                         << false;
    QTest::newRow("gif") << QByteArray("GIF89a\x14\x00\x14\x00\x00\x00\x00;", 14) << false;
}

void TestWebAccessModels::iconFileFormats()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, decoded);

    // An icon file as the icon selector reads it: the format told by the
    // content.
    QString refusal;
    const QVector<IconFileImage> images = decodeIconImages(data, nullptr, &refusal);
    QCOMPARE(images.size(), decoded ? 1 : 0);
    QCOMPARE(refusal.isEmpty(), decoded);
    if (decoded)
        QCOMPARE(images.first().image.pixelColor(8, 8), QColor(Qt::cyan));
}

void TestWebAccessModels::iconPictureMadeOnce()
{
    const QResourceDataPtr resource = resourceWithIcon(3, webaccessico::ico({{48, 32, Qt::green}}));
    QResourceDataModel model({resource}, nullptr);
    const QModelIndex cell = model.index(0, 0);
    // Every paint asks again: it gets the same picture, not a new one.
    const QPixmap first = cell.data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(first.size(), QSize(32, 32));
    QCOMPARE(cell.data(Qt::DecorationRole).value<QPixmap>().cacheKey(), first.cacheKey());
    // Another ratio gets its own picture.
    QCOMPARE(resource->iconPixmap(2.0).size(), QSize(64, 64));

    // New icon data drops the picture of the old.
    resource->setIconData(bytes(webaccessico::ico({{48, 32, Qt::red}})));
    QCOMPARE(centreColour(cell.data(Qt::DecorationRole).value<QPixmap>()), QColor(Qt::red));
    resource->setIconType(1);
    QCOMPARE(cell.data(Qt::DecorationRole).value<QPixmap>().toImage(), scaledResource(":/icons/desktop", 1));
}

void TestWebAccessModels::serverCells()
{
    const auto data = sampleData();
    QTerminalServerDataModel terminals(QTerminalServerData::fromThriftList(data.terminalServers), nullptr);
    QGatewayServerDataModel gateways(QGatewayServerData::fromThriftList(data.gatewayServers), nullptr);

    QCOMPARE(terminals.index(1, 0).data().toString(), QString::fromUtf8("RDSH 02 (Köln)"));
    QCOMPARE(terminals.index(1, 1).data().toString(), QStringLiteral("rdsh02.example.org:40001"));
    QCOMPARE(terminals.index(1, 1).data(QTerminalServerDataModel::ServerRole).value<QTerminalServerDataPtr>()->id(),
             QStringLiteral("ts-2"));
    QCOMPARE(terminals.index(1, 0).data(QTerminalServerDataModel::MarkerRole).toLongLong(),
             data.terminalServers[1].lastUpdated);
    QCOMPARE(gateways.index(1, 0).data().toString(), QString::fromUtf8("Gateway Köln"));
    QCOMPARE(gateways.index(0, 1).data(QGatewayServerDataModel::ServerRole).value<QGatewayServerDataPtr>()->id(),
             QStringLiteral("gs-1"));
    QVERIFY(!gateways.index(0, 0).data(Qt::DecorationRole).isValid());

    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&terminals), static_cast<QAbstractItemModel*>(&gateways)}) {
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Hostname"));
        QVERIFY(!model->headerData(2, Qt::Horizontal).isValid());
    }
}

void TestWebAccessModels::settingsCells()
{
    const QList<QStandardSettingsDataPtr> settings = QStandardSettingsData::fromThriftList(sampleData().stdValues);
    QStandardSettingsDataModel model(settings, nullptr);

    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("smart sizing"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("number"));
    QCOMPARE(model.index(3, 1).data().toString(), QStringLiteral("quorvane.example.org"));
    QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("string"));
    QCOMPARE(model.index(3, 0).data(QStandardSettingsDataModel::SettingRole).value<QStandardSettingsDataPtr>(),
             settings.at(3));

    settings.at(0)->setIntdata(-3);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("-3"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
}

void TestWebAccessModels::agentCells()
{
    const QList<QVLWSAgentDataPtr> agents = QVLWSAgentData::fromThriftList(sampleData().workstationAgents);
    QVLWSAgentDataModel model(agents, nullptr);

    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Yes"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("No"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("ws-labor-02.example.org:40123"));
    QCOMPARE(model.index(1, 2).data().toString(), QString::fromUtf8("EXAMPLE\\zoë.ångström"));

    // The agent with an error is red across the row, and says why; the
    // others white, without a tip. The text is black on either ground, so
    // that it reads beside a dark window too.
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(model.index(1, column).data(Qt::BackgroundRole).value<QBrush>(), QBrush(QColor(255, 50, 50)));
        QCOMPARE(model.index(0, column).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QCOMPARE(model.index(1, column).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QVERIFY(model.index(1, column).data(Qt::ToolTipRole).toString().contains("Connection refused (10061)"));
        QCOMPARE(model.index(0, column).data(Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::white));
        QVERIFY(!model.index(0, column).data(Qt::ToolTipRole).isValid());
    }
    agents.at(0)->setLastError("x");
    agents.at(2)->setPort(0);
    QCOMPARE(model.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 50, 50));
    QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("192.168.10.55:0"));
    QCOMPARE(model.index(2, 1).data(QVLWSAgentDataModel::AgentRole).value<QVLWSAgentDataPtr>(), agents.at(2));

    const QStringList titles{"Enabled", "Host", "connected User"};
    for (int section = 0; section < titles.size(); ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), titles.at(section));
}

void TestWebAccessModels::allowListModel()
{
    // Without an allow list: no rows, nothing to read.
    QAllowListDataModel empty;
    QCOMPARE(empty.rowCount(), 0);
    QVERIFY(!empty.data(empty.index(0, 0)).isValid());
    QCOMPARE(empty.headerData(0, Qt::Horizontal).toString(), QStringLiteral("User/Group"));
    QVERIFY(!empty.headerData(1, Qt::Horizontal).isValid());

    const QAllowListDataPtr list = QAllowListData::fromThrift(sampleData().allowList);
    QSignalSpy reset(&empty, &QAbstractItemModel::modelReset);
    empty.setAllowList(list);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(empty.rowCount(), 3);
    QCOMPARE(empty.index(1, 0).data().toString(), QStringLiteral("QUORVANE\\Administrators"));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(empty.index(row, 0).data(QAllowListDataModel::AllowListRole).value<QAllowListDataPtr>(), list);
        QCOMPARE(empty.index(row, 0).data(QAllowListDataModel::MarkerRole).toLongLong(), list->lastUpdated());
    }
    QVERIFY(!empty.index(0, 0).data(Qt::DecorationRole).isValid());

    // The model reads the shared object: an edit in place shows after refresh.
    QSignalSpy changed(&empty, &QAbstractItemModel::dataChanged);
    list->setItems({"A", "B", "C"});
    empty.refresh();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(empty.index(0, 0).data().toString(), QStringLiteral("A"));
    QVERIFY(!empty.data(empty.index(3, 0)).isValid());
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWebAccessModels test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webaccessmodels.moc"
