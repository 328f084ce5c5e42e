#pragma once

// Which logon hours take effect for a user: the rule the server computed from
// the console's current rules, the user's own rule and the rules of the
// user's groups, each with a readable summary.

#include "security/QLogonHours.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QItemSelection>
#include <QStringList>

#include <memory>

namespace Ui {
class QLogonHoursInfoDialog;
}

namespace veltrano::gui::security {

// " and", "," or "." after the day lines of a summary, by how many days are
// still to be listed (this one included).
QString logonHoursDaySeparator(int remaining);

// Row 0 the resulting rule, row 1 the user's own rule, then one row per group
// of the user, in the server's order.
class LogonHoursInfoModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        RuleRole = Qt::UserRole, // the row's QLogonHoursPtr, null when none
    };

    LogonHoursInfoModel(const QString& userName, const QStringList& groups,
                        const veltrano::data::security::QLogonHoursPtr& result,
                        const QList<veltrano::data::security::QLogonHoursPtr>& rules, QObject* parent,
                        qreal devicePixelRatio);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The first rule named exactly so, or null.
    veltrano::data::security::QLogonHoursPtr findLogonHours(const QString& name) const;

private:
    QString m_userName;
    QStringList m_groups;
    veltrano::data::security::QLogonHoursPtr m_result;
    QList<veltrano::data::security::QLogonHoursPtr> m_rules;
    qreal m_devicePixelRatio;
};

class LogonHoursInfoDialog : public QDialog
{
    Q_OBJECT

public:
    LogonHoursInfoDialog(const QString& userName, const QStringList& groups,
                         const veltrano::data::security::QLogonHoursPtr& result,
                         const QList<veltrano::data::security::QLogonHoursPtr>& rules, QWidget* parent = nullptr,
                         Qt::WindowFlags f = Qt::WindowFlags());
    ~LogonHoursInfoDialog() override;

    // The summary of a rule as rich text; the rule's name is escaped.
    static QString describeLogonHours(const veltrano::data::security::QLogonHoursPtr& logonHours);

    LogonHoursInfoModel* model() const { return m_model; }

private slots:
    void acceptInput();

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    QString m_userName;
    QStringList m_groups;
    veltrano::data::security::QLogonHoursPtr m_result;
    QList<veltrano::data::security::QLogonHoursPtr> m_rules;
    std::unique_ptr<Ui::QLogonHoursInfoDialog> m_ui;
    LogonHoursInfoModel* m_model; // child of the dialog
};

} // namespace veltrano::gui::security
