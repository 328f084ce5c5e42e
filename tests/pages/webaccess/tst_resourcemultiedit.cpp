// Editing several resources at once, without a window: the merge that lowers
// differing fields to their "different" markers, the write-back that skips
// them, what an untouched multi-edit leaves of every resource, and the
// pictures of a chosen icon.

#include "resourcemultiedit.h"

#include "../../data/webaccessmodels_ico.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <map>

using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataPtr;
using veltrano::gui::webaccess::rdwaApplyResourceMultiEdit;
using veltrano::gui::webaccess::rdwaMergeResourcesForEdit;

namespace {

// Any nonzero stamp would do: marked() reads 0 as "changed by the write-back", so a resource that
// starts at this value shows whether it was touched.
constexpr qint64 kServerStamp = 1700000000;
// Must match, character for character, the text the merge stores. Icon bytes and the single entry
// of a mixed access list carry the same text.
const QString kDifferent = QStringLiteral("<different options>");

// Takes the length from the string, not from a terminator, so icon data with zero bytes inside is
// compared in full.
QByteArray bytes(const std::string& data)
{
    return QByteArray(data.data(), static_cast<int>(data.size()));
}

// One field of the resource by name, read and written as a QVariant.
struct FieldAccess {
    // Small integers are widened to int here, so they compare with the plain int values of the
    // data rows and print as numbers on a mismatch.
    std::function<QVariant(const QResourceData&)> get;
    // Narrows back to the field's own width, so a row's value has to fit it: -1 and 257 survive
    // the cast to qint16, while 257 cast to quint8 would become 1.
    std::function<void(QResourceData&, const QVariant&)> set;
};

// Lets one test body serve fields of different types: a data row names the field and the body
// reads and writes it through this table. A row for a new field needs an entry here first, because
// the tests look names up with at(), which throws on an unknown key.
const std::map<QString, FieldAccess>& fields()
{
    // Built on the first call and kept until the program ends, so the references the tests hold
    // into it stay valid.
    static const std::map<QString, FieldAccess> table{
        {"type", {[](const QResourceData& r) { return QVariant(int(r.type())); },
                  [](QResourceData& r, const QVariant& v) { r.setType(quint8(v.toInt())); }}},
        {"title", {[](const QResourceData& r) { return QVariant(r.title()); },
                   [](QResourceData& r, const QVariant& v) { r.setTitle(v.toString()); }}},
        {"folder", {[](const QResourceData& r) { return QVariant(r.folder()); },
                    [](QResourceData& r, const QVariant& v) { r.setFolder(v.toString()); }}},
        {"serverID", {[](const QResourceData& r) { return QVariant(r.serverID()); },
                      [](QResourceData& r, const QVariant& v) { r.setServerID(v.toString()); }}},
        {"customSettings", {[](const QResourceData& r) { return QVariant(r.customSettings()); },
                            [](QResourceData& r, const QVariant& v) { r.setCustomSettings(v.toString()); }}},
        {"sessionBpp", {[](const QResourceData& r) { return QVariant(int(r.sessionBpp())); },
                        [](QResourceData& r, const QVariant& v) { r.setSessionBpp(qint16(v.toInt())); }}},
        {"authenticationLevel",
         {[](const QResourceData& r) { return QVariant(int(r.authenticationLevel())); },
          [](QResourceData& r, const QVariant& v) { r.setAuthenticationLevel(qint16(v.toInt())); }}},
        {"desktopwidth", {[](const QResourceData& r) { return QVariant(r.desktopwidth()); },
                          [](QResourceData& r, const QVariant& v) { r.setDesktopwidth(v.toInt()); }}},
        {"useMultimon", {[](const QResourceData& r) { return QVariant(int(r.useMultimon())); },
                         [](QResourceData& r, const QVariant& v) { r.setUseMultimon(quint8(v.toInt())); }}},
        {"disableThemes", {[](const QResourceData& r) { return QVariant(int(r.disableThemes())); },
                           [](QResourceData& r, const QVariant& v) { r.setDisableThemes(quint8(v.toInt())); }}},
        {"iconType", {[](const QResourceData& r) { return QVariant(int(r.iconType())); },
                      [](QResourceData& r, const QVariant& v) { r.setIconType(qint16(v.toInt())); }}},
        {"iconData", {[](const QResourceData& r) { return QVariant(bytes(r.iconData())); },
                      [](QResourceData& r, const QVariant& v) { r.setIconData(v.toByteArray().toStdString()); }}},
        {"iconChanged", {[](const QResourceData& r) { return QVariant(r.iconChanged()); },
                         [](QResourceData& r, const QVariant& v) { r.setIconChanged(v.toBool()); }}},
        {"accessControl", {[](const QResourceData& r) { return QVariant(r.accessControl()); },
                           [](QResourceData& r, const QVariant& v) { r.setAccessControl(v.toStringList()); }}},
    };
    return table;
}

// Builds a resource as it stands before an edit, with a nonzero stamp. The title follows the id,
// so resources with different ids also have mixed titles, while two with the same id agree in
// both.
QResourceDataPtr storedResource(const QString& id)
{
    auto r = QResourceDataPtr::create();
    r->setId(id);
    r->setTitle(id);
    r->setLastUpdated(kServerStamp);
    return r;
}

// The write-back sets the stamp to 0 on each resource it writes to. This tells "written" apart
// from "value unchanged", since some fields are written even when the value is already there.
bool marked(const QResourceDataPtr& r)
{
    return r->lastUpdated() == 0;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot with a _data partner runs
// once for each row the partner adds. Resources are built inside each test, so no row depends on
// an earlier one.
class TestResourceMultiEdit : public QObject
{
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
    void mergeIconDataAlsoMarksTheType();
    void mergeOfOneResourceChangesNothing();
    void writeBack_data();
    void writeBack();
    void untouchedEditKeepsEveryResource();
    void chosenIconReplacesTheShownPictures();
};

// Each row gives one field's value in two resources and what the edit must hold after the merge:
// the shared value if they agree, otherwise the marker of that field's kind.
void TestResourceMultiEdit::merge_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("merged");

    const QStringList users{"EXAMPLE\\alice", "EXAMPLE\\bob"};
    const QStringList reversed{"EXAMPLE\\bob", "EXAMPLE\\alice"};
    QTest::newRow("equal titles") << "title" << QVariant("Office") << QVariant("Office") << QVariant("Office");
    QTest::newRow("mixed titles") << "title" << QVariant("Office") << QVariant("Lab") << QVariant(kDifferent);
    QTest::newRow("texts compare case") << "folder" << QVariant("/Tools") << QVariant("/tools") << QVariant(kDifferent);
    // An empty text counts as a value of its own, so empty against filled is a difference and not
    // a gap to be filled from the other resource.
    QTest::newRow("mixed custom settings")
        << "customSettings" << QVariant("a:i:1;") << QVariant("") << QVariant(kDifferent);
    // Type and the switches use 0 and 1 in these rows, which leaves 2 free as their marker.
    QTest::newRow("mixed type") << "type" << QVariant(0) << QVariant(1) << QVariant(2);
    QTest::newRow("16 bit at -1") << "sessionBpp" << QVariant(16) << QVariant(32) << QVariant(-1);
    QTest::newRow("authentication at -1") << "authenticationLevel" << QVariant(0) << QVariant(2) << QVariant(-1);
    QTest::newRow("size at 65535") << "desktopwidth" << QVariant(1280) << QVariant(1366) << QVariant(65535);
    QTest::newRow("bool at 2") << "useMultimon" << QVariant(0) << QVariant(1) << QVariant(2);
    QTest::newRow("equal bool") << "disableThemes" << QVariant(1) << QVariant(1) << QVariant(1);
    // The icon bytes are equal (unset) in both resources, so the type alone is enough to give 257.
    QTest::newRow("icon types mixed, same data") << "iconType" << QVariant(1) << QVariant(2) << QVariant(257);
    // Access lists are compared entry by entry in order: the same two users reversed count as
    // different, and the whole list shrinks to one marker entry.
    QTest::newRow("access lists in another order")
        << "accessControl" << QVariant(users) << QVariant(reversed) << QVariant(QStringList{kDifferent});
    QTest::newRow("equal access lists") << "accessControl" << QVariant(users) << QVariant(users) << QVariant(users);
}

void TestResourceMultiEdit::merge()
{
    QFETCH(QString, field);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, merged);
    const FieldAccess& access = fields().at(field);

