#include "archive/XArchive.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterBounds.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "lettering/object/OldLetter.h"
#include "lettering/object/OldLettering.h"
#include "objects/columns/TransGuide.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
/// The least area that a unit square of a letter's own space may take in the design.
constexpr double kLeastArea = 1e-9;

/// The stitch parameters an older lettering hands its letters: those of the first column, single-line column
/// or complex fill among the letters' objects, else the lettering's own.
const CStitchParam& BaseStitchParams(const CLettering& lettering)
{
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    for (const CLetter* letter : letters)
        for (const auto& object : letter->GetObjects()) {
            const int type = object->ObjectType();
            if (IsTwoRailColumnType(type) || type == ObjectTypeCode::kSingleLineColumn
                || type == ObjectTypeCode::kComplexFill)
                return object->StitchParam();
        }
    return lettering.StitchParam();
}

/// Takes the letter out of the list it is held in; null when the list does not hold it.
std::unique_ptr<COldLetter> TakeFrom(std::vector<std::unique_ptr<COldLetter>>& letters, const COldLetter* letter)
{
    const auto found = std::find_if(
        letters.begin(), letters.end(), [letter](const auto& held) { return letter && held.get() == letter; });
    if (found == letters.end())
        return nullptr;
    std::unique_ptr<COldLetter> taken = std::move(*found);
    letters.erase(found);
    return taken;
}

/// The objects of an older letter without the colour changes and trims that the older layout puts into its letters
/// for the text's "^" and U+00A4 marks: the lettering sews those from its text. Where the text holds no such mark,
/// the letters' own colour changes and trims stay.
std::vector<std::unique_ptr<COutlines>> WithoutTextControls(
    std::vector<std::unique_ptr<COutlines>> objects, const std::u16string& text)
{
    const bool colours = text.find(LetterControl::ColorChange) != std::u16string::npos;
    const bool trims = text.find(LetterControl::Trim) != std::u16string::npos;
    std::erase_if(objects, [colours, trims](const std::unique_ptr<COutlines>& object) {
        const int type = object->ObjectType();
        return (colours && type == ObjectTypeCode::kColorChange) || (trims && type == ObjectTypeCode::kTrim);
    });
    return objects;
}

/// Copies of the unbent letter's objects turned about the origin by the angle (radians).
std::vector<std::unique_ptr<COutlines>> StraightObjects(const COldLetter& unbent, double angle)
{
    std::vector<std::unique_ptr<COutlines>> objects;
    CopyObjectList(objects, unbent.Objects(), false);
    CAffineTransformation turn;
    turn.Rotate(angle);
    for (auto& object : objects)
        object->Transform(turn, 0);
    return objects;
}

/// The box of the objects; false when none has one.
bool BoundsOf(const std::vector<std::unique_ptr<COutlines>>& objects, CRect2D& box)
{
    const LetterBounds bounds = MeasureOutlines(objects);
    if (!bounds.Any())
        return false;
    box = bounds.Rect();
    return true;
}

/// Older versions knew fonts and alphabets of the oldest form only, so an OFA alphabet saved for them comes back as
/// a name of the oldest form, padded to 16 characters. When no alphabet of the oldest form has the name but an OFA
/// alphabet has, the lettering goes on with that one, and letters made again come from the alphabet they came from.
void ResolveOlderAlphabet(CAlphabetIdentifier& alphabet)
{
    if (alphabet.Kind() != CAlphabetMap::oldestType)
        return;
    ILetterSource& source = CurrentLetterSource();
    if (source.CanUse(alphabet))
        return;
    CAlphabetIdentifier newer = alphabet;
    newer.AlphabetName = TrimAlphabetName(alphabet.AlphabetName);
    newer.AlphabetType = CAlphabetMap::ofaType;
    if (source.CanUse(newer))
        alphabet = newer;
}

} // namespace

void CLettering::ReadOlderLettering(CArchive& ar, std::uint32_t schema)
{
    std::uint32_t baseSchema = 0;
    ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    COldLettering older;
    older.ReadRecord(ar, schema);
    TakeOlderLettering(older);
    ar.SetObjectSchema(schema);
}

void CLettering::WriteOlderLettering(CArchive& ar, std::uint32_t schema)
{
    const std::uint32_t baseSchema = ar.StoreSchemaOf(COutlines::classRecord);
    ar << baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    m_olderCompanion = MakeOlderLettering(schema);
    m_olderCompanion->WriteRecord(ar, schema);
    ar.SetObjectSchema(schema);
}

