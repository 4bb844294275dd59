/*
 * Builds the glyphs of a text from a font face, analyses them, chooses where each letter is
 * entered and left, and writes the result as a chain of output nodes. The text, the glyph list and
 * the entry and exit points are shared by nearly all of it: glyphs are kept once per distinct
 * character and looked up by code, while entry and exit points are indexed by position in the
 * text. Layout is not stored but walked again from the advances, so these must be final before
 * extent or entry points are computed. An outline can also be replaced by hand through a sequence
 * of AddBezierPoint calls, and the whole state can be archived.
 */
#include "interpreter/font/Velbrim.h"

#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/fonts/FontFace.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// The junction search's modes that a letter asks for: every group a complex fill, or chosen.
constexpr int kAllFills = 1;
constexpr int kChosen = -1;
/// A processor's scale per point of size.
constexpr double kScalePerPoint = 1.0 / 72.0;
/// What the closest pair of points between neighbouring glyphs starts from.
constexpr double kFarApart = 1.7e300;
/// An edited outline's finish thins its points like this.
constexpr double kEditedTolerance = 0.5;
constexpr double kEditedLongest = 5.0;

// Any one of these conditions forces fills; the parameters can add to the letter type's choice but
// not undo it.
int StitchModeOf(int letterType, const OITrueTypeParams* params)
{
    const bool fills = letterType == 1 || letterType == 3 || letterType == CVelbrim::kPlainOutline
        || (params && params->bSingleOutline == 1);
    return fills ? kAllFills : kChosen;
}

std::int16_t Rescaled(double value, double m)
{
    return static_cast<std::int16_t>(std::trunc(value * m + 0.5));
}

bool IsCorner(const CDPoint& p, int x, int y)
{
    return p.x == x && p.y == y;
}

/// An entry or exit point keeps a position and marks alone: nothing it was copied from is stored with it.
CDPoint Detached(const CDPoint& p)
{
    CDPoint copy(p);
    copy.m_pNext = copy.m_pPrev = nullptr;
    return copy;
}

} // namespace

// One place where the pen sets down a glyph. The offsets are relative to the first line, which
// lies at y 0, and the glyph is borrowed from the glyph list, so a stop is valid only while that
// list is unchanged.
struct CVelbrim::PenStop {
    std::size_t position;
    CGlyphObject* glyph;
    double x;
    double y;
    int line;
};

const CRuntimeClass CVelbrim::classRecord{"CVelbrim", 1, &CreateInstance<CVelbrim>, &FontSlot::classRecord};

CVelbrim::CVelbrim() = default;
CVelbrim::~CVelbrim() = default;

// A space is refused here too, yet it has a glyph and an advance, so the loops over the text let
// it through by a test of their own. The other refused characters get no glyph and don't move the
// pen.
bool CVelbrim::IsOutlineCharacter(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case u' ':
    case u'^':
    case 0x00A4:
    case 0x00AB:
    case 0x00BB:
        return false;
    default:
        return true;
    }
}

// Repeated characters share one glyph: in "hello" positions 2 and 3 return the same pointer.
// Changing a glyph through one position therefore changes it at the others. A position past the
// end, or a character without a glyph, gives null.
CGlyphObject* CVelbrim::FindGlyph(std::size_t position) const
{
    if (position >= m_strText.size())
        return nullptr;
    for (const std::unique_ptr<CGlyphObject>& glyph : m_Glyphs)
        if (glyph->m_chCode == m_strText[position])
            return glyph.get();
    return nullptr;
}

// Lists the glyphs in text order with their pen offsets. A line break returns x to 0 and adds one
// line advance to y, so with an advance of 20 the second line starts at y 20 if the glyphs have no
// vertical advance. Characters without a glyph are passed over, so a stop's index may differ from
// its text position.
std::vector<CVelbrim::PenStop> CVelbrim::WalkPen() const
{
    std::vector<PenStop> stops;
    double x = 0.0;
    double y = m_nLineAdvance;
    int line = 0;
    for (std::size_t i = 0; i < m_strText.size(); ++i) {
        const char16_t c = m_strText[i];
        if (c == u'\n') {
            x = 0.0;
            y += m_nLineAdvance;
            ++line;
            continue;
        }
        if (c != u' ' && !IsOutlineCharacter(c))
            continue;
        CGlyphObject* glyph = FindGlyph(i);
        if (!glyph)
            continue;
        stops.push_back({i, glyph, x, y - m_nLineAdvance, line});
        x += glyph->m_nAdvanceX;
        y += glyph->m_nAdvanceY;
    }
    return stops;
}

