// The start-up benchmark's plain side: a plain Qt program that shows the
// console's first picture with plain widgets and layouts (PlainStart.h), from
// the picture file bench_startup took from the console's window, until its
// first frame is painted (see bench_startup).
//
//   bench_startup_plain PICTURE [--raster]
//
// With --raster its window is painted by the processor alone, as the
// console's is (Qt::AA_ForceRasterWidgets): the same program without the
// OpenGL set-up a plain program's window makes as it is first shown.

#include "FirstPaint.h"
#include "PlainStart.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    if (argc > 2 && std::strcmp(argv[2], "--raster") == 0)
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    quorvane::bench::StartPicture picture;
    if (argc < 2 || !quorvane::bench::readStartPicture(QString::fromLocal8Bit(argv[1]), picture)) {
        std::fprintf(stderr, "usage: bench_startup_plain PICTURE [--raster] (PICTURE written by bench_startup --picture)\n");
        return 2;
    }
    QMainWindow* window = quorvane::bench::plainStartWindow(picture);
    new quorvane::bench::FirstFrameReporter(window);
    window->show();
    return app.exec();
}
