#include "certificatetrustdialog.h"

#include "certificaterendering.h"
#include "dialogflags.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace veltrano {
namespace gui {

namespace {

QSslCertificate firstCertificate(const QByteArray& pem)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

QString sectionHeading(const QString& text)
{
    return QStringLiteral("<p><b>%1</b></p>").arg(text.toHtmlEscaped());
}

} // namespace

CertificateTrustDialog::CertificateTrustDialog(const QSslCertificate& certificate, const QString& host, int port,
                                               const QString& fingerprint, bool changed, QWidget* parent,
                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_fingerprint(fingerprint.trimmed().toLower())
    , m_changed(changed)
    , m_canTrust(false)
    , m_messageLabel(nullptr)
    , m_detailsLabel(nullptr)
    , m_trustButton(nullptr)
    , m_cancelButton(nullptr)
{
    build(certificate, host, port);
}

CertificateTrustDialog::CertificateTrustDialog(const QByteArray& pem, const QString& host, int port,
                                               const QString& fingerprint, bool changed, QWidget* parent,
                                               Qt::WindowFlags flags)
    : CertificateTrustDialog(firstCertificate(pem), host, port, fingerprint, changed, parent, flags)
{
}

bool CertificateTrustDialog::askTrust(const QSslCertificate& certificate, const QString& host, int port,
                                      const QString& fingerprint, bool changed, QWidget* parent)
{
    CertificateTrustDialog dialog(certificate, host, port, fingerprint, changed, parent);
    return dialog.exec() == QDialog::Accepted && dialog.canTrust();
}

bool CertificateTrustDialog::askTrust(const QByteArray& pem, const QString& host, int port,
                                      const QString& fingerprint, bool changed, QWidget* parent)
{
    CertificateTrustDialog dialog(pem, host, port, fingerprint, changed, parent);
    return dialog.exec() == QDialog::Accepted && dialog.canTrust();
}

void CertificateTrustDialog::build(const QSslCertificate& certificate, const QString& host, int port)
{
    setModal(true);
    setWindowFlags(kDialogFlags);
    setWindowTitle(m_changed ? tr("Server certificate changed") : tr("Untrusted server certificate"));

    const QString ownFingerprint = certificateFingerprint(certificate);
    if (m_fingerprint.isEmpty())
        m_fingerprint = ownFingerprint;
    m_canTrust = !certificate.isNull() && m_fingerprint == ownFingerprint;

    const QString server = QStringLiteral("%1:%2").arg(host, QString::number(port)).toHtmlEscaped();
    QString message;
    if (m_changed) {
        message = tr("<p><b>Warning: the certificate of the server %1 differs from the one you trusted "
                     "earlier.</b></p><p>The server may have been given a new certificate, but someone may "
                     "also be intercepting the connection to read your password. Trust the new certificate "
                     "only when you know that it was replaced and its fingerprint matches the one of the "
                     "server.</p>")
                      .arg(server);
    } else {
        message = tr("<p>The certificate of the server %1 is not issued by a trusted authority for this "
                     "name.</p><p>Check its fingerprint with the server's administrator before you trust "
                     "it. Once trusted, this certificate is accepted for this server from now on.</p>")
                      .arg(server);
    }
    if (certificate.isNull())
        message += tr("<p><b>The server sent no readable certificate; it cannot be trusted.</b></p>");
    else if (!m_canTrust)
        message += tr("<p><b>The fingerprint does not belong to this certificate; it cannot be trusted.</b></p>");
    else if (certificate.expiryDate() < QDateTime::currentDateTimeUtc())
        message += tr("<p><b>This certificate has expired.</b></p>");
    else if (certificate.effectiveDate() > QDateTime::currentDateTimeUtc())
        message += tr("<p><b>This certificate is not valid yet.</b></p>");

    auto* icon = new QLabel(this);
    const QStyle::StandardPixmap iconKind =
        m_changed ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style()->standardIcon(iconKind).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_messageLabel = new QLabel(message, this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setTextFormat(Qt::RichText);
    m_messageLabel->setWordWrap(true);

    QString details;
    if (!certificate.isNull()) {
        details += sectionHeading(tr("Certificate")) + certificateSummaryTable(certificate);
        details += sectionHeading(tr("Subject")) + certificateNameTable(certificate, false);
        details += sectionHeading(tr("Issuer")) + certificateNameTable(certificate, true);
    }
    m_detailsLabel = new QLabel(details, this);
    m_detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    m_detailsLabel->setTextFormat(Qt::RichText);
    m_detailsLabel->setWordWrap(true);
    m_detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    m_trustButton = buttons->addButton(m_changed ? tr("Trust New Certificate and Connect")
                                                 : tr("Trust and Connect"),
                                       QDialogButtonBox::AcceptRole);
    m_trustButton->setObjectName(QStringLiteral("trustButton"));
    m_cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_trustButton->setEnabled(m_canTrust);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // No certificate is ever trusted by a hasty Enter: Enter cancels, only
    // the trust button itself trusts.
    m_trustButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(true);
    m_cancelButton->setDefault(true);
    m_cancelButton->setFocus(Qt::OtherFocusReason);

    // The details (the issuer's rows last) scroll when the screen cannot
    // show them whole.
    m_detailsArea = new QScrollArea(this);
    m_detailsArea->setObjectName(QStringLiteral("detailsArea"));
    m_detailsArea->setFrameShape(QFrame::NoFrame);
    m_detailsArea->setWidgetResizable(true);
    m_detailsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailsArea->setFocusPolicy(Qt::NoFocus);
    m_detailsArea->setWidget(m_detailsLabel);
    m_detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The one thing to compare, in monospace larger than the dialog's text
    // and selectable: the fingerprint the details list in small print.
    if (!certificate.isNull()) {
        const QString shown = displayFingerprint(ownFingerprint);
        const int half = 16 * 3;
        const QString lines = shown.size() > half ? shown.left(half) + QLatin1Char('\n') + shown.mid(half) : shown;
        m_fingerprintLabel = new QLabel(this);
        m_fingerprintLabel->setObjectName(QStringLiteral("fingerprintLabel"));
        m_fingerprintLabel->setTextFormat(Qt::PlainText);
        m_fingerprintLabel->setText(tr("SHA-256 fingerprint to compare:") + QLatin1Char('\n') + lines);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont base = font();
        if (base.pointSizeF() > 0)
            mono.setPointSizeF(base.pointSizeF() * 1.15);
        else if (base.pixelSize() > 0)
            mono.setPixelSize(qRound(base.pixelSize() * 1.15));
        mono.setBold(true);
        m_fingerprintLabel->setFont(mono);
        m_fingerprintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_fingerprintLabel->setAccessibleName(tr("SHA-256 fingerprint"));
    }

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    auto* text = new QVBoxLayout;
    text->addWidget(m_messageLabel);
    if (m_fingerprintLabel)
        text->addWidget(m_fingerprintLabel);
    text->addWidget(m_detailsArea, 1);
    top->addLayout(text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(560);
}

void CertificateTrustDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The details area asks for the height its text takes at the width it
    // got, as far as the screen holds the dialog; what does not fit scrolls.
    // The dialog then takes the height its wrapped texts need at its width
    // (its minimum height does not count them: the message or the buttons
    // would be squeezed out) and moves up where it would leave the screen.
    const int viewportWidth = m_detailsArea->viewport()->width();
    const int needed = m_detailsLabel->heightForWidth(viewportWidth > 0 ? viewportWidth : m_detailsLabel->width());
    // The area is held at that height while the dialog is measured (its own
    // size hint would count otherwise); afterwards it may grow with the
    // dialog.
    const int fewestLines = m_detailsLabel->fontMetrics().height() * 4;
    const int full = qMax(fewestLines, needed);
    m_detailsArea->setFixedHeight(full);
    layout()->activate();
    int total = layout()->totalHeightForWidth(width());
    const QScreen* shown = screen();
    if (shown && total > 0) {
        const QRect available = shown->availableGeometry();
        // The window manager's frame may not be known yet while the dialog
        // is first shown: a title bar's height is kept free then.
        const int bottomBorder = frameGeometry().bottom() - geometry().bottom();
        const int frame = qMax(frameGeometry().height() - geometry().height(),
                               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + bottomBorder);
        const int excess = total + frame - available.height();
        if (excess > 0) {
            m_detailsArea->setFixedHeight(qMax(fewestLines, full - excess));
            layout()->activate();
            total = layout()->totalHeightForWidth(width());
        }
    }
    m_detailsArea->setMinimumHeight(fewestLines);
    m_detailsArea->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!shown || total <= 0)
        return;
    const QRect available = shown->availableGeometry();
    resize(width(), total);
    // Moved up where it would leave the screen, its title bar kept on it.
    // While the window manager has not framed the dialog yet, a move places
    // the dialog itself, and the title bar's height is estimated.
    const int knownTitleBar = geometry().top() - frameGeometry().top();
    const int titleBar = qMax(knownTitleBar, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int bottomBorder = frameGeometry().bottom() - geometry().bottom();
    int top = geometry().top();
    if (top + height() - 1 + bottomBorder > available.bottom())
        top = available.bottom() - bottomBorder - height() + 1;
    if (top - titleBar < available.top())
        top = available.top() + titleBar;
    move(frameGeometry().left(), top - knownTitleBar);
}

} // namespace gui
} // namespace veltrano
