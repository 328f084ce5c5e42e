#pragma once

// Chooses the icon of a resource: the administrator loads one or more icon
// files, each shown as a preview in the list, and picks one; the dialog hands
// back the bytes of that file exactly as read.

#include <QByteArray>
#include <QDialog>
#include <QMetaType>

#include <memory>
#include <string>

class QItemSelection;
namespace Ui {
class IconSelectorDialog;
}

namespace veltrano::gui::rdwebaccess {

// What a list item keeps of its file.
struct privateData {
    quint64 size = 0;
    QByteArray data;
};

class IconSelectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IconSelectorDialog(QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~IconSelectorDialog() override;

    // The bytes of the chosen file; meaningful after Accepted.
    std::string iconData() const { return m_iconData; }

    // Reads the file and adds its preview; false (and nothing added) when it
    // cannot be read or holds no image.
    bool loadIconFile(const QString& path);
    // Adds the preview of the bytes; false when they hold no readable image.
    bool addIcon(const QByteArray& bytes);
    void clearIcons();

private slots:
    void selectFile();
    void save();
    void selectionChanged(const QItemSelection& p_selection);

private:
    std::string m_iconData;
    std::unique_ptr<Ui::IconSelectorDialog> m_ui;
};

} // namespace veltrano::gui::rdwebaccess

Q_DECLARE_METATYPE(veltrano::gui::rdwebaccess::privateData)
