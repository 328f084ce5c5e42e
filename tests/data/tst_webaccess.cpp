// Web-access values and their conversions: resources, terminal and gateway
// servers, standard settings with their text form, workstation agents, the
// allow list and the web-access settings.

#include "webaccess_samples.h"

#include "webaccess/QAllowListData.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerConfig.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webaccess/QVLWSAgentData.h"

#include <QTest>

#include <algorithm>
#include <cstring>

#include <functional>
#include <utility>
#include <vector>

using namespace veltrano::data::rdwebaccess;
namespace wire = veltrano::thrift::rdwebaccess;
using veltrano::thrift::common::ResourceType;
using webaccesssamples::overTheWire;
using webaccesssamples::sampleData;

namespace {

// Linear search that returns the first entry with the id. The reference points into the vector
// passed in, so with a temporary such as the result of sampleData() it must be used up within the
// same expression, as the callers here do.
template <typename Entry>
const Entry& byId(const std::vector<Entry>& entries, const std::string& id)
{
    for (const Entry& e : entries) {
        if (e.id == id)
            return e;
    }
    // qFatal ends the whole run, which is why no return follows. A missing id means the samples
    // themselves changed, so no test relying on them could say anything useful.
    qFatal("no sample entry %s", id.c_str());
}

// "name|s|text" or "name|i|number" per setting, for readable comparisons.
QStringList describe(const QList<QStandardSettingsDataPtr>& settings)
{
    // Any type other than 0 is shown as text, so type 2 looks the same as type 1. The value the
    // kind does not use, the time stamp and the exact type are left out; tests that care about
    // them check them separately. A setting "bpp" of type 0 with number 32 becomes "bpp|i|32".
    QStringList out;
    for (const QStandardSettingsDataPtr& s : settings) {
        out << (s->type() != 0 ? s->name() + QStringLiteral("|s|") + s->stringdata()
                               : s->name() + QStringLiteral("|i|") + QString::number(s->intdata()));
    }
    return out;
}

// The default time stamp 5 makes an ordinary, live setting. Callers pass -1 for one that counts as
// deleted and must not be written to the text form.
QStandardSettingsDataPtr textSetting(const QString& name, const QString& value, qint64 lastUpdated = 5)
{
    QStandardSettingsDataPtr s(new QStandardSettingsData);
    s->setType(1);
    s->setName(name);
    s->setStringdata(value);
    s->setLastUpdated(lastUpdated);
    return s;
}

// Counterpart of textSetting for type 0. The text value is left as constructed, so a written
// setting can take its value from the number only.
QStandardSettingsDataPtr numberSetting(const QString& name, qint32 value, qint64 lastUpdated = 5)
{
    QStandardSettingsDataPtr s(new QStandardSettingsData);
    s->setType(0);
    s->setName(name);
    s->setIntdata(value);
    s->setLastUpdated(lastUpdated);
    return s;
}

} // namespace

// Most tests start from a fresh sampleData(), convert wire records into the console's objects and
// back, pass the result through overTheWire and compare it with the record they began with,
// adjusted where a field is meant to change. No state is shared between the slots, so they can run
// singly and in any order. A slot ending in _data supplies the rows for the test of the same name.
// The equality tests support the round trips, which rely on the comparison operators noticing a
// lost value.
class TestWebAccess : public QObject {
    Q_OBJECT

private slots:
    void resourceSampleRoundTrip();
    void resourceListAsEachAlone();
    void resourceListTakingIcons_data();
    void resourceListTakingIcons();
    void resourceDefaultsAndNarrowing();
    void resourceEquality();
    void resourceIconSentOnlyWhenChanged_data();
    void resourceIconSentOnlyWhenChanged();

    void serverSampleRoundTrip();
    void gatewayIgnoredForWebClient_data();
    void gatewayIgnoredForWebClient();
    void serverEquality();

    void settingsRecord();
    void customSettingsRead_data();
    void customSettingsRead();
    void customSettingsWrite();

    void agentSampleRoundTrip();
    void agentPasswordNeverLoaded();
    void agentEquality_data();
    void agentEquality();

    void allowList();

    void configSampleRoundTrip();
    void configNothingSent();
    void configEquality();

    void metaTypeNames();
};

// --- resources ---------------------------------------------------------------

