/*
 * Holds a picture placed on the design: its pixels, its encoded bytes, an optional metafile and
 * the transformation that takes the picture's own coordinates, centred on 0,0, to design
 * coordinates. Reading goes from archive bytes through TakeEncodedPicture to SetBitmap or
 * SetMetafile; saving goes back through SaveToStream, which fills in the encoded bytes when they
 * are missing. SetBitmap and SetMetafile clear those bytes and drop the edge detector, because
 * both belong to the old picture. Move, Rotate, ScalePercent and Transform give the vector artwork
 * the same step as the transformation, so that the two stay aligned.
 */
#include "artwork/picture/Image.h"

#include "archive/XArchive.h"
#include "artwork/metafile/EmfPlayer.h"
#include "artwork/picture/ImageEdgeDetector.h"
#include "artwork/picture/MetafileRaster.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Host.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int NeutralPercent = 100;
/// How a dimmed picture keeps its colour and its opacity.
constexpr double DimmedColour = 0.4;
constexpr double DimmedAlpha = 0.5;

CAffineTransformation AboutCentre(const CPoint2D& centre, double sx, double sy)
{
    CAffineTransformation t;
    t.Translate(-centre.x, -centre.y);
    t.Scale(sx, sy);
    t.Translate(centre.x, centre.y);
    return t;
}

// Judges by the end of the name, ignoring case, so PHOTO.JPG passes. The lambda takes unsigned
// char because tolower is undefined for most negative values.
bool CarriesResolution(const std::string& path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ending : {"tif", "tiff", "jpg", "jpeg"}) {
        const std::string_view e(ending);
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

/// The whole part of a size or coordinate; one that a damaged transformation blows up stays at the int range.
int Truncate(double v)
{
    return TruncateToInt(v);
}

} // namespace

const CRuntimeClass CImage::classRecord{
    "CImage", VersionableSchema | CurrentSchema, &CreateInstance<CImage>, &CObject::classRecord, DownLevelSchemas};

CImage::CImage()
{
    constexpr int TrackerHandleSize = 8;
    m_tracker.m_nStyle = CRectTrackerExt::StyleSolidLine | CRectTrackerExt::StyleResizeOutside;
    m_tracker.m_nHandleSize = TrackerHandleSize;
    ApplyOrientationAlways(UprightOrientation);
}

CImage::~CImage() = default;

const CRuntimeClass* CImage::GetRuntimeClass() const
{
    return &classRecord;
}

// Makes the detector on first use. SetBitmap, SetMetafile and SwapPixels destroy it, so a
// reference from here must not be kept across them.
CImageEdgeDetector& CImage::CreateEdgeDetector()
{
    if (!m_edgeDetector)
        m_edgeDetector = std::make_unique<CImageEdgeDetector>(*this);
    return *m_edgeDetector;
}

// Takes over a raster picture. Clearing the encoded bytes makes the next save encode the new
// pixels. A resolution of zero or less becomes DefaultDpi, since GetImageSize divides by it.
void CImage::SetBitmap(Picture picture, double dpiX, double dpiY, int bitsPerPixel)
{
    m_edgeDetector.reset();
    m_picture = std::move(picture);
    m_metafile.clear();
    m_encoded.clear();
    m_kind = m_picture.IsEmpty() ? ImageKind::None : ImageKind::Bitmap;
    m_dpiX = dpiX > 0 ? dpiX : DefaultDpi;
    m_dpiY = dpiY > 0 ? dpiY : DefaultDpi;
    m_nBitsPerPixel = bitsPerPixel;
}

void CImage::SetMetafile(std::vector<std::uint8_t> metafile)
{
    // Drawing and counting come before the move, which takes the bytes out of the parameter.
    const MetafileRaster raster = RenderMetafile(metafile);
    m_edgeDetector.reset();
    m_bNoVectorRecords = CountVectorRecords(metafile) == 0;
    m_metafile = std::move(metafile);
    m_picture = raster.picture;
    m_encoded.clear();
    m_kind = m_picture.IsEmpty() ? ImageKind::None : ImageKind::Metafile;
    m_dpiX = raster.dpiX;
    m_dpiY = raster.dpiY;
    m_nBitsPerPixel = 32;
}

