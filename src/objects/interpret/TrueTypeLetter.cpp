/*
 * Turns one letter into embroidery objects by driving an object interpreter and reading its answer
 * back. `CreateObjectsFromOutline` starts the font on a new interpreter or takes the caller's,
 * feeds it the edited outline where the feed mode asks for that, sets entry and exit, and then
 * reads out either control points or borders. The interpreter holds the state between these steps,
 * so font, outline and entry/exit must reach it before the answer is read. Results go back through
 * `ITrueTypeLetter`, which also receives the interpreter if it was made here.
 */
#include "objects/interpret/TrueTypeLetter.h"

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIParams.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/interpret/ControlPointObjects.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

using interpreter::COIInterface;
using interpreter::OITrueTypeParams;

// Turns a size in design units into points: 254 units give 72 points, 127 units give 36.
constexpr double kPointsPerUnit = 72.0 / 254.0;
/// Letters are interpreted at least this high.
constexpr double kLeastHeight = 254.0;
/// The letter type that opens a font for an edited outline.
constexpr int kEditedFontType = -12;
/// `AddBezierPoint` outline numbers that open and close an edited outline.
constexpr int kOpenOutline = -1;
constexpr int kCloseOutline = -2;
constexpr double kFlattenPrecision = 126.0;
constexpr int kCloneVersion = 4;
constexpr int kBordersMode = 1;
constexpr int kRecalculate = 4;
/// Complex-fill outlines that are not a plain outline of their fill are not fed.
constexpr int kComplexFillOutline = 0x10001000;
// The two highest bits of the kind word carry the bold and italic switches; the low half is
// compared separately with `kCallerFont`, so the two never overlap.
constexpr std::uint32_t kFlagA = 0x80000000u;
constexpr std::uint32_t kFlagB = 0x40000000u;

OITrueTypeParams ParamsOf(const ITrueTypeLetter& letter)
{
    const std::uint32_t kind = letter.KindWord();
    const TrueTypeLetterParams tt = letter.TrueTypeParams();
    OITrueTypeParams params;
    params.bBold = (kind & kFlagA) ? 1 : 0;
    params.bItalic = (kind & kFlagB) ? 1 : 0;
    params.dJoinLimit = tt.size * kPointsPerUnit;
    params.bSingleOutline = tt.stitchType;
    params.nJunctionOption = tt.serif;
    return params;
}

struct GlyphMetrics {
    double originX = 0.0;
    double top = 0.0;
    double advanceX = 0.0;
    double advanceY = 0.0;
};

// `height` is a reference so that a caller can read it again after the font has been started. A
// `glyphIndex` of -1 with `glyphFlag` 0 is what callers pass when the character itself picks the
// glyph.
int StartFont(COIInterface& interpreter, const std::string& font, unsigned short character, int glyphFlag,
    double& height, int type, OITrueTypeParams& params, int glyphIndex, GlyphMetrics& metrics)
{
    return interpreter.InitFont(font, character, glyphFlag, height, 0, 1, 0, &metrics.originX, &metrics.top,
        &metrics.advanceX, &metrics.advanceY, type, &params, glyphIndex);
}

/// Feeds one contour, its curve segments flattened after their handles, and its first point again at the end, so
/// that its closing side is laid like the others.
void FeedContour(COIInterface& interpreter, const Contour& contour, int outline, int type, OITrueTypeParams& params)
{
    const auto isCurve = [](int kind) { return kind == 3 || kind == 5 || kind == 6; };
    // Runs one step past the last point to repeat the first: a contour of 4 points is fed at i = 0
    // to 4, with i = 4 feeding point 0 again. The empty test keeps `contour[0]` from being read
    // when there is no point.
    for (std::size_t i = 0; i <= contour.size() && !contour.empty(); ++i) {
        const bool closing = i == contour.size();
        const ContourPoint& p = contour[closing ? 0 : i];
        const bool takesHandles = IsPointKindGroupA(p.kind) != 0 || isCurve(p.kind);
        // The first point's incoming handle belongs to the closing side, so it is held back at i =
        // 0 and given with the repeat at the end. In the same way the repeat gets no outgoing
        // handle, as no segment leaves it.
        const CPoint2D* in = takesHandles && i != 0 && p.in ? &*p.in : nullptr;
        const CPoint2D* out = takesHandles && !closing && p.out ? &*p.out : nullptr;
        interpreter.AddBezierPoint(
            p.position.x, p.position.y, isCurve(p.kind) ? 1 : 0, outline, type, &params, in, out);
        if (closing)
            break;
        const ContourPoint& q = contour[(i + 1) % contour.size()];
        // With no handle on either side the segment is straight, and its two end points describe
        // it fully.
        if (!p.out && !q.in)
            continue;
        std::vector<CPoint2D> flattened;
        // A handle missing on one side falls back to its own end point, so a segment with a single
        // handle is still a valid cubic.
        FlattenCubic(p.position, p.out.value_or(p.position), q.in.value_or(q.position), q.position, flattened,
            kFlattenPrecision);
        for (const CPoint2D& f : flattened)
            interpreter.AddBezierPoint(f.x, f.y, 1, outline, type, &params, nullptr, nullptr);
    }
}

