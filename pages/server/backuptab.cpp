// The "Backup" tab of the server page's advanced settings: whether the
// server makes configuration backups, automatic ones every so many days and
// how many it keeps, the list of the backups of the last load and a manual
// backup made at once.
//
// The interval is stored in seconds and shown in whole days. Input that is
// not a usable number changes nothing: the field's label turns red and Save
// stays off until the field holds a usable number, is refilled or its group
// is switched off.

#include "backuptab.h"

#include "backuptab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "backuplistdialog.h"
#include "inputchecks.h"
#include "server/QServerConfigData.h"
#include "servertext.h"
#include "storedvalue.h"
#include "ui_backuptab.h"

#include <QMessageBox>
#include <QSignalBlocker>

#include <limits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// The largest interval whose seconds fit the configuration's signed 32-bit
// field (24855 days).
constexpr qint64 kMaxIntervalDays = std::numeric_limits<qint32>::max() / kSecondsPerDay;

// A number in digits within [minimum, maximum], or -1.
qint64 parseCount(const QString& text, qint64 minimum, qint64 maximum)
{
    quint64 value = 0;
    if (!InputCheck::readNumber(text, static_cast<quint64>(minimum), static_cast<quint64>(maximum), &value))
        return -1;
    return static_cast<qint64>(value);
}

} // namespace

BackupTab::BackupTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::BackupTab>())
{
    setObjectName(QStringLiteral("serverAdvancedBackupTab"));
}

BackupTab::~BackupTab() = default;

void BackupTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_backuptab);
    QObject::connect(ui()->serverAdvancedBackupEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &BackupTab::backupEnabledCheckBox);
    QObject::connect(ui()->serverAdvancedBackupEnableAutomaticCheckBox, &QCheckBox::stateChanged, this,
                     &BackupTab::automaticBackupEnabledCheckBox);
    QObject::connect(ui()->serverAdvancedBackupAutomaticIntervalLineEdit, &QLineEdit::textChanged, this,
                     &BackupTab::automaticBackupIntervalChanged);
    QObject::connect(ui()->serverAdvancedBackupAutomaticNumberLineEdit, &QLineEdit::textChanged, this,
                     &BackupTab::automaticBackupMaxFilesChanged);
    QObject::connect(ui()->serverAdvancedBackupAutomaticNumberLineEdit, &QLineEdit::editingFinished, this,
                     &BackupTab::showStoredBackupsToKeep);
    QObject::connect(ui()->serverAdvancedBackupCreateManualPushButton, &QPushButton::clicked, this,
                     &BackupTab::doManualBackup);
    QObject::connect(ui()->serverAdvancedBackupShowAllBackupsPushButton, &QPushButton::clicked, this,
                     &BackupTab::showBackups);
}

void BackupTab::refill()
{
    updateBackupSettings();
}

void BackupTab::updateBackupSettings()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!isBuilt() || !cfg || !ctx->isBackupSupported())
        return;

    {
        const QSignalBlocker enabled(ui()->serverAdvancedBackupEnabledCheckBox);
        ui()->serverAdvancedBackupEnabledCheckBox->setChecked(cfg->backupEnabled());
        const QSignalBlocker automatic(ui()->serverAdvancedBackupEnableAutomaticCheckBox);
        ui()->serverAdvancedBackupEnableAutomaticCheckBox->setChecked(cfg->automaticBackupEnabed());
    }
    {
        // Each field stands for the stored value, also one it cannot show
        // (seconds past whole days, a number read as negative): given back,
        // it goes back as stored.
        const QSignalBlocker interval(ui()->serverAdvancedBackupAutomaticIntervalLineEdit);
        const quint32 seconds = static_cast<quint32>(cfg->automaticBackupInterval());
        showStoredValue(ui()->serverAdvancedBackupAutomaticIntervalLineEdit, QString::number(seconds / kSecondsPerDay),
                        cfg->automaticBackupInterval());
        const QSignalBlocker number(ui()->serverAdvancedBackupAutomaticNumberLineEdit);
        showStoredValue(ui()->serverAdvancedBackupAutomaticNumberLineEdit,
                        QString::number(static_cast<quint32>(cfg->automaticBackupMaxFiles())),
                        cfg->automaticBackupMaxFiles());
    }
    host().rejectedInput().acceptWithin(ui()->serverAdvancedBackupAutomaticWidget);

    const AppContextQuorvaneAdmin::BackupState& info = ctx->backupInfo();
    ui()->serverAdvancedBackupOverviewLabel->setText(
        tr("Found <b>%1</b> upgrade-backup(s), <b>%2</b> automatic-backups and <b>%3</b> manual-backup(s).")
            .arg(QString::number(static_cast<quint32>(info.upgradeBackups)),
                 QString::number(static_cast<quint32>(info.automaticBackups)),
                 QString::number(static_cast<quint32>(info.manualBackups))));

    updateBackupComponents();
}

