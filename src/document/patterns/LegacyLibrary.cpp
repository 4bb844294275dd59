/*
 * Moves an older single-file pattern library into folders with one file per pattern, and keeps the
 * library's sequin defaults in the settings. OpenCustomLibrary drives this: on the first run it
 * reads the old archive, lets ConvertLegacyLibrary write the patterns out and moves the archive
 * aside, and on each run it loads the folders and then the defaults. The archive form also serves
 * to copy a pattern from one library to another. Imported patterns carry a mark at the front of
 * their name, which comes off again when a pattern is carried into a design.
 */
#include "archive/riff/RiffArchive.h"
#include "document/patterns/CustomFactory.h"
#include "objects/runs/SequinObject.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/settings/SettingsProfile.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace corvantia {

namespace {

/// Layouts of the library record for the seven older program versions, oldest first.
constexpr std::uint16_t kFactoryDownRev[] = {1, 1, 1, 1, 1, 3, 3};
// The first five entries of kFactoryDownRev are 1, so a record stored for those versions has no
// category list; the last two are 3 and keep it.
constexpr std::uint32_t kFirstSchemaWithCategories = 3;
constexpr char kPatternListType[] = "ZIV9";
constexpr char kSettingsSection[] = "Settings";
constexpr char kImportedKey[] = "CustomFactoryImported";
constexpr char kDefaultSequinKey[] = "DefaultSequin";
constexpr char kDefaultSequinStitchesKey[] = "DefaultSequinStitches";
constexpr char kDefaultSequinColorKey[] = "DefaultSequinColor";
constexpr char kDefaultSequinName[] = "5mm Sequin";
constexpr char kBackupSuffix[] = ".bak";
/// The height the sample sequin of the default shape is built for.
constexpr double kSampleSequinHeight = 50.0;

CObject* CreateFactory()
{
    return new CCustomFactory();
}

// Writes the count first and then the objects in list order, the sequence LoadList expects.
template <class T> void StoreList(CArchive& ar, const CustomList<T>& list)
{
    ar.WriteCount(list.size());
    for (const auto& custom : list)
        ar.WriteObject(custom.get());
}

template <class T> void LoadList(CArchive& ar, CustomList<T>& list)
{
    // Reading goes into a separate list, so an exception halfway leaves the caller's list as it
    // was.
    CustomList<T> loaded;
    const std::size_t count = ar.ReadCount(2);
    // An entry that yields no object is dropped, so the list can end up shorter than the stored
    // count. The archive gives up ownership of what it returns, and the unique pointer takes it.
    for (std::size_t i = 0; i < count; ++i)
        if (T* custom = ar.ReadOwnedObjectOf<T>())
            loaded.emplace_back(custom);
    list = std::move(loaded);
}

// Removes spaces at the end only: "Leaves  " becomes "Leaves", and a text of nothing but spaces
// becomes empty. Tabs and leading spaces stay.
std::string TrimTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

/// Writes the pattern list alone into a new file; an existing file is left as it is.
void WriteShortPatternFile(CCustom& custom, const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return;
    CMemFile file;
    {
        // The archive and the form live in an inner block, so both are gone before Detach takes
        // the bytes out of the file beneath them.
        CArchive ar(&file, CArchive::store);
        CRiffListArchive form(&ar, kPatternListType, true);
        custom.SerializeContent(form, true);
        // Finishing the form comes before the flush, so that whatever it still writes reaches the
        // memory file too.
        form.Finish();
        ar.Flush();
    }
    const auto bytes = file.Detach();
    WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Renames the file by adding the suffix, so "old.lib" becomes "old.lib.bak", and replaces a backup
// left from before. When the rename fails the file itself is deleted. Errors are not reported to
// the caller.
void MoveAside(const std::filesystem::path& legacyFile)
{
    std::error_code error;
    const std::filesystem::path backup = legacyFile.string() + kBackupSuffix;
    std::filesystem::remove(backup, error);
    std::filesystem::rename(legacyFile, backup, error);
    // The rename has overwritten the result of the first removal, so a backup that did not exist
    // does not count as a failure here.
    if (error)
        std::filesystem::remove(legacyFile, error);
}

} // namespace

// The versionable flag lets records with another schema number reach Serialize, which checks the
// range itself.
const CRuntimeClass CCustomFactory::classRecord{"CCustomFactory", VersionableSchema | CCustomFactory::CurrentSchema,
    &CreateFactory, &CObject::classRecord, kFactoryDownRev};

void RegisterCustomFactoryClass()
{
    RegisterRuntimeClass(CCustomFactory::classRecord);
}

const CRuntimeClass* CCustomFactory::GetRuntimeClass() const
{
    return &classRecord;
}

// The record holds the schema, the special stitches, the pattern fills and, from layout 3 on, the
// categories. Both branches must keep this order, as nothing in the record labels its parts.
void CCustomFactory::Serialize(CArchive& ar)
{
    // When storing, the archive decides which layout the target version takes; when loading, the
    // number comes from the object's class entry.
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "pattern library: unknown layout");
    if (ar.IsStoring()) {
        ar << schema;
        StoreList(ar, m_specialStitches);
        StoreList(ar, m_patternFills);
        if (schema >= kFirstSchemaWithCategories) {
            ar.WriteCount(m_categories.size());
            for (const auto& category : m_categories)
                ar << category;
        }
        return;
    }
    // The schema is repeated as the first value of the record. It is read only to step over it,
    // because the layout has already been settled above.
    ar.ReadValue<std::uint32_t>();
    LoadList(ar, m_specialStitches);
    LoadList(ar, m_patternFills);
    if (schema >= kFirstSchemaWithCategories) {
        // The names are read into a local vector and moved in at the end, so a broken record does
        // not leave a half-filled category list. A record below layout 3 leaves m_categories
        // unchanged.
        std::vector<std::string> categories(ar.ReadCount(1));
        for (auto& category : categories)
            ar >> category;
        m_categories = std::move(categories);
    }
}

