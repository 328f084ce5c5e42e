#pragma once

// The application's font at another point size for one scope (a test row):
// the font the application had comes back when the scope ends, also when a
// check fails and returns early.

#include <QApplication>
#include <QFont>

namespace fonttest {

class PointSizeScope
{
public:
    explicit PointSizeScope(int pointSize)
        : m_before(QApplication::font())
    {
        QFont font = m_before;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~PointSizeScope() { QApplication::setFont(m_before); }
    PointSizeScope(const PointSizeScope&) = delete;
    PointSizeScope& operator=(const PointSizeScope&) = delete;

private:
    QFont m_before;
};

} // namespace fonttest
