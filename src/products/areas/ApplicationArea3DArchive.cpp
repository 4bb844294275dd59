/*
 * Saves and loads a curved drop zone in two forms: a class archive, where values are found by
 * their order, and a keyed archive, where they go by name. One routine serves both directions in
 * each form, so reading and writing keep the same order. Both loads end in AfterLoad, which builds
 * the window and surface from the values just read and so must run last.
 */
#include "archive/XArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "products/areas/ApplicationArea3D.h"

namespace corvantia {

namespace {

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// Reading the bridge part runs its outline computation, which must wait for the rest of the zone.
class LoadingGuard {
public:
    explicit LoadingGuard(bool& loading) : m_loading(loading) { m_loading = true; }
    ~LoadingGuard() { m_loading = false; }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    bool& m_loading;
};

} // namespace

const CRuntimeClass CApplicationArea3D::classRecord{"CApplicationArea3D",
    VersionableSchema | CApplicationArea3D::kSchema, &CreateInstance<CApplicationArea3D>,
    &CBridgeTransform::classRecord, CApplicationArea3D::DownLevelSchemas};

const CRuntimeClass* CApplicationArea3D::GetRuntimeClass() const
{
    return &classRecord;
}

void CApplicationArea3D::Serialize(CArchive& ar)
{
    // Taken before the bridge and flat parts, as the archive's object schema is set to theirs
    // further down. The flag bit is masked off so that the value compares with kSchema.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    std::uint32_t bridgeSchema
        = ar.IsStoring() ? ar.StoreSchemaOf(CBridgeTransform::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, bridgeSchema);
    {
        // While the flag is set, CalcWireframeAt stops after the bridge's own outline, so no
        // window is computed from percents not yet read. The flag is cleared even when the bridge
        // part throws.
        const LoadingGuard guard(m_bLoading);
        ar.SetObjectSchema(bridgeSchema);
        CBridgeTransform::Serialize(ar);
    }
    FromPixels.Serialize(ar);
    ToPixels.Serialize(ar);
    ar.SetObjectSchema(CApplicationArea::kSchema);
    m_flat.Serialize(ar);
    ar.SetObjectSchema(schema);
    if (schema != kSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "three-dimensional application area: unknown layout");
    Exchange(ar, Focus);
    Exchange(ar, PreviewFile);
    // The order of this list is the stored layout; moving an entry would load existing archives
    // into the wrong members.
    for (std::int32_t* value : {&Left, &XFromPct, &XToPct, &YFromPct, &YToPct, &Preview})
        Exchange(ar, *value);
    if (ar.IsLoading())
        AfterLoad(true);
}

bool CApplicationArea3D::Serialize(CXArchive& ar)
{
    std::int32_t perspective = IsFlipped() ? 1 : 0;
    // The state is toggled, not set, so only a difference may act: a stored 0 toggles a flipped
    // zone, a stored 1 leaves it alone.
    if (ar.Value("3D", perspective) && ar.IsLoading() && (perspective != 0) != IsFlipped())
        ToggleFlip();
    // When loading, these values do not last: AfterLoad computes the window again from the
    // percents.
    if (ar.ObjectBegin("Rect")) {
        ar.Attribute("left", m_rect.left);
        ar.Attribute("right", m_rect.right);
        ar.Attribute("top", m_rect.top);
        ar.Attribute("bottom", m_rect.bottom);
        ar.ObjectEnd();
    }
    if (ar.IsLoading()) {
        DeletePointObjects();
        m_rail1Points.clear();
        m_rail2Points.clear();
    }
    ExchangePointList(ar, "PointList1", this, m_rail1Points);
    ExchangePointList(ar, "PointList2", this, m_rail2Points);
    ar.Value("FromPixels", FromPixels);
    ar.Value("ToPixels", ToPixels);
    ar.Value("Focus", Focus);
    ar.Value("PreviewFile", PreviewFile);
    ar.Value("Left", Left);
    ar.Value("XFromPct", XFromPct);
    ar.Value("XToPct", XToPct);
    ar.Value("YFromPct", YFromPct);
    ar.Value("YToPct", YToPct);
    ar.Value("Preview", Preview);
    SerializeApplicationAreaParams(ar, m_flat.Params);
    if (ar.IsLoading())
        AfterLoad(false);
    return true;
}

void CApplicationArea3D::AfterLoad(bool cornersStored)
{
    m_flat.SetOutputs(m_flat.Params.IsEmbroidery, m_flat.Params.IsPrint);
    // The class archive keeps the flat rectangle; where it has a size it stays. Otherwise, as in the keyed forms,
    // which do not keep it, it comes from the rails' bounds again.
    m_bInitialized = cornersStored && m_flat.GetWidth() > 0 && m_flat.GetHeight() > 0;
    m_bPreviewLoaded = false;
    CalcWireframeAt({}, 4);
}

} // namespace corvantia