// Takes over the bytes and returns a factory owned by the caller. The result is not null: a record
// without a library ends in an exception.
std::unique_ptr<CCustomFactory> ReadLibraryRecord(std::vector<std::uint8_t> bytes)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CCustomFactory> factory(ar.ReadOwnedObjectOf<CCustomFactory>());
    if (!factory)
        throw CArchiveException(CArchiveException::badClass, "pattern library: no library in the record");
    return factory;
}

std::unique_ptr<CCustomFactory> ReadLibraryFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CArchiveException(CArchiveException::genericException, "pattern library: the file cannot be read");
    return ReadLibraryRecord({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// Writes each pattern into a file of its own below root. The type picks the folder and, for some
// types, the first category picks a subfolder. Patterns that cannot be written are skipped, and
// the result is 1 in either case.
int CCustomFactory::ConvertLegacyLibrary(const std::filesystem::path& root)
{
    std::set<std::filesystem::path> created;
    auto makeFolder = [&created](const std::filesystem::path& folder) {
        std::error_code error;
        // The set remembers which folders were asked for, so many patterns sharing a folder cause
        // one attempt to create it. A failure is not reported here.
        if (created.insert(folder).second)
            std::filesystem::create_directories(folder, error);
    };
    makeFolder(root / "Sequin");
    static constexpr const char* kTypeFolders[]
        = {"Shapes", "Embroidery", "Decorative", "Sequin/Shapes", "Sequin/Pattern"};
    for (const auto& fill : m_patternFills) {
        std::filesystem::path folder = root;
        // The type indexes the table: 3 starts from "Sequin/Shapes". A type outside it, such as 5
        // or -1, stays in root itself.
        if (fill->m_nType >= 0 && fill->m_nType < static_cast<int>(std::size(kTypeFolders))) {
            folder /= kTypeFolders[fill->m_nType];
            makeFolder(folder);
        }
        // Only the first category counts, even if the pattern has several. Its trailing blanks go
        // before the folder name is made, so "Leaves" and "Leaves " share one folder.
        if (fill->m_nType <= CustomType::kEmbroideryShape && !fill->m_categories.empty()) {
            folder /= CustomFileStem(TrimTrailingBlanks(fill->m_categories.front()));
            makeFolder(folder);
        }
        // The exception is caught for each pattern, so one that fails does not keep the rest from
        // being written. Other kinds of exception still leave the method.
        try {
            WriteShortPatternFile(*fill, folder / (CustomFileStem(fill->m_strName) + ".ziv"));
        } catch (const CArchiveException&) {
        }
    }
    makeFolder(root / "Decorative");
    for (const auto& stitch : m_specialStitches) {
        try {
            // Two patterns with the same file stem meet at one path, and the first one written
            // stays, because an existing file is not replaced.
            WriteShortPatternFile(*stitch, root / "Decorative" / (CustomFileStem(stitch->m_strName) + ".ziv"));
        } catch (const CArchiveException&) {
        }
    }
    return 1;
}

namespace {

/// The name a design carries a pattern under: without the mark of an import.
std::string CarriedName(const std::string& name)
{
    // One mark at most comes off, so a name that was marked twice keeps the second mark.
    if (!name.empty() && name.front() == CCustomFactory::ImportedMark)
        return name.substr(1);
    return name;
}

/// A copy of the pattern (its content read first) through the archive form, the form a design file keeps it in.
template <class T> std::unique_ptr<T> ArchivedCopy(T& custom)
{
    // Content is read on demand, so without this step the copy could be stored without its
    // objects.
    if (!custom.IsLoaded())
        custom.LoadPattern();
    CMemFile memory;
    {
        // The storing archive ends with this block, before the same memory is rewound and read
        // back.
        CArchive store(&memory, CArchive::store);
        store.WriteObject(&custom);
        store.Flush();
    }
    memory.Seek(0);
    CArchive load(&memory, CArchive::load);
    return std::unique_ptr<T>(load.ReadOwnedObjectOf<T>());
}

} // namespace

// Moves the other library's special stitches into this one and leaves its list empty. Importing
// "Leaf" twice adds it once: the second time the marked name is already found here and the stitch
// is passed over.
void CCustomFactory::ImportShapes(CCustomFactory& other)
{
    for (auto& stitch : other.m_specialStitches) {
        // The mark goes on before the lookup, so an imported pattern is compared with earlier
        // imports and does not collide with an unmarked pattern of the same name.
        stitch->m_strName.insert(stitch->m_strName.begin(), ImportedMark);
        if (SpecialStitchNamed(stitch->m_strName))
            continue;
        stitch->m_bPrepared = true;
        m_specialStitches.push_back(std::move(stitch));
    }
    // What is left are empty slots of moved stitches and the duplicates that were passed over;
    // clearing the list destroys those duplicates.
    other.m_specialStitches.clear();
}

// Works as ImportShapes does, but a fill counts as a duplicate only if name and type both match,
// so a shape and a sequin pattern may share a name.
void CCustomFactory::ImportPatternFills(CCustomFactory& other)
{
    for (auto& fill : other.m_patternFills) {
        fill->m_strName.insert(fill->m_strName.begin(), ImportedMark);
        if (PatternFillNamed(fill->m_strName, fill->m_nType))
            continue;
        fill->m_bPrepared = true;
        m_patternFills.push_back(std::move(fill));
    }
    other.m_patternFills.clear();
}

// Adds a copy of the pattern to this library under its unmarked name and leaves the original where
// it is. Nothing happens if the name is empty or already present.
void CCustomFactory::CarryCustom(CCustom& custom)
{
    const std::string name = CarriedName(custom.m_strName);
    if (name.empty())
        return;
    // The dynamic type decides which list receives the copy; a pattern of neither type is ignored.
    if (auto* stitch = dynamic_cast<CSpecialStitch*>(&custom)) {
        if (SpecialStitchNamed(name))
            return;
        // The copy is made after the name check, since it may have to load the pattern and passes
        // everything through an archive.
        if (std::unique_ptr<CSpecialStitch> copy = ArchivedCopy(*stitch)) {
            copy->m_strName = name;
            copy->m_bPrepared = true;
            m_specialStitches.push_back(std::move(copy));
        }
    } else if (auto* fill = dynamic_cast<CPatternFill*>(&custom)) {
        if (PatternFillNamed(name, fill->m_nType))
            return;
        if (std::unique_ptr<CPatternFill> copy = ArchivedCopy(*fill)) {
            copy->m_strName = name;
            copy->m_bPrepared = true;
            m_patternFills.push_back(std::move(copy));
        }
    }
}

// Returns the first match or null. The fill stays owned by the list, so the pointer lasts only as
// long as its entry.
CPatternFill* CCustomFactory::PatternFillNamed(const std::string& name, int type) const
{
    for (const auto& fill : m_patternFills)
        if (fill->m_strName == name && fill->m_nType == type)
            return fill.get();
    return nullptr;
}

CSpecialStitch* CCustomFactory::SpecialStitchNamed(const std::string& name) const
{
    for (const auto& stitch : m_specialStitches)
        if (stitch->m_strName == name)
            return stitch.get();
    return nullptr;
}

// Saves the defaults to the settings or reads them back, depending on the flag. Saving writes only
// what is set, so a missing default leaves its stored value as it was.
void CCustomFactory::ExchangeSequinDefaults(SettingsProfile& settings, bool save)
{
    if (save) {
        // The sample sequin was built from the former default shape. Dropping it makes
        // GetDefaultSequinObject build a new one on the next request.
        m_pDefaultSequinObject.reset();
        if (m_pDefaultSequinShape)
            settings.WriteString(kSettingsSection, kDefaultSequinKey, m_pDefaultSequinShape->m_strName);
        if (m_pDefaultSequinStitches)
            settings.WriteString(kSettingsSection, kDefaultSequinStitchesKey, m_pDefaultSequinStitches->m_strName);
        if (m_nDefaultSequinColor != -1)
            settings.WriteInt(kSettingsSection, kDefaultSequinColorKey, m_nDefaultSequinColor);
        return;
    }
    // The search runs on to the end, so among fills with equal name and type the last one wins,
    // whereas PatternFillNamed returns the first.
    auto lastOfType = [this](int type, const std::string& name) -> CPatternFill* {
        CPatternFill* found = nullptr;
        for (const auto& fill : m_patternFills)
            if (fill->m_nType == type && fill->m_strName == name)
                found = fill.get();
        return found;
    };
    const std::string shape = settings.GetString(kSettingsSection, kDefaultSequinKey, kDefaultSequinName);
    // A shape name that matches no fill leaves the current shape in place. A stitch name that
    // matches none, below, clears the default stitches.
    if (CPatternFill* fill = lastOfType(CustomType::kSequinShape, shape))
        m_pDefaultSequinShape = fill;
    const std::string stitches = settings.GetString(kSettingsSection, kDefaultSequinStitchesKey, "");
    if (!stitches.empty())
        m_pDefaultSequinStitches = lastOfType(CustomType::kSequinPattern, stitches);
    // A colour of -1 means that none has been chosen; saving and SetSequinDefaults both pass over
    // it.
    m_nDefaultSequinColor = settings.GetInt(kSettingsSection, kDefaultSequinColorKey, -1);
}

std::string CCustomFactory::DefaultSequinShapeName() const
{
    return m_pDefaultSequinShape ? m_pDefaultSequinShape->m_strName : std::string();
}

std::string CCustomFactory::DefaultSequinPatternName() const
{
    return m_pDefaultSequinStitches ? m_pDefaultSequinStitches->m_strName : std::string();
}

// Changes just the defaults that are given: an unknown name or a colour of -1 keeps the former
// value. The result is saved at once, which also discards the sample sequin.
void CCustomFactory::SetSequinDefaults(const std::string& shape, const std::string& pattern, int color)
{
    auto* shapeFill = dynamic_cast<CPatternFill*>(FindCustom(shape, CustomType::kSequinShape));
    auto* patternFill = dynamic_cast<CPatternFill*>(FindCustom(pattern, CustomType::kSequinPattern));
    if (shapeFill)
        m_pDefaultSequinShape = shapeFill;
    if (patternFill)
        m_pDefaultSequinStitches = patternFill;
    if (color != -1)
        m_nDefaultSequinColor = color;
    ExchangeSequinDefaults(CurrentHost().Profile(), true);
}

// Builds the sample sequin on first use and keeps it, so later calls return the same object. The
// factory owns it, and the next save of the defaults destroys it. The result is null when no
// default shape can be found.
CSequinObject* CCustomFactory::GetDefaultSequinObject(SettingsProfile& settings)
{
    if (m_pDefaultSequinObject)
        return m_pDefaultSequinObject.get();
    if (!m_pDefaultSequinShape)
        ExchangeSequinDefaults(settings, false);
    if (!m_pDefaultSequinShape)
        return nullptr;
    CPatternFill& shape = *m_pDefaultSequinShape;
    // The sequin is built from the shape's outline list, which is filled only once the content has
    // been read.
    if (!shape.IsLoaded())
        shape.LoadPattern();
    auto sequin = std::make_unique<CSequinObject>();
    sequin->BuildFromPattern({}, shape.GetOutlineList(), kSampleSequinHeight, nullptr, nullptr, false, true);
    sequin->m_strShapeName = shape.m_strName;
    m_pDefaultSequinObject = std::move(sequin);
    return m_pDefaultSequinObject.get();
}

CSequinObject* CCustomFactory::DefaultSequinShape()
{
    return GetDefaultSequinObject(CurrentHost().Profile());
}

// Opens the library in the folders below root, after a single attempt to convert an older library
// file. A failed conversion does not stop the library from opening.
std::unique_ptr<CCustomFactory> OpenCustomLibrary(SettingsProfile& settings, const std::filesystem::path& legacyFile,
    const std::filesystem::path& root, Prompts* prompts)
{
    std::error_code error;
    if (settings.GetInt(kSettingsSection, kImportedKey, 0) == 0) {
        // Marked first, so that a library that breaks the conversion is tried only once.
        settings.WriteInt(kSettingsSection, kImportedKey, 1);
        if (std::filesystem::exists(legacyFile, error)) {
            try {
                ReadLibraryFile(legacyFile)->ConvertLegacyLibrary(root);
            } catch (const std::exception&) {
            }
            // The old file is moved aside whether the conversion worked or not.
            MoveAside(legacyFile);
        }
    }
    auto library = std::make_unique<CCustomFactory>(root, prompts);
    library->LoadLibrary();
    // The defaults are looked up by name among the loaded fills, so this has to follow
    // LoadLibrary.
    library->ExchangeSequinDefaults(settings, false);
    return library;
}

} // namespace corvantia