// Reports the face's layout features as flags and, when a result is given, fills it with the
// mapping from characters to glyphs. The flags come back even without a result.
int CVelbrim::PlaceText(const FontFace& face, const std::u16string& text, OIPlacementResult* result)
{
    const FaceLayoutFeatures features = face.LayoutFeatures();
    const TextPlacement placement = face.Place(text);
    int info = features.kerning ? OIPlacementInfo::kKerning : 0;
    if (features.substitution)
        info |= OIPlacementInfo::kGlyphShape | OIPlacementInfo::kLigate;
    if (placement.rightToLeft)
        info |= OIPlacementInfo::kReorder;
    if (!result)
        return info;
    const std::size_t n = text.size();
    *result = OIPlacementResult();
    result->outString = text;
    // The arrays are one longer than the text, and the extra last entry stays 0.
    result->order.assign(n + 1, 0);
    result->dx.assign(n + 1, 0);
    result->caretPos.assign(n + 1, 0);
    result->nGlyphs = static_cast<int>(placement.glyphs.size());
    result->nMaxFit = static_cast<int>(n);
    for (const std::uint32_t glyph : placement.glyphs)
        result->glyphs.push_back(static_cast<std::uint16_t>(glyph));
    // Each character points at the first glyph of its cluster, which takes the cluster's advance.
    std::vector<int> firstGlyph(n, -1);
    int x = 0;
    for (std::size_t g = 0; g < placement.glyphs.size(); ++g) {
        const std::size_t c = placement.clusters[g];
        // Only the first glyph of a cluster sets the caret, but each of its glyphs adds to the
        // advance below, so the cluster's whole width ends up on one character.
        if (c < n && firstGlyph[c] < 0) {
            firstGlyph[c] = static_cast<int>(g);
            result->caretPos[c] = x;
        }
        if (c < n)
            result->dx[c] += placement.advances[g];
        x += placement.advances[g];
    }
    int last = 0;
    for (std::size_t c = 0; c < n; ++c) {
        // A character joined into the glyph of one before it (a ligature) shares that glyph and its caret.
        if (firstGlyph[c] < 0) {
            // If "fi" becomes a single glyph of advance 9 in cluster 0, the order is 0, 0, the
            // advances are 9, 0 and both carets are 0. A character without a glyph at the very
            // start falls back to glyph 0 and caret 0.
            result->order[c] = static_cast<unsigned>(last);
            result->caretPos[c] = c > 0 ? result->caretPos[c - 1] : 0;
            continue;
        }
        last = firstGlyph[c];
        result->order[c] = static_cast<unsigned>(last);
    }
    return info;
}

// Wraps one character into a request. The height is converted to whole points, fractions cut off,
// but is also passed on by reference, because CreateFromFont may change it for the caller.
int CVelbrim::Init(const std::string& faceName, unsigned short character, int glyphIndex, double& height, int entryMode,
    int entryReverse, int letterType, OITrueTypeParams* params, int advanceOverride)
{
    FontRequest request;
    request.faceName = faceName;
    request.nPointSize = static_cast<int>(height * kDesignToPoints);
    request.strText = std::u16string(1, static_cast<char16_t>(character));
    request.bGlyphIndex = glyphIndex;
    request.nAdvanceOverride = advanceOverride;
    return CreateFromFont(request, height, entryMode, entryReverse, letterType, params);
}

