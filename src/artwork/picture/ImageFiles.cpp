/*
 * Reads, converts and writes the picture of a CImage. LoadImageFile clears the old picture, picks
 * a reader by extension or from given bytes, and leaves a bitmap, a metafile or nothing;
 * LoadReadPicture is its quiet form for designs being opened. Saving goes two ways: SaveToFile
 * encodes pixels or writes the kept metafile bytes, while SaveArtworkAs exports shapes, which
 * BuildVectorList reads from the picture's own file or which are played from the metafile.
 * SaveImageAs chooses between the two from the name the user picks. EditExternally joins both
 * halves by saving a copy, opening an editor and loading the copy back.
 */
#include "artwork/picture/Image.h"
#include "artwork/picture/MetafilePicture.h"
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/SvgExport.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/design/Design.h"

#include "artwork/metafile/WindowsMetafile.h"
#include "artwork/picture/ImageDesktop.h"
#include "artwork/picture/ImageEdgeDetector.h"
#include "artwork/picture/ImageTexts.h"
#include "colors/Oru4Palette.h"
#include "platform/files/UserFolders.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Random.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

using image_texts::kUnableToLoad;
using image_texts::kUnableToSave;
using image_texts::kUntitled;
constexpr const char* kStreamFailedText = "Failed to save to stream!";
constexpr const char* kDoneEditingText = "Hit ok when you're done editing the bitmap";
constexpr const char* kSaveFilter = "Bitmap file (*.bmp)|*.bmp|PNG file (*.png)|*.png|PCX File (*.pcx)|*.pcx|JPEG "
                                    "File (*.jpg)|*.jpg|TIFF File (*.tif)|*.tif|EMF File (*.emf)|*.emf|EPS File "
                                    "(*.eps)|*.eps|SVG File (*.svg)|*.svg|SVGZ File (*.svgz)|*.svgz|";
constexpr const char* kEditedImagesFolder = "EditedImages";
constexpr const char* kOwnFilePrefix = "BMP";
constexpr int kHighJpegQuality = 95;

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char gives for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The extension as the picture formats are told apart: the last three letters, or four for "jpeg" and "tiff".
std::string FormatExtension(const std::filesystem::path& path)
{
    // The last three characters are taken with or without a dot: "photo.JPEG" gives "jpeg",
    // "scan.tif" gives "tif", but "logo.ai" gives ".ai". Callers therefore test for Illustrator
    // files with ends_with("ai") and not by equality.
    const std::string name = Lower(path.filename().string());
    for (const char* four : {"jpeg", "tiff"})
        if (name.size() > 4 && name.ends_with(std::string(".") + four))
            return four;
    return name.size() >= 3 ? name.substr(name.size() - 3) : name;
}

/// Whether a file takes the shapes of a vector picture rather than the picture itself.
bool IsArtworkFile(const std::filesystem::path& path)
{
    // The true extension is needed here, since FormatExtension would cut "drawing.svgz" down to
    // "vgz".
    const std::string extension = Lower(path.extension().string());
    return extension == ".eps" || extension == ".svg" || extension == ".svgz";
}

/// The encoder of a file's format; PCX is written by our own encoder, and a format the codecs name by their
/// extension by that name.
std::string FileMimeType(const std::string& extension)
{
    // The short spellings need their own cases because the general rule below would make
    // "image/jpg" and "image/tif" of them. An extension without an encoder still gets a name here;
    // SaveToFile turns it down through HasPictureEncoder.
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "tif" || extension == "tiff")
        return "image/tiff";
    if (extension == "pcx")
        return kPcxMimeType;
    return "image/" + extension;
}

// Returns nothing when the file cannot be opened; an empty file gives an empty vector, so callers
// can tell the two apart.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// The kinds of files that take a reader this program does not have: graphic import filters, which fail
/// quietly, and metafiles and Illustrator files, which have readers of their own.
bool IsFilterFormat(const std::string& extension)
{
    return extension == "cdr" || extension == "eps" || extension == "dxf";
}

bool IsMetafileFormat(const std::string& extension)
{
    // These formats must end in SetMetafile to count as loaded; LoadImageFile does not offer them
    // to the bitmap decoder.
    return extension == "wmf" || extension == "emf" || extension.ends_with("ai");
}

} // namespace

