// The start-up benchmark's plain side: a plain Qt program that shows the
// console's first picture with plain widgets and layouts (PlainStart.h), from
// the picture file bench_startup took from the console's window, until its
// first frame is painted (see bench_startup).
//
//   bench_startup_plain PICTURE

#include "FirstPaint.h"
#include "PlainStart.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    quorvane::bench::StartPicture picture;
    if (argc < 2 || !quorvane::bench::readStartPicture(QString::fromLocal8Bit(argv[1]), picture)) {
        std::fprintf(stderr, "usage: bench_startup_plain PICTURE (written by bench_startup --picture)\n");
        return 2;
    }
    QMainWindow* window = quorvane::bench::plainStartWindow(picture);
    new quorvane::bench::FirstFrameReporter(window);
    window->show();
    return app.exec();
}
