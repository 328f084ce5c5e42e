#pragma once

// A read-only area that shows secrets (one-time tokens) as plain text, one
// secret a cell, row by row, without a text document: a document keeps its
// own copies of the text (its buffer, each line's layout), which it frees
// unwiped. Each cell shares the text it was given, and the area wipes the
// texts when it lets go of them (when it shows others, a note, nothing, or
// goes), unless another holder still shares them, whose own wipe follows.
// A one-line text of letters, digits and punctuation is drawn without a copy
// of it being made. A secret longer than a cell shows (a server may send
// megabytes) is shown by its start and "…", a copy the area wipes as it
// wipes the others. Each cell is a label a screen reader reads.

#include "SecretText.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>
#include <QVector>

class QGridLayout;
class QLabel;

namespace veltrano::gui {

class SecretTextGrid : public QScrollArea
{
    Q_OBJECT

public:
    // The cells an area shows at most; a note below them tells how many more
    // there are (a server may send any number).
    static constexpr int kMostCells = 256;

    explicit SecretTextGrid(QWidget* parent = nullptr);
    ~SecretTextGrid() override;

    // Shows the secrets, `columns` to a row; what was shown before is let go.
    void showSecrets(const QStringList& secrets, int columns);
    // Shows a text that is no secret (a note) in place of any secret.
    void showNote(const QString& note);
    // Shows nothing; the secrets shown are let go.
    void letGo();

    // The texts of the cells, in order (a note as one).
    QStringList shownTexts() const;

private:
    // The text a cell shows of a secret: the secret itself (shared), or for
    // a very long one its start and "…".
    static QString shownSecret(const QString& secret);
    QLabel* addCell(const QString& text, int row, int column, int columnSpan = 1);
    void newGrid();

    QWidget* m_sheet;
    QGridLayout* m_grid = nullptr;
    QList<QLabel*> m_cells;
    QVector<veltrano::data::WipedString> m_secrets;
};

} // namespace veltrano::gui
