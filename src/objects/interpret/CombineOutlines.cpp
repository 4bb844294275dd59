#include "objects/interpret/CombineOutlines.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/interpret/ComplexSatinShape.h"
#include "objects/interpret/ControlPointObjects.h"
#include "objects/vectors/OutlineOffset.h"
#include "objects/vectors/VectorBooleans.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "platform/numbers/Rounding.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using interpreter::COIInterface;
using interpreter::OIEvalOptions;

/// Outlines go to the interpreter at this many times their size, and its answer comes back at the inverse.
constexpr double kSendScale = 4.0;
constexpr double kReadScale = 1.0 / kSendScale;
/// The border kind of an outline combination.
constexpr int kCombinationKind = 1;
/// Lets the interpreter decide even-odd filling from the number of outlines.
constexpr int kOutlineCountDecides = -1;
constexpr int kControlPointMode = 1;
/// How far refitted outlines are widened and drawn in again, and the tolerance of the refit.
constexpr double kRefitOffset = 2.0;
constexpr double kRefitTolerance = 2.0;
constexpr int kRecalculate = 4;
constexpr double kFullWidth = 100.0;
constexpr short kHandleKind = 46;
/// Curves go to the interpreter in pieces of at most 2 units: a wireframe resolution of (16 / 2)^2.
constexpr double kCurveResolution = 64.0;

/// The interpreter's code for a point kind: corners, curve points, smooth points and the rest apart, or only
/// curve points marked.
int PointCode(int kind, bool pointCodes)
{
    if (!pointCodes)
        return kind == 3 || kind == 5 || kind == 6 ? 1 : 0;
    if (IsPointKindGroupA(kind))
        return 3;
    if (kind == 3)
        return 4;
    if (kind == 5)
        return 8;
    return 6;
}

CPoint2D Scaled(const CPoint2D& p)
{
    return CPoint2D(p.x * kSendScale, p.y * kSendScale);
}

bool HasWidthChange(const COutlines& object)
{
    const CStitchParam& p = object.StitchParam();
    return p.m_dXPullComp != kFullWidth || p.m_dYPullComp != kFullWidth || p.m_dXPullOffset != 0.0
        || p.m_dYPullOffset != 0.0;
}

/// Both rails of a column narrowed as its width settings ask: by a fraction of the width from either side and by
/// an offset, taken across the rails at equal fractions of their lengths.
std::pair<std::vector<CPoint2D>, std::vector<CPoint2D>> InsetRails(
    const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b, const COutlines& object, double columnInset)
{
    const CStitchParam& p = object.StitchParam();
    const double fraction = (kFullWidth - (p.m_dXPullComp + p.m_dYPullComp) / 2.0) / (2.0 * kFullWidth);
    const double offset = 0.1 * columnInset - (p.m_dXPullOffset + p.m_dYPullOffset) / 2.0;
    const auto lengths = [](const std::vector<CPoint2D>& rail) {
        std::vector<double> at{0.0};
        for (std::size_t i = 1; i < rail.size(); ++i)
            at.push_back(at.back() + rail[i - 1].Distance(rail[i]));
        return at;
    };
    const auto pointAt = [](const std::vector<CPoint2D>& rail, const std::vector<double>& at, double f) {
        const double target = f * at.back();
        std::size_t i = 1;
        while (i + 1 < rail.size() && at[i] < target)
            ++i;
        const double span = at[i] - at[i - 1];
        const double t = span > 0.0 ? (target - at[i - 1]) / span : 0.0;
        return rail[i - 1] + (rail[i] - rail[i - 1]) * t;
    };
    const std::vector<double> la = lengths(a);
    const std::vector<double> lb = lengths(b);
    const std::size_t steps = std::max<std::size_t>(
        std::max(a.size(), b.size()) - 1, static_cast<std::size_t>(std::max(la.back(), lb.back()) * 0.5));
    std::vector<CPoint2D> ia, ib;
    for (std::size_t k = 0; k <= steps; ++k) {
        const double f = steps ? static_cast<double>(k) / static_cast<double>(steps) : 0.0;
        const CPoint2D pa = pointAt(a, la, f);
        const CPoint2D pb = pointAt(b, lb, f);
        const CPoint2D across = pb - pa;
        const double width = std::hypot(across.x, across.y);
        const CPoint2D unit = width > 0.0 ? across * (1.0 / width) : CPoint2D();
        const double in = fraction * width + offset;
        ia.push_back(pa + unit * in);
        ib.push_back(pb - unit * in);
    }
    return {ia, ib};
}