void BackupTab::sessionEnded()
{
    for (QLineEdit* field :
         {ui()->serverAdvancedBackupAutomaticIntervalLineEdit, ui()->serverAdvancedBackupAutomaticNumberLineEdit}) {
        const QSignalBlocker blocker(field);
        field->setText(QString());
    }
    ui()->serverAdvancedBackupOverviewLabel->clear();
    for (QCheckBox* box :
         {ui()->serverAdvancedBackupEnabledCheckBox, ui()->serverAdvancedBackupEnableAutomaticCheckBox}) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
}

void BackupTab::updateBackupComponents()
{
    const auto cfg = context()->serverConfig();
    if (!cfg)
        return;
    if (!cfg->backupEnabled()) {
        ui()->serverAdvancedBackupWidget->setEnabled(false);
        return;
    }
    ui()->serverAdvancedBackupWidget->setEnabled(true);
    ui()->serverAdvancedBackupAutomaticWidget->setEnabled(cfg->automaticBackupEnabed());
}

void BackupTab::backupEnabledCheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setBackupEnabled(p_state != Qt::Unchecked);
    updateBackupComponents();
    host().updateSaveEnabled();
}

void BackupTab::automaticBackupEnabledCheckBox(int p_state)
{
    if (const auto cfg = context()->serverConfig())
        cfg->setAutomaticBackupEnabed(p_state != Qt::Unchecked);
    updateBackupComponents();
    host().updateSaveEnabled();
}

void BackupTab::automaticBackupIntervalChanged(const QString& p_text)
{
    // 0 days is accepted and stored as 0 seconds (a stored
    // interval under a day shows as 0 and can be typed back); more than
    // kMaxIntervalDays does not fit the field in seconds.
    const auto seconds = checkTypedNumber<qint32>(
        host().rejectedInput(), ui()->serverAdvancedBackupAutomaticIntervalLineEdit,
        ui()->serverAdvancedBackupAutomaticIntervalLabel, p_text, 0, kMaxIntervalDays,
        tr("The backup interval must be a number of days from 0 to %1.").arg(kMaxIntervalDays),
        [](quint64 days) { return static_cast<qint32>(days * kSecondsPerDay); });
    if (const auto cfg = context()->serverConfig(); seconds && cfg)
        cfg->setAutomaticBackupInterval(*seconds);
    host().updateSaveEnabled();
}

void BackupTab::automaticBackupMaxFilesChanged(const QString& p_text)
{
    // 0 backups to keep means 1, in the configuration at once. The field
    // keeps the text while it is being typed (the 0 of "05" is no value of
    // its own); it reads 1 when the editing ends. A 0 the server stored
    // goes back as stored.
    const auto number = checkTypedNumber<qint32>(
        host().rejectedInput(), ui()->serverAdvancedBackupAutomaticNumberLineEdit,
        ui()->serverAdvancedBackupAutomaticNumberLabel, p_text, 0, std::numeric_limits<qint32>::max(),
        tr("The number of backups to keep must be a number from 1 to %1.").arg(std::numeric_limits<qint32>::max()),
        [](quint64 typed) { return typed == 0 ? 1 : static_cast<qint32>(typed); });
    if (const auto cfg = context()->serverConfig(); number && cfg)
        cfg->setAutomaticBackupMaxFiles(*number);
    host().updateSaveEnabled();
}

void BackupTab::showStoredBackupsToKeep()
{
    // A typed 0 was stored as 1 at once: once the editing ends (focus
    // leaves the field, or Enter) the field reads what is stored. A 0 the
    // server stored is stored as 0 and stays shown so.
    QLineEdit* const field = ui()->serverAdvancedBackupAutomaticNumberLineEdit;
    const auto cfg = context()->serverConfig();
    if (!cfg || parseCount(field->text(), 0, 0) != 0 || cfg->automaticBackupMaxFiles() == 0)
        return;
    const QSignalBlocker blocker(field);
    field->setText(QString::number(cfg->automaticBackupMaxFiles()));
}

void BackupTab::showBackups()
{
    const AppContextQuorvaneAdmin::BackupState& info = context()->backupInfo();
    BackupListDialog dialog(info.backupFiles, info.backupDirectory, host().dialogParent());
    dialog.exec();
}

void BackupTab::doManualBackup()
{
    QString fileName;
    QString errorText;
    const bool done = context()->manualBackup(fileName, errorText);

    // The file name and the error are the server's: by their start when long.
    QString text;
    if (done) {
        text = serverMessage(tr("Manual backup in progress, once finished the backup can be found in the file '%1'."),
                             fileName);
    } else {
        // A call that did not reach the server brings no message of its own.
        if (errorText.isEmpty())
            errorText = tr("The server did not answer.");
        text = serverMessage(tr("The manual backup failed, error-message: '%1'"), errorText);
    }
    QMessageBox box;
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace veltrano::gui::server