void TestWebAccess::resourceSampleRoundTrip()
{
    const wire::AllData data = sampleData();
    QCOMPARE(data.resources.size(), std::size_t(4));

    // The list conversion keeps the order of the records, which is what lets the checks below
    // address resources by position and the loops pair them by index.
    const QList<QResourceDataPtr> resources = QResourceData::fromThriftList(data.resources);
    QCOMPARE(resources.size(), 4);

    const QResourceDataPtr desktop = resources.at(0);
    QCOMPARE(desktop->id(), QStringLiteral("res-1"));
    QCOMPARE(desktop->title(), QString::fromUtf8("Büro-Desktop"));
    QCOMPARE(desktop->iconType(), qint16(3));
    // Icon bytes stay a std::string on both sides and are compared by length and content, with no
    // text conversion in between.
    QCOMPARE(desktop->iconData(), byId(data.resources, "res-1").icon.data);
    // A loaded icon counts as unchanged. This flag is the reason the icon is left out when the
    // resource is converted back further down.
    QVERIFY(!desktop->iconChanged());
    QCOMPARE(desktop->drivestoredirect(), QStringLiteral("C:\\;DynamicDrives"));
    QVERIFY(desktop->redirectWebAuthnIsSet() && desktop->redirectLocationIsSet() && desktop->camerasToRedirectIsSet());
    QCOMPARE(desktop->camerasToRedirect(), QStringLiteral("*"));

    const QResourceDataPtr accounting = resources.at(1);
    QCOMPARE(accounting->accessControl(),
             (QStringList{QStringLiteral("EXAMPLE\\Büro Köln"), QString::fromUtf8("EXAMPLE\\jürgen.weiß")}));
    QCOMPARE(accounting->remoteApplicationCmdLine(), QString::fromUtf8("/mandant=Köln"));
    QCOMPARE(accounting->iconType(), qint16(32));
    QVERIFY(!accounting->redirectWebAuthnIsSet() && !accounting->redirectLocationIsSet()
            && !accounting->camerasToRedirectIsSet());
    // Fields that were not sent still read as defaults: 1, 0 and an empty text. Only the set flags
    // checked before tell such a default from a value the server really sent.
    QCOMPARE(accounting->redirectWebAuthn(), quint8(1));
    QCOMPARE(accounting->redirectLocation(), quint8(0));
    QVERIFY(accounting->camerasToRedirect().isEmpty());

    const QResourceDataPtr editor = resources.at(2);
    QVERIFY(editor->redirectWebAuthnIsSet());
    // Here the field was sent as false. The value 0 together with the set flag shows that the
    // default of 1 was replaced.
    QCOMPARE(editor->redirectWebAuthn(), quint8(0));
    QVERIFY(!editor->redirectLocationIsSet());

    // Back to the wire: every field returns as sent, except that the icon is
    // not sent (type 0, no data) and the optional fields always are.
    const std::vector<wire::Resource> back = QResourceData::toThriftList(resources);
    // The sizes must agree first, because the loop uses the same index for the returned and the
    // sample records.
    QCOMPARE(back.size(), data.resources.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        // The expectation is a copy of the sample with just the known differences applied, so a
        // loss in any other field still fails the comparison below.
        wire::Resource expected = data.resources[i];
        veltrano::thrift::common::Icon noIcon;
        noIcon.__set_iconType(ResourceType::TYPE_NONE);
        noIcon.__set_data(std::string());
        expected.__set_icon(noIcon);
        // The filled-in values are the defaults read above, so an absent redirectWebAuthn comes
        // back as true and an absent redirectLocation as false. Thrift's comparison of optional
        // fields also looks at their set flags, hence the setters instead of plain assignments.
        if (!expected.__isset.redirectWebAuthn)
            expected.__set_redirectWebAuthn(true);
        if (!expected.__isset.redirectLocation)
            expected.__set_redirectLocation(false);
        if (!expected.__isset.camerasToRedirect)
            expected.__set_camerasToRedirect(std::string());
        const wire::Resource received = overTheWire(back[i]);
        QVERIFY2(received == expected, expected.id.c_str());
        QVERIFY(received.__isset.redirectWebAuthn && received.__isset.redirectLocation
                && received.__isset.camerasToRedirect);
    }

    // Converting back and forth again changes no value.
    const QList<QResourceDataPtr> again = QResourceData::fromThriftList(back);
    // The returned records carry no icons, so type and bytes are put back before comparing; both
    // count for equality. The set flags may differ by now, since absent fields were sent with
    // defaults, but equality ignores them.
    for (int i = 0; i < again.size(); ++i) {
        QResourceData reloaded = *again.at(i);
        reloaded.setIconType(resources.at(i)->iconType());
        reloaded.setIconData(resources.at(i)->iconData());
        QVERIFY(reloaded == *resources.at(i));
    }
    // An empty list gives an empty list in both directions.
    QVERIFY(QResourceData::toThriftList({}).empty());
    QVERIFY(QResourceData::fromThriftList({}).isEmpty());
}

// A long list, whose resources repeat folders, servers, groups and
// settings, converts each resource as it converts alone.
void TestWebAccess::resourceListAsEachAlone()
{
    std::vector<wire::Resource> records;
    const wire::AllData data = sampleData();
    for (int i = 0; i < 40; ++i) {
        // Record i starts from sample i % 4, so each sample's texts turn up ten times in the 40
        // records. The id suffix keeps the records distinct: record 5 is the second sample with
        // "-5" appended.
        wire::Resource r = data.resources[static_cast<std::size_t>(i) % data.resources.size()];
        r.id += "-" + std::to_string(i);
        // Every third record gets one more group, and the group names repeat too: records 0 and 21
        // both add team-0. Records made from the same sample therefore differ in their access
        // lists, and one record's list handed to another would show.
        if (i % 3 == 0)
            r.accessControl.push_back("EXAMPLE\\team-" + std::to_string(i % 7));
        records.push_back(r);
    }
    const QList<QResourceDataPtr> resources = QResourceData::fromThriftList(records);
    QCOMPARE(resources.size(), int(records.size()));
    for (int i = 0; i < resources.size(); ++i) {
        const QResourceDataPtr alone = QResourceData::fromThrift(records[static_cast<std::size_t>(i)]);
        QVERIFY2(*resources.at(i) == *alone, qPrintable(alone->id()));
        // Equality leaves the set flags out, so this one has to be compared by itself.
        QCOMPARE(resources.at(i)->camerasToRedirectIsSet(), alone->camerasToRedirectIsSet());
    }
}

// A load's answer lends its icons' bytes to the resources: each resource is
// the one its record converts to alone, the record keeps everything but the
// icon's bytes. Long lists convert in slices on several threads.
void TestWebAccess::resourceListTakingIcons_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a few") << 40;
    QTest::newRow("in slices") << 5000;
}

void TestWebAccess::resourceListTakingIcons()
{
    // The count comes from the data rows. With 5000 records the conversion is split, so a resource
    // written to the wrong position or a gap between slices would show in the comparison by index.
    QFETCH(int, count);
    const wire::AllData data = sampleData();
    std::vector<wire::Resource> records;
    for (int i = 0; i < count; ++i) {
        wire::Resource r = data.resources[static_cast<std::size_t>(i) % data.resources.size()];
        r.id += "-" + std::to_string(i);
        // Appends zero to four bytes whose value also depends on i: record 7 gets two bytes of
        // value 7, record 5 none. Neighbours made from the same sample thus have icons of
        // different length. Record 256 gets a single zero byte, which would be lost if the data
        // were handled as a C string.
        r.icon.data += std::string(static_cast<std::size_t>(i % 5), char(i));
        records.push_back(r);
    }
    // The copy must be made before the conversion, which empties the icon bytes in the records it
    // is given. The expected resources and records are both derived from this copy.
    const std::vector<wire::Resource> stored = records;
    // Without any icon bytes in the input, the checks that they moved from record to resource
    // would pass without proving anything.
    QVERIFY(std::any_of(stored.begin(), stored.end(), [](const wire::Resource& r) { return !r.icon.data.empty(); }));

    const QList<QResourceDataPtr> resources = QResourceData::fromThriftListTakingIcons(records);
    QCOMPARE(resources.size(), count);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QResourceDataPtr alone = QResourceData::fromThrift(stored[at]);
        QVERIFY2(*resources.at(i) == *alone, qPrintable(alone->id()));
        // The bytes must have arrived complete even though the record they came from is now empty.
        QVERIFY(resources.at(i)->iconData() == stored[at].icon.data);
        QCOMPARE(resources.at(i)->iconChanged(), false);
        // Only the bytes are cleared in the expectation. The icon's type and all other fields of
        // the record must survive, as must the record's place in the list.
        wire::Resource expected = stored[at];
        expected.icon.data.clear();
        QVERIFY2(records[at] == expected, qPrintable(alone->id()));
    }
}