std::vector<CPoint2D> Positions(const DigitizePtArray& rail)
{
    std::vector<CPoint2D> points;
    for (const DigitizePt& p : rail)
        points.push_back(p.GetPoint());
    return points;
}

std::vector<CPoint2D> Positions(const DigitizePointList& rail)
{
    std::vector<CPoint2D> points;
    for (const DigitizePoint* p : rail)
        if (p->GetType() != kHandleKind)
            points.push_back(p->GetPoint());
    return points;
}

/// Whether the object goes along its two rails.
bool IsTwoRailObject(COutlines& object)
{
    return object.IsColumnOrFill() != 0 && object.ObjectType() != ObjectTypeCode::kComplexFill;
}

/// One object's outlines drawn in (or out) by a distance.
void OffsetObjectOutline(COutlines& object, double distance)
{
    DigitizePtArray points;
    for (const DigitizePoint* p : object.MainPoints())
        points.emplace_back(p->GetPoint(), p->GetType());
    OffsetOutline(distance, points, true);
    object.MainPoints() = DigitizePointList();
    for (const DigitizePt& p : points)
        object.MainPoints().Append(p.GetPoint(), static_cast<short>(p.GetType()));
    object.CalcWireframeAt({}, kRecalculate);
}

/// What the interpreter is sent, object by object.
class CombinationSender {
public:
    CombinationSender(COIInterface& interpreter, const CombineRequest& request)
        : m_interpreter(interpreter), m_request(request)
    {
    }

    bool SentAny() const { return m_objectNumber > 0; }

    void SendContours(const std::vector<Contour>& contours, int satinOption, bool handles)
    {
        if (std::all_of(contours.begin(), contours.end(), [](const Contour& c) { return c.empty(); }))
            return;
        bool hole = false;
        for (const Contour& contour : contours) {
            if (contour.empty())
                continue;
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const ContourPoint& p = contour[i];
                const bool first = i == 0;
                CPoint2D in, out;
                const bool hasIn = handles && !first && p.in;
                const bool hasOut = handles && p.out;
                if (hasIn)
                    in = Scaled(*p.in);
                if (hasOut)
                    out = Scaled(*p.out);
                Send(p.position, PointCode(p.kind, m_request.pointCodes), first, hole, satinOption,
                    hasIn ? &in : nullptr, hasOut ? &out : nullptr);
            }
            // The outline ends on its first point again, so that its closing side is laid like the others.
            const ContourPoint& head = contour.front();
            CPoint2D closing;
            const bool closingHandle = handles && head.in;
            if (closingHandle)
                closing = Scaled(*head.in);
            Send(head.position, PointCode(head.kind, m_request.pointCodes), false, hole, satinOption,
                closingHandle ? &closing : nullptr, nullptr);
            hole = true;
        }
        ++m_objectNumber;
    }

    /// One outline along two rails: the first forward, the second back.
    void SendRails(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b)
    {
        bool first = true;
        for (const CPoint2D& p : a) {
            Send(p, 0, first, false, 0, nullptr, nullptr);
            first = false;
        }
        for (auto it = b.rbegin(); it != b.rend(); ++it)
            Send(*it, 0, false, false, 0, nullptr, nullptr);
    }

    void EndObject() { ++m_objectNumber; }

private:
    void Send(
        const CPoint2D& p, int code, bool start, bool hole, int satinOption, const CPoint2D* in, const CPoint2D* out)
    {
        m_interpreter.AddComplexSatinPoint(p.x * kSendScale, p.y * kSendScale, code, start ? 1 : 0, hole ? 1 : 0, 0,
            m_request.mode, m_objectNumber, satinOption, 1, in, out);
    }

    COIInterface& m_interpreter;
    const CombineRequest& m_request;
    int m_objectNumber = 0;
};

/// The rail ends of an object moved onto the nearest end of another two-rail object within `reach`.
void JoinRailEnds(std::vector<CPoint2D>& a, std::vector<CPoint2D>& b, const std::vector<CPoint2D>& otherA,
    const std::vector<CPoint2D>& otherB, double reach)
{
    if (otherA.empty() || otherB.empty())
        return;
    const CPoint2D ends[4] = {otherA.front(), otherA.back(), otherB.front(), otherB.back()};
    for (CPoint2D* end : {&a.front(), &a.back(), &b.front(), &b.back()}) {
        const CPoint2D* nearest = nullptr;
        double best = reach;
        for (const CPoint2D& other : ends)
            if (const double d = end->Distance(other); d < best) {
                best = d;
                nearest = &other;
            }
        if (nearest)
            *end = *nearest;
    }
}

