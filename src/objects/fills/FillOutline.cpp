/*
 * Keeps the tree of outlines that bounds a filled area, with parents owning their children and
 * children pointing back at their parent. Adding and removing go through AddChildOutline and
 * RemoveChildOutline, which keep both directions of that link in step. Titles depend on the link
 * as well as on the kind, so they are recomputed when a child is added or a kind is set. Digitised
 * points pass down to the hole being drawn, and transformations and point collection run through
 * the whole tree. ExchangeSplitStyle carries the line settings between an outline and its style
 * record.
 */
#include "objects/fills/FillOutline.h"

#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillTexts.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

int g_bGroupTransformActive = 0;

namespace {

constexpr int kCurvePointForm = 1;

} // namespace

const CRuntimeClass CCmplxFillOutline::classRecord{"CCmplxFillOutline",
    VersionableSchema | CCmplxFillOutline::CurrentSchema, &CreateInstance<CCmplxFillOutline>, &COutlines::classRecord};

const CRuntimeClass* CCmplxFillOutline::GetRuntimeClass() const
{
    return &classRecord;
}

CCmplxFillOutline::CCmplxFillOutline() : CCmplxFillOutline(OutlineType::kHole)
{
}

CCmplxFillOutline::CCmplxFillOutline(int kind) : CVectorObject(ObjectTypeCode::kComplexFillOutline)
{
    // Like every vector object, a fill outline starts in curve form.
    m_nDigitizingState = kCurvePointForm;
    m_Params.m_nOutlineType = kind;
    m_Params.m_dStitchLength = kOutlineStitchLength;
    m_Params.m_dSatinValue = kOutlineSatinValue;
    m_Params.m_bUseSatinValue = 1;
    m_bLocked = 0;
    // Comes last because it reads the kind set above. A hole has no parent yet, so it is titled as
    // the base outline until it joins a tree.
    UpdateTitle();
}

CCmplxFillOutline::~CCmplxFillOutline() = default;

// The count after adding is the new child's place counted from 1, which leaves 0 free to say that
// no outline was given.
int CCmplxFillOutline::PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline)
{
    if (!outline)
        return 0;
    AddChildOutline(std::move(outline));
    return static_cast<int>(m_ChildOutlines.size());
}

CCmplxFillOutline::PieceList& CCmplxFillOutline::MakePieces()
{
    // Created on first demand; later calls give the same list with whatever it holds.
    if (!m_pPieces)
        m_pPieces = std::make_unique<PieceList>();
    return *m_pPieces;
}

int CCmplxFillOutline::ObjectType() const
{
    return ObjectTypeCode::kComplexFillOutline;
}

void CCmplxFillOutline::SetOutlineKind(int kind)
{
    m_Params.m_nOutlineType = kind;
    UpdateTitle();
}

void CCmplxFillOutline::UpdateTitle()
{
    // A hole's title depends on whether it has a parent. A kind not listed here keeps the title it
    // had.
    switch (m_Params.m_nOutlineType) {
    case OutlineType::kHole:
        m_strTitle = LookupText(m_pParentOutline ? FillTextId::Hole : FillTextId::BaseOutline);
        break;
    case OutlineType::kFill:
        m_strTitle = LookupText(FillTextId::Island);
        break;
    case OutlineType::kSplit:
        m_strTitle = LookupText(FillTextId::Split);
        break;
    case OutlineType::kParent:
        m_strTitle = LookupText(FillTextId::SplitGroup);
        break;
    default:
        break;
    }
}

std::string CCmplxFillOutline::GetTreeTitle(const CXObject*) const
{
    return m_strTitle;
}

CCmplxFillOutline* CCmplxFillOutline::AddChildOutline(std::unique_ptr<CCmplxFillOutline> child)
{
    // A child still tied to another parent is refused. Ownership came with the argument, so the
    // refused outline is destroyed on return; take it out with RemoveChildOutline first, which
    // clears the link.
    if (child->m_pParentOutline && child->m_pParentOutline != this)
        return nullptr;
    child->m_pParentOutline = this;
    m_ChildOutlines.push_back(std::move(child));
    // Has to follow the setting of the parent, or a hole would keep the title of a base outline.
    m_ChildOutlines.back()->UpdateTitle();
    return m_ChildOutlines.back().get();
}

