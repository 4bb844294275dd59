#pragma once

#include "archive/XObject.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/editing/RectTrackerExt.h"
#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CImageEdgeDetector;
class COru4DocInterface;
class CVectorDesign;
class Surface;

/// What a background picture holds.
enum class ImageKind { None, Bitmap, Metafile };

/// A background picture of a design that the user digitizes over: a raster picture or vector artwork, where it
/// lies in the design (a transformation from picture coordinates, y down and centred on the origin, to design
/// units), whether it is shown, and how it is drawn behind the stitches.
class CImage : public CXObject {
public:
    static constexpr int CurrentSchema = 38;
    /// Schemas stored for each older program version, oldest first.
    static constexpr std::uint16_t DownLevelSchemas[] = {35, 35, 35, 35, 37, 37, 37};
    static constexpr int OldestReadableSchema = 34;
    static constexpr int OldestStorableSchema = 35;
    /// Design units per centimetre: a design unit is 0.1 mm.
    static constexpr double DesignUnitsPerCm = 100.0;
    /// Resolution a picture is taken at when it carries none of its own.
    static constexpr double DefaultDpi = 254.0;
    /// The orientation that turns picture coordinates (y down) upright in the design.
    static constexpr int UprightOrientation = 6;

    CImage();
    ~CImage() override;

    // The picture itself
    bool HasImage() const { return m_kind != ImageKind::None; }
    bool IsVectorImage() const { return m_kind == ImageKind::Metafile && !m_bNoVectorRecords; }
    /// Takes a raster picture with its resolution in dots per inch; the encoded bytes of the picture before go.
    void SetBitmap(Picture picture, double dpiX = DefaultDpi, double dpiY = DefaultDpi, int bitsPerPixel = 32);
    /// Replaces the picture by an empty one: 8 bits per pixel indexed, or 32 bits with alpha.
    void CreateBlank(int width, int height, bool indexed);
    const Picture* GetBitmap() const { return m_kind == ImageKind::Bitmap ? &m_picture : nullptr; }
    /// Takes an enhanced metafile: the picture measures its frame, and shows the pixels it draws.
    void SetMetafile(std::vector<std::uint8_t> metafile);
    /// The enhanced metafile of a metafile picture; empty for any other.
    const std::vector<std::uint8_t>& GetMetafile() const { return m_metafile; }
    /// A metafile that draws pictures only becomes the bitmap it draws, of the same size.
    void ConvertMetafileToBitmap();
    /// What the picture shows: the bitmap, or the pixels a metafile draws; none without a picture.
    const Picture* GetDisplayPicture() const { return m_kind == ImageKind::None ? nullptr : &m_picture; }
    /// Exchanges the pixels a bitmap picture shows with those of a picture of the same size, the encoded bytes
    /// kept, so that the picture can be processed for a while as it shows otherwise; nothing for another picture.
    void SwapPixels(Picture& pixels);
    /// The edge map that edge-snap digitizing follows over the picture, made on first use and kept until the
    /// picture's pixels change.
    CImageEdgeDetector& CreateEdgeDetector();
    /// The encoded bytes kept inside the design file when the picture is stored internally.
    const std::vector<std::uint8_t>& GetEncodedBytes() const { return m_encoded; }
    void SetEncodedBytes(std::vector<std::uint8_t> bytes) { m_encoded = std::move(bytes); }
    /// Encodes a raster picture that has no encoded bytes yet, as PNG with its resolution, so that it can be kept
    /// inside the design file; false when it already has them or holds no raster picture.
    bool SaveToStream();

