/*
 * Loads a picture into a handle, reduces its colours to a palette, replaces single colours and
 * saves the picture or its map of palette indexes. The quantiser stored on the handle links the
 * calls: counting creates it, and reading, replacing and mapping colours then use its palette. A
 * picture that is itself an indexed colour map can be read without one, or passed as the map that
 * selects the pixels to replace. Pixels pass between Qt images and the library's own pictures by
 * copying, row by row.
 */
#include "designlib/CorvantiaDLL.h"
#include "designlib/ExportFrame.h"

#include "artwork/colors/ColorReduction.h"
#include "platform/graphics/Picture.h"

#include <QImage>
#include <QString>

#include <cstring>
#include <optional>

using namespace corvantia;

namespace {

/// The counting a colour map makes when no colours were counted before.
constexpr int kColourMapTolerance = 33;
constexpr int kAnyLeastColours = -1;

QImage* HandlePicture(void* handle)
{
    DesignHandle* record = DesignHandle::From(handle);
    return record ? record->picture.get() : nullptr;
}

QString QtPath(const CorvChar* path)
{
    return QString::fromStdString(PathOf(path).string());
}

/// The picture's pixels as 32-bit ARGB.
Picture PixelsOf(const QImage& image)
{
    // The conversion gives each pixel 32 bits, so the row copies below fit whatever format the
    // file had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(argb.width(), argb.height(), 0);
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(&picture.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb.width())],
            argb.constScanLine(y), static_cast<std::size_t>(argb.width()) * sizeof(std::uint32_t));
    return picture;
}

QImage ImageOf(const Picture& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(image.scanLine(y),
            &picture.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width())],
            static_cast<std::size_t>(picture.Width()) * sizeof(std::uint32_t));
    return image;
}

/// An 8-bit indexed picture as the index map it numbers; nothing for a picture of another kind.
std::optional<ColourIndexMap> IndexMapOf(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8)
        return std::nullopt;
    // Only the size and the indices are taken; the picture's colour table is not carried into the
    // map.
    ColourIndexMap map;
    map.width = image.width();
    map.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        map.indices.insert(map.indices.end(), row, row + image.width());
    }
    return map;
}

QImage ImageOf(const ColourIndexMap& map)
{
    QImage image(map.width, map.height, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(map.colourTable.begin(), map.colourTable.end()));
    // Rows are copied one by one because Qt pads each scan line to 4 bytes: a map 5 pixels wide
    // takes 5 bytes a row here and 8 in the image.
    for (int y = 0; y < map.height; ++y)
        std::memcpy(image.scanLine(y), &map.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width)],
            static_cast<std::size_t>(map.width));
    return image;
}

// Red goes in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. GetColor takes
// palette colours apart in the same order.
std::uint32_t ColorRefOf(const ThreadColor& colour)
{
    return static_cast<std::uint32_t>(colour.red) | static_cast<std::uint32_t>(colour.green) << 8
        | static_cast<std::uint32_t>(colour.blue) << 16;
}

/// A new quantiser of the handle's picture takes the place of the old one; answers its number of colours.
int CountColours(DesignHandle& handle, int tolerance, int least)
{
    handle.quantizer = std::make_unique<CColorReduction>();
    return handle.quantizer->ReduceBitmap(PixelsOf(*handle.picture), tolerance, least);
}

} // namespace

