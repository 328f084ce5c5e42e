// The warnings and errors found in the loaded configuration: the summary line
// above the pages. The list is the server page's "Warnings / Errors" tab.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_mainwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayoutItem>
#include <QPalette>
#include <QResizeEvent>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// The summary line's room in the window's grid, kept whether the line is
// shown or not: one line of text high, as wide as the window lets it be. The
// line lies inside it without a layout, so that showing, hiding or
// rewording it asks no layout above for a new geometry (a child shown in a
// layout makes every layout up to the window lay out at once).
class SummaryStrip : public QWidget {
public:
    SummaryStrip(QLabel* line, QWidget* parent)
        : QWidget(parent)
        , m_line(line)
    {
        setObjectName(QStringLiteral("warningErrorStrip"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->installEventFilter(this);
        fitHeight();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        m_line->setGeometry(QRect(QPoint(0, 0), event->size()));
        QWidget::resizeEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_line && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            fitHeight();
        return QWidget::eventFilter(watched, event);
    }

private:
    void fitHeight()
    {
        const QMargins margins = m_line->contentsMargins();
        setFixedHeight(m_line->fontMetrics().height() + 2 * m_line->margin() + margins.top() + margins.bottom());
    }

    QLabel* m_line;
};

// Puts the summary line into its strip, at the line's place in the grid,
// once.
void keepSummaryRoom(QLabel* line)
{
    QWidget* holder = line->parentWidget();
    if (!holder || dynamic_cast<SummaryStrip*>(holder))
        return;
    auto* grid = qobject_cast<QGridLayout*>(holder->layout());
    if (!grid)
        return;
    const bool shown = !line->isHidden();
    auto* strip = new SummaryStrip(line, holder);
    // The layout hands back the line's old item, which is ours to delete
    // (the line itself lives on in the strip).
    QLayoutItem* old = grid->replaceWidget(line, strip);
    if (!old) {
        delete strip;
        return;
    }
    delete old;
    line->setParent(strip);
    line->setGeometry(strip->rect());
    line->setVisible(shown);
}

} // namespace

void MainWindow::detectWarningsErrors()
{
    context()->collectWarningsErrors();
}

void MainWindow::updateWarningsErrors()
{
    AreaPages::updateWarningsErrors();
    updateWarningsErrorsSummary();
}

void MainWindow::updateWarningsErrorsSummary()
{
    int warnings = 0;
    int errors = 0;
    context()->countWarningsErrors(warnings, errors);
    QLabel* label = ui->warningErrorLabel;
    keepSummaryRoom(label);
    if (warnings == 0 && errors == 0) {
        label->hide();
        return;
    }

    // Red for errors, orange-red for warnings, each dark enough for white
    // text (over 5:1; the plain #ff0000 gave 4.0:1).
    const QColor background = errors > 0 ? QColor(0xd0, 0x00, 0x00) : QColor(0xc8, 0x2a, 0x00);
    QPalette palette;
    const QBrush fill(background, Qt::SolidPattern);
    const QBrush white(Qt::white, Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, fill);
        palette.setBrush(group, QPalette::WindowText, white);
    }
    palette.setBrush(QPalette::Inactive, QPalette::Base, fill);
    palette.setBrush(QPalette::Disabled, QPalette::Base, fill);
    label->setPalette(palette);
    label->setAutoFillBackground(true);

    QString text;
    if (errors == 0)
        text = tr("%1 warning(s) detected.").arg(warnings);
    else if (warnings > 0)
        text = tr("%1 warning(s) and %2 error(s) detected.").arg(warnings).arg(errors);
    else
        text = tr("%1 error(s) detected.").arg(errors);
    label->setText(text);
    label->show();
}

} // namespace veltrano::gui
