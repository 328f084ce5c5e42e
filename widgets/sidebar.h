#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QIcon;

// Vertical navigation bar: one painted row per checkable action, icon above
// text. At most one action is checked; a click on a row checks its action.
class SideBar : public QWidget
{
    Q_OBJECT
public:
    explicit SideBar(QWidget* parent = nullptr);
    ~SideBar() override;

    QAction* addAction(const QString& text, const QIcon& icon);
    void addAction(QAction* action);
    QAction* actionAt(const QPoint& point) const;
    bool selectActionAt(int index);

    QSize minimumSizeHint() const override;

    int actionHeight() const { return m_actionHeight; }
    QAction* checkedAction() const { return m_checkedAction; }
    QAction* hoveredAction() const { return m_hoveredAction; }

public slots:
    void selectAction(QAction* action);
    void updateActionHeight(int height);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void select(QAction* action, bool clearHover);
    void forgetOnDestroy(QAction* action);

    QList<QAction*> m_actions;
    int m_actionHeight;
    QAction* m_checkedAction;
    QAction* m_hoveredAction;
};
