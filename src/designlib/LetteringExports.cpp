/*
 * Makes lettering for a caller in two steps and answers questions about the letters of an
 * alphabet. InitiateLettering reads a style, stitches the requested text, exports it and holds the
 * bytes in one static slot; RetrieveLettering copies them out and empties the slot, so the first
 * must come before the second and the caller sizes its buffer in between. The character queries
 * take another path: they write a small XML layout in memory, run it through the normal layout
 * reader and builder, and measure or inspect the lettering that comes out.
 */
#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/DesignFormats.h"
#include "designlib/ExportFrame.h"
#include "designlib/layout/LayoutBuilder.h"
#include "designlib/layout/LayoutParts.h"
#include "designlib/layout/XmlLayoutFile.h"
#include "designlib/lettering/LetteringStyle.h"
#include "designlib/lettering/LibraryAlphabets.h"

#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "platform/serial/TextCodec.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace corvantia;

namespace {

constexpr char16_t kFailureText[] = u"Failure creating lettering";
constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kPercent = 0.01;
/// The height the letters of an alphabet are listed at: one inch.
constexpr double kListingHeight = 254;
constexpr int kTemplateResolution = 72;
constexpr int kNoOutputType = -1;
/// The 8-bit codes an ALP alphabet can hold.
constexpr int kAlpCodes = 256;

/// The stitched lettering the library holds between InitiateLettering and RetrieveLettering.
struct HeldLettering {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    int reserved = 0;
};

// One slot serves the whole library: a new InitiateLettering replaces whatever was not yet
// retrieved.
HeldLettering& Held()
{
    static HeldLettering held;
    return held;
}

// Six decimals with a point whatever the locale, since to_chars ignores it: 254 gives 254.000000.
// A value too long for the 64 characters gives an empty text.
std::u16string FixedDecimal(double value)
{
    char text[64];
    const auto result = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 6);
    return Utf8ToUtf16(std::string(text, result.ec == std::errc() ? result.ptr : text));
}

