#pragma once

#include "qlistviewtextonempty.h"

namespace veltrano {
namespace gui {

// A list view whose press on empty space clears the selection.
class QMyListView : public QListViewTextOnEmpty
{
    Q_OBJECT
public:
    explicit QMyListView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace gui
} // namespace veltrano
