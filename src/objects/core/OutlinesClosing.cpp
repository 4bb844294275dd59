#include "objects/core/Outlines.h"

#include "geometry/points/PointKinds.h"

namespace corvantia {

namespace {

/// Bits of the closing flags that the explicit form records and the implicit form reads back.
constexpr int kClosingAppended = 0x01;
constexpr int kFirstWasSmooth = 0x02;
constexpr int kSecondWasSmooth = 0x04;

/// Modes of `SplitAtPoint`: 1 and 3 make the closing explicit; 2 and 4 undo that and keep the removed
/// points, 0 is the plain implicit form of old data.
constexpr int kExplicitMode = 1;
constexpr int kExplicitWithAttachments = 3;
constexpr int kKeepRemoved = 2;
constexpr int kKeepRemovedWithAttachments = 4;

/// First and last points closer than this are one.
constexpr double kCloseTolerance = 0.2;
/// Handles closer to a straight line than this make a smooth node.
constexpr double kSmoothAngleDegrees = 1.0;

bool IsExplicit(int mode)
{
    return mode == kExplicitMode || mode == kExplicitWithAttachments;
}

bool KeepsRemoved(int mode)
{
    return mode == kKeepRemoved || mode == kKeepRemovedWithAttachments;
}

bool EndsOnFirst(const DigitizePointList& list)
{
    return list.size() >= 2 && list.back()->GetPoint() == list.front()->GetPoint();
}

bool EndsNearFirst(const DigitizePointList& list)
{
    return list.back()->GetPoint().Distance(list.front()->GetPoint()) < kCloseTolerance;
}

} // namespace

int COutlines::SplitAtPoint(DigitizePointList* list, DigitizePointList* second, int mode, int* flags)
{
    if (!list)
        return 0;
    int none = 0;
    int& marks = flags ? *flags : none;
    if (IsExplicit(mode)) {
        marks = 0;
        if (!IsClosed())
            return 1;
        if (second)
            CloseExplicitly(*list, *second, marks);
        else
            CloseExplicitly(*list, marks);
        return 1;
    }
    // Undoing an explicit closing removes only the point that it appended: a list that merely ends where
    // it starts keeps its last point.
    if (KeepsRemoved(mode) && !(marks & kClosingAppended))
        return 1;
    if (second) {
        if (marks & kFirstWasSmooth && !list->empty())
            list->front()->SetType(PointKind::SmoothBezier);
        if (marks & kSecondWasSmooth && !second->empty())
            second->front()->SetType(PointKind::SmoothBezier);
    } else if (!list->empty()) {
        DigitizePoint* first = list->front();
        if (first->GetType() == PointKind::OutlineStart)
            first->SetType(PointKind::CuspBezier);
        if (marks & kFirstWasSmooth)
            first->SetType(PointKind::SmoothBezier);
    }
    if (m_nDigitizingState == 0 && mode == 0)
        SetDigitizingMode(1, 0.0, 0);
    return second ? CloseImplicitly(*list, *second, mode) : CloseImplicitly(*list, mode);
}

DigitizePoint* COutlines::AppendClosingCopy(DigitizePointList& list)
{
    DigitizePoint* first = list.front();
    auto copy = std::make_unique<DigitizePoint>(*first);
    copy->SetId(0);
    copy->SetType(PointKind::Corner);
    DigitizePoint* appended = list.Append(std::move(copy));
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    if (FindAttachedAtPoint(first, &in, &out) && (in || out)) {
        const DigitizePoint inCopy = in ? *in : *first;
        const DigitizePoint outCopy = out ? *out : *first;
        AttachAtPoint(appended, in ? &inCopy : nullptr, out ? &outCopy : nullptr);
    }
    if (first->GetType() == PointKind::SmoothBezier)
        first->SetType(PointKind::Corner);
    return appended;
}

void COutlines::CloseExplicitly(DigitizePointList& first, DigitizePointList& second, int& marks)
{
    if (first.size() < 2 || (EndsOnFirst(first) && EndsOnFirst(second)))
        return;
    marks |= kClosingAppended;
    if (first.front()->GetType() == PointKind::SmoothBezier)
        marks |= kFirstWasSmooth;
    if (!second.empty() && second.front()->GetType() == PointKind::SmoothBezier)
        marks |= kSecondWasSmooth;
    AppendClosingCopy(first);
    if (!second.empty())
        AppendClosingCopy(second);
}

void COutlines::CloseExplicitly(DigitizePointList& list, int& marks)
{
    if (list.size() < 2 || list.back()->GetPoint() == list.front()->GetPoint())
        return;
    marks |= kClosingAppended;
    if (list.front()->GetType() == PointKind::SmoothBezier)
        marks |= kFirstWasSmooth;
    AppendClosingCopy(list);
}

std::unique_ptr<DigitizePoint> COutlines::TakeClosingPoint(DigitizePointList& list)
{
    // The first point takes the closing point's incoming handle and keeps its own outgoing one.
    DigitizePoint* first = list.front();
    DigitizePoint* last = list.back();
    DigitizePoint* lastIn = nullptr;
    DigitizePoint* lastOut = nullptr;
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* firstOut = nullptr;
    FindAttachedAtPoint(last, &lastIn, &lastOut);
    if (lastIn || lastOut) {
        FindAttachedAtPoint(first, &firstIn, &firstOut);
        const DigitizePoint* in = lastIn ? lastIn : firstIn;
        const DigitizePoint* out = firstOut ? firstOut : lastOut;
        const DigitizePoint inCopy = in ? *in : *first;
        const DigitizePoint outCopy = out ? *out : *first;
        AttachAtPoint(first, in ? &inCopy : nullptr, out ? &outCopy : nullptr);
        AttachAtPoint(last, nullptr, nullptr);
    }
    return list.RemoveBack();
}

void COutlines::DisposeClosingPoint(std::unique_ptr<DigitizePoint> point, int mode)
{
    // A point removed while an archive is written may still be referred to by it.
    if (KeepsRemoved(mode))
        m_paddingPoints.push_back(std::move(point));
}

int COutlines::CloseImplicitly(DigitizePointList& first, DigitizePointList& second, int mode)
{
    if (first.size() <= 2 || second.size() <= 2)
        return 0;
    if (!EndsNearFirst(first) || !EndsNearFirst(second))
        return 0;
    for (DigitizePointList* list : {&first, &second})
        DisposeClosingPoint(TakeClosingPoint(*list), mode);
    m_bClosed = 1;
    return 1;
}

int COutlines::CloseImplicitly(DigitizePointList& list, int mode)
{
    if (list.size() <= 2)
        return 0;
    if (!EndsNearFirst(list))
        return 0;
    std::unique_ptr<DigitizePoint> removed = TakeClosingPoint(list);
    DigitizePoint* first = list.front();
    const int kind = first->GetType();
    if (kind == PointKind::OutlineStart
        || (removed->GetType() == PointKind::SmoothBezier
            && (kind == PointKind::Corner || kind == PointKind::CuspBezier)))
        first->SetType(PointKind::CuspBezier);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    if (FindAttachedAtPoint(first, &in, &out) && in && out) {
        const Vector2 arriving(first->GetPoint() - in->GetPoint());
        const Vector2 leaving(out->GetPoint() - first->GetPoint());
        if (arriving.AngleDegrees(leaving) < kSmoothAngleDegrees)
            first->SetType(PointKind::SmoothBezier);
    }
    DisposeClosingPoint(std::move(removed), mode);
    m_bClosed = 1;
    return 1;
}

} // namespace corvantia
