#pragma once

#include "artwork/vector/ImportedPath.h"
#include "geometry/points/Rect2D.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CDesign;
class CImage;
class CVectorDesign;
class EmfDeviceState;
struct EmfRecord;
struct EmfShape;
class COutlines;
class CPrjDefaults;
class CXArchive;

/// The working context of one artwork import. A reader fills its list with the paths of a drawing in the
/// reader's own units; `BuildVectorObjects` then turns them into the clean, coloured vector objects of a design.
class CVectorConversion {
public:
    /// The distance within which the closing cleanup and the run simplification drop a point (design units).
    static constexpr double kClosingOvershoot = 2.0;
    static constexpr double kRunTolerance = 1.0;
    /// Outlines of filled shapes at least this wide become lines of their own.
    static constexpr double kOutlineSplitWidth = 7.0;
    /// The smoothing level at which pictures read through a graphic filter are smoothed.
    static constexpr int kImportSmoothingLevel = 70;
    /// The tolerance at which the finished objects rebuild their curves.
    static constexpr double kFinishCurveTolerance = 16.0;

    CVectorConversion();
    ~CVectorConversion();
    CVectorConversion(const CVectorConversion&) = delete;
    CVectorConversion& operator=(const CVectorConversion&) = delete;

    using PathList = std::vector<std::unique_ptr<ImportedPath>>;
    PathList& Paths() { return m_paths; }
    /// Set for pictures read through a graphic filter, whose outlines are smoothed before they are typed.
    void SetSmoothing(bool smoothing) { m_bSmoothing = smoothing; }

    /// Builds the design objects of the paths, appended to `output`, and empties the list. A design point is
    /// scale × reader point + offset, then moved by the transformation when one is given.
    void BuildVectorObjects(std::vector<std::unique_ptr<COutlines>>& output, double scale, double offsetX,
        double offsetY, const CAffineTransformation* transformation, const CPrjDefaults& defaults);

    // Reading SVG
    /// Reads an SVG document's bytes into the target design as vector objects placed in design units.
    void ImportSVG(const std::vector<std::uint8_t>& bytes, CDesign& target, const CPrjDefaults& defaults);
    /// Appends the numbers of the text from the position on; the position ends at the first letter after them
    /// or at the end of the text. A "-" or "." that starts no number is passed over, and a number too large for
    /// a double adds nothing.
    static void ParseNumberList(std::vector<double>& numbers, std::string_view text, std::size_t& position);
    /// The same reading taken in pairs; an unpaired last number is dropped.
    static void ParsePointList(std::vector<CPoint2D>& points, std::string_view text, std::size_t& position);
    /// Adds the points of SVG path data to the path. A line's later sub-paths become lines of their own, each
    /// appended to the list as it begins.
    void ParseSvgPath(ImportedPath& target, std::string_view text);
    /// Composes the element's "transform" list, when it has one, into the transformation.
    static void ReadSvgTransform(CXArchive& ar, CAffineTransformation& transformation);
    static void ParseSvgTransform(std::string_view text, CAffineTransformation& transformation);
    /// Adds the rules of a style sheet to the rule table.
    void ParseSvgStyleSheet(std::string_view text);

    // Playing metafiles
    /// The extent factor x and origin that carry design units into playback units: (design - origin) / x.
    struct PlaybackFrame {
        double scale = 5.0;
        CPoint2D origin{-2000.0, -2000.0};
    };
    static PlaybackFrame PlaybackFrameFor(const CRect2D& extent);
    /// Plays an enhanced metafile, its frame laid on the extent (design units), into the path list; the pending
    /// clip path is flushed at the end. False when the bytes hold no metafile.
    bool PlayMetafile(std::span<const std::uint8_t> bytes, const CRect2D& extent);
    const PlaybackFrame& Frame() const { return m_frame; }
    /// Turns one record into paths with the state the records before it set; in count-only mode it only counts.
    void PlayRecord(const EmfRecord& record, const EmfDeviceState& state, bool countOnly);
    int VectorRecordCount() const { return m_nVectorRecords; }
    int BitmapRecordCount() const { return m_nBitmapRecords; }
    /// Drawing programs retrace filled shapes as lines of their own: such lines give the shape its outline, and
    /// slivers are dropped.
    void MergeRetracedOutlines();
    /// Joins lines that continue each other and turns unfilled shapes inside an unfilled shape into its holes.
    void TidyPlayedObjects();

