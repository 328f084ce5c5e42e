/*
 * Shows one user's registration tokens, registered authenticators and temporary 2FA suspension,
 * and lets them be changed. Changes go straight into the objects the dialog was given, where a
 * last-updated value of -1 marks tokens to be renewed, a registration to be deleted or a
 * suspension to be ended. Each change is followed by a refresh of the part of the dialog that
 * shows it. Data for a QR code is not fetched here: the child dialog's request is passed on as a
 * signal, and the answer is handed back through updateQRImage. A timer counts a running suspension
 * down and returns to the slider when it is over.
 */
#include "authenticatoruserdialog.h"

#include "authenticatordetailsdialog.h"
#include "authenticatorqrcodedialog.h"
#include "QDataDisplay.h"
#include "listmenu.h"
#include "ui_authenticatoruserdialog.h"
#include "SecretText.h"
#include "secretclipboard.h"
#include "secrettextgrid.h"
#include "keptselection.h"
#include "rowactions.h"
#include "dialogflags.h"

#include <QAction>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace veltrano::gui::rdauthenticator {

using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;
using veltrano::data::rdauthenticator::QAuthenticatorRegistrationFilterProxyModel;
using veltrano::data::rdauthenticator::QAuthenticatorRegistrationModel;
using veltrano::data::rdauthenticator::QAuthenticatorRegistrationPtr;
using veltrano::data::rdauthenticator::QAuthenticatorTokenListPtr;
using veltrano::data::rdauthenticator::QQRCodeDataPtr;

namespace {

// In milliseconds, as QTimer takes it; one tick a second fits the label, whose smallest unit is
// the second.
constexpr int kCountdownInterval = 1000;
constexpr qint64 kSecondsPerHour = 3600;

} // namespace