/// The rails lengthened by `by` past both ends, along their end segments.
void Lengthen(std::vector<CPoint2D>& rail, double by)
{
    if (rail.size() < 2)
        return;
    const auto unit = [](const CPoint2D& from, const CPoint2D& to) {
        const CPoint2D d = to - from;
        const double length = std::hypot(d.x, d.y);
        return length > 0.0 ? d * (1.0 / length) : CPoint2D();
    };
    const CPoint2D u = unit(rail[0], rail[1]);
    const CPoint2D v = unit(rail.back(), rail[rail.size() - 2]);
    rail.insert(rail.begin(), rail.front() - u * by);
    rail.push_back(rail.back() - v * by);
}

/// The sections of a point-pair column: pairs where the first rail does not turn across the rung between them
/// end a section, the first and last pairs always.
std::vector<std::size_t> SectionBoundaries(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || i + 1 == n) {
            bounds.push_back(i);
            continue;
        }
        const CPoint2D rung = b[i] - a[i];
        const auto side = [&](const CPoint2D& p) {
            const CPoint2D d = p - a[i];
            return rung.x * d.y - rung.y * d.x;
        };
        if (side(a[i - 1]) * side(a[i + 1]) >= 0.0)
            bounds.push_back(i);
    }
    return bounds;
}

/// The rails of a two-rail object: the digitised rails of a point-pair column, else the computed ones.
std::pair<std::vector<CPoint2D>, std::vector<CPoint2D>> RailsOf(COutlines& object)
{
    if (object.ObjectType() == ObjectTypeCode::kColumnMatched && !object.Rail1Points().empty())
        return {Positions(object.Rail1Points()), Positions(object.Rail2Points())};
    DigitizePtArray* rail1 = nullptr;
    DigitizePtArray* rail2 = nullptr;
    object.GetRailArrays(nullptr, &rail1, &rail2);
    return {rail1 ? Positions(*rail1) : std::vector<CPoint2D>{}, rail2 ? Positions(*rail2) : std::vector<CPoint2D>{}};
}

void SendTwoRailObject(
    CombinationSender& sender, COutlines& object, const std::vector<COutlines*>& work, const CombineRequest& request)
{
    auto [a, b] = RailsOf(object);
    if (a.size() < 2 || b.size() < 2)
        return;
    const double reach = 2.0 * request.joiningBase / 254.0;
    for (COutlines* other : work)
        if (other != &object && IsTwoRailObject(*other)) {
            const auto [otherA, otherB] = RailsOf(*other);
            JoinRailEnds(a, b, otherA, otherB, reach);
        }
    if (object.ObjectType() == ObjectTypeCode::kColumnMatched) {
        const std::vector<std::size_t> bounds = SectionBoundaries(a, b);
        if (bounds.size() > 2) {
            for (std::size_t s = 1; s < bounds.size(); ++s) {
                const auto from = static_cast<std::ptrdiff_t>(bounds[s - 1]);
                const auto to = static_cast<std::ptrdiff_t>(bounds[s]) + 1;
                sender.SendRails({a.begin() + from, a.begin() + to}, {b.begin() + from, b.begin() + to});
            }
            sender.EndObject();
            return;
        }
    }
    Lengthen(a, reach);
    Lengthen(b, reach);
    if (HasWidthChange(object))
        std::tie(a, b) = InsetRails(a, b, object, request.columnInset);
    sender.SendRails(a, b);
    sender.EndObject();
}

/// The user's point of the outline that a point of its wireframe reproduces, searched from `from` on; `n` when
/// none does.
std::size_t PlacedPointAt(const Contour& placed, std::size_t from, const CPoint2D& at)
{
    for (std::size_t i = from; i < placed.size(); ++i)
        if (placed[i].position == at)
            return i;
    return placed.size();
}