COutlines* CCmplxFillOutline::GetOwnerObject() const
{
    const CCmplxFillOutline* root = this;
    while (root->m_pParentOutline)
        root = root->m_pParentOutline;
    COutlines* owner = root->m_pFillOwner;
    // An outline held by another outline's object goes on up to the first owner that is no outline.
    while (owner && owner->ObjectType() == ObjectTypeCode::kComplexFillOutline)
        owner = static_cast<CCmplxFillOutline*>(owner)->GetOwnerObject();
    return owner;
}

std::unique_ptr<CCmplxFillOutline> CCmplxFillOutline::RemoveChildOutline(const CCmplxFillOutline* child)
{
    for (auto it = m_ChildOutlines.begin(); it != m_ChildOutlines.end(); ++it)
        if (it->get() == child) {
            std::unique_ptr<CCmplxFillOutline> removed = std::move(*it);
            m_ChildOutlines.erase(it);
            removed->m_pParentOutline = nullptr;
            // The running hole must be forgotten when it leaves, since AddManualPoint would
            // otherwise go on sending points to an outline that is no longer here.
            if (m_pCurrentFillOutline == removed.get())
                m_pCurrentFillOutline = nullptr;
            return removed;
        }
    return nullptr;
}

void CCmplxFillOutline::DeleteChildOutline(const CCmplxFillOutline* child)
{
    // Unknown children change nothing. Otherwise the grandchildren move to the end: with children
    // A, B, C and x, y below B, deleting B leaves A, C, x, y. A group of splits is destroyed
    // together with its children when this pointer goes out of scope.
    std::unique_ptr<CCmplxFillOutline> removed = RemoveChildOutline(child);
    if (!removed || removed->GetOutlineKind() == OutlineType::kParent)
        return;
    for (auto& grandchild : removed->m_ChildOutlines) {
        // AddChildOutline refuses a child that has another parent, so the old link is cut first.
        grandchild->m_pParentOutline = nullptr;
        AddChildOutline(std::move(grandchild));
    }
    removed->m_ChildOutlines.clear();
}

void CCmplxFillOutline::CollectOutlines(std::vector<CCmplxFillOutline*>& list)
{
    // The outline itself is entry 0, and each child is followed by its own descendants before the
    // next child. GetColumnWidthAt counts by this order, so changing it changes what an index
    // means there.
    list.push_back(this);
    for (auto& child : m_ChildOutlines)
        child->CollectOutlines(list);
}

int CCmplxFillOutline::IsSameOrOwner(const COutlines* object) const
{
    if (object == this)
        return 1;
    for (const auto& child : m_ChildOutlines)
        if (child->IsSameOrOwner(object))
            return 1;
    return 0;
}

void CCmplxFillOutline::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    CVectorObject::GetAllPointLists(list);
    for (const auto& child : m_ChildOutlines)
        child->GetAllPointLists(list);
}

void CCmplxFillOutline::AddManualPoint(const DigitizePoint& point)
{
    // A start point opens a hole only when this outline already has points. The new hole is still
    // empty when it receives that point, so it keeps it and opens nothing further. The next start
    // again arrives here first and makes a sibling, not a nested hole.
    if (point.GetType() == PointKind::OutlineStart && !MainPoints().empty())
        m_pCurrentFillOutline = AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kHole));
    if (m_pCurrentFillOutline && m_pCurrentFillOutline != this) {
        m_pCurrentFillOutline->AddManualPoint(point);
        return;
    }
    CVectorObject::AddManualPoint(point);
}

void CCmplxFillOutline::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlines::Transform(transformation, pointsOnly);
    for (auto& child : m_ChildOutlines)
        child->Transform(transformation, pointsOnly);
    // With pointsOnly set, the tile frame stays where it is and the curves are not rebuilt.
    // Children have made the same choice for themselves in the call above.
    if (pointsOnly)
        return;
    for (DigitizePoint* tilePoint : {&m_CenterTilePoint, &m_XTilePoint, &m_YTilePoint})
        transformation.TransformDigitizePoint(*tilePoint);
    RebuildCurves();
}

