// Certificate information, warnings and errors and their list model.

#include "server/QCertificateInfo.h"
#include "common_types.h"
#include "server/QWarningError.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace veltrano::data;

namespace {

// Builds one list entry from the three values the model test reads back. The target is a plain
// qint32, so callers can pass a route enumerator or a bare number such as 10.
QWarningErrorPtr warning(quint8 type, const QString& text, qint32 target)
{
    QWarningErrorPtr w(new QWarningError());
    w->setType(type);
    w->setText(text);
    w->setSettingsTarget(target);
    return w;
}

} // namespace

class TestWarnings : public QObject {
    Q_OBJECT

private slots:
    void certificateInfo();
    void model();
};

void TestWarnings::certificateInfo()
{
    // Built from an error code alone, the object must still have defined values: both numbers read
    // 0 and the three texts checked here are empty.
    const QCertificateInfo failed(1);
    QCOMPARE(failed.error(), 1);
    QCOMPARE(failed.version(), 0);
    QCOMPARE(failed.serialNumber(), 0);
    QVERIFY(failed.issuerName().isEmpty() && failed.certHostName().isEmpty() && failed.expireDate().isEmpty());

    veltrano::thrift::common::CertInfo r;
    r.__set_error(0);
    r.__set_version(3);
    r.__set_serialNumber(77);
    // The two escaped bytes are the UTF-8 form of Ä. Converting them as Latin-1 would give two
    // characters, and the comparison with the decoded name below would fail.
    r.__set_issuerName("CN=Issuer \xc3\x84");
    r.__set_alogoUsed("sha256WithRSAEncryption");
    r.__set_activationDate("2024-01-01");
    r.__set_expireDate("2025-01-01");
    r.__set_certHostName("host.example");
    const QCertificateInfoPtr info = QCertificateInfo::fromThrift(r);
    QCOMPARE(info->version(), 3);
    QCOMPARE(info->serialNumber(), 77);
    QCOMPARE(info->issuerName(), QString::fromUtf8("CN=Issuer Ä"));
    QCOMPARE(info->alogoUsed(), QStringLiteral("sha256WithRSAEncryption"));
    QCOMPARE(info->activationDate(), QStringLiteral("2024-01-01"));
    QCOMPARE(info->expireDate(), QStringLiteral("2025-01-01"));
    QCOMPARE(info->certHostName(), QStringLiteral("host.example"));
}

void TestWarnings::model()
{
    const QWarningErrorPtr error = warning(QWarningError::Error, "No certificate", veltrano::gui::ServerCertificate);
    QWarningErrorModel model({warning(QWarningError::Warning, "Port", veltrano::gui::ServerSettings), error}, nullptr);
    // The tester stays attached for the rest of the test, so it also watches the reset by setList
    // at the end. Declared after the model, it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("No certificate"));
    QCOMPARE(model.index(1).data(QWarningErrorModel::TypeRole), QVariant(3));
    QCOMPARE(model.index(1).data(QWarningErrorModel::WarningRole).value<QWarningErrorPtr>(), error);
    QCOMPARE(model.index(1).data(QWarningErrorModel::SettingsTargetRole), QVariant::fromValue(quint32(30)));
    // The role is given by number here, so renumbering the model's roles breaks this check even
    // where code using their names still compiles.
    QCOMPARE(model.index(0).data(258).value<veltrano::gui::MainWindowRoute>(), veltrano::gui::ServerSettings);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QWarningErrorPtr>()), "QSharedPointer<veltrano::data::QWarningError>");
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());

    // Out of range: nothing, rather than reading past the list.
    QWarningErrorModel other({warning(1, "a", 10), warning(1, "b", 10), warning(1, "c", 10)}, nullptr);
    // Row 2 is valid in the three-entry model but past the end of this one's two rows. Testing the
    // index for validity alone would not catch it; the row has to be compared with the model's own
    // list.
    QVERIFY(!model.data(other.index(2)).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    model.setList({});
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestWarnings)
#include "tst_warnings.moc"