// Picture handles keep their own state; they need no module context of the library.
extern "C" {

// Null is returned for a null path or a file that Qt cannot read. Otherwise the caller owns a
// handle with a picture but no document, to be given back through FreeImageHandle.
void* GetImageHandle(const CorvChar* path)
{
    try {
        TraceLog::WriteLine("GetImageHandle");
        if (!path)
            return nullptr;
        auto picture = std::make_unique<QImage>(QtPath(path));
        if (picture->isNull())
            return nullptr;
        auto handle = std::make_unique<DesignHandle>();
        handle->picture = std::move(picture);
        return handle.release();
    } catch (...) {
        return nullptr;
    }
}

int CalcNumColors(void* handle, int tolerance, int least)
{
    try {
        TraceLog::WriteLine("CalcNumColors");
        DesignHandle* record = DesignHandle::From(handle);
        if (!record || !record->picture)
            return 0;
        return CountColours(*record, tolerance, least);
    } catch (...) {
        return 0;
    }
}

// The quantiser's palette comes first if there is one, with 0 in the leading byte; otherwise an
// indexed picture answers from its own colour table. An index out of range gives an empty colour
// in both cases.
ThreadColor GetColor(void* handle, int index)
{
    try {
        TraceLog::WriteLine("GetColor");
        DesignHandle* record = DesignHandle::From(handle);
        if (record && record->quantizer) {
            const auto& palette = record->quantizer->Palette();
            if (index < 0 || index >= static_cast<int>(palette.size()))
                return ThreadColor{};
            const auto colour = static_cast<std::uint32_t>(palette[static_cast<std::size_t>(index)]);
            return ThreadColor{0, static_cast<std::uint8_t>(colour & 0xFF),
                static_cast<std::uint8_t>(colour >> 8 & 0xFF), static_cast<std::uint8_t>(colour >> 16 & 0xFF)};
        }
        const QImage* picture = HandlePicture(handle);
        // An 8-bit colour map keeps its transparent entry first.
        if (!picture || picture->format() != QImage::Format_Indexed8 || index < 0 || index + 1 >= picture->colorCount())
            return ThreadColor{};
        // One is added to step over the transparent entry: a table of 5 entries answers indexes 0
        // to 3, and index 3 reads entry 4.
        const QRgb entry = picture->color(index + 1);
        return ThreadColor{static_cast<std::uint8_t>(qAlpha(entry)), static_cast<std::uint8_t>(qRed(entry)),
            static_cast<std::uint8_t>(qGreen(entry)), static_cast<std::uint8_t>(qBlue(entry))};
    } catch (...) {
        return ThreadColor{};
    }
}

// Repaints the pixels of one colour index in the handle's picture. With a map picture the indexes
// come from that map and no count is needed beforehand; without one the handle must already have
// its quantiser, or nothing changes.
int ReplaceColor(void* handle, int index, ThreadColor* colour, void* mapHandle)
{
    try {
        TraceLog::WriteLine("ReplaceColor");
        DesignHandle* record = DesignHandle::From(handle);
        if (!record || !record->picture || !colour)
            return 0;
        const QImage* mapPicture = HandlePicture(mapHandle);
        if (mapPicture) {
            // The index map decides which pixels change; a map that numbers nothing changes nothing.
            const std::optional<ColourIndexMap> map = IndexMapOf(*mapPicture);
            if (!map)
                return 0;
            // The work is done on a copy that then replaces the picture, which is 32-bit from
            // there on even if it was loaded as an indexed one.
            Picture pixels = PixelsOf(*record->picture);
            CColorReduction().ReplaceBitmapColor(pixels, index, ColorRefOf(*colour), &*map);
            *record->picture = ImageOf(pixels);
            return 0;
        }
        if (!record->quantizer)
            return 0;
        Picture pixels = PixelsOf(*record->picture);
        const int changed = record->quantizer->ReplaceBitmapColor(pixels, index, ColorRefOf(*colour), nullptr);
        *record->picture = ImageOf(pixels);
        return changed;
    } catch (...) {
        return 0;
    }
}

int SaveColorMap(void* handle, const CorvChar* path)
{
    try {
        TraceLog::WriteLine("SaveColorMap");
        DesignHandle* record = DesignHandle::From(handle);
        if (!record || !record->picture)
            return 0;
        // The quantiser made here stays on the handle, so a later GetColor answers from this
        // count.
        if (!record->quantizer)
            CountColours(*record, kColourMapTolerance, kAnyLeastColours);
        // A palette of more colours than one byte numbers beside the transparent index writes no map.
        if (const auto map = record->quantizer->MakeColourIndexMap(PixelsOf(*record->picture)); map && path)
            ImageOf(*map).save(QtPath(path));
    } catch (...) {
    }
    return 0;
}

// The result is 0 whether or not a file was written, so the caller learns nothing of a failed
// save.
int SaveImage(void* handle, const CorvChar* path)
{
    try {
        TraceLog::WriteLine("SaveImage");
        if (const QImage* picture = HandlePicture(handle); picture && path)
            picture->save(QtPath(path));
    } catch (...) {
    }
    return 0;
}

void FreeImageHandle(void* handle)
{
    TraceLog::WriteLine("FreeImageHandle");
    // The same record type serves designs and pictures, so deleting it frees the picture and the
    // quantiser together.
    delete DesignHandle::From(handle);
}

} // extern "C"
