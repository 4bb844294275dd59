/*
 * Works out splice lines and direction records for a fill from the fill engine's evaluation of its
 * outlines. Every point sent to the engine carries an identifier that packs object and corner, and
 * the ends of the returned direction lines are unpacked into object, section and parameter. When
 * the engine's answer calls for splice lines and the group has none, they are generated and the
 * evaluation starts again from the changed outlines. Splice generation ties each proposed end to a
 * real outline point, inserting one where none is near enough.
 */
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <limits>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
/// Splice ends within this of an outline point sit on that point.
constexpr double kSpliceSnap = 2.0;
constexpr ColorRef kSpliceLineColor = 0x00FF00;
/// The engine's direction lines are built automatically, several objects in parallel.
constexpr int kAutomaticParallel = 2;
/// The engine's answer that the area wants splice lines before it can be given directions.
constexpr int kSplicesWanted = 10;
/// An evaluated object with more outlines than this has more than one hole.
constexpr int kOutlinesOfOneHole = 2;

/// Point identifiers handed to the engine: the object (splice lines first, then fill outlines) in the high bits,
/// the count of corners met so far below it, counted down from the top so that the corner index can be read back.
constexpr unsigned kOrdinalMask = 0xFFFFF;
constexpr int kObjectShift = 20;
constexpr unsigned kFirstCornerOrdinal = 0xFFFFE;
constexpr double kEndTolerance = 0.2;

// Object 1 with ordinal 0xFFFFD packs to 0x1FFFFD and is returned as -2097149. The ordinal has to
// fit in 20 bits, or it would spill into the object number.
int Identifier(int object, unsigned ordinal)
{
    return -static_cast<int>((static_cast<unsigned>(object) << kObjectShift) | ordinal);
}

int ObjectOfIdentifier(int identifier)
{
    // The sign is removed before shifting: -2097149 becomes 0x1FFFFD, whose high bits give object
    // 1.
    return static_cast<int>(static_cast<unsigned>(-identifier) >> kObjectShift);
}

int CornerOfIdentifier(int identifier)
{
    // Ordinal 0xFFFFE is corner 0 and 0xFFFFD is corner 1. The value 0xFFFFF, used on splice lines
    // and ahead of an outline's first corner, wraps around and reads back as -1.
    return static_cast<int>(kFirstCornerOrdinal - (static_cast<unsigned>(-identifier) & kOrdinalMask));
}

/// One end of an engine direction line: where it lies, which input point it came from and on which splice.
struct EngineEnd {
    CPoint2D position;
    int identifier = 0;
    int splice = 0;
};

EngineEnd ReadEnd(const CPolygonIterator& lines, int line, int point)
{
    EngineEnd end;
    unsigned value = 0;
    unsigned segment = 0;
    lines.GetPoint(0, line, point, end.position.x, end.position.y, nullptr, nullptr, &value, &segment);
    end.identifier = static_cast<int>(segment);
    end.splice = static_cast<int>(value);
    return end;
}

/// An object the engine's points can refer to: its running index, its number as a splice line (0 for an
/// outline), the index that records store, and its wireframe.
struct RegionObject {
    int running = 0;
    int spliceNumber = 0;
    int recordIndex = 0;
    const DigitizePtArray* points = nullptr;
};

// An end lying on a splice is matched by splice number alone, whatever object its identifier
// names. An end with splice 0 is matched by the object in its identifier. Since outlines have
// spliceNumber 0, the second test can't hold for them.
bool BelongsTo(const EngineEnd& end, const RegionObject& object)
{
    return (ObjectOfIdentifier(end.identifier) == object.running && end.splice == 0)
        || (object.spliceNumber != 0 && end.splice == object.spliceNumber);
}

DirectionPoints::Position Locate(const EngineEnd& end, const RegionObject& object, const CMeasuredPath& path)
{
    // The corner number is the section PointAt starts with, and the record takes section and
    // parameter as that call leaves them.
    int section = CornerOfIdentifier(end.identifier);
    double parameter = 0.0;
    path.PointAt(end.position, section, parameter, true, nullptr, kEndTolerance);
    return {object.recordIndex, section, parameter};
}

} // namespace

