#pragma once

#include "colors/ColorInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CComment;
class CDesign;
class COutlines;

namespace schiffli {
class StitchDataEncoder;
}

/// What reading a schiffli machine file needs of the document that receives its designs.
class SchiffliDocument {
public:
    virtual ~SchiffliDocument() = default;
    /// Entry n (from 0) of the document's palette; nothing past its colours in use.
    virtual std::optional<CColorInfo> PaletteColor(int index) const = 0;
    /// Hands over a palette colour that a needle-pattern file gave a pattern; the project colour table takes it
    /// when it lacks it, so that the file's pattern numbers keep naming the same colours.
    virtual void FindColor(const CColorInfo& colour) = 0;
    /// Makes the colour the palette's current colour.
    virtual void SetCurrentColor(const CColorInfo& colour) = 0;
    /// The colours changed: the views are told with the colour hint.
    virtual void ColorsChanged() = 0;
};

/// Saves designs as a schiffli machine file with its needle-pattern file ".npf" and comment file ".cmn" beside
/// it. The palette gives the thread colours in palette order; each colour's needle pattern tells the machine
/// which positions of the needle bar sew it.
class CBelrodSHCFile {
public:
    explicit CBelrodSHCFile(std::vector<CColorInfo> palette) : m_palette(std::move(palette)) { }
    /// A reader of machine files into the document.
    explicit CBelrodSHCFile(SchiffliDocument& document) : m_document(&document) { }

    /// Writes the three files. False, after telling the user "Error opening file %s" with the path, when one of
    /// them could not be written; an older file then stays whole.
    bool WriteDesign(const std::vector<CDesign*>& designs, const std::filesystem::path& path);

    /// Reads the whole machine file and notes whether its needle-pattern file lies beside it; with warn false the
    /// needle-pattern file is not looked for. False, after telling the user "Error opening file %s", when the
    /// file cannot be read.
    bool ReadFile(const std::filesystem::path& path, bool warn = true);
    /// Reads the data taken in by ReadFile as designs, in the order the file's repeat structure places its design
    /// blocks, with colours from the needle-pattern file and texts from the comment file. False, with nothing
    /// added, when the data is no machine file or its repeat structure begins before its last design block ends.
    bool ReadDesign(std::vector<std::unique_ptr<CDesign>>& designs);
    /// Reads the machine file held in memory; the companion files are looked for beside path.
    bool ReadDesign(std::vector<std::uint8_t> data, const std::filesystem::path& path,
        std::vector<std::unique_ptr<CDesign>>& designs);

private:
    struct WriteState;
    class Reader;

    /// The palette index, from 1, of the first colour with an equal needle pattern; 0 when none has it.
    int FindPatternIndex(const CNeedlePattern& pattern) const;
    void WriteObject(COutlines& object, WriteState& state);
    static void WriteCommentText(const CComment& comment, WriteState& state);
    void EncodeRun(WriteState& state, bool notFirst);

    std::vector<CColorInfo> m_palette;
    SchiffliDocument* m_document = nullptr;
    std::filesystem::path m_path;
    std::vector<std::uint8_t> m_data;
    bool m_hasNeedleFile = true;
};

} // namespace corvantia
