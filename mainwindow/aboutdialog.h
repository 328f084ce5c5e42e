#pragma once

// The about box behind Help > About: product, version and build, build date,
// the Qt run time, the maker's notice and the way to the licensing
// information of the open-source components.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class About;
}

namespace veltrano::gui {

// An eight-digit hexadecimal identifier of this build.
QString programBuildIdentifier();

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    // The link of the about text that opens the licensing information.
    static const char* const LicenseLink;

    explicit AboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AboutDialog() override;

    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

private slots:
    // The licensing link opens the notices viewer in front of the box; any
    // other link goes to the desktop's browser.
    void onLinkActivated(const QString& link);

private:
    std::unique_ptr<Ui::About> m_ui;
};

} // namespace veltrano::gui
