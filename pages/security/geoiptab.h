#pragma once

// The GeoIP Protection tab of the security page: the country filter, the
// database edition and the account's access token, the state of the
// server's database with its manual update, and the allowed countries.

#include "PageTab.h"

#include <memory>

class QCheckBox;

namespace Ui {
class GeoIPTab;
}

namespace veltrano::gui::security {

class SecurityTabHost;

class GeoIPTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::GeoIPTab> m_ui;

public:
    GeoIPTab(PageHost& host, SecurityTabHost& page, QWidget* parent = nullptr);
    ~GeoIPTab() override;

    Ui::GeoIPTab* ui() const { return m_ui.get(); }

    // Filler: the state of the database, and unless statusOnly every field.
    void updateConfig(bool statusOnly);
    // The access token hidden again (a new session).
    void hideToken();
    // The console looks at a busy database again (the tab chosen again):
    // the status no longer says that it stopped.
    void lookingAgain();
    void sessionEnded() override;

public slots:
    void rdsecGeoIPCheckForResults();

private slots:
    void rdsecGeoIPUpdateManual();
    void rdsecGeoIPEnabled(bool state);
    void rdsecGeoIPAutoUpdateEnabled(int state);
    void rdsecGeoIPLiteSelected();
    void rdsecGeoIPFullSelected();
    void rdsecGeoIPTokenChanged(const QString& text);
    void rdsecGeoIPSelectCountries();
    void rdsecUpdateGeoIPMaxMindGroupBox(bool state);

protected:
    void build() override;
    void refill() override;

private:
    void rdsecUpdateGeoIPStatus(bool enabled);
    void rdsecUpdateGeoIPSelectedCountries();

    SecurityTabHost& m_page;
    // The database's state as the status shows it while the console looks
    // at it; the status says when the console stopped looking.
    QString m_statusText;
    bool m_stoppedLooking = false;
    // Shows the GeoIP access token in the clear while checked.
    QCheckBox* m_geoIPTokenShowCheckBox = nullptr;
};

} // namespace veltrano::gui::security
