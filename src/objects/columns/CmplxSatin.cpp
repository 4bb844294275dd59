/*
 * Builds, sews, transforms and stores a satin made up of smaller objects, its pieces. Regenerate
 * clears the pieces and makes them again, from the interpreter for a letter and otherwise through
 * the owning complex fill. GenerateStitches builds first if the built flag is 0, then sews the
 * pieces one after another into the owner's stitches. The pieces are kept free of the owner's
 * placement, which they receive only while being sewn. Affine changes made while an interpreter
 * exists are gathered in m_Transformation, so that a later build can apply them to the new pieces.
 */
#include "objects/columns/CmplxSatin.h"

#include "generator/params/ObjectTypeCodes.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/fills/CmplxFill.h"
#include "objects/interpret/ComplexSatinShape.h"
#include "objects/interpret/TrueTypeLetter.h"
#include "objects/runs/Walk.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kRegenerateOwner = 1;
/// Layouts for the older program versions 0 to 6; the first two do not know the class.
constexpr std::uint16_t kSatinDownLevel[] = {0xFFFF, 0xFFFF, 2, 2, 3, 5, 7};

} // namespace

const CRuntimeClass CCmplxSatin::classRecord{"CCmplxSatin", VersionableSchema | CCmplxSatin::CurrentSchema,
    &CreateInstance<CCmplxSatin>, &CColumn::classRecord, kSatinDownLevel};

const CRuntimeClass* CCmplxSatin::GetRuntimeClass() const
{
    return &classRecord;
}

CCmplxSatin::CCmplxSatin() : CColumn(ObjectTypeCode::kColumnMatched, nullptr)
{
}

CCmplxSatin::CCmplxSatin(COutlines* owner, const CPrjDefaults* defaults)
    : CColumn(ObjectTypeCode::kColumnMatched, defaults), m_pOwner(owner)
{
}

CCmplxSatin::~CCmplxSatin() = default;

void CCmplxSatin::SetInterpreter(std::unique_ptr<interpreter::COIInterface> interpreter)
{
    m_pInterpreter = std::move(interpreter);
}

// Leaves the built flag alone, so on its own it does not cause a new build; TakePieces resets the
// flag for that purpose.
void CCmplxSatin::DeletePieces()
{
    m_Pieces.clear();
}

std::vector<std::unique_ptr<COutlines>> CCmplxSatin::TakePieces()
{
    std::vector<std::unique_ptr<COutlines>> pieces = std::move(m_Pieces);
    m_Pieces.clear();
    m_bBuilt = 0;
    return pieces;
}

// The transformation goes as well, since it leads out of the interpreter's space and means nothing
// without it. Changing the kind from kLetter sends the next Regenerate to the fill's outline
// instead of BuildLetterPieces, which makes nothing without an interpreter.
void CCmplxSatin::FreeInterpreter()
{
    if (m_nKind == SatinKind::kLetter)
        m_nKind = SatinKind::kLetterDropped;
    m_pInterpreter.reset();
    m_Transformation = CAffineTransformation();
}

void CCmplxSatin::CopyParamsFrom(const COutlines& source)
{
    CColumn::CopyParamsFrom(source);
    // Another satin passes on its kind too, but not its pieces, interpreter, transformation or
    // owner.
    if (const auto* satin = dynamic_cast<const CCmplxSatin*>(&source))
        m_nKind = satin->m_nKind;
}

