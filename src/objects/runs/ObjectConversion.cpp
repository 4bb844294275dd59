/*
 * Turns an outline object into one or more new objects of another kind, driven by two tables of
 * hooks that are filled at run time. One table, keyed by target code, says how to create, append
 * to, close and finish the new object; the other, keyed by the source's object type, supplies its
 * outlines, winding, line colour and width. ConvertOutlineObject reads both, counts the parts of
 * the source and lets a PartBuilder copy the points and curve handles of a part into a fresh
 * object. The tables are process-wide and guarded by one mutex, and a target must be registered
 * before a conversion to it can succeed.
 */
#include "objects/runs/ObjectConversion.h"

#include "objects/core/Outlines.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace corvantia {

namespace {

/// Flag of a run's stitch parameters that marks it as made by a conversion.
constexpr int kConvertedRunFlag = 0x40;
// Mode for CalcWireframeAt after the path has changed; it goes with an empty position because no
// point is to be added.
constexpr int kRecalculate = 4;
constexpr double kSmallestSingleLineWidth = 10.0;

/// Object type codes of the fill objects: their parts are counted by their part starts, and new ones take
/// their points as Bezier points.
constexpr int kFillObjectTypes[] = {0x12000002, 0x10000010, 0x11000001, 0x10001000, 0x10002000};
constexpr int kBezierMode = 1;
/// Targets that always make one object of all parts.
constexpr int kSingleObjectTargets[] = {ConversionTarget::kOutlineGroup, ConversionTarget::kVectorFill,
    ConversionTarget::kApplique, ConversionTarget::kFillOutline};
constexpr int kKnownTargets[] = {ConversionTarget::kWalk, ConversionTarget::kComplexFill, ConversionTarget::kSingleLine,
    ConversionTarget::kOutlineGroup, ConversionTarget::kManual, ConversionTarget::kFillOutline,
    ConversionTarget::kApplique, ConversionTarget::kVectorFill, ConversionTarget::kVectorLine};

template <std::size_t N> bool OneOf(const int (&codes)[N], int code)
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

bool IsPartStart(int kind)
{
    return kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB;
}

struct Registry {
    std::mutex lock;
    std::map<int, ConversionKind> kinds;
    std::map<int, ConversionSource> sources;
};

// A local static is built on first use, so registrations made during static initialisation already
// find the tables in place.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// An unknown code falls back to the vector line instead of failing, so a lookup is made only with
// known targets.
int NormalisedTarget(int code)
{
    return OneOf(kKnownTargets, code) ? code : ConversionTarget::kVectorLine;
}

// Hands out a copy, so that the hooks run after the lock is released; the mutex is not recursive,
// and a hook that registered or looked up a kind under it would deadlock.
bool FindKind(int code, ConversionKind& kind)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto it = registry.kinds.find(code);
    if (it == registry.kinds.end())
        return false;
    kind = it->second;
    return true;
}

// An unregistered type yields an empty set of hooks, which makes the callers use their general
// rules.
ConversionSource FindSource(int objectType)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto it = registry.sources.find(objectType);
    return it == registry.sources.end() ? ConversionSource{} : it->second;
}

int SourceWinding(COutlines& source, const ConversionSource& hooks)
{
    if (hooks.winding)
        return hooks.winding(source);
    return source.IsColumnObject() ? 0 : 1;
}

// The source's own hook wins over the defaults. Otherwise the width has a floor: a default of 4
// gives 10.0, a default of 25 gives 25.0, and null defaults give 10.0.
double SingleLineWidth(COutlines& source, const ConversionSource& hooks, const CPrjDefaults* defaults)
{
    if (hooks.singleLineWidth)
        return hooks.singleLineWidth(source, defaults);
    const double fromDefaults = defaults ? static_cast<double>(static_cast<unsigned>(defaults->SinglelineWidth)) : 0.0;
    return std::max(kSmallestSingleLineWidth, fromDefaults);
}

