#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QAccessibleInterface;
class QAction;
class QIcon;
class SideBarTest;

// Vertical navigation bar: one painted row per checkable action, icon above
// text. At most one action is checked; a click on a row checks its action.
// The bar takes the keyboard focus (Tab or a click): the arrow keys, Home and
// End move a focus mark over the rows that can be selected, and Enter or
// Space checks the marked action.
// Each icon is rendered once per size and state (a disabled action's in grey)
// and kept for the following paints.
// To assistive technology the bar is a page tab list whose page tabs are the
// shown rows, named by the action's "accessibleName" property (its text when
// it has none), so that a screen reader says "RD Gateway, 2 of 6", and
// described by its "accessibleDescription" property. A row's tool tip is
// its action's, where one is set.
class SideBar : public QWidget
{
    Q_OBJECT
    // Sets the rows' height as it is.
    friend class ::SideBarTest;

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
    // The row the keyboard marks while the bar has the focus.
    QAction* focusedAction() const { return m_focusedAction; }
    // The rows shown (visible actions), top to bottom, and where one lies.
    QList<QAction*> shownActions() const;
    QRect actionRect(const QAction* action) const;

public slots:
    void selectAction(QAction* action);
    // Sets the rows' height to `least`, higher where the bar's font needs it:
    // the icon as high as at the usual font, and at least one text line,
    // above its two lines of text.
    void updateActionHeightForFont(int least);

private slots:
    void updateActionHeight(int height);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void select(QAction* action, bool clearHover);
    void forgetOnDestroy(QAction* action);
    // The actions a key can reach: visible and enabled, in list order.
    QList<QAction*> selectableActions() const;
    void moveFocusMark(int step);
    // Tells assistive technology which row the keyboard marks.
    void announceFocusMark();
    QPixmap iconPicture(const QIcon& icon, const QSize& size, bool grey) const;

    struct IconKey {
        qint64 icon;
        QSize size;
        qreal ratio;
        bool grey;
        bool operator==(const IconKey& o) const
        {
            return icon == o.icon && size == o.size && qFuzzyCompare(ratio, o.ratio) && grey == o.grey;
        }
    };
    friend uint qHash(const IconKey& key, uint seed)
    {
        return ::qHash(key.icon, seed) ^ ::qHash(key.size.width() * 7919 + key.size.height(), seed)
            ^ uint(key.grey);
    }

    QList<QAction*> m_actions;
    int m_actionHeight;
    QAction* m_checkedAction;
    QAction* m_hoveredAction;
    QAction* m_focusedAction = nullptr;
    mutable QHash<IconKey, QPixmap> m_iconCache;
};

// What a screen reader reads of the bar (accessibility.h).
QAccessibleInterface* sideBarAccessible(SideBar* bar);