/// The layout of one lettering line in the alphabet, at the height, as the mark FF FE and UTF-16 text.
std::vector<std::uint8_t> CharacterLayout(const std::u16string& alphabetName, std::u16string_view text, double height)
{
    const std::u16string layout = u"<LETTERING>\n<ALPTYPE>0</ALPTYPE>\n<ALPNAME>" + alphabetName + u"</ALPNAME>\n<TEXT>"
        + CXmlLayoutFile::EscapedText(text) + u"</TEXT>\n<JUSTIFICATION>1</JUSTIFICATION>\n"
        + u"<TYPE>0</TYPE>\n<ARCRAD>762</ARCRAD>\n<CCW>0</CCW>\n<HEIGHT>" + FixedDecimal(height)
        + u"</HEIGHT>\n<ROTANG>0</ROTANG>\n<BOLD>0</BOLD>\n<ITALIC>0</ITALIC>\n<XOFFSET>0</XOFFSET>\n"
        + u"<YOFFSET>0</YOFFSET>\n<XSCALE>1</XSCALE>\n<YSCALE>1</YSCALE>\n<COLORR>0</COLORR>\n<COLORG>0</COLORG>\n"
        + u"<COLORB>0</COLORB>\n</LETTERING>";
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    // Each unit is split low byte first to agree with the mark FF FE, whatever the byte order of
    // the machine: the letter A, 0x0041, becomes 41 00.
    for (const char16_t unit : layout) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

/// The document of a one-line layout in the alphabet; null when the build failed.
std::unique_ptr<CZIVDesignDocument> BuildCharacterLayout(
    const CorvChar* alphabetName, std::u16string_view text, double height, const CorvChar* alphabetFolder)
{
    // Declared before the reader, so the bytes outlive the reader that is pointed at them.
    const std::vector<std::uint8_t> layout
        = CharacterLayout(alphabetName ? std::u16string(alphabetName) : std::u16string(), text, height);
    CXmlLayoutFile reader;
    reader.SetBuffer(layout.data(), layout.size());
    if (alphabetFolder)
        reader.SetDataFolder(PathOf(alphabetFolder));
    reader.Parse();
    auto document = NewLibraryDocument();
    RetDataStruct request{};
    request.bitmapResolution = kTemplateResolution;
    // Only a negative result counts as failure; the document is then freed here and the callers
    // see null.
    if (BuildLayoutProject(*document, reader, kNoOutputType, kTemplateResolution, 0, &request) < 0)
        return nullptr;
    return document;
}

/// The lettering the document's first design begins with; null when it begins with anything else.
CLettering* FirstLettering(const COru4Doc& document)
{
    if (document.GetDesignCount() == 0 || document.GetDesign(0)->GetChildCount() == 0)
        return nullptr;
    COutlines* first = document.GetDesign(0)->GetChild(0);
    return first->ObjectType() == ObjectTypeCode::kLettering ? dynamic_cast<CLettering*>(first) : nullptr;
}

// With neither argument given, the maps set up by an earlier call stay in force, so a caller can
// name the folder once and then ask about many letters.
void InitWhenGiven(const CorvChar* alphabetFolder, const AlphabetList* alphabets)
{
    if (alphabetFolder || alphabets)
        InitAlphabetMaps(PathOf(alphabetFolder), alphabets);
}

/// The rectangle of the letter's stitches in whole design units, left <= right and top <= bottom.
bool StitchRect(CLetter& letter, CRect2D& rect)
{
    StitchArray stitches;
    letter.AppendStitches(stitches);
    if (stitches.empty())
        return false;
    // The rectangle starts inside out, so the first stitch sets all four sides. Stitches at (3,
    // -2) and (10, 5) give left 3, right 10, top -2 and bottom 5.
    rect = CRect2D(std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max());
    for (const CExpandedPoint& stitch : stitches) {
        const IntPoint p = stitch.GetPoint();
        rect.left = std::min<double>(rect.left, p.x);
        rect.right = std::max<double>(rect.right, p.x);
        rect.top = std::min<double>(rect.top, p.y);
        rect.bottom = std::max<double>(rect.bottom, p.y);
    }
    return true;
}

/// The first letter's measures, scaled from the lettering's letter height to `height`.
bool LetterMetrics(const COru4Doc& document, LetterInfo& info, double height)
{
    CLettering* lettering = FirstLettering(document);
    if (!lettering || lettering->GetLetterCount() == 0)
        return false;
    std::vector<CLetter*> letters;
    lettering->GetLetters(letters);
    CLetter& letter = *letters.front();
    CRect2D rect;
    // A letter that has no stitches is not a failure: it takes a default rectangle and still gets
    // its advance.
    if (!StitchRect(letter, rect))
        rect = CRect2D();
    const CPoint2D start = letter.GetBasePoint();
    const double end = letter.LetterToDesign({letter.GetLetterBox().right, 0.0}).x;
    const double own = lettering->Params().Height;
    // A lettering built at 254 and asked for at 508 gives a factor of 2; an own height of 0 would
    // divide by zero, so the measures then stay unscaled.
    const double factor = own > 0 ? height / own : 1.0;
    // Stitches lie on whole units, so the sides are taken from the start cut to a whole unit,
    // while the advance uses the exact start. With factor 2, start 10.7, stitches from 12 to 40
    // and the box ending at 45.2, minX is 4, maxX is 60 and the advance is 69.
    const double dx = std::trunc(start.x);
    const double dy = std::trunc(start.y);
    info.minX = factor * (rect.left - dx);
    info.maxX = factor * (rect.right - dx);
    info.maxY = factor * (rect.bottom - dy);
    info.minY = factor * (rect.top - dy);
    info.advance = factor * (end - start.x);
    return true;
}

/// The 16-bit characters the lettering's alphabet has letters for: of an ALP alphabet its 8-bit codes in the
/// Windows-1252 code page, of an OFA alphabet its codes in its own order; none for fonts.
std::u16string AlphabetCharacters(const CLettering& lettering)
{
    const CAlphabetIdentifier& alphabet = lettering.Params().LetterParams.Alphabet;
    std::u16string characters;
    // The two alphabet kinds are loaded in different ways, by name or by identifier through the
    // library's map. An alphabet that fails to load gives an empty list, which the caller cannot
    // tell from one without letters.
    if (alphabet.Kind() == CAlphabetMap::oldestType) {
        CAlphabetOFA letters;
        if (!letters.Load(alphabet.AlphabetName, CAlphabetMap::oldestType, true))
            return characters;
        for (const std::uint16_t code : letters.GetCodes())
            if (code < kAlpCodes) {
                // The code is one Windows-1252 byte, not a Unicode value, so it is converted by
                // way of UTF-8: 0x80 becomes the euro sign, U+20AC. A code that converts to no
                // text is left out.
                const std::string byte(1, static_cast<char>(code));
                const std::u16string text = Utf8ToUtf16(Cp1252ToUtf8(byte));
                if (!text.empty())
                    characters.push_back(text.front());
            }
    } else if (alphabet.Kind() == CAlphabetMap::ofaType) {
        CAlphabetOFA letters(&LibraryAlphabetMap());
        if (!letters.OpenByIdentifier(alphabet, true))
            return characters;
        for (const std::uint16_t code : letters.GetCodes())
            characters.push_back(static_cast<char16_t>(code));
    }
    return characters;
}

/// Places the lettering about its own centre: scaled, mirrored, slanted and turned as the request asks.
void PlaceAsRequested(CLettering& lettering, const LetteringRequest& request)
{
    CRect2D rect;
    layout::ObjectsRect({&lettering}, rect);
    const CPoint2D centre = rect.Centre();
    // The scales are percentages, so 100 keeps the size; a mirror is the same scale with its sign
    // turned.
    double sx = request.xScale * kPercent;
    double sy = request.yScale * kPercent;
    if (request.mirrorX)
        sx = -sx;
    if (request.mirrorY)
        sy = -sy;
    CAffineTransformation placement;
    // The centre is moved to the origin first and back last, so scale, slant and turn leave it in
    // place. With centre (100, 50), an x scale of 200 and mirrorX, the point (110, 50) goes to
    // (10, 0), then (-20, 0), and ends at (80, 50).
    placement.Translate(-centre.x, -centre.y);
    placement.Scale(sx, sy);
    placement.Shear(std::tan(request.slant * kRadiansPerDegree), 0);
    placement.Rotate(request.rotation * kRadiansPerDegree);
    placement.Translate(centre.x, centre.y);
    lettering.Transform(placement, 0);
    // Stitches are generated after the transform, so that they are laid for the final shape and
    // the caller can test whether generation failed.
    lettering.GenerateStitches(1);
}

/// Stitches the request's text in the style into a new design of the document and keeps it as expanded stitches;
/// false when no lettering came of it.
bool CreateLettering(COru4Doc& document, const CLetteringStyles& style, const LetteringRequest& request,
    double letterHeight, HeldLettering& result)
{
    TraceLog::WriteLine("Create Lettering");
    CDesign& design = layout::AppendDesign(document);
    // A copy, because the request's values override the style's for this lettering alone. A letter
    // height of 0 or less keeps the height of the style.
    CPrjDefaults defaults = *style.Defaults;
    if (letterHeight > 0)
        defaults.LetteringParams.Height = letterHeight;
    // A value the caller leaves at 0 keeps the style's: no lettering is sewn without spacing or stitch length.
    if (request.stitchValueA > 0)
        defaults.LetterStitchParams.m_dDensity = request.stitchValueA;
    if (request.stitchValueB > 0)
        defaults.LetterStitchParams.m_dStitchLength = request.stitchValueB;

    // The text is a fixed array that may be filled to its last unit; the search then stops at the
    // array's end instead of running on for a terminator.
    const std::size_t length = std::find(std::begin(request.text), std::end(request.text), u'\0') - request.text;
    TraceLog::WriteLine("Generating Lettering");
    std::unique_ptr<CLettering> lettering
        = layout::MakeLettering(defaults, nullptr, std::u16string(request.text, length), CPoint2D());
    TraceLog::WriteLine("Lettering Successfully Generated");
    PlaceAsRequested(*lettering, request);
    TraceLog::WriteLine("Lettering Successfully Positioned/Stitched");
    if (layout::GenerationFailed(*lettering))
        return false;

    // Read before the move, which hands the lettering to the design and leaves this pointer null.
    const double height = lettering->Params().Height;
    design.AddChild(std::move(lettering));
    TraceLog::WriteLine("Generating lock stitches");
    // The document is updated before the export, so that the exported bytes contain what the
    // update generates.
    document.UpdateDesign();
    TraceLog::WriteLine("Exporting to expanded");
    result.bytes = DesignData(document, CORV_FORMAT_EXP);
    CStatusInfo status;
    CollectDesignStatus(document, status);
    // The width is the extent of the whole design, while the height is the lettering's letter
    // height, cut to a whole number: 254.9 is held as 254.
    result.width = status.m_extents.right - status.m_extents.left;
    result.height = static_cast<int>(height);
    result.reserved = 0;
    TraceLog::WriteLine("Finished Create Lettering");
    // An export without bytes also counts as failure, since an empty slot means that nothing is
    // held.
    return !result.bytes.empty();
}

// The copy includes the terminator, so a caller's buffer needs room for 27 units, or 54 bytes.
void CopyFailureText(CorvChar* errorText)
{
    if (errorText)
        std::memcpy(errorText, kFailureText, sizeof kFailureText);
}

} // namespace