void CCmplxSatin::Regenerate(int mode)
{
    DeletePieces();
    // The pieces are built where the owner's points lie; its placement comes back for sewing.
    const CAffineTransformation* placement = m_pOwner ? m_pOwner->GetTransformation() : nullptr;
    // The owner's wireframe is recalculated without its placement so that the build sees unplaced
    // points. The same pointer is handed back after the build, so the transformation it points to
    // must live that long.
    if (placement) {
        m_pOwner->SetTransformation(nullptr);
        m_pOwner->CalcWireframeAt({}, kRecalculate);
    }
    // Set before the build and before the owner sews below, so that a call coming back into
    // GenerateStitches finds the satin built and does not start another Regenerate.
    m_bBuilt = 1;
    // New pieces start from this satin's own stitch values and effects, handed over in the form of
    // project defaults.
    CPrjDefaults defaults;
    defaults.StitchParams.CopyParams(m_stitchParam);
    if (m_pEffects)
        defaults.Effects = *m_pEffects;
    // A missing owner, or one that is no complex fill, gives null here; a satin that is not a
    // letter then ends up without pieces.
    auto* fill = dynamic_cast<CCmplxFill*>(m_pOwner);
    if (m_nKind == SatinKind::kLetter)
        BuildLetterPieces(defaults);
    else if (fill)
        GenerateComplexSatinShape(*fill, defaults, mode);
    // Fresh pieces do not yet carry the transformations applied since the interpreter was built,
    // so these are applied now.
    if (!m_Transformation.IsIdentity())
        for (const std::unique_ptr<COutlines>& piece : m_Pieces)
            piece->Transform(m_Transformation, 0);
    // The owner is sewn here only if it had a placement to restore; otherwise sewing is left to
    // the caller.
    if (placement) {
        m_pOwner->SetTransformation(placement);
        m_pOwner->CalcWireframeAt({}, kRecalculate);
        m_pOwner->GenerateStitches(kRegenerateOwner);
    }
}

void CCmplxSatin::BuildLetterPieces(const CPrjDefaults& defaults)
{
    if (!m_pInterpreter)
        return;
    // The letter builder puts its objects into this collector, whose list then becomes the pieces.
    CollectingLetter letter(defaults.StitchParams);
    CreateObjectsFromOutline(letter, m_pInterpreter.get(), nullptr, nullptr, LetterType::kCurrentState, nullptr,
        nullptr, 0, nullptr, LetterFeed::kNone);
    m_Pieces = std::move(letter.m_objects);
    for (const std::unique_ptr<COutlines>& piece : m_Pieces)
        piece->CalcWireframeAt({}, kRecalculate);
}

void CCmplxSatin::GenerateStitches(int mode)
{
    if (!m_bBuilt)
        Regenerate(kRebuild);
    if (!m_pOwner)
        return;
    StitchArray& out = m_pOwner->Stitches();
    // The owner's stitches are replaced, not added to. Without an owner the pieces may get built
    // above, but nothing is sewn.
    out.clear();
    const CAffineTransformation* placement = m_pOwner->GetTransformation();
    COutlines* first = m_Pieces.empty() ? nullptr : m_Pieces.front().get();
    for (const std::unique_ptr<COutlines>& piece : m_Pieces) {
        piece->SetTransformation(placement);
        // Read before parameters are copied and written back after, so a piece remains the type of
        // object it was built as.
        const int type = piece->ObjectType();
        // For kinds other than kColumns the first piece sets the values and the later ones follow
        // it. For kColumns the satin's values go to the column pieces, a walk takes just the
        // stitch length, and other types keep their own.
        if (m_nKind != SatinKind::kColumns) {
            if (piece.get() != first) {
                piece->CopyParamsFrom(*first);
                piece->StitchParam().m_nObjectType = type;
            }
        } else if (type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree) {
            piece->CopyParamsFrom(*this);
            piece->StitchParam().m_nObjectType = type;
        } else if (type == ObjectTypeCode::kWalk) {
            piece->StitchParam().m_dStitchLength = m_stitchParam.m_dStitchLength;
            if (auto* walk = dynamic_cast<CWalk*>(piece.get()); walk && walk->GetPattern())
                walk->SetPattern(walk->GetPattern(), false);
        }
        piece->GenerateStitches(mode);
        // Takes the placement off again, so that later transformations and builds meet unplaced
        // pieces.
        piece->SetTransformation(nullptr);
        out.insert(out.end(), piece->Stitches().begin(), piece->Stitches().end());
    }
}

void CCmplxSatin::CalcWireframeAt(const CPoint2D& /*offset*/, int /*mode*/)
{
    for (const std::unique_ptr<COutlines>& piece : m_Pieces)
        piece->CalcWireframeAt({}, kRecalculate);
}

void CCmplxSatin::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    for (const std::unique_ptr<COutlines>& piece : m_Pieces)
        piece->Transform(transformation, pointsOnly);
    // A change of points only is not recorded, and without an interpreter there is no space to map
    // from.
    if (!m_pInterpreter || pointsOnly)
        return;
    // The existing pieces were transformed above; the combined matrix lets a later Regenerate
    // repeat the same change on new ones.
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation))
        m_Transformation = affine->Multiply(m_Transformation);
    else
        FreeInterpreter(); // the next build starts from the transformed outline
}