// Returns the outline point nearest to the position, if one lies closer than the tolerance, and
// otherwise inserts a corner at the closest place on the nearest outline. The tolerance limits
// just the choice of an existing point: an insertion happens however far away the outline is. A
// negative child searches all outlines, and split lines are skipped. The result is null when there
// is no outline to search or the insertion fails.
DigitizePoint* COutlineGroup::FindOutlinePoint(const CPoint2D& point, int child, double tolerance)
{
    double nearestSegment = std::numeric_limits<double>::max();
    double nearestPoint = std::numeric_limits<double>::max();
    int host = -1;
    CPoint2D foot;
    DigitizePoint* existing = nullptr;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        auto* outline = dynamic_cast<CVectorObject*>(m_children[i].get());
        if (!outline || IsSplitLine(outline) || (child >= 0 && static_cast<int>(i) != child))
            continue;
        const DigitizePtArray& wireframe = outline->CurvePoints();
        for (std::size_t k = 1; k < wireframe.size(); ++k) {
            CPoint2D onSegment;
            const double d
                = PointToSegmentDistance(wireframe[k - 1].GetPoint(), wireframe[k].GetPoint(), point, onSegment);
            if (d < nearestSegment) {
                nearestSegment = d;
                host = static_cast<int>(i);
                foot = onSegment;
            }
        }
        for (DigitizePoint* main : outline->MainPoints()) {
            const double d = main->GetPoint().Distance(point);
            if (d < tolerance && d < nearestPoint) {
                nearestPoint = d;
                existing = main;
            }
        }
    }
    // An existing point wins even over a closer segment: with tolerance 2.0, a point 1.5 away is
    // returned although the outline passes at 0.1.
    if (existing)
        return existing;
    if (host < 0)
        return nullptr;

    auto& outline = static_cast<CVectorObject&>(*m_children[static_cast<std::size_t>(host)]);
    // Records refer to places on the outline by section, and a new corner shifts the section
    // numbers behind it. The places are therefore noted before the insertion and anchored again
    // once the wireframe has been rebuilt.
    const auto ends = RecordEndsOn(host);
    int marks = 0;
    outline.ClosePointList(true, &marks, true);
    COutlineEdit editor(*this);
    COutlineEdit::InsertRequest request;
    request.position = foot;
    request.points = &outline.MainPoints();
    request.outline = &outline.CurvePoints();
    request.object = &outline;
    request.pointType = PointKind::Corner;
    request.nearEndsAllowed = true;
    const int done = editor.InsertPointOnSegment(request);
    // The list is restored before the result is checked, so a failed insertion also leaves it as
    // it was opened. The marks filled by the first call are handed back here.
    outline.ClosePointList(false, &marks, true);
    if (!done || !request.newPoint)
        return nullptr;
    outline.CalcWireframeAt({}, kWireframeFinished);
    ReanchorRecordsOn(host, ends);
    ++m_nGeometryStamp;
    return request.newPoint;
}

