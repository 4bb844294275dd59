#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class COutlines;
class COru4Doc;

/// The clipboard format names the program registers, in their order of registration.
namespace ClipboardFormat {
inline constexpr const char* Design = "CorvantiaDesignClipFormat";
inline constexpr const char* DesignList = "CorvantiaDesignListClipFormat";
inline constexpr const char* EmbObjList = "CorvantiaEmbObjListFormat";
inline constexpr const char* ImageList = "CorvantiaImageListClipFormat";
inline constexpr const char* AdobeAI = "ADOBE AI3";
inline constexpr const char* CorelExchange = "Corel 32-bit Presentation Exchange Data";
} // namespace ClipboardFormat

/// The system clipboard as the document sees it: named formats of bytes. The program implements it with its
/// toolkit's clipboard; CMemoryClipboard serves programs without a window.
class CClipboardTransport {
public:
    virtual ~CClipboardTransport() = default;
    /// Replaces the clipboard's content by the given formats; false when the clipboard refused them.
    virtual bool SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats) = 0;
    virtual std::optional<std::vector<std::uint8_t>> GetFormat(const std::string& name) const = 0;
    virtual bool HasFormat(const std::string& name) const = 0;
};

/// A clipboard in memory, shared by the documents of one process.
class CMemoryClipboard final : public CClipboardTransport {
public:
    bool SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats) override;
    std::optional<std::vector<std::uint8_t>> GetFormat(const std::string& name) const override;
    bool HasFormat(const std::string& name) const override;

private:
    std::map<std::string, std::vector<std::uint8_t>> m_formats;
};

/// What the clipboard holds, as far as the program's own formats tell.
enum class ClipboardContent { None, Objects, Foreign };

/// Copies design objects to the clipboard and back. Objects travel as deep copies in the object-list format,
/// so that they paste into this document or another one, also of another process.
class COru4Clipboard {
public:
    explicit COru4Clipboard(CClipboardTransport& transport) : m_transport(transport) { }

    ClipboardContent GetContentKind() const;
    /// Puts copies of the objects on the clipboard; false for an empty list or a refusing clipboard.
    bool CopyObjects(const std::vector<COutlines*>& objects);
    /// New copies of the objects on the clipboard; empty when it holds none or its bytes cannot be read.
    std::vector<std::unique_ptr<COutlines>> PasteObjects() const;
    /// Empties the clipboard. A clipboard that another program holds stays as it is, and nothing is reported.
    void Empty() { m_transport.SetContent({}); }

private:
    CClipboardTransport& m_transport;
};

/// Copies the document's selected objects; false when nothing is selected.
bool CopySelection(COru4Doc& document, COru4Clipboard& clipboard);
/// Pastes the clipboard's objects at the end of the document's current design (a new design when it has none) as
/// one undo step, and selects them. The number of objects pasted.
int PasteObjects(COru4Doc& document, const COru4Clipboard& clipboard);

} // namespace corvantia
