// The Brute Force Protection tab (how many failed logons block a client, and
// for how long) and the BFP - Blocked Clients tab (the clients blocked now,
// polled while the tab is shown, with Unblock).

#include "securitypage.h"

#include "tableviews.h"
#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "inputchecks.h"
#include "deselectingtableview.h"
#include "security/QSecurityListModels.h"
#include "ui_securitypage.h"
#include "QSortKeyProxyModel.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QRegExpValidator>
#include <QSet>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

#include <limits>

namespace veltrano::gui::security {

using veltrano::data::security::QBFPEntryModel;
using veltrano::data::security::QBFPEntryPtr;

namespace {

// The longest block time, 2147483647 seconds, is the most a signed 32-bit number holds; the
// configuration is handed an int. It comes to 24855 days, 3 hours and 14 minutes, with 7 seconds
// over. The constants are qint64 so that the sums compared with it are made in 64 bits.
constexpr qint64 kMaxBlockSeconds = std::numeric_limits<qint32>::max();
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerMinute = 60;

// The number a field holds; false when it holds none or one beyond 32 bits.
bool fieldValue(const QString& text, qint64* value)
{
    // An empty field counts as 0 here, so that the total can be worked out while another field is
    // typed in. Refusing the empty field itself is left to rdsecBFPTimeChanged.
    if (text.isEmpty()) {
        *value = 0;
        return true;
    }
    // Each field is held to 2147483647 before it is multiplied, so even three such fields add up
    // to about 1.9e14 seconds, far inside 64 bits. On failure the caller's value stays as it was.
    quint64 number = 0;
    if (!InputCheck::readNumber(text, 0, quint64(std::numeric_limits<qint32>::max()), &number))
        return false;
    *value = qint64(number);
    return true;
}

// The view hands out indexes of the proxy, while the entry is read from the source model, so the
// index is mapped first. An invalid index, such as the current index of an empty view, gives a
// null pointer, which callers must test for.
QBFPEntryPtr entryAt(const QSortFilterProxyModel* proxy, const QModelIndex& proxyIndex)
{
    const QModelIndex source = proxy->mapToSource(proxyIndex);
    if (!source.isValid())
        return QBFPEntryPtr();
    return source.data(QBFPEntryModel::EntryRole).value<QBFPEntryPtr>();
}

} // namespace

void SecurityPage::initBruteForceTabs()
{
    auto* form = ui();
    // These signals also fire when code changes the widgets, not just the administrator. Whatever
    // fills them runs through the slots below unless it blocks the signals, as rdsecUpdateBFPTime
    // does.
    connect(form->bastorinBFPEnableGroupBox, &QGroupBox::toggled, this, &SecurityPage::rdsecBFPEnabled);
    connect(form->bastorinBFPRetriesLineEdit, &QLineEdit::textChanged, this, &SecurityPage::rdsecBFPMaxRetriesChanged);
    connect(form->bastorinBFPTimeDaysLineEdit, &QLineEdit::textChanged, this, &SecurityPage::rdsecBFPTimeDaysChanged);
    connect(form->bastorinBFPTimeHoursLineEdit, &QLineEdit::textChanged, this, &SecurityPage::rdsecBFPTimeHoursChanged);
    connect(form->bastorinBFPTimeMinutesLineEdit, &QLineEdit::textChanged, this,
            &SecurityPage::rdsecBFPTimeMinutesChanged);
    // The pattern keeps out a leading 0 while typing but sets no upper limit, and an emptied field
    // still reports its change. Both the limit and the empty text are therefore handled in
    // rdsecBFPMaxRetriesChanged.
    form->bastorinBFPRetriesLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[1-9][0-9]*")), form->bastorinBFPRetriesLineEdit));
    // Unlike the retries, a single time field may be 0; only the sum of the three has to come to
    // at least a minute.
    for (QLineEdit* field : bfpTimeFields())
        field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]*")), field));

