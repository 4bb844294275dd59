/*
 * Implements an outline point that carries its position, its place in an outline, links to other
 * points and a list of twins. A new link is passed on to the twins, and links can be removed from
 * them in the same way. Links and twins are plain pointers that the point does not own, and
 * copying a point never takes them along.
 */
#include "interpreter/outline/DPoint.h"

#include "interpreter/outline/PointArchive.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {

const CRuntimeClass CDPoint::classRecord{"CDPoint", 1, &CreateInstance<CDPoint>, &CObject::classRecord};

CDPoint::CDPoint()
{
    Init();
}

CDPoint::CDPoint(double px, double py) : CDPoint()
{
    x = px;
    y = py;
}

CDPoint::CDPoint(const CDPoint& other) : CObject(other)
{
    Copy(other);
    m_nMark = other.m_nMark;
}

CDPoint& CDPoint::operator=(const CDPoint& other)
{
    // Without this check, assigning a point to itself would clear its links and twins.
    if (this == &other)
        return *this;
    Copy(other);
    m_nMark = other.m_nMark;
    m_Links.clear();
    m_Twins.clear();
    return *this;
}

CDPoint::~CDPoint() = default;

void CDPoint::Init()
{
    m_nMark = 0;
    m_Links.clear();
    x = 0.0;
    y = 0.0;
    m_nSerial = -1;
    m_nFlags = -1;
    m_nState = 0;
    m_pNext = nullptr;
    m_pPrev = nullptr;
    m_nOutline = -1;
    m_nGroup = -1;
    m_dArc = -1.0;
    m_nCorner = kCorner;
    m_nNumber = -1;
    m_nSegment = -1;
    m_fSegmentPos = -1.0f;
}

// Leaves out mark, links and twins; the copy constructor and assignment add the mark themselves.
// The neighbour pointers are copied as they are, so the copy points at the original's neighbours
// while they still point at the original.
void CDPoint::Copy(const CDPoint& other)
{
    x = other.x;
    y = other.y;
    m_nSerial = other.m_nSerial;
    m_nFlags = other.m_nFlags;
    m_nState = other.m_nState;
    m_pNext = other.m_pNext;
    m_pPrev = other.m_pPrev;
    m_nOutline = other.m_nOutline;
    m_nGroup = other.m_nGroup;
    m_dArc = other.m_dArc;
    m_nCorner = other.m_nCorner;
    m_nNumber = other.m_nNumber;
    m_nSegment = other.m_nSegment;
    m_fSegmentPos = other.m_fSegmentPos;
}

void CDPoint::SetFixed(int fx, int fy)
{
    // The integer part is the signed upper half, the fraction the unsigned lower half.
    const auto fixed = [](int v) {
        // 0x00018000 gives 1 + 0.5 = 1.5, and 0xFFFF8000 gives -1 + 0.5 = -0.5, because the
        // fraction is always added upwards.
        const auto bits = static_cast<unsigned>(v);
        return static_cast<double>(static_cast<short>(bits >> 16)) + static_cast<double>(bits & 0xFFFFu) / 65536.0;
    };
    x = fixed(fx);
    y = fixed(fy);
    m_nState = kStopState;
}

bool CDPoint::HasLinkAt(const CDPoint& position) const
{
    return std::any_of(
        m_Links.begin(), m_Links.end(), [&](const CDPoint* link) { return link->IsSamePosition(position); });
}

// Refuses a link to itself and, on request, a second link to the same position, even if it is a
// different point. The check covers this point's own links; twins get the link unchecked. The link
// runs one way, as p is not changed.
bool CDPoint::AddLink(CDPoint* p, bool checkDuplicates)
{
    if (p == this)
        return false;
    if (checkDuplicates && HasLinkAt(*p))
        return false;
    m_Links.push_back(p);
    for (CDPoint* twin : m_Twins)
        twin->m_Links.push_back(p);
    return true;
}

// Adds the other point and its twins to this point's list and to the lists of this point's twins,
// skipping duplicates and the owner itself. If this point has twin B and the other point C has
// twin D, this list becomes B, C, D, and B gains C and D.
void CDPoint::AddTwins(CDPoint* other)
{
    std::vector<CDPoint*> joining{other};
    joining.insert(joining.end(), other->m_Twins.begin(), other->m_Twins.end());
    const auto addTo = [](CDPoint* owner, CDPoint* point) {
        if (point != owner && std::find(owner->m_Twins.begin(), owner->m_Twins.end(), point) == owner->m_Twins.end())
            owner->m_Twins.push_back(point);
    };
    for (CDPoint* point : joining) {
        addTo(this, point);
        // The list may grow while it is walked: index, not iterator.
        for (std::size_t i = 0; i < m_Twins.size(); ++i)
            addTo(m_Twins[i], point);
    }
}

bool CDPoint::RemoveLinksAt(const CDPoint* p, bool recursive)
{
    bool removed = false;
    // Walking backwards keeps the indices still to be visited valid after an erase. Without
    // recursion, the most recently added match is the only one removed.
    for (std::size_t i = m_Links.size(); i-- > 0;) {
        if (!m_Links[i]->IsSamePosition(*p))
            continue;
        m_Links.erase(m_Links.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        if (!recursive)
            return true;
    }
    // Twins may list each other, so they are called without recursion; otherwise the calls would
    // never end. The answer tells only about this point's own links.
    if (recursive)
        for (CDPoint* twin : m_Twins)
            twin->RemoveLinksAt(p, false);
    return removed;
}

void CDPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WritePointFields(ar, *this);
    else
        ReadPointFields(ar, *this);
}

double Distance(const CDPoint& a, const CDPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace corvantia::interpreter
