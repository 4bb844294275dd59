/*
 * Carries design objects between documents as bytes in named clipboard formats. Copying writes the
 * objects once as an object list, rebuilds copies from those bytes, and stores the copies again as
 * a design and as a design file, so that one copy offers three formats. Pasting tries the same
 * formats in that order until one yields objects. The functions at the end connect this to a
 * document: its selection is what gets copied, and pasted objects enter its current design within
 * an undo action.
 */
#include "document/Clipboard.h"

#include "artwork/vector/IllustratorExport.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "document/ShadowCommand.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/startup/FileSettings.h"

namespace corvantia {

namespace {

/// Layout of the object-list format; the second adds the reference point.
constexpr std::uint32_t ObjectListSchema = 2;
// A list of schema 1 goes straight from the schema number to the object count; its reference point
// stays at the default.
constexpr std::uint32_t ReferenceSinceSchema = 2;
constexpr int PasteCommand = 57637;

} // namespace

bool CMemoryClipboard::SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats)
{
    // The whole map is replaced, so formats of an earlier copy do not linger beside the new ones,
    // and an empty map empties the clipboard.
    m_formats = formats;
    return true;
}

std::optional<std::vector<std::uint8_t>> CMemoryClipboard::GetFormat(const std::string& name) const
{
    const auto found = m_formats.find(name);
    if (found == m_formats.end())
        return std::nullopt;
    return found->second;
}

bool CMemoryClipboard::HasFormat(const std::string& name) const
{
    return m_formats.count(name) != 0;
}

// The order of the tests matters: CopyObjects stores three formats together, and such content must
// count as Objects. Foreign is reached only when none of the three is there. Only presence is
// tested; the bytes are not read.
ClipboardContent COru4Clipboard::GetContentKind() const
{
    if (m_transport.HasFormat(ClipboardFormat::EmbObjList))
        return ClipboardContent::Objects;
    if (m_transport.HasFormat(ClipboardFormat::Design))
        return ClipboardContent::Design;
    if (m_transport.HasFormat(ClipboardFormat::DesignList))
        return ClipboardContent::DesignFile;
    if (m_transport.HasFormat(ClipboardFormat::AdobeAI) || m_transport.HasFormat(ClipboardFormat::CorelExchange))
        return ClipboardContent::Foreign;
    return ClipboardContent::None;
}

std::optional<std::vector<std::uint8_t>> COru4Clipboard::IllustratorArtwork() const
{
    return m_transport.GetFormat(ClipboardFormat::AdobeAI);
}

bool COru4Clipboard::CopyObjects(const std::vector<COutlines*>& objects)
{
    return CopyObjects(objects, CPoint2D());
}

bool COru4Clipboard::CopyObjects(const std::vector<COutlines*>& objects, const CPoint2D& reference,
    std::map<std::string, std::vector<std::uint8_t>> further)
{
    // Returning before the transport is touched leaves the earlier clipboard content in place.
    if (objects.empty())
        return false;
    CMemFile list;
    {
        CArchive ar(&list, CArchive::store);
        // PasteObjectsFrom reads in exactly this order: schema, x, y, count, objects. A change
        // here needs a new schema number and a matching branch there.
        ar << ObjectListSchema << reference.x << reference.y;
        ar.WriteCount(objects.size());
        for (const COutlines* object : objects)
            ar.WriteObject(object);
        ar.Flush();
    }
    // The design and the design file hold copies of the objects, read back from the list just written.
    NativeProject project;
    {
        auto design = std::make_unique<CDesign>(0);
        for (auto& copy : PasteObjectsFrom(list.Bytes(), nullptr))
            design->AddChild(std::move(copy));
        project.designs.push_back(std::move(design));
    }
    CMemFile designCopy;
    {
        CArchive ar(&designCopy, CArchive::store);
        ar.WriteObject(project.designs.front().get());
        ar.Flush();
    }
    // The list is detached only now because the copies above were read from it. These three
    // assignments come last, so they replace entries of the same name in `further`, while others,
    // such as the artwork, go along unchanged.
    further[ClipboardFormat::EmbObjList] = list.Detach();
    further[ClipboardFormat::Design] = designCopy.Detach();
    further[ClipboardFormat::DesignList] = WriteNativeDesignFile(project);
    return m_transport.SetContent(further);
}

std::vector<std::unique_ptr<COutlines>> COru4Clipboard::PasteObjectsFrom(
    const std::vector<std::uint8_t>& bytes, CPoint2D* reference)
{
    std::vector<std::unique_ptr<COutlines>> objects;
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        const auto schema = ar.ReadValue<std::uint32_t>();
        // Schema 0 or a schema above 2 gives an empty result and leaves the caller's reference
        // untouched.
        if (schema < 1 || schema > ObjectListSchema)
            return objects;
        CPoint2D point;
        if (schema >= ReferenceSinceSchema)
            ar >> point.x >> point.y;
        const std::size_t count = ar.ReadCount(2);
        for (std::size_t i = 0; i < count; ++i)
            if (auto* object = ar.ReadOwnedObjectOf<COutlines>())
                objects.emplace_back(object);
        // The reference is handed over only after the last object was read, so a failed read never
        // changes it.
        if (reference)
            *reference = point;
    } catch (const CArchiveException&) {
        // A list is pasted whole or not at all: if the third of five objects throws, the two
        // already read are dropped as well.
        objects.clear();
    }
    return objects;
}

std::vector<std::unique_ptr<COutlines>> COru4Clipboard::PasteObjects(CPoint2D* reference) const
{
    const auto bytes = m_transport.GetFormat(ClipboardFormat::EmbObjList);
    if (!bytes)
        return {};
    return PasteObjectsFrom(*bytes, reference);
}

