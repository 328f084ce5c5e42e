#pragma once

// A page's picture with plain widgets, as a plain program would show the same
// texts: what the first-click and Connect benchmarks' plain sides show. The
// texts (and places, fonts, pictures) are taken from the console's page as it
// was shown (shownTexts) and shown again in plain widgets under a grid layout
// (showPlainPage); what stood in the shown tab of a tab widget stands in that
// tab's page, under a grid layout of its own, as a plain program's form puts
// a tab's content into its tab.

#include "Painted.h"
#include "tlogo.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVector>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace quorvane::bench {

// The texts of one item view: its shown columns' header titles and cells,
// and what the plain side needs to show them as the view did: where it lay
// on the page and its size, which headers it showed, its shown columns'
// widths and its rows' height. The page's other texts have no view: their
// geometry is null.
struct TableTexts {
    QStringList headers;
    QVector<QVector<QString>> rows;
    QRect geometry;
    bool horizontalHeader = true;
    bool verticalHeader = true;
    QVector<int> columnWidths;
    int rowHeight = 0;
    // The page's other texts: where each was shown on the page, the kind
    // of widget that showed it (WidgetKind), its font where it was not the
    // application's (empty otherwise), and a picture's image (null for the
    // others).
    QVector<QRect> places;
    QVector<int> kinds;
    QStringList fonts;
    QVector<QImage> pictures;
    // A label's alignment (0 for the other kinds).
    QVector<int> alignments;
    // Where each of the other texts stood: the row (among these) of the tab
    // widget whose shown tab held it, -1 for the page itself; and for a tab
    // widget, where its shown tab's page lay on the page (null for the
    // others).
    QVector<int> containers;
    QVector<QRect> panes;
    // An item view's tab widget: its row among the page's other texts, -1
    // for the page itself.
    int container = -1;
};

// The kinds of widget that show the page's other texts.
// A label that wraps its text is a WrappedLabelKind (a plain label that
// wraps too: its height asked for each width its layout tries).
enum WidgetKind { LabelKind, PushButtonKind, CheckBoxKind, RadioButtonKind, LineEditKind, ComboBoxKind,
                  GroupBoxKind, TabBarKind, TabWidgetKind, PictureKind, FrameKind, WrappedLabelKind };

inline QDataStream& operator<<(QDataStream& out, const TableTexts& texts)
{
    return out << texts.headers << texts.rows << texts.geometry << texts.horizontalHeader << texts.verticalHeader
               << texts.columnWidths << texts.rowHeight << texts.places << texts.kinds << texts.fonts
               << texts.pictures << texts.alignments << texts.containers << texts.panes << qint32(texts.container);
}

inline QDataStream& operator>>(QDataStream& in, TableTexts& texts)
{
    qint32 container = -1;
    in >> texts.headers >> texts.rows >> texts.geometry >> texts.horizontalHeader >> texts.verticalHeader
        >> texts.columnWidths >> texts.rowHeight >> texts.places >> texts.kinds >> texts.fonts >> texts.pictures
        >> texts.alignments >> texts.containers >> texts.panes >> container;
    texts.container = container;
    return in;
}

// The texts each page showed, by its side-bar entry.
using ShownTexts = QMap<QString, QVector<TableTexts>>;

class PlainTextModel : public QAbstractTableModel {
public:
    explicit PlainTextModel(const TableTexts& texts, QObject* parent)
        : QAbstractTableModel(parent)
        , texts_(texts)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : texts_.rows.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : texts_.headers.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return texts_.rows.at(index.row()).at(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return texts_.headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const TableTexts& texts_;
};

inline bool columnShown(const QAbstractItemView* view, int column)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return !table->isColumnHidden(column);
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return !tree->isColumnHidden(column);
    return true;
}

