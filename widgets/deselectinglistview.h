#pragma once

#include "qlistviewtextonempty.h"

namespace veltrano {
namespace gui {

// A list view whose press on empty space clears the selection.
class DeselectingListView : public QListViewTextOnEmpty
{
    Q_OBJECT
public:
    explicit DeselectingListView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace gui
} // namespace veltrano
