#pragma once

// The console's first picture with plain widgets, as a plain Qt program would
// show it: the start-up benchmark's plain side (bench_startup_plain). The
// texts, places, sizes and fonts are taken from the console's window once, at
// its first frame (bench_startup --picture), and read back from that file;
// none of the console's logic runs here.
//
// The window: a QMainWindow of the console's title and size, a menu bar with
// its menus (and their entries), an empty status bar, and as its central
// widget one grid layout whose rows and columns are the lines the console's
// widgets stood on (PlainPage.h's addPlainWidgets): a QListWidget for the
// side bar (its shown entries with their icons, read as
// QIcon(":/icons/<name>.svg"), above their names, the first selected, the
// entries the console showed off disabled), and each of the other texts of
// the window (the page's banner, tab titles and labels, the buttons below)
// in a plain widget of the kind that showed it, in the font the console's
// widget was painted in (the family it resolved to), its picture (the
// banner's logo) a QLabel; what stood in the shown tab of a tab widget
// stands in that tab's page. The central widget is off where the console's
// was (no session).

#include "PlainPage.h"

#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace quorvane::bench {

struct StartEntry {
    QString text;
    QString icon; // the icon's file among the program's resources
    bool enabled = true;
};

// A picture's pixels as they are in memory: read back without any image
// decoder (a plain program has its pictures at hand).
struct RawImage {
    QSize size;
    qint32 format = 0;
    qint32 bytesPerLine = 0;
    QByteArray bits;
};

inline QDataStream& operator<<(QDataStream& out, const RawImage& image)
{
    return out << image.size << image.format << image.bytesPerLine << image.bits;
}

inline QDataStream& operator>>(QDataStream& in, RawImage& image)
{
    return in >> image.size >> image.format >> image.bytesPerLine >> image.bits;
}

struct StartPicture {
    QString title;
    QSize size;
    // Each menu's title, then its entries' texts.
    QVector<QStringList> menus;
    // The side bar's shown entries, where it lay in the central widget and
    // its rows' height.
    QVector<StartEntry> entries;
    QRect sideBar;
    int rowHeight = 0;
    bool centralEnabled = true;
    // The central widget's other texts (PlainPage.h), places relative to it;
    // their pictures travel as raw pixels (`raw`, one list per entry of
    // `texts`), the images in `texts` left null.
    QVector<TableTexts> texts;
    QVector<QVector<RawImage>> raw;
};

inline QDataStream& operator<<(QDataStream& out, const StartEntry& entry)
{
    return out << entry.text << entry.icon << entry.enabled;
}

inline QDataStream& operator>>(QDataStream& in, StartEntry& entry)
{
    return in >> entry.text >> entry.icon >> entry.enabled;
}

inline QDataStream& operator<<(QDataStream& out, const StartPicture& picture)
{
    return out << picture.title << picture.size << picture.menus << picture.entries << picture.sideBar
               << picture.rowHeight << picture.centralEnabled << picture.texts << picture.raw;
}

inline QDataStream& operator>>(QDataStream& in, StartPicture& picture)
{
    return in >> picture.title >> picture.size >> picture.menus >> picture.entries >> picture.sideBar
        >> picture.rowHeight >> picture.centralEnabled >> picture.texts >> picture.raw;
}

// Moves the pictures of `texts` into `raw`.
inline void rawPictures(StartPicture& picture)
{
    picture.raw.clear();
    for (TableTexts& texts : picture.texts) {
        QVector<RawImage> images;
        for (QImage& image : texts.pictures) {
            RawImage raw;
            if (!image.isNull()) {
                raw.size = image.size();
                raw.format = image.format();
                raw.bytesPerLine = image.bytesPerLine();
                raw.bits = QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
            }
            images << raw;
            image = QImage();
        }
        picture.raw << images;
    }
}

inline bool writeStartPicture(const QString& path, StartPicture picture)
{
    rawPictures(picture);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out << picture;
    return out.status() == QDataStream::Ok;
}

inline bool readStartPicture(const QString& path, StartPicture& picture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in >> picture;
    // The images over the raw pixels, which the picture keeps.
    for (int i = 0; i < picture.texts.size() && i < picture.raw.size(); ++i) {
        const QVector<RawImage>& raw = picture.raw.at(i);
        for (int row = 0; row < picture.texts[i].pictures.size() && row < raw.size(); ++row) {
            const RawImage& image = raw.at(row);
            if (!image.bits.isEmpty())
                picture.texts[i].pictures[row] =
                    QImage(reinterpret_cast<const uchar*>(image.bits.constData()), image.size.width(),
                           image.size.height(), image.bytesPerLine, QImage::Format(image.format));
        }
    }
    return in.status() == QDataStream::Ok;
}

// A font as a plain program asks for the one it sees: the family the
// console's font (QFont::toString) resolved to, its size and weight.
inline QString resolvedFont(const QString& asked)
{
    QFont font;
    if (asked.isEmpty() || !font.fromString(asked))
        return asked;
    const QFontInfo shown(font);
    QFont plain(shown.family());
    plain.setPixelSize(shown.pixelSize());
    plain.setWeight(shown.weight());
    plain.setItalic(shown.italic());
    return plain.toString();
}

// The window of the picture, not shown yet.
inline QMainWindow* plainStartWindow(const StartPicture& picture)
{
    auto* window = new QMainWindow;
    window->setWindowTitle(picture.title);

    for (const QStringList& menu : picture.menus) {
        if (menu.isEmpty())
            continue;
        auto* entries = new QMenu(menu.first(), window);
        for (int i = 1; i < menu.size(); ++i) {
            if (menu.at(i).isEmpty())
                entries->addSeparator();
            else
                entries->addAction(menu.at(i));
        }
        window->menuBar()->addMenu(entries);
    }
    window->statusBar()->setSizeGripEnabled(false);

    auto* central = new QWidget(window);
    auto* list = new QListWidget(central);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setIconSize(QSize(qMax(1, picture.rowHeight * 3 / 7), qMax(1, picture.rowHeight * 3 / 7)));
    list->setGridSize(QSize(picture.sideBar.width(), picture.rowHeight));
    for (const StartEntry& entry : picture.entries) {
        auto* item = new QListWidgetItem(QIcon(entry.icon), entry.text, list);
        if (!entry.enabled)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    list->setCurrentRow(0);
    list->setFixedWidth(picture.sideBar.width());
    // The other texts beside the side bar, in the tabs that held them.
    addPlainWidgets(picture.texts, central, {{list, picture.sideBar}}, QRect(QPoint(0, 0), picture.size));
    central->setEnabled(picture.centralEnabled);
    window->setCentralWidget(central);
    window->resize(picture.size);
    return window;
}

} // namespace quorvane::bench
