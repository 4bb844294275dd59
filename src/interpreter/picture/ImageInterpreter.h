#pragma once

#include "interpreter/interface/IntRect.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/picture/ReducedImage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {
class Picture;
struct IntPoint;
} // namespace corvantia

namespace corvantia::interpreter {

class CDPoint;
class COutlineProcessor;
struct OIOutputStruct;

/// Traces a picture into closed regions of its reduced colours, one outline processor per colour in sewing order,
/// and writes their control points. A run loads, scales, smooths and reduces the picture; unless it is a preview
/// it then traces every colour along the cracks between pixel cells and prepares each colour's processor up to its
/// columns and fills.
class CImageInterpreter {
public:
    /// What a run is asked to do beside loading the picture.
    struct RunOptions {
        /// Reduce the colours anew; without it the reduction of the last preview stands.
        bool reduce = true;
        /// Stop after the reduction: the colour count is known and nothing is traced.
        bool preview = false;
        /// The picture was just reloaded from the edited copy: it is reduced again as it is and traced.
        bool edited = false;
        /// The pixel whose connected area alone is traced, in the rectangle's design units; null for all.
        const IntPoint* seed = nullptr;
        /// The polygon outside which nothing is traced, in design units; null or empty for none.
        const std::vector<IntPoint>* polygon = nullptr;
        /// Receives the vector output setting; may be null.
        int* vectorResult = nullptr;
        /// Receives the path of the edited copy; may be null.
        std::string* editedPath = nullptr;
    };

    /// The working picture holds at most this many pixels.
    static constexpr double kLargestPicture = 400000.0;

    CImageInterpreter();
    virtual ~CImageInterpreter();
    CImageInterpreter(const CImageInterpreter&) = delete;
    CImageInterpreter& operator=(const CImageInterpreter&) = delete;

    /// 0 when the picture cannot be loaded or its rectangle has no extent, else 1.
    /// A full run with "Launch Image Editor" set first lets the user edit the reduced picture in the desktop's
    /// bitmap editor and traces the edited copy, which the record then names.
    int Run(OIImageParams& image, const OITraceParams& trace, const RunOptions& options);
    /// The path of the copy of a picture that the bitmap editor is given, in the user's "EditedImages" folder,
    /// which it creates; a path there already stays as it is. False for a path without folder or a file name
    /// without a dot.
    static bool MakeEditedPath(std::string& path);
    /// The picture reduced for showing, its background cut away at both ends of every row; null when the picture
    /// cannot be loaded.
    std::unique_ptr<Picture> Filter(const OIImageParams& image, const OITraceParams& trace);
    /// Appends, behind the head, a colour header and the control points of every colour that has any; answers the
    /// new tail.
    OIOutputStruct* WriteControlPoints(OIOutputStruct* head, int bezierMode);
    void ClearOutlines();

    int ColourCount() const { return m_nColours; }
    const CReducedImage& Image() const { return m_Image; }
    CReducedImage& Image() { return m_Image; }
    const std::vector<std::unique_ptr<COutlineProcessor>>& Processors() const { return m_Processors; }
    int TracedWidth() const { return m_nWidth; }
    int TracedHeight() const { return m_nHeight; }

private:
    /// One pixel cell of one colour while tracing.
    struct TraceCell {
        /// 8 when the pixel counts as the colour, minus its neighbours that do.
        std::int8_t value = 0;
        /// 0: not the colour; 1: the colour only through overlap; 2: the colour itself.
        std::int8_t kind = 0;
    };
    /// An edge of the cell grid: even rows are the tops of cells, odd rows their left sides.
    struct GridEdge {
        int x = 0;
        int r = 0;
        int d = 0;
    };

    /// The working picture of the last run, kept so that the run after a preview need not decode and scale the
    /// same picture again.
    struct WorkingPicture {
        std::string path;
        const Picture* bitmap = nullptr;
        std::uint64_t revision = 0;
        std::filesystem::file_time_type written;
        std::unique_ptr<Picture> picture;

        bool Holds(const OIImageParams& image) const;
        void Keep(const OIImageParams& image, const Picture& scaled);
    };

    /// Loads the picture, scaled to the working size with `scaled`; false when it cannot be loaded or the
    /// rectangle has no extent.
    bool LoadAndPrepare(const OIImageParams& image, const OITraceParams& trace, bool scaled);
    int BackgroundMode() const;
    void ScaleToLimit();
    void SetDesignRect();
    PixelPoint ToPixel(const IntPoint& point) const;
    void Trace();
    /// Lets the user edit the reduced picture and traces the copy; false when no editor could be started.
    bool EditExternally(OIImageParams& image, const OITraceParams& trace, const RunOptions& options, int& result);
    void PrepareProcessor(int colour);

    // Tracing along the cracks between cells.
    void AllocateGrids();
    void FreeGrids();
    void FillCells();
    void MarkEdges(int colour);
    void TraceColour(int colour);
    TraceCell& CellAt(int colour, int x, int y);
    std::int8_t EdgeMark(int colour, int x, int r) const;
    void SetEdgeMark(int colour, int x, int r, std::int8_t mark);
    GridEdge NextEdge(int colour, const GridEdge& edge, bool hole) const;
    /// The middle of the edge between two cells, in pixels with y up.
    CDPoint EdgePoint(int x1, int y1, int x2, int y2) const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nColours = 0;
    IntRect m_rcDesign;
    std::vector<std::int8_t> m_pEdges;
    std::vector<std::unique_ptr<COutlineProcessor>> m_Processors;
    std::vector<TraceCell> m_pCells;
    CReducedImage m_Image;
    OITraceParams m_TraceParams;
    std::string m_strPath;
    OIImageParams m_ImageParams;
    WorkingPicture m_working;
};

} // namespace corvantia::interpreter
