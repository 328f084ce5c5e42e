#include "flogo.h"
#include "mytableview.h"
#include "numberlabel.h"
#include "qclickablelabel.h"
#include "qlistviewtextonempty.h"
#include "qmylistview.h"
#include "tlogo.h"
#include "wrappedlabel.h"

#include "FontTestSupport.h"

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVector>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using veltrano::gui::MyTableView;
using veltrano::gui::QMyListView;
using veltrano::qt::QClickableLabel;

class ViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void clickableLabel_data();
    void clickableLabel();
    void clickableLabelTracksPosition();
    void textOnEmpty();
    void listViewPressOnEmptySpace();
    void tablePressOnEmptySpace();
    void tableTabLeavesTable();
    void tableRowsSelectedAfterAResetHaveACurrentRow();
    void tableEnterOnTheCurrentRow();
    void tableFirstArrowSelectsTheFirstRow_data();
    void tableFirstArrowSelectsTheFirstRow();
    void numberLabelsAlikeShareTheirSize_data();
    void numberLabelsAlikeShareTheirSize();
    void numberLabelMeasuresAgainAtAFontChange();
    void wrappedLabelAnswersAsALabel_data();
    void wrappedLabelAnswersAsALabel();
    void logoBanner();
    void logoDrawnAsRendered();
    void bannerFitsItsTitle_data();
    void bannerFitsItsTitle();
    void bannerHeightFollowsWhatItShows_data();
    void bannerHeightFollowsWhatItShows();
    void bannerTitleOnOneLine_data();
    void bannerTitleOnOneLine();
    void bannerTitleScalesWithTheFont_data();
    void bannerTitleScalesWithTheFont();
};

void ViewsTest::clickableLabel_data()
{
    // Releases as "button@ms after the previous one"; the expected signals in
    // order.
    QTest::addColumn<QStringList>("releases");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::newRow("two left releases close together")
        << QStringList{"L@0", "L@100"} << QStringList{"click", "doubleClick"};
    QTest::newRow("third release starts over")
        << QStringList{"L@0", "L@100", "L@100"} << QStringList{"click", "doubleClick", "click"};
    QTest::newRow("second button decides")
        << QStringList{"L@0", "R@100"} << QStringList{"click", "doubleRightClick"};
    QTest::newRow("right then left")
        << QStringList{"R@0", "L@100"} << QStringList{"rightClick", "doubleClick"};
    QTest::newRow("window closed after 300 ms")
        << QStringList{"L@0", "L@400"} << QStringList{"click", "click"};
}

void ViewsTest::clickableLabel()
{
    QFETCH(QStringList, releases);
    QFETCH(QStringList, signalsSeen);
    QClickableLabel label(nullptr, Qt::WindowFlags());
    QStringList seen;
    connect(&label, &QClickableLabel::click, this, [&](QMouseEvent* e) { QVERIFY(e); seen << "click"; });
    connect(&label, &QClickableLabel::doubleClick, this, [&](QMouseEvent*) { seen << "doubleClick"; });
    connect(&label, &QClickableLabel::rightClick, this, [&](QMouseEvent*) { seen << "rightClick"; });
    connect(&label, &QClickableLabel::doubleRightClick, this, [&](QMouseEvent*) { seen << "doubleRightClick"; });
    QSignalSpy pressed(&label, &QClickableLabel::mouse_Pressed);

    for (const QString& release : releases) {
        const QStringList parts = release.split('@');
        QTest::qWait(parts.at(1).toInt());
        const Qt::MouseButton button = parts.at(0) == "R" ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(&label, button);
        QTest::mouseRelease(&label, button);
    }
    QCOMPARE(seen, signalsSeen);
    QCOMPARE(pressed.count(), releases.size());
}