    // Loading and saving
    /// What SaveToFile answers.
    static constexpr int kSaved = 0;
    static constexpr int kSaveFailed = -1;
    /// A metafile name was given for a raster picture: nothing was written.
    static constexpr int kNotAMetafile = 1;
    /// Loads the image by the extension of the path (the picture's own path name when none is given), or from the
    /// encoded bytes of a picture file when they are given, whatever the extension. The title becomes the given
    /// one or the path's file name. A failed load asks the user to retry with another file unless `noRetry` is set,
    /// `allowRetry` clear or the picture stored internally. True when an image was loaded, and when the user
    /// cancelled the retry (the picture then has no image and is not shown); false when the load failed without.
    bool LoadImageFile(const std::filesystem::path* path = nullptr, const std::string* title = nullptr,
        bool noRetry = false, const std::vector<std::uint8_t>* bytes = nullptr, bool allowRetry = true);
    /// A picture read from a design file or an undo record holds its place and, when kept inside the design, its
    /// bytes: it takes its image from them, or else from its file without asking for another, keeps whether it is
    /// shown, and may be moved again. True when it has an image.
    bool LoadReadPicture();
    /// Takes the clipboard's bitmap: 0 when there was one, -1 when there was none.
    int PasteFromClipboard();
    /// Writes the image in the format of the path's extension, JPEG at quality 95 with `highQuality`, with the
    /// resolution set to `dpi` when it is above 0. A failed write leaves an earlier file whole.
    int SaveToFile(const std::filesystem::path& path, bool highQuality, double dpi);
    /// Encodes the image for storage inside the design file (PNG for "png", "bmp" and "gif", JPEG for any other
    /// extension) when it has no encoded bytes yet; false when it has, without an image, or when encoding fails.
    bool SaveToStream(const std::string& extension);
    /// The picture's Save As: the chosen file is written in its format and becomes the picture's path; without a
    /// choice the picture is kept in a file of the program's own. True when it was written. A vector picture may
    /// instead be written as the EPS or SVG drawing of its shapes, which stays beside it (false then). A file that
    /// cannot be written is told.
    bool SaveImageAs(COru4DocInterface* document);
    /// Edit Graphic: the picture goes to the desktop's picture editor as a bitmap in "EditedImages" (a picture
    /// already there is edited in place) and is read back after the user confirms. True when the editor started.
    bool EditExternally();

    // Scanning
    /// What Acquire answers besides a scanner's fault (a positive ScanStatus).
    static constexpr int kScanned = 0;
    static constexpr int kNotScanned = -1;
    /// Select Scanner: the user picks the scanner that later scans use, which the profile keeps.
    static void SelectScanner();
    /// Scans a picture from the chosen scanner (the first one found when none was chosen or it is gone), showing
    /// the scanner's dialog first with `showInterface`: kScanned when the scan became the picture, kNotScanned
    /// when the user cancelled, or the scanner's fault; the picture is unchanged unless a scan results.
    int Acquire(bool showInterface);
    /// Scan Image: a picture is scanned through the scanner's dialog and, titled "Untitled", gets a file (or its
    /// bytes for storage inside the design). Without one the user is told so; false then.
    bool ScanImage();

    // Queries
    /// Width and height in units of unitsPerCm (pixels for a bitmap without the header resolution); with
    /// applyScale, times the picture transformation's scales. Without a picture the outputs stay as they are.
    bool GetImageSize(int& width, int& height, double unitsPerCm, int* bitsPerPixel, bool applyScale) const;
    /// The picture's rectangle centred on the origin and the transformation that places it; with foldScale the
    /// scales move from the transformation into the rectangle.
    void GetImageRect(CRect2D& rect, CAffineTransformation& transformation, bool foldScale) const;
    /// The design bounds of the placed picture, top the largest y; false without a picture.
    bool GetBoundRect(CRect2D& rect) const;
    CPoint2D GetCentre() const;
    IntPoint GetCentreInt() const;
    /// The pixel under a design point, counted from the picture's top-left corner.
    IntPoint DesignToPicture(double x, double y) const;
    /// The colour of a bitmap's pixel; -1 for a metafile, without a picture or outside it.
    std::int32_t GetPixelColor(int x, int y) const;

    // Flags
    /// Shows or hides the picture; a picture without an image cannot be shown. The new show flag.
    bool Show(bool show);
    bool IsShown() const { return m_bShow; }
    void SetSaved(bool saved) { m_bPendingSave = !saved; }
    bool IsPendingSave() const { return m_bPendingSave; }
    void SetDimmed(bool dimmed) { m_bDimmed = dimmed; }
    bool IsDimmed() const { return m_bDimmed; }
    void SetTransparentColor(std::optional<ColorRef> colour);
    void SetStoredInternally(bool internal) { m_bStoredInternally = internal; }
    bool IsStoredInternally() const { return m_bStoredInternally; }
    void SetHeaderResolution(bool use) { m_bHeaderResolution = use; }
    bool UsesHeaderResolution() const { return m_bHeaderResolution; }
    /// Set while a picture read from a design file waits for its image; it blocks the geometric edits.
    bool KeepsTransformation() const { return m_bKeepTransformation; }
    void SetKeepTransformation(bool keep) { m_bKeepTransformation = keep; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& path) { m_pathName = path; }
    const CAffineTransformation& GetTransformation() const { return m_transformation; }
    void SetTransformation(const CAffineTransformation& transformation) { m_transformation = transformation; }
    CVectorDesign* GetVectorList() const { return m_vectorList.get(); }
    void SetVectorList(std::unique_ptr<CVectorDesign> list);
    /// For a picture of an Illustrator or EPS file: its artwork read again as vector objects, placed as the
    /// picture's modified transformation says; an empty list when the file cannot be read.
    void BuildVectorList();

