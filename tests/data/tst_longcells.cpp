// Every list model of the console with a record whose every text field holds
// a text of a million characters, as a server may send it: each cell's shown
// text and tool tip stays within the cell bound, so that no view lays out or
// measures megabytes on a paint, and the start of the text is what shows.

#include "QDataDisplay.h"

#include "authenticator/QAuthenticatorModels.h"
#include "gateway/QPolicyModels.h"
#include "security/QACMELog.h"
#include "security/QLogonHoursModel.h"
#include "security/QSecurityListModels.h"
#include "server/QReverseProxyModel.h"
#include "server/QWOLDataModels.h"
#include "server/QWarningError.h"
#include "webaccess/QAllowListDataModel.h"
#include "webaccess/QResourceDataModel.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QStandardSettingsDataModel.h"
#include "webaccess/QVLWSAgentDataModel.h"
#include "webclient/QCustomIntegrationToken.h"

#include "authenticator_types.h"
#include "common_types.h"
#include "main_types.h"
#include "security_types.h"
#include "webaccess_types.h"
#include "webclient_types.h"

#include "longtexts.h"

#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace veltrano::data;

namespace {

// Counts characters after decoding, not bytes: connectionCellsAreBounded expects a QString of
// exactly this size. The std::string is longer, as each ü takes two bytes in UTF-8.
constexpr int kLength = 1000 * 1000;

const std::string& longText()
{
    // Built on the first call and kept for the whole run, so the table rows share one source text
    // instead of generating a million characters each.
    static const std::string text = longtexts::text(kLength);
    return text;
}

// The record with the long text in every text field; a list field gets one
// entry first so that it carries the text too.
template <typename Record>
Record longRecord(Record record = Record())
{
    return longtexts::withText(record, longText());
}

} // namespace

// The table-driven test covers the models, one row each; the other two tests call the shared cell
// functions directly, where exact lengths can be checked.
class LongCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCellIsBounded_data();
    void everyCellIsBounded();
    void joinedListsAreBoundedWithoutJoiningThemWhole();
    void connectionCellsAreBounded();
};

using MakeModel = std::function<std::unique_ptr<QAbstractItemModel>()>;
// Lets a QVariant hold the function, which addColumn and QFETCH rely on. It has to stand outside
// any namespace and before the first use of the type.
Q_DECLARE_METATYPE(MakeModel)