/// The outlines of an object's own points as the interpreter takes them: every curve laid out in pieces of at most
/// 2 units (kind 6 between the points the user placed), and each curved side with its Bezier handles at both of its
/// ends, a missing handle at its own point, so that the interpreter can tell which pieces belong to one curve and
/// give them their handles back.
std::vector<Contour> SentContours(COutlines& owner)
{
    const DigitizePointList& list = owner.MainPoints();
    const std::vector<Contour> placed = ReadContours(owner, list);
    DigitizePtArray dense;
    // A closed outline is laid out closed for the time of the evaluation, so that its closing side curves too.
    const bool close = owner.IsClosed() && list.size() >= 2;
    int closing = 0;
    if (close)
        owner.ClosePointList(true, &closing, true);
    owner.CalcWireframePoints(list, dense, kCurveResolution, false);
    if (close)
        owner.ClosePointList(false, &closing, true);

    std::vector<Contour> contours;
    std::size_t next = 0;
    for (const Contour& anchors : placed) {
        const std::size_t n = anchors.size();
        const auto curved = [&](std::size_t side) {
            return anchors[side % n].out.has_value() || anchors[(side + 1) % n].in.has_value();
        };
        Contour contour;
        std::size_t anchor = 0;
        for (; next < dense.size(); ++next) {
            const int kind = dense[next].GetKind() % PointKind::SelectedOffset;
            const CPoint2D at = dense[next].GetPoint();
            if (!contour.empty() && IsPartStartKind(kind))
                break;
            ContourPoint sent{at, static_cast<short>(kind), {}, {}};
            if (const std::size_t i = PlacedPointAt(anchors, anchor, at); i < n) {
                const ContourPoint& a = anchors[i];
                sent.kind = a.kind;
                if (curved(i == 0 ? n - 1 : i - 1))
                    sent.in = a.in.value_or(a.position);
                if (curved(i))
                    sent.out = a.out.value_or(a.position);
                anchor = i + 1;
            } else if (!contour.empty() && at == contour.back().position) {
                continue;
            }
            contour.push_back(sent);
        }
        // The wireframe ends the outline on its first point again; the sender closes it itself.
        if (contour.size() > 1 && contour.back().position == contour.front().position)
            contour.pop_back();
        if (!contour.empty())
            contours.push_back(std::move(contour));
    }
    return contours;
}

std::vector<Contour> ContoursOf(COutlines& object)
{
    std::vector<Contour> contours;
    const auto add = [&](COutlines& owner) {
        for (Contour& contour : SentContours(owner))
            contours.push_back(std::move(contour));
    };
    if (auto* fill = dynamic_cast<CCmplxFill*>(&object)) {
        for (CCmplxFillOutline* outline : fill->GetOutlines())
            add(*outline);
    } else if (auto* vector = dynamic_cast<CVectorObject*>(&object); vector && vector->Companion()) {
        for (CCmplxFillOutline* sub : vector->SubOutlines())
            add(*sub);
    } else {
        add(object);
    }
    return contours;
}

/// The objects as the interpreter takes them: most as outline objects, which `temporary` keeps; single lines and
/// empty vector fills as they are. A column whose width settings narrow or widen it goes as its narrowed rails.
std::vector<COutlines*> PrepareOutlines(const std::vector<COutlines*>& sources,
    std::vector<std::unique_ptr<COutlines>>& temporary, std::vector<const COutlines*>& cutters,
    const CombineRequest& request)
{
    std::vector<COutlines*> work;
    for (COutlines* object : sources) {
        const int type = object->ObjectType();
        const bool cutter = request.cutters
            && std::find(request.cutters->begin(), request.cutters->end(), object) != request.cutters->end();
        if (type == ObjectTypeCode::kSingleLineColumn
            || (type == ObjectTypeCode::kVectorFill && object->MainPoints().empty())) {
            work.push_back(object);
            if (cutter)
                cutters.push_back(object);
            continue;
        }
        std::vector<std::unique_ptr<COutlines>> outlines;
        if (object->IsColumnObject() && HasWidthChange(*object)) {
            auto [a, b] = RailsOf(*object);
            if (a.size() >= 2 && b.size() >= 2) {
                std::tie(a, b) = InsetRails(a, b, *object, request.columnInset);
                auto fill = std::make_unique<CVectorFill>();
                fill->MainPoints().Append(a.front(), PointKind::OutlineStart);
                for (std::size_t i = 1; i < a.size(); ++i)
                    fill->MainPoints().Append(a[i], PointKind::Corner);
                for (auto it = b.rbegin(); it != b.rend(); ++it)
                    fill->MainPoints().Append(*it, PointKind::Corner);
                fill->CalcWireframeAt({}, kRecalculate);
                outlines.push_back(std::move(fill));
            }
        } else if (type != ObjectTypeCode::kComplexFill && type != ObjectTypeCode::kVectorFill) {
            object->ConvertToVectorObjects(outlines);
        }
        if (outlines.empty()) {
            work.push_back(object);
            if (cutter)
                cutters.push_back(object);
            continue;
        }
        for (std::unique_ptr<COutlines>& outline : outlines) {
            if (cutter && request.cutterDistance != 0.0)
                OffsetObjectOutline(*outline, -request.cutterDistance);
            if (request.refit)
                OffsetObjectOutline(*outline, kRefitOffset);
            work.push_back(outline.get());
            if (cutter)
                cutters.push_back(outline.get());
            temporary.push_back(std::move(outline));
        }
    }
    return work;
}