// The user is borrowed and used without a check: it must not be null and has to outlive the
// dialog, whose methods keep reading and changing it.
AuthenticatorUserDialog::AuthenticatorUserDialog(veltrano::data::rdauthenticator::QAuthenticatorUser* user,
                                                 QTemporaryDisabled2FAForUserPtr& tempDisabled, QWidget* parent,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_user(user)
    , m_tempDisabled(tempDisabled)
    , m_ui(std::make_unique<Ui::AuthenticatorUser>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &AuthenticatorUserDialog::save);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &AuthenticatorUserDialog::cancelInput);

    // Names come from the directory: shown as plain text, never as markup.
    m_ui->userNameTextLabel->setTextFormat(Qt::PlainText);
    m_ui->userNameTextLabel->setText(veltrano::data::shownInCell(m_user->userName()));
    m_ui->autoRegistrationTextLabel->setText(m_user->canAutoRegister() ? tr("Yes") : tr("No"));

    // The tokens are shown from the user's own texts (no copy of them is
    // made), two to a row; the view wipes what it holds when it lets go.
    const QAuthenticatorTokenListPtr tokens = m_user->activeTokens();
    // A missing list and an empty one count the same: either way there is no token to make a QR
    // code from.
    const bool noTokens = !tokens || tokens->size() == 0;
    // The mark can already be set when the dialog opens. The list may still hold its old tokens
    // then, but they are about to be replaced, so the note is shown in their place.
    if (tokens && tokens->lastUpdated() == -1)
        showTokensPendingSave();
    else
        m_ui->tokensView->showSecrets(tokens ? tokens->tokens() : QStringList(), 2);

    // Has to run before the connections below: its first call gives the table its model, and the
    // selection model comes with that.
    updateAuthenticatorList();

    QTableView* table = m_ui->authenticatorsTableView;
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &AuthenticatorUserDialog::authContextMenuRequested);
    // Later refreshes keep the same proxy model in the table, so this selection model and its
    // connection last as long as the dialog.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AuthenticatorUserDialog::selectionChanged);
    connect(table, &QAbstractItemView::doubleClicked, this, &AuthenticatorUserDialog::startShowEntry);
    m_contextMenu = new QMenu(this);
    m_showAction = new QAction(tr("Show"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    connect(m_showAction, &QAction::triggered, this, &AuthenticatorUserDialog::startShowEntry);
    connect(m_deleteAction, &QAction::triggered, this, &AuthenticatorUserDialog::deleteEntry);
    // Return shows, Delete deletes the selected entry; the menu names the keys.
    addRowKeys(table, m_showAction, m_deleteAction);

    connect(m_ui->authenticatorsShowPushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::startShowEntry);
    connect(m_ui->authenticatorsRemovePushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::deleteEntry);
    connect(m_ui->tokensRequestPushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::requestNewTokens);
    connect(m_ui->copyToClipboardPushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::copyToClipboard);
    connect(m_ui->showQRCodePushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::showQRCode);
    if (noTokens)
        m_ui->showQRCodePushButton->setEnabled(false);

    updateTempDisabled2FAState();

    connect(m_ui->mfaTempDisableHorizontalSlider, &QSlider::valueChanged, this,
            &AuthenticatorUserDialog::temp2FASliderValueChanged);
    // Written once by hand, because the slider signals only changes and the field would otherwise
    // not show the starting value.
    m_ui->mfaTempDisableLineEdit->setText(QString::number(m_ui->mfaTempDisableHorizontalSlider->value()));

    connect(m_ui->mfaTempDisablePushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::tempDisable2FAButton);
    connect(m_ui->mfaTempEnablePushButton, &QPushButton::clicked, this, &AuthenticatorUserDialog::enable2FAButton);
    connect(&m_timer, &QTimer::timeout, this, &AuthenticatorUserDialog::updateTempDisabled2FATextUntil);
    // The timer may already be running from the state update above. Setting the interval of an
    // active QTimer restarts it, so the countdown ticks once a second from here on.
    m_timer.setInterval(kCountdownInterval);
}

AuthenticatorUserDialog::~AuthenticatorUserDialog()
{
    // The QR code dialog goes with this dialog's children, after this body:
    // it must not call back into a dialog that is half gone.
    if (m_qrDialog)
        m_qrDialog->disconnect();
    m_timer.stop();
}

QString AuthenticatorUserDialog::tokenText(const QStringList& tokens)
{
    // Made in one block of its final size: a text that grew would leave its
    // shorter copies in freed memory.
    int length = 0;
    // One more for the separator that follows each token, the last one included: tokens of 3 and 2
    // characters need 4 + 3 = 7.
    for (const QString& token : tokens)
        length += token.size() + 1;
    QString text;
    text.reserve(length);
    for (int i = 0; i < tokens.size(); ++i) {
        text += tokens.at(i);
        // Tab after the first token of a pair, line feed after the second, which gives two to a
        // row as in the view. Tokens a, b and c become a, tab, b, line feed, c, tab; an odd number
        // therefore ends with a tab.
        text += (i % 2 == 0) ? QLatin1Char('\t') : QLatin1Char('\n');
    }
    return text;
}

QString AuthenticatorUserDialog::remainingTimeText(qint64 remainingSeconds)
{
    // The parts are not padded: 3725 seconds read 1:2:5. The caller keeps negative values away.
    const qint64 hours = remainingSeconds / kSecondsPerHour;
    const qint64 minutes = (remainingSeconds % kSecondsPerHour) / 60;
    const qint64 seconds = remainingSeconds % 60;
    return tr("2FA authentication is disabled for %1:%2:%3").arg(hours).arg(minutes).arg(seconds);
}

void AuthenticatorUserDialog::showTokensPendingSave()
{
    // The flag makes copyToClipboard hand out the same note instead of the old tokens. The QR code
    // button goes off too, since its dialog would offer tokens that are to be replaced.
    m_tokensPending = true;
    m_ui->tokensView->showNote(tr("Save config to generate new tokens."));
    m_ui->showQRCodePushButton->setEnabled(false);
}

// The first call creates both models; later ones only refill the source model, so the pointers and
// the table's connections stay valid. The sort order returns to the first column, ascending, on
// each call, whatever column the user had sorted by.
void AuthenticatorUserDialog::updateAuthenticatorList()
{
    QTableView* table = m_ui->authenticatorsTableView;
    // The registrations are selected again by position.
    const KeptSelection kept(table, m_proxyModel, m_model, Reselect::ByPosition);
    if (m_model) {
        m_model->setList(m_user->authenticators());
    } else {
        m_model = new QAuthenticatorRegistrationModel(m_user->authenticators(), this);
        m_proxyModel = new QAuthenticatorRegistrationFilterProxyModel(this);
        m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    }
    m_proxyModel->setSourceModel(m_model);
    // Done only once: setting a model again would give the table a new selection model, and the
    // one the dialog is connected to would no longer report.
    if (table->model() != m_proxyModel) {
        table->setModel(m_proxyModel);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Through the view, so that its sort indicator agrees.
    table->sortByColumn(0, Qt::AscendingOrder);
    kept.selectAgain(m_proxyModel, m_model);

    table->horizontalHeader()->setStretchLastSection(true);
    m_ui->authenticatorsShowPushButton->setEnabled(false);
    m_ui->authenticatorsRemovePushButton->setEnabled(false);
    // The ids are long and elided; their column's title and sort mark stay
    // whole at any font size.
    const int titleWidth = table->horizontalHeader()->sectionSizeHint(0);
    // The column is only ever widened: for a title of 120 pixels a width of 100 grows to 120 and
    // one of 160 stays, so a column the user has pulled wider survives a refresh.
    if (table->columnWidth(0) < titleWidth)
        table->setColumnWidth(0, titleWidth);
}

QAuthenticatorRegistrationPtr AuthenticatorUserDialog::currentRegistration() const
{
    if (!m_proxyModel || !m_model)
        return QAuthenticatorRegistrationPtr();
    // The table shows the sorted proxy, so its row has to be mapped back before the source model
    // can be asked. An invalid index stays invalid through the mapping and gives a null
    // registration.
    const QModelIndex source = m_proxyModel->mapToSource(selectedRowIndex(m_ui->authenticatorsTableView));
    if (!source.isValid())
        return QAuthenticatorRegistrationPtr();
    const QVariant value = m_model->data(source, QAuthenticatorRegistrationModel::RegistrationRole);
    if (!value.canConvert<QAuthenticatorRegistrationPtr>())
        return QAuthenticatorRegistrationPtr();
    return value.value<QAuthenticatorRegistrationPtr>();
}

// Nothing is collected here: the changes are already in the user's objects, and the result code
// tells the caller which button was pressed.
void AuthenticatorUserDialog::save()
{
    accept();
}

void AuthenticatorUserDialog::cancelInput()
{
    done(QDialog::Rejected);
}

void AuthenticatorUserDialog::authContextMenuRequested(const QPoint& p_pos)
{
    QTableView* table = m_ui->authenticatorsTableView;
    const bool hasSelection =
        table->selectionModel() && !table->selectionModel()->selectedRows(0).isEmpty();
    // Clearing does not delete the two actions, because the dialog is their parent and a QMenu
    // deletes only actions it owns. They can be added again each time.
    m_contextMenu->clear();
    m_showAction->setEnabled(hasSelection);
    m_deleteAction->setEnabled(hasSelection);
    m_contextMenu->addAction(m_showAction);
    m_contextMenu->addAction(m_deleteAction);
    popupListMenu(m_contextMenu, table, p_pos);
}

void AuthenticatorUserDialog::selectionChanged(const QItemSelection& p_selection, const QItemSelection&)
{
    // These are the newly selected rows. With single selection, moving to another row arrives with
    // that row, while losing the selection arrives empty and turns both buttons off.
    const bool enabled = !p_selection.isEmpty();
    m_ui->authenticatorsShowPushButton->setEnabled(enabled);
    m_ui->authenticatorsRemovePushButton->setEnabled(enabled);
}

void AuthenticatorUserDialog::startShowEntry()
{
    const QAuthenticatorRegistrationPtr registration = currentRegistration();
    if (!registration)
        return;
    // The details dialog gets a raw pointer; the shared pointer held in this method keeps the
    // registration alive until exec returns.
    AuthenticatorDetailsDialog details(registration.data(), nullptr, Qt::WindowFlags());
    details.exec();
}

void AuthenticatorUserDialog::deleteEntry()
{
    const QAuthenticatorRegistrationPtr registration = currentRegistration();
    if (!registration)
        return;
    // A named local, so that it lasts beyond the refresh below, which selects again by position; a
    // temporary would be gone before that.
    const SelectionClearedAfterDelete cleared(m_ui->authenticatorsTableView);
    // The registration is marked, not taken out of the user's list, so whoever handles the list
    // afterwards can still see which one is to be deleted.
    registration->setLastUpdated(-1);
    updateAuthenticatorList();
}

void AuthenticatorUserDialog::requestNewTokens()
{
    QAuthenticatorTokenListPtr tokens = m_user->activeTokens();
    if (!tokens) {
        // A user without a token list gets an empty one, so that there is an object to carry the
        // mark. It is read back from the user, so the mark lands on the list the user holds.
        m_user->setActiveTokens(QAuthenticatorTokenListPtr::create());
        tokens = m_user->activeTokens();
    }
    // No token is made here; the mark only asks for new ones.
    tokens->setLastUpdated(-1);
    showTokensPendingSave();
}

void AuthenticatorUserDialog::copyToClipboard()
{
    if (m_tokensPending) {
        copySecretToClipboard(tr("Save config to generate new tokens."));
        return;
    }
    // From the user's tokens; the text made of them for the clipboard (which
    // keeps a copy of its own, wiped when it lets go) is wiped here.
    const QAuthenticatorTokenListPtr tokens = m_user->activeTokens();
    QString text = tokenText(tokens ? tokens->tokens() : QStringList());
    copySecretToClipboard(text);
    // Wiped only after the clipboard has been given the text, as the same buffer is handed over.
    veltrano::data::wipeSecret(text);
}

void AuthenticatorUserDialog::showQRCode()
{
    if (m_qrDialog) {
        // The previous code's dialog goes once control is back in the event loop.
        m_qrDialog->disconnect();
        m_qrDialog->deleteLater();
    }
    // The member is set before the first request goes out, because the answer may come in through
    // updateQRImage while that request is still running.
    m_qrDialog = new AuthenticatorQRCodeDialog(m_user, this, Qt::WindowFlags());
    connect(
        m_qrDialog, &AuthenticatorQRCodeDialog::requestNewQRImage, this,
        [this](const QString& p_token) { emit requestNewQRImage(p_token); }, Qt::DirectConnection);
    // Remembered so that a dialog that was not visible to begin with is not mistaken for one that
    // the request has closed.
    const bool wasVisible = isVisible();
    m_qrDialog->requestInitialQRImage();
    // A failed fetch ends the session, which closes this dialog: nothing more
    // to show then.
    if (wasVisible && !isVisible())
        return;
    // The QR code dialog is not deleted when it closes; the next call replaces it, or it goes with
    // this dialog as its child.
    m_qrDialog->exec();
}

void AuthenticatorUserDialog::updateQRImage(QQRCodeDataPtr p_data)
{
    // An answer that comes when no QR code dialog has been opened is dropped.
    if (m_qrDialog)
        m_qrDialog->updateQRImage(p_data);
}

void AuthenticatorUserDialog::temp2FASliderValueChanged(int p_newValue)
{
    m_ui->mfaTempDisableLineEdit->setText(QString::number(p_newValue));
}

void AuthenticatorUserDialog::tempDisable2FAButton()
{
    // An existing suspension object is used again, so a second press sets a new end instead of
    // adding to the old one.
    if (!m_tempDisabled)
        m_tempDisabled = QTemporaryDisabled2FAForUserPtr::create(QString(), 0, 0);
    m_tempDisabled->setUserName(m_user->userName());
    // Lifts a mark of -1 left by enable2FAButton; with it the state update below would stay on the
    // slider page despite the new end.
    m_tempDisabled->setLastUpdated(0);
    const qint64 hours = m_ui->mfaTempDisableHorizontalSlider->value();
    // The slider counts hours, the end is in seconds since 1970: 8 hours from 1000000 give 1000000
    // + 28800 = 1028800.
    m_tempDisabled->setDisabledUntil(now() + hours * kSecondsPerHour);
    updateTempDisabled2FAState();
}

void AuthenticatorUserDialog::enable2FAButton()
{
    // The object is kept and its end is left alone; the mark by itself makes the state update
    // treat the suspension as over.
    if (m_tempDisabled)
        m_tempDisabled->setLastUpdated(-1);
    updateTempDisabled2FAState();
}

void AuthenticatorUserDialog::setClock(Clock clock)
{
    // An empty clock is replaced by the system's UTC time, so now() can call it without a check.
    // The state is worked out again because the new time may lie on the other side of the
    // suspension's end.
    m_clock = clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc);
    updateTempDisabled2FAState();
}

qint64 AuthenticatorUserDialog::now() const
{
    return m_clock().toSecsSinceEpoch();
}

void AuthenticatorUserDialog::updateTempDisabled2FAState()
{
    // The end itself still counts as suspended: with an end of 1000, the time 1000 shows 0:0:0 and
    // 1001 brings back the slider. The mark is tested as well, since an ended suspension can have
    // an end that still lies ahead.
    if (m_tempDisabled && m_tempDisabled->lastUpdated() != -1 && now() <= m_tempDisabled->disabledUntil()) {
        m_ui->mfaTempDisableStackedWidget->setCurrentWidget(m_ui->mfaTempEnablePage);
        updateTempDisabled2FATextUntil();
        m_timer.start();
    } else {
        m_timer.stop();
        m_ui->mfaTempDisableStackedWidget->setCurrentWidget(m_ui->mfaTempDisablePage);
    }
}

void AuthenticatorUserDialog::updateTempDisabled2FATextUntil()
{
    if (!m_tempDisabled)
        return;
    const qint64 remaining = m_tempDisabled->disabledUntil() - now();
    // Once the suspension has run out the page goes back to the slider
    // instead of counting below zero.
    if (remaining < 0) {
        // The two methods call each other but cannot go round in circles: a negative rest means
        // the time is past the end, so the state update stops the timer and does not ask for the
        // text again.
        updateTempDisabled2FAState();
        return;
    }
    m_ui->mfaTempEnableLabel->setText(remainingTimeText(remaining));
}

} // namespace veltrano::gui::rdauthenticator