    // The ids differ so that the check on the id below can tell which resource the edit took it
    // from.
    const QList<QResourceDataPtr> resources{storedResource("res-1"), storedResource("res-2")};
    access.set(*resources[0], first);
    access.set(*resources[1], second);
    // The edit is a separate copy that starts as the first resource, so the merge has to change
    // just the fields in which the others disagree.
    QResourceData edit = *resources[0];
    rdwaMergeResourcesForEdit(edit, resources);

    QCOMPARE(access.get(edit), merged);
    // Identity and change marker are the first resource's.
    QCOMPARE(edit.id(), QStringLiteral("res-1"));
    // The stamp is still nonzero, so merging alone does not mark anything as changed.
    QCOMPARE(edit.lastUpdated(), kServerStamp);
}

// Both resources have icon type 3, yet the merged type must be 257: different bytes mean there is
// no common icon, even where the types agree.
void TestResourceMultiEdit::mergeIconDataAlsoMarksTheType()
{
    const QList<QResourceDataPtr> resources{storedResource("a"), storedResource("b")};
    for (const auto& r : resources)
        r->setIconType(3);
    // The explicit length is needed because the two values differ only after the zero byte. Built
    // from the bare literals, both would end at "ICO" and count as equal.
    resources[0]->setIconData(std::string("ICO\0one", 7));
    resources[1]->setIconData(std::string("ICO\0two", 7));
    QResourceData edit = *resources[0];
    rdwaMergeResourcesForEdit(edit, resources);
    QCOMPARE(edit.iconType(), qint16(257));
    QCOMPARE(bytes(edit.iconData()), QByteArray("<different options>"));
}

