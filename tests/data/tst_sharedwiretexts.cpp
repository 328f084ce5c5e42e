// Texts of resources, groups and logon-hours rules kept as the wire gave
// them until first read: copies share one conversion, untouched texts go
// back as the bytes they came as, a text set in a copy stays in that copy,
// copies on several threads read them at once, and a text of megabytes is
// converted with its record, so that the first read of a record (an editor
// opening) stays short whatever the server sent.

#include "security/QLogonHours.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QResourceData.h"

#include "common_types.h"
#include "security_types.h"
#include "webaccess_types.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<std::string>)

using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataPtr;
using veltrano::data::security::QLogonHours;
using veltrano::user::management::QQVGroup;

namespace {

// Bytes a server may keep: UTF-8 outside ASCII, a byte-order mark, a byte
// that is no UTF-8 at all.
const std::string kStoredTitle = "\xEF\xBB\xBF" "Caf\xC3\xA9 \xFF desk";

veltrano::thrift::rdwebaccess::Resource wireResource(const std::string& text)
{
    veltrano::thrift::rdwebaccess::Resource r;
    r.__set_id("res-1");
    r.__set_title(kStoredTitle);
    r.__set_folder("/Office");
    r.__set_devicestoredirect("");
    r.__set_drivestoredirect("C:;D:");
    r.__set_serverID("ts-1");
    r.__set_gatewayID("AUTOMATIC");
    r.__set_accessControl({"EXAMPLE\\staff", "EXAMPLE\\admins"});
    r.__set_lastUpdated(1700000000);
    r.__set_customSettings(text);
    r.__set_shellWorkingDirectory(text);
    r.__set_remoteApplicationCmdLine(text);
    r.__set_remoteApplicationProgram(text);
    return r;
}

// Every text of a resource, as an editor reads them.
QStringList textsOf(const QResourceData& resource)
{
    return {resource.id(),
            resource.title(),
            resource.folder(),
            resource.devicestoredirect(),
            resource.drivestoredirect(),
            resource.camerasToRedirect(),
            resource.serverID(),
            resource.gatewayID(),
            resource.customSettings(),
            resource.shellWorkingDirectory(),
            resource.remoteApplicationCmdLine(),
            resource.remoteApplicationProgram()};
}

// The least of a few runs, in nanoseconds.
qint64 leastNs(int runs, const std::function<void()>& work)
{
    qint64 least = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        const qint64 ns = clock.nsecsElapsed();
        least = least < 0 ? ns : std::min(least, ns);
    }
    return least;
}

// kStoredTitle as the console reads it: the byte outside UTF-8 as U+DCFF.
QString storedTitle()
{
    return QChar(0xFEFF) + QStringLiteral("Caf") + QChar(0xE9) + QStringLiteral(" ") + QChar(0xDCFF)
        + QStringLiteral(" desk");
}

} // namespace

class TestSharedWireTexts : public QObject {
    Q_OBJECT

private slots:
    void resourceGoesBackAsStored_data();
    void resourceGoesBackAsStored();
    void copiesShareOneConversion();
    void copiesReadOnSeveralThreads();
    void groupMembers_data();
    void groupMembers();
    void logonHoursName();
    void longTextsConvertedWithTheRecord();
};

void TestSharedWireTexts::resourceGoesBackAsStored_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("untouched") << "untouched";
    QTest::newRow("every text read") << "read";
    QTest::newRow("a copy's texts read and compared") << "copy";
    QTest::newRow("a copy's title set") << "copy set";
}