// The pointers are borrowed from the source, which has to stay alive and keep its points until the
// conversion is over.
std::vector<DigitizePoint*> SourcePoints(COutlines& source)
{
    std::vector<DigitizePoint*> points;
    if (source.ObjectType() == ConversionTarget::kFillOutline) {
        source.GetAllPointLists(points);
        return points;
    }
    for (DigitizePoint* point : source.MainPoints())
        points.push_back(point);
    return points;
}

// Sources that are not fill objects count as one part, however many outlines their hook returns. A
// fill object without points or outlines gives 0.
int CountParts(COutlines& source, const std::vector<DigitizePoint*>& points, std::size_t outlineCount)
{
    if (!OneOf(kFillObjectTypes, source.ObjectType()))
        return 1;
    int count = static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const DigitizePoint* p) { return IsPartStart(p->GetType()); }));
    // Points without a part start still form one part, as CopyPart also lets index 0 open part 0.
    if (count == 0 && !points.empty())
        count = 1;
    // Outlines from the hook take precedence over the marks in the points: three part starts but
    // two outlines make two parts.
    if (outlineCount > 0)
        count = static_cast<int>(outlineCount);
    return count;
}

/// One part of the conversion: the new object, where its points come from, and the defaults still to hand on.
class PartBuilder {
public:
    PartBuilder(COutlines& object, const ConversionKind& kind, const CPrjDefaults*& defaults)
        : m_object(object), m_kind(kind), m_defaults(defaults)
    {
    }

    /// A copy of the point with its curve handles, of the given kind, at the end of the new object's path.
    void Append(COutlines& owner, DigitizePoint& point, short kind)
    {
        // The handles are looked up in the object that owns the point, so an outline's points need
        // that outline as owner and not the source.
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (!owner.FindAttachedAtPoint(&point, &in, &out))
            in = out = nullptr;
        if (m_kind.append) {
            m_kind.append(m_object, point.GetPoint(), kind, in, out);
            return;
        }
        DigitizePoint* copy = m_object.MainPoints().Append(point.GetPoint(), kind);
        if (in || out)
            m_object.AttachAtPoint(copy, in, out);
    }

    // A fill path has to open with a part start, so any other kind is replaced; a line path opens
    // with a corner.
    short FirstKind(short kind) const
    {
        if (m_kind.fillLike)
            return IsPartStart(kind) ? kind : static_cast<short>(PointKind::OutlineStart);
        return static_cast<short>(PointKind::Corner);
    }

    // Does nothing for a kind without a close hook, and the defaults then stay available.
    // Otherwise the defaults go out with the first close that asks for them and later ones get
    // null.
    void ClosePart(int closeMode, bool withDefaults)
    {
        if (!m_kind.closePart)
            return;
        m_kind.closePart(m_object, closeMode, withDefaults ? m_defaults : nullptr);
        if (withDefaults)
            m_defaults = nullptr;
    }

    /// Every point of the part and of the further outlines, each outline closed before the next begins.
    void CopyWhole(COutlines& owner, const std::vector<DigitizePoint*>& points, int closeMode,
        const std::vector<COutlines*>& furtherOutlines)
    {
        CopyList(owner, points, closeMode);
        for (COutlines* outline : furtherOutlines) {
            // Closes the previous outline without using up the defaults, which remain for a part
            // start inside a list.
            ClosePart(0, false);
            std::vector<DigitizePoint*> list;
            for (DigitizePoint* point : outline->MainPoints())
                list.push_back(point);
            CopyList(*outline, list, closeMode);
        }
    }

