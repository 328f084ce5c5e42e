// The server's own user database: domain, users and groups with their
// conversions, group membership, the forbidden name characters, and the
// user and group tables with their proxies.

#include "usermanagement_samples.h"

#include "usermanagement/QInvalidAccountNameChars.h"
#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QTest>

using namespace veltrano::user::management;
namespace wire = veltrano::thrift::common;
using usermanagementsamples::overTheWire;
using usermanagementsamples::sampleDatabase;

namespace {

// The marker is set last, so it holds the caller's value whatever the setters before it do. Tests
// start from a known marker to see whether a later change resets it.
QQVGroupPtr groupWith(std::set<QString> members, qint64 lastUpdated)
{
    QQVGroupPtr group(new QQVGroup);
    group->setName("Users");
    group->setGroupUsers(std::move(members));
    group->setLastUpdated(lastUpdated);
    return group;
}

// Builds the picture a model is expected to draw. The side is counted in device pixels, 32 at
// ratio 1.0 and 64 at ratio 2.0. The images are compared pixel by pixel, so the scaling mode here
// has to give the same result as the model's own drawing.
QImage scaledIcon(const QString& path, qreal ratio)
{
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(ratio);
    const int side = int(32 * ratio);
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
}

} // namespace

// Most tests start from the wire records of sampleDatabase(), turn them into shared QQV objects,
// and then send them back, change them or show them in a model. Because the objects are shared
// pointers, a test that changes one also changes what a model holding it will show. The
// lastUpdated marker runs through several tests: changing a group's members sets it to 0, and -1
// marks a row as deleted. Each function builds its own objects, so none depends on another having
// run.
class TestUserManagement : public QObject {
    Q_OBJECT

private slots:
    void forbiddenCharacters();
    void names_data();
    void names();

    void sampleRoundTrip();
    void userPassword();
    void groupMembersFromRecord();
    void membership();
    void equality();

    void models();
    void proxiesHideDeletedRows();
    void metaTypeNames();
};

void TestUserManagement::forbiddenCharacters()
{
    // The characters are joined in the array's own order, so adding, dropping or moving one fails
    // the comparison.
    QString list;
    for (const QChar c : invalidAccountNameChars)
        list += c;
    QCOMPARE(list, QStringLiteral("/*@:=[]?|\\\"<+>;"));
}

void TestUserManagement::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invalid");

    // An empty name passes because the function only looks for forbidden characters. A caller that
    // needs a name has to check for that separately.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain") << "anna" << false;
    QTest::newRow("other punctuation") << "first.last-name_2 (x), #1 & 'y' !%~" << false;
    QTest::newRow("non-ascii with blank") << QString::fromUtf8("Vertrieb Łódź") << false;
    // The three bytes are the UTF-8 form of U+FF0F, which looks like a slash but is not on the
    // list. The literal is split because the following b would otherwise be read as part of the
    // hex escape.
    QTest::newRow("full-width solidus") << QString::fromUtf8("a\xef\xbc\x8f" "b") << false;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("backslash") << "DOMAIN\\user" << true;
    // This row and the next two cover a forbidden character in last place and one that is the
    // whole name. A search that stopped one character early would miss them.
    QTest::newRow("quotation mark at the end") << "name\"" << true;
    QTest::newRow("single semicolon") << ";" << true;
    QTest::newRow("asterisk") << "*" << true;
    QTest::newRow("at") << "user@example.org" << true;
    QTest::newRow("colon") << "a:b" << true;
    QTest::newRow("equals") << "a=b" << true;
    QTest::newRow("brackets") << "[admins]" << true;
    QTest::newRow("question mark") << "who?" << true;
    QTest::newRow("vertical line") << "a|b" << true;
    QTest::newRow("less-than") << "<a" << true;
    QTest::newRow("plus") << "a+b" << true;
    QTest::newRow("greater-than") << "a>" << true;
}

void TestUserManagement::names()
{
    QFETCH(QString, name);
    QFETCH(bool, invalid);
    QCOMPARE(containsInvalidAccountNameChar(name), invalid);
}

