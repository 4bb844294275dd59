/*
 * Writes and reads the complex fill in an archive, in any of several numbered layouts. Storing
 * takes the layout number from the archive and accepts 3 to 12; loading takes it from the object
 * read and accepts 1 to 12. Storing and loading walk the same sequence: base part, stitch
 * parameters, special points, then guides, companion and outline tree where the layout has them.
 * Nothing in the stream names these parts, so both directions must test the same layout limits in
 * the same order. After a load, a second pass brings older values and point lists into the current
 * model.
 */
#include "objects/columns/CmplxSatin.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillArchive.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"
#include "styles/TieParams.h"

#include <cmath>

namespace corvantia {

namespace {

using FillArchive::Exchange;
using FillArchive::ExchangeObjects;

constexpr int kRecalculate = 4;
constexpr int kClassicPointMode = 0;
constexpr int kBezierPointMode = 1;
constexpr double kClassicTolerance = 1.0;
// Layouts 1 and 2 can still be loaded but are refused when storing, so the branches for them exist
// only on the loading side.
constexpr std::uint32_t kOldestWritableSchema = 3;
/// Layout changes, by the first schema that has them.
constexpr std::uint32_t kPatternIdSince = 2;
// Each limit is inclusive and is compared with the schema in both StoreFill and LoadFill. Changing
// a number shifts where existing files are expected to hold a part, so a new part needs a new
// limit and a higher CurrentSchema.
constexpr std::uint32_t kGuidesSince = 5;
constexpr std::uint32_t kDirectionKindSince = 6;
constexpr std::uint32_t kEditedStitchesSince = 7;
constexpr std::uint32_t kRootOutlineSince = 9;
constexpr std::uint32_t kIntermediateLinesSince = 11;
constexpr std::uint32_t kGuideWalksSince = 12;
/// Schemas up to this one keep the subtype without the 200 of the current numbering.
constexpr std::uint32_t kShortSubtypeUntil = 2;
constexpr int kOldStandardSubtype = 4;
constexpr int kSubtypeOffset = 200;
constexpr double kFullPercentage = 100.0;
/// Where repaired direction ends go.
constexpr CPoint2D kRepairedEnd{50.0, 0.0};

// Puts the layout number of a nested part in front of that part, without the versionable flag, and
// hands it back so that the caller can set it on the archive. LoadFill reads the same number back
// before it reads the part.
void WriteSchemaOf(CArchive& ar, const CRuntimeClass& record, std::uint32_t& schema)
{
    schema = ar.StoreSchemaOf(record) & ~VersionableSchema;
    ar << schema;
}

std::unique_ptr<DigitizePoint> ReadPoint(CArchive& ar)
{
    return std::unique_ptr<DigitizePoint>(ar.ReadOwnedObjectOf<DigitizePoint>());
}

// A null point counts as not finite, so a caller that wants to repair a point has to test the
// pointer first.
bool IsFinite(const DigitizePoint* point)
{
    return point && std::isfinite(point->GetX()) && std::isfinite(point->GetY());
}

/// A list of points written as an object list, and copies of it read back into a list.
void WritePointList(CArchive& ar, const DigitizePointList* list)
{
    // A missing list is written as a count of 0, which the reader cannot tell from an empty list;
    // the stream keeps its place either way.
    if (!list) {
        ar.WriteCount(0);
        return;
    }
    ar.WriteCount(list->size());
    for (const DigitizePoint* point : *list)
        ar.WriteObject(point);
}

void ReadPointList(CArchive& ar, DigitizePointList& list)
{
    const std::size_t count = ar.ReadCount();
    // The count covers the stored entries, not the points gained: a null entry is consumed but
    // adds nothing to the list.
    for (std::size_t i = 0; i < count; ++i)
        if (std::unique_ptr<DigitizePoint> point = ReadPoint(ar))
            list.Append(std::move(point));
}

/// The fill parameters as older program versions know them, restored when the object is destroyed.
class OlderParamsScope {
public:
    OlderParamsScope(CStitchParam& params, bool older) : m_params(params)
    {
        // With a current layout the scope does nothing, and m_active stays false so that the
        // destructor does not copy the unfilled m_saved over the parameters.
        if (!older)
            return;
        // The copy has to be taken before the changes below, since it is what the destructor puts
        // back.
        m_saved.CopyParams(params);
        m_active = true;
        int& subtype = params.m_nStitchKind;
        // A resolved pattern fill (210) is written as a standard fill (207) with m_nNumPartLines
        // at 1. LoadFill recognises that pair below schema 5 and turns it back into 210. A
        // decorative fill (209) also becomes 207, but gets no such mark.
        if (subtype == CCmplxFill::kResolvedPatternFill) {
            subtype = CCmplxFill::kStandardFill;
            params.m_nNumPartLines = 1;
        } else if (subtype == CCmplxFill::kDecorativeFill) {
            subtype = CCmplxFill::kStandardFill;
        }
        // Underlays switched off by the flag are expressed as type -1 for the first underlay. With
        // flags of 12, for example, 12 & 8 is 8, so the type becomes -1 for the time of writing.
        if ((params.m_nFlags & CCmplxFill::kUnderlayOffFlag) && params.m_nUnderlay1Type != -1)
            params.m_nUnderlay1Type = -1;
    }
    // Runs when the block in StoreFill ends, also when the archive throws while writing, so saving
    // for an older layout does not leave the fill with changed parameters.
    ~OlderParamsScope()
    {
        if (m_active)
            m_params.CopyParams(m_saved);
    }
    // A copy would restore the same parameters a second time, possibly after they had changed
    // again, so copying is ruled out.
    OlderParamsScope(const OlderParamsScope&) = delete;
    OlderParamsScope& operator=(const OlderParamsScope&) = delete;

private:
    CStitchParam& m_params;
    CStitchParam m_saved;
    bool m_active = false;
};

} // namespace

void CCmplxFill::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (ar.IsStoring()) {
        // The range is tested before StoreFill writes its first value, so a refused layout adds
        // nothing of the fill's content to the archive.
        if (schema < kOldestWritableSchema || schema > CurrentSchema)
            throw CArchiveException(CArchiveException::badIndex, "complex fill: layout cannot be written");
        StoreFill(ar, schema);
        return;
    }
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "complex fill: unknown layout");
    LoadFill(ar, schema);
    CompleteLoad(schema);
}