// What nobody changed goes back byte for byte, read or not; a text set in a
// copy goes back from that copy only.
void TestSharedWireTexts::resourceGoesBackAsStored()
{
    QFETCH(QString, how);
    const auto record = wireResource("cmd /c start");
    const QResourceDataPtr resource = QResourceData::fromThrift(record);
    QCOMPARE(resource->title(), storedTitle());
    QVERIFY(resource->camerasToRedirect().isNull());
    QVERIFY(!resource->devicestoredirect().isNull());

    QResourceDataPtr sent = resource;
    if (how == "read") {
        textsOf(*resource);
    } else if (how.startsWith("copy")) {
        sent = QResourceDataPtr::create(*resource);
        QVERIFY(*sent == *resource);
        textsOf(*sent);
        if (how == "copy set") {
            sent->setTitle(QStringLiteral("Renamed"));
            QVERIFY(*sent != *resource);
            QCOMPARE(resource->title(), storedTitle());
        }
    }
    const auto back = QResourceData::toThrift(sent);
    QCOMPARE(back.title, how == "copy set" ? std::string("Renamed") : kStoredTitle);
    QCOMPARE(QResourceData::toThrift(resource).title, kStoredTitle);
    for (const auto& [field, stored] : std::vector<std::pair<std::string, std::string>>{
             {back.id, record.id},
             {back.folder, record.folder},
             {back.devicestoredirect, record.devicestoredirect},
             {back.drivestoredirect, record.drivestoredirect},
             {back.camerasToRedirect, std::string()},
             {back.serverID, record.serverID},
             {back.gatewayID, record.gatewayID},
             {back.customSettings, record.customSettings},
             {back.remoteApplicationProgram, record.remoteApplicationProgram}})
        QCOMPARE(field, stored);
    QCOMPARE(back.accessControl, record.accessControl);
}

// A text a copy reads is converted once, for the resource and all its
// copies; a copy that sets a text holds it alone.
void TestSharedWireTexts::copiesShareOneConversion()
{
    const QResourceDataPtr resource = QResourceData::fromThrift(wireResource("x"));
    const QResourceData copy = *resource;
    QResourceData other = copy;
    const QStringList read = textsOf(copy);
    const QStringList again = textsOf(*resource);
    QCOMPARE(again, read);
    for (int i = 0; i < read.size(); ++i)
        QVERIFY2(read.at(i).isNull() || read.at(i).constData() == again.at(i).constData(), qPrintable(read.at(i)));
    other.setFolder(QStringLiteral("/Elsewhere"));
    QCOMPARE(resource->folder(), QStringLiteral("/Office"));
    QCOMPARE(copy.folder(), QStringLiteral("/Office"));
    QVERIFY(other != copy);
    other.setFolder(QStringLiteral("/Office"));
    QVERIFY(other == copy);

    // A resource the console makes holds its own texts and defaults.
    const QResourceData made;
    QCOMPARE(made.devicestoredirect(), QStringLiteral("*"));
    QCOMPARE(made.drivestoredirect(), QStringLiteral("*"));
    QVERIFY(made.title().isNull());
    QCOMPARE(QResourceData::toThrift(QResourceDataPtr::create(made)).drivestoredirect, std::string("*"));
}

// Copies on several threads read the same texts at once (a list's copies
// converted in slices): each gets the one converted text.
void TestSharedWireTexts::copiesReadOnSeveralThreads()
{
    for (int round = 0; round < 20; ++round) {
        const QResourceDataPtr resource = QResourceData::fromThrift(wireResource(std::string(600, 'a') + "\xC3\xA9"));
        std::vector<QResourceData> copies(8, *resource);
        std::vector<QStringList> read(copies.size());
        std::vector<QThread*> threads;
        for (std::size_t i = 0; i < copies.size(); ++i)
            threads.push_back(QThread::create([&, i] { read[i] = textsOf(copies[i]); }));
        for (QThread* thread : threads)
            thread->start();
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        const QStringList expected = textsOf(*resource);
        for (const QStringList& texts : read) {
            QCOMPARE(texts, expected);
            QCOMPARE(texts.at(8).constData(), expected.at(8).constData());
        }
    }
}

void TestSharedWireTexts::groupMembers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<std::vector<std::string>>("sent");
    const std::vector<std::string> stored{"zoe", "al\xFF", "bob", "zoe"};
    QTest::newRow("untouched") << "untouched" << stored;
    QTest::newRow("a copy read") << "read" << stored;
    QTest::newRow("one added and taken out again") << "same" << stored;
    QTest::newRow("one added") << "added" << std::vector<std::string>{"al\xFF", "bob", "carl", "zoe"};
    QTest::newRow("replaced") << "replaced" << std::vector<std::string>{"eve"};
}

