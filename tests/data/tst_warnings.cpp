// Certificate information, warnings and errors: the list model and the
// delegate that draws its rows.

#include "server/QCertificateInfo.h"
#include "server/QWarningError.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTest>

using namespace veltrano::data;

namespace {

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
    void delegate_data();
    void delegate();
};

void TestWarnings::certificateInfo()
{
    const QCertificateInfo failed(1);
    QCOMPARE(failed.error(), 1);
    QCOMPARE(failed.version(), 0);
    QCOMPARE(failed.serialNumber(), 0);
    QVERIFY(failed.issuerName().isEmpty() && failed.certHostName().isEmpty() && failed.expireDate().isEmpty());

    veltrano::thrift::common::CertInfo r;
    r.__set_error(0);
    r.__set_version(3);
    r.__set_serialNumber(77);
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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("No certificate"));
    QCOMPARE(model.index(1).data(QWarningErrorModel::TypeRole), QVariant(3));
    QCOMPARE(model.index(1).data(QWarningErrorModel::WarningRole).value<QWarningErrorPtr>(), error);
    QCOMPARE(model.index(1).data(QWarningErrorModel::SettingsTargetRole), QVariant::fromValue(quint32(30)));
    QCOMPARE(model.index(0).data(258).value<veltrano::gui::MainWindowRoute>(), veltrano::gui::ServerSettings);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QWarningErrorPtr>()), "QSharedPointer<veltrano::data::QWarningError>");
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());

    // Out of range: nothing, rather than reading past the list.
    QWarningErrorModel other({warning(1, "a", 10), warning(1, "b", 10), warning(1, "c", 10)}, nullptr);
    QVERIFY(!model.data(other.index(2)).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    model.setList({});
    QCOMPARE(model.rowCount(), 0);
}

void TestWarnings::delegate_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("icon");
    QTest::newRow("warning") << 2 << int(QStyle::State_None) << QColor("#102030") << true;
    QTest::newRow("error, selected") << 3 << int(QStyle::State_Selected) << QColor("#405060") << true;
    QTest::newRow("information, hovered") << 1 << int(QStyle::State_MouseOver) << QColor("#708090") << true;
    QTest::newRow("no type") << 0 << int(QStyle::State_None) << QColor("#102030") << false;
}

void TestWarnings::delegate()
{
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(QColor, background);
    QFETCH(bool, icon);

    QWarningErrorModel model({warning(static_cast<quint8>(type), QStringLiteral("WWWW"), 10)}, nullptr);
    QWarningErrorModelCustomDelegate delegate;

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 40);
    option.state = QStyle::State(state);
    option.palette.setColor(QPalette::Base, QColor("#102030"));
    option.palette.setColor(QPalette::ToolTipBase, QColor("#405060"));
    option.palette.setColor(QPalette::Midlight, QColor("#708090"));

    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0));
    }
    // The row is filled with the chosen colour, the label behind the text too.
    QCOMPARE(image.pixelColor(2, 2), background);
    QCOMPARE(image.pixelColor(299, 39), background);
    QCOMPARE(image.pixelColor(200, 20), background);

    // The 19-pixel icon sits at x 5..23, vertically centred.
    bool iconDrawn = false;
    for (int x = 5; x < 24 && !iconDrawn; ++x) {
        for (int y = 11; y < 30; ++y) {
            if (image.pixelColor(x, y) != background) {
                iconDrawn = true;
                break;
            }
        }
    }
    QCOMPARE(iconDrawn, icon);

    // The text starts 35 pixels in, with or without an icon.
    const auto columnIsBackground = [&](int x) {
        for (int y = 0; y < 40; ++y) {
            if (image.pixelColor(x, y) != background)
                return false;
        }
        return true;
    };
    for (int x = 24; x < 35; ++x)
        QVERIFY(columnIsBackground(x));
    bool textDrawn = false;
    for (int x = 35; x < 120 && !textDrawn; ++x)
        textDrawn = !columnIsBackground(x);
    QVERIFY(textDrawn);
}

QTEST_MAIN(TestWarnings)
#include "tst_warnings.moc"