// Replaces all splice lines with the engine's proposals and regenerates the fill. The return value
// is 1 even if no line was made, so callers look at m_SpliceLines to learn the outcome. The
// longest length is written whenever a pointer is given.
int COutlineGroup::GenerateAutoSplits(double* length)
{
    WaitCursor wait;
    // The polygon below is built from the curve points, so the wireframes have to be current
    // first.
    CalcWireframeAt({}, kWireframeFinished);
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, m_nFillRule);
    for (const auto& child : m_children)
        if (!IsSplitLine(child.get())) {
            const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
            AddOutlineToPolygon(polygon, *child, outline ? outline->CurvePoints() : child->OutlinePoints(1));
        }
    polygon.EndObject();

    // The old lines go before the engine is asked, so without usable proposals the list ends up
    // empty.
    m_SpliceLines.clear();
    double longest = 0.0;
    const std::unique_ptr<CPolygonIterator> proposals(CPolygonProcessor::GenAutoSplices(&polygon, longest));
    if (length)
        *length = longest;
    for (int b = 0; proposals && b < proposals->GetNumObjects(); ++b)
        for (int c = 0; c < proposals->GetNumOutlines(b); ++c) {
            if (proposals->GetNumOutlinePoints(b, c) < 2)
                continue;
            CPoint2D ends[2];
            for (int k = 0; k < 2; ++k)
                proposals->GetPoint(b, c, k, ends[k].x, ends[k].y, nullptr, nullptr, nullptr, nullptr);
            DigitizePoint* first = FindOutlinePoint(ends[0], -1, kSpliceSnap);
            DigitizePoint* second = FindOutlinePoint(ends[1], -1, kSpliceSnap);
            // Both ends can snap to the same outline point, for instance when they lie 1.0 to
            // either side of it. Such a line would have no length and is dropped.
            if (!first || !second || first->GetPoint() == second->GetPoint())
                continue;
            auto line = std::make_unique<CVectorLine>();
            line->SetLineColor(kSpliceLineColor);
            for (DigitizePoint* anchor : {first, second}) {
                // Anchor and splice end share one link value. An anchor that already has a value
                // keeps it, so several splices can meet at one point without breaking earlier
                // links.
                if (anchor->GetData() == 0)
                    anchor->SetData(NewLinkValue());
                DigitizePoint* end = line->MainPoints().Append(anchor->GetPoint(), PointKind::Corner);
                end->SetData(anchor->GetData());
            }
            line->CalcWireframeAt({}, kWireframeFinished);
            m_SpliceLines.push_back(std::move(line));
        }
    CalcWireframeAt({}, kWireframeFinished);
    GenerateStitches(kGenerateAll);
    return 1;
}