// Returns 1 when every glyph was built and 0 when the face or any glyph is missing; a placement
// query returns its flags instead. The steps depend on each other: each glyph is scaled, analysed
// and given its final advance before the text as a whole is measured.
int CVelbrim::CreateFromFont(
    FontRequest& request, double& size, int entryMode, int entryReverse, int letterType, const OITrueTypeParams* params)
{
    request.nStitchMode = StitchModeOf(letterType, params);
    // An empty letter opens no face, but gets one entry and one exit point so that SetEntryExit
    // has something to set.
    if (letterType == kEmptyLetter) {
        m_nLineAdvance = request.nPointSize;
        m_aEntry.assign(1, CDPoint());
        m_aExit.assign(1, CDPoint());
        return 1;
    }
    if (params) {
        request.bold = params->bBold;
        request.italic = params->bItalic;
    }
    // The face is opened at one point or more, while the request keeps its smaller size for the
    // scales computed below.
    const std::unique_ptr<FontFace> face
        = FontFace::Open(request.faceName, std::max(1, request.nPointSize), request.bold != 0, request.italic != 0);
    if (!face)
        return 0;
    // With a placement text the call is a pure query. With only a result to fill, the request's
    // own text is placed and the glyphs are then built as usual.
    if (params && (params->pPlacementText || params->pPlacementResult)) {
        const std::u16string& text = params->pPlacementText ? *params->pPlacementText : request.strText;
        const int info = PlaceText(*face, text, params->pPlacementResult);
        // A placement query builds no glyph.
        if (params->pPlacementText)
            return info;
    }
    m_strText.clear();
    // Dropping carriage returns makes "\r\n" count as one line break and keeps text positions in
    // step with the entry and exit points.
    for (const char16_t c : request.strText)
        if (c != u'\r')
            m_strText.push_back(c);
    m_Glyphs.clear();

    const int ascent = face->Ascent();
    // Scales the glyphs so that the ascent becomes the requested size: for 36 points and an ascent
    // of 32, m is 1.125.
    double m = ascent != 0 ? static_cast<double>(request.nPointSize) / ascent : 1.0;
    m_nLineAdvance = ascent;
    m_nLineHeight = static_cast<std::int32_t>((ascent - face->Descent()) * m);
    // Positive letter types keep the size the face delivers. For the rescaled one the caller's
    // size is corrected instead, in the example from 36 to 32. This has to happen before m is set
    // to 1.
    if (ascent == 0 || letterType > 0) {
        if (letterType == kOwnSizeRescaled && ascent != 0)
            size /= m;
        m = 1.0;
        m_nLineAdvance = m_nLineHeight = request.nPointSize;
    }

    int result = 1;
    for (std::size_t i = 0; i < m_strText.size(); ++i) {
        const char16_t c = m_strText[i];
        // Only the first occurrence of a character builds a glyph; later ones find it by its code.
        if ((c != u' ' && !IsOutlineCharacter(c)) || m_strText.find(c) != i)
            continue;
        auto glyph = std::make_unique<CGlyphObject>();
        glyph->m_Processor.m_dScale = request.nPointSize * kScalePerPoint;
        if (!glyph->LoadOutline(c, *face, 0, 0, request)) {
            // The loop goes on after a missing glyph, so the others are still built, but the
            // result of 0 skips extent and entry points.
            result = 0;
            continue;
        }
        COutlineProcessor& processor = glyph->m_Processor;
        // The outline is scaled before the junction search, so the analysis works on final
        // coordinates. Columns are built only if that search succeeds.
        if (!glyph->m_bEmpty && letterType != kPlainOutline) {
            processor.m_Outline.Scale(m);
            if (processor.FindJunctions(request.nStitchMode, 0, params))
                processor.BuildColumns(0, nullptr, 0, params);
        }
        if (letterType == kPlainOutline) {
            // A plain outline skips scaling and analysis, so its bounds are computed here for
            // ComputeExtent. The mark makes WriteBorders write its contours without grouping them.
            processor.m_Outline.m_bRetraced = 1;
            processor.m_Outline.ComputeBounds(false);
        }
        glyph->m_nAdvanceX = Rescaled(glyph->m_nAdvanceX, m);
        glyph->m_nAdvanceY = Rescaled(glyph->m_nAdvanceY, m);
        glyph->m_nOriginX = Rescaled(glyph->m_nOriginX, m);
        glyph->m_nOriginY = Rescaled(glyph->m_nOriginY, m);
        m_Glyphs.push_back(std::move(glyph));
    }
    // Left until the glyphs are done but before the extent, since WalkPen steps lines by this
    // value: 32 * 1.125 gives 36.
    m_nLineAdvance = static_cast<std::int32_t>(std::trunc(m_nLineAdvance * m));
    if (result == 1) {
        ComputeExtent();
        if (letterType != kPlainOutline)
            PlaceEntryExit(entryMode, entryReverse);
    }
    return result;
}

