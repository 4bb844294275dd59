#pragma once

#include "colors/ColorInfo.h"

#include <filesystem>
#include <vector>

namespace corvantia {

class CDesign;
class COutlines;

namespace schiffli {
class StitchDataEncoder;
}

/// Saves designs as a schiffli machine file with its needle-pattern file ".npf" and comment file ".cmn" beside
/// it. The palette gives the thread colours in palette order; each colour's needle pattern tells the machine
/// which positions of the needle bar sew it.
class CBelrodSHCFile {
public:
    explicit CBelrodSHCFile(std::vector<CColorInfo> palette) : m_palette(std::move(palette)) { }

    /// Writes the three files. False, after telling the user "Error opening file %s" with the path, when one of
    /// them could not be written; an older file then stays whole.
    bool WriteDesign(const std::vector<CDesign*>& designs, const std::filesystem::path& path);

private:
    struct WriteState;

    /// The palette index, from 1, of the first colour with an equal needle pattern; 0 when none has it.
    int FindPatternIndex(const CNeedlePattern& pattern) const;
    void WriteObject(COutlines& object, WriteState& state);
    void EncodeRun(WriteState& state, bool notFirst);

    std::vector<CColorInfo> m_palette;
};

} // namespace corvantia
