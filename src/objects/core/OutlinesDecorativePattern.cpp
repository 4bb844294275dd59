#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "styles/DecorativeParams.h"

#include <optional>

namespace corvantia {

namespace {

/// Library kinds of the patterns an object takes.
constexpr int kDecorativePatternType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;
constexpr int kRecalculate = 4;
/// A fill's rows are spaced so that two rows of the pattern fit with a tenth to spare.
constexpr double kFillRowsPerPattern = 2.0 * 1.1;
/// The column stitch kind that lays the pattern along its edges, not across.
constexpr int kEdgeFillKind = 4;

using ObjectCopies = std::vector<std::unique_ptr<COutlines>>;

void CopyInto(ObjectCopies& destination, const ObjectCopies& source)
{
    destination.clear();
    for (const auto& object : source)
        destination.push_back(object->Clone());
}

bool SameId(const std::unique_ptr<CCustomID>& stored, const CCustomID& given)
{
    return stored && *stored == given;
}

/// Stores a copy of the identifier, unless it is the stored one itself.
void StoreId(std::unique_ptr<CCustomID>& stored, const CCustomID& given)
{
    if (stored.get() != &given)
        stored = std::make_unique<CCustomID>(given);
}

/// The library's objects of the pattern with that identifier; empty when the library has none.
std::optional<ObjectCopies> LibraryObjects(const CCustomID& id, int type)
{
    ILibraryPattern* pattern = FindLibraryPattern(id.m_strName, type);
    if (!pattern)
        return std::nullopt;
    ObjectCopies copies;
    pattern->CopyPatternObjects(copies);
    return copies;
}

std::vector<CSequinObject*> SequinObjectsOf(COutlines& object)
{
    OutlineList objects;
    object.CollectObjects(objects);
    std::vector<CSequinObject*> sequins;
    for (COutlines* candidate : objects)
        if (auto* sequin = dynamic_cast<CSequinObject*>(candidate))
            sequins.push_back(sequin);
    return sequins;
}

} // namespace

void COutlines::CreateDecorativeParams(const CCustomID* pattern, const CCustomID* sequinShape)
{
    if (!m_pDecorativeParams)
        m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    CDecorativeParams& record = *m_pDecorativeParams;
    CDecorativePattern& loaded = *m_pDecorativePattern;

    if (sequinShape) {
        record.m_nKind = CDecorativeParams::kSequinKind;
        if (!SameId(record.m_pPatternId1, *sequinShape) || record.m_sequinPattern.empty()) {
            m_pSequin.reset();
            StoreId(record.m_pPatternId1, *sequinShape);
            if (std::optional<ObjectCopies> shapes = LibraryObjects(*sequinShape, kSequinShapeType))
                ApplyDecorativePattern(*shapes);
            CalcWireframeAt(CPoint2D(), kRecalculate);
            CreateSequinObject(CopiesOf(record.m_pattern), CopiesOf(record.m_sequinPattern), 0);
        }
    } else {
        record.m_sequinPattern.clear();
        if (record.m_nKind == CDecorativeParams::kSequinKind)
            record.SetPatternCurrent(false);
        record.m_nKind = 0;
    }
    if (!pattern)
        return;
    if (SameId(record.m_pPatternId3, *pattern) && !record.m_pattern.empty() && record.IsPatternCurrent())
        return;

    m_pSequin.reset();
    double height = loaded.patternHeight;
    const bool sequinMode = record.m_nKind == CDecorativeParams::kSequinKind;
    if (sequinMode) {
        StoreId(record.m_pPatternId2, *pattern);
        if (std::optional<ObjectCopies> objects = LibraryObjects(*pattern, kSequinPatternType))
            height = CalcDecorativeSpacing(*objects);
    } else {
        StoreId(record.m_pPatternId3, *pattern);
        if (std::optional<ObjectCopies> objects = LibraryObjects(*pattern, kDecorativePatternType))
            height = CalcDecorativeSpacing(*objects);
    }

    // A fill takes its row spacing from its first pattern only.
    const bool columnOrFill = IsColumnOrFill() != 0;
    if ((ObjectType() == ObjectTypeCode::kComplexFill || columnOrFill) && !loaded.fillSpacingSet) {
        loaded.fillSpacingSet = 1;
        m_stitchParam.m_dDensity = height * kFillRowsPerPattern;
        if (columnOrFill && m_stitchParam.m_nStitchKind != kEdgeFillKind)
            m_stitchParam.m_dDensity /= 2.0;
    }
    m_stitchParam.m_dStitchLength = loaded.layout.patternWidth;
    if (sequinMode)
        CreateSequinObject(CopiesOf(record.m_pattern), CopiesOf(record.m_sequinPattern), 0);
}

void COutlines::ApplyDecorativePattern(const std::vector<std::unique_ptr<COutlines>>& shapes)
{
    if (!m_pDecorativeParams)
        m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    CDecorativeParams& record = *m_pDecorativeParams;
    record.m_nKind = 0;
    ObjectCopies shapeList;
    CopyInto(shapeList, shapes);
    InstallObjects(record.m_sequinPattern, std::move(shapeList));
    if (record.m_sequinPattern.empty())
        return;
    const ObjectCopies installed = CopiesOf(record.m_sequinPattern);
    const SequinRect shapeRect = ShapeRectangle(installed).value_or(SequinRect{});
    record.m_nKind = CDecorativeParams::kSequinKind;
    for (CSequinObject* sequin : SequinObjectsOf(*this)) {
        CopyInto(sequin->ShapeObjects(), installed);
        sequin->m_dSequinHeight = CSequinObject::kPatternSequinHeight;
        sequin->m_shapeRect = shapeRect;
        sequin->CalcWireframeAt(CPoint2D(), kRecalculate);
    }
}

void COutlines::CreateSequinObject(const std::vector<std::unique_ptr<COutlines>>& pattern,
    const std::vector<std::unique_ptr<COutlines>>& shapes, int centreOnPath)
{
    // A sequin made again is the same part of the object: it keeps its identifier.
    const int id = m_pSequin ? m_pSequin->m_nObjectId : 0;
    m_pSequin = std::make_unique<CSequinObject>();
    if (id != 0)
        m_pSequin->m_nObjectId = id;
    m_pSequin->BuildFromPattern(pattern, shapes, CSequinObject::kPatternSequinHeight, nullptr,
        m_pDecorativeParams.get(), centreOnPath != 0, true);
}

double COutlines::CalcDecorativeSpacing(const std::vector<std::unique_ptr<COutlines>>& pattern)
{
    if (!m_pDecorativeParams)
        m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    CDecorativePattern& loaded = *m_pDecorativePattern;
    CDecorativeParams& record = *m_pDecorativeParams;
    const bool wasCurrent = record.IsPatternCurrent();
    const double height = loaded.CalcDecorativeSpacing(record, pattern);
    // A decorative pattern's copies are sized from its measured length; sequins keep the record's base length.
    if (!record.m_pattern.empty() && record.m_nKind != CDecorativeParams::kSequinKind)
        record.m_dDeco6 = loaded.layout.patternWidth;
    if (record.m_pattern.empty() || record.m_nKind != CDecorativeParams::kSequinKind)
        return height;
    // A sequin pattern stays as current as it was; the object's sequins take it over.
    record.SetPatternCurrent(wasCurrent);
    const ObjectCopies installed = CopiesOf(record.m_pattern);
    for (CSequinObject* sequin : SequinObjectsOf(*this)) {
        CopyInto(sequin->PatternObjects(), installed);
        sequin->FitPatternToShape(true);
        sequin->CalcWireframeAt(CPoint2D(), kRecalculate);
        sequin->SetDecorativeParams(record);
        sequin->GenerateStitches(1);
    }
    return height;
}

std::string COutlines::GetDecorativePatternName() const
{
    const CCustomID* id = GetDecorativePatternId();
    return id ? id->m_strName : std::string();
}

const CCustomID* COutlines::GetDecorativePatternId() const
{
    if (!m_pDecorativeParams)
        return nullptr;
    const CDecorativeParams& record = *m_pDecorativeParams;
    return record.m_nKind == CDecorativeParams::kSequinKind ? record.m_pPatternId2.get() : record.m_pPatternId3.get();
}

} // namespace corvantia
