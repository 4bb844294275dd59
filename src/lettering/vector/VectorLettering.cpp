/*
 * Keeps text as a lettering object wrapped in a vector object. Font, size, justification and
 * placement are only stored by their setters; SetText is the step that pushes them into the
 * lettering and lays it out, so they have to be set before it. Bounds, hit tests, transforms and
 * wireframes are forwarded to the lettering, while drawing walks its objects and gives them the
 * wrapper's colours. DetachLettering moves the lettering out, so the methods that forward to it
 * check for null first.
 */
#include "lettering/vector/VectorLettering.h"

#include "generator/params/ObjectTypeCodes.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/fonts/FontFace.h"
#include "platform/host/Surface.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

constexpr const char* kTitle = "Vector Lettering";
// The kind passed to the lettering's CalcWireframeAt in each call here, whatever kind the caller
// asked for.
constexpr int kRecalculate = 4;
// The colour slot through which this object's fill reaches an outline group.
constexpr int kOwnColour = 0;
/// The down-level schemas for the seven older versions: the five oldest know no vector lettering.
constexpr std::uint16_t kDownLevelSchemas[]
    = {UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, UnsavableSchema, 1, 1};
/// The text render modes that draw the text without its outline, and those that draw it without its fill.
constexpr std::array<int, 5> kModesWithoutPen{0, 3, 4, 7, 8};
constexpr std::array<int, 2> kModesWithoutBrush{1, 9};

// One call serves both directions, so the order of the values is the same when storing and when
// loading.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

template <std::size_t N> bool Holds(const std::array<int, N>& modes, int mode)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

} // namespace

const CRuntimeClass CVectorLettering::classRecord{"CVectorLettering", VersionableSchema | CurrentSchema,
    &CreateInstance<CVectorLettering>, &COutlines::classRecord, kDownLevelSchemas};

const CRuntimeClass* CVectorLettering::GetRuntimeClass() const
{
    return &classRecord;
}

CVectorLettering::CVectorLettering()
    : CVectorObject(ObjectTypeCode::kVectorLettering), m_lettering(std::make_unique<CLettering>())
{
    SetDefaults();
}

// SetDefaults runs first, so a null source leaves a complete object. The render mode is not copied
// and stays 0, and the lettering is built new from the project defaults instead of being taken
// from the source.
CVectorLettering::CVectorLettering(const CVectorLettering* source, const CPrjDefaults* defaults)
    : CVectorObject(ObjectTypeCode::kVectorLettering, defaults), m_lettering(std::make_unique<CLettering>(defaults))
{
    SetDefaults();
    if (!source)
        return;
    m_justification = source->m_justification;
    m_fontSize = source->m_fontSize;
    m_font = source->m_font;
    m_placement = source->m_placement;
}

CVectorLettering::~CVectorLettering() = default;

void CVectorLettering::SetDefaults()
{
    SetName(kTitle);
    m_fontSize = kDefaultFontSize;
    m_justification = 0;
    // A fresh identifier drops whatever the previous font had set besides name and type.
    m_font = CAlphabetIdentifier();
    m_font.AlphabetName = kDefaultFont;
    m_font.AlphabetType = CAlphabetMap::trueTypeType;
    m_renderMode = 0;
}

int CVectorLettering::ObjectType() const
{
    return ObjectTypeCode::kVectorLettering;
}

void CVectorLettering::ApplyLetteringColours(bool reset)
{
    // The two mode lists share no value, so at most one colour is taken away: mode 3 clears the
    // line colour, mode 9 the fill colour, and mode 2, in neither list, leaves both. The change is
    // made to this object itself, so going back to another mode does not bring the colour back.
    if (reset) {
        if (Holds(kModesWithoutPen, m_renderMode))
            SetLineColor(kNoColor);
        else if (Holds(kModesWithoutBrush, m_renderMode))
            SetFillColor(kNoColor);
    }
    if (!m_lettering)
        return;
    OutlineList objects;
    m_lettering->CollectObjects(objects);
    // Objects that are not vector objects are passed over here; an outline group gets its fill
    // colour in DrawObject.
    for (COutlines* object : objects)
        if (auto* shape = dynamic_cast<CVectorObject*>(object); shape && shape != this)
            shape->CopyVectorAttributes(*this);
}

void CVectorLettering::SetFont(const std::string& name, double size)
{
    m_fontSize = size;
    m_font = CAlphabetIdentifier();
    m_font.AlphabetName = name;
    m_font.AlphabetType = CAlphabetMap::trueTypeType;
}

bool CVectorLettering::SetText(const std::u16string& text)
{
    // Empty text, or text of nothing but spaces and control characters, is refused before the
    // lettering is touched, so its former content stays.
    const bool letters
        = std::any_of(text.begin(), text.end(), [](char16_t c) { return c != u' ' && !IsControlCharacter(c); });
    if (!m_lettering || !letters)
        return false;
    // The fallback goes into a copy, so m_font still names the face that was asked for.
    CAlphabetIdentifier font = m_font;
    if (font.AlphabetName.empty() || FindFontFile(font.AlphabetName).empty()) {
        font = CAlphabetIdentifier();
        font.AlphabetName = kDefaultFont;
        font.AlphabetType = CAlphabetMap::trueTypeType;
    }
    // The lock holds the layout back until justification, alphabet, height and text are all in
    // place.
    m_lettering->LockLayout(true);
    m_lettering->SetJustification(m_justification);
    m_lettering->SetAlphabet(font, true);
    // The default font size of 72 gives a letter height of 0.75 * 72 = 54.
    m_lettering->SetHeight(kHeightPerFontSize * m_fontSize);
    m_lettering->SetText(text);
    // The letters are laid out as the layout is released, before the lettering is placed.
    m_lettering->LockLayout(false);
    m_lettering->CalcWireframeAt(CPoint2D(), kRecalculate);
    m_lettering->Transform(m_placement, 0);
    return true;
}