    m_rdsecBFPUnblockAction = new QAction(tr("Unblock"), this);
    connect(m_rdsecBFPUnblockAction, &QAction::triggered, this, &SecurityPage::rdsecBFPUnblock);
    connect(form->bastorinBFPBlockedClientsUnblockPushButton, &QPushButton::clicked, this,
            &SecurityPage::rdsecBFPUnblock);
    setUpTableView(form->bastorinBFPBlockedClientsTableView);
    connect(form->bastorinBFPBlockedClientsTableView, &QWidget::customContextMenuRequested, this,
            &SecurityPage::rdsecBFPBlockedClientsContextMenu);
    m_rdsecBFPModel = new QBFPEntryModel(this);
    m_rdsecBFPProxy = new veltrano::data::QSortKeyProxyModel(this);
    m_rdsecBFPProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdsecBFPProxy->setSourceModel(m_rdsecBFPModel);
    // setModel gives the view a new selection model, so the connection to selectionModel() below
    // has to come after it.
    form->bastorinBFPBlockedClientsTableView->setModel(m_rdsecBFPProxy);
    fitColumnsOnFirstFill(form->bastorinBFPBlockedClientsTableView, 0);
    form->bastorinBFPBlockedClientsTableView->sortByColumn(0, Qt::AscendingOrder);
    // The list is asked for when its tab is shown (rdsecCurrentTabChanged),
    // not when the page is built.
    connect(form->bastorinBFPBlockedClientsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                rdsecBFPBlockedClientsSelectionChanged(selected);
            });
    // No selection signal has come yet at this point, so the button's first state is set by hand.
    form->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(false);
}

// The order days, hours, minutes is relied on: rdsecBFPTimeChanged and rdsecUpdateBFPTime match
// the fields by position with their arrays of values. A change of order here must be made there
// too.
QList<QLineEdit*> SecurityPage::bfpTimeFields() const
{
    return {ui()->bastorinBFPTimeDaysLineEdit, ui()->bastorinBFPTimeHoursLineEdit,
            ui()->bastorinBFPTimeMinutesLineEdit};
}

// ---- settings -------------------------------------------------------------------

void SecurityPage::rdsecBFPEnabled(bool state)
{
    // Without a loaded configuration there is nothing to store the switch in, but the state of
    // Save is still worked out again.
    if (const auto config = context()->rdsecServerConfig())
        config->setBfpEnabled(state);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecBFPMaxRetriesChanged(const QString& text)
{
    // A refused text never reaches the configuration, which keeps the last valid number while the
    // field is marked as rejected.
    QLineEdit* field = ui()->bastorinBFPRetriesLineEdit;
    RejectedInput& rejected = host().rejectedInput();
    quint64 number = 0;
    if (text.isEmpty()) {
        rejected.reject(field, ui()->bastorinBFPRetriesLabel,
                        tr("Enter the number of failed authentication attempts before a client is blocked."));
    } else if (!InputCheck::readNumber(text, 1, quint64(std::numeric_limits<qint32>::max()), &number)) {
        rejected.reject(field, ui()->bastorinBFPRetriesLabel,
                        tr("The number of failed authentication attempts must lie between 1 and %1.")
                            .arg(std::numeric_limits<qint32>::max()));
    } else {
        rejected.accept(field);
        // The range check above has limited the number to 2147483647, so the cast to int loses
        // nothing.
        if (const auto config = context()->rdsecServerConfig())
            config->setBfpMaxFailedLogins(int(number));
    }
    host().updateSaveEnabled();
}

void SecurityPage::rdsecBFPTimeDaysChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeDaysLineEdit, text);
}

void SecurityPage::rdsecBFPTimeHoursChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeHoursLineEdit, text);
}

void SecurityPage::rdsecBFPTimeMinutesChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeMinutesLineEdit, text);
}