// Joins the glyphs' boxes, each moved to its pen offset. The first box is taken as it is; later
// ones reach one unit further right and down, so a box ending at 15 with the pen at 20 extends the
// text to 36. A text without stops leaves the extent unchanged.
void CVelbrim::ComputeExtent()
{
    bool first = true;
    for (const PenStop& stop : WalkPen()) {
        const IntRect& box = stop.glyph->m_Processor.m_Outline.m_Bounds;
        if (first) {
            m_rcExtent = box;
            first = false;
            continue;
        }
        m_rcExtent.left = std::min(m_rcExtent.left, static_cast<std::int32_t>(stop.x + box.left));
        m_rcExtent.top = std::min(m_rcExtent.top, static_cast<std::int32_t>(stop.y + box.top));
        m_rcExtent.right = std::max(m_rcExtent.right, static_cast<std::int32_t>(stop.x + box.right + 1));
        m_rcExtent.bottom = std::max(m_rcExtent.bottom, static_cast<std::int32_t>(stop.y + box.bottom + 1));
    }
}

// Chooses an entry and an exit for each stop in the glyph's own coordinates, without the pen
// offset. Each starts at the lower corners of its box; neighbours on a line are then joined at
// their closest points, and the mode finally decides which stops of the line are run through
// backwards.
void CVelbrim::PlaceEntryExit(int entryMode, int entryReverse)
{
    m_aEntry.assign(m_strText.size(), CDPoint());
    m_aExit.assign(m_strText.size(), CDPoint());
    const std::vector<PenStop> stops = WalkPen();
    std::size_t lineStart = 0;
    const PenStop* previous = nullptr;
    for (std::size_t s = 0; s < stops.size(); ++s) {
        const PenStop& stop = stops[s];
        const IntRect& box = stop.glyph->m_Processor.m_Outline.m_Bounds;
        m_aEntry[stop.position] = CDPoint(box.left, box.bottom);
        if (previous) {
            const COutlinePoints& mine = stop.glyph->m_Processor.m_Outline;
            const COutlinePoints& theirs = previous->glyph->m_Processor.m_Outline;
            const double dx = std::trunc(stop.x);
            const double px = std::trunc(previous->x);
            double best = kFarApart;
            // Compares each point of this glyph with each of the previous one, so the cost is the
            // product of their counts. A closer pair replaces both this entry and the exit already
            // chosen for the previous letter. If either glyph has no points, the corners stay.
            mine.ForEachPoint([&](const CDPoint* p) {
                theirs.ForEachPoint([&](const CDPoint* q) {
                    const double d = std::hypot(p->x + dx - (q->x + px), p->y - q->y);
                    if (d < best) {
                        best = d;
                        m_aEntry[stop.position] = Detached(*p);
                        m_aExit[previous->position] = Detached(*q);
                    }
                });
            });
        }
        m_aExit[stop.position] = CDPoint(box.right, box.bottom);
        // A space never becomes the previous glyph, so in "a b" the letters on both sides of it
        // are joined to each other and the space keeps its corners.
        if (m_strText[stop.position] != u' ')
            previous = &stop;
        const bool lineEnds = s + 1 == stops.size() || stops[s + 1].line != stop.line;
        if (!lineEnds)
            continue;
        previous = nullptr;
        if (entryMode < 1) {
            const std::size_t n = s + 1 - lineStart;
            // Mode -1 swaps the whole line, mode 0 its first half rounded down: of 5 stops, the
            // first two. Spaces count as stops here.
            const std::size_t swapped = entryMode == -1 ? n : (entryMode == 0 ? n / 2 : 0);
            for (std::size_t k = lineStart; k < lineStart + swapped; ++k)
                std::swap(m_aEntry[stops[k].position], m_aExit[stops[k].position]);
        }
        // Lines then alternate in direction: with mode 1 the first line stays as it is, the second
        // is swapped throughout, the third stays again. Mode 0 is its own negative and doesn't
        // change.
        if (entryReverse)
            entryMode = -entryMode;
        lineStart = s + 1;
    }
    SnapToColumnEnds();
}

