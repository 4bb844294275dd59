#pragma once

#include "platform/numbers/Random.h"

#include <vector>

namespace corvantia::interpreter {

class CDPoint;
class COutlineProcessor;

/// Chooses the order in which the groups of an outline processor are sewn, and where each group is entered and
/// left, so that the jumps between groups are short: all orders when few groups are free, else many seeded random
/// orders each improved by cheapest insertion. The same processor always gives the same order. The points it
/// answers belong to the processor's outline set.
class CGroupSequencer {
public:
    /// Where the group at one position of the order is entered and left: pieces are numbered columns first,
    /// then complex fills.
    struct Stop {
        int entryPiece = 0;
        int exitPiece = 0;
        CDPoint* entry = nullptr;
        CDPoint* exit = nullptr;
    };

    virtual ~CGroupSequencer() = default;

    /// Orders the groups; entry and exit are where the run starts and ends, in the processor's units. With the
    /// picture flag no group is held first or last.
    void Sequence(const COutlineProcessor& processor, int picture, const CDPoint& entry, const CDPoint& exit);
    /// Builds trial t into the order and answers its cost; -1 for no first or last group.
    double EvaluateOrder(int trial, int groups, int first, int last);
    void InsertCheapest(int first, int last);

    /// The groups in sewing order, and where each is entered and left.
    const std::vector<int>& Order() const { return m_Order; }
    const std::vector<Stop>& Stops() const { return m_Stops; }

private:
    struct Cell {
        double distance = -1.0;
        CDPoint* point = nullptr;
        int piece = -1;
    };

    double Distance(int g, int h) const
    {
        return m_Matrix[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)].distance;
    }
    Cell& At(int g, int h) { return m_Matrix[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]; }
    double Cost() const;
    void TakeOrder(const std::vector<bool>& present);

    std::vector<std::vector<Cell>> m_Matrix;
    std::vector<Stop> m_Stops;
    std::vector<int> m_Order;
    std::vector<int> m_Trial;
    std::vector<int> m_Best;
    Random15 m_random;
};

} // namespace corvantia::interpreter
