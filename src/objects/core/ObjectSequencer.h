#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CPoint2D;

/// Reorders a list of objects so that the connections between them become short, from a start point to an end
/// point (either may be null), as a group object orders its members: travel over the other objects is allowed and
/// a new order is searched. The sequencing library installs one; until then `GetObjectSequencer` answers null and
/// objects keep the order they were made in.
class IObjectSequencer {
public:
    virtual ~IObjectSequencer() = default;
    virtual void Resequence(
        std::vector<std::unique_ptr<COutlines>>& objects, const CPoint2D* start, const CPoint2D* end)
        = 0;
    /// Orders the objects up to and with the one at `last` alone; those after it keep their places, and the
    /// connections may travel over them.
    virtual void ResequenceRun(
        std::vector<std::unique_ptr<COutlines>>& objects, std::size_t last, const CPoint2D* start, const CPoint2D* end)
        = 0;
};

/// Installs the sequencer (null removes it); the caller keeps it alive while it is installed.
void SetObjectSequencer(IObjectSequencer* sequencer);
IObjectSequencer* GetObjectSequencer();

} // namespace corvantia
