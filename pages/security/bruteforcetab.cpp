#include "bruteforcetab.h"

#include "bruteforcetab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "inputchecks.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "ui_bruteforcetab.h"

#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <optional>

namespace veltrano::gui::security {

namespace {

constexpr qint64 kMaxBlockSeconds = std::numeric_limits<qint32>::max();
constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerMinute = 60;

// The number a field holds; false when it holds none or one beyond 32 bits.
bool fieldValue(const QString& text, qint64* value)
{
    if (text.isEmpty()) {
        *value = 0;
        return true;
    }
    quint64 number = 0;
    if (!InputCheck::readNumber(text, 0, quint64(std::numeric_limits<qint32>::max()), &number))
        return false;
    *value = qint64(number);
    return true;
}

} // namespace

BruteForceTab::BruteForceTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::BruteForceTab>())
{
    setObjectName(QStringLiteral("bastorinBFPTab"));
}

BruteForceTab::~BruteForceTab() = default;

void BruteForceTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_bruteforcetab);
    auto* form = ui();
    connect(form->bastorinBFPEnableGroupBox, &QGroupBox::toggled, this, &BruteForceTab::rdsecBFPEnabled);
    connect(form->bastorinBFPRetriesLineEdit, &QLineEdit::textChanged, this, &BruteForceTab::rdsecBFPMaxRetriesChanged);
    connect(form->bastorinBFPTimeDaysLineEdit, &QLineEdit::textChanged, this, &BruteForceTab::rdsecBFPTimeDaysChanged);
    connect(form->bastorinBFPTimeHoursLineEdit, &QLineEdit::textChanged, this, &BruteForceTab::rdsecBFPTimeHoursChanged);
    connect(form->bastorinBFPTimeMinutesLineEdit, &QLineEdit::textChanged, this,
            &BruteForceTab::rdsecBFPTimeMinutesChanged);
    // No validator: a field keeps what is typed ("abc", "0") and says why it
    // is refused, as every number field of the window does.
}

void BruteForceTab::refill()
{
    if (context()->isBastorinSupported())
        updateConfig();
}

void BruteForceTab::updateConfig()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    // Every field shows the cache again: none holds refused input any more.
    host().rejectedInput().acceptWithin(this);
    {
        const QSignalBlocker blocker(ui()->bastorinBFPEnableGroupBox);
        ui()->bastorinBFPEnableGroupBox->setChecked(config->bfpEnabled());
    }
    {
        // A stored count the check would refuse (0, or one read as
        // negative) is shown as it is and given back as stored.
        const QSignalBlocker blocker(ui()->bastorinBFPRetriesLineEdit);
        showStoredNumber(ui()->bastorinBFPRetriesLineEdit, quint32(config->bfpMaxFailedLogins()));
    }
    rdsecUpdateBFPTime();
}

bool BruteForceTab::holdsRejectedInput() const
{
    if (!isBuilt())
        return false;
    const RejectedInput& rejected = host().rejectedInput();
    if (rejected.isRejected(ui()->bastorinBFPRetriesLineEdit))
        return true;
    for (const QLineEdit* field : bfpTimeFields()) {
        if (rejected.isRejected(field))
            return true;
    }
    return false;
}

void BruteForceTab::sessionEnded()
{
    QList<QLineEdit*> fields = bfpTimeFields();
    fields.prepend(ui()->bastorinBFPRetriesLineEdit);
    for (QLineEdit* edit : qAsConst(fields)) {
        // Emptied as a stored text is shown, which lets go of its history.
        const QSignalBlocker blocker(edit);
        showStoredText(edit, QString());
    }
}

QList<QLineEdit*> BruteForceTab::bfpTimeFields() const
{
    return {ui()->bastorinBFPTimeDaysLineEdit, ui()->bastorinBFPTimeHoursLineEdit,
            ui()->bastorinBFPTimeMinutesLineEdit};
}

// ---- settings -------------------------------------------------------------------

void BruteForceTab::rdsecBFPEnabled(bool state)
{
    if (const auto config = context()->rdsecServerConfig())
        config->setBfpEnabled(state);
    host().updateSaveEnabled();
}

