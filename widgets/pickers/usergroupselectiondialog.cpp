#include "usergroupselectiondialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "closeifsessionended.h"
#include "refusalline.h"
#include "ui_usergroupselectiondialog.h"
#include "servertext.h"
#include "usergroupselectionadvanceddialog.h"
#include "dialogflags.h"

#include <QGridLayout>
#include <QLabel>
#include <QVector>

#include <memory>

namespace veltrano::gui {

using veltrano::user::QDomainInfo;
using veltrano::user::QUserGroupInfoResolved;

namespace {

// The server answers each name with an entry that carries the name as
// sent. An answer short of the names sent is matched to them by that name;
// a name left without an answer is added, unresolved, in its typed place,
// and answers for no name sent follow.
QList<QUserGroupInfoResolved> answerForEveryName(const QStringList& names, const QList<QUserGroupInfoResolved>& answers)
{
    if (answers.size() >= names.size())
        return answers;
    QList<QUserGroupInfoResolved> complete;
    QVector<bool> used(answers.size(), false);
    for (const QString& name : names) {
        int match = -1;
        for (int i = 0; i < answers.size() && match < 0; ++i) {
            if (!used.at(i) && answers.at(i).name2resolve() == name)
                match = i;
        }
        if (match >= 0) {
            used[match] = true;
            complete << answers.at(match);
            continue;
        }
        QUserGroupInfoResolved missing;
        missing.setName2resolve(name);
        complete << missing;
    }
    for (int i = 0; i < answers.size(); ++i) {
        if (!used.at(i))
            complete << answers.at(i);
    }
    return complete;
}

} // namespace

UserGroupSelectionDialogBase::UserGroupSelectionDialogBase(int objectType, bool multiSelection, QWidget* parent,
                                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_objectType(objectType)
    , m_multiSelection(multiSelection)
    , m_ui(std::make_unique<Ui::UserGroupSelection>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    // The location box is read by what it chooses, its entry as its value.

    connect(m_ui->oKButton, &QPushButton::clicked, this, &UserGroupSelectionDialogBase::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &UserGroupSelectionDialogBase::cancel);
    // After a check, Return goes on to OK when every name resolved, and
    // typing goes back to the names when one did not; the focus never stays
    // on Check Name, where Return would only check the same names again.
    connect(m_ui->checkName, &QPushButton::clicked, this, [this] {
        resolve();
        if (m_ui->oKButton->isEnabled())
            m_ui->oKButton->setFocus(Qt::OtherFocusReason);
        else
            m_ui->objectTextEdit->setFocus(Qt::OtherFocusReason);
    });
    connect(m_ui->advancedButton, &QPushButton::clicked, this, &UserGroupSelectionDialogBase::advanced);

    // The reason OK is off stands right above the buttons.
    auto* grid = m_ui->gridLayout;
    int buttonsRow = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    grid->getItemPosition(grid->indexOf(m_ui->frame), &buttonsRow, &column, &rowSpan, &columnSpan);
    grid->removeWidget(m_ui->frame);
    auto* reason = new QLabel(this);
    reason->setObjectName(QStringLiteral("refusalLabel"));
    grid->addWidget(reason, buttonsRow, 0, 1, grid->columnCount());
    grid->addWidget(m_ui->frame, buttonsRow + 1, column, rowSpan, columnSpan);
    m_refusal = std::make_unique<RefusalLine>(reason, m_ui->oKButton);
}

UserGroupSelectionDialogBase::~UserGroupSelectionDialogBase() = default;

void UserGroupSelectionDialogBase::init()
{
    m_domains = getDomains();
    for (const QDomainInfo& domain : qAsConst(m_domains)) {
        const QString name = domain.localDomain() ? domain.netBiosName() : domain.dnsName();
        addServerItem(m_ui->locationComboBox, name, name);
    }

    showRefusal(tr("Type one or more names and press \"Check Name\"."));

    QString typeText;
    switch (m_objectType) {
    case 1: typeText = tr("Users"); break;
    case 2: typeText = tr("Groups"); break;
    case 3: typeText = tr("Users and Groups"); break;
    default: break;
    }
    m_ui->objectTypeEdit->setText(typeText);
    setWindowTitle(tr("Select ") + typeText);
}

void UserGroupSelectionDialogBase::resolve()
{
    QStringList names;
    const QStringList parts = m_ui->objectTextEdit->toPlainText().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        names << part.trimmed();

    m_ui->objectTextEdit->clear();
    m_resolvedUserGroups = answerForEveryName(names, resolveNames(names));

    // Names go in as text, never as markup: a name holding "<" or "&" must
    // show, and be checked again, exactly as it is.
    QString html;
    bool unresolved = false;
    QStringList notFound;
    for (int i = 0; i < m_resolvedUserGroups.size(); ++i) {
        if (i > 0 && !m_multiSelection)
            break;
        const QUserGroupInfoResolved& entry = m_resolvedUserGroups.at(i);
        if (i > 0)
            html += QLatin1Char(';');
        if (!entry.nameResolved().isEmpty()) {
            html += QLatin1String("<u>") + entry.nameResolved().toHtmlEscaped() + QLatin1String("</u>");
        } else {
            unresolved = true;
            notFound << (entry.name2resolve().isEmpty() ? tr("an empty name") : entry.name2resolve());
            html += QLatin1String("<font color=\"red\">") + entry.name2resolve().toHtmlEscaped()
                + QLatin1String("</font>");
        }
    }
    if (m_multiSelection && !html.isEmpty())
        html += QLatin1Char(';');

    // Keep blanks inside a name as they are instead of folding them.
    m_ui->objectTextEdit->setHtml(QLatin1String("<span style=\"white-space:pre-wrap\">") + html
                                  + QLatin1String("</span>"));

    if (names.isEmpty())
        return;
    if (!unresolved)
        showRefusal(QString());
    else
        showRefusal(tr("Not found (in red): %1. Correct the names and press \"Check Name\" again.")
                            .arg(notFound.join(QStringLiteral("; "))));
}

void UserGroupSelectionDialogBase::showRefusal(const QString& reason)
{
    m_refusal->show(reason);
    m_fieldReasons.tell(m_ui->objectTextEdit, reason);
}

void UserGroupSelectionDialogBase::save()
{
    // A check that fails ends the session, which closes this dialog; it must
    // not be accepted behind that with whatever the failed check left.
    bool closed = false;
    const QMetaObject::Connection watch = connect(this, &QDialog::finished, this, [&closed](int) { closed = true; });
    resolve();
    disconnect(watch);
    if (closed || !m_ui->oKButton->isEnabled())
        return;
    accept();
}

void UserGroupSelectionDialogBase::cancel()
{
    reject();
}

void UserGroupSelectionDialogBase::advanced()
{
    const QString location = m_ui->locationComboBox->currentData(Qt::UserRole).toString();
    std::unique_ptr<UserGroupSelectionAdvancedDialogBase> dialog(
        createAdvancedDialog(location, m_objectType, this, Qt::WindowFlags()));
    if (!dialog)
        return;
    dialog->init();
    if (dialog->exec() != QDialog::Accepted)
        return;

    QString text;
    if (m_multiSelection) {
        text = m_ui->objectTextEdit->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
            text += QLatin1Char(';');
    }
    text += dialog->selectedNames();
    dialog.reset();
    // Plain text: the picked names are not markup either.
    m_ui->objectTextEdit->setPlainText(text);
    resolve();
}

UserGroupSelectionDialog::UserGroupSelectionDialog(int objectType, bool multiSelection, QWidget* parent,
                                                   Qt::WindowFlags flags)
    : UserGroupSelectionDialogBase(objectType, multiSelection, parent, flags)
{
}

int UserGroupSelectionDialog::exec()
{
    if (!veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return UserGroupSelectionDialogBase::exec();
}

QList<QDomainInfo> UserGroupSelectionDialog::getDomains()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->getDomainsInfo();
}

QList<QUserGroupInfoResolved> UserGroupSelectionDialog::resolveNames(QStringList names)
{
    const auto resolved = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->checkUserName(names);
    closeIfSessionEnded(this);
    return resolved;
}

UserGroupSelectionAdvancedDialogBase* UserGroupSelectionDialog::createAdvancedDialog(QString location,
                                                                                     int objectType,
                                                                                     QWidget* parent,
                                                                                     Qt::WindowFlags flags)
{
    return new UserGroupSelectionAdvancedDialog(std::move(location), objectType, m_multiSelection, parent, flags);
}

} // namespace veltrano::gui
