/*
 * Saves and loads application areas and their pictures in two forms: a binary archive, where the
 * order of the calls is the format, and a keyed archive, where names find the values. One routine
 * serves both directions, so a change to it alters writing and reading together. The area handles
 * its corners, its parameters and an optional picture, and the binary form puts the vector fill
 * base first. After loading, AfterLoad rebuilds what is derived from these values. A binary layout
 * with an unknown schema ends in an exception.
 */
#include "archive/XArchive.h"
#include "artwork/picture/Image.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "products/areas/ApplicationArea.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kParamsSchema = 1;

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// Goes through a 32-bit copy so that the archive sees a fixed width whatever the size of int. On
// storing, the copy back changes nothing.
void ExchangeInt(CArchive& ar, int& value)
{
    std::int32_t stored = value;
    Exchange(ar, stored);
    value = stored;
}

[[noreturn]] void FailSchema(const CArchive& ar, const char* what)
{
    // The code tells the direction: badIndex while storing, badSchema while loading.
    throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema, what);
}

/// A "specify maximum dimensions" flag that the archive lacks is off.
void LoadFlagOrClear(CXArchive& ar, std::string_view key, int& flag)
{
    if (!ar.Value(key, flag))
        flag = 0;
}

} // namespace

// The schema carries the VersionableSchema flag, which Serialize masks off before it compares or
// writes the number.
const CRuntimeClass CApplicationArea::classRecord{"CApplicationArea", VersionableSchema | CApplicationArea::kSchema,
    &CreateInstance<CApplicationArea>, &CVectorFill::classRecord, CApplicationArea::DownLevelSchemas};

const CRuntimeClass CApplicationArea::CGraphicsObject::classRecord{"CApplicationArea::CGraphicsObject", 1,
    &CreateInstance<CApplicationArea::CGraphicsObject>, &CObject::classRecord, {}};

const CRuntimeClass* CApplicationArea::GetRuntimeClass() const
{
    return &classRecord;
}

void SerializeApplicationAreaParams(CXArchive& ar, CApplicationAreaParams& params)
{
    ar.Value("SAA", params.SAA);
    ar.Value("ID", params.ID);
    ar.Value("MaxDesignWidth", params.MaxDesignWidth);
    ar.Value("MaxDesignHeight", params.MaxDesignHeight);
    ar.Value("MaxDesignWidthPrintingg", params.MaxDesignWidthPrinting);
    ar.Value("MaxDesignHeightPrinting", params.MaxDesignHeightPrinting);
    ar.Value("IsDefault", params.IsDefault);
    ar.Value("IsDefaultPrinting", params.IsDefaultPrinting);
    ar.Value("Locked", params.Locked);
    if (ar.IsStoring()) {
        ar.Value("SpecifyMaxDimensionsEmbroidery", params.SpecifyMaxDimensionsEmbroidery);
        ar.Value("SpecifyMaxDimensionsPrint", params.SpecifyMaxDimensionsPrint);
    } else {
        LoadFlagOrClear(ar, "SpecifyMaxDimensionsEmbroidery", params.SpecifyMaxDimensionsEmbroidery);
        LoadFlagOrClear(ar, "SpecifyMaxDimensionsPrint", params.SpecifyMaxDimensionsPrint);
    }
    ar.Value("IsEmbroidery", params.IsEmbroidery);
    ar.Value("IsPrint", params.IsPrint);
}

void SerializeApplicationAreaParams(CArchive& ar, CApplicationAreaParams& params, std::uint32_t schema)
{
    // The area passes its own schema, already checked against kSchema, so kSchema and
    // kParamsSchema must agree or no area can be stored or loaded.
    if (schema != kParamsSchema)
        FailSchema(ar, "application area parameters: unknown layout");
    std::uint32_t leading = kParamsSchema;
    Exchange(ar, leading);
    // Nothing names these values in the archive, so their order and widths must stay as they are.
    // IsPrint comes before IsEmbroidery here, the reverse of the keyed form.
    ExchangeInt(ar, params.SAA);
    Exchange(ar, params.ID);
    Exchange(ar, params.MaxDesignWidth);
    Exchange(ar, params.MaxDesignHeight);
    Exchange(ar, params.MaxDesignWidthPrinting);
    Exchange(ar, params.MaxDesignHeightPrinting);
    ExchangeInt(ar, params.IsDefault);
    ExchangeInt(ar, params.IsDefaultPrinting);
    ExchangeInt(ar, params.SpecifyMaxDimensionsEmbroidery);
    ExchangeInt(ar, params.SpecifyMaxDimensionsPrint);
    ExchangeInt(ar, params.IsPrint);
    ExchangeInt(ar, params.IsEmbroidery);
}

// The picture.