// Keeps the pixels already drawn from the metafile and forgets the metafile itself, so a later
// save writes PNG.
void CImage::ConvertMetafileToBitmap()
{
    if (m_kind != ImageKind::Metafile)
        return;
    m_metafile.clear();
    m_encoded.clear();
    m_bNoVectorRecords = false;
    m_kind = ImageKind::Bitmap;
}

void CImage::CreateBlank(int width, int height, bool indexed)
{
    constexpr int IndexedBits = 8;
    constexpr int AlphaBits = 32;
    SetBitmap(Picture(width, height, 0), DefaultDpi, DefaultDpi, indexed ? IndexedBits : AlphaBits);
}

void CImage::SetVectorList(std::unique_ptr<CVectorDesign> list)
{
    m_vectorList = std::move(list);
}

void CImage::SetTransparentColor(std::optional<ColorRef> colour)
{
    m_bTransparent = colour.has_value();
    m_transparentColor = colour.value_or(0);
}

// Gives the size in units, or in plain pixels when the resolution is not applied. At 100 units a
// centimetre and 100 dpi, 333 pixels become 2.54 * 333 = 845.82, cut to 845. Without an image it
// still returns true and leaves width and height untouched, so callers set them first, as HalfSize
// does.
bool CImage::GetImageSize(int& width, int& height, double unitsPerCm, int* bitsPerPixel, bool applyScale) const
{
    if (!HasImage())
        return true;
    int w = m_picture.Width();
    int h = m_picture.Height();
    if (m_bHeaderResolution || m_kind == ImageKind::Metafile) {
        w = Truncate(unitsPerCm * 2.54 / m_dpiX * w);
        h = Truncate(unitsPerCm * 2.54 / m_dpiY * h);
    }
    if (applyScale) {
        double sx = 1, sy = 1, shx = 0, shy = 0, tx = 0, ty = 0, angle = 0;
        m_transformation.GetComponents(sx, sy, shx, shy, tx, ty, &angle);
        w = Truncate(std::abs(w * sx));
        h = Truncate(std::abs(h * sy));
    }
    width = w;
    height = h;
    if (bitsPerPixel)
        *bitsPerPixel = m_nBitsPerPixel;
    return true;
}

void CImage::HalfSize(int& halfWidth, int& halfHeight) const
{
    int w = 0, h = 0;
    GetImageSize(w, h, DesignUnitsPerCm, nullptr, false);
    halfWidth = w / 2;
    halfHeight = h / 2;
}

// Gives the rectangle about the picture's own centre and the transformation that places it. With
// foldScale the size of the scale moves into the rectangle and its sign stays in the
// transformation: a half width of 422 at a scale of -0.5 gives -211 to 211 and a factor of -1.
void CImage::GetImageRect(CRect2D& rect, CAffineTransformation& transformation, bool foldScale) const
{
    int hw = 0, hh = 0;
    HalfSize(hw, hh);
    rect = CRect2D(-hw, hw, -hh, hh);
    if (!foldScale) {
        transformation = m_transformation;
        return;
    }
    double sx = 1, sy = 1, shx = 0, shy = 0, tx = 0, ty = 0, angle = 0;
    m_transformation.GetComponents(sx, sy, shx, shy, tx, ty, &angle);
    rect.left = Truncate(rect.left * std::abs(sx));
    rect.right = Truncate(rect.right * std::abs(sx));
    rect.top = Truncate(rect.top * std::abs(sy));
    rect.bottom = Truncate(rect.bottom * std::abs(sy));
    transformation = CAffineTransformation();
    transformation.SetComponents(sx < 0 ? -1.0 : 1.0, sy < 0 ? -1.0 : 1.0, shx, shy, tx, ty);
    transformation.Rotate(angle);
}

// Exchanges pixels of equal size and leaves the old ones in the argument, so a second call swaps
// them back. A different size, or a picture that is no bitmap, changes nothing.
void CImage::SwapPixels(Picture& pixels)
{
    if (m_kind != ImageKind::Bitmap || pixels.Width() != m_picture.Width() || pixels.Height() != m_picture.Height())
        return;
    std::swap(m_picture, pixels);
    m_edgeDetector.reset();
}