void TestWebAccess::resourceDefaultsAndNarrowing()
{
    // Defaults of an object created without a record. They matter wherever a new resource is made
    // and only some of its fields are filled in.
    const QResourceData fresh;
    QCOMPARE(fresh.devicestoredirect(), QStringLiteral("*"));
    QCOMPARE(fresh.iconType(), qint16(1));
    QCOMPARE(fresh.connectionType(), qint16(6));
    QCOMPARE(fresh.desktopwidth(), 800);
    QCOMPARE(fresh.keyboardhook(), qint16(2));

    wire::Resource r;
    // 256 needs nine bits. Passed through an 8-bit value it would arrive as 0, so the checks below
    // fail if either direction narrows the type too far.
    r.__set_type(256);
    // A type outside the enumeration, stored as the wire record stores it
    // (a cast to the enumeration would itself be undefined).
    veltrano::thrift::common::Icon icon;
    const qint32 sentType = 65552;
    // The icon is copied into the record by the next call, so its type has to be in place before
    // that.
    std::memcpy(&icon.iconType, &sentType, sizeof sentType);
    r.__set_icon(icon);
    const QResourceDataPtr d = QResourceData::fromThrift(r);
    // The type keeps all 16 bits, so that it goes back as stored.
    QCOMPARE(d->type(), qint16(256));
    QCOMPARE(QResourceData::toThrift(d).type, int16_t(256));
    // The icon type is cut to 16 bits: 65552 is 65536 + 16, which leaves 16.
    QCOMPARE(d->iconType(), qint16(16));

    // A "mixed" flag of the multi-edit goes out as true.
    d->setRedirect_comports(2);
    d->setDisableThemes(2);
    // The sent fields are bool while the stored flags can hold 2. Going out as true means the
    // conversion tests for nonzero; comparing with 1 would send false here.
    const wire::Resource sent = QResourceData::toThrift(d);
    QVERIFY(sent.redirect_comports);
    QVERIFY(sent.disableThemes);
}

