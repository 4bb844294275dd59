#include "lettering/object/FontLetters.h"

#include "generator/params/StitchParam.h"
#include "interpreter/interface/OIInterface.h"
#include "lettering/letters/LetterSave.h"
#include "objects/core/Outlines.h"
#include "objects/interpret/TrueTypeLetter.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringParams.h"

#include <vector>

namespace corvantia {

namespace {

/// The size a font letter is made at; lettering scales it to its own height afterwards.
constexpr double kMadeHeight = 254.0;
/// The kind word of a plain TrueType letter, and the bits of its word that ask for the bold and the italic face.
constexpr std::uint32_t kTrueTypeKind = 1;
constexpr std::uint32_t kBoldFace = 0x80000000u;
constexpr std::uint32_t kItalicFace = 0x40000000u;

/// The letter that the interpreter reads a glyph for: the font, the character and the size, nothing edited.
class FontLetter final : public ITrueTypeLetter {
public:
    FontLetter(std::string font, char16_t code, const CTrueTypeParams& params, FontStyle style)
        : m_font(std::move(font)), m_code(code), m_trueType{params.Overlap, params.StitchType, params.Serif},
          m_kind(kTrueTypeKind | (style.bold ? kBoldFace : 0u) | (style.italic ? kItalicFace : 0u))
    {
    }

    std::uint32_t KindWord() const override { return m_kind; }
    std::string FontName() const override { return m_font; }
    char16_t Character() const override { return m_code; }
    bool OwnGlyph(unsigned short&, int&) const override { return false; }
    void SetOwnGlyph(unsigned short, int) override { }
    double PlacementHeight() const override { return kMadeHeight; }
    TrueTypeLetterParams TrueTypeParams() const override { return m_trueType; }
    const CStitchParam& LetterStitchParams() const override { return m_params; }
    void SetHeightValue(double) override { }
    int BezierMode() const override { return 0; }
    void SetBezierMode(int) override { }
    void SetGlyphMetrics(double, double, double) override { }
    std::vector<COutlines*> EditedObjects() const override { return {}; }
    void AppendObjects(std::vector<std::unique_ptr<COutlines>> objects) override
    {
        for (std::unique_ptr<COutlines>& object : objects)
            m_objects.push_back(std::move(object));
    }
    void SetBorderObjects(std::vector<std::unique_ptr<COutlines>>) override { }
    void KeepInterpreter(std::unique_ptr<interpreter::COIInterface>) override { }

    std::vector<std::unique_ptr<COutlines>> m_objects;

private:
    std::string m_font;
    char16_t m_code;
    TrueTypeLetterParams m_trueType;
    std::uint32_t m_kind;
    CStitchParam m_params;
};

} // namespace

std::unique_ptr<CLetterSave> MakeFontLetter(
    const std::u16string& fontName, char16_t code, const CTrueTypeParams& params, FontStyle style)
{
    FontLetter letter(Utf16ToUtf8(fontName), code, params, style);
    CreateObjectsFromOutline(letter, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, LetterFeed::kNone);
    if (letter.m_objects.empty())
        return nullptr;
    auto save = std::make_unique<CLetterSave>();
    save->GetObjects() = std::move(letter.m_objects);
    return save;
}

} // namespace corvantia
