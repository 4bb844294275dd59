#pragma once

#include "document/patterns/Custom.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class COru4DocInterface;
class CSelectByImageDlgInterface;

class CArchive;
class CSequinObject;
class Prompts;
class SettingsProfile;

/// Which pattern fills a count or an index walks over: those of a category (empty: any), chosen by the type,
/// or, with type -1, by the two flags.
struct PatternFillFilter {
    std::string category;
    int flagA = 0;
    int flagB = 0;
    int type = -1;
};

template <class T> using CustomList = std::list<std::unique_ptr<T>>;

/// The user's library of stitch patterns: one pattern file a custom, in a folder of its kind (and for shapes its
/// first category) under the library root. The library lists its folders without reading the files; a custom
/// reads its file the first time its content is needed.
class CCustomFactory : public CObject, public IPatternLibrary {
public:
    static constexpr int CurrentSchema = 3;

    /// The library under the user's data folder.
    static std::filesystem::path DefaultRoot();

    explicit CCustomFactory(std::filesystem::path root = DefaultRoot(), Prompts* prompts = nullptr);
    ~CCustomFactory() override;
    CCustomFactory(const CCustomFactory&) = delete;
    CCustomFactory& operator=(const CCustomFactory&) = delete;

    /// The archive form of a library: its two lists and, from the third layout on, its categories. Designs carry
    /// the patterns that their objects use in this form, and so did the single-file library of older versions.
    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Writes every pattern of this library into the folder tree under the root, never over an existing file;
    /// a file that cannot be written is skipped. Answers 1.
    int ConvertLegacyLibrary(const std::filesystem::path& root);
    /// Takes over the other library's decorative stitches, each named with a leading "*" and never read from a
    /// file; its pattern fills stay with it. A stitch whose marked name this library already holds is left out, so
    /// a design opened again brings no second copy.
    void ImportShapes(CCustomFactory& other);
    /// Takes over the other library's pattern fills in the same way. A design brings its sequin shapes and
    /// patterns in with its stitches, so that its sequins sew where the library lacks them.
    void ImportPatternFills(CCustomFactory& other);
    /// Puts a copy of the pattern (its content read first) into this library as a design carries it: under its
    /// own name without the mark of an import, no file written. A pattern of that name and kind already carried is
    /// kept.
    void CarryCustom(CCustom& custom);
    bool IsEmpty() const { return m_specialStitches.empty() && m_patternFills.empty(); }
    /// The mark in front of the names of stitches that designs brought into the library.
    static constexpr char ImportedMark = '*';

    /// Writes or reads the default sequin shape, sequin stitches and colour in the settings; writing lets the
    /// sample sequin go.
    void ExchangeSequinDefaults(SettingsProfile& settings, bool save);
    /// The sample sequin of the default sequin shape, built on first use (the defaults read from the settings when
    /// no shape is chosen yet); null without a default shape.
    CSequinObject* GetDefaultSequinObject(SettingsProfile& settings);
    /// The sample sequin of the default shape, with the program's settings.
    CSequinObject* DefaultSequinShape() override;
    int DefaultSequinColor() const override { return m_nDefaultSequinColor; }
    std::string DefaultSequinShapeName() const override;
    std::string DefaultSequinPatternName() const override;
    /// Saves the defaults to the host's settings profile.
    void SetSequinDefaults(const std::string& shape, const std::string& pattern, int color) override;
    bool RemovePattern(const std::string& name, int type) override { return DeleteCustom(FindCustom(name, type)); }

    const std::filesystem::path& Root() const { return m_root; }

    /// Lists every pattern file of the folders under the root, appending to the lists.
    void LoadLibrary();
    void LoadLibrary(const std::filesystem::path& root);

    /// Takes the custom into the library and writes its file. An id names an older version that the user may
    /// replace. Answers 1.
    int AddPatternFill(std::unique_ptr<CPatternFill> fill, const CCustomID* id);
    int AddSpecialStitch(std::unique_ptr<CSpecialStitch> stitch, const CCustomID* id);
    /// A decorative stitch of the one object under built-in name 0 ("DAV Special A") or 1 ("DAV Special B"),
    /// added to the library; an earlier stitch of that name is its old version. Throws std::invalid_argument for
    /// another number.
    ILibraryPattern* AddBuiltInSpecialStitch(const COutlines& object, int builtInName) override;
    /// Whether the name is one of the built-in decorative stitch names, which the user cannot give a stitch.
    static bool IsBuiltInStitchName(const std::string& name);
    /// Rewrites the custom's file in the short form (the pattern list alone). Answers 1.
    int SaveCustomPatternFile(CCustom& custom);
    /// Removes a custom that is not in use, and its file; false when it is in use or not in the library.
    bool DeleteCustom(CCustom* custom);