// The block time is one number of seconds shown as days, hours and minutes.
// An emptied field and a time beyond what the server's 32 bits hold are
// refused: the field's label turns red and Save waits for a valid time.
void SecurityPage::rdsecBFPTimeChanged(QLineEdit* changed, const QString& text)
{
    RejectedInput& rejected = host().rejectedInput();
    QLabel* label = ui()->bastorinBFPTimeLabel;
    if (text.isEmpty()) {
        QString reason;
        if (changed == ui()->bastorinBFPTimeDaysLineEdit)
            reason = tr("Enter the days (0 or more) of the time before a blocked client is unblocked again.");
        else if (changed == ui()->bastorinBFPTimeHoursLineEdit)
            reason = tr("Enter the hours (0 or more) of the time before a blocked client is unblocked again.");
        else
            reason = tr("Enter the minutes (0 or more) of the time before a blocked client is unblocked again.");
        rejected.reject(changed, label, reason);
        host().updateSaveEnabled();
        return;
    }
    // A validator checks what is typed, but not a text set by code, so the digits are checked
    // again before any arithmetic.
    if (!InputCheck::digits(text)) {
        rejected.reject(changed, label,
                        tr("Type the time before a blocked client is unblocked again in digits only, "
                           "without blanks or signs."));
        host().updateSaveEnabled();
        return;
    }

    const QList<QLineEdit*> fields = bfpTimeFields();
    qint64 values[3] = {0, 0, 0};
    bool inRange = true;
    for (int i = 0; i < 3; ++i) {
        // The changed field is read from the signal's text and the other two from their widgets,
        // since the time is valid or not only as a whole.
        const QString fieldText = fields[i] == changed ? text : fields[i]->text();
        // fieldValue stands first in the condition so that it runs for every field; the other way
        // round, one bad field would leave the later ones unread.
        inRange = fieldValue(fieldText, &values[i]) && inRange;
    }
    // For example, 1 day, 2 hours and 30 minutes give 86400 + 7200 + 1800 = 95400 seconds. Hours
    // above 23 and minutes above 59 are not refused: 90 minutes simply count as 5400 seconds.
    const qint64 total = values[0] * kSecondsPerDay + values[1] * kSecondsPerHour + values[2] * kSecondsPerMinute;
    // The field just changed takes the blame, even if another one holds the larger share. 24855
    // days with 3 hours and 14 minutes, 2147483640 seconds, still pass; one minute more does not.
    if (!inRange || total > kMaxBlockSeconds) {
        rejected.reject(changed, label,
                        tr("The time before a blocked client is unblocked again must not exceed %1 days.")
                            .arg(kMaxBlockSeconds / kSecondsPerDay));
        host().updateSaveEnabled();
        return;
    }

    // A valid total also clears the refusals of the other fields, because an earlier excess may
    // have been marked on one of them. A field that is still empty keeps its refusal until it gets
    // a number.
    for (QLineEdit* field : fields) {
        if (field == changed || !field->text().isEmpty())
            rejected.accept(field);
    }
    if (const auto config = context()->rdsecServerConfig()) {
        if (total == 0) {
            // No block time at all would never block: one minute is the least.
            config->setBfpWatchingTimeSpan(int(kSecondsPerMinute));
            // Shows the stored minute by writing 0, 0 and 1 into the fields, so that the page and
            // the configuration agree.
            rdsecUpdateBFPTime();
        } else {
            config->setBfpWatchingTimeSpan(int(total));
        }
    }
    host().updateSaveEnabled();
}

void SecurityPage::rdsecUpdateBFPTime()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    const quint32 seconds = quint32(config->bfpWatchingTimeSpan());
    // Each remainder is passed on to the next smaller unit: 93784 seconds become 1 day, 2 hours
    // and 3 minutes. The 4 seconds left over are not shown.
    const quint32 parts[3] = {seconds / 86400, (seconds % 86400) / 3600, (seconds % 3600) / 60};
    const QList<QLineEdit*> fields = bfpTimeFields();
    for (int i = 0; i < 3; ++i) {
        // Without the blocker, setting the first field would call rdsecBFPTimeChanged while the
        // other two still hold old numbers, and that mixed sum would be written to the
        // configuration.
        const QSignalBlocker blocker(fields[i]);
        fields[i]->setText(QString::number(parts[i]));
        // The slots do not run for these texts, so a refusal left from earlier typing has to be
        // cleared here.
        host().rejectedInput().accept(fields[i]);
    }
}