void TestWebAccess::resourceEquality()
{
    // This resource suits both lists below: its optional fields were all sent, so clearing a set
    // flag is a real change, and its icon has bytes, which the iconData entry needs when it takes
    // the last one.
    const QResourceDataPtr base = QResourceData::fromThrift(byId(sampleData().resources, "res-1"));
    // A plain copy must be equal first. If it were not, each inequality below would hold for the
    // wrong reason.
    QVERIFY(*base == QResourceData(*base));

    using Change = std::pair<const char*, std::function<void(QResourceData&)>>;
    // Each entry changes a single field to a value the sample does not have; if the sample took on
    // that value, the entry would fail. A new field that counts for equality needs an entry here.
    // The text is printed on failure, to tell which field was missed. The icon has two entries,
    // one flipping a bit at equal length and one appending a zero byte.
    const std::vector<Change> compared = {
        {"id", [](QResourceData& r) { r.setId("x"); }},
        {"title", [](QResourceData& r) { r.setTitle("x"); }},
        {"folder", [](QResourceData& r) { r.setFolder("/x"); }},
        {"type", [](QResourceData& r) { r.setType(2); }},
        {"redirect_clipboard", [](QResourceData& r) { r.setRedirect_clipboard(2); }},
        {"redirect_printers", [](QResourceData& r) { r.setRedirect_printers(2); }},
        {"redirect_comports", [](QResourceData& r) { r.setRedirect_comports(1); }},
        {"redirect_smartcards", [](QResourceData& r) { r.setRedirect_smartcards(2); }},
        {"redirectWebAuthn", [](QResourceData& r) { r.setRedirectWebAuthn(0); }},
        {"redirectLocation", [](QResourceData& r) { r.setRedirectLocation(1); }},
        {"devicestoredirect", [](QResourceData& r) { r.setDevicestoredirect("*"); }},
        {"drivestoredirect", [](QResourceData& r) { r.setDrivestoredirect("*"); }},
        {"camerasToRedirect", [](QResourceData& r) { r.setCamerasToRedirect(""); }},
        {"serverID", [](QResourceData& r) { r.setServerID("ts-9"); }},
        {"gatewayID", [](QResourceData& r) { r.setGatewayID("gs-9"); }},
        {"accessControl", [](QResourceData& r) { r.setAccessControl({}); }},
        {"lastUpdated", [](QResourceData& r) { r.setLastUpdated(0); }},
        {"customSettings", [](QResourceData& r) { r.setCustomSettings("a:i:1;"); }},
        {"shellWorkingDirectory", [](QResourceData& r) { r.setShellWorkingDirectory("C:\\"); }},
        {"remoteApplicationCmdLine", [](QResourceData& r) { r.setRemoteApplicationCmdLine("-x"); }},
        {"remoteApplicationProgram", [](QResourceData& r) { r.setRemoteApplicationProgram("x.exe"); }},
        {"iconType", [](QResourceData& r) { r.setIconType(16); }},
        {"iconData", [](QResourceData& r) { std::string d = r.iconData(); d.back() ^= 1; r.setIconData(d); }},
        {"iconData length", [](QResourceData& r) { r.setIconData(r.iconData() + '\0'); }},
        {"connectionType", [](QResourceData& r) { r.setConnectionType(1); }},
        {"networkautodetect", [](QResourceData& r) { r.setNetworkautodetect(0); }},
        {"disableWallpaper", [](QResourceData& r) { r.setDisableWallpaper(1); }},
        {"allowFontSmoothing", [](QResourceData& r) { r.setAllowFontSmoothing(0); }},
        {"allowDesktopComposition", [](QResourceData& r) { r.setAllowDesktopComposition(0); }},
        {"disableFullWindowDrag", [](QResourceData& r) { r.setDisableFullWindowDrag(1); }},
        {"disableMenuAnims", [](QResourceData& r) { r.setDisableMenuAnims(1); }},
        {"disableThemes", [](QResourceData& r) { r.setDisableThemes(1); }},
        {"autoreconnectionEnabled", [](QResourceData& r) { r.setAutoreconnectionEnabled(0); }},
        {"bitmapcachepersistenable", [](QResourceData& r) { r.setBitmapcachepersistenable(0); }},
        {"desktopwidth", [](QResourceData& r) { r.setDesktopwidth(1024); }},
        {"desktopheight", [](QResourceData& r) { r.setDesktopheight(768); }},
        {"screenModeId", [](QResourceData& r) { r.setScreenModeId(1); }},
        {"sessionBpp", [](QResourceData& r) { r.setSessionBpp(16); }},
        {"useMultimon", [](QResourceData& r) { r.setUseMultimon(0); }},
        {"spanMonitors", [](QResourceData& r) { r.setSpanMonitors(1); }},
        {"displayconnectionbar", [](QResourceData& r) { r.setDisplayconnectionbar(0); }},
        {"audiomode", [](QResourceData& r) { r.setAudiomode(2); }},
        {"audiocapturemode", [](QResourceData& r) { r.setAudiocapturemode(1); }},
        {"keyboardhook", [](QResourceData& r) { r.setKeyboardhook(0); }},
        {"authenticationLevel", [](QResourceData& r) { r.setAuthenticationLevel(0); }},
    };
    for (const Change& change : compared) {
        // A fresh copy for each entry. With changes piling up in one object, the first difference
        // would hide any field that is not compared.
        QResourceData copy(*base);
        change.second(copy);
        QVERIFY2(copy != *base, change.first);
    }

    // Bookkeeping that must not make two resources differ. Each entry really changes its flag,
    // from false to true for the icon and from true to false for the others, so equality here is
    // not trivial.
    const std::vector<Change> ignored = {
        {"iconChanged", [](QResourceData& r) { r.setIconChanged(true); }},
        {"redirectWebAuthnIsSet", [](QResourceData& r) { r.setRedirectWebAuthnIsSet(false); }},
        {"redirectLocationIsSet", [](QResourceData& r) { r.setRedirectLocationIsSet(false); }},
        {"camerasToRedirectIsSet", [](QResourceData& r) { r.setCamerasToRedirectIsSet(false); }},
    };
    for (const Change& change : ignored) {
        QResourceData copy(*base);
        change.second(copy);
        QVERIFY2(copy == *base, change.first);
    }

    // The access control is compared in order.
    QResourceData reordered(*base);
    // The same two names in both lists, so a comparison that sorts first would call them equal.
    // Workstation agents are compared that way; resources are not.
    reordered.setAccessControl({"b", "a"});
    QResourceData ordered(*base);
    ordered.setAccessControl({"a", "b"});
    QVERIFY(reordered != ordered);
}

void TestWebAccess::resourceIconSentOnlyWhenChanged_data()
{
    // sentType is what the record must carry, with 0 for an icon that is not sent. dataSent
    // chooses between the full bytes and an empty string.
    QTest::addColumn<int>("iconType");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("sentType");
    QTest::addColumn<bool>("dataSent");

    QTest::newRow("standard desktop") << 1 << false << 0 << false;
    QTest::newRow("png kept") << 32 << false << 0 << false;
    QTest::newRow("ico kept") << 3 << false << 0 << false;
    QTest::newRow("new ico") << 3 << true << 3 << true;
    // An icon sent anew keeps its kind: a copy's PNG picture is no ICO file.
    QTest::newRow("new png keeps its kind") << 48 << true << 48 << true;
}

void TestWebAccess::resourceIconSentOnlyWhenChanged()
{
    QFETCH(int, iconType);
    QFETCH(bool, changed);
    QFETCH(int, sentType);
    QFETCH(bool, dataSent);

    // The explicit length takes in the literal's 19 characters and its terminating zero.
    // Constructed without it, the string would stop before that last zero byte.
    const std::string bytes("\x89PNG\r\n\x1a\n-icon-bytes", 20);
    QResourceDataPtr r(new QResourceData);
    r->setIconType(static_cast<qint16>(iconType));
    r->setIconData(bytes);
    // Set after the icon itself, so the row's value stands whatever the other setters do to the
    // flag.
    r->setIconChanged(changed);

    const wire::Resource sent = overTheWire(QResourceData::toThrift(r));
    // Both type and bytes are checked, because a type sent without its bytes, or the reverse,
    // would give the receiver a broken icon.
    QCOMPARE(static_cast<int>(sent.icon.iconType), sentType);
    QCOMPARE(sent.icon.data, dataSent ? bytes : std::string());
}

// --- terminal and gateway servers -------------------------------------------

