/*
 * Paints the list as usual, then draws the stored text over it while there are no rows to show.
 */
#include "qlistviewtextonempty.h"

#include <QPainter>

QListViewTextOnEmpty::QListViewTextOnEmpty(QWidget* parent)
    : QListView(parent)
    , m_textAlignment(0)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void QListViewTextOnEmpty::setTextOnEmpty(const QString& text, int alignmentFlags)
{
    m_textOnEmpty = text;
    m_textAlignment = alignmentFlags;
}

void QListViewTextOnEmpty::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // Rows are counted under the root index, so a view rooted at a childless item shows the text
    // too.
    if (!model() || model()->rowCount(rootIndex()) == 0) {
        QPainter painter(viewport());
        painter.setPen(Qt::gray);
        painter.drawText(QRect(0, 0, width(), height()), m_textAlignment, m_textOnEmpty);
    }
}