void CApplicationArea::CGraphicsObject::Serialize(CArchive& ar)
{
    // Must run before ImageTransformation is written below, or a stale placement would be stored.
    if (ar.IsStoring())
        RefreshTransformation();
    std::uint32_t version = kVersion;
    Exchange(ar, version);
    // Can fail on loading only, since on storing the number is kVersion itself.
    if (version != kVersion)
        FailSchema(ar, "application area picture: unknown layout");
    ImageTransformation.Serialize(ar);
    Exchange(ar, FileName);
    ExchangeInt(ar, Blend);
    ExchangeInt(ar, Tile);
    ExchangeInt(ar, AddTo);
    Exchange(ar, SrcColor);
}

bool CApplicationArea::CGraphicsObject::Serialize(CXArchive& ar)
{
    if (ar.IsStoring())
        RefreshTransformation();
    ar.Value("ImageTransformation", ImageTransformation);
    ar.Value("FileName", FileName);
    ar.Value("Blend", Blend);
    ar.Value("Tile", Tile);
    ar.Value("AddTo", AddTo);
    ar.Value("SrcColor", SrcColor);
    return true;
}

// The area.

void CApplicationArea::Serialize(CArchive& ar)
{
    // Taken before the base class is handled, because SetObjectSchema below replaces the number
    // that GetObjectSchema answers.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    // The base's schema is written in front of its data; on loading, the 0 is replaced by the
    // number read.
    std::uint32_t fillSchema = ar.IsStoring() ? ar.StoreSchemaOf(CVectorFill::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, fillSchema);
    ar.SetObjectSchema(fillSchema);
    CVectorFill::Serialize(ar);
    // Puts the area's own schema back after the base has worked under fillSchema.
    ar.SetObjectSchema(schema);
    if (schema != kSchema)
        FailSchema(ar, "application area: unknown layout");

    Exchange(ar, Point1.x);
    Exchange(ar, Point1.y);
    Exchange(ar, Point2.x);
    Exchange(ar, Point2.y);
    // SAA and ID are stored here and again in the parameter record; on loading, the later copy
    // wins.
    ExchangeInt(ar, Params.SAA);
    Exchange(ar, Params.ID);
    std::int32_t hasGraphics = m_graphics ? 1 : 0;
    Exchange(ar, hasGraphics);
    // Loading starts from a fresh picture or none, so an area loaded over an old one does not keep
    // its former picture.
    if (ar.IsLoading())
        m_graphics = hasGraphics ? std::make_unique<CGraphicsObject>() : nullptr;
    if (m_graphics)
        m_graphics->Serialize(ar);
    SerializeApplicationAreaParams(ar, Params, schema);
    if (ar.IsLoading())
        AfterLoad();
}

bool CApplicationArea::Serialize(CXArchive& ar)
{
    // A corner whose element is missing is skipped and keeps the value it had.
    for (auto [key, point] : {std::pair{"Point1", &Point1}, std::pair{"Point2", &Point2}}) {
        if (!ar.ObjectBegin(key))
            continue;
        ar.Attribute("X", point->x);
        ar.Attribute("Y", point->y);
        ar.ObjectEnd();
    }
    // The option decides whether the parameters lie directly in the area or inside a "Params"
    // element, so reading needs the same setting as writing.
    if (ar.HasOption(kFlatArchiveOption))
        SerializeFlat(ar);
    else
        SerializeNested(ar);
    if (ar.IsLoading())
        AfterLoad();
    return true;
}

void CApplicationArea::SerializeFlat(CXArchive& ar)
{
    SerializeApplicationAreaParams(ar, Params);
    if (ar.IsStoring()) {
        CGraphicsObject* graphics = m_graphics.get();
        // The pointer is written even when null, unlike in the nested form, which leaves the
        // element out.
        ar.Value("GraphicObject", graphics);
        return;
    }
    if (!ar.ObjectBegin("GraphicObject"))
        return;
    // A null reference leaves an empty element: the area has no picture.
    if (ar.GetCurrentChildrenCount() > 0) {
        if (!m_graphics)
            m_graphics = std::make_unique<CGraphicsObject>();
        ar.Read(static_cast<CXObject&>(*m_graphics));
    }
    ar.ObjectEnd();
}

void CApplicationArea::SerializeNested(CXArchive& ar)
{
    if (ar.ObjectBegin("Params")) {
        SerializeApplicationAreaParams(ar, Params);
        ar.ObjectEnd();
    }
    // Without a picture no element is written, and on loading a missing element leaves m_graphics
    // as it was.
    if (ar.IsStoring() && !m_graphics)
        return;
    if (!ar.ObjectBegin("GraphicObject"))
        return;
    if (!m_graphics)
        m_graphics = std::make_unique<CGraphicsObject>();
    m_graphics->Serialize(ar);
    ar.ObjectEnd();
}

// Runs last in both Serialize methods, since it needs the loaded corners and output flags.
void CApplicationArea::AfterLoad()
{
    // The outline is derived from the corners; whatever outline the vector archive held goes.
    SetContours({});
    SetOutputs(Params.IsEmbroidery, Params.IsPrint);
    CalcWireframeAt({}, 0);
}

} // namespace corvantia