void TestUserManagement::sampleRoundTrip()
{
    const wire::QVUserDatabase database = sampleDatabase();

    const QQVDomainPtr domain = QQVDomain::fromThrift(database.domain);
    QCOMPARE(domain->netBiosName(), QStringLiteral("QUORVANE"));
    QCOMPARE(domain->dnsName(), QStringLiteral("quorvane.example"));
    QVERIFY(!domain->resetAllData());
    QVERIFY(!domain->isIncomplete());
    QVERIFY(overTheWire(QQVDomain::toThrift(domain)) == database.domain);

    const QList<QQVUserPtr> users = QQVUser::fromThriftList(database.users);
    QCOMPARE(users.size(), 3);
    QCOMPARE(users.at(0)->name(), QStringLiteral("anna"));
    QCOMPARE(users.at(0)->description(), QString::fromUtf8("Anna Kowalska, Vertrieb Łódź"));
    QCOMPARE(users.at(1)->name(), QString::fromUtf8("müller"));
    // The conversion keeps the order of the records, which the checks by position and the loop
    // below rely on.
    QCOMPARE(users.at(2)->uid(), 1003);
    QVERIFY(users.at(2)->disabled());
    QVERIFY(!users.at(0)->passwordSet());

    // Users come back whole, except the group list, which is never sent (the
    // first sample user has one, the last has none).
    QVERIFY(database.users[0].__isset.groups);
    QVERIFY(!database.users[2].__isset.groups);
    const std::vector<wire::QVUser> usersBack = QQVUser::toThriftList(users);
    // The loop indexes the sample records by the position in usersBack, so the sizes must agree
    // first.
    QCOMPARE(usersBack.size(), database.users.size());
    for (std::size_t i = 0; i < usersBack.size(); ++i) {
        const wire::QVUser received = overTheWire(usersBack[i]);
        QVERIFY(!received.__isset.groups);
        wire::QVUser expected = database.users[i];
        // Both the list and its flag are cleared, so the expected record looks like one that never
        // had groups.
        expected.groups.clear();
        expected.__isset.groups = false;
        // The user's name goes into the failure message, since the loop would otherwise not tell
        // which record differed.
        QVERIFY2(received == expected, expected.name.c_str());
    }

    const QList<QQVGroupPtr> groups = QQVGroup::fromThriftList(database.groups);
    QCOMPARE(groups.size(), 3);
    // Members are held as a set, so this comparison ignores the order on the wire. The loop below
    // compares the stored order, because the wire record keeps a list.
    QCOMPARE(groups.at(1)->groupUsers(), (std::set<QString>{"anna", "gast", QString::fromUtf8("müller")}));
    QCOMPARE(groups.at(2)->name(), QString::fromUtf8("Vertrieb Łódź"));
    const std::vector<wire::QVGroup> groupsBack = QQVGroup::toThriftList(groups);
    QCOMPARE(groupsBack.size(), database.groups.size());
    for (std::size_t i = 0; i < groupsBack.size(); ++i)
        QVERIFY2(overTheWire(groupsBack[i]) == database.groups[i], database.groups[i].name.c_str());

    // Empty lists must convert to empty lists in either direction.
    QVERIFY(QQVUser::fromThriftList({}).isEmpty());
    QVERIFY(QQVGroup::toThriftList({}).empty());
}

void TestUserManagement::userPassword()
{
    // A password the record does not mark as set is not taken.
    wire::QVUser record;
    record.__set_uid(7);
    record.__set_name("u");
    record.__set_password("stale");
    record.__set_passwordSet(false);
    const QQVUserPtr user = QQVUser::fromThrift(overTheWire(record));
    QVERIFY(user->password().isEmpty());
    QVERIFY(!user->passwordSet());
    wire::QVUser sent = overTheWire(QQVUser::toThrift(user));
    QCOMPARE(sent.password, std::string());
    QVERIFY(!sent.passwordSet);

    record.__set_passwordSet(true);
    record.__set_password("Kennwort-1");
    QCOMPARE(QQVUser::fromThrift(record)->password(), QStringLiteral("Kennwort-1"));

    // A password set in the console travels with its mark, which stays set.
    user->setPassword(QString::fromUtf8("Schlüssel-9"));
    // The mark says that a password was given, not that it has any text. An empty password
    // therefore keeps it raised, and clearing a password can be told from never touching it.
    user->setPassword(QString());
    QVERIFY(user->passwordSet());
    user->setPassword(QString::fromUtf8("Schlüssel-9"));
    sent = overTheWire(QQVUser::toThrift(user));
    // The password travels as UTF-8, in which the ü takes the two bytes c3 bc.
    QCOMPARE(sent.password, std::string("Schl\xc3\xbcssel-9"));
    QVERIFY(sent.passwordSet);
}