void CCmplxFill::StoreFill(CArchive& ar, std::uint32_t schema)
{
    // Older layouts keep the outline points in the object's own list, each outline starting with a start point.
    const bool pointsInOwnList = schema < kRootOutlineSince;
    // The points are copied in front of the base part's Serialize call. An outline of 4 points
    // with a hole of 3 gives 7 points, with start points at indexes 0 and 4, and CompleteLoad
    // divides the list again at those. GetOutlines yields the root and its holes only, so split
    // pieces do not enter this list.
    if (pointsInOwnList)
        for (CCmplxFillOutline* outline : GetOutlines())
            for (std::size_t i = 0; i < outline->MainPoints().size(); ++i) {
                const DigitizePoint* point = outline->MainPoints()[i];
                m_mainPoints.Append(point->GetPoint(), i == 0 ? PointKind::OutlineStart : point->GetType());
            }

    std::uint32_t baseSchema = 0;
    WriteSchemaOf(ar, COutlines::classRecord, baseSchema);
    // A nested part must see its own layout number on the archive while it is serialized, and the
    // fill's number has to be back before the fill goes on with its own values.
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    {
        OlderParamsScope older(m_stitchParam, schema < kGuidesSince);
        std::uint32_t paramSchema = 0;
        WriteSchemaOf(ar, CStitchParam::classRecord, paramSchema);
        // A schema of 0 says that no parameter record follows; LoadFill skips the record on the
        // same test.
        if (paramSchema != 0) {
            ar.SetObjectSchema(paramSchema);
            m_stitchParam.Serialize(ar);
        }
        ar.SetObjectSchema(schema);
    }
    if (!m_pFirstGuide)
        CalcWireframeAt({}, kRecalculate);
    if (schema >= kIntermediateLinesSince)
        ExchangeObjects(ar, m_intermediateLines);
    ar.WriteObject(m_pExitPoint.get());
    ar.WriteObject(m_pEntryPoint.get());
    // Below schema 5 the direction is two plain points and the pattern id comes after them; from
    // schema 5 on the id comes first and guide lines take the place of the two points.
    if (schema < kGuidesSince) {
        ar.WriteObject(m_pDirectionStart);
        ar.WriteObject(m_pDirectionEnd);
        ar.WriteObject(m_pPatternId.get());
    } else {
        ar.WriteObject(m_pPatternId.get());
        if (schema >= kGuideWalksSince) {
            // Two walks are written in every case, an empty one for a guide that does not exist,
            // because the loader reads exactly two.
            for (const CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()}) {
                auto walk = std::make_unique<CWalk>();
                // The walk only carries the points: it takes the fill's identity, so that saving again writes the
                // same bytes.
                walk->m_nObjectId = m_nObjectId;
                if (guide)
                    walk->MainPoints() = guide->MainPoints().Clone();
                ar.WriteObject(walk.get());
                m_keepAlive.push_back(std::move(walk));
            }
        } else {
            // Schemas 7 to 11 store the guides in classic point mode, so each guide is switched
            // over and its mode remembered. Only existing guides add an entry: with the second
            // guide alone, modes[0] is its mode. The loop after the writing advances next under
            // the same conditions, which keeps the two in step, and puts back into Bezier mode
            // each guide that was not classic.
            std::vector<int> modes;
            for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()})
                if (guide && schema >= kEditedStitchesSince) {
                    modes.push_back(guide->m_nDigitizingState);
                    guide->SetDigitizingMode(kClassicPointMode, kClassicTolerance, 0);
                }
            WritePointList(ar, m_pFirstGuide ? &m_pFirstGuide->MainPoints() : nullptr);
            WritePointList(ar, m_pSecondGuide ? &m_pSecondGuide->MainPoints() : nullptr);
            std::size_t next = 0;
            for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()})
                if (guide && schema >= kEditedStitchesSince && modes[next++] != kClassicPointMode)
                    guide->SetDigitizingMode(kBezierPointMode, 0.0, 0);
        }
        ar.WriteObject(m_pComplexSatin.get());
        if (schema >= kDirectionKindSince)
            ar << static_cast<std::int32_t>(m_nDirectionKind);
        // No marker tells whether stitches follow. The loader decides by m_nEditingStitches too,
        // so that member must already hold its stored value when the loader gets here.
        if (schema >= kEditedStitchesSince && m_nEditingStitches != 0)
            SerializeStitches(ar, schema);
        if (schema >= kRootOutlineSince)
            ar.WriteObject(m_pRootFillOutline.get());
    }
    // The archive knows the points it wrote by their address until it is done: they stay until the next save.
    if (pointsInOwnList)
        while (!m_mainPoints.empty())
            m_paddingPoints.push_back(m_mainPoints.RemoveBack());
    m_outlinePts1.clear();
}