// Transforms the four corners, since a turned picture can have its extremes at any of them. With y
// upwards, top is the largest y.
bool CImage::GetBoundRect(CRect2D& rect) const
{
    if (!HasImage())
        return false;
    int hw = 0, hh = 0;
    HalfSize(hw, hh);
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = true;
    for (const CPoint2D corner : {CPoint2D(-hw, -hh), CPoint2D(hw, -hh), CPoint2D(hw, hh), CPoint2D(-hw, hh)}) {
        CPoint2D p = corner;
        m_transformation.TransformPoint(p);
        if (first) {
            left = right = p.x;
            top = bottom = p.y;
            first = false;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    rect = CRect2D(left, right, top, bottom);
    return true;
}

CPoint2D CImage::GetCentre() const
{
    CPoint2D centre(0, 0);
    m_transformation.TransformPoint(centre);
    return centre;
}

IntPoint CImage::GetCentreInt() const
{
    return GetCentre().GetPoint();
}

// Takes a design point back through the placement and counts from the picture's corner. With a
// half width of 100 and a width of 200, -100 gives 0 and 0 gives 100. Points outside are not
// clipped, and a half of 0 gives 0 instead of a division by zero.
IntPoint CImage::DesignToPicture(double x, double y) const
{
    CPoint2D p(x, y);
    m_transformation.InverseTransform(p);
    int w = 0, h = 0;
    GetImageSize(w, h, DesignUnitsPerCm, nullptr, false);
    const int hw = w / 2, hh = h / 2;
    const auto along = [](double v, int half, int size) {
        return half == 0 ? 0 : static_cast<int>(std::floor((v + half) / (2.0 * half) * size + 0.5));
    };
    return {along(p.x, hw, w), along(p.y, hh, h)};
}

// Returns -1 for a point outside, and also for a metafile, although that has drawn pixels.
std::int32_t CImage::GetPixelColor(int x, int y) const
{
    if (m_kind != ImageKind::Bitmap || !m_picture.Contains(x, y))
        return -1;
    return static_cast<std::int32_t>(ColorOfArgb(m_picture.Pixel(x, y)));
}

bool CImage::Show(bool show)
{
    if (show && !HasImage())
        return m_bShow;
    m_bShow = show;
    return m_bShow;
}

// Applies one step to the vector artwork. Callers pass the new step and not the whole placement,
// because the artwork already carries the earlier ones.
void CImage::TransformArtwork(const CAffineTransformation& transformation)
{
    if (m_vectorList)
        m_vectorList->Transform(transformation, 0);
}

// Does nothing once the placement is marked as kept, which reading from a CArchive does. Rotate,
// ScalePercent and ApplyOrientation obey the same mark; Transform and ApplyResolution do not.
void CImage::Move(int dx, int dy)
{
    if (m_bKeepTransformation)
        return;
    CAffineTransformation t;
    t.Translate(dx, dy);
    m_transformation.Translate(dx, dy);
    TransformArtwork(t);
}

void CImage::Rotate(double degrees)
{
    if (m_bKeepTransformation)
        return;
    const CPoint2D centre = GetCentre();
    CAffineTransformation t;
    t.RotateAbout(degrees * Pi / 180.0, centre);
    m_transformation.RotateAbout(degrees * Pi / 180.0, centre);
    TransformArtwork(t);
}

// Scales about the centre in design units, so t has to act after the present placement. At 50
// percent with the centre at 100, a point at 300 moves to 200.
void CImage::ScalePercent(int xPercent, int yPercent)
{
    if (m_bKeepTransformation)
        return;
    const CAffineTransformation t = AboutCentre(GetCentre(), xPercent / 100.0, yPercent / 100.0);
    m_transformation = t.Multiply(m_transformation);
    TransformArtwork(t);
}

void CImage::ApplyOrientation(int code)
{
    if (!m_bKeepTransformation)
        ApplyOrientationAlways(code);
}

// Neither the mirror nor the turn moves the centre, so reading it once is enough. The order of the
// two matters: swapped, codes 5 and 7 would trade results. Code 0 and codes above 7 change
// nothing.
void CImage::ApplyOrientationAlways(int code)
{
    const CPoint2D c = GetCentre();
    constexpr double Quarter = Pi / 2;
    // Codes 1 to 3 turn by a quarter, a half and three quarters; 4 to 7 mirror first and then turn.
    static constexpr double Turns[] = {0, -Quarter, -Pi, -3 * Quarter, 0, -3 * Quarter, -Pi, -Quarter};
    if (code < 1 || code > 7)
        return;
    if (code >= 4)
        m_transformation.MirrorX(c.x);
    if (Turns[code] != 0)
        m_transformation.RotateAbout(Turns[code], c);
}

void CImage::Transform(const CAffineTransformation& transformation)
{
    TransformArtwork(transformation);
    m_transformation = transformation.Multiply(m_transformation);
}

// Keeps the file's own resolution when that is asked for and the name's ending says it carries
// one. Otherwise a bitmap gets a dpi from the argument or the profile, put into the placement as a
// scale: twice DefaultDpi halves the picture. A second call scales again from there.
void CImage::ApplyResolution(bool useHeaderResolution, std::optional<double> dpi)
{
    m_bHeaderResolution = useHeaderResolution;
    if (m_kind != ImageKind::Bitmap || (useHeaderResolution && CarriesResolution(m_pathName)))
        return;
    constexpr int ProfileDefaultDpi = 254;
    const double d = dpi.value_or(CurrentHost().Profile().GetInt("Options", "DefaultGraphicDPI", ProfileDefaultDpi));
    if (d <= 0)
        return;
    // Must be off once the scale holds the resolution, or GetImageSize would apply a resolution as
    // well.
    m_bHeaderResolution = false;
    m_transformation = AboutCentre(GetCentre(), DefaultDpi / d, DefaultDpi / d).Multiply(m_transformation);
}

Picture CImage::DrawnPixels() const
{
    Picture drawn = m_picture;
    if (!m_bDimmed && !m_bTransparent)
        return drawn;
    const std::uint32_t key = ArgbOf(m_transparentColor);
    for (std::uint32_t& pixel : drawn.Pixels()) {
        // The pixel's own alpha plays no part in the comparison, and a match becomes fully
        // transparent.
        if (m_bTransparent && (pixel | 0xff000000u) == key) {
            pixel = 0;
            continue;
        }
        if (m_bDimmed) {
            const auto scale = [&](int shift, double f) {
                return static_cast<std::uint32_t>(((pixel >> shift) & 0xffu) * f) << shift;
            };
            // Results are cut to whole numbers: an alpha of 255 becomes 127 and a colour part of
            // 200 becomes 80.
            pixel = scale(24, DimmedAlpha) | scale(16, DimmedColour) | scale(8, DimmedColour) | scale(0, DimmedColour);
        }
    }
    return drawn;
}

// Draws other pixels in this picture's place through a temporary bitmap with the same resolution
// and placement. Dimming and the transparent colour are not handed over, so the pixels given
// appear as they are.
void CImage::DrawAs(Surface& surface, int zoomPercent, const Picture& shown) const
{
    if (m_kind == ImageKind::None)
        return;
    CImage placed;
    placed.m_kind = ImageKind::Bitmap;
    placed.m_picture = shown;
    placed.m_dpiX = m_dpiX;
    placed.m_dpiY = m_dpiY;
    placed.m_bHeaderResolution = m_bHeaderResolution;
    placed.m_transformation = m_transformation;
    placed.m_bShow = true;
    placed.Draw(surface, zoomPercent);
}

// Draws the picture in its own rectangle, or fitted into target with its proportions kept. The
// placement applies without a target or when mode is 1, and the surface's transformation is put
// back at the end.
void CImage::Draw(Surface& surface, int zoomPercent, const CRect2D* target, int mode) const
{
    // A metafile shows the pixels it draws.
    if (m_kind == ImageKind::None)
        return;
    int w = 0, h = 0;
    GetImageSize(w, h, DesignUnitsPerCm, nullptr, false);
    if (w <= 0 || h <= 0)
        return;
    double x = -(w / 2), y = -(h / 2), width = 2 * (w / 2), height = 2 * (h / 2);
    if (target) {
        const double W = target->right - target->left;
        const double H = target->bottom - target->top;
        // The smaller ratio wins and the slack is split: a 200 by 100 picture in a 100 by 100
        // target has u = 1 and v = 0.5, so it is drawn 100 by 50, starting 25 past target->top.
        const double u = std::abs(H) / h;
        const double v = std::abs(W) / w;
        if (u > v) {
            x = target->left;
            width = W;
            height = v * h;
            y = target->top + (H - v * h) / 2;
        } else {
            y = target->top;
            height = H;
            width = u * w;
            x = target->left + (W - u * w) / 2;
        }
    }
    const SurfaceMatrix saved = surface.CurrentTransform();
    if (!target || mode == 1) {
        double m[6];
        m_transformation.GetMatrixValues(m);
        const double zoom = zoomPercent / 100.0;
        // The picture's placement at the zoom gives logical units, which the surface's own mapping then takes to
        // the device.
        const SurfaceMatrix placement{m[0] * zoom, m[1] * zoom, m[2] * zoom, m[3] * zoom, m[4] * zoom, m[5] * zoom};
        surface.SetTransform(SurfaceMatrix{saved.m11 * placement.m11 + saved.m21 * placement.m12,
            saved.m12 * placement.m11 + saved.m22 * placement.m12,
            saved.m11 * placement.m21 + saved.m21 * placement.m22,
            saved.m12 * placement.m21 + saved.m22 * placement.m22,
            saved.m11 * placement.dx + saved.m21 * placement.dy + saved.dx,
            saved.m12 * placement.dx + saved.m22 * placement.dy + saved.dy});
    }
    const SurfaceRect destination{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
        static_cast<int>(std::lround(x + width)), static_cast<int>(std::lround(y + height))};
    surface.DrawPicture(DrawnPixels(), destination);
    surface.SetTransform(saved);
}

// Fills m_encoded if it is empty and says whether it did. Bytes already there are left alone, so a
// raster picture that was read can be written back byte for byte.
bool CImage::SaveToStream()
{
    // Every raster picture is kept as PNG, whatever file it came from: the design file then holds its pixels
    // exactly, and readers tell the encoding from the bytes themselves.
    if (!m_encoded.empty() || m_kind == ImageKind::None)
        return false;
    // A metafile is kept as itself, so that its artwork can be played again.
    m_encoded = m_kind == ImageKind::Metafile ? m_metafile : EncodePng(m_picture, m_dpiX, m_dpiY);
    return !m_encoded.empty();
}

void CImage::SerializeImageData(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_bStoredInternally && m_encoded.empty())
            SaveToStream();
        const std::vector<std::uint8_t>& bytes = m_bStoredInternally ? m_encoded : std::vector<std::uint8_t>();
        ar << static_cast<std::uint32_t>(bytes.size());
        if (!bytes.empty())
            ar.Write(bytes.data(), bytes.size());
        return;
    }
    const auto count = ar.ReadValue<std::uint32_t>();
    // Checked before the resize, so that a damaged count is met before memory is set aside for it.
    ar.EnsureAvailable(count);
    m_encoded.resize(count);
    if (count > 0)
        ar.ReadExact(m_encoded.data(), count);
}

