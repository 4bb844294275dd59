#include "generator/params/ObjectTypeCodes.h"
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/decorative/MotifPattern.h"
#include "lettering/object/Letter.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;
/// A decorative pattern that ends higher than this above its start is brought back down by a jump run.
constexpr double kHighestPatternEnd = 2.0;
/// The mark that leads the name of a pattern that a design brought into the user's library.
constexpr char kImportedMark = '*';
/// The stitch state of a run whose decorations were placed and stay where they are.
constexpr int kDecorationsKept = 2;
/// The stitch state of an object whose stitches were edited by hand.
constexpr int kStitchesEdited = 1;
constexpr const char* kWalkGroup = "Walk";

/// The decorative or sequin record of a run: its own, else its style's for its kind.
CDecorativeParams* RunRecord(COutlines& run)
{
    if (CDecorativeParams* own = run.GetDecorativeParams())
        return own;
    if (run.ObjectType() != ObjectTypeCode::kWalk)
        return nullptr;
    CStyleDefaults& style = run.Style();
    switch (run.StitchParam().m_nStitchKind) {
    case WalkKind::kSequin:
        return style.HasWalkSequinParams() ? style.GetWalkSequinParams() : nullptr;
    case WalkKind::kDecorative:
        return style.HasWalkDecorativeParams() ? style.GetWalkDecorativeParams() : nullptr;
    default:
        return nullptr;
    }
}

/// The library pattern of a name, else of an identifier; null when the library has neither.
ILibraryPattern* FindNamedPattern(const std::string& name, const CCustomID* id, int kind)
{
    if (!name.empty())
        return FindLibraryPattern(name, kind);
    return id ? FindLibraryPattern(id->m_strName, kind) : nullptr;
}

/// The decorative pattern of a name; a name marked as brought in by a design also finds the pattern under the
/// name it was brought in for.
ILibraryPattern* FindDecorativeName(const std::string& name)
{
    if (ILibraryPattern* found = FindLibraryPattern(name, PatternKind::kDecorativeStitch))
        return found;
    if (name.size() > 1 && name.front() == kImportedMark)
        return FindLibraryPattern(name.substr(1), PatternKind::kDecorativeStitch);
    return nullptr;
}

/// The decorative pattern of a record: by its name, else by its identifier, else the library's first.
ILibraryPattern* FindDecorativePattern(const CDecorativeParams& record)
{
    if (!record.m_strDecorativePattern.empty())
        return FindDecorativeName(record.m_strDecorativePattern);
    if (record.m_pPatternId3)
        if (ILibraryPattern* found
            = FindLibraryPattern(record.m_pPatternId3->m_strName, PatternKind::kDecorativeStitch))
            return found;
    IPatternLibrary* library = GetPatternLibrary();
    if (!library)
        return nullptr;
    std::vector<std::string> names;
    library->AppendPatternNames(PatternKind::kDecorativeStitch, names);
    return names.empty() ? nullptr : FindLibraryPattern(names.front(), PatternKind::kDecorativeStitch);
}

MotifPattern::ObjectCopies PatternObjects(ILibraryPattern& pattern)
{
    MotifPattern::ObjectCopies copies;
    pattern.CopyPatternObjects(copies);
    return copies;
}

/// The decorative pattern for a run: the one it holds when it holds the pattern the record names, at the
/// pattern's own size, else copies of the library's.
MotifPattern::ObjectCopies DecorativePatternOf(COutlines& run, const CDecorativeParams& record, ILibraryPattern& found)
{
    auto* walk = dynamic_cast<CWalk*>(&run);
    const CDecorativeParams* held = walk ? &walk->PatternRecord() : nullptr;
    if (!held || held->m_pattern.empty() || held->m_strPattern1 != record.m_strDecorativePattern
        || record.m_strDecorativePattern.empty())
        return PatternObjects(found);
    CAffineTransformation ownSize;
    if (held->m_dSpacingX != 0.0 && held->m_dSpacingY != 0.0)
        ownSize.Scale(1.0 / held->m_dSpacingX, 1.0 / held->m_dSpacingY);
    MotifPattern::ObjectCopies copies;
    for (const COutlines* object : OutlinesOf(held->m_pattern))
        if (std::unique_ptr<COutlines> copy = object->Clone()) {
            if (!ownSize.IsIdentity())
                copy->Transform(ownSize, 0);
            copies.push_back(std::move(copy));
        }
    return copies;
}