void LongCellsTest::everyCellIsBounded_data()
{
    namespace wa = veltrano::thrift::rdwebaccess;
    namespace sec = veltrano::thrift::security;
    namespace auth = veltrano::thrift::rdauthenticator;
    // Each row holds a function and not a model: test data has to be copyable, which a unique_ptr
    // is not. It also means that a model and its megabytes exist only while its own row runs.
    QTest::addColumn<MakeModel>("make");
    // A text field the model shows whole up to the bound, for a model whose
    // cells are not all texts of the record.
    QTest::newRow("resources") << MakeModel([] {
        wa::Resource record;
        // Thrift's setter also marks an optional field as present, which a plain assignment would
        // not do.
        record.__set_accessControl({"a", "b"});
        return std::make_unique<rdwebaccess::QResourceDataModel>(
            QList<rdwebaccess::QResourceDataPtr>{rdwebaccess::QResourceData::fromThrift(longRecord(record))}, nullptr);
    });
    // With no record passed in there is nothing to deduce the type from, so longRecord has to be
    // told it. It then starts from a default record.
    QTest::newRow("terminal servers") << MakeModel([] {
        return std::make_unique<rdwebaccess::QTerminalServerDataModel>(
            QList<rdwebaccess::QTerminalServerDataPtr>{rdwebaccess::QTerminalServerData::fromThrift(longRecord<wa::TerminalServer>())},
            nullptr);
    });
    QTest::newRow("gateway servers") << MakeModel([] {
        return std::make_unique<rdwebaccess::QGatewayServerDataModel>(
            QList<rdwebaccess::QGatewayServerDataPtr>{rdwebaccess::QGatewayServerData::fromThrift(longRecord<wa::GatewayServer>())},
            nullptr);
    });
    QTest::newRow("standard settings") << MakeModel([] {
        wa::StdSettings record;
        record.__set_type(1);
        return std::make_unique<rdwebaccess::QStandardSettingsDataModel>(
            QList<rdwebaccess::QStandardSettingsDataPtr>{rdwebaccess::QStandardSettingsData::fromThrift(longRecord(record))},
            nullptr);
    });
    QTest::newRow("workstation agents") << MakeModel([] {
        return std::make_unique<rdwebaccess::QVLWSAgentDataModel>(
            QList<rdwebaccess::QVLWSAgentDataPtr>{rdwebaccess::QVLWSAgentData::fromThrift(longRecord<wa::VLWorkStationAgent>())},
            nullptr);
    });
    // Takes a single allow list, where the models above take a QList of records. The items are put
    // in first so that the list has entries to carry the text.
    QTest::newRow("web-access allow list") << MakeModel([] {
        wa::AllowList record;
        record.__set_items({"a", "b"});
        return std::make_unique<rdwebaccess::QAllowListDataModel>(rdwebaccess::QAllowListData::fromThrift(longRecord(record)),
                                                                  nullptr);
    });
    QTest::newRow("client policies") << MakeModel([] {
        // Both group lists get two entries, so a cell that joins either of them has more than one
        // long text to cope with.
        veltrano::thrift::common::ConnectionAuthorizationPolicy record;
        record.__set_userGroupMemebership({"a", "b"});
        record.__set_clientComputerGroupMembership({"a", "b"});
        return std::make_unique<QClientPolicyModel>(QList<QClientPolicyPtr>{QClientPolicy::fromThrift(longRecord(record))},
                                                    nullptr);
    });
    QTest::newRow("server policies") << MakeModel([] {
        veltrano::thrift::common::ResourceAuthorizationPolicy record;
        record.__set_userGroups({"a", "b"});
        record.__set_computerIps({"a", "b"});
        return std::make_unique<QServerPolicyModel>(QList<QServerPolicyPtr>{QServerPolicy::fromThrift(longRecord(record))},
                                                    nullptr);
    });
    // The using directive applies to this lambda only. The Thrift record is still written with its
    // full namespace, because both sides have a namespace called rdwebclient.
    QTest::newRow("tokens") << MakeModel([] {
        using namespace rdwebclient;
        return std::make_unique<QCustomIntegrationTokenModel>(
            QList<QCustomIntegrationTokenPtr>{
                QCustomIntegrationToken::fromThrift(longRecord<veltrano::thrift::rdwebclient::CustomIntegrationToken>())},
            nullptr);
    });
    QTest::newRow("ACME log") << MakeModel([] {
        return std::make_unique<security::QACMELogModel>(
            QList<security::QACMELogEntryPtr>{security::QACMELogEntry::fromThrift(longRecord<sec::ACMELogEntry>())}, nullptr);
    });
    // The text can be expected in the name column only; the restriction column answers with a
    // short word for the type.
    QTest::newRow("logon hours") << MakeModel([] {
        return std::make_unique<security::QLogonHoursModel>(
            QList<security::QLogonHoursPtr>{security::QLogonHours::fromThrift(longRecord<sec::LogonHours>())}, nullptr);
    });
    QTest::newRow("deny list") << MakeModel([] {
        return std::make_unique<security::QIPorRangeEntryDenyModel>(
            QList<security::QIPorRangeEntryPtr>{security::QIPorRangeEntry::fromThrift(longRecord<sec::IpOrRangeEntry>())},
            nullptr);
    });
    // Same entry type as the deny list but a model class of its own, so it needs its own row.
    QTest::newRow("security allow list") << MakeModel([] {
        return std::make_unique<security::QIPorRangeEntryAllowModel>(
            QList<security::QIPorRangeEntryPtr>{security::QIPorRangeEntry::fromThrift(longRecord<sec::IpOrRangeEntry>())},
            nullptr);
    });
    QTest::newRow("blocked clients") << MakeModel([] {
        return std::make_unique<security::QBFPEntryModel>(
            QList<security::QBFPEntryPtr>{security::QBFPEntry::fromThrift(longRecord<sec::BFPEntry>())}, nullptr);
    });
    // The second list, of users with a temporary exemption, stays empty, so the long text comes
    // from the user record alone.
    QTest::newRow("two-factor users") << MakeModel([] {
        return std::make_unique<rdauthenticator::QAuthenticatorUserDataModel>(
            QList<rdauthenticator::QAuthenticatorUserPtr>{
                rdauthenticator::QAuthenticatorUser::fromThrift(longRecord<auth::AuthenticatorUser>())},
            QList<rdauthenticator::QTemporaryDisabled2FAForUserPtr>(), nullptr);
    });
    QTest::newRow("authenticators") << MakeModel([] {
        return std::make_unique<rdauthenticator::QAuthenticatorRegistrationModel>(
            QList<rdauthenticator::QAuthenticatorRegistrationPtr>{
                rdauthenticator::QAuthenticatorRegistration::fromThrift(longRecord<auth::AuthenticatorRegistration>())},
            nullptr);
    });
    QTest::newRow("Wake-on-LAN entries") << MakeModel([] {
        return std::make_unique<QWOLEntryDataModel>(
            QList<QWOLEntryPtr>{QWOLEntry::fromThrift(longRecord<veltrano::thrift::WOLEntry>())}, nullptr);
    });
    QTest::newRow("Wake-on-LAN proxies") << MakeModel([] {
        return std::make_unique<QWOLProxyDataModel>(
            QList<QWOLProxyPtr>{QWOLProxy::fromThrift(longRecord<veltrano::thrift::WOLProxy>())}, nullptr);
    });
    // A warning is filled through its own setter and not from a Thrift record, so the text is
    // converted to a QString here.
    QTest::newRow("warnings") << MakeModel([] {
        auto warning = QSharedPointer<QWarningError>::create();
        warning->setText(QString::fromStdString(longText()));
        return std::make_unique<QWarningErrorModel>(QList<QWarningErrorPtr>{warning}, nullptr);
    });
    // This model is created empty and takes its rows afterwards through setStringList.
    QTest::newRow("reverse proxies") << MakeModel([] {
        auto model = std::make_unique<QReverseProxyModel>();
        model->setStringList({QString::fromStdString(longText())});
        return model;
    });
}

