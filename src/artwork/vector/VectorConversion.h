#pragma once

#include "artwork/vector/ImportedPath.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CDesign;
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

private:
    struct SvgStyle;
    struct SvgRoot;
    void WalkSvgChildren(CXArchive& ar, const SvgStyle& style, int depth);
    void ReadSvgChild(CXArchive& ar, const std::string& name, const SvgStyle& style, int depth);
    void ReadSvgStyle(CXArchive& ar, SvgStyle& style, const std::string& elementName) const;
    void AddSvgShape(CXArchive& ar, const std::string& name, const SvgStyle& style);
    void UseSvgDefinition(CXArchive& ar, const SvgStyle& style);
    void PlaceSvgDrawing(const SvgRoot& root);

    PathList m_paths;
    bool m_bSmoothing = false;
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

} // namespace corvantia