void ViewsTest::clickableLabelTracksPosition()
{
    QClickableLabel label;
    QSignalSpy position(&label, &QClickableLabel::mouse_Position);
    QSignalSpy left(&label, &QClickableLabel::mouse_Left);
    QMouseEvent move(QEvent::MouseMove, QPointF(10.6, 3.4), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QCOMPARE(position.count(), 1);
    QCOMPARE(label.mouseX(), 11);
    QCOMPARE(label.mouseY(), 3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    QCOMPARE(left.count(), 1);
}

void ViewsTest::textOnEmpty()
{
    // The grey text is seen as a difference to the same view without text.
    auto picture = [](QAbstractItemModel* model, const QString& text) {
        QListViewTextOnEmpty view;
        view.resize(300, 120);
        view.setModel(model);
        view.setTextOnEmpty(text, Qt::AlignCenter);
        return view.grab().toImage();
    };
    const QString text = QStringLiteral("No warnings or errors detected.");
    QVERIFY(picture(nullptr, text) != picture(nullptr, QString()));

    QStringListModel model;
    model.setStringList({QStringLiteral("entry")});
    QCOMPARE(picture(&model, text), picture(&model, QString()));

    model.removeRows(0, 1);
    QVERIFY(picture(&model, text) != picture(&model, QString()));
}

void ViewsTest::listViewPressOnEmptySpace()
{
    QMyListView view(nullptr);
    view.resize(200, 200);
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b")});
    view.setModel(&model);
    view.selectionModel()->select(model.index(1), QItemSelectionModel::Select);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 190));
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());

    const QRect first = view.visualRect(model.index(0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QCOMPARE(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0)});
}

void ViewsTest::tablePressOnEmptySpace()
{
    MyTableView view(nullptr);
    view.resize(300, 300);
    QStandardItemModel model(2, 2);
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);

    const QRect cell = view.visualRect(model.index(1, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(view.currentIndex(), model.index(1, 1));
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 280));
    QVERIFY(!view.currentIndex().isValid());
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
}

void ViewsTest::tableTabLeavesTable()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* view = new MyTableView(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    QStandardItemModel model(2, 3);
    view->setModel(&model);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    view->setFocus();
    view->setCurrentIndex(model.index(0, 1));
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->currentIndex(), model.index(0, 1));
    QTRY_VERIFY(after->hasFocus());

    // Shift+Tab too goes to the field before, not from cell to cell.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(view->currentIndex(), model.index(0, 1));
    QTRY_VERIFY(before->hasFocus());
}

void ViewsTest::tableFirstArrowSelectsTheFirstRow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

// Tabbed into with nothing selected, the first arrow key selects the first
// row (not the second); the next one moves on.
void ViewsTest::tableFirstArrowSelectsTheFirstRow()
{
    QFETCH(int, key);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* view = new MyTableView(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    QStandardItemModel model(4, 2);
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());

    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(view->hasFocus());
    QVERIFY(!view->selectionModel()->hasSelection());
    QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().row(), 0);
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().row(), 1);
}

