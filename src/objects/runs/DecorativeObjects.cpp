/*
 * Moves, deletes, measures and stores the copies of a pattern that a decorative run places along
 * its path. Two list functions carry whole runs to and from an archive, one in a binary layout and
 * one in a keyed layout, and both call the matching Serialize of the run. On storing, ListsInUse
 * picks the pattern lists that go out: none, the holder's, or those the run loaded itself. Loading
 * fills m_loadedLists and sets m_keepsLoadedLists; TakeLoadedLists hands these lists over and
 * turns the choice back to the holder's.
 */
#include "objects/runs/DecorativeObjects.h"

#include "archive/XArchive.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace corvantia {

namespace {

/// Function code of a plain stitch and of a sequin drop in a copy's stitches.
constexpr int kPlainStitch = 0;
constexpr int kSequinDrop = 16;

// Serves both directions with one call, so the order of calls is the stored layout. The width of a
// stored item follows from the type T of the variable passed in.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// An int count as the layout holds it. Loaded items are read one by one, so that a damaged count runs into the
/// end of the stream instead of reserving memory for it.
std::size_t ExchangeCount(CArchive& ar, std::size_t count)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(count);
        return count;
    }
    std::int32_t stored = 0;
    ar >> stored;
    // Tested before the cast, since -1 would otherwise turn into the largest std::size_t and drive
    // the caller's loop.
    if (stored < 0)
        throw CArchiveException(CArchiveException::badIndex, "decorations: negative count");
    return static_cast<std::size_t>(stored);
}

/// A list of objects as the class library writes an object list: its count, then each object.
void SerializeObjectList(CArchive& ar, PatternObjectList& list)
{
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const auto& object : list)
            ar.WriteObject(object.get());
        return;
    }
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i)
        if (CObject* object = ar.ReadOwnedObject(&COutlines::classRecord))
            list.emplace_back(static_cast<COutlines*>(object));
}

/// Reads a pattern list that a holder lent its decorations. Objects that the holder's decorative record stored
/// before are references to its own and stay its own; objects first met here are the list's. Answers whether any
/// object was the holder's.
bool LoadPatternList(CArchive& ar, PatternObjectList& list)
{
    bool holders = false;
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> kept;
        CObject* object = ar.ReadReferencedObject(&COutlines::classRecord, kept);
        // The read puts an object into kept when the list has to own it; a non-null result with
        // kept empty belongs to the holder. With three objects, one of them the holder's, the list
        // receives two and the answer is true. A null object is skipped and counts for neither
        // side.
        if (kept)
            list.emplace_back(static_cast<COutlines*>(kept.release()));
        else if (object)
            holders = true;
    }
    return holders;
}

void StoreObjectList(CArchive& ar, const PatternView& list)
{
    ar.WriteCount(list.size());
    for (const COutlines* object : list)
        ar.WriteObject(object);
}

// Goes through local copies because the coordinates are reached by getters and a setter. The
// point's type is not stored, so on loading it stays as the constructor set it.
void ExchangePosition(CArchive& ar, DigitizePoint& point)
{
    double x = point.GetX();
    double y = point.GetY();
    Exchange(ar, x);
    Exchange(ar, y);
    if (ar.IsLoading())
        point.SetPoint(CPoint2D(x, y));
}

} // namespace

// The view holds plain pointers without ownership, so it is valid only while the objects in the
// list live.
PatternView ViewOf(const PatternObjectList& objects)
{
    PatternView view;
    view.reserve(objects.size());
    for (const auto& object : objects)
        view.push_back(object.get());
    return view;
}

CDecorativeObj::CDecorativeObj() : m_originalHandle(CPoint2D(), kHandleType), m_handle(CPoint2D(), kHandleType)
{
}

// The order of these calls is the binary layout. Stitches and the drag position are not part of
// it, so a freshly loaded copy has no stitches.
void CDecorativeObj::Serialize(CArchive& ar)
{
    m_transform.Serialize(ar);
    ExchangePosition(ar, m_originalHandle);
    ExchangePosition(ar, m_handle);
    Exchange(ar, m_outlineIndex);
    Exchange(ar, m_yOffset);
}

// Shifts the stitches, the handle, the drag position and the transformation by the same amount, so
// that they keep describing one place. The original handle is then set to the moved handle, which
// drops whatever difference there was between the two.
void CDecorativeObj::MoveBy(double dx, double dy)
{
    for (CExpandedPoint& stitch : m_stitches)
        stitch.SetPoint2D(stitch.GetPoint2D() + CPoint2D(dx, dy));
    m_handle.SetPoint(m_handle.GetPoint() + CPoint2D(dx, dy));
    m_dragPosition = m_dragPosition + CPoint2D(dx, dy);
    m_originalHandle = m_handle;
    m_transform.Translate(dx, dy);
}