extern "C" {

// On success the size tells the caller how large a buffer RetrieveLettering will fill. A missing
// blob, an unreadable style or a null request all end as the same failure, with the failure text
// copied out.
int InitiateLettering(int* size, int blobSize, const char* blob, const CorvChar* alphabetFolder, CorvChar* errorText,
    const LetteringRequest* request, double height)
{
    ModuleContext context;
    TraceLog::WriteLine("InitiateLettering");
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(blob);
        std::unique_ptr<CLetteringStyles> style
            = blob && blobSize > 0 ? ReadLetteringStyle(std::span(bytes, static_cast<std::size_t>(blobSize))) : nullptr;
        TraceLog::WriteLine("Style Data imported");
        HeldLettering made;
        bool created = false;
        if (style && request) {
            auto document = NewLibraryDocument();
            InitAlphabetMaps(PathOf(alphabetFolder), nullptr);
            // The library's letters are the current source only inside this block, and the
            // alphabet maps are set up before the source is taken.
            const ScopedLetterSource letters(LibraryLetterSource());
            created = CreateLettering(*document, *style, *request, height, made);
            TraceLog::WriteLine("CreateLettering Finished");
            TraceLog::WriteLine("Document memory freed");
        }
        // The slot is overwritten on failure too, so a later retrieval cannot return the lettering
        // of an earlier request.
        Held() = created ? std::move(made) : HeldLettering();
        if (size)
            *size = static_cast<int>(Held().bytes.size());
        if (!created) {
            CopyFailureText(errorText);
            return CORV_BUFFER_NOT_READ;
        }
        TraceLog::WriteLine("Initialize Lettering Success");
        return CORV_OK;
    } catch (...) {
        Held() = HeldLettering();
        CopyFailureText(errorText);
        return CORV_BUFFER_NOT_READ;
    }
}

