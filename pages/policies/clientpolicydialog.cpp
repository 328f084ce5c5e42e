/*
 * Edits one client policy through a form and writes the result back only on an accepted OK. The
 * constructor fills the widgets and two working lists, the user groups and the client addresses,
 * from the policy; edits then change only these. Changes to the lists, the name or the method
 * boxes run updateSummary, which rebuilds the text and ends in checkConstraints, where the reason
 * that blocks OK is settled. Accepting checks once more and then saves. Stored values the form
 * cannot show are carried through unchanged unless the user picks something else.
 */
#include "clientpolicydialog.h"

#include "ipaddressdialog.h"
#include "addresslist.h"
#include "qlistviewtextonempty.h"
#include "refusalline.h"
#include "storedtext.h"
#include "ui_clientpolicydialog.h"
#include "dialogflags.h"
#include "policysummary.h"

#include <QItemSelection>
#include <QPushButton>
#include <QRadioButton>

using veltrano::data::QClientPolicy;

namespace veltrano::gui {

namespace {

// The device classes the custom option has a box for.
constexpr qint16 kBoxedDeviceOptions = QClientPolicy::Drives | QClientPolicy::Clipboard | QClientPolicy::Printers
    | QClientPolicy::SerialPorts | QClientPolicy::PlugAndPlay;

} // namespace

// The order of the steps matters: the form's widgets must exist before the refusal line and the
// address list take them, the policy must be settled before it is loaded, and loading must be
// finished before the widgets' signals are connected.
ClientPolicyDialog::ClientPolicyDialog(QSharedPointer<QClientPolicy> policy, bool isNew, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ConnectionAuthorisationPolicy>())
    , m_policy(std::move(policy))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // The reason why OK is off, with its room kept from the start.
    m_refusal = std::make_unique<RefusalLine>(m_ui->errorMessageLabel, m_ui->buttonBox->button(QDialogButtonBox::Ok));

    // Without a policy the dialog works on one of its own, so the code below can use m_policy
    // unchecked.
    if (!m_policy)
        m_policy.reset(new QClientPolicy());
    // Set before the first updateSummary, because checkConstraints is stricter for a new policy.
    m_isNew = isNew;
    // The defaults go into the policy itself, so that loadValuesFromPolicy fills the form for new
    // and existing policies by the same path. The order number is left as the caller set it.
    if (isNew) {
        m_policy->setCustomDeviceOptions(0);
        m_policy->setEnabled(true);
        m_policy->setMethodes(QClientPolicy::MethodPassword);
        m_policy->setRedirection(QClientPolicy::RedirectAll);
    }

    m_computerGroups = new AddressList(
        m_ui->computerGroupList, m_ui->computerGroupAddGroup, m_ui->computerGroupRemoveGroup, m_ui->computerGroupEditGroup,
        [](QWidget* parent, const QString& current) {
            // Built afresh for each question, so nothing typed earlier carries over. A cancelled
            // dialog gives the empty text, which the address list takes as nothing to store.
            IpAddress dialog(parent, Qt::WindowFlags());
            if (!current.isEmpty())
                dialog.setAddress(current);
            // The address dialog hands back an empty text for unusable input.
            return dialog.exec() == QDialog::Accepted ? dialog.address() : QString();
        },
        this);
    connect(m_computerGroups, &AddressList::changed, this, &ClientPolicyDialog::updateSummary);
    // Runs before the boxes and the name field are connected; otherwise each value set here would
    // start a summary and a check on a half-loaded form, for example while m_userGroups is still
    // empty.
    loadValuesFromPolicy();
    // Loading triggered no update from the fields, so the first summary and the first check of OK
    // are made here.
    updateSummary();
    m_ui->policyOrderNumberLabel->setText(QString::number(m_policy->policyOrder()));