// Turns the target into an offset from the present handle, so the whole copy follows. A handle at
// (10, 5) sent to (12, 9) moves everything by (2, 4).
void CDecorativeObj::MoveHandleTo(double x, double y)
{
    MoveBy(x - m_handle.GetX(), y - m_handle.GetY());
}

// Prefers the position of the stitch right after the first sequin drop. Without one, it takes the
// middle of the plain stitches in whole units, so edges at 3 and 8 give 5; with no plain stitch
// either, it gives a default point.
CPoint2D CDecorativeObj::GetAnchorPoint() const
{
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. It also leaves
    // out a drop that is the last stitch, as no stitch follows it.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == kSequinDrop)
            return m_stitches[i + 1].GetPoint2D();
    CRect2D bounds;
    if (!GetStitchBounds(bounds))
        return {};
    return {static_cast<double>(TruncateToInt((bounds.left + bounds.right) / 2)),
        static_cast<double>(TruncateToInt((bounds.top + bounds.bottom) / 2))};
}

// Measures the plain stitches alone, in whole units. When there are none it answers false and
// leaves rect as it was, so callers must test the result first.
bool CDecorativeObj::GetStitchBounds(CRect2D& rect) const
{
    // The limits start inside out, so that the first stitch replaces all four. Here y grows
    // upwards: top takes the largest y and bottom the smallest.
    int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
    bool any = false;
    for (const CExpandedPoint& stitch : m_stitches) {
        if (stitch.GetFunctionCode() != kPlainStitch)
            continue;
        const int x = TruncateToInt(stitch.GetX2D());
        const int y = TruncateToInt(stitch.GetY2D());
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::max(top, y);
        bottom = std::min(bottom, y);
        any = true;
    }
    if (any)
        rect = CRect2D(left, right, top, bottom);
    return any;
}

CDecorativeObjects::~CDecorativeObjects() = default;

void CDecorativeObjects::ClearCopies()
{
    m_copies.clear();
}

// Matches selected points to copies by the address of the handle, not by position. Each deleted
// copy's handle also leaves the selection; points that are no copy's handle stay there. The
// selection must not hold null pointers, since the type is read from every entry.
bool CDecorativeObjects::DeleteCopiesWithSelectedHandles(std::vector<DigitizePoint*>& selection)
{
    bool deleted = false;
    for (auto it = selection.begin(); it != selection.end();) {
        const DigitizePoint* handle = *it;
        const auto copy = std::find_if(m_copies.begin(), m_copies.end(),
            [handle](const std::unique_ptr<CDecorativeObj>& c) { return &c->m_handle == handle; });
        if (handle->GetType() != CDecorativeObj::kHandleType || copy == m_copies.end()) {
            ++it;
            continue;
        }
        // Erasing the copy destroys the handle that this entry points to, so the entry has to go
        // at once, before anything reads through it.
        m_copies.erase(copy);
        it = selection.erase(it);
        deleted = true;
    }
    return deleted;
}

std::vector<std::unique_ptr<PatternObjectList>> CDecorativeObjects::TakeLoadedLists()
{
    // From here on ListsInUse answers with the holder's lists, because the run has given its own
    // away.
    m_keepsLoadedLists = false;
    return std::move(m_loadedLists);
}

PatternLists CDecorativeObjects::ListsInUse(const PatternLists& holder) const
{
    if (m_type == kNoDecorations)
        return {};
    if (!m_keepsLoadedLists)
        return holder;
    // Views are built afresh from the loaded lists, which stay owned by the run.
    PatternLists loaded;
    for (const auto& list : m_loadedLists)
        loaded.push_back(ViewOf(*list));
    return loaded;
}