// Asks the Illustrator reader for a metafile only, passing null for the object list. On failure
// nothing is set, so LoadImageFile sees that HasImage is still false and goes on to its retry
// handling.
void CImage::LoadIllustratorPicture()
{
    const auto file = ReadBytes(m_pathName);
    if (!file)
        return;
    CVectorConversion context;
    IllustratorReadOptions options;
    options.metafileMode = true;
    std::vector<std::uint8_t> metafile;
    if (ReadIllustratorFile(context, *file, options, nullptr, &metafile) == kIllustratorRead)
        SetMetafile(std::move(metafile));
}

// The counterpart of LoadIllustratorPicture: the same reader, asked for outlines and not for a
// metafile. It relies on m_modifiedTransformation, which LoadImageFile works out.
void CImage::BuildVectorList()
{
    const std::string extension = Lower(std::filesystem::path(m_pathName).extension().string());
    if (extension != ".ai" && extension != ".eps")
        return;
    // The list is created before the file is read, so an unreadable file leaves an empty list and
    // SaveArtworkAs does not try the file again. SaveArtworkAs must therefore test the child count
    // and not just the pointer.
    m_vectorList = std::make_unique<CVectorDesign>();
    const auto file = ReadBytes(m_pathName);
    if (!file)
        return;
    CVectorConversion context;
    IllustratorReadOptions options;
    options.eps = extension == ".eps";
    std::vector<std::unique_ptr<COutlines>> objects;
    ReadIllustratorFile(context, *file, options, &objects, nullptr);
    for (auto& object : objects) {
        // Each outline is moved into the image's placement before the list takes ownership of it.
        if (!m_modifiedTransformation.IsIdentity())
            object->Transform(m_modifiedTransformation, 0);
        m_vectorList->AddChild(std::move(object));
    }
}

// A null path reloads m_pathName, and a null title takes the file's name. Given bytes replace the
// reading of the file, but the extension still comes from the path. The result tells whether the
// load is settled, not whether a picture exists: cancelling the prompt also returns true, so a
// caller that needs a picture must ask HasImage.
bool CImage::LoadImageFile(const std::filesystem::path* path, const std::string* title, bool noRetry,
    const std::vector<std::uint8_t>* bytes, bool allowRetry)
{
    CAffineTransformation reflection;
    // Mirrors the y axis, for vector shapes only: BuildVectorList applies the combined matrix to
    // the outlines.
    reflection.Scale(1.0, -1.0);
    m_modifiedTransformation = m_transformation.Multiply(reflection);
    if (path) {
        m_pathName = path->string();
        m_title = title ? *title : path->filename().string();
    }
    m_edgeDetector.reset();
    // Each round starts from an empty picture, so a failed attempt cannot leave the former one
    // behind. The loop repeats only after the user has chosen another file.
    while (true) {
        m_picture = Picture();
        m_kind = ImageKind::None;
        const std::string extension = FormatExtension(m_pathName);
        std::optional<DecodedPicture> decoded;
        if (bytes)
            decoded = ReadPictureBytes(*bytes);
        else if (!IsFilterFormat(extension) && !IsMetafileFormat(extension))
            decoded = DecodePictureFile(m_pathName);
        m_bKeepTransformation = false;
        if (!bytes && (extension == "emf" || extension == "wmf")) {
            // A Windows metafile plays as the enhanced metafile of its records.
            if (auto metafile = LoadMetafilePicture(m_pathName))
                if (std::vector<std::uint8_t> enhanced = EnhancedFromWindowsMetafile(*metafile); !enhanced.empty())
                    SetMetafile(std::move(enhanced));
        } else if (!bytes && extension.ends_with("ai")) {
            LoadIllustratorPicture();
        }
        // A metafile that could not be read falls through to the prompt below, unlike the filter
        // formats, which return false without a word.
        if (!bytes && IsMetafileFormat(extension)) {
            if (HasImage()) {
                m_bShow = true;
                return true;
            }
        }
        if (decoded) {
            SetBitmap(std::move(decoded->picture), decoded->dpiX, decoded->dpiY);
            m_bShow = true;
            return true;
        }
        if (!bytes && IsFilterFormat(extension))
            return false;
        // A picture stored inside the design has no file the user could be asked to find again.
        if (noRetry || !allowRetry || m_bStoredInternally)
            return false;
        m_bShow = false;
        const PromptAnswer answer = CurrentPrompts().Ask(
            {FilledText(kUnableToLoad, m_pathName), PromptButtons::RetryCancel, PromptIcon::Error, 0, {}});
        if (answer != PromptAnswer::Retry)
            return true;
        const auto chosen = CurrentImageDesktop().ChoosePictureToOpen(m_pathName);
        if (!chosen)
            return true;
        m_pathName = chosen->string();
        // The next round must read the chosen file, not the bytes that have just failed.
        bytes = nullptr;
    }
}