/// Copies of the library pattern. Where the record carries the pattern of that name already, as a record read
/// from a file does, the copies keep the identities of the objects it carries, so that the pattern is written as
/// the same objects again.
MotifPattern::ObjectCopies CarriedOr(
    const CDecorativeParams::PatternObjects& carried, const std::string& carriedName, ILibraryPattern& found)
{
    MotifPattern::ObjectCopies copies = PatternObjects(found);
    if (carriedName != found.PatternName() || carried.size() != copies.size())
        return copies;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (const auto* before = dynamic_cast<const COutlines*>(carried[i].get());
            before && before->ObjectType() == copies[i]->ObjectType())
            copies[i]->m_nObjectId = before->m_nObjectId;
    return copies;
}

/// The jump run that brings a pattern ending high back down to the height it started at; none for a pattern
/// that ends near its start's height.
std::unique_ptr<CWalk> ReturnJump(const PatternView& pattern)
{
    if (pattern.empty() || pattern.front()->Stitches().empty() || pattern.back()->Stitches().empty())
        return nullptr;
    const CPoint2D first = pattern.front()->Stitches().front().GetPoint2D();
    const CPoint2D last = pattern.back()->Stitches().back().GetPoint2D();
    if (last.y - first.y <= kHighestPatternEnd)
        return nullptr;
    auto jump = std::make_unique<CWalk>();
    jump->SetWalkType(WalkKind::kJump);
    jump->ValidateStitchType();
    jump->m_mainPoints.Append(last, static_cast<short>(PointKind::Corner));
    jump->m_mainPoints.Append(CPoint2D(last.x, first.y), static_cast<short>(PointKind::Corner));
    jump->CalcWireframeAt(CPoint2D(), CDecorativeWalk::kRecalculateWireframe);
    jump->GenerateStitches(1);
    return jump;
}

void CopyPath(const CLetteringCustomBaseLine& path, CWalk& run)
{
    const std::vector<CPoint2D>& points = path.Points();
    for (std::size_t i = 0; i < points.size(); ++i)
        run.m_mainPoints.Append(points[i], static_cast<short>(path.Kinds()[i]));
}

} // namespace

std::unique_ptr<COutlines> CDecorativeWalk::ConvertLegacy(const CPrjDefaults* defaults, int /*mode*/)
{
    auto run = std::make_unique<CWalk>(defaults);
    // The run is the object this one stood for.
    run->m_nObjectId = m_nObjectId;
    run->m_nNumber = m_nNumber;
    run->m_entryPoint.SetPoint(m_entryPoint.GetPoint());
    run->m_exitPoint.SetPoint(m_exitPoint.GetPoint());
    const double stitchLength = run->GetStitchLength();
    run->StitchParam().CopyParams(m_stitchParam);
    run->StitchParam().m_nObjectType = ObjectTypeCode::kWalk;
    if (defaults)
        run->SetStitchLength(stitchLength);
    const bool sequins = m_pSequin && m_pDecorativeParams && m_pDecorativeParams->IsSequin();
    if (sequins)
        run->SetWalkType(WalkKind::kSequin);
    run->ValidateStitchType();
    CopyPath(Path(), *run);
    run->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);

    if (m_pDecorativeParams && run->GetWalkType() == WalkKind::kSequin)
        TakeSequinsInto(*run);
    else if (m_pDecorativeParams && run->GetWalkType() == WalkKind::kDecorative)
        TakePatternInto(*run);

    if (HasArchiveContext() == kStitchesEdited) {
        run->SetEditingStitches(kStitchesEdited);
        run->m_stitches = m_stitches;
    }
    run->CopySettingsFrom(*this);
    run->TakeShadowOf(*this);
    run->m_colorInfo = m_colorInfo;
    run->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    if (run->GetEditingStitches() != kStitchesEdited)
        run->GenerateStitches(1);
    return run;
}

