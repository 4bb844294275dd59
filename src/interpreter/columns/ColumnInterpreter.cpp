/*
 * Fills, moves, frees and archives a column piece. AddPoint extends the ring, makes the junction
 * copies and widens the bounds; RemoveJunctionCopies and FreeOwned take these down again. Only a
 * column of given rails deletes its ring points, so that flag has to travel with the ring on a
 * move or a load. Loading reads the ring, copies, rail indexes and positions into locals, checks
 * them against each other and only then replaces the column's own.
 */
#include "interpreter/columns/ColumnInterpreter.h"

#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace corvantia::interpreter {

namespace {

/// Archive versions that change the column's layout: the link block is stored up to the first, and the
/// direction-line positions and rail lists from the second.
constexpr int kLastVersionWithLinks = 4;
// Versions 3 and 4 hold both the links and the positions, so the two limits are tested separately.
constexpr int kFirstVersionWithPositions = 3;

// Inverted on purpose: the first point added lies inside neither limit and so sets all four sides.
constexpr IntRect kEmptyBounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

/// A link record's point images: the fixed-size form of a point without its links, twins and ring pointers.
constexpr std::size_t kPointImageBytes = 112;
// Two 4-byte integers, two point images of 112 bytes and two more integers: 8 + 224 + 8.
constexpr std::size_t kLinkRecordBytes = 240;

// Copying bytes avoids any alignment demand on the image. The caller must keep offset plus value
// size within the image.
template <class T> void Put(unsigned char* image, std::size_t offset, T value)
{
    std::memcpy(image + offset, &value, sizeof value);
}

template <class T> T Get(const unsigned char* image, std::size_t offset)
{
    T value{};
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

void WritePointImage(CArchive& ar, const CDPoint& p)
{
    // Starts zeroed because the fields leave gaps, at bytes 0 to 47, 76 to 83 and 92 to 95, which
    // would otherwise store stray memory. The offsets must match those in ReadPointImage.
    unsigned char image[kPointImageBytes] = {};
    Put(image, 48, p.x);
    Put(image, 56, p.y);
    Put<std::int32_t>(image, 64, p.m_nSerial);
    Put<std::int32_t>(image, 68, p.m_nFlags);
    Put<std::int32_t>(image, 72, p.m_nState);
    Put<std::int32_t>(image, 84, p.m_nOutline);
    Put<std::int32_t>(image, 88, p.m_nGroup);
    Put(image, 96, p.m_dArc);
    Put<std::int32_t>(image, 104, p.m_nCorner);
    Put<std::int32_t>(image, 108, p.m_nNumber);
    ar.Write(image, sizeof image);
}

void ReadPointImage(CArchive& ar, CDPoint& p)
{
    unsigned char image[kPointImageBytes];
    ar.ReadExact(image, sizeof image);
    p.x = Get<double>(image, 48);
    p.y = Get<double>(image, 56);
    p.m_nSerial = Get<std::int32_t>(image, 64);
    p.m_nFlags = Get<std::int32_t>(image, 68);
    p.m_nState = Get<std::int32_t>(image, 72);
    p.m_nOutline = Get<std::int32_t>(image, 84);
    p.m_nGroup = Get<std::int32_t>(image, 88);
    p.m_dArc = Get<double>(image, 96);
    p.m_nCorner = Get<std::int32_t>(image, 104);
    p.m_nNumber = Get<std::int32_t>(image, 108);
}

void WriteLinks(CArchive& ar, const std::vector<ColumnLink>& links)
{
    ar.WriteCount(links.size());
    for (const ColumnLink& link : links) {
        ar << static_cast<std::int32_t>(link.neighbour) << std::int32_t{0};
        WritePointImage(ar, link.first);
        WritePointImage(ar, link.second);
        ar << static_cast<std::int32_t>(link.reserved) << static_cast<std::int32_t>(link.flag);
    }
}

void ReadLinks(CArchive& ar, std::vector<ColumnLink>& links)
{
    links.resize(ar.ReadCount(kLinkRecordBytes));
    for (ColumnLink& link : links) {
        link.neighbour = ar.ReadValue<std::int32_t>();
        // The writer puts a zero here; it is read only to stay in step with the record.
        ar.ReadValue<std::int32_t>();
        ReadPointImage(ar, link.first);
        ReadPointImage(ar, link.second);
        link.reserved = ar.ReadValue<std::int32_t>();
        link.flag = ar.ReadValue<std::int32_t>();
    }
}

void WriteSampleList(CArchive& ar, const std::vector<CDPoint>& list)
{
    ar.WriteCount(list.size());
    for (const CDPoint& p : list)
        WritePointFields(ar, p);
}

/// Reads a stored rail and drops it: rails are always sampled again from the ring.
void SkipSampleList(CArchive& ar)
{
    const std::size_t count = ar.ReadCount(8);
    for (std::size_t i = 0; i < count; ++i) {
        CDPoint p;
        ReadPointFields(ar, p);
    }
}

void WriteDoubles(CArchive& ar, const std::vector<double>& values)
{
    ar.WriteCount(values.size());
    for (const double v : values)
        ar << v;
}

std::vector<double> ReadDoubles(CArchive& ar)
{
    std::vector<double> values(ar.ReadCount(sizeof(double)));
    for (double& v : values)
        v = ar.ReadValue<double>();
    return values;
}

} // namespace

const CRuntimeClass CColumnInterpreter::classRecord{
    "CColumnInterpreter", 1, &CreateInstance<CColumnInterpreter>, &CObject::classRecord};

CColumnInterpreter::CColumnInterpreter() : m_rcBounds(kEmptyBounds)
{
}

CColumnInterpreter::~CColumnInterpreter()
{
    FreeOwned();
}

// The member initialisers have already left the lists empty and the flags clear, so the FreeOwned
// inside the assignment finds nothing to release.
CColumnInterpreter::CColumnInterpreter(CColumnInterpreter&& other) noexcept
{
    *this = std::move(other);
}

CColumnInterpreter& CColumnInterpreter::operator=(CColumnInterpreter&& other) noexcept
{
    if (this == &other)
        return *this;
    FreeOwned();
    m_nOutputMode = other.m_nOutputMode;
    m_aPoints = std::move(other.m_aPoints);
    m_aJunctionCopies = std::move(other.m_aJunctionCopies);
    m_aRailA = std::move(other.m_aRailA);
    m_aRailB = std::move(other.m_aRailB);
    m_aDirectionLines = std::move(other.m_aDirectionLines);
    m_aLinks = std::move(other.m_aLinks);
    m_rcBounds = other.m_rcBounds;
    m_nRailAStart = other.m_nRailAStart;
    m_nRailAEnd = other.m_nRailAEnd;
    m_nRailAStep = other.m_nRailAStep;
    m_nRailBStart = other.m_nRailBStart;
    m_nRailBEnd = other.m_nRailBEnd;
    m_nRailBStep = other.m_nRailBStep;
    m_bClockwise = other.m_bClockwise;
    m_pEntry = other.m_pEntry;
    m_pEntryA = other.m_pEntryA;
    m_pEntryB = other.m_pEntryB;
    m_bLinked = other.m_bLinked;
    m_bVisited = other.m_bVisited;
    m_bSkip = other.m_bSkip;
    m_nFrom = other.m_nFrom;
    m_ptLast = other.m_ptLast;
    m_dWidth = other.m_dWidth;
    m_bGivenRails = other.m_bGivenRails;
    m_bInterpreted = other.m_bInterpreted;
    m_bDragEnds = other.m_bDragEnds;
    m_bKeepRails = other.m_bKeepRails;
    m_aPosA = std::move(other.m_aPosA);
    m_aPosB = std::move(other.m_aPosB);
    m_aSelected = std::move(other.m_aSelected);
    // A moved-from vector is only promised to be valid, not empty. Clearing both lists and the
    // flag keeps the source's destructor from deleting points that now belong here.
    other.m_aPoints.clear();
    other.m_aJunctionCopies.clear();
    other.m_bGivenRails = 0;
    return *this;
}

// The copies go first, because unlinking them reaches into the twin lists of other points, which
// may be the very ring points deleted next.
void CColumnInterpreter::FreeOwned()
{
    RemoveJunctionCopies();
    if (m_bGivenRails) {
        for (CDPoint* p : m_aPoints)
            delete p;
        m_aPoints.clear();
    }
}

void CColumnInterpreter::AddPoint(CDPoint* point)
{
    if (point->m_nOutline <= -2 && !point->m_Twins.empty())
        point = point->m_Twins.front();
    if (point->m_nState > kJunctionState)
        m_aJunctionCopies.push_back(new CDPoint(*point));
    m_aPoints.push_back(point);
    if (point->x < m_rcBounds.left)
        m_rcBounds.left = FloorToInt(point->x);
    if (point->x > m_rcBounds.right)
        m_rcBounds.right = CeilToInt(point->x);
    if (point->y < m_rcBounds.top)
        m_rcBounds.top = FloorToInt(point->y);
    if (point->y > m_rcBounds.bottom)
        m_rcBounds.bottom = CeilToInt(point->y);
}

void CColumnInterpreter::RemoveJunctionCopies()
{
    RedirectJunctionLinks();
    // All copies are unlinked before any is deleted, since a twin may itself be a copy in this
    // list. Skipping the copy itself keeps its own list from changing while it is being walked.
    for (CDPoint* copy : m_aJunctionCopies)
        for (CDPoint* twin : copy->m_Twins)
            if (twin != copy)
                std::erase(twin->m_Twins, copy);
    // A ring slot that still names a copy falls back to the point the copy stands for.
    for (CDPoint* copy : m_aJunctionCopies) {
        // A copy without twins has nothing to fall back to; its slot becomes null and is dropped
        // from the ring at the end.
        CDPoint* source = copy->m_Twins.empty() ? nullptr : copy->m_Twins.front();
        for (CDPoint*& slot : m_aPoints)
            if (slot == copy && !m_bGivenRails)
                slot = source;
        delete copy;
    }
    m_aJunctionCopies.clear();
    std::erase(m_aPoints, nullptr);
}

// The storing half fixes the order of the fields, and the loading half has to read them in exactly
// that order and under the same version tests.
void CColumnInterpreter::Serialize(CArchive& ar)
{
    const int version = ArchiveVersionInForce();
    if (ar.IsStoring()) {
        if (version <= kLastVersionWithLinks)
            WriteLinks(ar, m_aLinks);
        WritePointArray(ar, m_aJunctionCopies);
        WritePointArray(ar, m_aPoints);
        WritePointFields(ar, m_ptLast);
        ar << static_cast<std::int32_t>(m_nRailAStart) << static_cast<std::int32_t>(m_nRailAEnd)
           << static_cast<std::int32_t>(m_nRailAStep);
        ar << static_cast<std::int32_t>(m_nRailBStart) << static_cast<std::int32_t>(m_nRailBEnd)
           << static_cast<std::int32_t>(m_nRailBStep);
        ar << static_cast<std::int32_t>(m_bSkip) << static_cast<std::int32_t>(m_bClockwise)
           << static_cast<std::int32_t>(m_bGivenRails) << static_cast<std::int32_t>(m_bLinked)
           << static_cast<std::int32_t>(m_bVisited);
        ar << m_dWidth;
        ar << m_rcBounds.left << m_rcBounds.top << m_rcBounds.right << m_rcBounds.bottom;
        ar << static_cast<std::int32_t>(m_nFrom);
        if (version < kFirstVersionWithPositions)
            return;
        WriteDoubles(ar, m_aPosA);
        WriteDoubles(ar, m_aPosB);
        if (m_bKeepRails) {
            WriteSampleList(ar, m_aRailA);
            WriteSampleList(ar, m_aRailB);
        } else {
            // Two zero counts hold the place of the rail lists, so the layout is the same whether
            // or not the samples are kept.
            ar.WriteCount(0);
            ar.WriteCount(0);
        }
        return;
    }

    // Points first met here go to a pool of the column's own; only the copies, and the ring of given rails, may
    // be new. Any other new point has no owner and marks the archive as damaged.
    PointPool pool;
    PointPoolScope scope(pool);
    if (version <= kLastVersionWithLinks)
        ReadLinks(ar, m_aLinks);
    std::vector<CDPoint*> copies;
    std::vector<CDPoint*> ring;
    ReadPointArray(ar, copies);
    ReadPointArray(ar, ring);
    ReadPointFields(ar, m_ptLast);
    // A braced list is evaluated from left to right, so the three reads happen in stored order:
    // start, end, step.
    const int railA[3] = {ar.ReadValue<std::int32_t>(), ar.ReadValue<std::int32_t>(), ar.ReadValue<std::int32_t>()};
    const int railB[3] = {ar.ReadValue<std::int32_t>(), ar.ReadValue<std::int32_t>(), ar.ReadValue<std::int32_t>()};
    const int skip = ar.ReadValue<std::int32_t>();
    const int clockwise = ar.ReadValue<std::int32_t>();
    const int givenRails = ar.ReadValue<std::int32_t>();
    const int linked = ar.ReadValue<std::int32_t>();
    const int visited = ar.ReadValue<std::int32_t>();
    const double width = ar.ReadValue<double>();
    IntRect bounds;
    ar >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom;
    const int from = ar.ReadValue<std::int32_t>();
    std::vector<double> posA, posB;
    if (version >= kFirstVersionWithPositions) {
        posA = ReadDoubles(ar);
        posB = ReadDoubles(ar);
        SkipSampleList(ar);
        SkipSampleList(ar);
    }

    // Each copy must be present, new to this column and listed once; a copy listed twice would be
    // deleted twice later.
    std::unordered_set<const CDPoint*> claimed;
    for (const CDPoint* copy : copies)
        if (!copy || !pool.Holds(copy) || !claimed.insert(copy).second)
            throw CArchiveException(CArchiveException::badClass, "a column's junction copy is not its own");
    for (const CDPoint* p : ring) {
        if (!p)
            throw CArchiveException(CArchiveException::badClass, "a column's ring has a gap");
        // A column of given rails owns its whole ring and frees it; it may not name a point of the outline set.
        if (givenRails && !pool.Holds(p))
            throw CArchiveException(CArchiveException::badClass, "a column of given rails names an outline point");
        if (pool.Holds(p) && (givenRails || claimed.contains(p)))
            claimed.insert(p);
    }
    // Each new point must have been claimed as a copy or as part of a given ring. With 2 copies
    // and 3 further new points in the ring, the pool holds 5: given rails claim all 5 and pass,
    // while an ordinary column claims 2 and is refused.
    if (claimed.size() != pool.Size())
        throw CArchiveException(CArchiveException::badClass, "a column's ring names points no outline set holds");
    // An index is -1 or inside the ring, and the step is 1 or -1 unless the rail has no start. In
    // a ring of 8 points, 7, 2, -1 fits, 8, 2, -1 does not, and -1, -1, 0 is accepted as a rail
    // not found.
    const auto railFits = [&](const int(&rail)[3]) {
        const int n = static_cast<int>(ring.size());
        const auto index = [&](int i) { return i == -1 || (i >= 0 && i < n); };
        return index(rail[0]) && index(rail[1]) && (rail[2] == 1 || rail[2] == -1 || rail[0] < 0);
    };
    if (!railFits(railA) || !railFits(railB))
        throw CArchiveException(CArchiveException::badClass, "a column's rails lie outside its ring");
    if (posA.size() != posB.size())
        throw CArchiveException(CArchiveException::badClass, "a column's direction lines are unpaired");

    // The last check that can refuse the data lies above. The old points must be freed before
    // m_bGivenRails is overwritten below, because the old flag decides whether the old ring is
    // deleted along with its copies.
    FreeOwned();
    pool.ReleaseAll();
    m_aJunctionCopies = std::move(copies);
    m_aPoints = std::move(ring);
    m_nRailAStart = railA[0];
    m_nRailAEnd = railA[1];
    m_nRailAStep = railA[2];
    m_nRailBStart = railB[0];
    m_nRailBEnd = railB[1];
    m_nRailBStep = railB[2];
    m_bSkip = skip;
    m_bClockwise = clockwise;
    m_bGivenRails = givenRails;
    m_bLinked = linked;
    m_bVisited = visited;
    m_dWidth = width;
    m_rcBounds = bounds;
    m_nFrom = from;
    m_aPosA = std::move(posA);
    m_aPosB = std::move(posB);
    // The samples belonged to the former ring. With the lists empty and the flag cleared, the next
    // drawing or hit test has the column interpreted again before it uses the rails.
    m_aRailA.clear();
    m_aRailB.clear();
    m_aDirectionLines.clear();
    m_bInterpreted = 0;
}

} // namespace corvantia::interpreter