void TestUserManagement::groupMembersFromRecord()
{
    wire::QVGroup record;
    record.__set_gid(5);
    // One name is repeated and the order is not sorted, so the four stored entries become a set of
    // three. Writing that set back directly would lose both the repetition and the order.
    record.__set_groupUsers({"zoe", "Bert", "anna", "zoe"});
    const QQVGroupPtr group = QQVGroup::fromThrift(record);
    QCOMPARE(group->groupUsers().size(), std::size_t(3));

    // Untouched, written back as the server stored them, order and
    // repetition kept.
    QCOMPARE(overTheWire(QQVGroup::toThrift(group)).groupUsers, record.groupUsers);
    // Once the members change, once each, in ascending order (upper case first).
    group->addGroupUser(QStringLiteral("carl"));
    QCOMPARE(overTheWire(QQVGroup::toThrift(group)).groupUsers,
             (std::vector<std::string>{"Bert", "anna", "carl", "zoe"}));
    // Back to the stored members: the stored list again.
    group->removeGroupUser(QStringLiteral("carl"));
    // Whether the members changed is judged by comparing contents, not by whether an edit took
    // place. Adding and removing carl leaves Bert, anna and zoe, the same set as stored, so the
    // four-entry list is written again.
    QCOMPARE(overTheWire(QQVGroup::toThrift(group)).groupUsers, record.groupUsers);
}

void TestUserManagement::membership()
{
    const QQVGroupPtr group = groupWith({"anna"}, 1700000000);
    QQVUserPtr bert(new QQVUser);
    bert->setName("bert");

    // None of these three calls alters the membership: anna is already in, and neither nobody nor
    // bert is. The marker must keep its value, and it starts above 0 so that a reset would show.
    group->addGroupUser(QStringLiteral("anna"));
    group->removeGroupUser(QStringLiteral("nobody"));
    group->removeGroupUser(bert);
    QCOMPARE(group->lastUpdated(), qint64(1700000000));
    QCOMPARE(group->groupUsers(), std::set<QString>{"anna"});

    // The overload taking a user stores that user's name, so the set gains the text bert. A real
    // change sets the marker to 0.
    group->addGroupUser(bert);
    QCOMPARE(group->lastUpdated(), qint64(0));
    QCOMPARE(group->groupUsers(), (std::set<QString>{"anna", "bert"}));

    // The marker is raised again first; otherwise a 0 left from the addition would look like a
    // reset by the removal.
    group->setLastUpdated(1700000001);
    group->removeGroupUser(QStringLiteral("anna"));
    QCOMPARE(group->lastUpdated(), qint64(0));
    QCOMPARE(group->groupUsers(), std::set<QString>{"bert"});

    // Replacing the members leaves the marker alone.
    group->setLastUpdated(1700000002);
    // Unlike adding or removing a single name, replacing the whole set does not reset the marker.
    // Code that relies on 0 to show a change has to set it itself after this call.
    group->setGroupUsers({"x"});
    QCOMPARE(group->lastUpdated(), qint64(1700000002));
}

