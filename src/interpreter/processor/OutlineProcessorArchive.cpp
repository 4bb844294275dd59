// The stored form of an outline processor. Junctions and inserted points come before the outline set they point
// into, so the points they bring are held in one pool until the outline set has checked and taken them; the
// fills come after it and may only name its points.
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/outline/PointArchive.h"
#include "interpreter/processor/OutlineProcessor.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace corvantia::interpreter {

namespace {

/// From this version on the group ends are not stored.
constexpr int kLastGroupEndsVersion = 4;
/// From this version on the fills and the scale are stored.
constexpr int kFillsVersion = 2;

constexpr std::size_t kPointImageBytes = 112;
constexpr std::size_t kGroupEndsBytes = 352;
constexpr std::size_t kGroupStateBytes = 24;

// Where the fields of a point sit in its stored image.
constexpr std::size_t kImageMark = 4;
constexpr std::size_t kImageX = 48;
constexpr std::size_t kImageY = 56;
constexpr std::size_t kImageSerial = 64;
constexpr std::size_t kImageFlags = 68;
constexpr std::size_t kImageState = 72;
constexpr std::size_t kImageOutline = 84;
constexpr std::size_t kImageGroup = 88;
constexpr std::size_t kImageArc = 96;
constexpr std::size_t kImageCorner = 104;
constexpr std::size_t kImageNumber = 108;

using PointImage = std::array<unsigned char, kPointImageBytes>;

[[noreturn]] void Damaged(const char* what)
{
    throw CArchiveException(CArchiveException::genericException, what);
}

template <class T> void Put(PointImage& image, std::size_t at, T value)
{
    std::memcpy(image.data() + at, &value, sizeof value);
}

template <class T> T Take(const PointImage& image, std::size_t at)
{
    T value{};
    std::memcpy(&value, image.data() + at, sizeof value);
    return value;
}

/// A point as the stored group ends hold it; the slots of its links and ring pointers stay zero.
PointImage ImageOf(const CDPoint& p)
{
    PointImage image{};
    Put<std::int32_t>(image, kImageMark, p.m_nMark);
    Put(image, kImageX, p.x);
    Put(image, kImageY, p.y);
    Put<std::int32_t>(image, kImageSerial, p.m_nSerial);
    Put<std::int32_t>(image, kImageFlags, p.m_nFlags);
    Put<std::int32_t>(image, kImageState, p.m_nState);
    Put<std::int32_t>(image, kImageOutline, p.m_nOutline);
    Put<std::int32_t>(image, kImageGroup, p.m_nGroup);
    Put(image, kImageArc, p.m_dArc);
    Put<std::int32_t>(image, kImageCorner, p.m_nCorner);
    Put<std::int32_t>(image, kImageNumber, p.m_nNumber);
    return image;
}

void WriteGroupEnds(CArchive& ar, const OIGroupEnds& ends)
{
    ar << ends.nOrder << std::int32_t{0};
    for (const CDPoint* p : {&ends.ptEntry, &ends.ptExit, &ends.ptLabel}) {
        const PointImage image = ImageOf(*p);
        ar.Write(image.data(), image.size());
    }
    ar << ends.dMaxWidth;
}

/// Only the order, the widest span and the positions are taken from the file; the rest of a live point stays.
void ReadGroupEnds(CArchive& ar, OIGroupEnds& ends)
{
    ends.nOrder = ar.ReadValue<std::int32_t>();
    ar.ReadValue<std::int32_t>();
    for (CDPoint* p : {&ends.ptEntry, &ends.ptExit, &ends.ptLabel}) {
        PointImage image{};
        ar.ReadExact(image.data(), image.size());
        p->x = Take<double>(image, kImageX);
        p->y = Take<double>(image, kImageY);
    }
    ends.dMaxWidth = ar.ReadValue<double>();
}

void WriteGroupState(CArchive& ar, const OIGroupState& s)
{
    ar << s.nStitchType << s.bBuilt << s.bExcluded << s.bAnalysed << s.bSelected << s.bTypeLocked;
}

void ReadGroupState(CArchive& ar, OIGroupState& s)
{
    ar >> s.nStitchType >> s.bBuilt >> s.bExcluded >> s.bAnalysed >> s.bSelected >> s.bTypeLocked;
}

std::size_t ReadIntCount(CArchive& ar, std::size_t minItemBytes)
{
    const auto count = ar.ReadValue<std::int32_t>();
    if (count < 0)
        Damaged("the stored outline processor has a negative count");
    ar.EnsureAvailable(static_cast<std::uint64_t>(count) * minItemBytes);
    return static_cast<std::size_t>(count);
}

} // namespace