// Moves points that still lie on a lower corner of the box to the nearest end of a column. Points
// found by the closest-pair search are left alone unless they happen to lie on such a corner.
// Glyphs with complex fills are skipped, and without any column end the corner remains.
void CVelbrim::SnapToColumnEnds()
{
    for (const PenStop& stop : WalkPen()) {
        const COutlineProcessor& processor = stop.glyph->m_Processor;
        if (!processor.m_ComplexFills.empty())
            continue;
        const IntRect& box = processor.m_Outline.m_Bounds;
        for (CDPoint* point : {&m_aEntry[stop.position], &m_aExit[stop.position]}) {
            // Exact comparison works because the corners were copied from whole numbers and not
            // computed with since.
            if (!IsCorner(*point, box.left, box.bottom) && !IsCorner(*point, box.right, box.bottom))
                continue;
            double best = std::numeric_limits<double>::infinity();
            const CDPoint* nearest = nullptr;
            for (const CColumnInterpreter& column : processor.m_Columns) {
                double d = 0.0;
                const CDPoint* end = column.GetNearestRailEnd(*point, d);
                if (end && d < best) {
                    best = d;
                    nearest = end;
                }
            }
            if (nearest)
                *point = Detached(*nearest);
        }
    }
}

OIOutputStruct* CVelbrim::WriteBorders(
    OIOutputStruct* tail, CGlyphObject& glyph, double dx, double dy, std::size_t position)
{
    COutlinePoints& outline = glyph.m_Processor.m_Outline;
    std::vector<std::vector<CDPoint*>>& sources = outline.m_SourceOutlines;
    if (sources.empty())
        return tail;
    if (position < sources.size()) {
        std::vector<CDPoint*>& cleaned = sources[position];
        // The repeated corner is deleted from the glyph itself, not only from the output, and the
        // list holds plain pointers, so each must be freed before it is dropped. Two points are
        // left in any case.
        while (cleaned.size() >= 3) {
            const CDPoint& last = *cleaned.back();
            const CDPoint& before = *cleaned[cleaned.size() - 2];
            if (last.m_nCorner != CDPoint::kCorner || before.m_nCorner != CDPoint::kCorner
                || !last.IsSamePosition(before))
                break;
            delete cleaned.back();
            cleaned.pop_back();
        }
    }
    const auto write = [&](const std::vector<CDPoint*>& source, int head) {
        tail = AppendOutputNode(tail, -1.0, -1.0, head);
        for (const CDPoint* p : source)
            tail = AppendOutputNode(tail, (p->x + dx) * kPointsToDesign, (p->y + dy) * kPointsToDesign,
                p->m_nCorner == CDPoint::kCurveHandle ? OIKind::kCurveHandle : OIKind::kPoint);
        // Closes the contour in the output by repeating its first point, unless the last already
        // lies there.
        if (!source.empty() && source.front()->IsOtherPosition(*source.back()))
            tail = AppendOutputNode(tail, (source.front()->x + dx) * kPointsToDesign,
                (source.front()->y + dy) * kPointsToDesign, OIKind::kPoint);
    };
    if (outline.m_bRetraced) {
        for (const std::vector<CDPoint*>& source : sources)
            write(source, OIKind::kOutlineStart);
        return tail;
    }
    // Within each group the outer outlines come first and the holes after them. The index of a
    // source outline serves as the index of its flattened outline, so both sets must keep the same
    // order.
    for (int g = 0; g < outline.GetGroupCount(); ++g)
        for (const bool holes : {false, true})
            for (std::size_t i = 0; i < sources.size(); ++i) {
                const int outlineIndex = static_cast<int>(i);
                if (outline.GetOutlineGroup(outlineIndex) != g
                    || (outline.IsEnclosedOutline(outlineIndex) != 0) != holes)
                    continue;
                write(sources[i], holes ? OIKind::kHoleStart : OIKind::kOutlineStart);
            }
    return tail;
}