// The lists argument matters for storing only; loading puts what it reads into m_loadedLists.
// Path, list and copy counts go through ExchangeCount while object counts use the archive's own
// count format, so the two must not be swapped.
void CDecorativeObjects::Serialize(CArchive& ar, const PatternLists& lists)
{
    const std::size_t points = ExchangeCount(ar, m_path.size());
    if (ar.IsLoading())
        m_path.clear();
    for (std::size_t i = 0; i < points; ++i) {
        DigitizePt loaded;
        DigitizePt& point = ar.IsStoring() ? m_path[i] : loaded;
        // The schema is written ahead of each point without its versionable flag. On loading it
        // starts at 0 and is overwritten by the stored value; a stored 0 means that no point data
        // follows, and a default point is added to the path.
        std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePt::classRecord) & ~VersionableSchema : 0;
        Exchange(ar, schema);
        if (schema != 0) {
            // The point's Serialize has to see the point's own schema, not that of the object
            // around it. The outer one is put back so that later reads are not governed by the
            // point's.
            const std::uint32_t outer = ar.GetObjectSchema();
            ar.SetObjectSchema(schema);
            point.Serialize(ar);
            ar.SetObjectSchema(outer);
        }
        if (ar.IsLoading())
            m_path.push_back(loaded);
    }

    const std::size_t listCount = ExchangeCount(ar, lists.size());
    if (ar.IsStoring()) {
        for (const PatternView& list : lists)
            StoreObjectList(ar, list);
    } else {
        m_loadedLists.clear();
        bool holders = false;
        // LoadPatternList stands to the left of the || on purpose: the other way round, a true
        // value would skip the call and leave the remaining lists unread in the stream.
        for (std::size_t i = 0; i < listCount; ++i)
            holders
                = LoadPatternList(ar, *m_loadedLists.emplace_back(std::make_unique<PatternObjectList>())) || holders;
        // Lists of the holder's objects are the holder's: the copies are made of those.
        m_keepsLoadedLists = !holders;
    }

    const std::size_t copies = ExchangeCount(ar, m_copies.size());
    if (ar.IsStoring()) {
        for (auto& copy : m_copies)
            copy->Serialize(ar);
    } else {
        m_copies.clear();
        for (std::size_t i = 0; i < copies; ++i) {
            auto copy = std::make_unique<CDecorativeObj>();
            copy->Serialize(ar);
            m_copies.push_back(std::move(copy));
        }
    }

    if (ar.IsStoring()) {
        ar.WriteCount(m_sequinShape.size());
        for (COutlines* object : m_sequinShape)
            ar.WriteObject(object);
    } else {
        m_sequinShape.clear();
        // m_loadedShape owns the loaded objects, while m_sequinShape merely points to them and may
        // equally point to objects owned elsewhere.
        SerializeObjectList(ar, m_loadedShape);
        for (const auto& object : m_loadedShape)
            m_sequinShape.push_back(object.get());
    }
    Exchange(ar, m_reverseStitches);
    Exchange(ar, m_outlinesValid);
    Exchange(ar, m_space);
    Exchange(ar, m_type);
}