void TestWebAccess::serverSampleRoundTrip()
{
    const wire::AllData data = sampleData();

    const QList<QTerminalServerDataPtr> terminals = QTerminalServerData::fromThriftList(data.terminalServers);
    QCOMPARE(terminals.size(), 3);
    QCOMPARE(terminals.at(1)->title(), QString::fromUtf8("RDSH 02 (Köln)"));
    QCOMPARE(terminals.at(1)->hostname(), QStringLiteral("rdsh02.example.org:40001"));
    QCOMPARE(terminals.at(0)->alternateHostname(), QStringLiteral("rdsh01.intern.example.org"));
    const std::vector<wire::TerminalServer> terminalsBack = QTerminalServerData::toThriftList(terminals);
    // Comparing whole vectors covers count, order and all fields at once. No adjusted expectation
    // is needed, as a terminal server has no field that changes on the way back.
    QVERIFY(terminalsBack == data.terminalServers);

    const QList<QGatewayServerDataPtr> gateways = QGatewayServerData::fromThriftList(data.gatewayServers);
    QCOMPARE(gateways.size(), 2);
    QCOMPARE(gateways.at(0)->gatewayusagemethod(), qint16(2));
    QCOMPARE(gateways.at(0)->gatewaycredentialssource(), qint16(0));
    QCOMPARE(gateways.at(1)->gatewaycredentialssource(), qint16(4));
    std::vector<wire::GatewayServer> gatewaysBack;
    // Each gateway takes the wire trip singly, since overTheWire works on one record. The sample
    // must come back exactly.
    for (const wire::GatewayServer& g : QGatewayServerData::toThriftList(gateways))
        gatewaysBack.push_back(overTheWire(g));
    QVERIFY(gatewaysBack == data.gatewayServers);
}

void TestWebAccess::gatewayIgnoredForWebClient_data()
{
    // A bool column could not express the third case, a field that is absent. In that row the
    // value is still true: it is the default, and only the cleared set flag shows that nobody sent
    // it.
    QTest::addColumn<int>("sent"); // -1: field 9 not sent
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("isSet");

    QTest::newRow("not sent") << -1 << true << false;
    QTest::newRow("sent false") << 0 << false << true;
    QTest::newRow("sent true") << 1 << true << true;
}

void TestWebAccess::gatewayIgnoredForWebClient()
{
    QFETCH(int, sent);
    QFETCH(bool, value);
    QFETCH(bool, isSet);

    wire::GatewayServer record;
    record.__set_id("gs-1");
    // Skipping the setter leaves the record's set flag off, so the field is really absent and not
    // just false.
    if (sent >= 0)
        record.__set_ignoredforrdwebclient(sent == 1);
    const QGatewayServerDataPtr g = QGatewayServerData::fromThrift(overTheWire(record));
    QCOMPARE(g->ignoredforrdwebclient(), value);
    QCOMPARE(g->ignoredforrdwebclientIsSet(), isSet);

    const wire::GatewayServer back = overTheWire(QGatewayServerData::toThrift(g));
    // Absence itself survives the round trip here. The optional fields of a resource behave
    // differently: they are filled with defaults and sent each time.
    QCOMPARE(bool(back.__isset.ignoredforrdwebclient), isSet);
    // Without the set flag the record's value carries no meaning, so it is compared only when it
    // was sent.
    if (isSet)
        QCOMPARE(back.ignoredforrdwebclient, value);
}

void TestWebAccess::serverEquality()
{
    // A gateway created in the console goes out with its defaults.
    const QGatewayServerDataPtr fresh(new QGatewayServerData);
    // A new gateway starts with the set flag on, unlike one loaded from a record that lacks the
    // field. Its default of true is therefore sent explicitly.
    const wire::GatewayServer sent = overTheWire(QGatewayServerData::toThrift(fresh));
    QCOMPARE(sent.gatewaycredentialssource, int16_t(4));
    QVERIFY(sent.__isset.ignoredforrdwebclient);
    QVERIFY(sent.ignoredforrdwebclient);

    // Three copies with one change each. The set flag alone does not count, while the value behind
    // it does, as does the prompt setting.
    QGatewayServerData flagOnly(*fresh);
    flagOnly.setIgnoredforrdwebclientIsSet(false);
    QVERIFY(flagOnly == *fresh);
    QGatewayServerData valueOnly(*fresh);
    valueOnly.setIgnoredforrdwebclient(false);
    QVERIFY(valueOnly != *fresh);
    QGatewayServerData prompt(*fresh);
    prompt.setPromptcredentialonce(1);
    QVERIFY(prompt != *fresh);

    // An alternate host name alone is enough to make two servers differ; a plain copy stays equal.
    const QTerminalServerData terminal;
    QTerminalServerData alternate(terminal);
    alternate.setAlternateHostname("b");
    QVERIFY(alternate != terminal);
    QTerminalServerData copy(terminal);
    QVERIFY(copy == terminal);
}

// --- standard settings -------------------------------------------------------

void TestWebAccess::settingsRecord()
{
    const wire::AllData data = sampleData();
    // The list keeps its order, so position 4 or 1 in the result is the same position in the
    // sample, which the comparison with stdValues[1] below relies on.
    const QList<QStandardSettingsDataPtr> settings = QStandardSettingsData::fromThriftList(data.stdValues);
    QCOMPARE(settings.size(), int(data.stdValues.size()));
    QCOMPARE(settings.at(4)->stringdata(), QString::fromUtf8("tsv://MS Terminal Services Plugin.1.Büro"));
    QCOMPARE(settings.at(4)->type(), quint8(1));

    // Both values always travel, whichever one the kind uses.
    for (const wire::StdSettings& s : QStandardSettingsData::toThriftList(settings)) {
        const wire::StdSettings received = overTheWire(s);
        QVERIFY(received.__isset.stringdata && received.__isset.intdata);
    }
    // Shows one converted number setting in detail: name, number and time stamp arrive unchanged,
    // where the loop above looks at the set flags alone.
    const wire::StdSettings smartSizing = overTheWire(QStandardSettingsData::toThrift(settings.at(1)));
    QCOMPARE(smartSizing.name, std::string("smart sizing"));
    QCOMPARE(smartSizing.intdata, 1);
    QCOMPARE(smartSizing.lastUpdated, data.stdValues[1].lastUpdated);

    // A record without either value loads empty.
    wire::StdSettings bare;
    // Marked as text but with no text. The loaded object must give an empty string and 0, not
    // leftovers.
    bare.__set_name("n");
    bare.__set_type(1);
    const QStandardSettingsDataPtr loaded = QStandardSettingsData::fromThrift(overTheWire(bare));
    QVERIFY(loaded->stringdata().isEmpty());
    QCOMPARE(loaded->intdata(), 0);

    // The unused value counts for equality too.
    QStandardSettingsData other(*loaded);
    // Equality of the untouched copy comes first, so that the number is the only difference
    // afterwards. The setting is of the text kind, for which that number is never shown.
    QVERIFY(other == *loaded);
    other.setIntdata(7);
    QVERIFY(other != *loaded);
}