void TestUserManagement::equality()
{
    QQVDomain domain;
    domain.setNetBiosName("Q");
    // A NetBIOS name alone does not make a domain complete; the sample domain, which has a DNS
    // name as well, counts as complete.
    QVERIFY(domain.isIncomplete());
    QQVDomain reset(domain);
    QVERIFY(reset == domain);
    reset.setResetAllData(true);
    // The request to reset all data takes part in equality, so a domain that differs only in it
    // counts as changed.
    QVERIFY(reset != domain);

    const QQVGroupPtr one = groupWith({}, 0);
    const QQVGroupPtr two = groupWith({}, 0);
    // The names go in as a, b on one side and b, a on the other. Both groups start at marker 0 and
    // adding sets 0 again, so only the members could make them differ, and their order must not.
    one->addGroupUser(QStringLiteral("a"));
    one->addGroupUser(QStringLiteral("b"));
    two->addGroupUser(QStringLiteral("b"));
    two->addGroupUser(QStringLiteral("a"));
    QVERIFY(*one == *two);
    two->addGroupUser(QStringLiteral("c"));
    QVERIFY(*one != *two);

    QQVUser user;
    user.setName("u");
    QQVUser other(user);
    QVERIFY(other == user);
    other.setPassword(QString());
    QVERIFY(other != user); // only the mark differs
    QQVUser disabled(user);
    disabled.setDisabled(true);
    QVERIFY(disabled != user);
}

void TestUserManagement::models()
{
    const wire::QVUserDatabase database = sampleDatabase();
    const QList<QQVUserPtr> users = QQVUser::fromThriftList(database.users);
    const QList<QQVGroupPtr> groups = QQVGroup::fromThriftList(database.groups);

    // The two models get different pixel ratios, so an icon drawn at a fixed ratio would fail for
    // one of them.
    QQVUserModel userModel(users, nullptr, 2.0);
    // The tester listens to the model's signals and reports inconsistent answers as test failures.
    // It is declared after the model, so it is destroyed first.
    QAbstractItemModelTester userTester(&userModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QQVGroupModel groupModel(groups, nullptr, 1.0);
    QAbstractItemModelTester groupTester(&groupModel, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(userModel.rowCount(), 3);
    QCOMPARE(userModel.columnCount(), 3);
    // The first column carries only the icon and its text is empty.
    QCOMPARE(userModel.index(0, 0).data().toString(), QString());
    QCOMPARE(userModel.index(1, 1).data().toString(), QString::fromUtf8("müller"));
    QCOMPARE(userModel.index(1, 2).data().toString(), QString::fromUtf8("Jürgen Müller"));
    // Comparing shared pointers compares addresses, so the role must hand out the very object from
    // the list, not an equal copy.
    QCOMPARE(userModel.index(1, 2).data(QQVUserModel::EntryRole).value<QQVUserPtr>(), users.at(1));
    QCOMPARE(userModel.index(1, 0).data(QQVUserModel::UidRole), QVariant::fromValue(quint32(1002)));
    // The marker is compared as an unsigned 64-bit number; this cast would turn a lastUpdated of
    // -1 into 18446744073709551615.
    QCOMPARE(userModel.index(1, 0).data(QQVUserModel::MarkerRole),
             QVariant::fromValue(quint64(database.users[1].lastUpdated)));
    QCOMPARE(groupModel.index(2, 1).data().toString(), QString::fromUtf8("Vertrieb Łódź"));
    QCOMPARE(groupModel.index(2, 0).data(QQVGroupModel::EntryRole).value<QQVGroupPtr>(), groups.at(2));
    // A role the group model does not serve must give an invalid variant rather than some default.
    QVERIFY(!groupModel.index(2, 0).data(Qt::UserRole + 2).isValid());
    QVERIFY(!userModel.index(0, 1).data(Qt::DecorationRole).isValid());
    QVERIFY(!userModel.index(0, 0).data(Qt::ToolTipRole).isValid());

    // Icons: the disabled user has its own; the user model draws at ratio 2.
    const QPixmap enabledIcon = userModel.index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(enabledIcon.devicePixelRatio(), 2.0);
    QCOMPARE(enabledIcon.toImage(), scaledIcon(":/icons/MgmtUser", 2.0));
    QCOMPARE(userModel.index(2, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             scaledIcon(":/icons/MgmtUserDisabled", 2.0));
    QCOMPARE(groupModel.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             scaledIcon(":/icons/MgmtUserGroup", 1.0));
    // Each icon is drawn once: every row and every paint gets the same
    // pixmap, not a new scaled copy (which would fill the pixmap cache).
    auto iconKey = [](const QAbstractItemModel& model, int row) {
        // Copies of a QPixmap share their data and keep the same cache key, while a newly scaled
        // one gets a new key. Equal keys therefore show that the icon was reused.
        return model.index(row, 0).data(Qt::DecorationRole).value<QPixmap>().cacheKey();
    };
    QCOMPARE(iconKey(userModel, 1), iconKey(userModel, 0));
    QCOMPARE(iconKey(userModel, 0), iconKey(userModel, 0));
    QCOMPARE(iconKey(userModel, 2), iconKey(userModel, 2));
    // The disabled user in row 2 needs a pixmap of its own, so a single cached icon for the whole
    // model would fail here.
    QVERIFY(iconKey(userModel, 2) != iconKey(userModel, 0));
    QCOMPARE(iconKey(groupModel, 2), iconKey(groupModel, 0));

    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&userModel), static_cast<QAbstractItemModel*>(&groupModel)}) {
        // The icon column has an empty title, whereas a column past the end or a vertical header
        // gives no value at all.
        QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant(QString()));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
        QVERIFY(!model->headerData(3, Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(1, Qt::Vertical).isValid());
    }

    // A model built without arguments starts with no rows and ratio 1.0, and setList() fills it
    // later.
    QQVUserModel emptyUsers;
    QCOMPARE(emptyUsers.rowCount(), 0);
    QCOMPARE(emptyUsers.devicePixelRatio(), 1.0);
    emptyUsers.setList(users);
    QCOMPARE(emptyUsers.rowCount(), 3);
}

