#pragma once

#include "RejectedInput.h"
#include "directory/QUserGroupInfo.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class UserGroupSelection;
}

namespace veltrano::gui {

class RefusalLine;
class UserGroupSelectionAdvancedDialogBase;

// Picks users and groups by name. The administrator types names separated by
// ";" and has them checked: resolved names are rewritten as the account the
// server returns and underlined, unresolved ones stay as typed in red, and OK
// is enabled only when nothing is left unresolved. "Advanced ..." opens a
// search whose picks are merged into the text and checked.
//
// Use: construct, init(), exec(); after Accepted read selectedUserGroups().
// Subclasses say where the domains come from, how names are checked and
// which search dialog to open.
class UserGroupSelectionDialogBase : public QDialog {
    Q_OBJECT

public:
    // objectType: 1 users, 2 groups, 3 users and groups.
    UserGroupSelectionDialogBase(int objectType, bool multiSelection, QWidget* parent = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~UserGroupSelectionDialogBase() override;

    // Call once after construction: asks for the locations.
    virtual void init();

    // The answer of the check that ran when OK was pressed, in its order.
    // Duplicates are not removed.
    QList<veltrano::user::QUserGroupInfoResolved> selectedUserGroups() const { return m_resolvedUserGroups; }

    int objectType() const { return m_objectType; }
    bool multiSelection() const { return m_multiSelection; }
    Ui::UserGroupSelection* form() const { return m_ui.get(); }

private slots:
    // OK: the names checked once more, the dialog accepted when every one
    // resolved.
    void save();
    void cancel();
    void advanced();
    void resolve();

protected:
    // The locations to offer.
    virtual QList<veltrano::user::QDomainInfo> getDomains() = 0;
    // One answer per name (trimmed, in typed order, possibly empty); an
    // answer without nameResolved is shown as unresolved.
    virtual QList<veltrano::user::QUserGroupInfoResolved> resolveNames(QStringList names) = 0;
    // A new search dialog, not yet initialised, built with this picker's
    // multiSelection; the picker takes ownership.
    virtual UserGroupSelectionAdvancedDialogBase* createAdvancedDialog(QString location, int objectType,
                                                                       QWidget* parent, Qt::WindowFlags flags) = 0;

    int m_objectType;
    bool m_multiSelection;
    QList<veltrano::user::QDomainInfo> m_domains;
    QList<veltrano::user::QUserGroupInfoResolved> m_resolvedUserGroups;

private:
    std::unique_ptr<Ui::UserGroupSelection> m_ui;
    // Why OK is off: nothing checked yet, or names that did not resolve;
    // above the buttons and on the names' field.
    void showRefusal(const QString& reason);
    std::unique_ptr<RefusalLine> m_refusal;
    RejectedInput m_fieldReasons;
};

// The picker over the server's directory, through the application context.
// A call that ends the session closes it and its dialogs.
class UserGroupSelectionDialog : public UserGroupSelectionDialogBase {
    Q_OBJECT

public:
    UserGroupSelectionDialog(int objectType, bool multiSelection, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());

    // Rejected at once, without showing, when the session has ended (the
    // look-up of the locations in init() may have ended it).
    int exec() override;

protected:
    QList<veltrano::user::QDomainInfo> getDomains() override;
    QList<veltrano::user::QUserGroupInfoResolved> resolveNames(QStringList names) override;
    UserGroupSelectionAdvancedDialogBase* createAdvancedDialog(QString location, int objectType, QWidget* parent,
                                                               Qt::WindowFlags flags) override;
};

} // namespace veltrano::gui