std::unique_ptr<COldLettering> CLettering::MakeOlderLettering(std::uint32_t schema)
{
    SyncParams();
    auto older = std::make_unique<COldLettering>();
    ConvertLetteringParams(m_params, older->m_letterParam);
    older->m_stitchParam.CopyParams(BaseStitchParams(*this));
    const double rotation = m_placement.GetRotation();
    if (m_params.BaselineType == BaselineKind::Arc) {
        older->m_rotation = older->m_letterParam.m_dBaselineAngle;
        CPoint2D centre = m_baseline.GetArcCentre();
        m_placement.TransformPoint(centre);
        older->m_arcCentre = centre;
    } else {
        older->m_rotation = rotation;
    }
    older->m_pSource = this;

    const std::u16string text = GetText(true);
    older->m_text = Utf16ToUtf8(text);
    older->MakeRecords(0, text);
    older->Rebuild(schema, -rotation);
    older->ApplyLetteringToLetters();
    if (m_baseline.GetKind() == BaselineKind::Distortion)
        GiveEnvelopeTo(*older, rotation);
    if (rotation != 0)
        older->Rotate(rotation);
    return older;
}

void CLettering::GiveEnvelopeTo(COldLettering& older, double rotation) const
{
    CRect2D straight;
    if (!KeepsEnvelope() || !StraightBounds(straight))
        return;
    // The letters were turned upright about the origin: the envelope stands as they do, and turns with them.
    CAffineTransformation upright;
    upright.Rotate(-rotation);
    upright = upright.Multiply(m_placement);
    const auto place = [&upright](std::vector<CPoint2D> rail) {
        for (CPoint2D& p : rail)
            upright.TransformPoint(p);
        return rail;
    };
    // The bend takes the straight letters' box onto the band, whatever rectangle the envelope was drawn on.
    bool any = false;
    CRect2D source;
    for (CPoint2D corner : {CPoint2D(straight.left, straight.top), CPoint2D(straight.right, straight.top),
             CPoint2D(straight.left, straight.bottom), CPoint2D(straight.right, straight.bottom)}) {
        upright.TransformPoint(corner);
        if (!any)
            source = CRect2D(corner.x, corner.x, corner.y, corner.y);
        source.left = std::min(source.left, corner.x);
        source.right = std::max(source.right, corner.x);
        source.top = std::min(source.top, corner.y);
        source.bottom = std::max(source.bottom, corner.y);
        any = true;
    }
    // The older envelope's first rail stands at the rectangle's smaller y.
    const CLetteringDistortionBaseLine& envelope = m_baseline.Distortion();
    older.TakeEnvelope(place(envelope.BottomRail()), place(envelope.TopRail()), source);
}

void CLettering::TakeOlderLettering(COldLettering& older)
{
    ConvertLetterParam(older.m_letterParam, m_params);
    ResolveOlderAlphabet(m_params.LetterParams.Alphabet);
    m_stitchParam.CopyParams(older.m_stitchParam);
    m_stitchParam.m_nObjectType = ObjectTypeCode::kLettering;

    // Letters that no character record names keep their stitch order for the characters that need outlines.
    std::vector<COldLetter*> unnamed;
    for (const auto& letter : older.m_letters)
        if (std::none_of(older.m_records.begin(), older.m_records.end(),
                [&letter](const auto& record) { return record->m_pPlaced == letter.get(); }))
            unnamed.push_back(letter.get());
    auto nextUnnamed = unnamed.begin();

    // An older lettering bent by its envelope takes the distortion baseline, its letters laid out straight as
    // they stood before the bend; the older layout turned them upright about the origin.
    const bool bent = m_params.BaselineType == BaselineKind::Straight && older.EnvelopeBends();
    m_letterList.clear();
    std::vector<std::vector<std::unique_ptr<COutlines>>> placedObjects;
    const std::u16string text = Utf8ToUtf16Replacing(older.m_text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCarriageReturn)
            continue;
        auto letter = std::make_unique<CLetter>();
        letter->SetLettering(this);
        letter->SetCode(text[i]);
        letter->SetAlphabet(m_params.LetterParams.Alphabet);
        const CLtr* record = i < older.m_records.size() ? older.m_records[i].get() : nullptr;
        COldLetter* placed = record ? record->m_pPlaced : nullptr;
        const bool outlined = !letter->IsControl() && text[i] != LetterControl::Space;
        if (!placed && outlined && nextUnnamed != unnamed.end())
            placed = *nextUnnamed++;
        std::vector<std::unique_ptr<COutlines>> objects;
        if (std::unique_ptr<COldLetter> shown = TakeFrom(older.m_letters, placed))
            objects = WithoutTextControls(std::move(shown->Objects()), text);
        if (std::unique_ptr<COldLetter> unbent
            = TakeFrom(older.m_unbentLetters, record ? record->m_pUnbent : nullptr)) {
            // The character records go with the older lettering.
            unbent->SetRecord(nullptr);
            if (bent && !unbent->Objects().empty())
                objects = WithoutTextControls(StraightObjects(*unbent, older.m_rotation), text);
            letter->SetOldLetter(std::move(unbent));
        }
        letter->AdoptPlacedObjects(std::move(objects));
        placedObjects.emplace_back();
        CopyObjectList(placedObjects.back(), letter->GetObjects(), false);
        m_letterList.push_back(std::move(letter));
    }
    PlaceOlderLetters(older, placedObjects);
    if (bent)
        TakeOlderEnvelope(older);
    GenerateStitches(0);
}

