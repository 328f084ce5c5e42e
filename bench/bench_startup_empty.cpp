// The start-up benchmark's baseline: a plain Qt program showing an empty
// QMainWindow, until its first frame is painted (see bench_startup).

#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QMainWindow window;
    new quorvane::bench::FirstFrameReporter(&window);
    window.show();
    return app.exec();
}
