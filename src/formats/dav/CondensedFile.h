#pragma once

#include "formats/save/BaseSave.h"
#include "objects/core/OutputSinks.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace corvantia {

class CEmbData;
class CReplacementFile;
class IStitchFileSource;

/// The file form of one condensed record: stitch records carry sign bits and 15-bit magnitudes in 1/60 mm;
/// function and data records are their five bytes unchanged.
using DavRecordBytes = std::array<std::uint8_t, 5>;

DavRecordBytes EncodeRecord(const CEmbData& record);
/// Decodes one record of the file and appends it to the list.
void DecodeDavRecord(const std::uint8_t* bytes, CondensedList& list);

/// floor(value x 10^decimals + 0.5) / 10^decimals.
double RoundToDecimals(double value, int decimals);

/// The records held in ".dav" bytes; a rest shorter than a record is ignored.
CondensedList ReadDavBytes(std::span<const std::uint8_t> bytes);
/// Reads a ".dav" file; one that cannot be opened shows the path and the system's reason and gives false.
bool ReadDavFile(const std::filesystem::path& path, CondensedList& records);
/// Reads a ".dav" file into design objects appended to the design; true when the design then has objects and the
/// records did not end inside a column that needed more. A file that cannot be opened shows the path and the
/// system's reason. `firstRunOnly` converts only the first run.
bool ReadDavFile(const std::filesystem::path& path, CDesign& design, bool firstRunOnly = false);
/// The design objects of ".dav" bytes, appended to the design; true as for a file.
bool ReadDavBytes(std::span<const std::uint8_t> bytes, CDesign& design);

/// The saver of the condensed form: it asks every object for its condensed records, puts a colour change between
/// objects of different colours, and writes a ".dav" file or appends the encoded records to a byte array.
class CCondensedSave final : public CBaseSave {
public:
    CCondensedSave();
    ~CCondensedSave() override;
    CCondensedSave(const CCondensedSave&) = delete;
    CCondensedSave& operator=(const CCondensedSave&) = delete;

    /// Takes the output files from the source, which stays the caller's: a file is asked for when it is opened, and
    /// given back dropped when the save fails, so that an older file stays whole. Null writes them here.
    void SetFileSource(IStitchFileSource* source) { m_source = source; }
    bool WriteObjects(const std::vector<COutlines*>& objects) override;
    bool OpenNextFile(const std::string& name) override;

    /// Writes the designs to a ".dav" file, through a temporary file renamed into place. A design that reaches
    /// farther from its origin than a condensed file can hold is not written: the user is told, and the answer
    /// is false.
    bool Save(const std::filesystem::path& path, const std::vector<CDesign*>& designs, const CSaveParams* params);
    /// Appends the designs' encoded records to bytes. A design beyond the reach of a condensed file appends
    /// nothing and answers false; BeyondReach then tells how far it reached.
    bool CollectBytes(
        std::vector<std::uint8_t>& bytes, const std::vector<CDesign*>& designs, const CSaveParams* params);
    /// How far the design reached when it was refused for reaching beyond a condensed file, in 0.1 mm; 0 when it
    /// was not.
    double BeyondReach() const { return m_beyondReach; }
    /// Tells the user why the file at the path was not written: the design reaches beyond a condensed file.
    void TellBeyondReach(const std::string& path) const;

private:
    /// Starts the output file of the path (with the extension when it lacks it); false when the source gives none.
    bool OpenFile(const std::filesystem::path& path);
    /// Writes the current file; with `abort` a file from the source is dropped instead.
    bool FlushFile(bool abort = false);
    void Put(const CondensedList& records);

    IStitchFileSource* m_source = nullptr;
    std::unique_ptr<CReplacementFile> m_file;
    std::filesystem::path m_path;
    std::vector<std::uint8_t>* m_target = nullptr;
    std::vector<std::uint8_t> m_fileBytes;
    bool m_fileOpen = false;
    bool m_ok = true;
    double m_beyondReach = 0.0;
    /// The last object of the job that sews, whose colour the next object is compared with.
    const COutlines* m_lastSewn = nullptr;
};

} // namespace corvantia