void TestUserManagement::proxiesHideDeletedRows()
{
    const wire::QVUserDatabase database = sampleDatabase();
    const QList<QQVUserPtr> users = QQVUser::fromThriftList(database.users);
    const QList<QQVGroupPtr> groups = QQVGroup::fromThriftList(database.groups);

    QQVUserModel userModel(users, nullptr, 1.0);
    QQVUserFilterProxyModel userProxy;
    userProxy.setSourceModel(&userModel);
    QQVGroupModel groupModel(groups, nullptr, 1.0);
    QQVGroupFilterProxyModel groupProxy;
    groupProxy.setSourceModel(&groupModel);

    // The rows are changed through the shared objects, which the model cannot notice by itself;
    // refresh() makes the proxy look at them again. Only -1 hides a row, while 0 keeps it visible.
    users.at(0)->setLastUpdated(-1);
    users.at(1)->setLastUpdated(0);
    userModel.refresh();
    // Hiding happens in the proxy alone. The model still has three rows and the proxy two, so
    // source row 1 becomes proxy row 0.
    QCOMPARE(userModel.rowCount(), 3);
    QCOMPARE(userProxy.rowCount(), 2);
    QCOMPARE(userProxy.index(0, 1).data().toString(), QString::fromUtf8("müller"));

    groups.at(2)->setLastUpdated(-1);
    groupModel.refresh();
    QCOMPARE(groupModel.rowCount(), 3);
    QCOMPARE(groupProxy.rowCount(), 2);

    // The deleted user still goes to the server.
    QCOMPARE(QQVUser::toThriftList(users).front().lastUpdated, int64_t(-1));
}

// The pages look the row objects up under these names.
void TestUserManagement::metaTypeNames()
{
    // The registered name is the full template form, not the alias. Renaming the class or moving
    // it to another namespace changes this text and breaks lookups by name.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QQVUserPtr>()), "QSharedPointer<veltrano::user::management::QQVUser>");
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QQVGroupPtr>()), "QSharedPointer<veltrano::user::management::QQVGroup>");
}

// The icon checks use QPixmap, which needs a GUI application object. QTEST_MAIN creates one when
// the target links Qt Gui or Qt Widgets.
QTEST_MAIN(TestUserManagement)
#include "tst_usermanagement.moc"