// How an item view of the page showed its rows, for the plain view that
// stands for it: its place and size on the page, its headers, its shown
// columns' widths and its rows' height.
inline void takeViewShape(const QAbstractItemView* view, QWidget* page, const QVector<int>& columns, TableTexts& texts)
{
    texts.geometry = QRect(view->mapTo(page, QPoint(0, 0)), view->size());
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        texts.horizontalHeader = table->horizontalHeader()->isVisible();
        texts.verticalHeader = table->verticalHeader()->isVisible();
        for (const int column : columns)
            texts.columnWidths << table->columnWidth(column);
        texts.rowHeight = table->verticalHeader()->defaultSectionSize();
    } else if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
        texts.horizontalHeader = !tree->isHeaderHidden();
        texts.verticalHeader = false;
        for (const int column : columns)
            texts.columnWidths << tree->columnWidth(column);
        const QModelIndex first = tree->model()->index(0, 0);
        texts.rowHeight = first.isValid() ? tree->visualRect(first).height() : 0;
    } else {
        // A list: one column, the width of the view, no headers.
        texts.horizontalHeader = false;
        texts.verticalHeader = false;
        texts.columnWidths << view->viewport()->width();
        const QModelIndex first = view->model()->index(0, 0);
        texts.rowHeight = first.isValid() ? view->visualRect(first).height() : 0;
    }
}

// The tab widget whose shown tab holds `widget` on `page` (none outside every
// tab widget), as its row among the page's other texts (`tabRows`), -1 for
// the page itself.
inline int containerRow(const QWidget* widget, const QWidget* page, const QHash<const QWidget*, int>& tabRows)
{
    for (const QWidget* up = widget->parentWidget(); up && up != page; up = up->parentWidget()) {
        if (qobject_cast<const QTabWidget*>(up))
            return tabRows.value(up, -1);
    }
    return -1;
}

// The texts the page shows outside item views, one per row, with where it
// showed each and in which font: labels, buttons, fields, group and tab
// titles (a tab widget with its tabs' titles and its pane's frame); and the
// lines and boxes of plain frames. Each stands in the page or in the shown
// tab of a tab widget among them (`tabRows`: each such tab widget's row).
inline TableTexts widgetTexts(QWidget* page, QHash<const QWidget*, int>* tabRowsOut = nullptr)
{
    TableTexts texts;
    texts.headers << QString();
    QHash<const QWidget*, int> tabRows;
    auto add = [&texts, &tabRows, page](const QString& text, const QWidget* widget, WidgetKind kind,
                                        bool always = false) {
        if (text.isEmpty() && !always)
            return;
        texts.rows << QVector<QString>{text};
        texts.places << QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
        texts.kinds << kind;
        texts.fonts << (widget->font() == QApplication::font(widget) ? QString() : widget->font().toString());
        texts.pictures << QImage();
        const auto* label = qobject_cast<const QLabel*>(widget);
        texts.alignments << (label ? int(label->alignment()) : 0);
        texts.containers << containerRow(widget, page, tabRows);
        QRect pane;
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget); tabs && tabs->currentWidget()) {
            pane = QRect(tabs->currentWidget()->mapTo(page, QPoint(0, 0)), tabs->currentWidget()->size());
            tabRows.insert(tabs, texts.rows.size() - 1);
        }
        texts.panes << pane;
    };
    // A picture the page paints (a logo, a label's pixmap), at its place.
    auto addPicture = [&texts, &tabRows, page](const QImage& image, const QRect& place, const QWidget* widget) {
        texts.rows << QVector<QString>{QString()};
        texts.places << place;
        texts.kinds << PictureKind;
        texts.fonts << QString();
        texts.pictures << image;
        texts.alignments << 0;
        texts.containers << containerRow(widget, page, tabRows);
        texts.panes << QRect();
    };
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* logo = qobject_cast<TLogo*>(widget); logo && logo->hasLogo()) {
            const QRect area = logo->area().toAlignedRect();
            addPicture(logo->grab(area).toImage(), QRect(logo->mapTo(page, area.topLeft()), area.size()), logo);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
            if (!pixmap.isNull())
                addPicture(pixmap.toImage(), QRect(label->mapTo(page, QPoint(0, 0)), label->size()), label);
        }
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text(), label, label->wordWrap() ? WrappedLabelKind : LabelKind);
        else if (qobject_cast<QCheckBox*>(widget))
            add(static_cast<QAbstractButton*>(widget)->text(), widget, CheckBoxKind, true);
        else if (qobject_cast<QRadioButton*>(widget))
            add(static_cast<QAbstractButton*>(widget)->text(), widget, RadioButtonKind, true);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), button, PushButtonKind, true);
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            add(field->text(), field, LineEditKind, !qobject_cast<QComboBox*>(field->parentWidget()));
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            add(box->currentText(), box, ComboBoxKind, true);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title(), group, GroupBoxKind, true);
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            // Its pane and its tab bar; the current tab first.
            QStringList titles{QString::number(tabs->currentIndex())};
            for (int tab = 0; tab < tabs->count(); ++tab)
                titles << tabs->tabText(tab);
            add(titles.join(QLatin1Char('\n')), tabs, TabWidgetKind, true);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget); bar && !qobject_cast<QTabWidget*>(bar->parentWidget())) {
            QStringList titles;
            for (int tab = 0; tab < bar->count(); ++tab)
                titles << bar->tabText(tab);
            add(titles.join(QLatin1Char('\n')), bar, TabBarKind, true);
        } else if (auto* frame = qobject_cast<QFrame*>(widget)) {
            // A plain frame's line or box (a banner's line, a panel).
            if (frame->metaObject() == &QFrame::staticMetaObject && frame->frameStyle() != QFrame::NoFrame)
                add(QStringLiteral("%1 %2 %3").arg(frame->frameStyle()).arg(frame->lineWidth()).arg(frame->midLineWidth()),
                    frame, FrameKind);
        }
    }
    if (tabRowsOut)
        *tabRowsOut = tabRows;
    return texts;
}

