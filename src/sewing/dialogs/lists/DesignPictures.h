#pragma once

#include <QPixmap>

namespace corvantia {
class CJefDesign;
}

namespace corvantia::sewing {

/// The fixed pictures of the design lists, by image index.
enum FixedPicture : int {
    kPictureDesktop = 0,
    kPictureComputer = 1,
    kPictureDocuments = 2,
    kPictureFolder = 3,
    kPictureOpenFolder = 4,
    kPictureFloppy = 5,
    kPictureFixedDisk = 6,
    kPictureCdDrive = 7,
    kPictureRemovable = 8,
    kPictureJefPlus = 9,
    kPictureJef = 10,
    kPictureDst = 11,
    kPictureExp = 12,
    kFixedPictures = 13,
};
/// Pictures below this index are folders and drives that can be entered.
inline constexpr int kFirstFilePicture = kPictureJefPlus;

inline constexpr int kThumbnailSide = 48;
inline constexpr int kSmallSide = 16;

QPixmap FixedPicturePixmap(int index, int side);
/// The picture of a design not yet read: flowers, with a plus for JEF+ designs.
QPixmap PlaceholderPicture(bool jefPlus);
/// The design's hoop area drawn at 1 pixel per millimetre, centred in a square; null when it cannot be drawn.
QPixmap DrawDesignSquare(const CJefDesign& design);
/// A picture scaled into the 48-pixel thumbnail with its black frame.
QPixmap FramedThumbnail(const QPixmap& picture);
/// The thumbnail with the empty or the ticked check box in its lower right corner.
QPixmap WithCheckBox(const QPixmap& thumbnail, bool ticked);
QPixmap SmallCheckBox(bool ticked);
/// The machine picture of the machine selector.
QPixmap MachinePicture();

} // namespace corvantia::sewing