    // The two lists' buttons read alike on the screen; each says which list
    // it acts on.
    const struct {
        QPushButton* button;
        QString name;
        QString description;
    } buttons[] = {
        {m_ui->userGroupAddGroup, tr("Add users or groups"),
         tr("Picks users and groups to add to the members this policy requires.")},
        {m_ui->userGroupRemoveGroup, tr("Remove users or groups"),
         tr("Removes the selected users and groups from the members this policy requires.")},
        {m_ui->computerGroupAddGroup, tr("Add client address"),
         tr("Adds a client IP address or range this policy allows.")},
        {m_ui->computerGroupRemoveGroup, tr("Remove client addresses"),
         tr("Removes the selected client IP addresses and ranges.")},
        {m_ui->computerGroupEditGroup, tr("Edit client address"),
         tr("Edits the selected client IP address or range.")},
    };
    for (const auto& entry : buttons) {
        entry.button->setAccessibleName(entry.name);
        entry.button->setAccessibleDescription(entry.description);
    }

    connect(m_ui->userGroupAddGroup, &QPushButton::clicked, this, &ClientPolicyDialog::addUserGroup);
    connect(m_ui->userGroupRemoveGroup, &QPushButton::clicked, this, &ClientPolicyDialog::removeUserGroup);
    // The list has a selection model to connect to only because loadValuesFromPolicy has already
    // given it m_userGroupModel. The connection belongs to that selection model: giving the list a
    // different model later would leave it behind, and the Remove button would no longer react.
    connect(m_ui->userGroupList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ClientPolicyDialog::selectionChangedUserGroup);
    connect(m_ui->authenticationPasswordBox, &QCheckBox::toggled, this, &ClientPolicyDialog::updateSummary);
    connect(m_ui->authenticationSmartCardBox, &QCheckBox::toggled, this, &ClientPolicyDialog::updateSummary);
    connect(m_ui->policyNameEdit, &QLineEdit::textChanged, this, &ClientPolicyDialog::updateSummary);
    // The device boxes and options are not connected to updateSummary here; a change of tab brings
    // their state into the summary.
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, &ClientPolicyDialog::updateSummary);
    connect(m_ui->deviceRedirectionCustom, &QRadioButton::toggled, this, &ClientPolicyDialog::deviceRedirection);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &ClientPolicyDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &ClientPolicyDialog::reject);

    m_ui->tabWidget->setCurrentWidget(m_ui->General);
    // The same word stands in the summary for an empty address list, which means that the client
    // address is not restricted.
    m_ui->computerGroupList->setTextOnEmpty(tr("any"), Qt::AlignLeft);

    // Password and smart card are carried from loading to saving, not shown.
    m_ui->authenticationFrame->hide();
    m_ui->authenticationPasswordBox->hide();
    m_ui->authenticationSmartCardBox->hide();
    m_ui->authenticationMethodsLabel->hide();
    m_ui->authenticationMethodsTipLabel->hide();
    m_ui->line->hide();
}

// Defined here, where the form class and RefusalLine are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
ClientPolicyDialog::~ClientPolicyDialog() = default;