void CCmplxFill::ReadRootOutlineReference(CArchive& ar)
{
    // The base part carries the outline tree, and the fill's own part refers to it again; files of a layout that
    // left the base part without it carry the tree here instead.
    std::unique_ptr<CObject> read;
    // Three results are possible. A tree read here for the first time becomes the root, and a
    // previous root is kept alive; a reference to the present root, or null, changes nothing; a
    // reference to some other object is refused, as the fill would not own it.
    CObject* object = ar.ReadReferencedObject(&CCmplxFillOutline::classRecord, read);
    if (read) {
        if (m_pRootFillOutline)
            m_keepAlive.push_back(std::move(m_pRootFillOutline));
        m_pRootFillOutline.reset(static_cast<CCmplxFillOutline*>(read.release()));
    } else if (object && object != m_pRootFillOutline.get())
        throw CArchiveException(CArchiveException::badClass, "complex fill: its outlines are another object's");
    m_pCurrentFillOutline = m_pRootFillOutline.get();
}

void CCmplxFill::ClearGuides()
{
    // The direction ends may point into the guides that are replaced next, so they are cleared
    // first and stay null until DesignateGuideEnds is called.
    m_pDirectionStart = nullptr;
    m_pDirectionEnd = nullptr;
    m_pFirstGuide = std::make_unique<CDirectionPoints>();
    m_pSecondGuide = std::make_unique<CDirectionPoints>();
}