std::unique_ptr<CLettering> CVectorLettering::DetachLettering()
{
    // Releasing the lock is what lays the letters out, and a loaded lettering is still locked from
    // Serialize. After the move the member is null, so a later SetText returns false and Draw
    // paints nothing.
    if (m_lettering) {
        m_lettering->LockLayout(true);
        m_lettering->LockLayout(false);
    }
    return std::move(m_lettering);
}

int CVectorLettering::Draw(COutlineDrawParams& params)
{
    if (!m_lettering)
        return 1;
    Surface* surface = params.m_pSurface;
    // The surface's former raster mode and the colour in params are both put back after the loop,
    // since the caller goes on using them.
    const RasterMode mode = surface ? surface->SetRasterMode(RasterMode::Copy) : RasterMode::Copy;
    OutlineList objects;
    m_lettering->CollectObjects(objects);
    const ColorRef colour = params.GetColor();
    params.SetColor(static_cast<ColorRef>(GetFillColor()));
    // The lettering itself is skipped if it is in the list, so only its parts are drawn.
    for (COutlines* object : objects)
        if (object != m_lettering.get())
            DrawObject(*object, params);
    params.SetColor(colour);
    if (surface)
        surface->SetRasterMode(mode);
    return 1;
}

/// One object of the lettering in this object's look: a shape in its colours and pen width, any other object
/// (an outline group in its fill colour) as the vector art its outline makes, or in the 3-D view as itself.
void CVectorLettering::DrawObject(COutlines& object, COutlineDrawParams& params)
{
    // The display flags are copied at each draw, so a change on this object reaches the parts
    // without further notice.
    object.m_bHidden = m_bHidden;
    object.m_bShowWireframeLines = m_bShowWireframeLines;
    object.m_bShowWireframePoints = m_bShowWireframePoints;
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kWalk)
        return;
    if (auto* shape = dynamic_cast<CVectorObject*>(&object)) {
        shape->SetFillColor(GetFillColor());
        shape->SetLineColor(GetLineColor());
        shape->SetLineWidth(m_dPenWidth);
    } else if (type == ObjectTypeCode::kOutlineGroup) {
        if (const CColorInfo* fill = GetColorInfo(kOwnColour))
            object.SetColorInfo(fill, kOwnColour);
    }
    if (params.GetViewFlags() || dynamic_cast<CVectorObject*>(&object)) {
        object.Draw(params);
        return;
    }
    // The fill below bypasses the object's own Draw, so the hidden flag has to be tested here.
    if (m_bHidden)
        return;
    // The pieces of the object's art are filled as one area, so that no seam shows where they meet.
    std::vector<std::unique_ptr<COutlines>> shapes;
    object.ConvertToVectorObjects(shapes);
    // These pointers refer to points inside the converted shapes, so shapes must outlive the
    // DrawFigures call.
    std::vector<const DigitizePtArray*> figures;
    for (const auto& converted : shapes)
        if (const auto* shape = dynamic_cast<const CVectorObject*>(converted.get()))
            figures.push_back(&shape->CurvePoints());
    DrawFigures(params, figures, GetFillColor(), m_pen, false);
}

void CVectorLettering::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // Names the COutlines version directly, passing over any override in CVectorObject.
    COutlines::DrawEntryExitMarks(params, force, transformation);
}

int CVectorLettering::GetBoundingRect(CRect2D& rect, int flags)
{
    return m_lettering ? m_lettering->GetBoundingRect(rect, flags) : 0;
}

int CVectorLettering::HitTestPoint(const CPoint2D& position)
{
    return m_lettering ? m_lettering->HitTestPoint(position) : 0;
}

// Only the lettering moves; m_placement keeps its value and is next applied by SetText.
void CVectorLettering::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    if (m_lettering)
        m_lettering->Transform(transformation, pointsOnly);
}

void CVectorLettering::CalcWireframeAt(const CPoint2D& position, int)
{
    if (m_lettering)
        m_lettering->CalcWireframeAt(position, kRecalculate);
}

int CVectorLettering::DeleteSelectedPoints(std::vector<DigitizePoint*>&)
{
    return 0;
}

int CVectorLettering::ConvertToVectorObjects(const OutlinePathTarget&)
{
    return 0;
}

int CVectorLettering::ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>&)
{
    return 0;
}

void CVectorLettering::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema != CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "vector lettering: unknown stored layout");
    // The base class has a layout number of its own, kept in the stream ahead of its data. The
    // archive carries that number while COutlines reads or writes, then gets this class's number
    // back.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    ExchangePen(ar, m_pen);
    ExchangeBrush(ar, m_brush);
    Exchange(ar, m_dPenWidth);
    if (ar.IsStoring()) {
        ar.WriteObject(m_lettering.get());
        return;
    }
    // Read into a local first, so a missing lettering throws while the present one is still held.
    std::unique_ptr<CLettering> read(ar.ReadOwnedObjectOf<CLettering>());
    ar.SetObjectSchema(schema);
    if (!read)
        throw CArchiveException(CArchiveException::badIndex, "vector lettering: the lettering is missing");
    m_lettering = std::move(read);
    m_lettering->CalcWireframeAt(CPoint2D(), kRecalculate);
    // The lettering stays locked after loading until SetText or DetachLettering releases it. Font,
    // size, justification, placement and render mode are not part of the stream, so loading leaves
    // those members as they were.
    m_lettering->LockLayout(true);
}

} // namespace corvantia