    /// The points of part `part` (all of them when the part comes from an outline list).
    void CopyPart(COutlines& owner, const std::vector<DigitizePoint*>& points, int part, bool wholeList, bool split)
    {
        // Part numbers begin at 0 with the first point, whatever its kind. For the kinds start,
        // corner, corner, start, corner, part 0 takes indices 0 to 2 and part 1 takes 3 and 4.
        int number = -1;
        bool first = true;
        for (std::size_t i = 0; i < points.size(); ++i) {
            DigitizePoint* point = points[i];
            if (i == 0 || IsPartStart(point->GetType())) {
                // Without splitting only the points before the second part start are taken.
                if (!split && i > 0)
                    break;
                ++number;
            }
            if (!wholeList && number != part)
                continue;
            short kind = point->GetType();
            // The first copied point opens a fill path; in a line, part starts become corners
            // because the new object has a single run of points.
            if (first && m_kind.fillLike)
                kind = static_cast<short>(PointKind::OutlineStart);
            else if (!m_kind.fillLike && IsPartStart(kind))
                kind = static_cast<short>(PointKind::Corner);
            Append(owner, *point, kind);
            first = false;
        }
    }

private:
    // A part start after the first point closes what has been copied so far, then goes in with its
    // own kind.
    void CopyList(COutlines& owner, const std::vector<DigitizePoint*>& points, int closeMode)
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            DigitizePoint* point = points[i];
            if (i > 0 && IsPartStart(point->GetType()))
                ClosePart(closeMode, m_defaults != nullptr);
            Append(owner, *point, i == 0 ? FirstKind(point->GetType()) : point->GetType());
        }
    }

    COutlines& m_object;
    const ConversionKind& m_kind;
    // Refers to the caller's pointer, so clearing it in ClosePart also leaves the finish hook and
    // ConvertLegacy with null defaults.
    const CPrjDefaults*& m_defaults;
};

void CopyColours(COutlines& object, COutlines& source, const CColorInfo* lineColour)
{
    const CColorInfo colour = lineColour ? *lineColour : source.GetColorInfoCopy();
    object.SetColorInfo(&colour, 0);
    object.SetNeedlePattern(source.GetNeedlePattern(0), 0);
}

// Compares the positions exactly, without a tolerance; a path of fewer than two points does not
// count as closed.
bool EndsWhereItBegins(COutlines& object)
{
    const DigitizePointList& points = object.MainPoints();
    return points.size() > 1 && points.front()->GetPoint() == points.back()->GetPoint();
}

} // namespace

// Registering a code again replaces its earlier entry.
void RegisterConversionKind(int targetCode, const ConversionKind& kind)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.kinds[targetCode] = kind;
}

void RegisterConversionSource(int objectType, const ConversionSource& source)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.sources[objectType] = source;
}

// Unknown codes get the answer for the vector line, the same target that a conversion would use.
bool IsConversionTargetAvailable(int targetCode)
{
    ConversionKind kind;
    return FindKind(NormalisedTarget(targetCode), kind);
}