// The buffer must hold the number of bytes InitiateLettering reported. When nothing is held the
// outputs stay untouched, and the result is 0 either way.
int RetrieveLettering(void* buffer, int* width, int* height, int* reserved, CorvChar*)
{
    ModuleContext context;
    TraceLog::WriteLine("RetrieveLettering");
    HeldLettering& held = Held();
    if (!held.bytes.empty()) {
        if (buffer)
            std::memcpy(buffer, held.bytes.data(), held.bytes.size());
        if (width)
            *width = held.width;
        if (height)
            *height = held.height;
        if (reserved)
            *reserved = held.reserved;
    }
    // The slot is emptied even if the buffer was null, so a lettering can be fetched only once.
    held = HeldLettering();
    return 0;
}

int GetCharInfo(const CorvChar* alphabetName, CorvChar character, LetterInfo* info, double height,
    const CorvChar* alphabetFolder, AlphabetList* alphabets, StyleList*)
{
    return RunExport<>("GetCharInfo", 0, [&] {
        InitWhenGiven(alphabetFolder, alphabets);
        // The view covers exactly one unit of the parameter, which needs no terminator and lives
        // until the call returns.
        const auto document
            = BuildCharacterLayout(alphabetName, std::u16string_view(&character, 1), height, alphabetFolder);
        LetterInfo measured{};
        if (!document || !LetterMetrics(*document, measured, height))
            return 0;
        // Written only after the measuring succeeded, so a result of 0 leaves the caller's
        // structure as it was.
        if (info)
            *info = measured;
        return 1;
    });
}

// Answers the number of characters and, given a buffer, writes them without a terminator. A first
// call with null letters gives the count to size the buffer by.
int GetValidLetters(const CorvChar* alphabetName, CorvChar* letters, const CorvChar* alphabetFolder,
    AlphabetList* alphabets, StyleList*)
{
    return RunExport<>("GetValidLetters", 0, [&] {
        InitWhenGiven(alphabetFolder, alphabets);
        // The text is a mere space: the layout is built only to have the alphabet name resolved
        // into a lettering, whose identifier then leads to the alphabet's codes.
        const auto document = BuildCharacterLayout(alphabetName, u" ", kListingHeight, alphabetFolder);
        const CLettering* lettering = document ? FirstLettering(*document) : nullptr;
        if (!lettering)
            return 0;
        const std::u16string characters = AlphabetCharacters(*lettering);
        if (letters)
            std::copy(characters.begin(), characters.end(), letters);
        return static_cast<int>(characters.size());
    });
}

} // extern "C"