namespace {

// `content` as logo.svg in `dir`; its path, or none when it could not be
// written.
QString writeSvg(const QTemporaryDir& dir, const char* content)
{
    const QString path = dir.filePath(QStringLiteral("logo.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0)
        return QString();
    return path;
}

} // namespace

// Counters keep the size of their widest number; a counter set apart from
// its neighbours in what QLabel measures keeps the size of its own, also
// when its neighbours were measured first.
void ViewsTest::numberLabelsAlikeShareTheirSize_data()
{
    QTest::addColumn<QString>("apart");
    for (const char* apart : {"", "font", "margin", "indent", "frame", "alignment", "style sheet", "contents margins"})
        QTest::newRow(*apart ? apart : "alike") << QString::fromLatin1(apart);
}

void ViewsTest::numberLabelsAlikeShareTheirSize()
{
    QFETCH(QString, apart);
    QWidget tab;
    auto* layout = new QHBoxLayout(&tab);
    veltrano::gui::NumberLabel first(QStringLiteral("0"));
    veltrano::gui::NumberLabel second(QStringLiteral("0"));
    layout->addWidget(&first);
    layout->addWidget(&second);
    if (apart == QLatin1String("font")) {
        QFont font = second.font();
        font.setPointSize(font.pointSize() + 5);
        second.setFont(font);
    } else if (apart == QLatin1String("margin")) {
        second.setMargin(7);
    } else if (apart == QLatin1String("indent")) {
        second.setIndent(9);
    } else if (apart == QLatin1String("frame")) {
        second.setFrameStyle(QFrame::Box);
        second.setLineWidth(3);
    } else if (apart == QLatin1String("alignment")) {
        // Framed alike; a frame's indent counts beside a text at the left
        // and not beside one in the middle.
        for (QLabel* label : {static_cast<QLabel*>(&first), static_cast<QLabel*>(&second)})
            label->setFrameStyle(QFrame::Box);
        second.setAlignment(Qt::AlignCenter);
    } else if (apart == QLatin1String("style sheet")) {
        second.setStyleSheet(QStringLiteral("padding: 0 11px;"));
    } else if (apart == QLatin1String("contents margins")) {
        second.setContentsMargins(4, 0, 6, 0);
    }
    first.keepSizeFor(4);
    second.keepSizeFor(4);

    // What QLabel asks for the widest number of four digits.
    QLabel reference;
    reference.setFont(second.font());
    reference.setMargin(second.margin());
    reference.setIndent(second.indent());
    reference.setFrameStyle(second.frameStyle());
    reference.setLineWidth(second.lineWidth());
    reference.setAlignment(second.alignment());
    reference.setStyleSheet(second.styleSheet());
    reference.setContentsMargins(second.contentsMargins());
    QSize widest;
    for (char digit = '0'; digit <= '9'; ++digit) {
        reference.setText(QString(4, QLatin1Char(digit)));
        widest = widest.expandedTo(reference.sizeHint());
    }
    QCOMPARE(second.size(), widest);
    QCOMPARE(second.minimumSize(), widest);
    QCOMPARE(second.maximumSize(), widest);
    QCOMPARE(second.text(), QStringLiteral("0"));
    // Its hints are that size, whatever the number.
    QCOMPARE(second.sizeHint(), widest);
    QCOMPARE(second.minimumSizeHint(), widest);
    second.setNumber(4321);
    QCOMPARE(second.size(), widest);
    QCOMPARE(second.sizeHint(), widest);
    // A counter of more digits widens it once, hints and all.
    second.setNumber(1234567);
    QVERIFY(second.width() > widest.width());
    QCOMPARE(second.sizeHint(), second.size());
}

// A counter whose font grows keeps the room of its digits in the new font;
// one that keeps no size is sized by its text, as any label.
void ViewsTest::numberLabelMeasuresAgainAtAFontChange()
{
    veltrano::gui::NumberLabel counter(QStringLiteral("12"));
    QCOMPARE(counter.digits(), 0);
    QLabel plain(QStringLiteral("12"));
    QCOMPARE(counter.sizeHint(), plain.sizeHint());
    counter.keepSizeFor(5);
    QCOMPARE(counter.digits(), 5);
    const QSize before = counter.size();
    QCOMPARE(counter.minimumSize(), before);
    QFont font = counter.font();
    font.setPointSize(font.pointSize() * 3);
    counter.setFont(font);
    QVERIFY(counter.width() > before.width());
    QCOMPARE(counter.sizeHint(), counter.size());
    QCOMPARE(counter.text(), QStringLiteral("12"));
    // Fewer digits never shrink it.
    counter.keepSizeFor(2);
    QCOMPARE(counter.digits(), 5);
}

void ViewsTest::wrappedLabelAnswersAsALabel_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"text", "same text again", "font", "margin", "indent", "frame", "style sheet",
                               "contents margins", "word wrap", "text format"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// A caption that keeps its heights answers what a label answers at every
// width, before and after a change of anything its height depends on: no
// height kept from before the change is given after it.
void ViewsTest::wrappedLabelAnswersAsALabel()
{
    QFETCH(QString, change);
    const QString text = QStringLiteral("Number of resources that users are <b>connected</b> to");
    veltrano::gui::WrappedLabel caption(text);
    QLabel reference(text);
    for (QLabel* label : {static_cast<QLabel*>(&caption), &reference}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->ensurePolished();
    }
    const int widths[] = {60, 150, 400, 60, 150, 400};
    auto heights = [&widths](const QLabel& label) {
        QVector<int> answers;
        for (int width : widths)
            answers << label.heightForWidth(width);
        return answers;
    };
    const QVector<int> before = heights(reference);
    QCOMPARE(heights(caption), before);

    for (QLabel* label : {static_cast<QLabel*>(&caption), &reference}) {
        if (change == QLatin1String("text")) {
            label->setText(text + QStringLiteral(" and a good many words more than it had before"));
        } else if (change == QLatin1String("same text again")) {
            label->setText(QString(text).append(QLatin1Char(' ')).chopped(1));
        } else if (change == QLatin1String("font")) {
            QFont font = label->font();
            font.setPointSize(font.pointSize() * 2);
            label->setFont(font);
        } else if (change == QLatin1String("margin")) {
            label->setMargin(9);
        } else if (change == QLatin1String("indent")) {
            label->setIndent(40);
        } else if (change == QLatin1String("frame")) {
            label->setFrameStyle(QFrame::Box);
            label->setLineWidth(6);
        } else if (change == QLatin1String("style sheet")) {
            label->setStyleSheet(QStringLiteral("padding: 13px 17px;"));
        } else if (change == QLatin1String("contents margins")) {
            label->setContentsMargins(5, 11, 7, 13);
        } else if (change == QLatin1String("word wrap")) {
            label->setWordWrap(false);
        } else if (change == QLatin1String("text format")) {
            label->setTextFormat(Qt::RichText);
        }
        label->ensurePolished();
    }
    const QVector<int> after = heights(reference);
    QCOMPARE(heights(caption), after);
    // Each change but the text set again moves some height.
    QCOMPARE(after == before, change == QLatin1String("same text again"));
}

void ViewsTest::logoBanner()
{
    QTemporaryDir dir;
    const QString svg = writeSvg(dir, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                      "<rect width='10' height='10' fill='#ff0000'/></svg>");
    QVERIFY(!svg.isEmpty());

    QFrame header;
    auto* existing = new QHBoxLayout(&header);
    existing->setContentsMargins(5, 5, 5, 5);
    FLogo banner;
    banner.attachTo(&header);
    QCOMPARE(header.layout(), existing);
    QCOMPARE(existing->indexOf(&banner), 0);
    QCOMPARE(existing->contentsMargins(), QMargins());

    QFrame bare;
    FLogo second;
    second.attachTo(&bare);
    QVERIFY(qobject_cast<QVBoxLayout*>(bare.layout()));
    QCOMPARE(bare.layout()->spacing(), 0);
    // Given no style sheet, the title stands on a gradient when shown.
    second.setText(QStringLiteral("Server"), 22);
    bare.resize(200, 60);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    QCOMPARE(second.label()->styleSheet(), second.textStyleSheet());
    const QColor top = second.label()->grab().toImage().pixel(1, 1);
    QVERIFY2(top.blue() == 255 && top.red() < 0xe0 && top.green() < 0xe0, qPrintable(top.name()));

    const QRectF area(0, 6, 18, 18);
    QVERIFY(!banner.setLogo(QStringLiteral(":/no/such.svg"), area));
    QCOMPARE(banner.label()->area(), QRectF());
    QVERIFY(banner.setLogo(svg, area));
    QCOMPARE(banner.label()->area(), area);

    banner.setText(QStringLiteral("<font color=#000000>Server</font>"), 22);
    QCOMPARE(banner.text(), QStringLiteral("<font color=#000000>Server</font>"));
    QCOMPARE(banner.label()->text(),
             QStringLiteral("<table><td width=22></td><td><font color=#000000>Server</font></td></table>"));
    banner.setTextStyleSheet(QString());
    QCOMPARE(banner.textStyleSheet(), QString());

    // The picture is painted into its area under the text.
    banner.resize(200, 60);
    const QImage image = banner.label()->grab().toImage();
    QCOMPARE(QColor(image.pixel(9, 15)), QColor(Qt::red));
}

// The logo is drawn as the renderer draws it straight onto the label, each
// time the label paints: edges, resolution and place, to within one step of
// a colour channel (a picture drawn onto the label is rounded once more
// where translucent edges overlap).
void ViewsTest::logoDrawnAsRendered()
{
    QTemporaryDir dir;
    const QString svg =
        writeSvg(dir, "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                      "<circle cx='10' cy='10' r='7.3' fill='#2060c0' stroke='#ff8000' stroke-width='1.5'/>"
                      "<path d='M3 17 L17 3' stroke='#000000' stroke-width='0.7'/></svg>");
    QVERIFY(!svg.isEmpty());

    for (const QRectF& area : {QRectF(0, 6, 18, 18), QRectF(2.5, 6.25, 17, 17)}) {
        TLogo label;
        label.resize(60, 40);
        QVERIFY(label.load(svg));
        label.setArea(area);
        QLabel bare;
        bare.resize(label.size());
        QImage expected = bare.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QSvgRenderer renderer(svg);
            QPainter painter(&expected);
            renderer.render(&painter, area);
        }
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        // Twice: the second paint draws what the first one kept.
        for (int paint = 0; paint < 2; ++paint) {
            const QImage drawn = label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), expected.size());
            int largest = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                }
            }
            QVERIFY2(largest <= 1, qPrintable(QString::number(largest)));
        }
    }
}

