#include "flogo.h"
#include "tlogo.h"
#include "settledlabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>


using veltrano::gui::SettledLabel;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs events until none is left, as the window's event loop would between
// two inputs.
void runPostedEvents()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Labels whose text is a document (selectable, word-wrapped or rich text)
// lay it out when they paint: a label shown paints once, not a second time
// for the layout of its first paint.
class SettledLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void paintsOnceWhenShown_data();
    void paintsOnceWhenShown();
};

namespace {

enum Kind { SelectablePlainText, WordWrappedRichText, BannerTitle };

// The label of `kind`, in `layout`.
QLabel* makeLabel(int kind, QVBoxLayout* layout)
{
    if (kind == BannerTitle) {
        auto* frame = new QWidget;
        layout->addWidget(frame);
        auto* banner = new FLogo;
        banner->attachTo(frame);
        return banner->label();
    }
    auto* label = new SettledLabel(QStringLiteral("TextLabel"));
    if (kind == SelectablePlainText) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
    }
    layout->addWidget(label);
    return label;
}

} // namespace

void SettledLabelTest::paintsOnceWhenShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("selectable plain text (an address to copy)")
        << int(SelectablePlainText) << QStringLiteral("https://quorvane.example.com:8443/rdweb/feed/webfeed.aspx");
    QTest::newRow("word-wrapped rich text")
        << int(WordWrappedRichText)
        << QStringLiteral("<b>Web access</b> resources, servers and gateways of every site, listed here for the "
                          "users who may reach them");
    QTest::newRow("page banner title") << int(BannerTitle) << QStringLiteral("<b>Web Access</b> - resources and servers");
}

void SettledLabelTest::paintsOnceWhenShown()
{
    QFETCH(int, kind);
    QFETCH(QString, text);

    // As a page's tab is built: the text set, then the window shown.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLabel* label = makeLabel(kind, layout);
    layout->addStretch();
    if (auto* banner = qobject_cast<FLogo*>(label->parentWidget()))
        banner->setText(text, 8);
    else
        label->setText(text);
    window.resize(640, 240);
    const PaintCounter counter(label);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    runPostedEvents();
    QVERIFY(label->text().contains(text));
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(SettledLabelTest)
#include "tst_settledlabel.moc"