// Repeats the walk of WalkPen instead of using its stops, because a character without a glyph must
// still put out its character node. Returns the new tail of the chain, which the caller has to
// carry on with.
OIOutputStruct* CVelbrim::WritePoints(
    OIOutputStruct* tail, int mode, const OITrueTypeParams* params, bool borders, int value)
{
    if (m_Glyphs.empty())
        return tail;
    double x = 0.0;
    double y = m_nLineAdvance;
    for (std::size_t i = 0; i < m_strText.size(); ++i) {
        const char16_t c = m_strText[i];
        if (c == u'\n') {
            x = 0.0;
            y += m_nLineAdvance;
            continue;
        }
        if (c != u' ' && !IsOutlineCharacter(c))
            continue;
        CGlyphObject* glyph = FindGlyph(i);
        if (c != u' ') {
            // The node carries the character's code in place of an x coordinate. Spaces write
            // nothing and only move the pen.
            tail = AppendOutputNode(tail, c, 0.0, OIKind::kCharacter);
            if (!glyph)
                continue;
            const double dx = std::trunc(x);
            const double dy = std::trunc(y - m_nLineAdvance);
            if (mode == 1 && borders) {
                tail = WriteBorders(tail, *glyph, dx, dy, i);
            } else {
                COutlineProcessor& processor = glyph->m_Processor;
                // Unbuilt groups are reset before the new search, and the fills come after the
                // columns; the control points are then made from both.
                processor.ResetUnbuiltGroups(0);
                if (processor.FindJunctions(mode, 1, params))
                    processor.BuildColumns(1, nullptr, 0, params);
                processor.BuildComplexFills(-1, 0);
                // The lists can be shorter than the text, as for a plain outline, for which no
                // entry points are placed; a default point then stands in.
                const CDPoint entry = i < m_aEntry.size() ? m_aEntry[i] : CDPoint();
                const CDPoint exit = i < m_aExit.size() ? m_aExit[i] : CDPoint();
                tail = processor.BuildControlPoints(
                    tail, static_cast<int>(dx), static_cast<int>(dy), entry, exit, 1.0, value);
            }
        }
        if (glyph) {
            x += glyph->m_nAdvanceX;
            y += glyph->m_nAdvanceY;
        }
    }
    return tail;
}

// The contour number also works as a command: -1 starts a new outline, 0 and above add a point to
// that contour, and -2 finishes the outline and analyses it. Other negative values do nothing.
void CVelbrim::AddBezierPoint(double x, double y, int curve, int contour, int letterType, OITrueTypeParams* params,
    const CPoint2D* control1, const CPoint2D* control2)
{
    if (contour == -1) {
        auto glyph = std::make_unique<CGlyphObject>();
        // The metrics are copied before the glyph list is cleared, because the old glyph is
        // destroyed with it. Without an old glyph the text becomes "x", so that later lookups by
        // code find the new one.
        if (const CGlyphObject* old = FindGlyph(0)) {
            glyph->m_chCode = old->m_chCode;
            glyph->m_nBlackBoxX = old->m_nBlackBoxX;
            glyph->m_nBlackBoxY = old->m_nBlackBoxY;
            glyph->m_nOriginX = old->m_nOriginX;
            glyph->m_nOriginY = old->m_nOriginY;
            glyph->m_nAdvanceX = old->m_nAdvanceX;
            glyph->m_nAdvanceY = old->m_nAdvanceY;
            glyph->m_bEmpty = old->m_bEmpty;
            glyph->m_nPointSize = old->m_nPointSize;
        } else {
            m_strText = u"x";
            glyph->m_chCode = u'x';
            glyph->m_nPointSize = m_nLineAdvance;
        }
        glyph->m_bEdited = 1;
        m_Glyphs.clear();
        m_Glyphs.push_back(std::move(glyph));
        // The positions are kept, but no link may lead to points of the glyphs just destroyed.
        for (std::vector<CDPoint>* points : {&m_aEntry, &m_aExit})
            for (CDPoint& p : *points)
                p.m_pNext = p.m_pPrev = nullptr;
        return;
    }
    if (contour >= 0) {
        // Position is converted to points here, while the handles are passed through in design
        // units, as AddEditedPoint expects.
        for (const std::unique_ptr<CGlyphObject>& glyph : m_Glyphs)
            if (std::find(m_strText.begin(), m_strText.end(), glyph->m_chCode) != m_strText.end())
                glyph->AddEditedPoint(x * kDesignToPoints, y * kDesignToPoints, curve, contour, control1, control2);
        return;
    }
    if (contour != -2)
        return;
    CGlyphObject* glyph = FindGlyph(0);
    if (!glyph)
        return;
    // A plain outline counts as type 0 here, so it is analysed like a chosen one unless the
    // parameters ask for a single outline.
    const int mode = StitchModeOf(letterType == kPlainOutline ? 0 : letterType, params);
    COutlineProcessor& processor = glyph->m_Processor;
    processor.m_dScale = m_nLineAdvance * kScalePerPoint;
    // Points are thinned only when the search may choose columns; an outline meant for fills alone
    // keeps all of its points.
    if (mode != kAllFills)
        processor.m_Outline.Simplify(1, kEditedTolerance, kEditedLongest, 0);
    if (processor.FindJunctions(mode, 0, params))
        processor.BuildColumns(0, nullptr, 0, params);
}