void CDecorativeWalk::TakeSequinsInto(CWalk& run)
{
    const CDecorativeParams& record = *m_pDecorativeParams;
    CDecorativeParams& sequin = *run.Style().GetWalkSequinParams();
    sequin = record;
    if (record.m_pPatternId2)
        sequin.m_strSequinPattern = record.m_pPatternId2->m_strName;
    if (record.m_pPatternId1)
        sequin.m_strSequinShape = record.m_pPatternId1->m_strName;
    if (!record.m_pattern.empty()) {
        auto built = std::make_unique<CSequinObject>();
        built->BuildFromPattern(MotifPattern::Objects(record.m_pattern), MotifPattern::Objects(record.m_sequinPattern),
            kSequinHeight, nullptr, nullptr, false, false);
        built->m_strShapeName = sequin.m_strSequinShape;
        built->m_strPatternName = sequin.m_strSequinPattern;
        built->SetDecorativeParams(record);
        if (m_pSequin)
            built->m_nObjectId = m_pSequin->m_nObjectId;
        run.m_pSequin = std::move(built);
    } else {
        sequin.m_strSequinPattern.clear();
        sequin.m_strSequinShape.clear();
    }
    run.m_decorative.fillSpacingSet = 0;
    sequin.m_dSpacingX = 1.0;
    sequin.m_dSpacingY = 1.0;
    TakeCopiesInto(run, sequin);
    if (!run.m_pDecorativeParams)
        run.m_pDecorativeParams = std::make_unique<CDecorativeParams>(sequin);
}

void CDecorativeWalk::TakeCopiesInto(CWalk& run, CDecorativeParams& style)
{
    CDecorativeObjects& decorations = run.m_decorations;
    decorations.m_path = run.m_outlinePts0;
    if (decorations.m_path.empty())
        for (const CPoint2D& p : Path().Points())
            decorations.m_path.push_back(DigitizePt(p, PointKind::Corner));
    if (style.IsSequin())
        style.m_dDeco6 = kSequinHeight;
    const bool shapes = !style.m_sequinPattern.empty();
    const double spacing = style.m_nScalePercent / kFullPercent;
    decorations.m_space
        = shapes ? style.m_dDeco6 * spacing : style.m_dDeco6 * spacing * style.m_dTargetX / kFullPercent;
    if (m_laidOut)
        run.SetEditingStitches(kDecorationsKept);
    decorations.ClearCopies();
    std::vector<CLetter*> motifs;
    GetLettersInStitchOrder(motifs);
    for (CLetter* motif : motifs) {
        auto copy = std::make_unique<CDecorativeObj>();
        copy->m_transform = motif->GetPlacement();
        copy->m_yOffset = BaselineOffsetOf(*motif);
        const CPoint2D anchor = motif->GetReferencePoint();
        copy->m_originalHandle.SetPoint(anchor);
        copy->m_handle.SetPoint(anchor);
        decorations.m_copies.push_back(std::move(copy));
    }
}