// A model reset drops the current row; rows selected again after it (a
// refill keeping the selected row numbers) bring a current row with them, so
// that what is highlighted is what acts on the current row sees.
void ViewsTest::tableRowsSelectedAfterAResetHaveACurrentRow()
{
    MyTableView view(nullptr);
    QStandardItemModel model(4, 2);
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectRow(1);
    QCOMPARE(view.currentIndex().row(), 1);

    QSignalSpy currentRows(view.selectionModel(), &QItemSelectionModel::currentRowChanged);
    model.removeRow(1); // as a delete and refill: reset, the same row number selected again
    view.reset();
    QVERIFY(!view.currentIndex().isValid());
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(view.currentIndex(), model.index(1, 0));
    QVERIFY(!currentRows.isEmpty());

    // A current row already set stays where it is; clearing the selection
    // makes no row current.
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(view.currentIndex(), model.index(2, 1));
    view.selectionModel()->clear();
    QVERIFY(!view.currentIndex().isValid());
}

// Enter on the current row is a double-click on it where the table opens
// something on a double-click; otherwise it is left to the window (a
// dialog's default button).
void ViewsTest::tableEnterOnTheCurrentRow()
{
    MyTableView view(nullptr);
    QStandardItemModel model(3, 2);
    view.setModel(&model);
    QKeyEvent unconnected(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    view.setCurrentIndex(model.index(1, 1));
    QApplication::sendEvent(&view, &unconnected);
    QVERIFY(!unconnected.isAccepted());

    QList<QModelIndex> opened;
    connect(&view, &QAbstractItemView::doubleClicked, this,
            [&opened](const QModelIndex& index) { opened.append(index); });
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(opened, (QList<QModelIndex>{model.index(1, 1), model.index(1, 1)}));
    QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    view.setCurrentIndex(QModelIndex());
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(opened.size(), 2);

    // A row selected and then Ctrl+clicked off stays current but is not
    // opened; with another row selected, that one is.
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectionModel()->clearSelection();
    for (int i = 0; i < 2; ++i)
        view.selectionModel()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    QCOMPARE(view.currentIndex(), model.index(2, 0));
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(opened.size(), 2);
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.last(), model.index(0, 0));
}