void TestResourceMultiEdit::mergeOfOneResourceChangesNothing()
{
    const QResourceDataPtr only = storedResource("res-1");
    only->setIconChanged(true);
    only->setAccessControl({"X"});
    QResourceData edit = *only;
    rdwaMergeResourcesForEdit(edit, {only});
    QVERIFY(edit == *only);
    // Checked separately, so a pending icon change is covered whether or not operator== looks at
    // this flag.
    QVERIFY(edit.iconChanged());
}

// A row holds the field in both resources, its value in the edit at saving, the values expected
// afterwards, and which resources must be marked. The marks matter as much as the values, because
// fields follow different rules on when they write.
void TestResourceMultiEdit::writeBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("edited");
    QTest::addColumn<QVariant>("firstAfter");
    QTest::addColumn<QVariant>("secondAfter");
    QTest::addColumn<bool>("firstMarked");
    QTest::addColumn<bool>("secondMarked");

    QTest::newRow("text left mixed")
        << "title" << QVariant("A") << QVariant("B") << QVariant(kDifferent) << QVariant("A") << QVariant("B")
        << false << false;
    // The first resource already holds "/x" and is marked all the same: a text that is not the
    // marker is written without comparing.
    QTest::newRow("text set goes to every resource")
        << "folder" << QVariant("/x") << QVariant("/y") << QVariant("/x") << QVariant("/x") << QVariant("/x") << true
        << true;
    QTest::newRow("common text is written again")
        << "serverID" << QVariant("ts-1") << QVariant("ts-1") << QVariant("ts-1") << QVariant("ts-1")
        << QVariant("ts-1") << true << true;
    QTest::newRow("type left mixed")
        << "type" << QVariant(0) << QVariant(1) << QVariant(2) << QVariant(0) << QVariant(1) << false << false;
    // Unlike texts, the type is compared first: the resource at 0 becomes 1 and is marked, the one
    // already at 1 is left alone.
    QTest::newRow("type set: only those that differ")
        << "type" << QVariant(0) << QVariant(1) << QVariant(1) << QVariant(1) << QVariant(1) << true << false;
    QTest::newRow("bool at 2 untouched")
        << "useMultimon" << QVariant(0) << QVariant(1) << QVariant(2) << QVariant(0) << QVariant(1) << false << false;
    QTest::newRow("bool set: only those that differ")
        << "useMultimon" << QVariant(0) << QVariant(1) << QVariant(1) << QVariant(1) << QVariant(1) << true << false;
    QTest::newRow("16 bit at -1 untouched")
        << "sessionBpp" << QVariant(16) << QVariant(32) << QVariant(-1) << QVariant(16) << QVariant(32) << false
        << false;
    // These options follow the rule for texts: the first resource has 24 already and is still
    // marked.
    QTest::newRow("16 bit set goes to every resource")
        << "sessionBpp" << QVariant(24) << QVariant(32) << QVariant(24) << QVariant(24) << QVariant(24) << true
        << true;
    // 65535 is also the marker for sizes, so a real common width of 65535 cannot be told from a
    // mixed one and is skipped. No value is lost, as every resource keeps its own.
    QTest::newRow("a width of 65535 in all stays untouched")
        << "desktopwidth" << QVariant(65535) << QVariant(65535) << QVariant(65535) << QVariant(65535)
        << QVariant(65535) << false << false;
    QTest::newRow("icon bytes left mixed")
        << "iconData" << QVariant(QByteArray("one")) << QVariant(QByteArray("two"))
        << QVariant(QByteArray("<different options>")) << QVariant(QByteArray("one")) << QVariant(QByteArray("two"))
        << false << false;
    QTest::newRow("icon type left mixed")
        << "iconType" << QVariant(1) << QVariant(2) << QVariant(257) << QVariant(1) << QVariant(2) << false << false;
    // False in the edit means that no icon was chosen there, so it must not cancel the change
    // still waiting on the second resource.
    QTest::newRow("a pending icon change is not cleared")
        << "iconChanged" << QVariant(false) << QVariant(true) << QVariant(false) << QVariant(false) << QVariant(true)
        << false << false;
    // True is copied to the resources that lack it: the first goes from false to true and is
    // marked, the second already has it and is not.
    QTest::newRow("a chosen icon is sent for all")
        << "iconChanged" << QVariant(false) << QVariant(true) << QVariant(true) << QVariant(true) << QVariant(true)
        << true << false;

    const QStringList a{"EXAMPLE\\alice"};
    const QStringList b{"EXAMPLE\\bob", "EXAMPLE\\carol"};
    QTest::newRow("mixed access list untouched")
        << "accessControl" << QVariant(a) << QVariant(b) << QVariant(QStringList{kDifferent}) << QVariant(a)
        << QVariant(b) << false << false;
    // The marker entry stands for each resource's own list. The new entries come first, then the
    // own users, and names match without regard to case. For the first resource "example\ALICE"
    // gives way to its own spelling, leaving dave and alice; the second gets dave, ALICE, bob and
    // carol.
    QTest::newRow("users added next to the mixed entry join each list")
        << "accessControl" << QVariant(a) << QVariant(b)
        << QVariant(QStringList{"EXAMPLE\\dave", "example\\ALICE", kDifferent})
        << QVariant(QStringList{"EXAMPLE\\dave", "EXAMPLE\\alice"})
        << QVariant(QStringList{"EXAMPLE\\dave", "example\\ALICE", "EXAMPLE\\bob", "EXAMPLE\\carol"}) << true
        << true;
    // Without the marker entry nothing refers to the old lists any more, so alice, bob and carol
    // are all dropped.
    QTest::newRow("the mixed entry removed: the list replaces all")
        << "accessControl" << QVariant(a) << QVariant(b) << QVariant(QStringList{"EXAMPLE\\dave"})
        << QVariant(QStringList{"EXAMPLE\\dave"}) << QVariant(QStringList{"EXAMPLE\\dave"}) << true << true;
    // An empty list is a real value and clears both resources. It must not be taken for "left
    // mixed", which needs the marker entry.
    QTest::newRow("every entry removed")
        << "accessControl" << QVariant(a) << QVariant(b) << QVariant(QStringList{}) << QVariant(QStringList{})
        << QVariant(QStringList{}) << true << true;
    // Access lists are compared before writing, so a common list saved unchanged marks no
    // resource, in contrast to a common text.
    QTest::newRow("equal list written again marks none")
        << "accessControl" << QVariant(a) << QVariant(a) << QVariant(a) << QVariant(a) << QVariant(a) << false
        << false;
}

