#pragma once

// The Brute Force Protection tab of the security page: how many failed
// logons block a client, and for how long.

#include "PageTab.h"

#include <QList>
#include <QString>

#include <memory>

class QLineEdit;

namespace Ui {
class BruteForceTab;
}

namespace veltrano::gui::security {

class BruteForceTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::BruteForceTab> m_ui;

public:
    explicit BruteForceTab(PageHost& host, QWidget* parent = nullptr);
    ~BruteForceTab() override;

    Ui::BruteForceTab* ui() const { return m_ui.get(); }

    // Filler: every field from the cached configuration.
    void updateConfig();
    // A field of the tab holds input that was refused (not stored).
    bool holdsRejectedInput() const;
    void sessionEnded() override;

private slots:
    void rdsecBFPEnabled(bool state);
    void rdsecBFPMaxRetriesChanged(const QString& text);
    void rdsecBFPTimeDaysChanged(const QString& text);
    void rdsecBFPTimeHoursChanged(const QString& text);
    void rdsecBFPTimeMinutesChanged(const QString& text);

protected:
    void build() override;
    void refill() override;

private:
    void rdsecUpdateBFPTime();
    void rdsecBFPTimeChanged(QLineEdit* changed, const QString& text);
    QList<QLineEdit*> bfpTimeFields() const;
};

} // namespace veltrano::gui::security
