#include "document/Clipboard.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

namespace corvantia {

namespace {

/// Layout of the object-list format.
constexpr std::uint32_t ObjectListSchema = 1;
constexpr int PasteCommand = 57637;

} // namespace

bool CMemoryClipboard::SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats)
{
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

ClipboardContent COru4Clipboard::GetContentKind() const
{
    if (m_transport.HasFormat(ClipboardFormat::EmbObjList))
        return ClipboardContent::Objects;
    if (m_transport.HasFormat(ClipboardFormat::AdobeAI) || m_transport.HasFormat(ClipboardFormat::CorelExchange))
        return ClipboardContent::Foreign;
    return ClipboardContent::None;
}

bool COru4Clipboard::CopyObjects(const std::vector<COutlines*>& objects)
{
    if (objects.empty())
        return false;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << ObjectListSchema;
        ar.WriteCount(objects.size());
        for (const COutlines* object : objects)
            ar.WriteObject(object);
        ar.Flush();
    }
    return m_transport.SetContent({{ClipboardFormat::EmbObjList, file.Detach()}});
}

std::vector<std::unique_ptr<COutlines>> COru4Clipboard::PasteObjects() const
{
    std::vector<std::unique_ptr<COutlines>> objects;
    const auto bytes = m_transport.GetFormat(ClipboardFormat::EmbObjList);
    if (!bytes)
        return objects;
    try {
        CMemFile file(*bytes);
        CArchive ar(&file, CArchive::load);
        if (ar.ReadValue<std::uint32_t>() != ObjectListSchema)
            return objects;
        const std::size_t count = ar.ReadCount(2);
        for (std::size_t i = 0; i < count; ++i)
            if (auto* object = ar.ReadOwnedObjectOf<COutlines>())
                objects.emplace_back(object);
    } catch (const CArchiveException&) {
        objects.clear();
    }
    return objects;
}

bool CopySelection(COru4Doc& document, COru4Clipboard& clipboard)
{
    return clipboard.CopyObjects(document.Selection());
}

int PasteObjects(COru4Doc& document, const COru4Clipboard& clipboard)
{
    auto objects = clipboard.PasteObjects();
    if (objects.empty())
        return 0;
    CDesign* design = document.GetCurrentDesign();
    std::unique_ptr<CActionOutlines> action;
    if (!design) {
        action = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        design = document.InsertDesign(false);
    } else {
        action = std::make_unique<CActionOutlines>(document, ActionMode::Group, design);
    }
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

} // namespace corvantia
