#pragma once

// Edits one custom-integration token: whether it is enabled, its
// description and the client addresses or ranges it may be used from. The
// token text itself is the server's and is only shown (shortened) and
// copied. The dialog works on the object it is given; the caller hands over
// a copy for an edit and keeps it only after Accepted.

#include "shownstringlistmodel.h"

#include <QDialog>
#include <QItemSelection>

#include <memory>

class QAction;

namespace Ui {
class customIntegrationTokenDialog;
}

namespace veltrano::data::rdwebclient {
class QCustomIntegrationToken;
}

namespace veltrano::gui::webclient {

class CustomIntegrationTokenDialog : public QDialog
{
    Q_OBJECT

public:
    // `token` must outlive the dialog.
    explicit CustomIntegrationTokenDialog(veltrano::data::rdwebclient::QCustomIntegrationToken* token,
                                          QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CustomIntegrationTokenDialog() override;

    Ui::customIntegrationTokenDialog* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void cancelInput();

    void addAllowedIpRange();
    void removeAllowedIpRange();
    void editAllowedIpRange();
    void updateAllowedIps();
    void editAllowedIpRangeIndex(const QModelIndex& index);
    void copyToClipboard();
    void allowedIpSelectionChanged(const QItemSelection& selected);
    void allowedIpContextMenu(const QPoint& pos);

private:
    veltrano::data::rdwebclient::QCustomIntegrationToken* m_token;
    veltrano::gui::ShownStringListModel m_allowedIpModel;
    QAction* m_addAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_deleteAction = nullptr;
    std::unique_ptr<Ui::customIntegrationTokenDialog> m_ui;
};

} // namespace veltrano::gui::webclient
