#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvantia {

class CDesign;
class COutlines;
class CSequinObject;
struct IntPoint;

/// What rebuilding the automatic trims took out of the designs. The trims are deleted by then, so they are known
/// by their former addresses only, with the spans their stitches filled: lists that pointed at them drop those
/// entries without reading through them.
class RemovedTrims {
public:
    void Add(COutlines& trim);
    void Take(RemovedTrims&& other);
    bool HoldsObject(const void* object) const;
    bool HoldsStitch(const void* stitch) const;
    bool IsEmpty() const { return m_objects.empty(); }

private:
    std::vector<std::uintptr_t> m_objects;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> m_stitchSpans;
};

/// The outcome of rebuilding the automatic trims: which went, and whether any object's place in its list moved
/// (a trim was put in or taken out).
struct TrimRebuild {
    RemovedTrims removed;
    bool indicesMoved = false;
};

/// Rebuilds the automatic trims of every design as the sewing order runs through the designs one after the
/// other: a trim stays or is put in wherever an object asks for one after the object sewn before it, every other
/// automatic trim goes.
TrimRebuild RebuildAutomaticTrims(const std::vector<std::unique_ptr<CDesign>>& designs);

/// Lets every object that connects to the one sewn before it (the return to origin draws its way back from it)
/// refresh that connection, with the project's connector stitch length.
void LinkConnections(const std::vector<std::unique_ptr<CDesign>>& designs, int connectorStitchLength);

/// Tests every sequin drop of the designs against the other objects with the sequin shape; a drop whose shape
/// another object's stitches pierce is marked. The shape is asked for only when there is a drop; nothing without
/// one.
void TestSequinOverlaps(
    const std::vector<std::unique_ptr<CDesign>>& designs, const std::function<CSequinObject*()>& findShape);

/// The first stitch of the first object that has stitches, through every design; none when nothing sews.
std::optional<IntPoint> FirstSewnPoint(const std::vector<std::unique_ptr<CDesign>>& designs);

} // namespace corvantia