void CCmplxFill::LoadFill(CArchive& ar, std::uint32_t schema)
{
    std::uint32_t baseSchema = 0;
    ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    // Layouts that keep the outline points in the fill's own list file them into fill outlines afresh; an outline
    // tree the base part carried stays alive for the archive's references until the fill goes.
    if (schema < kRootOutlineSince && m_pRootFillOutline) {
        m_keepAlive.push_back(std::move(m_pRootFillOutline));
        m_pCurrentFillOutline = nullptr;
    }
    std::uint32_t paramSchema = 0;
    ar >> paramSchema;
    if (paramSchema != 0) {
        ar.SetObjectSchema(paramSchema);
        m_stitchParam.Serialize(ar);
    }
    ar.SetObjectSchema(schema);

    CStitchParam& p = m_stitchParam;
    // The counterpart of OlderParamsScope: a standard fill (207) with m_nNumPartLines at 1 becomes
    // a resolved pattern fill (210) again.
    if (schema < kGuidesSince && p.m_nStitchKind == kStandardFill && p.m_nNumPartLines == 1)
        p.m_nStitchKind = kResolvedPatternFill;
    if (schema >= kIntermediateLinesSince)
        ExchangeObjects(ar, m_intermediateLines);
    // Below schema 5 the second underlay gets these fixed values, type -1 included, whatever the
    // parameter record held.
    if (schema < kGuidesSince) {
        p.m_nUnderlay2Type = -1;
        p.m_underlay2[CStitchParam::kUnderlayStitchLength] = 10.0;
        p.m_underlay2[CStitchParam::kUnderlayBorderMargin] = 24.0;
        p.m_underlay2[CStitchParam::kUnderlaySpacing] = 20.0;
        p.m_underlay2[CStitchParam::kUnderlayAngle] = 45.0;
    }

    m_pExitPoint = ReadPoint(ar);
    m_pEntryPoint = ReadPoint(ar);
    if (schema < kGuidesSince) {
        m_pOwnDirectionStart = ReadPoint(ar);
        m_pOwnDirectionEnd = ReadPoint(ar);
        m_pDirectionStart = m_pOwnDirectionStart.get();
        m_pDirectionEnd = m_pOwnDirectionEnd.get();
        if (schema >= kPatternIdSince)
            m_pPatternId.reset(ar.ReadOwnedObjectOf<CCustomID>());
        // Schema 3 and older take 100 percent whatever was read. In schema 4 a stored 90 stays 90,
        // and only 0 becomes 100.
        if (schema < 4 || p.m_dLegacyPullComp == 0.0)
            p.m_dLegacyPullComp = kFullPercentage;
        return;
    }
    m_pPatternId.reset(ar.ReadOwnedObjectOf<CCustomID>());
    ClearGuides();
    if (schema >= kGuideWalksSince) {
        for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()}) {
            std::unique_ptr<CWalk> walk(ar.ReadOwnedObjectOf<CWalk>());
            if (!walk)
                continue;
            // The points themselves move from the walk to the guide, so the direction ends can be
            // designated only after this.
            guide->MainPoints() = std::move(walk->MainPoints());
            guide->m_nDigitizingState = walk->m_nDigitizingState;
            // The archive lists the walk for later references until it is done; it lives as long as the fill.
            m_keepAlive.push_back(std::move(walk));
        }
    } else {
        ReadPointList(ar, m_pFirstGuide->MainPoints());
    }
    DesignateGuideEnds();
    // In schemas 5 to 11 the second list follows the first directly. The direction ends depend on
    // the first guide alone, so they can be set in between.
    if (schema < kGuideWalksSince)
        ReadPointList(ar, m_pSecondGuide->MainPoints());
    m_pComplexSatin.reset(ar.ReadOwnedObjectOf<CCmplxSatin>());
    if (m_pComplexSatin)
        m_pComplexSatin->SetOwner(this);
    if (schema >= kDirectionKindSince) {
        std::int32_t kind = 0;
        ar >> kind;
        m_nDirectionKind = kind;
    }
    if (schema >= kEditedStitchesSince && m_nEditingStitches != 0)
        SerializeStitches(ar, schema);
    if (schema >= kRootOutlineSince)
        ReadRootOutlineReference(ar);
    if (p.m_dLegacyPullComp == 0.0)
        p.m_dLegacyPullComp = kFullPercentage;
    CalcWireframeAt({}, kRecalculate);

    // Each end is repaired on its own when a coordinate is infinite or not a number. If both are,
    // the line runs from (0, 0) to (50, 0), which still has a length and a direction.
    if (m_pDirectionStart && !IsFinite(m_pDirectionStart))
        m_pDirectionStart->SetPoint(CPoint2D());
    if (m_pDirectionEnd && !IsFinite(m_pDirectionEnd))
        m_pDirectionEnd->SetPoint(kRepairedEnd);
    if (m_nDirectionKind == kReducedVector || m_nDirectionKind == kReducedVector2)
        m_pSecondGuide->m_bReduced = 1;
}