// A page whose header frame, 30 pixels high as in the pages' forms, holds a
// banner with `title` in Arial of `pixelSize`, indented as the pages do.
struct BannerPage
{
    BannerPage(int pixelSize, const QString& title)
    {
        auto* layout = new QVBoxLayout(&page);
        header = new QFrame(&page);
        header->setFixedHeight(30);
        layout->addWidget(header);
        layout->addStretch();
        banner = new FLogo(header);
        banner->attachTo(header);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixelSize);
        banner->setTextFont(font);
        banner->setText(title, 22);
    }

    QWidget page;
    QFrame* header = nullptr;
    FLogo* banner = nullptr;
};

// The header frame of a page is 30 pixels high in its form; a title whose
// font needs more (a fallback family, a large font) makes it higher instead
// of losing the lower part of its letters, and a small one leaves it as it is.
void ViewsTest::bannerFitsItsTitle_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("small") << 10;
    QTest::newRow("page title size") << 24;
    QTest::newRow("large") << 40;
}

void ViewsTest::bannerFitsItsTitle()
{
    QFETCH(int, pixelSize);
    BannerPage fixture(pixelSize, QStringLiteral("User Management gjpqy"));
    QWidget& page = fixture.page;
    QFrame* header = fixture.header;
    FLogo* banner = fixture.banner;
    page.resize(600, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    TLogo* label = banner->label();
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    QCOMPARE(header->height(), qMax(30, banner->neededHeight()));
    if (pixelSize == 40)
        QVERIFY(header->height() > 30);
}

// The banner's frame follows what its title shows: whatever changes how the
// text lies (the title, the font, a style sheet, the label's own settings)
// gives the height a label of the same text and settings needs.
void ViewsTest::bannerHeightFollowsWhatItShows_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("title") << "title";
    QTest::newRow("font") << "font";
    QTest::newRow("style sheet") << "style sheet";
    QTest::newRow("label margin") << "label margin";
    QTest::newRow("label text") << "label text";
}