/// The letter's edited objects fed as one outline set.
void FeedEditedOutline(COIInterface& interpreter, ITrueTypeLetter& letter, int type, OITrueTypeParams& params)
{
    interpreter.AddBezierPoint(0, 0, 0, kOpenOutline, type, &params, nullptr, nullptr);
    // Numbers run on across all objects and group children, so no two contours share one. A
    // skipped complex-fill child uses up no number.
    int outline = 0;
    for (COutlines* object : letter.EditedObjects()) {
        // The link is cleared and the wireframe rebuilt before the contours are read, so they
        // follow the object's present points.
        object->SetLinkedObject(nullptr);
        object->CalcWireframeAt({}, kRecalculate);
        if (auto* group = dynamic_cast<COutlineGroup*>(object)) {
            for (const auto& child : group->Children()) {
                if (child->ObjectType() == kComplexFillOutline && child->GetFillOutlineKind() != 0)
                    continue;
                for (const Contour& contour : ReadContours(*child, child->MainPoints()))
                    FeedContour(interpreter, contour, outline++, type, params);
            }
            continue;
        }
        // A vector fill keeps its outlines in a group of its own when it has one.
        auto* vector = dynamic_cast<CVectorObject*>(object);
        for (const Contour& contour : vector ? ObjectContours(*vector) : ReadContours(*object, object->MainPoints()))
            FeedContour(interpreter, contour, outline++, type, params);
    }
    interpreter.AddBezierPoint(0, 0, 0, kCloseOutline, type, &params, nullptr, nullptr);
}

/// The glyph's borders as one vector fill, each border outline a part of it.
std::unique_ptr<COutlines> BorderFill(COIInterface& interpreter)
{
    std::vector<std::unique_ptr<COutlines>> borders;
    GetBordersAsObjects(interpreter, borders);
    std::vector<Contour> contours;
    for (const std::unique_ptr<COutlines>& border : borders) {
        std::vector<COutlines*> parts;
        if (auto* group = dynamic_cast<COutlineGroup*>(border.get()))
            for (const auto& child : group->Children())
                parts.push_back(child.get());
        else
            parts.push_back(border.get());
        // Groups and single objects both arrive here as a flat list of parts. The pointers are
        // borrowed from `borders`, which has to stay alive until the contours are read.
        for (COutlines* part : parts)
            for (Contour& contour : ReadContours(*part, part->MainPoints()))
                contours.push_back(std::move(contour));
    }
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->SetContours(contours);
    fill->SetLineColor(-1);
    fill->CalcWireframeAt({}, kRecalculate);
    return fill;
}

} // namespace

// Reads the interpreter's borders and flattens the resulting groups into `out`, keeping their
// order. Objects already in `out` stay in front. `options` only points at `defaults`, so
// `defaults` must live until the objects are built.
void GetBordersAsObjects(COIInterface& interpreter, std::vector<std::unique_ptr<COutlines>>& out)
{
    const CPrjDefaults defaults;
    ControlPointOptions options;
    options.defaults = &defaults;
    options.vectorOrigin = true;
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    BuildObjectsFromControlPoints(groups, options, interpreter.GetBorders(kBordersMode), bounds, nullptr);
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group)
            out.push_back(std::move(object));
}

// Stores the interpreter into memory and loads a new one from those bytes, so only what
// `Serialize` writes reaches the copy. Both directions must use the same version. A null
// interpreter gives a null copy.
std::unique_ptr<COIInterface> CloneInterpreter(const COIInterface* interpreter)
{
    if (!interpreter)
        return nullptr;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Storing reads the interpreter only; the interface's archive is not const.
        const_cast<COIInterface*>(interpreter)->Serialize(ar, kCloneVersion);
        // The bytes must all be in the file before `Detach` takes its buffer; the block also ends
        // the storing archive first.
        ar.Flush();
    }
    auto clone = std::make_unique<COIInterface>();
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    clone->Serialize(ar, kCloneVersion);
    return clone;
}

