#pragma once

#include <QTableView>

namespace veltrano {
namespace gui {

// The console's list table. It sets itself up as every list table is (see
// setUpTableView: whole rows, sorting by header click, no editing, no row
// header, Tab leaving the table), and once it has a custom context menu the
// Menu key and Shift+F10 open it at its current row (openMenusFromKeyboard).
// A form's properties come after the constructor and may still set the
// selection mode; a list in its own order turns sorting off.
// A press on empty space clears the selection and the current cell. Enter on
// the current row is a double-click on it.
// Selected rows always have a current row among them: a refill that selects
// rows again after its model was reset (which drops the current row) makes
// the first of them current, so that what is highlighted is what the
// buttons acting on the current row work on.
class MyTableView : public QTableView
{
    Q_OBJECT
public:
    explicit MyTableView(QWidget* parent = nullptr);

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

private:
    void currentFollowsSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gui
} // namespace veltrano