void TestResourceMultiEdit::writeBack()
{
    QFETCH(QString, field);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, edited);
    QFETCH(QVariant, firstAfter);
    QFETCH(QVariant, secondAfter);
    QFETCH(bool, firstMarked);
    QFETCH(bool, secondMarked);
    const FieldAccess& access = fields().at(field);

    // Every other field is a marker or equal in both, so only this field can
    // write or mark.
    const QList<QResourceDataPtr> resources{storedResource("same"), storedResource("same")};
    access.set(*resources[0], first);
    access.set(*resources[1], second);
    QResourceData edit = *resources[0];
    rdwaMergeResourcesForEdit(edit, resources);
    // A common text is written back and marks its resource even when unchanged. Without the
    // markers here, the equal titles alone would mark both resources and hide what the row is
    // about.
    for (auto setText : {&QResourceData::setTitle, &QResourceData::setFolder, &QResourceData::setDevicestoredirect,
                         &QResourceData::setDrivestoredirect, &QResourceData::setCamerasToRedirect,
                         &QResourceData::setServerID, &QResourceData::setGatewayID, &QResourceData::setCustomSettings,
                         &QResourceData::setShellWorkingDirectory, &QResourceData::setRemoteApplicationCmdLine,
                         &QResourceData::setRemoteApplicationProgram})
        (edit.*setText)(kDifferent);
    // The 16 bit options are written without comparing as well, so -1 keeps them out of the
    // result.
    for (auto setOption : {&QResourceData::setConnectionType, &QResourceData::setScreenModeId,
                           &QResourceData::setSessionBpp, &QResourceData::setAudiomode,
                           &QResourceData::setAudiocapturemode, &QResourceData::setKeyboardhook,
                           &QResourceData::setAuthenticationLevel})
        (edit.*setOption)(-1);
    edit.setDesktopwidth(65535);
    edit.setDesktopheight(65535);
    edit.setIconData("<different options>");
    edit.setAccessControl({kDifferent});
    // Has to come after the markers above, which cover many of the fields under test. Set earlier,
    // a row such as "folder" would lose its edited value again.
    access.set(edit, edited);

    rdwaApplyResourceMultiEdit(edit, resources);
    QCOMPARE(access.get(*resources[0]), firstAfter);
    QCOMPARE(access.get(*resources[1]), secondAfter);
    QCOMPARE(marked(resources[0]), firstMarked);
    QCOMPARE(marked(resources[1]), secondMarked);
}