void COutlineProcessor::Serialize(CArchive& ar)
{
    const int version = ArchiveVersionInForce();
    if (ar.IsStoring())
        StoreTo(ar, version);
    else
        LoadFrom(ar, version);
}

void COutlineProcessor::StoreTo(CArchive& ar, int version) const
{
    // The columns' junction copies stand beside the outline points they copy as twins; they belong to the columns
    // and are stored with them, so the outline set is stored without them and they are joined again on loading.
    std::unordered_set<const CDPoint*> ringPoints;
    m_Outline.ForEachPoint([&ringPoints](CDPoint* p) { ringPoints.insert(p); });
    struct SetAside {
        CDPoint* point;
        std::vector<CDPoint*> links;
        std::vector<CDPoint*> twins;
    };
    std::vector<SetAside> setAside;
    const auto foreign = [&](CDPoint* t) { return !ringPoints.contains(t); };
    m_Outline.ForEachPoint([&](CDPoint* p) {
        if (std::none_of(p->m_Twins.begin(), p->m_Twins.end(), foreign)
            && std::none_of(p->m_Links.begin(), p->m_Links.end(), foreign))
            return;
        setAside.push_back({p, p->m_Links, p->m_Twins});
        std::erase_if(p->m_Twins, foreign);
        // A link to a copy is stored as a link to the point it copies.
        for (CDPoint*& link : p->m_Links)
            if (foreign(link) && !link->m_Twins.empty() && ringPoints.contains(link->m_Twins.front()))
                link = link->m_Twins.front();
        std::erase_if(p->m_Links, foreign);
    });
    struct Restore {
        std::vector<SetAside>& points;
        ~Restore()
        {
            for (SetAside& kept : points) {
                kept.point->m_Links = std::move(kept.links);
                kept.point->m_Twins = std::move(kept.twins);
            }
        }
    } restore{setAside};

    ar.WriteCount(m_Junctions.size());
    for (const CCriticalPoint& junction : m_Junctions)
        const_cast<CCriticalPoint&>(junction).Serialize(ar);
    WritePointArray(ar, m_InsertedPoints);
    if (version <= kLastGroupEndsVersion) {
        ar.WriteCount(m_GroupEnds.size());
        for (const OIGroupEnds& ends : m_GroupEnds)
            WriteGroupEnds(ar, ends);
    }
    ar.WriteCount(m_GroupStates.size());
    for (const OIGroupState& state : m_GroupStates)
        WriteGroupState(ar, state);
    const_cast<COutlinePoints&>(m_Outline).Serialize(ar);
    if (version >= kFillsVersion) {
        ar << static_cast<std::int32_t>(m_Columns.size());
        for (const CColumnInterpreter& column : m_Columns)
            const_cast<CColumnInterpreter&>(column).Serialize(ar);
        ar << static_cast<std::int32_t>(m_ComplexFills.size());
        for (const CComplexFillInterpreter& fill : m_ComplexFills)
            const_cast<CComplexFillInterpreter&>(fill).Serialize(ar);
        ar << m_dScale;
    }
    ar << static_cast<std::int32_t>(m_bJunctionsOnly) << static_cast<std::int32_t>(m_nSourceKind);
}

