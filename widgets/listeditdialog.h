#pragma once

#include <QDialog>
#include <QItemSelection>

#include <memory>

namespace Ui {
class ListEdit;
}

class QStringListModel;

// Edits a flat list of strings in place: contact e-mail addresses (mode 1),
// DNS host names (2) or web origins (3). New entries come from the entry
// dialog of the mode; entries are added and removed, not edited in place.
// Callers hand over a scratch copy and keep it only after Accepted.
class ListEditDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode : quint8 { EmailMode = 1, HostMode = 2, OriginMode = 3 };

    ListEditDialog(QStringList* list, quint8 mode, quint8 maxItems, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~ListEditDialog() override;

    Ui::ListEdit* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void cancelInput();
    void addString();
    void deleteString();
    void selectionChanged(const QItemSelection& p_selection);
    void updateMaxItems();

private:
    QStringList* m_list;
    quint8 m_mode;
    quint8 m_maxItems;
    QStringListModel* m_model;
    std::unique_ptr<Ui::ListEdit> m_ui;
};
