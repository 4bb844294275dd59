/*
 * Supplies the pixmaps of the design lists and the machine selector, either from the desktop's
 * icon theme or painted with QPainter. A design's own picture takes three steps: DrawDesignSquare
 * renders the hoop area, FramedThumbnail scales that to list size, and WithCheckBox stamps a box
 * on a copy. PlaceholderPicture already has thumbnail size. The functions share no state and
 * return their pixmaps by value, but they need a running QApplication for pixmaps and style icons.
 */
#include "sewing/dialogs/lists/DesignPictures.h"

#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"
#include "platform/graphics/PictureSurface.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace corvantia::sewing {

namespace {

/// A fixed picture of a folder or drive: the icon theme's picture of that name, else the widget style's own.
struct ThemePicture {
    const char* name;
    QStyle::StandardPixmap fallback;
};

// An index without a case of its own gets the plain file picture, so the result has a usable name
// and fallback for any number.
ThemePicture ThemePictureOf(int index)
{
    switch (index) {
    case kPictureDesktop:
        return {"user-desktop", QStyle::SP_DesktopIcon};
    case kPictureComputer:
        return {"computer", QStyle::SP_ComputerIcon};
    case kPictureDocuments:
        return {"folder-documents", QStyle::SP_DirHomeIcon};
    case kPictureFolder:
        return {"folder", QStyle::SP_DirClosedIcon};
    case kPictureOpenFolder:
        return {"folder-open", QStyle::SP_DirOpenIcon};
    case kPictureFloppy:
        return {"media-floppy", QStyle::SP_DriveFDIcon};
    case kPictureFixedDisk:
        return {"drive-harddisk", QStyle::SP_DriveHDIcon};
    case kPictureCdDrive:
        return {"drive-optical", QStyle::SP_DriveCDIcon};
    case kPictureRemovable:
        return {"drive-removable-media", QStyle::SP_DriveFDIcon};
    default:
        return {"text-x-generic", QStyle::SP_FileIcon};
    }
}

/// Five petals round a heart, in the thread colours of a small design.
void PaintFlowers(QPainter& painter, int side)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centres[] = {{side * 0.35, side * 0.4}, {side * 0.68, side * 0.62}};
    const QColor petals[] = {QColor(220, 60, 90), QColor(240, 170, 40)};
    for (int f = 0; f < 2; ++f) {
        const double r = side * 0.13;
        painter.setPen(QPen(petals[f].darker(140), 1));
        painter.setBrush(petals[f]);
        // The petals sit 72 degrees apart on a circle of radius r. For side 48, r is 6.24 and a
        // petal's radius 4.68, so neighbours overlap; the yellow heart is painted last to cover
        // their inner ends.
        for (int p = 0; p < 5; ++p) {
            const double angle = p * 2 * 3.14159265 / 5;
            painter.drawEllipse(QPointF(centres[f].x() + r * std::cos(angle), centres[f].y() + r * std::sin(angle)),
                r * 0.75, r * 0.75);
        }
        painter.setBrush(QColor(250, 230, 90));
        painter.drawEllipse(centres[f], r * 0.5, r * 0.5);
    }
}

} // namespace

QPixmap FixedPicturePixmap(int index, int side)
{
    // This range check also guards the labels array below: index 11 minus kPictureJefPlus (9)
    // gives 2, "DST".
    if (index >= kPictureJefPlus && index <= kPictureExp) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        if (index == kPictureJef || index == kPictureJefPlus)
            PaintFlowers(painter, side);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        // A side of 48 gives 12-pixel text; a side of 16 would give 4, which is raised to 6.
        font.setPixelSize(std::max(6, side / 4));
        painter.setFont(font);
        const char* labels[] = {"JEF+", "JEF", "DST", "EXP"};
        painter.drawText(QRect(0, 0, side, side), Qt::AlignBottom | Qt::AlignHCenter, labels[index - kPictureJefPlus]);
        // A one-pixel outline reaches one pixel beyond the given width and height, so side - 1
        // keeps the right and bottom edges inside the pixmap.
        painter.drawRect(0, 0, side - 1, side - 1);
        return pixmap;
    }
    // Desktops without an icon theme still show every folder and drive with a picture, as large as the others.
    const ThemePicture picture = ThemePictureOf(index);
    const QPixmap pixmap
        = QIcon::fromTheme(picture.name, QApplication::style()->standardIcon(picture.fallback)).pixmap(side, side);
    // QIcon may return less than the requested size, and only such a picture is enlarged. A null
    // pixmap is passed on, as there is nothing to scale.
    if (pixmap.isNull() || (pixmap.width() >= side && pixmap.height() >= side))
        return pixmap;
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap PlaceholderPicture(bool jefPlus)
{
    QPixmap pixmap(kThumbnailSide, kThumbnailSide);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    PaintFlowers(painter, kThumbnailSide);
    if (jefPlus) {
        painter.setPen(QPen(QColor(30, 110, 200), 3));
        painter.drawLine(36, 6, 36, 18);
        painter.drawLine(30, 12, 42, 12);
    }
    return pixmap;
}