void CDecorativeWalk::TakePatternInto(CWalk& run)
{
    const CDecorativeParams& record = *m_pDecorativeParams;
    CDecorativeParams& decorative = *run.Style().GetWalkDecorativeParams();
    decorative = record;
    if (record.m_pPatternId3) {
        decorative.m_strDecorativePattern = std::string(1, kImportedMark) + record.m_pPatternId3->m_strName;
        // Older versions know the run's pattern by this identity.
        run.m_pPatternId = std::make_unique<CCustomID>(*record.m_pPatternId3);
    }
    if (!run.m_pDecorativeParams)
        run.m_pDecorativeParams = std::make_unique<CDecorativeParams>(decorative);
    run.m_patternWidthPercent = record.m_dTargetX;
    run.m_patternHeightPercent = record.m_dTargetY;
    MotifPattern::ObjectCopies pattern = MotifPattern::Objects(record.m_pattern);
    if (pattern.empty())
        return;
    run.m_decorative.CalcDecorativeSpacing(decorative, pattern);
    decorative.m_dSpacingX = 1.0;
    decorative.m_dSpacingY = 1.0;
    if (record.m_dDeco6 > 0.0)
        run.m_decorative.layout.patternWidth = record.m_dDeco6;
    if (std::unique_ptr<CWalk> jump = ReturnJump(OutlinesOf(decorative.m_pattern)))
        decorative.m_pattern.emplace_back(jump.release());
    // The run keeps the pattern it was given, under the record's name, rather than the library's of that name.
    decorative.m_strPattern1 = decorative.m_strDecorativePattern;
    decorative.SetPatternCurrent(true);
}

std::unique_ptr<COutlines> CDecorativeWalk::CreateRunEquivalent()
{
    return CreateRunEquivalent(nullptr, nullptr);
}

std::unique_ptr<COutlines> CDecorativeWalk::CreateRunEquivalent(CPropManagerBase* manager, const CPrjDefaults* defaults)
{
    const int kind = m_stitchParam.m_nStitchKind;
    if (kind == WalkKind::kDecorative || kind == WalkKind::kSequin)
        return nullptr;
    auto run = std::make_unique<CWalk>(defaults);
    if (manager)
        ExchangeRunProperties(*manager, run.get(), nullptr);
    run->m_nNumber = m_nNumber;
    run->m_entryPoint.SetPoint(CPoint2D(CWalk::kUnsetCoordinate, CWalk::kUnsetCoordinate));
    run->m_exitPoint.SetPoint(CPoint2D(CWalk::kUnsetCoordinate, CWalk::kUnsetCoordinate));
    const double stitchLength = run->GetStitchLength();
    run->StitchParam().CopyParams(m_stitchParam);
    run->StitchParam().m_nObjectType = ObjectTypeCode::kWalk;
    if (defaults)
        run->SetStitchLength(stitchLength);
    run->ValidateStitchType();
    CopyPath(Path(), *run);
    run->CopySettingsFrom(*this);
    CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    GenerateStitches(1);
    run->CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    run->GenerateStitches(1);
    return run;
}