CPoint2D EntryOf(COutlines* object)
{
    const DigitizePoint* point = object ? object->GetEntryPointPtr() : nullptr;
    return point ? point->GetPoint() : CPoint2D();
}

CPoint2D ExitOf(COutlines* object)
{
    const DigitizePoint* point = object ? object->GetExitPointPtr() : nullptr;
    return point ? point->GetPoint() : CPoint2D();
}

/// The interpreter as the vector booleans' shape arithmetic.
class InterpreterShapeEvaluator final : public IOutlineShapeEvaluator {
public:
    bool CombineOutlines(const std::vector<COutlines*>& operands, std::vector<std::unique_ptr<COutlines>>& results,
        double tolerance, double scale, int mode, bool vectorResults, const std::vector<COutlines*>& overlapOperands,
        double overlap) override
    {
        CombineRequest request;
        request.columnInset = tolerance;
        request.joiningBase = scale;
        request.mode = mode;
        request.vectorOrigin = vectorResults;
        request.vectorFills = vectorResults;
        request.cutters = &overlapOperands;
        request.cutterDistance = overlap;
        return corvantia::CombineOutlines(operands, results, request);
    }
};

} // namespace

bool CombineOutlines(const std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results,
    const CombineRequest& request)
{
    if (sources.empty())
        return false;
    COIInterface interpreter;
    CombineRequest effective = request;
    if (effective.mode == 0)
        effective.mode = CombineRequest::kMerge;
    const CPoint2D entry = EntryOf(sources.front());
    const CPoint2D exit = ExitOf(sources.back());

    // A lettering goes as the objects of its letters, in the order they are sewn.
    std::vector<COutlines*> expanded;
    for (COutlines* source : sources) {
        if (source->ObjectType() != ObjectTypeCode::kLettering) {
            expanded.push_back(source);
            continue;
        }
        OutlineList letters;
        source->CollectObjects(letters);
        expanded.insert(expanded.end(), letters.begin(), letters.end());
    }
    std::vector<std::unique_ptr<COutlines>> temporary;
    std::vector<const COutlines*> cutters;
    const std::vector<COutlines*> work = PrepareOutlines(expanded, temporary, cutters, effective);
    CombinationSender sender(interpreter, effective);
    for (COutlines* object : work) {
        const int type = object->ObjectType();
        const bool cutter = std::find(cutters.begin(), cutters.end(), object) != cutters.end();
        const bool lines = effective.mode == CombineRequest::kMergeWithLines
            && (type == ObjectTypeCode::kVectorLine || type == ObjectTypeCode::kWalk);
        if (type == ObjectTypeCode::kComplexFill) {
            const auto* fill = static_cast<const CCmplxFill*>(object);
            sender.SendContours(ContoursOf(*object), fill->m_nMultiOutline, !cutter);
        } else if (type == ObjectTypeCode::kVectorFill || lines) {
            sender.SendContours(ContoursOf(*object), 0, !cutter);
        } else if (IsTwoRailObject(*object)) {
            SendTwoRailObject(sender, *object, work, effective);
        }
    }
    if (!sender.SentAny())
        return false;

    OIEvalOptions options;
    MakeEvalOptions(options, kOutlineCountDecides, entry.x * kSendScale, entry.y * kSendScale, exit.x * kSendScale,
        exit.y * kSendScale, 0, 0, 0, 0, kCombinationKind, effective.pointCodes ? 1 : 0, 0.0, 0.0, 0.0, 0.0, 0.0);
    if (interpreter.InitComplexSatin(options) == 0)
        return false;
    const CPrjDefaults defaults;
    ControlPointOptions decode;
    decode.defaults = &defaults;
    decode.xScale = kReadScale;
    decode.yScale = kReadScale;
    decode.vectorOrigin = effective.vectorOrigin;
    decode.vectorFill = effective.vectorFills;
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    BuildObjectsFromControlPoints(
        groups, decode, interpreter.GetControlPoints(nullptr, kControlPointMode), bounds, nullptr);
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group) {
            if (effective.vectorOrigin && effective.refit && object->ObjectType() == ObjectTypeCode::kVectorFill) {
                OffsetObjectOutline(*object, -kRefitOffset);
                object->SetDigitizingMode(1, kRefitTolerance, 1);
            }
            results.push_back(std::move(object));
        }
    return true;
}

void InstallInterpreterShapeEvaluator()
{
    static InterpreterShapeEvaluator evaluator;
    SetOutlineShapeEvaluator(&evaluator);
}

} // namespace corvantia