// ---- blocked clients ------------------------------------------------------------

void SecurityPage::rdsecUpdateBFPBlockedClientsList()
{
    DeselectingTableView* view = ui()->bastorinBFPBlockedClientsTableView;
    QItemSelectionModel* selection = view->selectionModel();

    // The selection follows the clients, not the row numbers: the list may
    // come back in another order or without some of them.
    QSet<QString> selectedClients;
    QString currentClient;
    int currentColumn = 0;
    // The addresses are collected before setList, as the rows of the old list say nothing about
    // the new one. If A, B and C are listed with B selected and A has gone, B is found again one
    // row higher.
    for (const QModelIndex& index : selection->selectedRows(0)) {
        if (const QBFPEntryPtr entry = entryAt(m_rdsecBFPProxy, index))
            selectedClients.insert(entry->ip());
    }
    if (const QBFPEntryPtr entry = entryAt(m_rdsecBFPProxy, view->currentIndex())) {
        currentClient = entry->ip();
        currentColumn = view->currentIndex().column();
    }

    // The proxy keeps the column and order the administrator sorted by.
    m_rdsecBFPModel->setList(context()->rdsecGetBlockedBFPEntries());

    QItemSelection reselected;
    QModelIndex current;
    // The ranges run from column 0 to the last one, so that whole rows are selected again.
    const int lastColumn = m_rdsecBFPProxy->columnCount() - 1;
    for (int row = 0; row < m_rdsecBFPProxy->rowCount(); ++row) {
        const QBFPEntryPtr entry = entryAt(m_rdsecBFPProxy, m_rdsecBFPProxy->index(row, 0));
        if (!entry)
            continue;
        if (selectedClients.contains(entry->ip()))
            reselected.select(m_rdsecBFPProxy->index(row, 0), m_rdsecBFPProxy->index(row, lastColumn));
        // The column is restored along with the client, which keeps the current cell where it was
        // within its row.
        if (!currentClient.isEmpty() && entry->ip() == currentClient)
            current = m_rdsecBFPProxy->index(row, currentColumn);
    }
    // NoUpdate moves the current cell without touching the selection, which is set separately
    // below.
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (!reselected.isEmpty())
        selection->select(reselected, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Set from the clients found again, so the button goes grey when none of those selected is
    // still listed.
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(!reselected.isEmpty());
    view->horizontalHeader()->setStretchLastSection(true);
}

void SecurityPage::rdsecBFPBlockedClientsSelectionChanged(const QItemSelection& selection)
{
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(!selection.isEmpty());
}

void SecurityPage::rdsecBFPBlockedClientsContextMenu(const QPoint&)
{
    QMenu menu(host().dialogParent());
    m_rdsecBFPUnblockAction->setEnabled(ui()->bastorinBFPBlockedClientsTableView->currentIndex().isValid());
    menu.addAction(m_rdsecBFPUnblockAction);
    menu.exec(QCursor::pos());
}

void SecurityPage::rdsecBFPUnblock()
{
    DeselectingTableView* view = ui()->bastorinBFPBlockedClientsTableView;
    const QModelIndex current = view->currentIndex();
    // Only the client of the current row, and only while that row is
    // selected: the one the administrator picked.
    if (!current.isValid() || !view->selectionModel()->isRowSelected(current.row(), current.parent()))
        return;
    // Unblocking works by the client's address, not its row, so the entry is looked up while the
    // index still belongs to the present list.
    const QBFPEntryPtr entry = entryAt(m_rdsecBFPProxy, current);
    if (!entry)
        return;
    context()->rdsecUnblockBFPClient(entry->ip());
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(false);
    // The refill asks for the blocked clients anew and then sets the button again, enabling it
    // only if a selected client is still in the list.
    rdsecUpdateBFPBlockedClientsList();
}

} // namespace veltrano::gui::security
