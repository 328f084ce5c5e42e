#pragma once

#include <QListView>

// A list view of the console: one entry chosen at a time (a form may allow
// more), whole rows, no editing in place; it shows a grey text while its
// model has no rows.
class QListViewTextOnEmpty : public QListView
{
    Q_OBJECT
public:
    explicit QListViewTextOnEmpty(QWidget* parent = nullptr);

    // Stores the text and its Qt alignment flags; no repaint is requested.
    void setTextOnEmpty(const QString& text, int alignmentFlags);
    QString textOnEmpty() const { return m_textOnEmpty; }
    int textAlignment() const { return m_textAlignment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_textOnEmpty;
    int m_textAlignment;
};