// Returns whether there is a picture afterwards, and never prompts, since it passes noRetry. A
// picture already present is kept and not read again.
bool CImage::LoadReadPicture()
{
    // The path comes from the design file: only an ordinary file is read, never a device or a pipe that could
    // keep the opening waiting.
    std::error_code error;
    if (HasImage() || m_pathName.empty() || !std::filesystem::is_regular_file(m_pathName, error)) {
        m_bKeepTransformation = false;
        return HasImage();
    }
    // LoadImageFile turns m_bShow on when it succeeds; the design's own setting is put back so
    // that reading a hidden picture does not reveal it.
    const bool shown = m_bShow;
    LoadImageFile(nullptr, nullptr, true, nullptr, false);
    m_bShow = shown;
    return HasImage();
}

bool CImage::SaveArtworkAs(const std::filesystem::path& path)
{
    if (!IsVectorImage())
        return false;
    if (!m_vectorList)
        BuildVectorList();
    // Declared at this level because shapes may point to it until the export is done.
    CVectorDesign played;
    // The outlines of the picture's own file come first; the metafile is played into shapes only
    // when that list is missing or empty.
    CDesign* shapes = m_vectorList && m_vectorList->GetChildCount() > 0 ? m_vectorList.get() : nullptr;
    if (!shapes && ImportMetafilePicture(*this, played, CPrjDefaults()) == PictureImport::Objects)
        shapes = &played;
    if (!shapes)
        return false;
    // Any extension other than ".eps" is written as SVG. Both exporters return a failure text, so
    // an empty one means success.
    if (Lower(path.extension().string()) != ".eps")
        return ExportSvgFile({shapes}, path).empty();
    IllustratorExportOptions plain;
    plain.embroidery = false;
    return ExportIllustratorFile({shapes}, COru4Palette(), path, plain).empty();
}

// Returns 0 for a pasted bitmap and -1 when the clipboard has none, in which case the image stays
// as it was.
int CImage::PasteFromClipboard()
{
    std::optional<Picture> bitmap = CurrentImageDesktop().ClipboardBitmap();
    if (!bitmap || bitmap->IsEmpty())
        return -1;
    m_bHeaderResolution = true;
    SetBitmap(std::move(*bitmap));
    return 0;
}

bool CanPasteImage()
{
    const std::optional<Picture> bitmap = CurrentImageDesktop().ClipboardBitmap();
    return bitmap && !bitmap->IsEmpty();
}

// EMF output is the kept metafile byte for byte, so it needs a metafile picture and ignores
// highQuality and dpi. Every other format encodes m_picture.
int CImage::SaveToFile(const std::filesystem::path& path, bool highQuality, double dpi)
{
    if (!HasImage())
        return kSaveFailed;
    const std::string extension = FormatExtension(path);
    if (extension == "emf") {
        if (m_kind != ImageKind::Metafile)
            return kNotAMetafile;
        const std::string failure
            = WriteFileAtomically(path, {reinterpret_cast<const char*>(m_metafile.data()), m_metafile.size()});
        return failure.empty() ? kSaved : kSaveFailed;
    }
    const std::string mimeType = FileMimeType(extension);
    if (!HasPictureEncoder(mimeType))
        return kSaveFailed;
    // A positive dpi replaces the bitmap's own resolution beyond this one save; the callers here
    // pass -1 to keep it.
    if (dpi > 0.0 && m_kind == ImageKind::Bitmap) {
        m_dpiX = dpi;
        m_dpiY = dpi;
    }
    const int quality = highQuality && mimeType == "image/jpeg" ? kHighJpegQuality : -1;
    const auto encoded = EncodePicture(m_picture, mimeType, quality, m_dpiX);
    if (!encoded)
        return kSaveFailed;
    const std::string failure
        = WriteFileAtomically(path, {reinterpret_cast<const char*>(encoded->data()), encoded->size()});
    return failure.empty() ? kSaved : kSaveFailed;
}

