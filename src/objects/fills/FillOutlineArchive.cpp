/*
 * Saves and loads a fill outline in two forms, a versioned binary archive and a tree of keyed
 * elements. Each form has one method for both directions, so in the binary form the order of the
 * exchanges is the format itself and has to match between storing and loading. Child outlines go
 * through the same code recursively, which lets a tree of any depth pass through. Both loads
 * recalculate the wireframe once the points and children are in place.
 */
#include "archive/XArchive.h"
#include "generator/params/ArchiveParamStream.h"
#include "objects/fills/FillOutline.h"
#include "platform/serial/Archive.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

// Layout numbers from which a field is present: a record of layout 2 carries the parameters'
// schema but no direction, one of layout 1 has neither.
constexpr std::uint32_t kParamsSchemaSince = 2;
constexpr std::uint32_t kDirectionSince = 3;
constexpr std::uint32_t kFirstParamsSchema = 1;
constexpr char kSplitGroup[] = "SplitOutline";

void ExchangePoint(CArchive& ar, CPoint2D& p)
{
    if (ar.IsStoring())
        ar << p.x << p.y;
    else
        ar >> p.x >> p.y;
}

void ExchangeTilePoint(CArchive& ar, DigitizePoint& point)
{
    CPoint2D p = point.GetPoint();
    ExchangePoint(ar, p);
    point.SetPoint(p);
}

/// A point element with "X" and "Y"; an absent element leaves the point.
void ExchangeKeyedPosition(CXArchive& ar, std::string_view key, CPoint2D& p, bool* read = nullptr)
{
    if (!ar.ObjectBegin(key))
        return;
    CPoint2D value = p;
    // The single & evaluates both sides, so Y is still exchanged when X fails.
    const bool complete = ar.Value("X", value.x) & ar.Value("Y", value.y);
    ar.ObjectEnd();
    // A caller that passes read gets both coordinates or no change; one that passes none takes
    // whatever the copy holds after a partial read. An absent element has already returned without
    // touching *read, so the caller must set it beforehand.
    if (ar.IsLoading() && (complete || !read))
        p = value;
    if (read)
        *read = complete;
}

void ExchangeKeyedTilePoint(CXArchive& ar, std::string_view key, DigitizePoint& point)
{
    CPoint2D p = point.GetPoint();
    ExchangeKeyedPosition(ar, key, p);
    point.SetPoint(p);
}

} // namespace

void CCmplxFillOutline::Serialize(CArchive& ar)
{
    // Storing strips the VersionableSchema flag to leave a plain layout number. The check that
    // follows lets only 1 to CurrentSchema through before any field is exchanged.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "fill outline: unknown layout");
    // The base class has a layout number of its own, placed ahead of its data. The archive holds
    // that number while COutlines::Serialize runs and then gets this class's number back.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    if (ar.IsStoring())
        ar << baseSchema;
    else
        ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);

    if (ar.IsStoring()) {
        ar.WriteCount(m_ChildOutlines.size());
        for (const auto& child : m_ChildOutlines)
            ar.WriteObject(child.get());
    } else {
        m_ChildOutlines.clear();
        const std::size_t count = ar.ReadCount();
        for (std::size_t i = 0; i < count; ++i) {
            // A null entry is dropped, so a count of 3 with one null gives two children.
            std::unique_ptr<CCmplxFillOutline> child(ar.ReadOwnedObjectOf<CCmplxFillOutline>());
            if (child)
                AddChildOutline(std::move(child));
        }
    }
    // The parameters' own schema precedes them, except in the first layout.
    std::uint32_t paramsSchema
        = ar.IsStoring() ? ar.StoreSchemaOf(CFillOutlineParams::classRecord) & ~VersionableSchema : kFirstParamsSchema;
    if (schema >= kParamsSchemaSince) {
        if (ar.IsStoring())
            ar << paramsSchema;
        else
            ar >> paramsSchema;
    }
    CArchiveParamStream stream(ar, "CFillOutlineParams");
    m_Params.Serialize(stream, static_cast<int>(paramsSchema));
    ar.SetObjectSchema(schema);
    for (DigitizePoint* tilePoint : {&m_CenterTilePoint, &m_XTilePoint, &m_YTilePoint})
        ExchangeTilePoint(ar, *tilePoint);
    if (schema >= kDirectionSince)
        ExchangePoint(ar, m_RelativeDirection);
    if (ar.IsLoading())
        AfterClassLoad(schema);
}