// Copies the policy into the widgets and working lists without changing it. It also records the
// state of the method boxes, which later tells an edit from a value left alone.
void ClientPolicyDialog::loadValuesFromPolicy()
{
    m_computerGroups->setEntries(m_policy->clientComputerGroupMembership());

    if (m_policy->redirection() == QClientPolicy::RedirectCustom) {
        m_ui->deviceRedirectionCustom->setChecked(true);
        // Set directly, since deviceRedirection is not connected yet when the form is loaded.
        m_ui->customDisableOptionFrame->setEnabled(true);
        const qint16 options = m_policy->customDeviceOptions();
        // Each box takes one bit of the mask: with Drives and Printers stored, those two are
        // ticked and the other three are not. Bits without a box are not shown, but
        // saveValuesToPolicy keeps them.
        m_ui->customDrivers->setChecked(options & QClientPolicy::Drives);
        m_ui->customClipboard->setChecked(options & QClientPolicy::Clipboard);
        m_ui->customPrinter->setChecked(options & QClientPolicy::Printers);
        m_ui->customSerialPorts->setChecked(options & QClientPolicy::SerialPorts);
        m_ui->customSupportedPNP->setChecked(options & QClientPolicy::PlugAndPlay);
    } else if (m_policy->redirection() == QClientPolicy::RedirectAll) {
        m_ui->deviceRedirectionEnabelAll->setChecked(true);
        m_ui->customDisableOptionFrame->setEnabled(false);
    } else {
        // Any other stored value (no device may be redirected) has no option
        // here: neither is chosen, and the value stays as stored unless the
        // administrator picks one.
        for (QRadioButton* option : {m_ui->deviceRedirectionEnabelAll, m_ui->deviceRedirectionCustom}) {
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
            // lifted for the moment and then restored for the user's own choice.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        m_ui->customDisableOptionFrame->setEnabled(false);
    }

    m_ui->enablePolicy->setChecked(m_policy->enabled());
    switch (m_policy->methodes()) {
    case QClientPolicy::MethodEither:
        m_ui->authenticationPasswordBox->setChecked(true);
        m_ui->authenticationSmartCardBox->setChecked(true);
        break;
    case QClientPolicy::MethodPassword:
        m_ui->authenticationPasswordBox->setChecked(true);
        break;
    case QClientPolicy::MethodSmartCard:
        m_ui->authenticationSmartCardBox->setChecked(true);
        break;
    default:
        // Neither box: a value the boxes cannot show.
        break;
    }
    // Taken after the switch, as the baseline for methodsUnedited. A stored value outside the
    // three cases ticks no box and is remembered as whatever the boxes show.
    m_loadedPassword = m_ui->authenticationPasswordBox->isChecked();
    m_loadedSmartCard = m_ui->authenticationSmartCardBox->isChecked();
    // A stored name longer than the field allows is not cut short.
    showStoredText(m_ui->policyNameEdit, m_policy->policyName());
    m_ui->policyOrderNumberLabel->setText(QString::number(m_policy->policyOrder()));

    // A working copy: adding and removing change this list, and the policy gets it in
    // saveValuesToPolicy.
    m_userGroups = m_policy->userGroupMemebership();
    showUserGroups();
}

// Must follow every change of m_userGroups, since the model holds its own list. The same model
// object is set each time, so the view keeps its selection model and the connection made to it in
// the constructor.
void ClientPolicyDialog::showUserGroups()
{
    m_userGroupModel.setStringList(m_userGroups);
    m_ui->userGroupList->setModel(&m_userGroupModel);
}

void ClientPolicyDialog::addUserGroup()
{
    // The picker puts new names straight into m_userGroups; after a cancel there is nothing to
    // show again.
    if (!addPickedUsersAndGroups(this, m_userGroups))
        return;
    showUserGroups();
    updateSummary();
}

void ClientPolicyDialog::removeUserGroup()
{
    // Row n of the view is entry n of m_userGroups, because showUserGroups fills the model from
    // that list in order. The index must be read before the refill, which ends the selection.
    const QModelIndexList selected = m_ui->userGroupList->selectionModel()->selectedIndexes();
    // The selected row itself (the list shows a long name by its start only).
    if (!selected.isEmpty() && selected.first().row() < m_userGroups.size())
        m_userGroups.removeAt(selected.first().row());
    showUserGroups();
    // Refilling the model drops the selection, so the button waits for the next one, when
    // selectionChangedUserGroup turns it on again.
    m_ui->userGroupRemoveGroup->setEnabled(false);
    updateSummary();
}

void ClientPolicyDialog::selectionChangedUserGroup(const QItemSelection&)
{
    m_ui->userGroupRemoveGroup->setEnabled(true);
}

void ClientPolicyDialog::computerGroupDC(const QModelIndex& p_index)
{
    // The address list does the asking and replacing; its changed signal then leads back to
    // updateSummary.
    m_computerGroups->editAt(p_index);
}

// Reads the widgets and working lists, not the policy, so the text describes what OK would store.
// Being the common target of the change signals, it also keeps the state of OK up to date.
void ClientPolicyDialog::updateSummary()
{
    QString devices;
    // The summary names the devices that are disabled. Custom with Drives and Printers ticked
    // gives "Drives,Printers", and with no box ticked an empty text. With neither option chosen it
    // gives the "All" text, matching a stored value that has no option in the form.
    if (m_ui->deviceRedirectionCustom->isChecked()) {
        QStringList words;
        if (m_ui->customDrivers->isChecked())
            words << tr("Drives");
        if (m_ui->customClipboard->isChecked())
            words << tr("Clipboard");
        if (m_ui->customPrinter->isChecked())
            words << tr("Printers");
        if (m_ui->customSerialPorts->isChecked())
            words << tr("SerialPorts");
        if (m_ui->customSupportedPNP->isChecked())
            words << tr("Plug and Play devices");
        devices = words.join(QLatin1Char(','));
    } else if (m_ui->deviceRedirectionEnabelAll->isChecked()) {
        devices = tr("None (device redirection is allowed for all client devices)");
    } else {
        devices = tr("All (device redirection is not allowed for any client devices)");
    }
    const QStringList addresses =
        m_computerGroups->entries().isEmpty() ? QStringList{QStringLiteral("any")} : m_computerGroups->entries();

    // Names and addresses come from the server and from typing: shown as
    // text, never as markup.
    const QString summary =
        tr("<b>If the User is member of the following groups:</b><br/>%1<br/><b>and the client computer IP address "
           "matches the following IP addresses / ranges:</b><br/>%2<br/><b>then allow the user to connect to this RD "
           "Gateway server and disable device redirection for the following client devices:</b><br/>%3")
            .arg(summaryList(m_userGroups), summaryList(addresses),
                 devices.toHtmlEscaped());
    // The three texts were filled in by one arg call, so a "%3" inside a group name stays as it is
    // instead of being replaced by the devices.
    m_ui->summaryTSCapText->setHtml(summary);
    checkConstraints();
}

void ClientPolicyDialog::checkConstraints()
{
    // What is stored and left as it came passes: the rules are for edits.
    QString groups;
    // A policy stored without groups can still be saved. If it was stored with one group and that
    // group is removed, the empty list differs from the stored one and is refused; for a new
    // policy an empty list is refused at once.
    if (m_userGroups.isEmpty() && (m_isNew || m_userGroups != m_policy->userGroupMemebership()))
        groups = tr("There is at least one user group required!");
    // The stored methods left as they came pass, also a value the boxes
    // cannot show.
    QString methods;
    // Clearing the last ticked box differs from the loaded state and is refused, while two boxes
    // that were already clear after loading pass.
    if (!methodsUnedited() && !m_ui->authenticationPasswordBox->isChecked()
        && !m_ui->authenticationSmartCardBox->isChecked())
        methods = tr("There needs to be at least one authentication method!");
    QString name;
    const QString typed = m_ui->policyNameEdit->text();
    // Blanks alone count as missing, but trimming serves this test only: the name is saved as
    // typed. An existing policy with an empty stored name passes until the field is changed to
    // something else blank.
    if (typed.trimmed().isEmpty() && (m_isNew || typed != m_policy->policyName()))
        name = tr("Policy name is missing!");
    // The line names one reason, the name's first; each field carries its own.
    m_errorMessage = !name.isEmpty() ? name : !methods.isEmpty() ? methods : groups;
    m_refusal->show(m_errorMessage);
    // Every field is told on each check, with an empty text when it has no fault, so a reason from
    // an earlier check does not stay. Both method boxes get the same reason, since ticking either
    // one settles it.
    m_fieldReasons.tell(m_ui->policyNameEdit, name);
    m_fieldReasons.tell(m_ui->userGroupList, groups);
    m_fieldReasons.tell(m_ui->authenticationPasswordBox, methods);
    m_fieldReasons.tell(m_ui->authenticationSmartCardBox, methods);
}

bool ClientPolicyDialog::methodsUnedited() const
{
    // Compares with the recorded boxes rather than the stored number, since an unknown number
    // could not be rebuilt from them. Checking and saving share this test, so a value that passes
    // as untouched is also left untouched.
    return m_ui->authenticationPasswordBox->isChecked() == m_loadedPassword
        && m_ui->authenticationSmartCardBox->isChecked() == m_loadedSmartCard;
}

void ClientPolicyDialog::deviceRedirection()
{
    // The custom option's toggled signal comes both when it is chosen and when it is left, so this
    // one connection covers both directions.
    m_ui->customDisableOptionFrame->setEnabled(m_ui->deviceRedirectionCustom->isChecked());
}

void ClientPolicyDialog::accept()
{
    // OK is disabled for invalid input; Return could still reach here.
    checkConstraints();
    if (!m_errorMessage.isEmpty())
        return;
    // Saved before done, because done ends exec and emits the signals after which a caller may
    // read the policy.
    saveValuesToPolicy();
    done(QDialog::Accepted);
}

void ClientPolicyDialog::reject()
{
    // The edits live only in the widgets and working lists, so closing without saving drops them.
    done(QDialog::Rejected);
}

// Expects input that checkConstraints has passed, as accept ensures; it does not test anything
// again.
void ClientPolicyDialog::saveValuesToPolicy()
{
    m_policy->setClientComputerGroupMembership(m_computerGroups->entries());
    if (m_ui->deviceRedirectionCustom->isChecked()) {
        // Bits no box stands for stay as stored: each keeps a device class
        // from being redirected.
        qint16 options = static_cast<qint16>(m_policy->customDeviceOptions() & ~kBoxedDeviceOptions);
        // The boxed bits were cleared above, so only ticked boxes set them again. If Drives and a
        // bit without a box were stored and only Printers is ticked now, the result is Printers
        // plus that bit.
        if (m_ui->customDrivers->isChecked())
            options |= QClientPolicy::Drives;
        if (m_ui->customClipboard->isChecked())
            options |= QClientPolicy::Clipboard;
        if (m_ui->customPrinter->isChecked())
            options |= QClientPolicy::Printers;
        if (m_ui->customSerialPorts->isChecked())
            options |= QClientPolicy::SerialPorts;
        if (m_ui->customSupportedPNP->isChecked())
            options |= QClientPolicy::PlugAndPlay;
        m_policy->setCustomDeviceOptions(options);
        m_policy->setRedirection(QClientPolicy::RedirectCustom);
    } else if (m_ui->deviceRedirectionEnabelAll->isChecked()) {
        // The custom device bits are left as stored; they are rewritten only when the custom
        // option is chosen.
        m_policy->setRedirection(QClientPolicy::RedirectAll);
    }
    // Neither option chosen: the stored value the dialog has no option for.
    m_policy->setEnabled(m_ui->enablePolicy->isChecked());
    const bool password = m_ui->authenticationPasswordBox->isChecked();
    const bool smartCard = m_ui->authenticationSmartCardBox->isChecked();
    // Methods left as loaded keep the stored value, also one the boxes
    // cannot show.
    if (!methodsUnedited()) {
        // The last branch can mean smart card alone because checkConstraints refuses an edit that
        // leaves both boxes clear.
        if (password && smartCard)
            m_policy->setMethodes(QClientPolicy::MethodEither);
        else if (password)
            m_policy->setMethodes(QClientPolicy::MethodPassword);
        else
            m_policy->setMethodes(QClientPolicy::MethodSmartCard);
    }
    m_policy->setPolicyName(m_ui->policyNameEdit->text());
    m_policy->setUserGroupMemebership(m_userGroups);
}

} // namespace veltrano::gui
