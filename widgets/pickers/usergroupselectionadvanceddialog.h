#pragma once

#include "RejectedInput.h"
#include "directory/QUserGroupInfo.h"

#include <QDialog>
#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QSortFilterProxyModel;

namespace Ui {
class UserGroupSelectionAdvancedDialog;
}

namespace veltrano::user {
class QUserGroupInfoModel;
}

namespace veltrano::gui {

class RefusalLine;

// Searches users and groups of one location by a name fragment and hands the
// picked accounts back as domain-qualified names separated by ";". Where the
// domains come from and how the search runs is up to the subclass. When the
// directory refuses a search for lack of rights, the dialog asks for
// directory credentials and searches again with them; they serve every later
// search of the same location in this dialog (never another location's: one
// domain's password is not handed to another domain's directory) and are
// wiped when it closes.
class UserGroupSelectionAdvancedDialogBase : public QDialog {
    Q_OBJECT

public:
    // Match modes of the search, as sent to the directory.
    enum SearchOption : uint8_t { Contains = 0, StartsWith = 1, EndsWith = 2, Exactly = 3 };

    UserGroupSelectionAdvancedDialogBase(QString location, int objectType, bool multiSelection,
                                         QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~UserGroupSelectionAdvancedDialogBase() override;

    // Call once after construction: fills the locations and sets up the table.
    virtual void init();

    // The picked accounts; read after exec() returned Accepted.
    QString selectedNames() const { return m_selection; }

    int objectType() const { return m_objectType; }
    bool multiSelection() const { return m_multiSelection; }
    Ui::UserGroupSelectionAdvancedDialog* form() const { return m_ui.get(); }

    // Wipes the credentials, then closes as QDialog::done does.
    void done(int result) override;

private slots:
    void save();
    void cancel();
    void search();
    void doubleSelected();
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    // The locations to offer.
    virtual QList<veltrano::user::QDomainInfo> getDomains() = 0;
    // The users and groups matching the filter. May throw
    // veltrano::gui::QueryPermission when the directory wants credentials.
    virtual QList<veltrano::user::QUserGroupInfo> searchUserGroups(QString domain, QString username,
                                                                  QString password, QString filter,
                                                                  uint8_t filterOption, int objectType) = 0;

    QString m_selection;
    int m_objectType;
    QString m_location;
    veltrano::user::QUserGroupInfoModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxyModel = nullptr;
    // Directory credentials per location (by its name in lower case), from
    // the first search of it the directory refused until the dialog closes.
    struct DirectoryCredentials {
        QString username;
        QString password;
    };
    QHash<QString, DirectoryCredentials> m_credentials;
    bool m_multiSelection;

private:
    void forgetCredentials();
    // OK is on after a pick; otherwise the red line says what is missing
    // (no search yet, nothing found, nothing picked).
    void updateOkButton();

    std::unique_ptr<Ui::UserGroupSelectionAdvancedDialog> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // The reason on the field it asks about: the search's name, or the list.
    RejectedInput m_fieldReasons;
    bool m_searched = false;
    // The last change of the selection added rows.
    bool m_picked = false;
};

// The search over the server's directory, through the application context.
class UserGroupSelectionAdvancedDialog : public UserGroupSelectionAdvancedDialogBase {
    Q_OBJECT

public:
    UserGroupSelectionAdvancedDialog(QString location, int objectType, bool multiSelection,
                                     QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    QList<veltrano::user::QDomainInfo> getDomains() override;
    QList<veltrano::user::QUserGroupInfo> searchUserGroups(QString domain, QString username, QString password,
                                                          QString filter, uint8_t filterOption,
                                                          int objectType) override;
};

} // namespace veltrano::gui