// Keys that are absent on loading leave the matching members unchanged. Every ObjectBegin that
// succeeds needs its ObjectEnd, and the child loops end at an empty name.
bool CDecorativeObjects::Serialize(CXArchive& ar, COutlines& owner, const PatternLists& lists)
{
    if (ar.IsStoring()) {
        if (ar.ObjectBegin("OutlineLists")) {
            for (const PatternView& list : lists)
                StoreNamedObjects(ar, "outline", list);
            ar.ObjectEnd();
        }
        if (!m_sequinShape.empty()) {
            // The list passed on owns its objects, so it gets clones; putting the borrowed
            // pointers in would delete the originals at the end of this block.
            PatternObjectList shape;
            for (COutlines* object : m_sequinShape)
                shape.push_back(object->Clone());
            SerializeNamedObjectList(ar, "SequinShape", shape);
        }
    } else {
        if (ar.ObjectBegin("OutlineLists")) {
            m_loadedLists.clear();
            for (std::string name = ar.BeginFirstChild(); !name.empty(); name = ar.NextElement()) {
                if (name != "outline") {
                    ar.ObjectEnd();
                    continue;
                }
                SerializeNamedObjectList(ar, "", *m_loadedLists.emplace_back(std::make_unique<PatternObjectList>()));
                ar.ObjectEnd();
            }
            ar.ObjectEnd();
            // This layout writes the objects out in full and has no references to the holder's, so
            // lists read here are kept without the check the binary form makes.
            m_keepsLoadedLists = true;
        }
        PatternObjectList shape;
        if (SerializeNamedObjectList(ar, "SequinShape", shape)) {
            m_sequinShape.clear();
            for (auto& object : shape) {
                // The plain pointer is taken before the move, which leaves object null.
                m_sequinShape.push_back(object.get());
                m_loadedShape.push_back(std::move(object));
            }
        }
    }
    ar.Value("ReverseStitches", m_reverseStitches);
    ar.Value("OutlinesValid", m_outlinesValid);
    ar.Value("Space", m_space);
    ar.Value("Type", m_type);

    DigitizePointList pathList;
    std::string text;
    if (ar.IsStoring()) {
        for (const DigitizePt& point : m_path)
            pathList.Append(point.GetPoint(), point.GetType());
        owner.PathText(true, pathList, text, false);
        ar.Value("DrawPoints", text);
    } else if (ar.Value("DrawPoints", text)) {
        // A present but empty text clears the path, whereas a missing key keeps the old one. The
        // owner does the conversion between text and points.
        m_path.clear();
        if (!text.empty()) {
            owner.PathText(false, pathList, text, false);
            for (const DigitizePoint* point : pathList)
                m_path.emplace_back(point->GetPoint(), point->GetType());
        }
    }

    if (ar.IsStoring()) {
        if (ar.ObjectBegin("DecObjList")) {
            for (auto& copy : m_copies) {
                ar.ObjectBegin("DecObj");
                std::string matrix;
                copy->m_transform.SerializeAsText(true, matrix);
                ar.Value("AffineTransformation", matrix);
                ar.Value("OutlineIndex", copy->m_outlineIndex);
                ar.Value("YOffset", copy->m_yOffset);
                SerializeKeyedPoint(ar, "HandlePoint", copy->m_handle);
                ar.ObjectEnd();
            }
            ar.ObjectEnd();
        }
        return true;
    }
    if (ar.ObjectBegin("DecObjList")) {
        m_copies.clear();
        for (std::string name = ar.BeginFirstChild(); !name.empty(); name = ar.NextElement()) {
            if (name == "DecObj") {
                auto copy = std::make_unique<CDecorativeObj>();
                std::string matrix;
                if (ar.Value("AffineTransformation", matrix))
                    copy->m_transform.SerializeAsText(false, matrix);
                ar.Value("OutlineIndex", copy->m_outlineIndex);
                ar.Value("YOffset", copy->m_yOffset);
                SerializeKeyedPoint(ar, "HandlePoint", copy->m_handle);
                // The keyed layout has a single handle position, so both handles start out equal;
                // the binary layout stores the two separately.
                copy->m_originalHandle = copy->m_handle;
                m_copies.push_back(std::move(copy));
            }
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
    }
    return true;
}

// Path points go through the full transformation, but copies take only its offset. The two stay
// together when the shift is a pure translation: with an offset of (5, 0), a path point and a
// handle at (10, 0) both reach (15, 0).
void ShiftDecorationList(DecorationList& list, const CAffineTransformation& shift)
{
    double sx = 0.0;
    double sy = 0.0;
    double shx = 0.0;
    double shy = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    shift.GetComponents(sx, sy, shx, shy, dx, dy, nullptr);
    for (const auto& decorations : list) {
        for (DigitizePt& point : decorations->m_path) {
            CPoint2D p = point.GetPoint();
            shift.TransformPoint(p);
            point.SetPoint(p);
        }
        for (const auto& copy : decorations->m_copies)
            copy->MoveBy(dx, dy);
    }
}

void SerializeDecorationList(CArchive& ar, DecorationList& list, const PatternLists& holderLists)
{
    std::int32_t count = static_cast<std::int32_t>(list.size());
    if (ar.IsStoring()) {
        ar << count;
        for (const auto& decorations : list)
            decorations->Serialize(ar, decorations->ListsInUse(holderLists));
        return;
    }
    ar >> count;
    // Checked before the list is cleared, so a negative count leaves the present runs in place.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, "negative count of decorative runs");
    list.clear();
    for (std::int32_t i = 0; i < count; ++i)
        list.emplace_back(std::make_unique<CDecorativeObjects>())->Serialize(ar, {});
}

void ExchangeKeyedDecorationList(CXArchive& ar, DecorationList& list, COutlines& owner, const PatternLists& holderLists)
{
    if (ar.IsStoring()) {
        // An empty list writes no key at all, and loading without that key returns before the list
        // is cleared.
        if (list.empty() || !ar.ObjectBegin("DecObjectsList"))
            return;
        for (const auto& decorations : list)
            if (ar.ObjectBegin("DecObjectLine")) {
                decorations->Serialize(ar, owner, decorations->ListsInUse(holderLists));
                ar.ObjectEnd();
            }
        ar.ObjectEnd();
        return;
    }
    if (!ar.ObjectBegin("DecObjectsList"))
        return;
    list.clear();
    for (std::string name = ar.BeginFirstChild(); !name.empty(); name = ar.NextElement()) {
        if (name == "DecObjectLine")
            list.emplace_back(std::make_unique<CDecorativeObjects>())->Serialize(ar, owner, {});
        // Closes the child whatever its name, so unknown entries are passed over and NextElement
        // continues from the right level.
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

} // namespace corvantia