    CCustom* FindCustomInList(bool specialStitches, const CCustomID* id) const;
    /// What a picture picker over the decorative stitches or the pattern fills (of one type, or all with -1)
    /// answered: the entries marked for deletion leave the library (an entry in use is kept, with a message; the
    /// files stay), and the chosen entry is returned, null when none was chosen or it was removed. `listChanged`
    /// tells whether any entry left.
    CCustom* TakePickerResult(
        const CSelectByImageDlgInterface& picker, bool specialStitches, bool& listChanged, int typeFilter);
    /// Shows one repeat of every decorative stitch in a picture picker, drawn in the document's colours, and
    /// answers the stitch chosen, null for none, a cancel or an empty library. Entries marked there leave the
    /// library as TakePickerResult says. Throws std::invalid_argument for a stitch without stitches.
    CSpecialStitch* SelectSpecialStitch(COru4DocInterface* document, bool& listChanged);
    /// Shows every pattern fill (of one type, or all with -1) sewn over a 20 mm square in a picture picker, and
    /// answers the one chosen, null for none or a cancel. Entries marked there leave the library as
    /// TakePickerResult says.
    CPatternFill* SelectPatternFill(COru4DocInterface* document, bool& listChanged, int typeFilter);
    ILibraryPattern* PickPattern(int type, COru4DocInterface* document, bool& listChanged) override;
    /// Takes a custom out of the library for this run, leaving its file; false when it is in use or not listed.
    bool RemoveFromList(CCustom* custom);
    /// The custom of that name and type code (2 a decorative stitch; 20 and 21 a tie usable as tie-in or tie-out).
    /// Objects keep the name a pattern had where they were made: when the library has no pattern of its own by
    /// that name and kind, the one a design brought in under the marked name answers.
    CCustom* FindCustom(const std::string& name, int type) const;
    ILibraryPattern* FindPattern(const std::string& name, int type) const override { return FindCustom(name, type); }
    ILibraryPattern* FindPatternInCategory(const std::string& name, const std::string& category) const override;
    /// The names of the patterns that FindCustom finds under that type code, in the library's order.
    void AppendPatternNames(int type, std::vector<std::string>& names) const override;

    int CountPatternFills(const PatternFillFilter& filter) const;
    /// The n-th (from 1) pattern fill that the filter takes; null when there are fewer.
    CPatternFill* GetPatternFillAt(int index, const PatternFillFilter& filter) const;
    int GetSpecialStitchCount() const { return static_cast<int>(m_specialStitches.size()); }
    CSpecialStitch* GetSpecialStitchAt(int index) const;
    const CustomList<CPatternFill>& PatternFills() const { return m_patternFills; }
    const CustomList<CSpecialStitch>& SpecialStitches() const { return m_specialStitches; }

    /// Appends the categories that shapes (filter 0), embroidery shapes (1) or both (-1) use.
    void CollectCategories(std::vector<std::string>& out, int typeFilter) const;
    bool IsCategoryUsed(const std::string& name) const;
    void AddCategory(const std::string& name) { m_categories.push_back(name); }
    void RemoveCategory(const std::string& name);
    bool HasCategory(const std::string& name) const;
    void SetDefaultCategories();
    const std::vector<std::string>& Categories() const { return m_categories; }

    /// The file path of a custom, its name and category written as file names (CustomFileStem); the folders on
    /// the way are made.
    std::filesystem::path BuildCustomPatternPath(
        const std::string& name, int type, const std::string* category, int tieKind, bool r1) const;

    CPatternFill* m_pDefaultSequinShape = nullptr;
    CPatternFill* m_pDefaultSequinStitches = nullptr;
    int m_nDefaultSequinColor = -1;
    std::unique_ptr<CSequinObject> m_pDefaultSequinObject;

private:
    CSpecialStitch* SpecialStitchNamed(const std::string& name) const;
    /// The pattern of exactly that name, without looking for one a design brought in.
    CCustom* FindOwnCustom(const std::string& name, int type) const;
    CPatternFill* PatternFillNamed(const std::string& name, int type) const;
    template <class T> void InsertCustom(CustomList<T>& list, std::unique_ptr<T> custom, const CCustomID* id);
    void WritePatternFile(CCustom& custom, const std::string* category, int tieKind, bool r1, bool withDesign);
    void LoadFolder(const std::filesystem::path& root, int folderIndex);
    bool Matches(CPatternFill& fill, const PatternFillFilter& filter, bool counting) const;

    std::filesystem::path m_root;
    Prompts* m_pPrompts;
    std::vector<std::string> m_categories;
    CustomList<CSpecialStitch> m_specialStitches;
    CustomList<CPatternFill> m_patternFills;
};

/// The library at start-up: a single-file library of an older version found at legacyFile is converted into the
/// folder tree once (the settings remember it) and moved aside to the same name with ".bak"; then the folder tree
/// under root is listed and the sequin defaults are read.
std::unique_ptr<CCustomFactory> OpenCustomLibrary(SettingsProfile& settings, const std::filesystem::path& legacyFile,
    const std::filesystem::path& root, Prompts* prompts = nullptr);

/// A library written whole as one archived object with its class, as older versions kept it in a file or in the
/// settings; throws CArchiveException when the bytes hold no readable library.
std::unique_ptr<CCustomFactory> ReadLibraryRecord(std::vector<std::uint8_t> bytes);
std::unique_ptr<CCustomFactory> ReadLibraryFile(const std::filesystem::path& file);

void RegisterCustomFactoryClass();

/// A custom's name as the stem of its file name: the characters that a file name cannot hold everywhere, and the
/// escape character '%' itself, are written as '%' and two hexadecimal digits, and so is the last letter of a
/// device name ("aux", "prn", "con"). A plain name is its own stem.
std::string CustomFileStem(const std::string& name);
/// The name that a file stem stands for: the escapes that CustomFileStem writes are read back, every other text
/// stays as it stands.
std::string CustomNameOfStem(const std::string& stem);

} // namespace corvantia