void CCmplxFill::CompleteLoad(std::uint32_t schema)
{
    CStitchParam& p = m_stitchParam;
    // The record's single pull compensation serves both axes. LoadFill has already replaced 0 by
    // 100 percent here.
    p.m_dXPullComp = p.m_dLegacyPullComp;
    p.m_dYPullComp = p.m_dLegacyPullComp;
    // In schemas 1 and 2 the standard fill is 4 and becomes 207, while other kinds gain 200, so 8
    // becomes 208. This has to precede ReloadLibraryPattern, which goes by the current kinds.
    if (schema <= kShortSubtypeUntil)
        p.m_nStitchKind = p.m_nStitchKind == kOldStandardSubtype ? kStandardFill : p.m_nStitchKind + kSubtypeOffset;
    if (schema < kRootOutlineSince) {
        // The outline points of older layouts are filed into fill outlines, each with its curve handles; the
        // companion read with them keeps what it made of them.
        std::unique_ptr<CCmplxSatin> satin = std::move(m_pComplexSatin);
        DigitizePointList points = std::move(m_mainPoints);
        m_mainPoints = DigitizePointList();
        for (DigitizePoint* point : points) {
            // The handles are looked up with the point that was read, since the copy made below
            // has none yet.
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            FindAttachedAtPoint(point, &in, &out);
            auto copy = std::make_unique<DigitizePoint>(point->GetPoint(), point->GetType());
            DigitizePoint* added = copy.get();
            AddManualPoint(std::move(copy));
            // AddManualPoint has taken ownership of the copy, but added still designates it, now
            // as a point of the current outline. A handle that exists on one side only is passed
            // with null for the other.
            if (in || out)
                m_pCurrentFillOutline->AttachHandles(added,
                    in ? std::make_unique<DigitizePoint>(in->GetPoint(), in->GetType()) : nullptr,
                    out ? std::make_unique<DigitizePoint>(out->GetPoint(), out->GetType()) : nullptr);
        }
        m_pointObjects.clear();
        m_pointOwners.clear();
        for (CCmplxFillOutline* outline : GetOutlines())
            outline->m_bClosed = 1;
        m_pComplexSatin = std::move(satin);
        CalcWireframeAt({}, kRecalculate);
    }
    // Kind 2 is kept only for guides of at most two points or a reduced second guide. Guides of 3
    // and 2 points change the kind to 1; guides of 2 and 2 points leave it at 2.
    if (schema < kEditedStitchesSince && m_nDirectionKind == kCurvedGuides2 && m_pSecondGuide
        && !m_pSecondGuide->m_bReduced
        && (m_pFirstGuide->MainPoints().size() > 2 || m_pSecondGuide->MainPoints().size() > 2))
        m_nDirectionKind = kCurvedGuides;
    // The guides take the point mode of the fill, which replaces the mode LoadFill copied from a
    // stored walk.
    for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()})
        if (guide)
            guide->m_nDigitizingState = m_nDigitizingState;
    // A stored pattern fill finds its pattern in the library again.
    ReloadLibraryPattern();
    // Up to schema 6 the wireframe is calculated once more, because the direction kind, the
    // guides' point mode and the library pattern may have changed since the last calculation.
    if (schema < kEditedStitchesSince)
        CalcWireframeAt({}, kRecalculate);
    if (m_nEditingStitches == 0)
        InitColorCount();
    ValidateStitchType();
}

} // namespace corvantia
