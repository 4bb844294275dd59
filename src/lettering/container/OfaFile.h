#pragma once

#include <cstdint>
#include <string>

namespace corvantia {

class CFile;

/// The alphabet container file: a RIFF form "OFA9" whose INFO chunk names the font the alphabet came from and
/// whose LIST "LTRS" holds the letters. This part writes and reads the head of the file.
class COfaFile {
public:
    /// Bytes of the reserve that the INFO chunk keeps for later fields, its own header included.
    static constexpr std::uint32_t ReserveBytes = 120;

    /// Works on a file that the caller keeps open; null means no container is open.
    void SetFile(CFile* file) { m_pFile = file; }
    CFile* GetFile() const { return m_pFile; }
    const std::u16string& GetFontName() const { return m_fontName; }
    void SetFontName(const std::u16string& name) { m_fontName = name; }
    /// Offsets of the INFO and LIST chunk identifiers; -1 while unknown.
    std::int64_t GetInfoPosition() const { return m_nInfoPosition; }
    std::int64_t GetListPosition() const { return m_nListPosition; }
    void SetInfoPosition(std::int64_t position) { m_nInfoPosition = position; }

    /// Writes the head of a new container at the start of the file and notes where INFO and LIST begin.
    void WriteHead();
    /// Reads the font name back from the INFO chunk; a damaged chunk gives what was read before the damage.
    void ReadHead();

private:
    CFile* m_pFile = nullptr;
    std::u16string m_fontName;
    std::int64_t m_nInfoPosition = -1;
    std::int64_t m_nListPosition = -1;
};

} // namespace corvantia
