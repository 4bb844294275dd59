#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace corvantia {

class COutlines;
struct Oru4TreeViewData;

/// The pictures of the object tree: fixed pictures for machine functions, the project and pictures, and a bounded
/// cache of rendered thumbnails and colour swatches, the least recently used slot giving way to a new request.
class TreeImages {
public:
    static constexpr int kCacheSlots = 1000;

    /// Fixed picture numbers.
    enum Fixed : int {
        kGeneric = 0,
        kWalk = 1,
        kManual = 6,
        kColorChange = 7,
        kTrim = 8,
        kReturnOrigin = 9,
        kPicture = 10,
        kProject = 11,
        kOtherPoint = 13,
        kHiddenObject = 18,
        kStraightPoint = 19,
        kCurvePoint = 20,
        kWidthPoint = 21,
        kBorer = 30,
        kStop = 31,
        kSpeed = 32,
        kThreadFeed = 33,
        kPragma = 34,
        kComment = 35,
        kAutoBlatt = 36,
        kCord = 37,
        kFestoon = 38,
        kStupfel = 39,
        kSequin = 40,
        kMergeButton = 41,
        kOtherFunction = 42,
    };

    TreeImages();

    void SetImageSize(QSize size);
    QSize ImageSize() const { return m_size; }
    void SetBackground(QColor colour) { m_background = colour; }
    void SetPalette(std::vector<std::uint32_t> palette) { m_palette = std::move(palette); }

    /// The picture of a digitised point row by the point's type.
    static int PointImageOf(int pointType);
    /// The fixed picture of an object kind, or -1 when the kind is drawn as a thumbnail.
    static int FixedImageOf(int objectType);
    QImage FixedImage(int index) const;

    /// The object's thumbnail, rendered when its slot is gone or no longer valid.
    QImage Thumbnail(COutlines& object);
    /// The swatch of a colour block or colour part.
    QImage Swatch(Oru4TreeViewData& record);
    /// The object's thumbnail is drawn again when it is next asked for.
    static void Invalidate(COutlines& object);
    /// Forgets every slot.
    void Reset();
    /// Marks every slot invalid, keeping the recency order.
    void InvalidateAll();
    /// How many thumbnails were rendered since the cache was made; for tests.
    int RenderCount() const { return m_nRendered; }

private:
    struct ValidImages {
        COutlines* object = nullptr;
        bool valid = false;
        int colourNumber = 0;
        std::uint32_t colourValue = 0;
        QImage image;
        int previous = -1;
        int next = -1;
    };
    /// Moves a slot to the most recently used end.
    void Touch(int slot);
    int TakeLeastRecent();
    QImage RenderObject(COutlines& object) const;
    QImage RenderSwatch(std::uint32_t colour, int number, bool noColour) const;

    QSize m_size{16, 15};
    QColor m_background;
    std::vector<std::uint32_t> m_palette;
    std::vector<ValidImages> m_slots;
    int m_leastRecent = 0;
    int m_mostRecent = kCacheSlots - 1;
    int m_nRendered = 0;
};

} // namespace corvantia