bool CDecorativeWalk::InitFromRun(COutlines& run)
{
    m_pDecorativeParams.reset();
    const CDecorativeParams* source = RunRecord(run);
    if (!source)
        return false;
    m_pDecorativeParams = std::make_unique<CDecorativeParams>(*source);
    // This object stands for the run in the file.
    m_nObjectId = run.m_nObjectId;
    m_nNumber = run.m_nNumber;
    if (auto* walk = dynamic_cast<CWalk*>(&run)) {
        // The run sizes its pattern by its own percentages.
        m_pDecorativeParams->m_dTargetX = walk->m_patternWidthPercent;
        m_pDecorativeParams->m_dTargetY = walk->m_patternHeightPercent;
    }
    if (run.ObjectType() == ObjectTypeCode::kWalk) {
        const CStitchParam& given = run.StitchParam();
        m_stitchParam.m_nStitchKind = given.m_nStitchKind;
        m_stitchParam.m_dStitchLength = given.m_dStitchLength;
        m_stitchParam.m_dDensity = given.m_dDensity;
        m_stitchParam.m_nValue7 = given.m_nValue7;
        m_stitchParam.m_nRetrace = given.m_nRetrace;
    }
    CDecorativeParams& record = *m_pDecorativeParams;
    double height = 0.0;
    if (!record.IsSequin()) {
        ILibraryPattern* pattern = FindDecorativePattern(record);
        if (!pattern)
            return false;
        height = CalcDecorativeSpacing(DecorativePatternOf(run, record, *pattern));
    } else {
        ILibraryPattern* shape
            = FindNamedPattern(record.m_strSequinShape, record.m_pPatternId1.get(), PatternKind::kSequinShape);
        ILibraryPattern* pattern
            = FindNamedPattern(record.m_strSequinPattern, record.m_pPatternId2.get(), PatternKind::kSequinPattern);
        if (!shape || !pattern)
            return false;
        ApplyDecorativePattern(CarriedOr(record.m_sequinPattern, record.m_strPattern2, *shape));
        height = CalcDecorativeSpacing(CarriedOr(record.m_pattern, record.m_strPattern1, *pattern));
    }
    // The record carries the measured pattern (and shapes), of which the motifs are made and which it stores.
    NameCarriedPatterns(record);
    Params().Height = height;
    if (record.IsSequin()) {
        CreateSequinObject(MotifPattern::Objects(record.m_pattern), MotifPattern::Objects(record.m_sequinPattern), 0);
        if (const CSequinObject* own = run.GetSequinObject())
            m_pSequin->m_nObjectId = own->m_nObjectId;
    }
    if (run.ObjectType() != ObjectTypeCode::kSequinObject)
        BuildFromRunDecorations(run);
    UpdateVectorBounds();
    if (auto* walk = dynamic_cast<CWalk*>(&run)) {
        // The run's own ends stay where the user put them.
        if (CWalk::IsSet(walk->m_entryPoint) && CWalk::IsSet(walk->m_exitPoint))
            SetEntryExit(walk->m_entryPoint.GetPoint(), walk->m_exitPoint.GetPoint());
        GenerateStitches(1);
    }
    return true;
}

void CDecorativeWalk::BuildFromRunDecorations(COutlines& run)
{
    Path().SetPoints({});
    m_stitchParam.m_dStitchLength = run.StitchParam().m_dStitchLength;
    BaseLine().SetKind(BaselineKind::Custom);
    Params().BaselineType = BaselineKind::Custom;
    // The path the run's decorations follow: its points with their curves worked out.
    const DigitizePtArray& path = run.OutlinePoints(0);
    std::vector<CPoint2D> points;
    std::vector<int> kinds;
    for (const DigitizePt& point : path) {
        points.push_back(point.GetPoint());
        kinds.push_back(point.GetKind());
    }
    if (points.empty())
        for (const DigitizePoint* point : run.MainPoints()) {
            points.push_back(point->GetPoint());
            kinds.push_back(point->GetType());
        }
    Path().SetPoints(std::move(points), std::move(kinds));
    UpdateVectorBounds();

    auto* walk = dynamic_cast<CWalk*>(&run);
    if (walk && !walk->m_decorations.m_copies.empty() && m_pDecorativeParams) {
        LetterList().clear();
        for (const auto& copy : walk->m_decorations.m_copies) {
            std::unique_ptr<CLetter> motif = MakeMotif();
            motif->SetPlacement(copy->m_transform);
            LetterList().push_back(std::move(motif));
        }
        m_laidOut = 1;
        CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
    } else {
        LayoutMotifs();
    }
    GenerateStitches(1);
}

void ExchangeRunProperties(CPropManagerBase& manager, CWalk* run, CPrjDefaults* defaults)
{
    if (!run) {
        if (defaults)
            defaults->DefaultStyle.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, nullptr);
        return;
    }
    CStyleDefaults& style = run->Style();
    run->GetParamsRecord(style, ObjectTypeCode::kWalk, 1, 0);
    style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, nullptr);
    run->GetParamsRecord(style, ObjectTypeCode::kWalk, 0, 0);
    if (manager.IsDefining())
        return;
    run->ValidateStitchType();
    run->CalcWireframeAt(CPoint2D(), CDecorativeWalk::kRecalculateWireframe);
    run->GenerateStitches(1);
}

} // namespace corvantia