void ViewsTest::bannerHeightFollowsWhatItShows()
{
    QFETCH(QString, change);
    QFrame header;
    auto* banner = new FLogo(&header);
    banner->attachTo(&header);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    banner->setTextFont(font);
    banner->setText(QStringLiteral("<font color=#000000>Web Access</font>"), 22);
    header.resize(300, 60);
    header.show();
    TLogo* label = banner->label();
    const int before = banner->neededHeight();
    const int labelBefore = label->sizeHint().height();

    if (change == QLatin1String("title")) {
        banner->setText(QStringLiteral("<font color=#000000>Web Access<br>of every server</font>"), 22);
    } else if (change == QLatin1String("font")) {
        font.setPixelSize(40);
        banner->setTextFont(font);
    } else if (change == QLatin1String("style sheet")) {
        banner->setTextStyleSheet(QStringLiteral("padding: 9px;"));
    } else if (change == QLatin1String("label margin")) {
        label->setMargin(12);
    } else {
        label->setText(QStringLiteral("<b>Web</b><br>Access"));
    }

    TLogo reference;
    reference.setTextFormat(label->textFormat());
    reference.setAlignment(label->alignment());
    reference.setWordWrap(label->wordWrap());
    reference.setMargin(label->margin());
    reference.setStyleSheet(label->styleSheet());
    reference.setFont(label->font());
    reference.setText(label->text());
    reference.ensurePolished();
    QCOMPARE(label->sizeHint(), reference.sizeHint());
    QVERIFY2(banner->neededHeight() > before, "the change did not change the title's height");
    // The line below the title keeps its height.
    QCOMPARE(banner->neededHeight(), reference.sizeHint().height() + (before - labelBefore));
}

