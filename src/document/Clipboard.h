#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COutlines;
class COru4Doc;
class CPoint2D;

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

/// What the clipboard holds, as far as the program's own formats tell: design objects (with a reference point),
/// a design, a design file, or vector artwork of other programs.
enum class ClipboardContent { None, Objects, Design, DesignFile, Foreign };

/// Copies design objects to the clipboard and back. Objects travel as deep copies in the object-list format,
/// so that they paste into this document or another one, also of another process.
class COru4Clipboard {
public:
    explicit COru4Clipboard(CClipboardTransport& transport) : m_transport(transport) { }

    /// The richest of the program's formats on the clipboard.
    ClipboardContent GetContentKind() const;
    /// Puts copies of the objects on the clipboard: in the object-list format with the reference point that
    /// placing them keeps (the origin when none is given), as a design of them, and as a design file. False for an
    /// empty list or a refusing clipboard.
    /// Further formats (say, the objects as artwork of other programs) go on the clipboard with them.
    bool CopyObjects(const std::vector<COutlines*>& objects, const CPoint2D& reference,
        std::map<std::string, std::vector<std::uint8_t>> further = {});
    bool CopyObjects(const std::vector<COutlines*>& objects);
    /// New copies of the objects on the clipboard, with their reference point when `reference` is given; empty
    /// when it holds none or its bytes cannot be read.
    std::vector<std::unique_ptr<COutlines>> PasteObjects(CPoint2D* reference = nullptr) const;
    /// The design on the clipboard, whose objects can be taken; null when it holds none or cannot be read.
    std::unique_ptr<CDesign> PasteDesign() const;
    /// The designs of the design file on the clipboard; empty when it holds none or cannot be read.
    std::vector<std::unique_ptr<CDesign>> PasteDesignFile() const;
    /// The objects of whatever design format the clipboard holds: the object list, else the design, else the
    /// design file. Vector artwork of other programs cannot be read here and gives nothing.
    std::vector<std::unique_ptr<COutlines>> PasteDesignObjects(CPoint2D* reference = nullptr) const;
    /// The Illustrator artwork ("ADOBE AI3") that a drawing program put on the clipboard; none without it.
    std::optional<std::vector<std::uint8_t>> IllustratorArtwork() const;
    /// Empties the clipboard. A clipboard that another program holds stays as it is, and nothing is reported.
    void Empty() { m_transport.SetContent({}); }

private:
    static std::vector<std::unique_ptr<COutlines>> PasteObjectsFrom(
        const std::vector<std::uint8_t>& bytes, CPoint2D* reference);

    CClipboardTransport& m_transport;
};

/// Copies the document's selected objects; false when nothing is selected. With the user's "AICBclipboard"
/// setting on, they also go on the clipboard as Illustrator artwork, for drawing programs.
bool CopySelection(COru4Doc& document, COru4Clipboard& clipboard);
/// Pastes the clipboard's design objects (of any of its design formats) at the end of the document's current design (a
/// new design when it has none) as one undo step, and selects them. The number of objects pasted.
int PasteObjects(COru4Doc& document, const COru4Clipboard& clipboard);
/// Whether Paste has something to paste: design objects in any of the program's formats, or Illustrator artwork.
bool CanPaste(const COru4Clipboard& clipboard);
/// Pastes what the clipboard holds: its design objects as `PasteObjects` does, else its Illustrator artwork as an
/// import, which may merge its edited outlines into the document's objects. True when the document changed.
bool PasteClipboard(COru4Doc& document, const COru4Clipboard& clipboard);

} // namespace corvantia