double CCmplxFillOutline::GetColumnWidthAt(double index)
{
    // The index counts the tree in pre-order and loses its fraction: 2.7 means entry 2. Negative
    // indices and those past the end give 0.
    if (index != 0.0) {
        std::vector<CCmplxFillOutline*> outlines;
        CollectOutlines(outlines);
        const auto n = static_cast<std::size_t>(index);
        return index > 0.0 && n < outlines.size() ? outlines[n]->GetColumnWidthAt(0.0) : 0.0;
    }
    const DigitizePtArray& points = CurvePoints();
    // Adds up the edges between consecutive points, halved at the end. The square (0,0), (10,0),
    // (10,10), (0,10), (0,0) has one edge that counts, (10 + 10) * 10 = 200, so its area is 100;
    // run the other way it is -100. No closing edge is added, so the list must repeat its first
    // point.
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The next contour's start ends the sum, so holes kept in the same list do not count.
        if (i > 0 && points[i + 1].GetType() == PointKind::OutlineStart)
            break;
        const CPoint2D& a = points[i].GetPoint();
        const CPoint2D& b = points[i + 1].GetPoint();
        sum += (a.x + b.x) * (b.y - a.y);
    }
    return sum / 2.0;
}

void CCmplxFillOutline::ExchangeSplitStyle(bool toRecord)
{
    CStyleStitchLineParams& split = *Style().GetStitchLineParams();
    CSGStitchLineParams& line = split.StitchLine;
    CFillOutlineParams& p = m_Params;
    if (toRecord) {
        if (p.m_nOutlineType == OutlineType::kParent && !m_ChildOutlines.empty()) {
            m_ChildOutlines.front()->ExchangeSplitStyle(true);
            Style() = m_ChildOutlines.front()->Style();
        }
        split.OutlineType = p.m_nOutlineType;
        split.Tiled = p.m_bTiled;
        line.Type = p.m_nFillKind;
        line.PartitionSequence = p.m_partitionSequence;
        line.NumPartLine = p.m_nNumPartLines;
        line.PartLineAngle = p.m_dPartLineAngle;
        line.MinLineStitchLength = p.m_dMinLineStitchLength;
        line.StLength = p.m_dStitchLength;
        line.RandomFillType = p.m_nRandomFillType;
        line.RandomFill = p.m_bRandomFill;
        line.RandomFillFactor = p.m_dRandomFillFactor;
        line.LineOptionA = p.m_bAlternateSplit;
        line.LineValueA = p.m_dBlur;
        // The record has no switch for the satin value, so 0 stands for switched off. A value of
        // 20 in use comes back as 20 and on; 20 not in use is written as 0 and comes back as 0 and
        // off.
        line.SatinValue = p.m_bUseSatinValue ? p.m_dSatinValue : 0.0;
        return;
    }
    p.m_nOutlineType = split.OutlineType;
    // The frame is laid anew only when the split kind changes, so a frame the user has adjusted
    // survives a read that leaves the kind alone.
    if (split.Tiled != p.m_bTiled)
        SetSplitType(split.Tiled, {}, {}, nullptr);
    p.m_partitionSequence = line.PartitionSequence;
    p.m_nNumPartLines = line.NumPartLine;
    p.m_dPartLineAngle = line.PartLineAngle;
    p.m_dMinLineStitchLength = line.MinLineStitchLength;
    p.m_dStitchLength = line.StLength;
    p.m_nRandomFillType = line.RandomFillType;
    p.m_bRandomFill = line.RandomFill;
    p.m_dRandomFillFactor = line.RandomFillFactor;
    p.m_bAlternateSplit = line.LineOptionA;
    p.m_dBlur = line.LineValueA;
    p.m_dSatinValue = line.SatinValue;
    p.m_bUseSatinValue = line.SatinValue > 0.0 ? 1 : 0;
    p.m_nFillKind = 207;
    if (p.m_nOutlineType == OutlineType::kParent)
        for (auto& child : m_ChildOutlines) {
            *child->Style().GetStitchLineParams() = split;
            child->ExchangeSplitStyle(false);
        }
    // The kind may have come from the record, so the title is brought into line at the end.
    UpdateTitle();
}

} // namespace corvantia
