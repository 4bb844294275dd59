/*
 * Brings the designs of a schiffli machine file into the document. The reader works through an
 * adapter that holds a reference to the document, by which it can look up palette colours, extend
 * the colour table and refresh the views. Designs gather in a local list and are inserted only
 * after both reading steps succeed.
 */
#include "document/Oru4Doc.h"

#include "document/UpdateHints.h"
#include "formats/schiffli/SchiffliFile.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Told when a file opens but holds no schiffli machine program that reads.
constexpr const char* kUnreadableMachineFile
    = "Unable to read the file %s: it is damaged or not a schiffli machine file.";

/// The document as a schiffli machine file's reader sees it: its palette, its colour table and its views.
class SchiffliTarget final : public SchiffliDocument {
public:
    explicit SchiffliTarget(COru4Doc& document) : m_document(document) { }

    std::optional<CColorInfo> PaletteColor(int index) const override
    {
        const COru4Palette& palette = *m_document.GetProjectPalette();
        CColorInfo colour;
        // Bounds are tested before the lookup: with 10 colours, -1 and 10 both give nullopt.
        if (index < 0 || index >= palette.GetNumColors() || !palette.GetColorInfo(index, colour))
            return std::nullopt;
        return colour;
    }

    // Appends the colour unless an equal entry exists, so importing a known colour adds no
    // duplicate.
    void FindColor(const CColorInfo& colour) override
    {
        std::vector<CActiveColors>& table = m_document.ColorTable();
        const bool known = std::any_of(
            table.begin(), table.end(), [&](const CActiveColors& entry) { return entry.IsEqual(colour); });
        if (known)
            return;
        CActiveColors entry;
        // Assigns the base part alone; the entry's other members keep their constructed values.
        entry.CColorInfo::operator=(colour);
        entry.m_nColorIndex = -1;
        table.push_back(std::move(entry));
    }

    void SetCurrentColor(const CColorInfo& colour) override
    {
        m_document.GetProjectPalette()->SetCurrentColorInfo(colour);
    }

    void ColorsChanged() override { m_document.UpdateViews(nullptr, HintColorChanged); }

private:
    COru4Doc& m_document;
};

} // namespace

bool COru4Doc::ImportSchiffliFile(const std::filesystem::path& path, bool record)
{
    const ThreadPromptsScope scope(m_pPrompts ? *m_pPrompts : CurrentPrompts());
    SchiffliTarget target(*this);
    CBelrodSHCFile file(target);
    std::vector<std::unique_ptr<CDesign>> designs;
    // Failure here returns without a message from this method, unlike a failed ReadDesign below.
    if (!file.ReadFile(path))
        return false;
    if (!file.ReadDesign(designs)) {
        CurrentPrompts().Tell(FilledText(kUnreadableMachineFile, path.string()), PromptIcon::Error);
        return false;
    }
    // A readable file without designs also counts as not imported, and the import hint is not
    // sent.
    if (designs.empty())
        return false;
    for (auto& design : designs)
        InsertDesign(record, std::move(design));
    UpdateViews(nullptr, HintFileImported);
    return true;
}

} // namespace corvantia