void COutlineProcessor::LoadFrom(CArchive& ar, int version)
{
    ResetGroup(-1);
    m_Junctions.clear();
    m_InsertedPoints.clear();
    m_MarkedOutlines.clear();

    PointPool pool;
    std::vector<CCriticalPoint> junctions;
    std::vector<CDPoint*> inserted;
    std::vector<OIGroupState> states;
    {
        PointPoolScope scope(pool);
        junctions.resize(ar.ReadCount(2));
        for (CCriticalPoint& junction : junctions)
            junction.Serialize(ar);
        ReadPointArray(ar, inserted);
        if (version <= kLastGroupEndsVersion) {
            m_GroupEnds.resize(ar.ReadCount(kGroupEndsBytes));
            for (OIGroupEnds& ends : m_GroupEnds)
                ReadGroupEnds(ar, ends);
        }
        states.resize(ar.ReadCount(kGroupStateBytes));
        for (OIGroupState& state : states)
            ReadGroupState(ar, state);
        // The outline set checks every point the pool holds and takes them over.
        m_Outline.Serialize(ar);
    }

    std::unordered_set<const CDPoint*> known;
    m_Outline.ForEachPoint([&known](CDPoint* p) { known.insert(p); });
    const auto inSet = [&known](const CDPoint* p) { return p && known.contains(p); };
    for (const CDPoint* p : inserted)
        if (!inSet(p))
            Damaged("a stored inserted point lies outside the outline set");
    for (const CCriticalPoint& junction : junctions) {
        for (const CDPoint* p : junction.m_Points)
            if (!inSet(p))
                Damaged("a stored junction names a point outside the outline set");
        for (const CDPointPair& cut : junction.m_Cuts)
            if (!inSet(cut.first) || !inSet(cut.second))
                Damaged("a stored junction cut leaves the outline set");
    }
    const int groups = m_Outline.GetGroupCount();
    bool groupsOk = true;
    m_Outline.ForEachPoint([&](CDPoint* p) { groupsOk = groupsOk && p->m_nGroup < std::max(groups, 0); });
    if (!groupsOk)
        Damaged("a stored outline point names a group the outline set does not have");

    if (version >= kFillsVersion) {
        std::vector<CColumnInterpreter> columns(ReadIntCount(ar, 4));
        for (CColumnInterpreter& column : columns)
            column.Serialize(ar);
        for (const CColumnInterpreter& column : columns)
            for (const ColumnLink& link : column.m_aLinks)
                if (link.neighbour >= static_cast<int>(columns.size()))
                    Damaged("a stored column links a column that is not there");
        for (CColumnInterpreter& column : columns)
            for (CDPoint* copy : column.m_aJunctionCopies) {
                if (copy->m_Twins.empty() || !known.contains(copy->m_Twins.front()))
                    continue;
                CDPoint* source = copy->m_Twins.front();
                source->m_Twins.push_back(copy);
                for (CDPoint* linked : copy->m_Links)
                    if (known.contains(linked))
                        std::replace(linked->m_Links.begin(), linked->m_Links.end(), source, copy);
            }
        m_Columns = std::move(columns);
        std::vector<CComplexFillInterpreter> fills(ReadIntCount(ar, 4));
        for (CComplexFillInterpreter& fill : fills)
            fill.Serialize(ar);
        m_ComplexFills = std::move(fills);
        m_dScale = ar.ReadValue<double>();
    }
    m_bJunctionsOnly = ar.ReadValue<std::int32_t>();
    m_nSourceKind = ar.ReadValue<std::int32_t>();

    m_Junctions = std::move(junctions);
    m_InsertedPoints = std::move(inserted);
    m_GroupStates = std::move(states);
    for (CCriticalPoint& junction : m_Junctions)
        junction.m_pOwner = &m_Junctions;
}

} // namespace corvantia::interpreter