void TestWebAccess::customSettingsRead_data()
{
    // Each row pairs a text with the settings expected from it, in the form describe() gives. A
    // part runs to the next semicolon and is split at its first two colons into name, kind and
    // value. The kind must be exactly s or i; a part that does not fit is dropped and reading goes
    // on.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("settings");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("only separators") << ";;;" << QStringList();
    QTest::newRow("no separators") << "abc" << QStringList();
    QTest::newRow("text") << "a:s:b;" << QStringList{"a|s|b"};
    QTest::newRow("empty text") << "a:s:;" << QStringList{"a|s|"};
    QTest::newRow("empty name") << ":i:5;" << QStringList{"|i|5"};
    QTest::newRow("blanks kept") << " full address :s: x ;" << QStringList{" full address |s| x "};
    // The leftover "y" has no colons and is dropped. The next row shows that the missing semicolon
    // is not the cause: a complete last part is read without one.
    QTest::newRow("last part without ;") << "a:s:x;y" << QStringList{"a|s|x"};
    QTest::newRow("unterminated setting") << "a:i:3" << QStringList{"a|i|3"};
    // Only the first two colons separate. The one before the port belongs to the value, so the
    // address stays in one piece.
    QTest::newRow("host with port") << "full address:s:rdsh02.example.org:40001;"
                                    << QStringList{"full address|s|rdsh02.example.org:40001"};
    QTest::newRow("path") << "shell working directory:s:C:\\Users\\Public;alternate shell:s:C:\\x.exe;"
                          << QStringList{"shell working directory|s|C:\\Users\\Public", "alternate shell|s|C:\\x.exe"};
    QTest::newRow("text with colons") << "a:s:b:c;" << QStringList{"a|s|b:c"};
    // The remainder "1:2" is kept whole, as for text, but is not a number, so the part is dropped
    // and not read as 1.
    QTest::newRow("number with colon") << "a:i:1:2;" << QStringList();
    QTest::newRow("number with letters") << "a:i:12abc;" << QStringList();
    QTest::newRow("number missing") << "a:i:;" << QStringList();
    QTest::newRow("negative") << "a:i:-7;" << QStringList{"a|i|-7"};
    // Both limits are read exactly. One step further, in the next row, the part is dropped:
    // wrapping 2147483648 would have given -2147483648, a quite different setting.
    QTest::newRow("32-bit limits") << "a:i:2147483647;b:i:-2147483648;" << QStringList{"a|i|2147483647", "b|i|-2147483648"};
    QTest::newRow("beyond 32 bits") << "a:i:2147483648;b:i:-2147483649;" << QStringList();
    QTest::newRow("kinds are case-sensitive") << "a:S:b;a:I:5;" << QStringList();
    QTest::newRow("unknown kind") << "a:b:c;" << QStringList();
    // Faulty parts at the start, in the middle and an empty one between two semicolons do not
    // disturb their neighbours, whose order is kept.
    QTest::newRow("bad parts skipped, rest read") << "x;a:i:1;bad:q:2;;b:s:t;" << QStringList{"a|i|1", "b|s|t"};
    // The reader neither merges nor picks: both values for the name are returned in text order,
    // and it is up to the caller which one counts.
    QTest::newRow("duplicates kept") << "a:i:1;a:i:2;" << QStringList{"a|i|1", "a|i|2"};
}

void TestWebAccess::customSettingsRead()
{
    QFETCH(QString, text);
    QFETCH(QStringList, settings);

    const QList<QStandardSettingsDataPtr> read = QStandardSettingsData::fromCustomSettings(text);
    // describe() shows any nonzero type as text and omits the time stamp, so the loop below checks
    // these two for each setting.
    QCOMPARE(describe(read), settings);
    for (const QStandardSettingsDataPtr& s : read) {
        // The text form has no time stamp. 0 is a live value, not a negative one, so settings just
        // read are written out again and not taken for deleted.
        QCOMPARE(s->lastUpdated(), qint64(0));
        QVERIFY(s->type() == 0 || s->type() == 1);
    }
}

void TestWebAccess::customSettingsWrite()
{
    // Type 2 is neither of the two kinds the reader produces. It must be written as text, and its
    // number 99 must not appear anywhere in the output.
    QStandardSettingsDataPtr mixedKind = textSetting("redirected kind", "v");
    mixedKind->setType(2);
    mixedKind->setIntdata(99); // unused by a text setting
    // Settings with time stamp -1 are to be left out, while 0 and 5 are written. The "full
    // address" entry with 0 marks the boundary: a test for greater than zero would lose it.
    const QList<QStandardSettingsDataPtr> settings{
        textSetting("audio", "x"),
        numberSetting("bpp", 32),
        numberSetting("removed", 1, -1),
        textSetting("full address", "rdsh02.example.org:40001", 0),
        textSetting("removed text", "gone", -1),
        numberSetting("offset", -5),
        textSetting("empty", ""),
        mixedKind,
    };

    const QString text = QStandardSettingsData::toCustomSettings(settings);
    // Each setting ends with a semicolon, the last one included. An empty text still writes its
    // setting, as "empty:s:;", so it is not lost on reading.
    QCOMPARE(text, QStringLiteral("audio:s:x;bpp:i:32;full address:s:rdsh02.example.org:40001;offset:i:-5;empty:s:;"
                                  "redirected kind:s:v;"));
    QVERIFY(QStandardSettingsData::toCustomSettings({}).isEmpty());

    // Read back: the same settings in the same order, deleted ones gone.
    const QList<QStandardSettingsDataPtr> read = QStandardSettingsData::fromCustomSettings(text);
    QCOMPARE(describe(read), (QStringList{"audio|s|x", "bpp|i|32", "full address|s|rdsh02.example.org:40001",
                                          "offset|i|-5", "empty|s|", "redirected kind|s|v"}));
    // What the text cannot hold is normalised by the trip: type 2 comes back as 1, and the number
    // 99 as 0.
    QCOMPARE(read.last()->type(), quint8(1));
    QCOMPARE(read.last()->intdata(), 0);
    QCOMPARE(read.at(1)->stringdata(), QString());

    // The sample resource's own settings survive a round trip unchanged.
    const QString sample = QString::fromStdString(byId(sampleData().resources, "res-1").customSettings);
    // This exact match needs text already in the written form. "a:i:3" without its semicolon, for
    // instance, is read correctly but would come back as "a:i:3;".
    QCOMPARE(QStandardSettingsData::toCustomSettings(QStandardSettingsData::fromCustomSettings(sample)), sample);
}