    // Geometric edits: each also moves the vector artwork, when there is any.
    void Move(int dx, int dy);
    void Rotate(double degrees);
    void ScalePercent(int xPercent, int yPercent);
    /// Turns or mirrors the picture about its centre by an orientation code 1 to 7; the artwork stays.
    void ApplyOrientation(int code);
    /// Applies even while the transformation is kept.
    void Transform(const CAffineTransformation& transformation);
    /// The tracker the view puts around the picture while it is selected and dragged.
    CRectTrackerExt& GetTracker() { return m_tracker; }
    /// Transforms the picture as the user's last drag of its tracker asks.
    void ApplyTrackerTransformation() { Transform(m_tracker.PendingTransformation()); }
    /// Scales the picture about its centre so that a bitmap without the header resolution shows at the given
    /// resolution (the profile's default without one).
    void ApplyResolution(bool useHeaderResolution, std::optional<double> dpi = std::nullopt);

    /// Draws the picture behind the stitches: placed by its transformation at the zoom, or fitted into a target
    /// rectangle with its proportions kept (mode 1 still applies the transformation).
    void Draw(Surface& surface, int zoomPercent, const CRect2D* target = nullptr, int mode = 0) const;
    /// Draws other pixels of the picture's size in the picture's place, such as the picture in fewer colours.
    void DrawAs(Surface& surface, int zoomPercent, const Picture& shown) const;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;

private:
    void ApplyOrientationAlways(int code);
    /// Draws an Illustrator file into the metafile of the picture.
    void LoadIllustratorPicture();
    /// Writes the shapes of a vector picture (read from its Illustrator or EPS file, or else played from its
    /// metafile) as an EPS or SVG drawing, by the path's extension. True when it was written.
    bool SaveArtworkAs(const std::filesystem::path& path);
    /// The size at design units without scale, halved with truncation toward zero.
    void HalfSize(int& halfWidth, int& halfHeight) const;
    void TransformArtwork(const CAffineTransformation& transformation);
    void SerializeImageData(CArchive& ar);
    /// Decodes the bytes that a design file carried into the picture; without a decoder only the bytes are kept.
    void TakeEncodedPicture();
    Picture DrawnPixels() const;

    CRectTrackerExt m_tracker;
    ImageKind m_kind = ImageKind::None;
    Picture m_picture;
    double m_dpiX = DefaultDpi;
    double m_dpiY = DefaultDpi;
    int m_nBitsPerPixel = 32;
    std::vector<std::uint8_t> m_encoded;
    std::vector<std::uint8_t> m_metafile;
    std::unique_ptr<CVectorDesign> m_vectorList;
    CAffineTransformation m_modifiedTransformation;
    bool m_bNoVectorRecords = false;
    std::string m_title;
    std::string m_pathName;
    bool m_bStoredInternally = false;
    bool m_bHeaderResolution = false;
    bool m_bPendingSave = false;
    bool m_bShow = false;
    bool m_bDimmed = false;
    bool m_bTransparent = false;
    ColorRef m_transparentColor = 0;
    CAffineTransformation m_transformation;
    bool m_bKeepTransformation = false;
    std::unique_ptr<CImageEdgeDetector> m_edgeDetector;
};

/// A picture record that carries its own stored-internally flag and schema, as a design file's picture chunk
/// holds it: the flag decides whether the picture's bytes follow, so it is read before the record.
void WritePictureRecord(CArchive& ar, CImage& image);
std::unique_ptr<CImage> ReadPictureRecord(CArchive& ar);

/// Whether the clipboard offers a picture to paste.
bool CanPasteImage();

/// Registers the picture class with the class archive.
void RegisterImageClasses();

} // namespace corvantia
