#include "fillengine/regions/scan/ScanOutlines.h"

#include <algorithm>

namespace corvantia {

namespace {

bool HasWidth(const ValuesStruct& v)
{
    return v.Left->CurrentX != v.Right->CurrentX;
}

bool AllOutlineEdges(const ValuesStruct& a, const ValuesStruct& b)
{
    return !a.Left->IsCut() && !a.Right->IsCut() && !b.Left->IsCut() && !b.Right->IsCut();
}

bool TouchesCutPoint(const ValuesStruct& v)
{
    return v.Left->IsCutPoint() || v.Right->IsCutPoint();
}

} // namespace

CScanRegion* CScanOutlines::NewRegion()
{
    return m_regions.emplace_back(std::make_unique<CScanRegion>()).get();
}

bool CScanOutlines::LinkRegions(ValuesStruct& old, ValuesStruct& fresh)
{
    if (!fresh.Region)
        fresh.Region = NewRegion();
    if (!old.Region || !HasWidth(old) || !HasWidth(fresh))
        return false;
    old.Region->Successors.push_back(fresh.Region);
    fresh.Region->Predecessors.push_back(old.Region);
    return true;
}

bool CScanOutlines::SharesLeftPoint(const ValuesStruct& old, const ValuesStruct& fresh, bool linked) const
{
    // A region that simply goes on from the one below along an unchanged left side does not repeat the shared
    // point. Without a link the region below is closed here and needs the point itself.
    return linked && fresh.Left == old.Left && old.Region->Successors.size() <= 1
        && fresh.Region->Predecessors.size() < 2;
}

void CScanOutlines::MatchIntervals(Intervals& old, Intervals& fresh, bool secondPass)
{
    // Where only a stretch of intervals changed, the old ones carry their regions already and the new ones
    // those of the old ones they repeat. The match starts at the stretch, and once past it with the old and the
    // new interval the same it would only go on pairing like with like: it stops there.
    const bool windowed = m_matchWindowed && !secondPass;
    if (!windowed && !secondPass && std::any_of(fresh.begin(), fresh.end(), TouchesCutPoint)) {
        MatchThroughCutPoints(old, fresh);
        return;
    }
    if (!windowed)
        for (std::size_t i = 0; i < old.size(); ++i)
            old[i].Region = i < m_intervalRegions.size() ? m_intervalRegions[i] : nullptr;

    const std::size_t from = windowed ? m_changedFrom : 0;
    const std::size_t oldEnd = windowed ? m_oldChangedEnd : old.size();
    const std::size_t freshEnd = windowed ? m_freshChangedEnd : fresh.size();
    std::size_t k = from;
    std::size_t j = from;
    std::size_t regionless = freshEnd; // new intervals from here on hold an old region until the match meets them
    bool oldMet = false; // old[k] has met a new interval that it goes on into
    bool caughtUp = false;
    while (k < old.size() && j < fresh.size()) {
        if (k >= oldEnd && j >= freshEnd && k - oldEnd == j - freshEnd && !oldMet) {
            caughtUp = true;
            break;
        }
        if (j >= regionless) {
            fresh[j].Region = nullptr;
            regionless = j + 1;
        }
        ValuesStruct& o = old[k];
        ValuesStruct& n = fresh[j];
        // An interval that goes on between the same edges is matched by them alone; any other needs their x.
        if (o.Left != n.Left || o.Right != n.Right) {
            Settle(*o.Left);
            Settle(*o.Right);
            Settle(*n.Left);
            Settle(*n.Right);
        }
        if (o.Left->CurrentX == n.Left->CurrentX && o.Right->CurrentX == n.Right->CurrentX) {
            if (HasWidth(o) || AllOutlineEdges(o, n)) {
                if (n.Left != o.Left)
                    AppendLeftPoint({n.Left, n.Right, o.Region});
                if (n.Right != o.Right)
                    AppendRightPoint({n.Left, n.Right, o.Region});
                if (!(n.Left == o.Right && n.Right == o.Left))
                    n.Region = o.Region;
            } else {
                n.Region = NewRegion();
                AppendLeftPoint(o);
                AppendRightPoint(o);
                AppendLeftPoint(n);
                AppendRightPoint(n);
            }
            ++k;
            ++j;
            oldMet = false;
            continue;
        }

        const int rightOrder = CompareEdges(o.Right, n.Right);
        if (rightOrder == 0) {
            const bool linked = LinkRegions(o, n);
            AppendLeftPoint(n);
            AppendLeftPoint(o);
            // Likewise along an unchanged right side.
            const bool sharedRight = linked && n.Right == o.Right;
            AppendRightPoint(n, sharedRight);
            AppendRightPoint(o, sharedRight);
            ++k;
            ++j;
            oldMet = false;
            continue;
        }

        // The old interval ends first (rightOrder 1), or the new one does (-1).
        const bool overlap = rightOrder == 1 ? CompareEdges(n.Left, o.Right) == 1 : CompareEdges(o.Left, n.Right) == 1;
        bool sharedLeft = false;
        if (overlap) {
            const bool linked = LinkRegions(o, n);
            sharedLeft = SharesLeftPoint(o, n, linked);
            AppendLeftPoint(n, sharedLeft);
        } else {
            // Apart from the old one, the new interval's left side starts with full boundaries only.
            AppendLeftPoint(n, true);
        }
        AppendLeftPoint(o, sharedLeft);
        AppendRightPoint(n);
        AppendRightPoint(o);
        if (rightOrder == 1) {
            ++k;
            oldMet = false;
        } else {
            ++j;
            oldMet = oldMet || overlap;
        }
    }

    if (caughtUp) {
        // The rest pairs each new interval with the old one it repeats.
        for (std::size_t t = j; t < regionless; ++t)
            fresh[t].Region = old[t - j + k].Region;
    } else {
        // Old intervals that nothing continues end on this line and close their regions here.
        for (k += oldMet ? 1 : 0; k < old.size(); ++k) {
            AppendLeftPoint(old[k]);
            AppendRightPoint(old[k]);
        }
        j = fresh.size();
    }

    for (std::size_t t = from; t < j; ++t) {
        ValuesStruct& n = fresh[t];
        if (!n.Region) {
            n.Region = NewRegion();
            AppendLeftPoint(n);
            AppendRightPoint(n);
        }
    }
    if (!windowed) {
        m_intervalRegions.clear();
        for (const ValuesStruct& n : fresh)
            m_intervalRegions.push_back(n.Region);
        return;
    }
    const auto first = m_intervalRegions.begin() + static_cast<std::ptrdiff_t>(from);
    const auto replaced = static_cast<std::ptrdiff_t>(std::min(k, m_intervalRegions.size()) - from);
    m_intervalRegions.erase(first, first + replaced);
    for (std::size_t t = from; t < j; ++t)
        m_intervalRegions.insert(m_intervalRegions.begin() + static_cast<std::ptrdiff_t>(t), fresh[t].Region);
}

void CScanOutlines::MatchThroughCutPoints(Intervals& old, Intervals& fresh)
{
    auto bothCutPoints = [](const ValuesStruct& v) { return v.Left->IsCutPoint() && v.Right->IsCutPoint(); };

    Intervals beside;
    for (const ValuesStruct& v : fresh)
        if (!(TouchesCutPoint(v) && (bothCutPoints(v) || !HasWidth(v))))
            beside.push_back(v);

    Intervals joined;
    bool previousCopied = false;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const ValuesStruct& v = fresh[i];
        if (!TouchesCutPoint(v)) {
            joined.push_back(v);
            previousCopied = true;
            continue;
        }
        const bool joinable = bothCutPoints(v) && !previousCopied && i > 0 && i + 1 < fresh.size();
        previousCopied = false;
        if (joinable) {
            joined.push_back({fresh[i - 1].Left, fresh[i + 1].Right, nullptr});
            ++i;
        }
    }

    MatchIntervals(old, beside, true);
    MatchIntervals(beside, joined, true);
    fresh = joined;
}

} // namespace corvantia