// The plain widget that shows one of the page's other texts (or pictures)
// as the page's widget of that kind did (a label with its alignment).
inline QWidget* plainWidget(int kind, const QString& text, const QImage& picture, QWidget* parent, int alignment = 0)
{
    switch (kind) {
    case PushButtonKind:
        return new QPushButton(text, parent);
    case CheckBoxKind:
        return new QCheckBox(text, parent);
    case RadioButtonKind:
        return new QRadioButton(text, parent);
    case LineEditKind:
        return new QLineEdit(text, parent);
    case ComboBoxKind: {
        auto* box = new QComboBox(parent);
        box->addItem(text);
        return box;
    }
    case GroupBoxKind:
        return new QGroupBox(text, parent);
    case TabBarKind: {
        auto* bar = new QTabBar(parent);
        for (const QString& title : text.split(QLatin1Char('\n')))
            bar->addTab(title);
        return bar;
    }
    case TabWidgetKind: {
        // Empty pages: what the shown one held goes into it afterwards
        // (PlainWidgets).
        auto* tabs = new QTabWidget(parent);
        QStringList titles = text.split(QLatin1Char('\n'));
        const int current = titles.takeFirst().toInt();
        for (const QString& title : qAsConst(titles))
            tabs->addTab(new QWidget(tabs), title);
        tabs->setCurrentIndex(current);
        return tabs;
    }
    case PictureKind: {
        auto* label = new QLabel(parent);
        label->setPixmap(QPixmap::fromImage(picture));
        return label;
    }
    case FrameKind: {
        auto* frame = new QFrame(parent);
        const QStringList style = text.split(QLatin1Char(' '));
        frame->setFrameStyle(style.value(0).toInt());
        frame->setLineWidth(style.value(1).toInt());
        frame->setMidLineWidth(style.value(2).toInt());
        return frame;
    }
    default: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        if (alignment)
            label->setAlignment(Qt::Alignment(alignment));
        label->setWordWrap(kind == WrappedLabelKind);
        label->setText(text);
        return label;
    }
    }
}

// The texts of every item view the page shows, then the page's other texts.
inline QVector<TableTexts> shownTexts(QWidget* page)
{
    QVector<TableTexts> tables;
    QHash<const QWidget*, int> tabRows;
    TableTexts others = widgetTexts(page, &tabRows);
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model)
            continue;
        TableTexts texts;
        QVector<int> columns;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!columnShown(view, column))
                continue;
            columns << column;
            texts.headers << model->headerData(column, Qt::Horizontal).toString();
        }
        const int rows = model->rowCount();
        texts.rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QVector<QString> cells;
            cells.reserve(columns.size());
            for (const int column : qAsConst(columns))
                cells << model->data(model->index(row, column)).toString();
            texts.rows << cells;
        }
        takeViewShape(view, page, columns, texts);
        texts.container = containerRow(view, page, tabRows);
        tables.push_back(std::move(texts));
    }
    if (!others.rows.isEmpty())
        tables.push_back(std::move(others));
    return tables;
}