void CLettering::TakeOlderEnvelope(const COldLettering& older)
{
    // The envelope's band takes the upright letters' rectangle onto its rails; the letters stand turned as the
    // lettering is, so the rectangle turns with them, and both go into the lettering's own space.
    CAffineTransformation toOwnSpace = m_placement;
    toOwnSpace.Invert();
    CAffineTransformation turned;
    turned.Rotate(older.m_rotation);
    const CAffineTransformation rectangle = toOwnSpace.Multiply(turned);
    const auto rail = [&toOwnSpace, &older](int list) {
        std::vector<CPoint2D> points;
        for (const DigitizePt& point : older.m_envelope->OutlinePoints(list)) {
            CPoint2D p = point.GetPoint();
            toOwnSpace.TransformPoint(p);
            points.push_back(p);
        }
        return points;
    };
    const CRect2D& source = older.m_envelope->m_rcSource;
    CPoint2D low(source.left, std::min(source.top, source.bottom));
    CPoint2D high(source.right, std::max(source.top, source.bottom));
    rectangle.TransformPoint(low);
    rectangle.TransformPoint(high);
    // The older envelope's first rail edges the rectangle's smaller y.
    m_baseline.Distortion().SetBand(rail(2), rail(1), CRect2D(low.x, high.x, high.y, low.y));
    m_params.BaselineType = BaselineKind::Distortion;
    KernAndConnectLetters();
}

bool CLettering::AlphabetBox(const CLetter& letter, CRect2D& box) const
{
    const std::unique_ptr<CLetterSave> outlines = CurrentLetterSource().FetchLetter(
        letter.GetAlphabet(), letter.GetChar(), m_params.LetterParams.TrueTypeParams);
    return outlines && BoundsOf(outlines->GetObjects(), box);
}

void CLettering::PlaceOlderLetters(
    const COldLettering& older, std::vector<std::vector<std::unique_ptr<COutlines>>>& placedObjects)
{
    // The older layout placed the letters at its own size, which the alphabet's letters take when they are
    // scaled as this layout scales them: that scaling, slanted and turned with the lettering, becomes each
    // letter's own space, so that the layout sizes them as they stand.
    m_placement = CAffineTransformation();
    if (m_params.BaselineType != BaselineKind::Arc)
        m_placement.Rotate(older.m_rotation);
    MarkMonogramPlaces();
    const double width = m_params.WidthPercent > 0.0 ? m_params.WidthPercent : 1.0;
    for (auto& letter : m_letterList) {
        if (!letter->HasOutlines())
            continue;
        const double scale = ScaleOf(*letter);
        const double shear = std::tan(m_params.SlantAngle * kDegreesToRadians);
        // A record whose height or slant leaves no way back into the letter's space keeps the letter as it is.
        if (!std::isfinite(scale * width) || !std::isfinite(shear) || std::fabs(scale * scale * width) < kLeastArea)
            continue;
        CAffineTransformation own;
        own.Scale(scale * width, scale);
        own.Shear(shear, 0.0);
        letter->TakeOwnSpace(m_placement.Multiply(own));
        // The letter's baseline lies where the alphabet's letter has it; without the alphabet, under its box.
        const CRect2D& box = letter->GetLetterBox();
        CRect2D alphabet;
        const CPoint2D shift = AlphabetBox(*letter, alphabet)
            ? CPoint2D(alphabet.left - box.left, alphabet.top - box.top)
            : CPoint2D(0.0, -box.top);
        CAffineTransformation back;
        back.Translate(-shift.x, -shift.y);
        letter->TakeOwnSpace(m_placement.Multiply(own).Multiply(back));
    }
    KernAndConnectLetters();

    // The lettering stands where its first letter stood, and every letter keeps the place the older layout
    // gave it: later layouts move it only as far as they move its place.
    const auto first = std::find_if(m_letterList.begin(), m_letterList.end(),
        [](const std::unique_ptr<CLetter>& letter) { return letter->HasOutlines(); });
    CRect2D laid;
    CRect2D held;
    if (first != m_letterList.end() && BoundsOf((*first)->GetObjects(), laid)
        && BoundsOf(placedObjects[static_cast<std::size_t>(first - m_letterList.begin())], held)) {
        CAffineTransformation move;
        move.Translate(held.Centre().x - laid.Centre().x, held.Centre().y - laid.Centre().y);
        m_placement = move.Multiply(m_placement);
        KernAndConnectLetters();
    }
    for (std::size_t i = 0; i < m_letterList.size(); ++i)
        if (m_letterList[i]->HasOutlines())
            m_letterList[i]->ReplacePlacedObjects(std::move(placedObjects[i]));
    m_layoutPending = false;
    MarkControls();
}

} // namespace corvantia