// The members go back in the server's order, repetitions kept, while they
// are the same set; else the set in order.
void TestSharedWireTexts::groupMembers()
{
    QFETCH(QString, how);
    QFETCH(std::vector<std::string>, sent);
    veltrano::thrift::common::QVGroup record;
    record.__set_gid(7);
    record.__set_name("Staff");
    record.__set_description("All of them");
    record.__set_groupUsers({"zoe", "al\xFF", "bob", "zoe"});
    record.__set_lastUpdated(5);
    const auto group = QQVGroup::fromThrift(record);
    auto copy = QSharedPointer<QQVGroup>::create(*group);
    QVERIFY(*copy == *group);
    if (how == "read") {
        QCOMPARE(copy->groupUsers(), (std::set<QString>{"zoe", QStringLiteral("al") + QChar(0xDCFF), "bob"}));
    } else if (how == "same") {
        copy->addGroupUser(QStringLiteral("carl"));
        copy->removeGroupUser(QStringLiteral("carl"));
    } else if (how == "added") {
        copy->addGroupUser(QStringLiteral("carl"));
        QVERIFY(*copy != *group);
    } else if (how == "replaced") {
        copy->setGroupUsers({QStringLiteral("eve")});
    }
    QCOMPARE(QQVGroup::toThrift(copy).groupUsers, sent);
    QCOMPARE(QQVGroup::toThrift(group).groupUsers, record.groupUsers);
    QCOMPARE(QQVGroup::toThrift(copy).name, record.name);
    QCOMPARE(group->groupUsers().size(), std::size_t(3));
}

void TestSharedWireTexts::logonHoursName()
{
    veltrano::thrift::security::LogonHours record;
    record.__set_name("EXAMPLE\\\xC3\xA9quipe");
    record.__set_isGroup(true);
    const auto rule = QLogonHours::fromThrift(record);
    auto copy = QSharedPointer<QLogonHours>::create(*rule);
    QVERIFY(*copy == *rule);
    QCOMPARE(copy->name(), QStringLiteral("EXAMPLE\\\u00E9quipe"));
    QCOMPARE(rule->name().constData(), copy->name().constData());
    copy->setName(QStringLiteral("EXAMPLE\\other"));
    QVERIFY(*copy != *rule);
    QCOMPARE(QLogonHours::toThrift(rule).name, record.name);
    QCOMPARE(QLogonHours::toThrift(copy).name, std::string("EXAMPLE\\other"));
}

// Texts of megabytes are converted with the record: reading every text of a
// copy afterwards (an editor opening) costs a small part of converting them,
// side by side with the conversion in the same run.
void TestSharedWireTexts::longTextsConvertedWithTheRecord()
{
    std::string text;
    while (text.size() < 4 * 1024 * 1024)
        text += "Eintrag f\xC3\xBCr \xC5\x81\xC3\xB3\x64\xC5\xBA\tzeile\n";
    const auto record = wireResource(text);
    QResourceDataPtr resource;
    const qint64 conversion = leastNs(3, [&] { resource = QResourceData::fromThrift(record); });
    qint64 firstRead = -1;
    for (int i = 0; i < 3; ++i) {
        const QResourceDataPtr converted = QResourceData::fromThrift(record);
        const qint64 read = leastNs(1, [&] {
            const QResourceData copy = *converted;
            QVERIFY(textsOf(copy).at(8).size() > 1000000);
        });
        firstRead = firstRead < 0 ? read : std::min(firstRead, read);
    }
    QVERIFY2(firstRead * 10 < conversion,
             qPrintable(QStringLiteral("the first read took %1 us, the conversion %2 us")
                            .arg(firstRead / 1000)
                            .arg(conversion / 1000)));
    QCOMPARE(QResourceData::toThrift(resource).customSettings, text);
}

QTEST_GUILESS_MAIN(TestSharedWireTexts)
#include "tst_sharedwiretexts.moc"