void BruteForceTab::rdsecBFPMaxRetriesChanged(const QString& text)
{
    QLineEdit* field = ui()->bastorinBFPRetriesLineEdit;
    const QString reason =
        text.isEmpty() ? tr("Enter the number of failed authentication attempts before a client is blocked.")
                       : tr("The number of failed authentication attempts must lie between 1 and %1.")
                             .arg(std::numeric_limits<qint32>::max());
    const std::optional<quint32> number = checkTypedNumber<quint32>(
        host().rejectedInput(), field, ui()->bastorinBFPRetriesLabel, text, 1,
        quint64(std::numeric_limits<qint32>::max()), reason);
    if (number) {
        if (const auto config = context()->rdsecServerConfig())
            config->setBfpMaxFailedLogins(int(*number));
    }
    host().updateSaveEnabled();
}

void BruteForceTab::rdsecBFPTimeDaysChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeDaysLineEdit, text);
}

void BruteForceTab::rdsecBFPTimeHoursChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeHoursLineEdit, text);
}

void BruteForceTab::rdsecBFPTimeMinutesChanged(const QString& text)
{
    rdsecBFPTimeChanged(ui()->bastorinBFPTimeMinutesLineEdit, text);
}

// The block time is one number of seconds shown as days, hours and minutes.
// An emptied field and a time beyond what the server's 32 bits hold are
// refused: the field's label turns red and Save waits for a valid time.
void BruteForceTab::rdsecBFPTimeChanged(QLineEdit* changed, const QString& text)
{
    RejectedInput& rejected = host().rejectedInput();
    QLabel* label = ui()->bastorinBFPTimeLabel;
    const QList<QLineEdit*> fields = bfpTimeFields();
    // The three fields as filled stand for the stored time, also one they
    // cannot show (its seconds, or more than the server's 32 bits hold read
    // as a number): it goes back as stored.
    if (std::all_of(fields.begin(), fields.end(), [](const QLineEdit* field) { return holdsStoredValue(field); })) {
        for (QLineEdit* field : fields)
            rejected.accept(field);
        if (const auto config = context()->rdsecServerConfig())
            config->setBfpWatchingTimeSpan(storedValue(changed).toInt());
        host().updateSaveEnabled();
        return;
    }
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
    if (!InputCheck::digits(text)) {
        rejected.reject(changed, label,
                        tr("Type the time before a blocked client is unblocked again in digits only, "
                           "without blanks or signs."));
        host().updateSaveEnabled();
        return;
    }

    qint64 values[3] = {0, 0, 0};
    bool inRange = true;
    for (int i = 0; i < 3; ++i) {
        const QString fieldText = fields[i] == changed ? text : fields[i]->text();
        inRange = fieldValue(fieldText, &values[i]) && inRange;
    }
    const qint64 total = values[0] * kSecondsPerDay + values[1] * kSecondsPerHour + values[2] * kSecondsPerMinute;
    if (!inRange || total > kMaxBlockSeconds) {
        rejected.reject(changed, label,
                        tr("The time before a blocked client is unblocked again must not exceed %1 days.")
                            .arg(kMaxBlockSeconds / kSecondsPerDay));
        host().updateSaveEnabled();
        return;
    }

    for (QLineEdit* field : fields) {
        if (field == changed || !field->text().isEmpty())
            rejected.accept(field);
    }
    if (const auto config = context()->rdsecServerConfig()) {
        if (total == 0) {
            // No block time at all would never block: one minute is the least.
            config->setBfpWatchingTimeSpan(int(kSecondsPerMinute));
            rdsecUpdateBFPTime();
        } else {
            config->setBfpWatchingTimeSpan(int(total));
        }
    }
    host().updateSaveEnabled();
}

void BruteForceTab::rdsecUpdateBFPTime()
{
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;
    const quint32 seconds = quint32(config->bfpWatchingTimeSpan());
    const quint32 parts[3] = {seconds / 86400, (seconds % 86400) / 3600, (seconds % 3600) / 60};
    const QList<QLineEdit*> fields = bfpTimeFields();
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(fields[i]);
        showStoredValue(fields[i], QString::number(parts[i]), config->bfpWatchingTimeSpan());
        host().rejectedInput().accept(fields[i]);
    }
}

} // namespace veltrano::gui::security