void LongCellsTest::everyCellIsBounded()
{
    QFETCH(MakeModel, make);
    // The unique_ptr frees the model on early exits too: a failing QVERIFY returns from the
    // function at once.
    const std::unique_ptr<QAbstractItemModel> model = make();
    // Without a row the loops below would not run and the bound would go unchecked.
    QVERIFY(model->rowCount() > 0);
    // Set once any cell shows part of the generated text. A model that cut its texts down to
    // nothing would keep within the bound but fail on this.
    bool anyText = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                const QVariant value = model->index(row, column).data(role);
                // Skips cells without a text of their own, such as a missing tool tip. The type is
                // checked first because toString would turn a number into a text as well.
                if (value.userType() != QMetaType::QString)
                    continue;
                const QString text = value.toString();
                // The 100 characters on top leave room for words a model adds around the cut text;
                // shownInCell itself goes only one over the bound.
                QVERIFY2(text.size() <= kLongestCellText + 100,
                         qPrintable(QStringLiteral("column %1, role %2: %3 characters").arg(column).arg(role).arg(text.size())));
                anyText = anyText || text.contains(QStringLiteral("Eintrag für"));
            }
        }
    }
    // The cells show the start of the server's text.
    QVERIFY(anyText);
}

// A list of many long names shows its start; the cell never joins them all.
void LongCellsTest::joinedListsAreBoundedWithoutJoiningThemWhole()
{
    const QString name = QString::fromStdString(longText());
    // Cheap despite its size: QString shares its data, so the 200 entries point to one buffer of
    // about 2 MB. Joined in full they would need some 400 MB.
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names << name;
    const QString shown = shownInCell(names, QStringLiteral(";"));
    // The bound plus a single character after the cut.
    QCOMPARE(shown.size(), kLongestCellText + 1);
    // The first name alone is longer than the bound, so the cell holds only its start and no
    // separator.
    QVERIFY(name.startsWith(shown.left(kLongestCellText)));
    // A list that fits is joined unchanged, with the separator between entries only and nothing
    // appended.
    QCOMPARE(shownInCell({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral(";")), QStringLiteral("a;b"));
    QCOMPARE(shownInCell(QStringList(), QStringLiteral(";")), QString());
}

// The connection tables' shown name and address are bounded; what they sort
// by stays the whole text.
void LongCellsTest::connectionCellsAreBounded()
{
    const QString text = QString::fromStdString(longText());
    // These two columns show the two texts passed in. Both arguments are the same text, so one
    // expectation serves either column.
    for (const int column : {1, 2}) {
        const QString shown = connectionCell(column, Qt::DisplayRole, 7, text, text, QString(), 0, 0, 0).toString();
        QVERIFY(shown.size() <= kLongestCellText + 1);
        QVERIFY(text.startsWith(shown.left(kLongestCellText)));
        // The same call with only the role changed. If the sort key were cut too, two names that
        // differ only after the first kLongestCellText characters would compare as equal and their
        // order would be arbitrary.
        QCOMPARE(connectionCell(column, ConnectionSortRole, 7, text, text, QString(), 0, 0, 0).toString().size(), kLength);
    }
}

// Starts a GUI application, which models that hand out pixmaps, such as the logon-hours one,
// depend on.
QTEST_MAIN(LongCellsTest)
#include "tst_longcells.moc"
