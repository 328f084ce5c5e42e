#pragma once

#include <QTableView>

namespace veltrano {
namespace gui {

// A table view whose press on empty space clears the selection and the
// current cell, and which lets Tab move the focus out of the table.
class DeselectingTableView : public QTableView
{
    Q_OBJECT
public:
    explicit DeselectingTableView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gui
} // namespace veltrano