void CCmplxFillOutline::AfterClassLoad(std::uint32_t schema)
{
    // An older record has no direction to read, so the value the object held before is cleared.
    if (schema < kDirectionSince)
        m_RelativeDirection = CPoint2D();
    CalcWireframeAt({}, 4);
    // ExchangeTilePoint carries positions only, so the centre's handle type is set again from the
    // split kind. Drawing and dragging test that type.
    if (GetSplitKind() == SplitKind::kPatternFrame || GetSplitKind() == SplitKind::kPatternFrameB)
        m_CenterTilePoint.SetType(kTileCentreHandle);
    UpdateTitle();
}

// ExchangeSplitStyle runs before the style element is written but after it is read. The split kind
// has to be settled by then, because it decides whether the tile points are exchanged at all.
bool CCmplxFillOutline::Serialize(CXArchive& ar)
{
    if (ar.IsStoring())
        ExchangeSplitStyle(true);
    else
        // The element carries only the split group: the rest of the record keeps the outline's own values.
        GetParamsRecord(Style(), ObjectType(), 1, 0);
    SerializeStyleElement(ar, kSplitGroup);
    if (ar.IsLoading())
        ExchangeSplitStyle(false);

    if (m_Params.m_bTiled != SplitKind::kNone) {
        ExchangeKeyedTilePoint(ar, "CenterTilePoint", m_CenterTilePoint);
        ExchangeKeyedTilePoint(ar, "XTilePoint", m_XTilePoint);
        ExchangeKeyedTilePoint(ar, "YTilePoint", m_YTilePoint);
        // The flag is not looked at afterwards, but passing it makes an incomplete vector leave
        // m_RelativeDirection as it was.
        bool read = false;
        ExchangeKeyedPosition(ar, "RelativeDirectionVector", m_RelativeDirection, &read);
    }
    std::string text;
    if (ar.IsStoring()) {
        PathText(true, m_mainPoints, text, false);
        if (!text.empty())
            ar.Value("MainPointList", text);
        if (m_bClosed)
            ar.Value("Closed", m_bClosed);
        text.clear();
        PathText(true, m_originalPoints, text, false);
        if (!text.empty())
            ar.Value("OriginalPointList", text);
        if (!m_ChildOutlines.empty() && ar.ObjectBegin("Children")) {
            for (const auto& child : m_ChildOutlines) {
                ar.ObjectBegin("SplitLine");
                child->Serialize(ar);
                ar.ObjectEnd();
            }
            ar.ObjectEnd();
        }
        return true;
    }
    // An absent or empty list keeps the points already there; otherwise the old ones go before the
    // text is parsed.
    if (ar.Value("MainPointList", text) && !text.empty()) {
        m_mainPoints.clear();
        DeletePointObjects();
        PathText(false, m_mainPoints, text, false);
    }
    ar.Value("Closed", m_bClosed);
    if (ar.Value("OriginalPointList", text) && !text.empty()) {
        m_originalPoints.clear();
        PathText(false, m_originalPoints, text, false);
    }
    ReadChildrenElement(ar);
    CalcWireframeAt({}, 4);
    return true;
}

// Replaces the children only when a Children element exists; without one the current children
// stay. The loop ends when no further SplitLine opens.
void CCmplxFillOutline::ReadChildrenElement(CXArchive& ar)
{
    if (!ar.ObjectBegin("Children"))
        return;
    m_ChildOutlines.clear();
    while (ar.ObjectBegin("SplitLine")) {
        auto child = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
        // The parent link is in place while the child loads, but the child joins the list only
        // once it has been read.
        child->m_pParentOutline = this;
        child->Serialize(ar);
        ar.ObjectEnd();
        AddChildOutline(std::move(child));
    }
    ar.ObjectEnd();
}

} // namespace corvantia