// Appends the new objects to `result` and returns 1, or 0 when the kind is not registered or an
// object cannot be made. A failure at a later part leaves the earlier ones in `result`.
// `closeMode` reaches only the closes at part starts within a list; the closes made here pass 0.
int ConvertOutlineObject(COutlines& source, const CPrjDefaults* defaults, int targetCode,
    std::vector<std::unique_ptr<COutlines>>& result, int closeMode, int split)
{
    const int target = NormalisedTarget(targetCode);
    ConversionKind kind;
    if (!FindKind(target, kind) || !kind.create)
        return 0;
    const ConversionSource hooks = FindSource(source.ObjectType());
    const int winding = SourceWinding(source, hooks);
    const std::vector<COutlines*> outlines = hooks.outlines ? hooks.outlines(source) : std::vector<COutlines*>{};
    const std::vector<DigitizePoint*> sourcePoints = SourcePoints(source);

    int count = CountParts(source, sourcePoints, outlines.size());
    // The minimum keeps a count of 0, so an empty source is still recognised below.
    if (OneOf(kSingleObjectTargets, target) || !split)
        count = std::min(count, 1);
    // Nothing to convert counts as success, with `result` unchanged.
    if (count == 0)
        return 1;
    // Worked out before the loop, while the defaults are still there; a close during copying may
    // clear them.
    const double singleLineWidth = SingleLineWidth(source, hooks, defaults);

    for (int part = 0; part < count; ++part) {
        const bool fromOutlines = static_cast<std::size_t>(part) < outlines.size();
        COutlines& owner = fromOutlines ? *outlines[part] : source;
        std::vector<DigitizePoint*> points;
        if (fromOutlines) {
            for (DigitizePoint* point : owner.MainPoints())
                points.push_back(point);
        } else {
            points = sourcePoints;
        }
        bool closed = fromOutlines;

        std::unique_ptr<COutlines> object = kind.create(defaults, winding);
        if (!object)
            return 0;
        if (kind.fillLike && points.size() <= 2 && outlines.empty())
            return 0;
        // Outlines from the hook are taken as closed; otherwise the source decides.
        closed = closed || source.IsClosed();
        const bool lineTarget = target == ConversionTarget::kWalk || target == ConversionTarget::kSingleLine;
        CopyColours(*object, source, lineTarget && hooks.lineColour ? hooks.lineColour(source) : nullptr);

        PartBuilder builder(*object, kind, defaults);
        // One object for everything: inner part starts and the further outlines all go into it.
        // With several parts, each pass copies just its own.
        if (count == 1 && split) {
            const std::vector<COutlines*> further = outlines.size() > 1
                ? std::vector<COutlines*>(outlines.begin() + 1, outlines.end())
                : std::vector<COutlines*>{};
            builder.CopyWhole(owner, points, closeMode, further);
        } else {
            builder.CopyPart(owner, points, part, fromOutlines, split != 0);
        }
        if (closed)
            builder.ClosePart(0, false);
        object->CalcWireframeAt({}, kRecalculate);
        const bool fillObject = OneOf(kFillObjectTypes, object->ObjectType());
        if (fillObject)
            object->SetDigitizingMode(kBezierMode, 0.0, 0);
        if (kind.finish)
            kind.finish(*object, source, defaults, singleLineWidth);
        // The finish hook may have changed the object, so a fill is closed and calculated once
        // more.
        if (fillObject) {
            builder.ClosePart(0, false);
            object->CalcWireframeAt({}, kRecalculate);
        }
        if (lineTarget && EndsWhereItBegins(*object)) {
            builder.ClosePart(0, false);
            object->CalcWireframeAt({}, kRecalculate);
        }
        // Copied points can still carry curve kinds, whereas a manual object takes each point as a
        // straight one.
        if (target == ConversionTarget::kManual)
            for (DigitizePoint* point : object->MainPoints())
                point->SetType(PointKind::Corner);
        // Runs last because the replacement takes the object's place, and the builder still refers
        // to the old one.
        if (std::unique_ptr<COutlines> replacement = object->ConvertLegacy(defaults, 1)) {
            if (kind.adoptReplacement)
                kind.adoptReplacement(*replacement, winding);
            object = std::move(replacement);
        }
        result.push_back(std::move(object));
    }
    return 1;
}

void RegisterRunConversions()
{
    ConversionKind walk;
    walk.create = [](const CPrjDefaults* defaults, int) -> std::unique_ptr<COutlines> {
        auto run = std::make_unique<CWalk>(defaults);
        run->StitchParam().m_nFlags |= kConvertedRunFlag;
        run->ValidateStitchType();
        return run;
    };
    // The cast relies on the create hook above having made a CWalk; closes happen before any
    // replacement, so they see that same object.
    walk.closePart = [](COutlines& object, int, const CPrjDefaults*) { static_cast<CWalk&>(object).DrawFillOutline(); };
    RegisterConversionKind(ConversionTarget::kWalk, walk);

    // Manual stitches have no close hook, so ClosePart leaves their path as copied.
    ConversionKind manual;
    manual.create = [](const CPrjDefaults* defaults, int) -> std::unique_ptr<COutlines> {
        return std::make_unique<CManual>(defaults);
    };
    RegisterConversionKind(ConversionTarget::kManual, manual);
    RegisterFillConversions();
}

} // namespace corvantia