// --- workstation agents ------------------------------------------------------

void TestWebAccess::agentSampleRoundTrip()
{
    const wire::AllData data = sampleData();
    const QList<QVLWSAgentDataPtr> agents = QVLWSAgentData::fromThriftList(data.workstationAgents);
    QCOMPARE(agents.size(), 3);
    // Names beyond ASCII must pass through the text conversion unharmed; the round trip below
    // compares them again as bytes.
    QCOMPARE(agents.at(1)->username(), QString::fromUtf8("EXAMPLE\\zoë.ångström"));
    // The error text is loaded for display. It is missing from the record sent back, as the loop
    // below expects.
    QCOMPARE(agents.at(1)->lastError(), QStringLiteral("Connection refused (10061)"));
    QCOMPARE(agents.at(1)->port(), 40123);
    QVERIFY(!agents.at(1)->enabled());

    // Everything comes back but the error text, which the console never sends.
    const std::vector<wire::VLWorkStationAgent> back = QVLWSAgentData::toThriftList(agents);
    QCOMPARE(back.size(), data.workstationAgents.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        // Three fields are reset in the expectation: the error text, which is not sent, and the
        // password with its flag, which are already dropped on loading. An unedited agent
        // therefore goes back with an empty password and hasPassword false.
        wire::VLWorkStationAgent expected = data.workstationAgents[i];
        expected.__set_lastError(std::string());
        expected.__set_password(std::string());
        expected.__set_hasPassword(false);
        QVERIFY2(overTheWire(back[i]) == expected, expected.host.c_str());
    }
}

void TestWebAccess::agentPasswordNeverLoaded()
{
    // The record carries a password and its flag, so the checks below show both being dropped by
    // the conversion and not merely absent from the input.
    wire::VLWorkStationAgent record;
    record.__set_id(4);
    record.__set_password("Geheim-123");
    record.__set_hasPassword(true);
    const QVLWSAgentDataPtr agent = QVLWSAgentData::fromThrift(overTheWire(record));
    QVERIFY(agent->password().isEmpty());
    QVERIFY(!agent->hasPassword());

    // A password set in the editor goes to the server.
    agent->setPassword("Neu-456");
    agent->setHasPassword(true);
    const wire::VLWorkStationAgent sent = overTheWire(QVLWSAgentData::toThrift(agent));
    QCOMPARE(sent.password, std::string("Neu-456"));
    QVERIFY(sent.hasPassword);
}

void TestWebAccess::agentEquality_data()
{
    // The access list is compared as a collection in which order does not matter but the number of
    // repeats does. The row "other duplicate" is the hard one: both lists have three entries and
    // the same two names, but "a" occurs twice on the left and once on the right, so comparing
    // length and distinct names would not be enough.
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same order") << QStringList{"a", "b"} << QStringList{"a", "b"} << true;
    QTest::newRow("other order") << QStringList{"a", "b"} << QStringList{"b", "a"} << true;
    QTest::newRow("duplicates in other order") << QStringList{"a", "b", "a"} << QStringList{"a", "a", "b"} << true;
    QTest::newRow("other duplicate") << QStringList{"a", "a", "b"} << QStringList{"a", "b", "b"} << false;
    QTest::newRow("one more") << QStringList{"a", "b"} << QStringList{"a", "b", "b"} << false;
    QTest::newRow("other entry") << QStringList{"a", "b"} << QStringList{"a", "c"} << false;
    QTest::newRow("both empty") << QStringList() << QStringList() << true;
}

void TestWebAccess::agentEquality()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(bool, equal);

    QVLWSAgentData a;
    a.setHost("ws");
    a.setAccessControl(left);
    // Copying first makes the access list the only possible difference between the two agents.
    QVLWSAgentData b(a);
    b.setAccessControl(right);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
    // Tested from both sides, because a comparison that only looks for the left entries in the
    // right list would accept {a, b} against {a, b, b} in one direction.
    QCOMPARE(b == a, equal);

    // The error text is not compared; the password is.
    b.setLastError("unreachable");
    QCOMPARE(a == b, equal);
    // Says something only in the rows with equal lists; in the others the agents already differ
    // before the password is set.
    b.setPassword("x");
    QVERIFY(a != b);
}

// --- allow list --------------------------------------------------------------

void TestWebAccess::allowList()
{
    const wire::AllData data = sampleData();
    const QAllowListDataPtr list = QAllowListData::fromThrift(data.allowList);
    QCOMPARE(list->items(),
             (QStringList{"EXAMPLE\\Domain Users", "QUORVANE\\Administrators", QString::fromUtf8("EXAMPLE\\zoë.ångström")}));
    QVERIFY(!list->disabled());
    // The whole record has to match, so the order of the items and the disabled flag are covered
    // as well.
    QVERIFY(overTheWire(QAllowListData::toThrift(list)) == data.allowList);

    QAllowListData reordered(*list);
    QStringList items = reordered.items();
    // The same entries in another order make a different allow list. The access list of a
    // workstation agent, by contrast, is compared without regard to order.
    std::swap(items[0], items[1]);
    reordered.setItems(items);
    QVERIFY(reordered != *list);

    QAllowListData copy;
    // Assignment to an existing default object, where the test above used the copy constructor.
    // Both must carry the items and the flag over.
    copy = *list;
    QVERIFY(copy == *list);
    copy.setDisabled(true);
    QVERIFY(copy != *list);
}

// --- web-access settings -----------------------------------------------------

