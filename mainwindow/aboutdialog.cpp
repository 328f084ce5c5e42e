/*
 * Fills the about box with version, build and date, and routes clicks on its links. The licensing
 * link carries a tag instead of an address, which onLinkActivated recognises.
 */
#include "aboutdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "QDataDisplay.h"
#include "noticesviewer.h"
#include "programversion.h"
#include "ui_aboutdialog.h"
#include "dialogflags.h"

#include <QDesktopServices>
#include <QUrl>

namespace veltrano::gui {

namespace {

// The compiler's date and time of this file, as "Mmm dd yyyy hh:mm:ss".
const char kCompileDateTime[] = __DATE__ " " __TIME__;

} // namespace

// A build identifier defined at compile time takes precedence and must be a string literal;
// otherwise one is computed by hashing.
QString programBuildIdentifier()
{
#ifdef QUORVANE_BUILD_ID
    return QStringLiteral(QUORVANE_BUILD_ID);
#else
    // FNV-1a over version and build time: the same build always shows the
    // same identifier, another build another one.
    const QByteArray seed = programVersion().toLatin1() + ' ' + QByteArray(kCompileDateTime);
    quint32 hash = 2166136261u;
    for (const char c : seed) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // flip the upper 24 bits too.
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    // Pads with zeros to eight digits: a hash of 0x1a2b3 gives 0001a2b3.
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
#endif
}

const char* const AboutDialog::LicenseLink = "veltrano_license_tag";

AboutDialog::AboutDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::About>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    // The arg call binds to the last tr text alone, so a percent sign in the version is not taken
    // for a placeholder.
    m_ui->m_aboutLabelSelectable->setText(
        tr("<br><b>Quorvane</b><hr><i>Version:</i>&nbsp;&nbsp;") + programVersion() + tr(" (Build ")
        + programBuildIdentifier()
        + tr(")<br><i>Date:</i>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;%1<br><hr><i>Qt:</i>"
             "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;%2<br>")
              .arg(veltrano::data::formatDateTime(veltrano::kmqquorvane::AppContextQuorvaneAdmin::buildDateTime()), QString::fromLatin1(qVersion())));
    m_ui->m_aboutLabelSelectable->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ui->m_aboutLabel->setText(
        QStringLiteral("Copyright &copy; Veltrano. All rights reserved.<br>"
                       "<a href='https://www.veltrano.com'>www.veltrano.com</a><br>"
                       "<a href='%1'>Licensing Information</a><br>")
            .arg(QLatin1String(LicenseLink)));
    m_ui->m_aboutLabel->setTextFormat(Qt::RichText);
    // If the label opened links itself, it would not emit linkActivated, and the licensing tag
    // would go to the desktop instead of onLinkActivated.
    m_ui->m_aboutLabel->setOpenExternalLinks(false);
    m_ui->m_aboutLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    QObject::connect(m_ui->m_closePushButton, &QPushButton::clicked, this, &QDialog::close);
    QObject::connect(m_ui->m_aboutLabel, &QLabel::linkActivated, this, &AboutDialog::onLinkActivated);
}

// Defined here because the unique_ptr needs the complete Ui::About to delete it, and the header
// only declares that type.
AboutDialog::~AboutDialog() = default;

void AboutDialog::onLinkActivated(const QString& link)
{
    if (link == QLatin1String(LicenseLink)) {
        LicenseViewDialog viewer(this);
        viewer.exec();
        return;
    }
    QDesktopServices::openUrl(QUrl(link));
}

} // namespace veltrano::gui
