// Directory answers on the Qt side: the records made from the wire, the list
// conversions and the user and group table model.

#include "directory/QUserGroupInfo.h"
#include "directory/QUserGroupInfoModel.h"

#include "common_types.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

using namespace veltrano::user;
namespace wire = veltrano::thrift::common;

namespace {

// The description is derived from the name, so "jdoe" gets "about jdoe", the text modelCells
// expects in the second column.
wire::UserGroupInfo wireEntry(bool group, bool disabled, const std::string& name, const std::string& domain)
{
    wire::UserGroupInfo info;
    info.group = group;
    info.userDisabled = disabled;
    info.name = name;
    info.description = "about " + name;
    info.netBiosDomain = domain;
    return info;
}

// Reaches indexes the model itself would never hand out.
class OpenModel : public QUserGroupInfoModel {
public:
    using QUserGroupInfoModel::createIndex;
};

} // namespace

// Each test builds its own records and models, so unlike the context tests these do not depend on
// their order.
class TestDirectoryRecords : public QObject {
    Q_OBJECT

private slots:
    void recordsFromWire();
    void listsKeepOrder();
    void modelCells_data();
    void modelCells();
    void modelBounds();
    void iconScale_data();
    void iconScale();
};

void TestDirectoryRecords::recordsFromWire()
{
    wire::DomainInfo domain;
    domain.localDomain = true;
    domain.netBiosName = "CORP";
    // 12 characters, the NUL and 8 more make 21. The length has to be given, as a string built
    // from the literal alone would already end at the NUL and the test would show nothing.
    domain.dnsName = std::string("corp.example\0trailing", 21); // read up to the NUL
    const QDomainInfo d(domain);
    QVERIFY(d.localDomain());
    QCOMPARE(d.netBiosName(), QStringLiteral("CORP"));
    QCOMPARE(d.dnsName(), QStringLiteral("corp.example"));

    wire::UserGroupInfoResolve resolve;
    resolve.name2resolve = "Müller";
    resolve.nameResolved = "CORP\\mueller";
    // No type has been set yet, and a missing type reads as 0.
    QCOMPARE(QUserGroupInfoResolved(resolve).type(), int8_t(0));
    QCOMPARE(QUserGroupInfoResolved(resolve).name2resolve(), QStringLiteral("Müller"));
    // The generated setter stores the value and raises the matching __isset flag, which a plain
    // assignment does not.
    resolve.__set_type(2);
    QCOMPARE(QUserGroupInfoResolved(resolve).type(), int8_t(2));
    // A type sent without its set flag does not count.
    resolve.type = 5;
    // The 5 is still in the structure, so the 0 expected next can only come from looking at the
    // flag.
    resolve.__isset.type = false;
    QCOMPARE(QUserGroupInfoResolved(resolve).type(), int8_t(0));

    QUserGroupInfo user(wireEntry(false, true, "jdoe", "CORP"));
    QVERIFY(user.isUser() && user.userDisabled());
    // User and group are two views of one state: taking away the one sets the other.
    user.setUser(false);
    QVERIFY(user.group());
}

void TestDirectoryRecords::listsKeepOrder()
{
    QVERIFY(toQUserGroupInfoList({}).isEmpty());
    // The names are given in reverse alphabetical order, so a conversion that sorted them would
    // fail the checks below.
    const auto list = toQUserGroupInfoList({wireEntry(false, false, "b", "D"), wireEntry(true, false, "a", "D")});
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).name(), QStringLiteral("b"));
    QCOMPARE(list.at(1).name(), QStringLiteral("a"));

    const std::vector<std::string> names = toStdNameVector({QStringLiteral("ä"), QStringLiteral("x")});
    // The umlaut becomes two bytes, c3 a4, because the names go out as UTF-8.
    QCOMPARE(names, (std::vector<std::string>{"\xc3\xa4", "x"}));
}

void TestDirectoryRecords::modelCells_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("qualified");

    QTest::newRow("user") << false << false << "CORP" << ":/icons/MgmtUser" << "CORP\\jdoe";
    QTest::newRow("disabled user") << false << true << "CORP" << ":/icons/MgmtUserDisabled" << "CORP\\jdoe";
    // With both flags set the group icon is expected, so the group flag has to be looked at before
    // the disabled one.
    QTest::newRow("group wins over disabled") << true << true << "CORP" << ":/icons/MgmtUserGroup" << "CORP\\jdoe";
    // Without a domain the backslash stays, so the qualified name is "\jdoe" and not "jdoe".
    QTest::newRow("no domain") << false << false << "" << ":/icons/MgmtUser" << "\\jdoe";
}

void TestDirectoryRecords::modelCells()
{
    QFETCH(bool, group);
    QFETCH(bool, disabled);
    QFETCH(QString, domain);
    QFETCH(QString, icon);
    QFETCH(QString, qualified);

    QUserGroupInfoModel model;
    model.setUserGroups({QUserGroupInfo(wireEntry(group, disabled, "jdoe", domain.toStdString()))});

    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("jdoe"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("about jdoe"));
    // The description cell carries the qualified name under the user role, while its display text
    // remains the description.
    QCOMPARE(model.data(model.index(0, 1), Qt::UserRole).toString(), qualified);

    const QPixmap shown = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>();
    QPixmap expected(icon);
    // A pixmap from a missing resource is null. Without this check a missing icon could match an
    // equally empty picture from the model.
    QVERIFY(!expected.isNull());
    // The images are compared pixel by pixel, so the size and the fast scaling mode have to be the
    // same as the model's.
    QCOMPARE(shown.toImage(), expected.scaled(32, 32, Qt::KeepAspectRatio, Qt::FastTransformation).toImage());
    // Only the name column has an icon.
    QVERIFY(!model.data(model.index(0, 1), Qt::DecorationRole).isValid());
}

void TestDirectoryRecords::modelBounds()
{
    // The ordinary index() gives an invalid index for cells outside the table, so data() would
    // never meet a bad row or column. OpenModel makes such indexes directly.
    OpenModel model;
    model.setUserGroups({QUserGroupInfo(wireEntry(false, false, "a", "D"))});

    QCOMPARE(model.columnCount(), 2);
    QVERIFY(!model.data(model.createIndex(1, 0)).isValid());   // one past the end
    QVERIFY(!model.data(model.createIndex(-1, 0)).isValid());
    QVERIFY(!model.data(model.createIndex(0, 2)).isValid());
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsEnabled);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());

    model.setUserGroups({});
    // A new list replaces the old one, and an empty list removes the rows but not the two columns.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
}

void TestDirectoryRecords::iconScale_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("side");
    QTest::newRow("1.0") << 1.0 << 32;
    QTest::newRow("1.5") << 1.5 << 48;
    QTest::newRow("1.25") << 1.25 << 40;
}

void TestDirectoryRecords::iconScale()
{
    QFETCH(double, ratio);
    QFETCH(int, side);
    QUserGroupInfoModel model({QUserGroupInfo(wireEntry(true, false, "g", "D"))}, nullptr, ratio);
    const QPixmap shown = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>();
    // QPixmap gives its width in device pixels, so the enlarged side shows up here directly.
    QCOMPARE(shown.width(), side);
    QCOMPARE(shown.height(), side);
}

QTEST_MAIN(TestDirectoryRecords)
#include "tst_directoryrecords.moc"