// The cells of a grid whose lines are the edges of `places`: the sorted
// distinct left and right (top and bottom) edges of every place, so that
// each place covers whole cells.
struct PlaceGrid {
    std::vector<int> xs;
    std::vector<int> ys;

    explicit PlaceGrid(const std::vector<QRect>& places)
    {
        for (const QRect& place : places) {
            xs.push_back(place.left());
            xs.push_back(place.left() + place.width());
            ys.push_back(place.top());
            ys.push_back(place.top() + place.height());
        }
        for (std::vector<int>* edges : {&xs, &ys}) {
            std::sort(edges->begin(), edges->end());
            edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
        }
    }

    static int line(const std::vector<int>& edges, int at)
    {
        return int(std::lower_bound(edges.begin(), edges.end(), at) - edges.begin());
    }

    // Adds `widget` to `grid` on the cells of `place`.
    void add(QGridLayout* grid, QWidget* widget, const QRect& place) const
    {
        const int column = line(xs, place.left());
        const int row = line(ys, place.top());
        grid->addWidget(widget, row, column, std::max(1, line(ys, place.top() + place.height()) - row),
                        std::max(1, line(xs, place.left() + place.width()) - column));
    }

    // Each row and column as high and wide as the lines' distance, the
    // first lines as the margins; no spacing (the places hold it).
    void shape(QGridLayout* grid) const
    {
        grid->setSpacing(0);
        grid->setContentsMargins(xs.empty() ? 0 : std::max(0, xs.front()), ys.empty() ? 0 : std::max(0, ys.front()), 0,
                                 0);
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
            grid->setColumnMinimumWidth(int(i), xs[i + 1] - xs[i]);
        for (std::size_t i = 0; i + 1 < ys.size(); ++i)
            grid->setRowMinimumHeight(int(i), ys[i + 1] - ys[i]);
        // What is left of the window goes below and right of the page.
        grid->setColumnStretch(int(xs.size()), 1);
        grid->setRowStretch(int(ys.size()), 1);
    }
};