// Fills m_encoded once: when bytes are already there it returns false without a message and leaves
// them alone.
bool CImage::SaveToStream(const std::string& extension)
{
    if (!m_encoded.empty() || !HasImage())
        return false;
    const std::string lower = Lower(extension);
    // Formats that lose nothing are kept as PNG, everything else as JPEG: "gif" gives PNG, while
    // "jpg" and the empty extension that ScanImage passes give JPEG.
    const bool lossless = lower.ends_with("png") || lower.ends_with("bmp") || lower.ends_with("gif");
    auto encoded = EncodePicture(m_picture, lossless ? "image/png" : "image/jpeg", -1, m_dpiX);
    if (!encoded) {
        CurrentPrompts().Tell(kStreamFailedText, PromptIcon::Error);
        return false;
    }
    m_encoded = std::move(*encoded);
    return true;
}

bool CImage::SaveImageAs(COru4DocInterface*)
{
    std::string filter = kSaveFilter;
    // Only a metafile picture can be written as a metafile, or as the PostScript of its artwork.
    if (!IsVectorImage())
        filter = filter.substr(0, filter.find("EMF"));
    const std::string proposedName = m_title.empty() ? kUntitled : m_title;
    std::string proposedType = Lower(std::filesystem::path(m_title).extension().string());
    if (!proposedType.empty())
        proposedType.erase(0, 1);
    // The closing bar makes the match exact. "scan.png" proposes "png", but "scan.jpeg" proposes
    // "bmp", because the filter lists only "*.jpg|"; so does "a.svg" once the vector entries are
    // cut.
    if (proposedType.empty() || filter.find("*." + proposedType + "|") == std::string::npos)
        proposedType = "bmp";
    const auto chosen = CurrentImageDesktop().ChoosePictureToSave(filter, proposedName, proposedType);
    if (chosen) {
        m_title = chosen->filename().string();
        const bool artwork = IsArtworkFile(*chosen);
        if (artwork ? !SaveArtworkAs(*chosen) : SaveToFile(*chosen, false, -1) != kSaved) {
            CurrentPrompts().Tell(FilledText(kUnableToSave, chosen->string()), PromptIcon::Error);
            return false;
        }
        // The drawing of the shapes stays beside the picture, which keeps its own file.
        if (artwork)
            return false;
        // The image moves to the new file only after the file has been written.
        m_pathName = chosen->string();
        m_bPendingSave = false;
        return true;
    }
    // Without a choice the picture still needs a file: one of the program's own, named apart from every other.
    const std::filesystem::path folder = UserDataFolder() / "Temp";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::path own;
    do {
        // Draws numbers until a name is free, for example "BMP1234.Bmp". FormatExtension lowers
        // the ending to "bmp", so SaveToFile writes a bitmap. If the existence check itself fails
        // it answers false, which ends the loop.
        own = folder / (std::string(kOwnFilePrefix) + std::to_string(NextRandom15()) + ".Bmp");
    } while (std::filesystem::exists(own, ignored));
    if (SaveToFile(own, false, -1) != kSaved)
        return false;
    m_pathName = own.string();
    return true;
}

bool CImage::EditExternally()
{
    std::filesystem::path edited = m_pathName;
    // A path that already contains the folder name is edited in place, so repeated edits do not
    // make copies of copies.
    if (m_pathName.find(kEditedImagesFolder) == std::string::npos) {
        // The copy is named after the title's own file name: no folder of the title reaches the path.
        std::string base = std::filesystem::path(m_title).filename().string();
        // Cuts at the first dot: "logo.v2.png" becomes "logo.bmp", and ".png" leaves nothing and
        // becomes "Untitled.bmp".
        base = base.substr(0, base.find('.'));
        if (base.empty())
            base = kUntitled;
        const std::filesystem::path folder = UserDataFolder() / kEditedImagesFolder;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        edited = folder / (base + ".bmp");
        SaveToFile(edited, false, -1);
    }
    bool started = false;
    if (CurrentImageDesktop().OpenInEditor(edited)) {
        // The message stands between opening and reloading, so that the file is read again once
        // the user reports being done.
        CurrentPrompts().Tell(kDoneEditingText, PromptIcon::None);
        started = true;
    }
    const std::filesystem::path reload = edited;
    // Passing the title keeps it from turning into the copy's file name, while m_pathName moves to
    // the copy. The reload happens even when no editor started.
    LoadImageFile(&reload, &m_title, false, nullptr, true);
    return started;
}

} // namespace corvantia