void TestResourceMultiEdit::untouchedEditKeepsEveryResource()
{
    // Two resources that differ everywhere a multi-edit could lose data: their
    // own custom settings, a pending icon change on the second one, their own
    // users, sizes, servers and switches.
    const QResourceDataPtr first = storedResource("res-1");
    first->setCustomSettings("audioqualitymode:i:2;");
    first->setIconType(1);
    first->setAccessControl({"EXAMPLE\\alice"});
    first->setDesktopwidth(1280);
    first->setServerID("ts-1");
    first->setRedirect_printers(0);
    first->setKeyboardhook(0);
    const QResourceDataPtr second = storedResource("res-2");
    second->setCustomSettings("");
    second->setIconType(3);
    // The data starts with a zero byte, so the length must be given; the bare literal would
    // produce an empty string.
    second->setIconData(std::string("\0\0\1\0", 4));
    second->setIconChanged(true);
    second->setAccessControl({"EXAMPLE\\bob"});
    second->setDesktopwidth(1920);
    second->setServerID("ts-2");
    second->setKeyboardhook(1);
    // Value copies taken before the edit, since the write-back changes the resources in place
    // through their shared pointers.
    const QResourceData firstBefore = *first;
    const QResourceData secondBefore = *second;

    QResourceData edit = *first;
    rdwaMergeResourcesForEdit(edit, {first, second});
    rdwaApplyResourceMultiEdit(edit, {first, second});

    // The only field in common is written back; nothing of either is lost.
    QResourceData firstExpected = firstBefore;
    QResourceData secondExpected = secondBefore;
    // Expecting 0 although no visible value changes follows from the rule for texts: one that both
    // share is written again, and that marks each resource. The stamp is the one difference
    // allowed.
    firstExpected.setLastUpdated(0);
    secondExpected.setLastUpdated(0);
    QVERIFY(*first == firstExpected);
    QVERIFY(*second == secondExpected);
    // One flag off and one on: the write-back may neither spread the pending icon change to the
    // first resource nor clear it on the second.
    QVERIFY(!first->iconChanged());
    QVERIFY(second->iconChanged());
}

void TestResourceMultiEdit::chosenIconReplacesTheShownPictures()
{
    // Reads the middle pixel, which stays clear of any blending at the edges and suits icons of a
    // single colour.
    const auto centre = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // Both resources have been shown in the list with their own icon.
    const QList<QResourceDataPtr> resources{storedResource("a"), storedResource("b")};
    for (const QResourceDataPtr& resource : resources) {
        resource->setIconType(3);
        resource->setIconData(webaccessico::ico({{16, 32, Qt::red}}).toStdString());
        // More than a check of the setup: asking for the pixmap makes each resource produce its
        // red picture before the edit. A picture kept from this call and not renewed by the
        // write-back would show up as red at the end.
        QCOMPARE(centre(resource->iconPixmap(1.0)), QColor(Qt::red));
    }
    QResourceData edit = *resources.first();
    rdwaMergeResourcesForEdit(edit, resources);
    // As the editor stores a chosen icon.
    edit.setIconType(3);
    // Type, bytes and flag are set together after the merge, so none of them is a marker and the
    // new icon applies to both resources.
    edit.setIconData(webaccessico::ico({{16, 32, Qt::green}}).toStdString());
    edit.setIconChanged(true);
    rdwaApplyResourceMultiEdit(edit, resources);
    for (const QResourceDataPtr& resource : resources)
        QCOMPARE(centre(resource->iconPixmap(1.0)), QColor(Qt::green));
}

// QPixmap needs a GUI application object, which this macro creates before running the tests. The
// moc file is included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestResourceMultiEdit)
#include "tst_resourcemultiedit.moc"
