#pragma once

#include <QTableView>

namespace veltrano {
namespace gui {

// A table view whose press on empty space clears the selection and the
// current cell, and which lets Tab move the focus out of the table. Enter on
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