    // The path primitives that the metafile player and the PostScript readers share
    void BeginPath();
    /// A point of the path being collected, or, outside a path, of the last path of the list. With `move` the
    /// current position comes first unless the list already ends there.
    void AddPathPoint(const CPoint2D& point, int kind, bool move);
    /// Closes the current contour back to its start and lets the next point start another.
    void ClosePathFigure();
    /// Makes one path of the collected points, looked at through the state when one is given, else with the
    /// colours and width given; a path drawn twice keeps both looks on one path.
    void EmitPathObject(
        const EmfDeviceState* state, bool filled, bool severalContours, int lineColor, int fillColor, double lineWidth);
    /// Takes the collected points as the pending clip path; an upright rectangle is left to the clip box.
    void TakeClipPath();
    /// Ends the pending clip path: the shape it clipped comes back filled with the colour of its largest piece.
    void FlushClipPath();
    void SetInPath(bool inPath) { m_bInPath = inPath; }
    void SetNewContour(bool newContour) { m_bNewContour = newContour; }
    void SetFillMode(int mode) { m_nFillMode = mode; }
    void SetRecordImport(bool recordImport) { m_bRecordImport = recordImport; }
    void SetLayer(int layer) { m_nLayer = layer; }
    int Layer() const { return m_nLayer; }
    void SetPendingRecord(std::string record) { m_pendingRecord = std::move(record); }
    void SetCurrentPosition(const CPoint2D& position) { m_currentPosition = position; }
    const CPoint2D& CurrentPosition() const { return m_currentPosition; }
    const std::vector<ContourPoint>& PathWork() const { return m_pathWork; }

private:
    CPoint2D ToPlayback(const EmfDeviceState& state, const CPoint2D& logical) const;
    std::vector<ContourPoint>* PointTarget();
    void AppendPathPoint(std::vector<ContourPoint>& points, const CPoint2D& position, int kind);
    void StartRecordObject(const EmfDeviceState& state, bool filled, bool severalContours);
    void ApplySurfacePenAndBrush(const EmfDeviceState& state, ImportedPath& path) const;
    void ReadClipBox(const EmfDeviceState& state);
    void ClipLastObject();
    void PlayPoints(const EmfDeviceState& state, const std::vector<CPoint2D>& points, bool to);
    void PlayBezierPoints(const EmfDeviceState& state, const std::vector<CPoint2D>& points, bool to);
    void PlayArcPoints(const EmfDeviceState& state, std::uint32_t type, const EmfShape& shape);
    void PlayPolyPoly(const EmfDeviceState& state, const EmfShape& shape, bool filled);
    void PlayShape(const EmfRecord& record, const EmfDeviceState& state);

    struct SvgStyle;
    struct SvgRoot;
    void WalkSvgChildren(CXArchive& ar, const SvgStyle& style, int depth);
    void ReadSvgChild(CXArchive& ar, const std::string& name, const SvgStyle& style, int depth);
    void ReadSvgStyle(CXArchive& ar, SvgStyle& style, const std::string& elementName) const;
    void AddSvgShape(CXArchive& ar, const std::string& name, const SvgStyle& style);
    /// A "text" element with text becomes vector lettering in its colours and font size, at its one x and y.
    void AddSvgText(CXArchive& ar, const SvgStyle& style);
    void TransformTexts(std::size_t from, const CAffineTransformation& transform);
    void UseSvgDefinition(CXArchive& ar, const SvgStyle& style);
    void PlaceSvgDrawing(const SvgRoot& root);

    PathList m_paths;
    /// Text that stays lettering, in the reader's units like the paths; the builder lays it over the artwork.
    std::vector<std::unique_ptr<COutlines>> m_texts;
    bool m_bSmoothing = false;

    // Playback
    PlaybackFrame m_frame;
    bool m_bInPath = false;
    bool m_bNewContour = false;
    CPoint2D m_currentPosition;
    bool m_bClockwise = false;
    int m_nFillMode = -1;
    int m_nVectorRecords = 0;
    int m_nBitmapRecords = 0;
    std::vector<ContourPoint> m_pathWork;
    /// The pending clip path, and the look of the largest fill drawn under it.
    std::vector<ContourPoint> m_clipWork;
    int m_clipFillColor = ImportedPath::kNoColor;
    int m_clipLineColor = ImportedPath::kNoColor;
    double m_clipLineWidth = 1.0;
    double m_largestClippedArea = 0.0;
    /// The clip rectangle in playback units; all zero for none.
    CRect2D m_clip;
    bool m_bRecordImport = false;
    int m_nLayer = 0;
    std::string m_pendingRecord;
    int m_nDefsDepth = 0;
    std::map<std::string, std::string, std::less<>> m_styleRules;
    std::map<std::string, PathList, std::less<>> m_definitions;
};

/// Sets the colour for a recognised SVG colour value ("none", "#rgb", "#rrggbb", "rgb(...)" or a colour name)
/// and leaves it unchanged for any other.
void ParseSvgColor(std::string_view text, int& color);
/// Fills the colour-name table once per process from "SVGColors.txt", the user's own before the shipped one.
void LoadSvgColorNames();
/// The angle from the direction of u to that of v, in [0, 2π).
double AngleBetweenVectors(double ux, double uy, double vx, double vy);

/// Places every object's entry point at the top-left corner of its bounds and its exit point at the bottom-right
/// one (with `placeEndPoints`), and rebuilds the curves of vector shapes.
void FinishImportedObjects(std::vector<std::unique_ptr<COutlines>>& objects, bool placeEndPoints);
/// From the point `start` on, the farthest point of the run up to `last` (in steps of `step`) whose chord passes
/// within the run tolerance of every point in between; the next point when none is farther.
int FindFarthestChordPoint(const std::vector<ContourPoint>& points, int start, int last, int step);

/// Reads an ".svg" or ".svgz" file into the target design; false, leaving the design empty, when the file
/// cannot be read or a compressed file does not inflate.
bool ImportSvgFile(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults);

/// The number of drawing records of a metafile outside path brackets (with its paths painted): none for a
/// metafile of pictures alone.
int CountVectorRecords(std::span<const std::uint8_t> metafile);

/// What playing a picture's metafile gave.
enum class PictureImport {
    Objects, ///< vector objects joined the target design
    BitmapPicture, ///< the metafile held pictures only; the picture is now the bitmap they draw
    Nothing, ///< no metafile, or nothing that makes an object
};
/// Plays the metafile of a vector picture into vector objects of the target, placed where the picture lies.
PictureImport ImportMetafilePicture(CImage& picture, CDesign& target, const CPrjDefaults& defaults);

} // namespace corvantia
