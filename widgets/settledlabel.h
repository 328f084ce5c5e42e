#pragma once

// A label whose text is laid out as a document (rich text, word wrap, text
// the user can select) lays that document out at the width it is drawn at
// when it paints, and the layout asks for a paint of the label from within
// that paint: a second paint pass of the window for what was just painted.
// A paint that covered the whole label covers every update asked for before
// it ends, so those can go.

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QWidget>

namespace veltrano::gui {

// After `widget` has painted `event`: when that paint covered all of it, the
// updates of itself it asked for while it painted are dropped.
inline void dropUpdatesAskedWhilePainting(QWidget* widget, const QPaintEvent* event)
{
    if (event->rect().contains(widget->rect()))
        QCoreApplication::removePostedEvents(widget, QEvent::UpdateLater);
}

// A label of class Label (a QLabel or one derived from it) that paints once
// for each paint asked of it.
template <class Label>
class Settled : public Label
{
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Label::paintEvent(event);
        dropUpdatesAskedWhilePainting(this, event);
    }
};

using SettledLabel = Settled<QLabel>;

} // namespace veltrano::gui
