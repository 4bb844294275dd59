#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace corvantia {

class Picture;

/// What the photo-fill settings page asks of the user; the picture's size comes in, the choices go out.
struct PhotoFillSettings {
    enum ColourDepth : int { kColour = 0, kBlackAndWhite = 1 };
    int pictureWidth = 0;
    int pictureHeight = 0;
    int colourDepth = kColour;
    bool equalizeContrast = false;
    bool linearDistribution = false;
    /// The elements across and down the picture.
    int elementsAcross = 0;
    int elementsDown = 0;
    /// 16, 24, 32 or 40 points.
    int elementSize = 24;
    /// 0 leaves the picture's brightness as it is.
    int brightness = 0;
    bool hidePicture = false;
    bool columnBorder = false;
    int columnWidth = 24;
};

/// Shows the photo-fill settings; false when the user cancelled. The program installs a page of its own;
/// without one the settings are taken as they come.
class PhotoFillSettingsPage {
public:
    virtual ~PhotoFillSettingsPage() = default;
    virtual bool Ask(PhotoFillSettings& settings) = 0;
};
PhotoFillSettingsPage& CurrentPhotoFillSettingsPage();
void SetPhotoFillSettingsPage(PhotoFillSettingsPage* page);

/// A picture turned into a block of stitches: every element of the picture, shrunk to the element counts,
/// becomes a small square stitch pattern whose density follows its brightness, in grey or in three colour
/// passes. The stitches are a relative stream in the record layout of expanded stitch files: a stitch is two
/// signed bytes (dx, dy); a function record is -128, a code (1 colour change, 4 jump), dx, dy.
class CPixelFill {
public:
    static constexpr std::int8_t kFunctionMark = -128;
    static constexpr std::int8_t kColourChangeCode = 1;
    static constexpr std::int8_t kJumpCode = 4;
    /// The extents before anything was walked: left and bottom largest, right and top smallest.
    struct Extents {
        int left = INT_MAX;
        int top = INT_MIN;
        int right = INT_MIN;
        int bottom = INT_MAX;
    };

    CPixelFill() = default;
    virtual ~CPixelFill() = default;

    /// Asks for the settings, prepares the picture and writes the stream; false (the stream empty) when there is
    /// no picture or the user cancelled.
    bool BuildFromImage(const Picture* source);
    /// Writes the stream of an already prepared picture (one pixel an element) with the settings given.
    void BuildFromElements(const Picture& elements, bool colour, const PhotoFillSettings& settings);

    /// The grey element level of a grey value: 1 for the darkest, 12 for the lightest.
    static int GetGreyLevel(unsigned grey);

    void AppendBytes(const std::int8_t* bytes, std::size_t count);
    void AddGreyElement(int level, bool mirrored, int elementSize);
    void AddColourElement(int level, bool mirrored, int elementSize);
    void AddColourChange();
    void AddTieIn();
    void AddLayerOffset(int pass, bool negateX, bool negateY);
    void AddRowStep(int elementSize);
    void AddEdgeJumps(int left, int up, int elementSize, bool keepAll);
    /// Moves the stream so that its extents are centred on its start; the extents are kept.
    void CentreStream();
    /// Joins runs of short horizontal stitches into stitches of at most `limit`.
    void MergeHorizontalMoves(int limit);

    const std::vector<std::int8_t>& Stream() const { return m_stream; }
    const Extents& GetExtents() const { return m_extents; }
    bool HidePicture() const { return m_bHidePicture; }
    bool ColumnBorder() const { return m_bColumnBorder; }
    int ColumnWidth() const { return m_nColumnWidth; }

private:
    void AddElement(const int (*pattern)[2], int count, bool mirrored, int elementSize);
    void AddStitch(int dx, int dy);
    void AddJump(int dx, int dy);
    void WalkElements(const Picture& elements, int byteIndex, bool colour, const PhotoFillSettings& settings);

    std::vector<std::int8_t> m_stream;
    Extents m_extents;
    bool m_bHidePicture = false;
    bool m_bColumnBorder = false;
    int m_nColumnWidth = 0;
};

} // namespace corvantia