int CreateObjectsFromOutline(ITrueTypeLetter& letter, COIInterface* interpreter, const CPoint2D* entry,
    const CPoint2D* exit, int type, const double* height, const std::string* fontName, int query,
    interpreter::OIPlacementResult* queryOutput, int feedMode)
{
    // The caller's font counts only if the kind word asks for it and a name was really passed;
    // otherwise the letter's own name is used.
    const bool callerFont = (letter.KindWord() & 0xFFFF) == ITrueTypeLetter::kCallerFont && fontName;
    const std::string font = callerFont ? *fontName : letter.FontName();
    OITrueTypeParams params = ParamsOf(letter);
    CPrjDefaults defaults;
    defaults.StitchParams.CopyParams(letter.LetterStitchParams());
    // The lower bound applies to the letter's own height only: a placement of 100 is interpreted
    // at 254, while an explicit `height` of 100 stays 100.
    double size = std::max(letter.PlacementHeight(), kLeastHeight);
    if (height)
        size = *height;

    // Measuring uses an interpreter of its own and returns before the first setter is called on
    // the letter. `params` only points at `character`, so that string must outlive the `StartFont`
    // call.
    if (query != 0) {
        COIInterface measuring;
        GlyphMetrics metrics;
        const std::u16string character(1, letter.Character());
        params.pPlacementText = &character;
        params.pPlacementResult = queryOutput;
        return StartFont(measuring, font, letter.Character(), 0, size, type, params, -1, metrics);
    }
    letter.SetHeightValue(size);

    std::unique_ptr<COIInterface> made;
    bool borders = false;
    if (!interpreter) {
        made = std::make_unique<COIInterface>();
        interpreter = made.get();
        GlyphMetrics metrics;
        // An edited outline needs the font opened but not the glyph's measurements, so these
        // metrics are dropped and the letter keeps the ones it has.
        if (feedMode != LetterFeed::kNone) {
            StartFont(*interpreter, font, letter.Character(), 0, size, kEditedFontType, params, -1, metrics);
        } else {
            unsigned short code = 0;
            int glyphIndex = -1;
            // A glyph the letter keeps of its own replaces its character: code, flag and index
            // change together, or all three stay at the plain character's values.
            const bool own = letter.OwnGlyph(code, glyphIndex);
            StartFont(*interpreter, font, own ? code : letter.Character(), own ? 1 : 0, size, type, params,
                own ? glyphIndex : -1, metrics);
            // `StartFont` took `size` by reference, so the value standing there now replaces the
            // one handed to the letter before the font was started.
            if (type == LetterType::kMeasuredHeight)
                letter.SetHeightValue(size);
            letter.SetGlyphMetrics(0.0, metrics.top, metrics.advanceX);
            // Borders are read separately only for a glyph just taken from the font. The two
            // excluded types never reach `SetBorderObjects`.
            borders = type != LetterType::kVectorArt && type != LetterType::kBorderFill;
        }
    }

    // For `kCurrentState` even entry and exit stay untouched, so the answer reflects exactly what
    // the caller's interpreter already holds.
    if (type != LetterType::kCurrentState) {
        if (feedMode != LetterFeed::kNone && feedMode != LetterFeed::kNoCurves)
            FeedEditedOutline(*interpreter, letter, type, params);
        const CPoint2D noPoint;
        const CPoint2D& from = entry ? *entry : noPoint;
        const CPoint2D& to = exit ? *exit : noPoint;
        interpreter->ChangeEntryExit(from.x, from.y, to.x, to.y);
    }

    if (type == LetterType::kBorderFill) {
        std::vector<std::unique_ptr<COutlines>> fill;
        fill.push_back(BorderFill(*interpreter));
        letter.AppendObjects(std::move(fill));
    } else {
        const int bezierMode = feedMode == LetterFeed::kNoCurves ? 0 : letter.BezierMode();
        ControlPointOptions options;
        options.defaults = &defaults;
        options.vectorOrigin = type == LetterType::kVectorArt;
        options.stitchAngle = 0.0;
        std::vector<ControlPointGroup> groups;
        std::vector<ControlPointBounds> bounds;
        BuildObjectsFromControlPoints(
            groups, options, interpreter->GetControlPoints(&params, bezierMode), bounds, nullptr);
        // Only the first group goes to the letter; an empty answer adds nothing and the function
        // still returns 1.
        if (!groups.empty())
            letter.AppendObjects(std::move(groups.front()));
        letter.SetBezierMode(bezierMode);
        // The borders are read from a copy, so this reading cannot alter the interpreter that the
        // letter is about to keep.
        if (borders)
            if (std::unique_ptr<COIInterface> clone = CloneInterpreter(interpreter)) {
                std::vector<std::unique_ptr<COutlines>> outlines;
                GetBordersAsObjects(*clone, outlines);
                letter.SetBorderObjects(std::move(outlines));
            }
    }
    // Handed over last, because `interpreter` points at the same object and a letter may drop it
    // at once, as `CollectingLetter` does.
    if (made)
        letter.KeepInterpreter(std::move(made));
    return 1;
}

void CollectingLetter::AppendObjects(std::vector<std::unique_ptr<COutlines>> objects)
{
    for (std::unique_ptr<COutlines>& object : objects)
        m_objects.push_back(std::move(object));
}

} // namespace corvantia