// The title lies on one line, drawn where the table of an indent cell and
// the title puts it, wrapped or not: a plain title is the same pixels and
// needs the same size as that table in a word-wrapped label of the width;
// a title with markup, or a banner with a style sheet, is that table.
void ViewsTest::bannerTitleOnOneLine_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("dark");
    QTest::newRow("page title") << "User Management" << 24 << 22 << QString() << true << false;
    QTest::newRow("page title, dark palette") << "User Management" << 24 << 22 << QString() << true << true;
    QTest::newRow("descenders, small") << "RD Gateway gjpqy" << 12 << 22 << QString() << true << false;
    QTest::newRow("large") << "Bastorin" << 40 << 22 << QString() << true << false;
    QTest::newRow("narrow indent") << "RD WebClient" << 24 << 1 << QString() << true << false;
    QTest::newRow("no indent") << "RD WebClient" << 24 << 0 << QString() << true << false;
    QTest::newRow("wide indent") << "Server" << 24 << 60 << QString() << true << false;
    QTest::newRow("markup") << "<b>Server</b> status" << 24 << 22 << QString() << false << false;
    QTest::newRow("style sheet") << "Server" << 24 << 22 << "padding: 3px;" << false << false;
}

void ViewsTest::bannerTitleOnOneLine()
{
    QFETCH(QString, title);
    QFETCH(int, pixelSize);
    QFETCH(int, indent);
    QFETCH(QString, styleSheet);
    QFETCH(bool, plain);
    QFETCH(bool, dark);
    QFrame header;
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::Text, Qt::white);
        header.setPalette(palette);
    }
    auto* banner = new FLogo(&header);
    banner->attachTo(&header);
    banner->setTextStyleSheet(styleSheet);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    banner->setTextFont(font);
    banner->setText(title, indent);
    header.resize(900, banner->neededHeight());
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    TLogo* label = banner->label();
    QVERIFY(!label->hasHeightForWidth());
    QCOMPARE(label->textFormat() == Qt::PlainText, plain);

    TLogo table;
    // The palette the title inherits from the header (a copy of an inherited
    // palette sets nothing).
    table.setPalette(header.palette());
    table.setTextFormat(Qt::RichText);
    table.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    table.setWordWrap(true);
    table.setStyleSheet(styleSheet);
    // The title's font as the banner shows it (grown with a larger body font).
    table.setFont(label->font());
    table.setText(QStringLiteral("<table><td width=%1></td><td>%2</td></table>").arg(indent).arg(title));
    table.ensurePolished();
    table.resize(label->size());
    QCOMPARE(label->sizeHint().height(), table.heightForWidth(label->width()));
    QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_ARGB32),
             table.grab().toImage().convertToFormat(QImage::Format_ARGB32));
}

// The page title stands apart from the body text at every font size, as at
// the usual 9 points (24 pixels over 12): twice the body text's size, also
// when the application's font grows after the banner was made; its frame
// grows with it.
void ViewsTest::bannerTitleScalesWithTheFont_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("12 pt") << 12;
    QTest::newRow("14 pt") << 14;
}

void ViewsTest::bannerTitleScalesWithTheFont()
{
    QFETCH(int, pointSize);
    BannerPage fixture(24, QStringLiteral("Server"));
    QFrame* header = fixture.header;
    FLogo* banner = fixture.banner;

    const fonttest::PointSizeScope scope(pointSize);
    const int body = QFontInfo(QApplication::font()).pixelSize();
    const int title = QFontInfo(banner->label()->font()).pixelSize();
    QVERIFY2(title >= qMax(24, 2 * body - 1), qPrintable(QStringLiteral("title %1, body %2").arg(title).arg(body)));
    QVERIFY(header->height() >= banner->neededHeight());
}

QTEST_MAIN(ViewsTest)
#include "tst_views.moc"
