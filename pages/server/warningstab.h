#pragma once

// The "Warnings / Errors" tab of the server page: the findings the context
// derives from the loaded configuration, each with the settings page where it
// can be mended, and the button that opens the selected finding's page.

#include "PageTab.h"

#include <QItemSelection>

#include <memory>

class QModelIndex;

namespace veltrano::data {
class QWarningErrorModel;
}

namespace Ui {
class WarningsTab;
}

namespace veltrano::gui {
class WarningErrorDelegate;
}

namespace veltrano::gui::server {

class WarningsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WarningsTab> m_ui;

public:
    explicit WarningsTab(PageHost& host, QWidget* parent = nullptr);
    ~WarningsTab() override;

    Ui::WarningsTab* ui() const { return m_ui.get(); }

    // Filler: the list from the context's findings, keeping the scroll
    // position; nothing is selected afterwards.
    void updateWarningsErrors();

    // The context dropped the session's findings: the list follows.
    void sessionEnded() override;

private slots:
    void gotoSettingsPushed();
    void selectionChangedWarningError(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    // Opens the settings page of a finding (double click) or of the selected
    // one (the go-to button).
    void gotoSettingsPushedSpecific(const QModelIndex& p_index);

protected:
    void build() override;
    void refill() override;

private:
    // The list from the context's findings (the filler's work).
    void fillList();

    // The model is a child of the tab, the delegate a child of the model.
    veltrano::data::QWarningErrorModel* m_warningErrorModel = nullptr;
    WarningErrorDelegate* m_warningErrorDelegate = nullptr;
};

} // namespace veltrano::gui::server