void CCmplxSatin::FitCurves(int pointMode, double)
{
    m_nDigitizingState = pointMode;
    // Curves can be asked for only from an interpreter that is still kept, so point mode 0 without
    // one takes the rebuild below.
    if (m_pInterpreter && pointMode == 0) {
        Regenerate(kReuseWithCurves);
        return;
    }
    m_nDigitizingState = 1;
    Regenerate(kRebuild);
}

// One routine for both directions, so the order of fields has to match in the storing and loading
// branches. The owner is not part of the data and has to be set again with SetOwner after loading.
void CCmplxSatin::Serialize(CArchive& ar)
{
    // The flag bit is masked off when storing, because the range check and the comparisons below
    // need the bare layout number.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    const auto exchangeWord = [&ar](std::uint32_t& word) {
        if (ar.IsStoring())
            ar << word;
        else
            ar >> word;
    };
    if (schema < 1 || schema > CurrentSchema) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "complex satin: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "complex satin: unknown layout");
    }
    // The base class has a layout number of its own, stored in front of its data. The archive's
    // current schema is switched to it for the base call and then put back for the satin's fields.
    std::uint32_t columnSchema = ar.IsStoring() ? ar.StoreSchemaOf(CColumn::classRecord) & ~VersionableSchema : 0;
    exchangeWord(columnSchema);
    ar.SetObjectSchema(columnSchema);
    CColumn::Serialize(ar);
    ar.SetObjectSchema(schema);
    std::uint32_t paramSchema = ar.IsStoring() ? ar.StoreSchemaOf(CStitchParam::classRecord) & ~VersionableSchema : 0;
    exchangeWord(paramSchema);
    // A stored 0 means that no stitch values follow; when loading, the current ones then stay.
    if (paramSchema != 0) {
        ar.SetObjectSchema(paramSchema);
        m_stitchParam.Serialize(ar);
        ar.SetObjectSchema(schema);
    }

    // The interpreter's layout follows from the satin's: 1 and 2 give 1, 3 gives 2, 4 and 5 give
    // 3, 6 and 7 give 4. For program version 4 the table above selects layout 3, hence interpreter
    // layout 2 and no transformation.
    const int version = schema <= 2 ? 1 : schema == 3 ? 2 : schema <= 5 ? 3 : 4;
    if (schema >= 5)
        m_Transformation.Serialize(ar);
    if (ar.IsStoring()) {
        // Pieces left over from before the built flag was cleared are dropped, so an unbuilt satin
        // is stored with a count of 0. Storing can therefore change the object.
        if (!m_bBuilt)
            m_Pieces.clear();
        ar << static_cast<std::int32_t>(m_bBuilt) << static_cast<std::int32_t>(m_nKind);
        ar.WriteCount(m_Pieces.size());
        for (const std::unique_ptr<COutlines>& piece : m_Pieces)
            ar.WriteObject(piece.get());
        if (schema >= 2) {
            ar << static_cast<std::int32_t>(m_pInterpreter ? 1 : 0);
            if (m_pInterpreter)
                m_pInterpreter->Serialize(ar, version);
        }
        return;
    }
    std::int32_t built = 0;
    std::int32_t kind = 0;
    ar >> built >> kind;
    m_bBuilt = built;
    m_nKind = kind;
    m_Pieces.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(&COutlines::classRecord));
        // Ownership passes to the list only if the object is a COutlines; anything else is
        // destroyed with the temporary pointer, leaving fewer pieces than the count.
        if (auto* piece = dynamic_cast<COutlines*>(object.get())) {
            object.release();
            m_Pieces.emplace_back(piece);
        }
    }
    m_pInterpreter.reset();
    if (schema >= 2) {
        std::int32_t present = 0;
        ar >> present;
        if (present) {
            // Held locally until it has loaded, so an exception leaves the satin with no
            // interpreter rather than a half-read one.
            auto interpreter = std::make_unique<interpreter::COIInterface>();
            interpreter->Serialize(ar, version);
            m_pInterpreter = std::move(interpreter);
        }
    }
}

} // namespace corvantia
