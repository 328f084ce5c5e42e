/*
 * Keeps a table header's size hint for as long as it holds good, and swaps such a header into an
 * existing table. A kept hint is returned only if no title signal or change event has dropped it
 * and the state it was measured under still compares equal. setModel() ties the signals to the
 * current model, while changeEvent() covers changes on the widget's side. The swap reads all it
 * needs from the old header first, because the view deletes that one.
 */
#include "titlesonlyheader.h"

#include <QAbstractItemModel>
#include <QEvent>

#include <utility>

namespace veltrano::gui {

// The base connects the model's signal to this virtual slot, so the empty override is reached
// whichever model is set.
void TitlesOnlyHeader::dataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&) {}

QSize TitlesOnlyHeader::sizeHint() const
{
    Measured now = measured();
    if (m_sizeHint.isValid() && now == m_measured)
        return m_sizeHint;
    m_sizeHint = QHeaderView::sizeHint();
    m_measured = std::move(now);
    return m_sizeHint;
}

void TitlesOnlyHeader::setModel(QAbstractItemModel* model)
{
    // The base knows nothing of these connections. Left in place, a former model would go on
    // dropping the hint, and setting the same model twice would connect everything double.
    for (const QMetaObject::Connection& connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    titlesChanged();
    QHeaderView::setModel(model);
    if (!model)
        return;
    // The measured state holds the number of columns but not their titles or order: a renamed or
    // moved column leaves it equal, so these signals must drop the hint.
    auto changed = [this] { titlesChanged(); };
    m_modelConnections = {
        connect(model, &QAbstractItemModel::headerDataChanged, this, changed),
        connect(model, &QAbstractItemModel::columnsInserted, this, changed),
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed),
        connect(model, &QAbstractItemModel::columnsMoved, this, changed),
        connect(model, &QAbstractItemModel::modelReset, this, changed),
        connect(model, &QAbstractItemModel::layoutChanged, this,
                [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                    // Rows sorted again keep the columns and their titles.
                    if (hint != QAbstractItemModel::VerticalSortHint)
                        titlesChanged();
                }),
    };
}

void TitlesOnlyHeader::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        // Dropped before the base handles the event, so that a hint asked for meanwhile is
        // measured anew.
        titlesChanged();
        break;
    default:
        break;
    }
    QHeaderView::changeEvent(event);
}

TitlesOnlyHeader::Measured TitlesOnlyHeader::measured() const
{
    Measured now;
    now.model = model();
    now.style = style();
    now.font = font();
    now.sections = count();
    now.sortIndicatorShown = isSortIndicatorShown();
    // Stays empty while nothing is hidden, which spares the loop; with the second of three
    // sections hidden it becomes {false, true, false}.
    if (hiddenSectionCount() > 0) {
        now.hidden.resize(now.sections);
        for (int section = 0; section < now.sections; ++section)
            now.hidden[section] = isSectionHidden(section);
    }
    return now;
}

void useTitlesOnlyHeader(QTableView* view)
{
    const QHeaderView* old = view->horizontalHeader();
    if (dynamic_cast<const TitlesOnlyHeader*>(old))
        return;
    auto* header = new TitlesOnlyHeader(Qt::Horizontal, view);
    header->setObjectName(old->objectName());
    if (old->isHidden())
        header->hide();
    header->setStretchLastSection(old->stretchLastSection());
    header->setCascadingSectionResizes(old->cascadingSectionResizes());
    header->setHighlightSections(old->highlightSections());
    header->setSectionsClickable(old->sectionsClickable());
    header->setSectionsMovable(old->sectionsMovable());
    header->setSortIndicatorShown(old->isSortIndicatorShown());
    header->setSortIndicator(old->sortIndicatorSection(), old->sortIndicatorOrder());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setMinimumSectionSize(old->minimumSectionSize());
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setResizeContentsPrecision(old->resizeContentsPrecision());
    header->setTextElideMode(old->textElideMode());
    header->setContextMenuPolicy(old->contextMenuPolicy());
    header->setFocusPolicy(old->focusPolicy());
    // The sections as they stand: the same sizes, modes and visibility.
    QVector<std::pair<QHeaderView::ResizeMode, int>> sections;
    QVector<bool> hidden;
    for (int section = 0; section < old->count(); ++section) {
        sections.append({old->sectionResizeMode(section), old->sectionSize(section)});
        hidden.append(old->isSectionHidden(section));
    }
    // The view takes over the header, gives it its model and selection, and
    // deletes the one it had.
    view->setHorizontalHeader(header);
    // The new header has sections only once the view has given it a model, so this cannot come
    // before the swap. The smaller of the two counts keeps both the header and the copied lists in
    // range.
    for (int section = 0; section < qMin(header->count(), int(sections.size())); ++section) {
        header->setSectionResizeMode(section, sections.at(section).first);
        // Sections in the other modes, Stretch and ResizeToContents, get their size from the
        // header itself.
        if (sections.at(section).first == QHeaderView::Interactive || sections.at(section).first == QHeaderView::Fixed)
            header->resizeSection(section, sections.at(section).second);
        header->setSectionHidden(section, hidden.at(section));
    }
}

} // namespace veltrano::gui