// Turns the bytes just read into a picture. Bytes that cannot be decoded stay in m_encoded, and
// SaveToStream leaves them there, so the next save writes them back unchanged.
void CImage::TakeEncodedPicture()
{
    if (ReadEmfHeader(m_encoded)) {
        std::vector<std::uint8_t> bytes = m_encoded;
        SetMetafile(std::move(bytes));
        return;
    }
    std::optional<DecodedPicture> decoded = ReadPictureBytes(m_encoded);
    if (!decoded || decoded->picture.IsEmpty())
        return;
    // The bytes stay the picture's encoded form, to be written again as they were read.
    std::vector<std::uint8_t> bytes = std::move(m_encoded);
    // SetBitmap clears m_encoded, hence the move out before it and back after.
    SetBitmap(std::move(decoded->picture), decoded->dpiX, decoded->dpiY);
    m_encoded = std::move(bytes);
}

// Reads and writes the binary record, whose layout grows with the schema: the header flag from 35,
// the transformation from 36, the vector flag from 37, the image bytes from 38. Whether the bytes
// follow depends on m_bStoredInternally, which is not in this record and has to be set before
// reading, as ReadPictureRecord does.
void CImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        if (schema < OldestStorableSchema || schema > CurrentSchema)
            throw CArchiveException(CArchiveException::badIndex, "picture: no such stored layout");
        if (schema >= 36)
            m_transformation.Serialize(ar);
        // Scale, centre and orientation go out as neutral values; on reading, schema 36 and later
        // take the placement from the transformation and pass over these.
        ar << std::int32_t{NeutralPercent} << std::int32_t{NeutralPercent} << 0.0 << static_cast<std::int32_t>(m_bShow)
           << m_title << m_pathName << std::int32_t{0} << std::int32_t{0} << std::int32_t{0};
        if (schema >= 35)
            ar << static_cast<std::int32_t>(m_bHeaderResolution);
        if (schema >= 37)
            ar << static_cast<std::int32_t>(m_bNoVectorRecords);
        if (schema >= 38 && m_bStoredInternally)
            SerializeImageData(ar);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema < OldestReadableSchema || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "picture: unknown stored layout");
    m_bKeepTransformation = true;
    if (schema >= 36)
        m_transformation.Serialize(ar);
    std::int32_t xPercent = 0, yPercent = 0, show = 0, centreX = 0, centreY = 0, orientation = 0;
    double ignored = 0;
    ar >> xPercent >> yPercent >> ignored >> show >> m_title >> m_pathName >> centreX >> centreY >> orientation;
    m_bShow = show != 0;
    if (schema >= 35)
        m_bHeaderResolution = ar.ReadValue<std::int32_t>() != 0;
    if (schema >= 37)
        m_bNoVectorRecords = ar.ReadValue<std::int32_t>() != 0;
    if (schema >= 38 && m_bStoredInternally) {
        SerializeImageData(ar);
        TakeEncodedPicture();
    }
    // Older records give the placement in parts, and the order matters: scale and turn come while
    // the centre is still at 0,0, and the shift comes last. ApplyOrientationAlways is needed
    // because the placement is already marked as kept.
    if (schema <= 35) {
        m_transformation.Scale(xPercent / 100.0, yPercent / 100.0);
        ApplyOrientationAlways(orientation);
        m_transformation.Translate(centreX, centreY);
    }
}

