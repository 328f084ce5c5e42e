#include "noticesviewer.h"

#include "ui_noticesviewer.h"
#include "dialogflags.h"

namespace veltrano::gui {

LicenseViewDialog::LicenseViewDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::LicenseView>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    QTextBrowser* browser = m_ui->m_textBrowser;
    QObject::connect(m_ui->m_closePushButton, &QPushButton::clicked, this, &QDialog::close);
    QObject::connect(m_ui->m_backPushButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(m_ui->m_forwardPushButton, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, m_ui->m_backPushButton, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, m_ui->m_forwardPushButton, &QPushButton::setEnabled);

    // Links into the document move inside the viewer and make up its
    // history; links that leave it open in the desktop's browser.
    browser->setOpenExternalLinks(true);

    m_ui->m_backPushButton->setEnabled(false);
    m_ui->m_forwardPushButton->setEnabled(false);
}

LicenseViewDialog::~LicenseViewDialog() = default;

} // namespace veltrano::gui