// Rebuilds the direction records from the engine's automatic directions. The argument governs just
// the splices the engine asks for through its answer; an area with several holes gets them
// regardless. Both routes need an empty splice list and call this method again only once the list
// has lines, so the repetition ends after one round.
void COutlineGroup::EvaluateRegions(int allowAutoSplices)
{
    WaitCursor wait;
    // The objects whose points the engine hands back: the splice lines, then the fill outlines.
    std::vector<RegionObject> objects;
    CSplices splices;
    for (std::size_t n = 0; n < m_SpliceLines.size(); ++n) {
        const DigitizePtArray& wireframe = m_SpliceLines[n]->CurvePoints();
        const int running = static_cast<int>(objects.size());
        objects.push_back({running, static_cast<int>(n) + 1, static_cast<int>(n) | kSpliceLineIndexBit, &wireframe});
        splices.BeginSplice(static_cast<int>(n) + 1, 0);
        for (std::size_t i = 0; i < wireframe.size(); ++i) {
            const bool corner = i == 0 || i + 1 == wireframe.size() || IsPointKindGroupA(wireframe[i].GetType()) != 0;
            const CPoint2D& p = wireframe[i].GetPoint();
            splices.AddPoint(p.x, p.y, corner ? 1 : 0, Identifier(running, kOrdinalMask));
        }
        splices.EndSplice();
    }
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, m_nFillRule);
    for (std::size_t c = 0; c < m_children.size(); ++c) {
        const auto* outline = dynamic_cast<const CVectorObject*>(m_children[c].get());
        if (!outline || IsSplitLine(outline))
            continue;
        const DigitizePtArray& wireframe = outline->CurvePoints();
        const int running = static_cast<int>(objects.size());
        // The running index counts only what was sent to the engine, while records store the child
        // index. With two splice lines and a split line as child 1, child 2 has running index 3
        // but record index 2.
        objects.push_back({running, 0, static_cast<int>(c), &wireframe});
        polygon.BeginOutline();
        unsigned ordinal = kOrdinalMask;
        for (std::size_t i = 0; i < wireframe.size(); ++i) {
            const CPoint2D& p = wireframe[i].GetPoint();
            if (!IsKeyPointKind(wireframe[i].GetType())) {
                polygon.AddPoint(p.x, p.y, 0, Identifier(running, ordinal), nullptr, nullptr);
                continue;
            }
            // Counting down before use gives the first corner 0xFFFFE, which reads back as 0. The
            // points up to the next corner repeat that ordinal and so belong to the section the
            // corner begins.
            const int identifier = Identifier(running, --ordinal);
            polygon.AddPoint(p.x, p.y, 1, identifier, nullptr, nullptr);
            // Between two corners a middle point lets a direction end between them.
            if (i + 1 < wireframe.size() && IsKeyPointKind(wireframe[i + 1].GetType())) {
                // Corners at (0,0) and (10,0) get a middle point at (5,0), which carries the first
                // corner's identifier and therefore reads back as its section.
                const CPoint2D middle = 0.5 * (p + wireframe[i + 1].GetPoint());
                polygon.AddPoint(middle.x, middle.y, 0, identifier, nullptr, nullptr);
            }
        }
        polygon.EndOutline();
    }
    polygon.EndObject();

    CDirectionLines lines;
    lines.SetAutoStitchDirection(kAutomaticParallel);
    std::unique_ptr<CPolygonIterator> evaluation(
        CPolygonProcessor::EvaluateOutlines(&polygon, &splices, 0, 0.0, 0, nullptr));
    if (!evaluation)
        return;
    bool severalHoles = false;
    for (int b = 0; b < evaluation->GetNumObjects(); ++b)
        severalHoles = severalHoles || evaluation->GetNumOutlines(b) > kOutlinesOfOneHole;
    if (severalHoles && m_SpliceLines.empty()) {
        GenerateAutoSplits(nullptr);
        // This evaluation describes the outlines as they were before splice ends could add points
        // to them, so it is dropped and not reused.
        evaluation.reset();
        if (!m_SpliceLines.empty())
            EvaluateRegions(1);
        return;
    }

    CSGFillInformation request;
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    effects.SetCustDensityParams(Style().GetEffectsParams()->CustDens.get());
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(evaluation.get(), &effects, &request, nullptr));
    // The object that carried the request for automatic directions also carries the engine's
    // answer: it went in as 2 and reads 10 when splices are wanted.
    if (lines.GetAutoStitchDirection() == kSplicesWanted && m_SpliceLines.empty() && allowAutoSplices) {
        GenerateAutoSplits(nullptr);
        if (!m_SpliceLines.empty()) {
            fill.reset();
            evaluation.reset();
            EvaluateRegions(1);
        }
        return;
    }
    // Without a fill there is nothing to take directions from, and the group keeps those it has.
    if (!fill)
        return;

    m_auxList.clear();
    ClearDirectionRecords();
    const std::unique_ptr<CPolygonIterator> found(fill->GetDirectionLines());
    const int count = found->GetNumObjects() > 0 ? found->GetNumOutlines(0) : 0;
    // Every engine line gets a slot, even one with too few points, so that j numbers both the
    // lines and the records.
    m_directionPoints.resize(static_cast<std::size_t>(count));
    // The two ends of a line may lie on different objects, so each is filled in when its own
    // object comes up. This way each wireframe is measured once.
    for (const RegionObject& object : objects) {
        if (object.points->size() < 2)
            continue;
        const CMeasuredPath path = MeasureWireframe(*object.points);
        for (int j = 0; j < count; ++j) {
            const int last = found->GetNumOutlinePoints(0, j) - 1;
            if (last < 1)
                continue;
            const EngineEnd first = ReadEnd(*found, j, 0);
            const EngineEnd second = ReadEnd(*found, j, last);
            DirectionPoints& record = m_directionPoints[static_cast<std::size_t>(j)];
            if (BelongsTo(first, object))
                record.first = Locate(first, object, path);
            if (BelongsTo(second, object))
                record.second = Locate(second, object, path);
        }
    }
    RecalcColumnPieces();
}

} // namespace corvantia