bool CImage::Serialize(CXArchive& ar)
{
    std::string text;
    if (ar.IsStoring())
        m_transformation.SerializeAsText(true, text);
    // A missing or empty text on reading leaves the present placement as it is.
    if (ar.Value("AffineTransformation", text) && !ar.IsStoring() && !text.empty())
        m_transformation.SerializeAsText(false, text);
    int internal = m_bStoredInternally, header = m_bHeaderResolution, show = m_bShow;
    ar.Value("ImageStoredInternal", internal);
    ar.Value("PathName", m_pathName);
    ar.Value("Title", m_title);
    ar.Value("Show", show);
    ar.Value("UserHeaderResolution", header);
    if (!ar.IsStoring()) {
        m_bStoredInternally = internal != 0;
        m_bShow = show != 0;
        m_bHeaderResolution = header != 0;
        return true;
    }
    // The artwork of a vector picture goes with it, so that a keyed file can be edited without the picture file.
    if (IsVectorImage() && !m_vectorList)
        BuildVectorList();
    if (!IsVectorImage() || !m_vectorList)
        return true;
    std::string modified;
    m_modifiedTransformation.SerializeAsText(true, modified);
    ar.Value("ModifiedTransformation", modified);
    ChildList objects;
    // The children are lent out for writing: taken one by one from the front, then added back in
    // the same order.
    while (m_vectorList->GetChildCount() > 0)
        objects.push_back(m_vectorList->TakeChild(m_vectorList->GetChild(0)));
    SerializeNamedObjectList(ar, "VectorList", objects);
    for (auto& object : objects)
        m_vectorList->AddChild(std::move(object));
    return true;
}

// Compares settings, placement and encoded bytes; the decoded pixels are not looked at.
bool CImage::Equals(const CXObject& other) const
{
    const auto* image = dynamic_cast<const CImage*>(&other);
    return image && image->m_title == m_title && image->m_pathName == m_pathName && image->m_bShow == m_bShow
        && image->m_bHeaderResolution == m_bHeaderResolution && image->m_bNoVectorRecords == m_bNoVectorRecords
        && image->m_transformation == m_transformation && image->m_encoded == m_encoded;
}

// Puts the stored-internally flag and the schema before the body, since reading the body depends
// on both. ReadPictureRecord takes them in the same order.
void WritePictureRecord(CArchive& ar, CImage& image)
{
    ar << static_cast<std::int32_t>(image.IsStoredInternally()) << ar.StoreSchemaOf(CImage::classRecord);
    image.Serialize(ar);
}

std::unique_ptr<CImage> ReadPictureRecord(CArchive& ar)
{
    auto image = std::make_unique<CImage>();
    image->SetStoredInternally(ar.ReadValue<std::int32_t>() != 0);
    ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
    image->Serialize(ar);
    return image;
}

void RegisterImageClasses()
{
    RegisterRuntimeClass(CImage::classRecord);
}

} // namespace corvantia
