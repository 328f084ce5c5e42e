/*
 * Shows the context's findings as a list and opens the settings page that belongs to a chosen one.
 * Building the tab and each later refresh end in the same filling step, which replaces the model's
 * list, puts the scroll position back and resets the button. A selection turns the finding's
 * target number into a button caption through the host. The button and a double click share one
 * path, which takes the finding itself from the model and has the host switch to its page.
 */
#include "warningstab.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowRoute.h"
#include "PageHost.h"
#include "server/QWarningError.h"
#include "rowactions.h"
#include "ui_warningstab.h"
#include "warningerrordelegate.h"
#include "warningstab_tabstops.h"

#include <QScrollBar>

namespace veltrano::gui::server {

WarningsTab::WarningsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WarningsTab>())
{
    setObjectName(QStringLiteral("warningErrorTab"));
}

WarningsTab::~WarningsTab() = default;

void WarningsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_warningstab);

    QListView* view = ui()->warningErrorTabListView;
    m_warningErrorModel = new veltrano::data::QWarningErrorModel(context()->warningsErrors(), this);
    m_warningErrorDelegate = new WarningErrorDelegate(m_warningErrorModel);
    view->setModel(m_warningErrorModel);
    view->setItemDelegate(m_warningErrorDelegate);
    view->setViewMode(QListView::ListMode);
    view->setWordWrap(true);
    // Rows are as high as their wrapped text: a new width lays them out anew.
    view->setResizeMode(QListView::Adjust);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillList();
    // The selection model exists only once the view has its model, so this connection has to
    // follow setModel; setting another model later would bring a new selection model without it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &WarningsTab::selectionChangedWarningError);
    QObject::connect(view, &QAbstractItemView::doubleClicked, this, &WarningsTab::gotoSettingsPushedSpecific);
    QObject::connect(ui()->warningErrorTabGotoSettingPushButton, &QPushButton::clicked, this,
                     &WarningsTab::gotoSettingsPushed);
    ui()->warningErrorTabGotoSettingPushButton->setEnabled(false);
    ui()->warningErrorTabListView->setTextOnEmpty(tr("No warnings or errors detected."),
                                                  Qt::AlignHCenter | Qt::AlignVCenter);
}

void WarningsTab::refill()
{
    updateWarningsErrors();
}

void WarningsTab::updateWarningsErrors()
{
    // A tab not built yet shows the context's findings when it is built.
    if (isBuilt())
        fillList();
}

void WarningsTab::fillList()
{
    QListView* view = ui()->warningErrorTabListView;
    // Read before the list is replaced, since the reset can move the view. On the way back the
    // scroll bar bounds the value to its range at that moment: 40 with a maximum of 25 becomes 25.
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();
    m_warningErrorModel->setList(context()->warningsErrors());
    view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);

    // A model reset clears the selection without a selection signal.
    ui()->warningErrorTabGotoSettingPushButton->setEnabled(false);
    ui()->warningErrorTabGotoSettingPushButton->setText(tr("switch to ..."));
}

void WarningsTab::sessionEnded()
{
    updateWarningsErrors();
}

void WarningsTab::selectionChangedWarningError(const QItemSelection& p_selection, const QItemSelection&)
{
    QPushButton* button = ui()->warningErrorTabGotoSettingPushButton;
    // The signal carries the newly selected rows, not the whole selection, so a plain deselection
    // arrives empty and turns the button off.
    if (p_selection.isEmpty() || p_selection.indexes().isEmpty()) {
        button->setEnabled(false);
        button->setText(tr("switch to ..."));
        return;
    }
    const QModelIndex first = p_selection.indexes().first();
    bool ok = false;
    const QVariant value = m_warningErrorModel->data(m_warningErrorModel->index(first.row(), 0),
                                                     veltrano::data::QWarningErrorModel::SettingsTargetRole);
    int target = value.toInt(&ok);
    if (!ok)
        target = 0;
    // A target that is no number has become 0 here. If the host has no text for the route, the
    // general caption stays, but the button is enabled all the same.
    const QString caption = host().routeText(static_cast<MainWindowRoute>(target));
    button->setText(caption.isEmpty() ? tr("switch to ...") : caption);
    button->setEnabled(true);
}

void WarningsTab::gotoSettingsPushedSpecific(const QModelIndex& p_index)
{
    // The row number and role mean something only to this tab's own model, so an index from
    // elsewhere, or none at all, ends here.
    if (!p_index.isValid() || p_index.model() != m_warningErrorModel)
        return;
    const QVariant value = m_warningErrorModel->data(p_index, veltrano::data::QWarningErrorModel::WarningRole);
    const auto warning = value.value<QSharedPointer<veltrano::data::QWarningError>>();
    if (!warning)
        return;
    host().switchToPage(static_cast<MainWindowRoute>(warning->settingsTarget()));
}

void WarningsTab::gotoSettingsPushed()
{
    // The button has no index of its own and takes the selected row; an invalid one is dropped by
    // the check in the called method.
    gotoSettingsPushedSpecific(selectedRowIndex(ui()->warningErrorTabListView));
}

} // namespace veltrano::gui::server