QPixmap DrawDesignSquare(const CJefDesign& design)
{
    // The extents are tenths of a millimetre measured from the design's origin, hence the
    // divisions by 10. The longer dimension sets the side, and the shorter one gets half the
    // difference as margin. With left and right 500, top and bottom 700, the side is 140 and the
    // origin lands at (70, 70).
    const JefExtents hoop = GetHoopExtents(design);
    const int width = hoop.left + hoop.right;
    const int height = hoop.top + hoop.bottom;
    int side, centreX, centreY;
    if (width > height) {
        side = width / 10;
        centreX = hoop.left / 10;
        centreY = (hoop.top + (width - height) / 2) / 10;
    } else {
        side = height / 10;
        centreX = (hoop.left + (height - width) / 2) / 10;
        centreY = hoop.top / 10;
    }
    // An empty hoop, or one whose longer dimension is under 10 units, rounds down to no pixels and
    // yields the null pixmap.
    if (side <= 0)
        return {};
    PictureSurface surface(side, side);
    design.Draw(&surface, centreX, centreY, 10.0f, 1);
    const Picture& picture = surface.GetPicture();
    // The QImage only borrows the pixels of the local surface, four bytes each. The deep copy
    // below gives the pixmap data that outlives the surface.
    QImage image(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        picture.Width() * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(image.copy());
}

QPixmap FramedThumbnail(const QPixmap& picture)
{
    QPixmap thumbnail(kThumbnailSide, kThumbnailSide);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    // The target rectangle ignores the aspect ratio, so a picture that is not square would be
    // distorted. A null picture draws nothing and leaves a white framed tile.
    painter.drawPixmap(QRect(0, 0, kThumbnailSide, kThumbnailSide), picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kThumbnailSide - 1, kThumbnailSide - 1);
    return thumbnail;
}

QPixmap SmallCheckBox(bool ticked)
{
    QPixmap box(kSmallSide, kSmallSide);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The outline covers pixels 1 to 14 of 16, leaving a transparent margin of one pixel all
    // round.
    painter.drawRect(1, 1, kSmallSide - 3, kSmallSide - 3);
    if (ticked) {
        painter.setPen(QPen(QColor(0, 120, 0), 2));
        painter.drawLine(4, 8, 7, 11);
        painter.drawLine(7, 11, 12, 4);
    }
    return box;
}

QPixmap WithCheckBox(const QPixmap& thumbnail, bool ticked)
{
    // The copy shares its pixels until the painter starts on it and then detaches, so the caller's
    // thumbnail stays unmarked and can be used for both tick states.
    QPixmap picture = thumbnail;
    QPainter painter(&picture);
    // The offset 32 is kThumbnailSide - kSmallSide and must follow if either size changes.
    painter.drawPixmap(32, 32, SmallCheckBox(ticked));
    return picture;
}

QPixmap MachinePicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 70), 2));
    painter.setBrush(QColor(235, 238, 245));
    // The outline runs up the column on the left, along the arm and back beneath it. The base,
    // needle and window are painted over it afterwards.
    QPainterPath body;
    body.moveTo(6, 40);
    body.lineTo(6, 12);
    body.quadTo(6, 8, 10, 8);
    body.lineTo(40, 8);
    body.quadTo(44, 8, 44, 12);
    body.lineTo(44, 22);
    body.lineTo(16, 22);
    body.lineTo(16, 40);
    body.closeSubpath();
    painter.drawPath(body);
    painter.drawRect(2, 40, 44, 5);
    painter.drawLine(38, 22, 38, 32);
    painter.setBrush(QColor(90, 150, 220));
    painter.drawRect(22, 11, 12, 7);
    return pixmap;
}

} // namespace corvantia::sewing