void TestWebAccess::configSampleRoundTrip()
{
    const wire::AllData data = sampleData();
    // The sample sends its optional settings, so the set flags are expected to be on here;
    // configNothingSent covers the opposite case.
    const QServerConfigPtr config = QServerConfig::fromThrift(data.config);
    QCOMPARE(config->webFeedName(), QString::fromUtf8("Quorvane Arbeitsplätze"));
    QCOMPARE(config->webAppIdleTimeout(), 30);
    QVERIFY(config->signRDPFiles() && config->signRDPFilesIsSet());
    QVERIFY(config->workstationPluginEnabled());
    QVERIFY(config->webFeedNameIsSet() && config->webFeedDescriptionIsSet() && config->webAppIdleTimeoutIsSet()
            && config->webAppDisabledIsSet());
    // The record holds the time as seconds since the epoch and the object as a date and time;
    // converting back must give the same number.
    QCOMPARE(config->lastUpdated().toSecsSinceEpoch(), data.config.lastUpdated);
    QVERIFY(overTheWire(QServerConfig::toThrift(config)) == data.config);
}

void TestWebAccess::configNothingSent()
{
    // An older server leaves every field out: no set flag arrives.
    const QServerConfigPtr config = QServerConfig::fromThrift(wire::ServerConfig());
    // The getters return usable defaults although nothing arrived. The set flags checked at the
    // end of this group are the only sign that the values did not come from the server.
    QVERIFY(!config->signRDPFiles());
    QVERIFY(!config->workstationPluginEnabled());
    QCOMPARE(config->webFeedName(), QStringLiteral("Work Resources"));
    QCOMPARE(config->webFeedDescription(), QStringLiteral("RD WebAccess WebFeed"));
    QCOMPARE(config->webAppIdleTimeout(), 3600);
    QVERIFY(!config->webAppDisabled());
    // A missing time loads as a null date, not as the start of 1970, which would look like a real
    // time stamp.
    QVERIFY(config->lastUpdated().isNull());
    QVERIFY(!config->signRDPFilesIsSet() && !config->webFeedNameIsSet() && !config->webFeedDescriptionIsSet()
            && !config->webAppIdleTimeoutIsSet() && !config->webAppDisabledIsSet());

    const wire::ServerConfig sent = overTheWire(QServerConfig::toThrift(config));
    // The null date goes out as 4294967295, the largest unsigned 32-bit value, and not as 0.
    QCOMPARE(sent.lastUpdated, int64_t(4294967295));
    QCOMPARE(sent.webFeedName, std::string("Work Resources"));
    QCOMPARE(sent.webAppIdleTimeout, 3600);
    // All fields are sent, even those that never arrived. Saving an unedited object therefore
    // turns the defaults into explicit values.
    QVERIFY(sent.__isset.lastUpdated && sent.__isset.signRDPFiles && sent.__isset.workstationPluginEnabled
            && sent.__isset.webFeedName && sent.__isset.webFeedDescription && sent.__isset.webAppIdleTimeout
            && sent.__isset.webAppDisabled && sent.__isset.customWebApp && sent.__isset.customWebAppPath);

    // Only the low 32 bits of the time stamp count.
    wire::ServerConfig wrapped;
    // 4294967296 is 2 to the power of 32, so its low 32 bits are 0 and the date shown is the epoch
    // itself. Rebuilding the number from that date would send 0, so the object has to keep the
    // received value as well.
    wrapped.__set_lastUpdated(int64_t(4294967296));
    // Thrift's setter marks only optional fields as set, so the flag is raised by hand.
    wrapped.__isset.lastUpdated = true; // as the wire's reader marks it
    QCOMPARE(QServerConfig::fromThrift(wrapped)->lastUpdated().toSecsSinceEpoch(), qint64(0));
    // Shown so, but sent back as stored while nobody changes it.
    QCOMPARE(QServerConfig::toThrift(QServerConfig::fromThrift(wrapped)).lastUpdated, int64_t(4294967296));
}

void TestWebAccess::configEquality()
{
    const QServerConfig base;
    QServerConfig flags(base);
    // The flags are off in the default object, so each call is a real change that equality has to
    // ignore.
    flags.setSignRDPFilesIsSet(true);
    flags.setWebFeedNameIsSet(true);
    flags.setWebAppDisabledIsSet(true);
    QVERIFY(flags == base);

    QServerConfig disabled(base);
    // Any nonzero number counts as disabled. The getter returns true for 5, and the object differs
    // from the default.
    disabled.setWebAppDisabled(5);
    QVERIFY(disabled.webAppDisabled());
    QVERIFY(disabled != base);
    QServerConfig path(base);
    path.setCustomWebAppPath("/srv/app");
    QVERIFY(path != base);
    QServerConfig stamp(base);
    // The default date is null, so one second after the epoch must count as a difference.
    stamp.setLastUpdated(QDateTime::fromSecsSinceEpoch(1));
    QVERIFY(stamp != base);
}

// The pages look the row objects up under these names.
void TestWebAccess::metaTypeNames()
{
    // The names are compared as full text including the namespaces. Moving or renaming a pointer
    // type alters the string without a compile error in code that looks it up by name, so this
    // test is where such a change shows.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QResourceDataPtr>()), "veltrano::data::rdwebaccess::QResourceDataPtr");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QTerminalServerDataPtr>()),
             "veltrano::data::rdwebaccess::QTerminalServerDataPtr");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QGatewayServerDataPtr>()),
             "veltrano::data::rdwebaccess::QGatewayServerDataPtr");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QStandardSettingsDataPtr>()),
             "veltrano::data::rdwebaccess::QStandardSettingsDataPtr");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QVLWSAgentDataPtr>()), "veltrano::data::rdwebaccess::QVLWSAgentDataPtr");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QAllowListDataPtr>()), "veltrano::data::rdwebaccess::QAllowListDataPtr");
}

// Runs with a QCoreApplication only, so the test needs no display. The generated moc file is
// included after the class because Q_OBJECT is used inside a source file.
QTEST_GUILESS_MAIN(TestWebAccess)
#include "tst_webaccess.moc"
