#include "secrettextgrid.h"

#include "QDataDisplay.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace veltrano::gui {

SecretTextGrid::SecretTextGrid(QWidget* parent)
    : QScrollArea(parent)
    , m_sheet(new QWidget)
{
    m_sheet->setBackgroundRole(QPalette::Base);
    m_sheet->setAutoFillBackground(true);
    newGrid();
    setWidget(m_sheet);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
}

SecretTextGrid::~SecretTextGrid()
{
    letGo();
}

void SecretTextGrid::letGo()
{
    // The cells let go of their texts first, so that the texts held here are
    // the last of this area's holders when they are wiped.
    for (QLabel* cell : qAsConst(m_cells)) {
        cell->setText(QString());
        delete cell;
    }
    m_cells.clear();
    m_secrets.clear();
    // The rows and stretches of what was shown go with the layout.
    newGrid();
}

void SecretTextGrid::newGrid()
{
    delete m_grid;
    m_grid = new QGridLayout(m_sheet);
    m_grid->setHorizontalSpacing(24);
}

QLabel* SecretTextGrid::addCell(const QString& text, int row, int column, int columnSpan)
{
    auto* cell = new QLabel(m_sheet);
    cell->setTextFormat(Qt::PlainText);
    cell->setForegroundRole(QPalette::Text);
    cell->setText(text);
    m_grid->addWidget(cell, row, column, 1, columnSpan, Qt::AlignLeft | Qt::AlignTop);
    m_cells.append(cell);
    return cell;
}

QString SecretTextGrid::shownSecret(const QString& secret)
{
    using veltrano::data::kLongestCellText;
    if (secret.size() <= kLongestCellText)
        return secret;
    // A secret of megabytes is not laid out whole for a label (seconds of
    // layout on every size measure): its start and "…". The start is written
    // straight into the one string the cell shares, so that no unwiped
    // temporary copy of it is left in freed memory; that string is wiped
    // with the others.
    const int length = veltrano::data::textStartLength(secret, kLongestCellText);
    QString start;
    start.reserve(length + 1);
    start.append(secret.constData(), length);
    start.append(QChar(0x2026));
    return start;
}

void SecretTextGrid::showSecrets(const QStringList& secrets, int columns)
{
    letGo();
    columns = qMax(1, columns);
    const int shown = qMin(int(secrets.size()), kMostCells);
    m_secrets.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        // The cell shares the text held here.
        m_secrets.append(veltrano::data::WipedString(shownSecret(secrets.at(i))));
        addCell(m_secrets.last().text(), i / columns, i % columns);
    }
    int rows = (shown + columns - 1) / columns;
    if (secrets.size() > shown) {
        addCell(QCoreApplication::translate("SecretTextGrid", "… and %L1 more (Copy to Clipboard copies them all)")
                    .arg(secrets.size() - shown),
                rows, 0, columns);
        ++rows;
    }
    m_grid->setRowStretch(rows, 1);
    m_grid->setColumnStretch(columns, 1);
}

void SecretTextGrid::showNote(const QString& note)
{
    letGo();
    QLabel* cell = addCell(note, 0, 0);
    cell->setWordWrap(true);
    m_grid->setRowStretch(1, 1);
}

QStringList SecretTextGrid::shownTexts() const
{
    QStringList texts;
    for (const QLabel* cell : m_cells)
        texts.append(cell->text());
    return texts;
}

} // namespace veltrano::gui
