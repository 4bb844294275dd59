#pragma once

#include "platform/serial/Object.h"

#include <vector>

namespace corvantia::interpreter {

/// The point of every outline the interpreters analyse, in TrueType points (1/72 inch, y up), with the links that
/// triangulation, region tracing and cutting lay between points, its place in its outline ring, and the marks that
/// the analysis writes while it works. The outline set owns its points; links, twins and ring pointers only look.
class CDPoint : public CObject {
public:
    /// `m_nState` of a point that link walks pass through.
    static constexpr int kNormalState = -1;
    /// `m_nState` of a point that stops link walks.
    static constexpr int kStopState = 0;

    /// `m_nCorner` codes.
    static constexpr int kCorner = -1;
    static constexpr int kSmooth = -2;
    static constexpr int kTraced = -3;
    static constexpr int kInserted = 0;
    static constexpr int kCurveHandle = -4;

    /// `m_nSegment` of the point where an open curve segment starts.
    static constexpr int kSegmentStart = -2;

    CDPoint();
    CDPoint(double px, double py);
    /// Copies everything but the links and twins, which start empty.
    CDPoint(const CDPoint& other);
    /// As the copy: the links and twins of the target are emptied, never copied.
    CDPoint& operator=(const CDPoint& other);
    ~CDPoint() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Every member back to its default; the twins stay.
    void Init();
    /// Copies every member but the work mark, the links and the twins.
    void Copy(const CDPoint& other);

    bool IsSamePosition(const CDPoint& other) const { return x == other.x && y == other.y; }
    bool IsOtherPosition(const CDPoint& other) const { return !IsSamePosition(other); }

    /// Sets the position from two 16.16 fixed-point values and marks the point as one that stops link walks.
    void SetFixed(int fx, int fy);

    /// Appends p to the links of this point and of its twins. False for this point itself and, with the check,
    /// when a link at p's position is already there.
    bool AddLink(CDPoint* p, bool checkDuplicates);
    /// Joins other and its twins to the twins of this point and of this point's twins; other's own list stays.
    void AddTwins(CDPoint* other);
    /// Drops links at p's position, from the last; without `recursive` only the first found, with it all, and
    /// then the first found on every twin. True when something was dropped here.
    bool RemoveLinksAt(const CDPoint* p, bool recursive);
    bool HasLinkAt(const CDPoint& position) const;

    int m_nMark = 0;
    std::vector<CDPoint*> m_Links;
    std::vector<CDPoint*> m_Twins;
    double x = 0.0;
    double y = 0.0;
    int m_nSerial = -1;
    int m_nFlags = -1;
    int m_nState = 0;
    CDPoint* m_pNext = nullptr;
    CDPoint* m_pPrev = nullptr;
    int m_nOutline = -1;
    int m_nGroup = -1;
    double m_dArc = -1.0;
    int m_nCorner = kCorner;
    int m_nNumber = -1;
    int m_nSegment = -1;
    float m_fSegmentPos = -1.0f;
};

/// Euclidean distance of two positions.
double Distance(const CDPoint& a, const CDPoint& b);

} // namespace corvantia::interpreter