// The page's texts in plain widgets under `root` (a widget without a layout
// yet), laid out as a plain program lays out a page: one grid layout whose
// rows and columns are those the page's widgets stand on, so that the layout
// asks each widget its size hints (its text measured) and places it where
// the page showed it; what stood in the shown tab of a tab widget stands in
// that tab's page, under a grid of its own of the lines its widgets stand
// on there. Each item view's texts are in a plain QTableView of the view's
// headers, column widths and row height; the page's other texts are in plain
// widgets of the kinds that showed them, in their fonts. `extras` are the
// caller's own widgets on the page, with their places; `whole` is the place
// of a table of texts that had none (a page that showed nothing).
inline void addPlainWidgets(const QVector<TableTexts>& tables, QWidget* root,
                            const std::vector<std::pair<QWidget*, QRect>>& extras, const QRect& whole)
{
    const TableTexts none;
    const int count = std::max(1, tables.size());
    auto table = [&](int i) -> const TableTexts& { return i < tables.size() ? tables[i] : none; };
    auto isOthers = [](const TableTexts& texts) { return !texts.geometry.isValid() && !texts.places.isEmpty(); };
    // The page's other texts (the one table of them): their rows name the
    // tab widgets the rest stands in.
    int othersIndex = -1;
    for (int i = 0; i < count && othersIndex < 0; ++i) {
        if (isOthers(table(i)))
            othersIndex = i;
    }
    const TableTexts& others = othersIndex >= 0 ? table(othersIndex) : none;
    auto paneOf = [&](int row) {
        return row >= 0 && row < others.panes.size() && !others.panes.at(row).isNull() ? row : -1;
    };
    // Where each widget goes, by the container it stands in (-1: the root),
    // relative to that container.
    QMap<int, std::vector<QRect>> places;
    auto origin = [&](int container) {
        return container < 0 ? QPoint(0, 0) : others.panes.at(container).topLeft();
    };
    for (const auto& extra : extras)
        places[-1].push_back(extra.second);
    for (int i = 0; i < count; ++i) {
        const TableTexts& texts = table(i);
        if (isOthers(texts)) {
            for (int row = 0; row < texts.rows.size() && row < texts.places.size(); ++row) {
                const int container = i == othersIndex ? paneOf(texts.containers.value(row, -1)) : -1;
                places[container].push_back(texts.places.at(row).translated(-origin(container)));
            }
        } else {
            const int container = paneOf(texts.container);
            places[container].push_back((texts.geometry.isValid() ? texts.geometry : whole).translated(-origin(container)));
        }
    }
    // Each container's grid, made when its widget is.
    struct Container {
        QGridLayout* grid = nullptr;
        PlaceGrid cells{std::vector<QRect>()};
    };
    QMap<int, Container> containers;
    auto makeContainer = [&](int container, QWidget* widget) {
        Container made;
        made.cells = PlaceGrid(places.value(container));
        made.grid = new QGridLayout(widget);
        made.cells.shape(made.grid);
        containers.insert(container, made);
    };
    makeContainer(-1, root);
    auto addTo = [&](int container, QWidget* widget, const QRect& place) {
        const auto found = containers.constFind(container);
        const Container& in = found != containers.constEnd() ? *found : containers[-1];
        const int at = found != containers.constEnd() ? container : -1;
        in.cells.add(in.grid, widget, place.translated(-origin(at)));
    };
    auto parentOf = [&](int container) {
        const auto found = containers.constFind(container);
        return found != containers.constEnd() ? found->grid->parentWidget() : root;
    };
    for (const auto& extra : extras)
        addTo(-1, extra.first, extra.second);
    // The page's other texts first: the widgets they stand beside (and the
    // group boxes and tab panes they stand in) are below the views. A tab
    // widget comes before what its shown tab holds.
    for (int i = 0; i < count; ++i) {
        const TableTexts& texts = table(i);
        if (!isOthers(texts))
            continue;
        for (int row = 0; row < texts.rows.size() && row < texts.places.size(); ++row) {
            const int container = i == othersIndex ? paneOf(texts.containers.value(row, -1)) : -1;
            QWidget* widget = plainWidget(texts.kinds.value(row), texts.rows.at(row).value(0),
                                          texts.pictures.value(row), parentOf(container), texts.alignments.value(row));
            QFont font;
            const QString fontName = texts.fonts.value(row);
            if (!fontName.isEmpty() && font.fromString(fontName))
                widget->setFont(font);
            addTo(container, widget, texts.places.at(row));
            if (i == othersIndex && paneOf(row) == row) {
                if (auto* tabs = qobject_cast<QTabWidget*>(widget); tabs && tabs->currentWidget())
                    makeContainer(row, tabs->currentWidget());
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const TableTexts& texts = table(i);
        if (isOthers(texts))
            continue;
        const int container = paneOf(texts.container);
        auto* view = new QTableView(parentOf(container));
        view->setModel(new PlainTextModel(texts, view));
        if (texts.geometry.isValid()) {
            view->horizontalHeader()->setVisible(texts.horizontalHeader);
            view->verticalHeader()->setVisible(texts.verticalHeader);
            for (int column = 0; column < texts.columnWidths.size(); ++column)
                view->setColumnWidth(column, texts.columnWidths.at(column));
            if (texts.rowHeight > 0) {
                view->verticalHeader()->setMinimumSectionSize(1);
                view->verticalHeader()->setDefaultSectionSize(texts.rowHeight);
            }
        }
        addTo(container, view, texts.geometry.isValid() ? texts.geometry : whole);
    }
}

// The page's texts shown again in `window` (on screen already), as
// addPlainWidgets lays them out. The widgets go with what is answered.
//
// Each new widget has asked to be polished (a posted request, which a push
// button answers by asking its parent's layout again): the requests are
// answered before the page is shown, as a program that made its pages at
// the start has answered them long before a page is first shown. Answered
// after it, the button in a tab's page asks that page's layout again once
// the window has painted, and the layouts up to the page's and the paint go
// once more.
inline std::vector<std::unique_ptr<QWidget>> showPlainPage(const QVector<TableTexts>& tables, QWidget* window)
{
    std::vector<std::unique_ptr<QWidget>> views;
    auto page = std::make_unique<QWidget>(window);
    addPlainWidgets(tables, page.get(), {}, window->rect());
    page->setGeometry(window->rect());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    page->show();
    views.push_back(std::move(page));
    return views;
}

} // namespace quorvane::bench