std::unique_ptr<CDesign> COru4Clipboard::PasteDesign() const
{
    const auto bytes = m_transport.GetFormat(ClipboardFormat::Design);
    if (!bytes)
        return nullptr;
    try {
        CMemFile file(*bytes);
        CArchive ar(&file, CArchive::load);
        return std::unique_ptr<CDesign>(ar.ReadOwnedObjectOf<CDesign>());
    } catch (const CArchiveException&) {
        return nullptr;
    }
}

std::vector<std::unique_ptr<CDesign>> COru4Clipboard::PasteDesignFile() const
{
    const auto bytes = m_transport.GetFormat(ClipboardFormat::DesignList);
    NativeProject project;
    if (!bytes || !ReadNativeDesignFile(*bytes, project))
        return {};
    return std::move(project.designs);
}

std::vector<std::unique_ptr<COutlines>> COru4Clipboard::PasteDesignObjects(CPoint2D* reference) const
{
    // An object list that is present but unreadable or empty also falls through to the design
    // formats. Those carry no reference point, so `reference` is not set from them.
    if (auto objects = PasteObjects(reference); !objects.empty())
        return objects;
    std::vector<std::unique_ptr<CDesign>> designs;
    if (auto design = PasteDesign())
        designs.push_back(std::move(design));
    else
        designs = PasteDesignFile();
    std::vector<std::unique_ptr<COutlines>> objects;
    // Taking the first child until none is left keeps the sewing order, so A, B, C come out as A,
    // B, C. The result then owns the objects, which outlive their designs.
    for (auto& design : designs)
        while (design->GetChildCount() > 0)
            objects.push_back(design->TakeChild(design->GetChild(0)));
    return objects;
}

namespace {

/// The selection of the document's current design as Illustrator artwork, as the user's export options write it;
/// none when the setting keeps it off the clipboard.
std::optional<std::vector<std::uint8_t>> SelectionAsArtwork(COru4Doc& document)
{
    const SettingsProfile& profile = CurrentHost().Profile();
    if (ReadFileSetting(profile, FileSettings::kAicbClipboard) == 0 || !document.GetCurrentDesign())
        return std::nullopt;
    // All designs are passed on; the selection and its design travel in the options. The pointers
    // are borrowed, as the document keeps ownership.
    std::vector<CDesign*> designs;
    for (const auto& design : document.Designs())
        designs.push_back(design.get());
    IllustratorExportOptions options;
    options.swatches = ReadFileSetting(profile, FileSettings::kEpsColorSpace) != 0;
    options.embroidery = ReadFileSetting(profile, FileSettings::kEpsAddEmbroidery) != 0;
    options.expand = false;
    options.selectionDesign = document.GetCurrentDesign();
    options.selection = &document.Selection();
    CMemFile text;
    if (!WriteIllustratorFile(designs, *document.GetProjectPalette(), text, options))
        return std::nullopt;
    return text.Detach();
}

} // namespace

bool CopySelection(COru4Doc& document, COru4Clipboard& clipboard)
{
    // The selection's centre is the point that placing the copies keeps.
    CRect2D rect;
    // Without a selection rectangle the reference is the default point. A rectangle from (10, 0)
    // to (30, 40) gives (20, 20).
    const CPoint2D reference = document.GetSelectionRect(rect) ? rect.Centre() : CPoint2D();
    std::map<std::string, std::vector<std::uint8_t>> further;
    if (!document.Selection().empty())
        if (auto artwork = SelectionAsArtwork(document))
            further[ClipboardFormat::AdobeAI] = std::move(*artwork);
    return clipboard.CopyObjects(document.Selection(), reference, std::move(further));
}

int PasteObjects(COru4Doc& document, const COru4Clipboard& clipboard)
{
    // Reading comes first, so that a clipboard without objects adds neither a design nor an undo
    // step.
    auto objects = clipboard.PasteDesignObjects();
    if (objects.empty())
        return 0;
    CDesign* design = document.GetCurrentDesign();
    std::unique_ptr<CActionOutlines> action;
    if (!design) {
        // A new design changes the project's list of designs, hence the Project mode; otherwise
        // the action covers just the current design. Either action is made before the document
        // changes and committed afterwards.
        action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        design = document.InsertDesign(false);
    } else {
        action = std::make_unique<CActionOutlines>(document, ActionMode::Group, design);
    }
    // This must precede the loop, which moves each object out and leaves null pointers in the
    // vector.
    RelinkPastedShadows(document, objects);
    std::vector<COutlines*> pasted;
    for (auto& object : objects) {
        // The clipboard carries the objects' outlines and settings; their stitches are made again, as on opening.
        object->GenerateStitches(1);
        pasted.push_back(object.get());
        design->AddChild(std::move(object));
    }
    document.Commit(std::move(action), HintObjectInserted, PasteCommand);
    document.Selection() = pasted;
    return static_cast<int>(pasted.size());
}

bool CanPaste(const COru4Clipboard& clipboard)
{
    const ClipboardContent content = clipboard.GetContentKind();
    // Foreign also covers Corel data, but only Illustrator artwork can be pasted, so Corel data
    // alone gives false.
    if (content == ClipboardContent::Foreign)
        return clipboard.IllustratorArtwork().has_value();
    return content != ClipboardContent::None;
}

bool PasteClipboard(COru4Doc& document, const COru4Clipboard& clipboard)
{
    // An empty clipboard takes this path too: PasteObjects finds nothing, returns 0, and the
    // result is false.
    if (clipboard.GetContentKind() != ClipboardContent::Foreign)
        return PasteObjects(document, clipboard) > 0;
    const std::optional<std::vector<std::uint8_t>> artwork = clipboard.IllustratorArtwork();
    return artwork && document.PasteIllustratorArtwork(*artwork, PasteCommand);
}

} // namespace corvantia