void CVelbrim::GetRect(double& left, double& top, double& right, double& bottom) const
{
    left = m_rcExtent.left;
    top = m_rcExtent.top;
    right = m_rcExtent.right;
    bottom = m_rcExtent.bottom;
}

// On false the caller's metrics are left untouched.
bool CVelbrim::FirstGlyph(GlyphMetrics& metrics) const
{
    if (m_Glyphs.empty())
        return false;
    const CGlyphObject& glyph = *m_Glyphs.front();
    metrics = {static_cast<double>(glyph.m_nOriginX), static_cast<double>(glyph.m_nOriginY),
        static_cast<double>(glyph.m_nAdvanceX), static_cast<double>(glyph.m_nAdvanceY)};
    return true;
}

// Changes only the first text position, and of its points only the coordinates; the other fields
// stay. Returns false before any entry points exist.
bool CVelbrim::SetEntryExit(double entryX, double entryY, double exitX, double exitY)
{
    if (m_aEntry.empty() || m_aExit.empty())
        return false;
    m_aEntry.front().x = entryX;
    m_aEntry.front().y = entryY;
    m_aExit.front().x = exitX;
    m_aExit.front().y = exitY;
    return true;
}

// Border output uses fixed settings and ignores both the parameters and the Bezier mode.
OIOutputStruct* CVelbrim::WriteOutput(OIOutputStruct* tail, OITrueTypeParams* params, int bezierMode, bool borders)
{
    if (borders)
        return WritePoints(tail, 1, nullptr, true, 1);
    return WritePoints(tail, -1, params, false, bezierMode);
}

// Gives one pointer per stop, so a repeated letter appears repeatedly with the same analysis. The
// pointers belong to this object and end with its glyphs.
std::vector<OutlineAnalysis*> CVelbrim::Glyphs()
{
    std::vector<OutlineAnalysis*> glyphs;
    for (const PenStop& stop : WalkPen())
        glyphs.push_back(&stop.glyph->m_Processor);
    return glyphs;
}

void CVelbrim::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (const std::vector<CDPoint>* points : {&m_aEntry, &m_aExit}) {
            ar.WriteCount(points->size());
            for (const CDPoint& p : *points) {
                // Stored from a copy without neighbours or links, so that writing a point doesn't
                // draw in the outline it came from.
                CDPoint stored = Detached(p);
                stored.m_Links.clear();
                WritePointFields(ar, stored);
            }
        }
        ar.WriteCount(m_Glyphs.size());
        for (const std::unique_ptr<CGlyphObject>& glyph : m_Glyphs)
            ar.WriteObject(glyph.get());
        ar << m_rcExtent.left << m_rcExtent.top << m_rcExtent.right << m_rcExtent.bottom;
        ar << m_nLineAdvance;
        ar << Utf16ToUtf8(m_strText);
        ar << m_nLineHeight;
        return;
    }
    // Everything is read into local values first and moved into the members at the end, so an
    // exception while reading leaves the object as it was. The order must match the writing
    // branch.
    std::vector<CDPoint> entries(ar.ReadCount(2));
    for (CDPoint& p : entries)
        ReadPointFields(ar, p);
    std::vector<CDPoint> exits(ar.ReadCount(2));
    for (CDPoint& p : exits)
        ReadPointFields(ar, p);
    std::vector<std::unique_ptr<CGlyphObject>> glyphs(ar.ReadCount(2));
    for (std::unique_ptr<CGlyphObject>& glyph : glyphs) {
        glyph.reset(ar.ReadOwnedObjectOf<CGlyphObject>());
        // Other methods use the listed glyphs without testing for null, so an empty slot is
        // refused here.
        if (!glyph)
            throw CArchiveException(CArchiveException::genericException, "a stored font interpreter lacks a glyph");
    }
    IntRect extent;
    ar >> extent.left >> extent.top >> extent.right >> extent.bottom;
    const auto advance = ar.ReadValue<std::int32_t>();
    std::string text;
    ar >> text;
    const auto height = ar.ReadValue<std::int32_t>();
    m_aEntry = std::move(entries);
    m_aExit = std::move(exits);
    m_Glyphs = std::move(glyphs);
    m_rcExtent = extent;
    m_nLineAdvance = advance;
    m_strText = Utf8ToUtf16Replacing(text);
    m_nLineHeight = height;
}

} // namespace corvantia::interpreter
