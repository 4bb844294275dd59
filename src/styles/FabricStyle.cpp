/*
 * Keeps fabric styles in two stored forms, one file per style and an object inside an archive, and
 * lists, loads, saves and deletes the files. Both forms share SerializeOwnValues: the file puts
 * only the project defaults in front of those values, while the object form puts the whole base
 * part there, under a schema of its own. Reading and writing run through the same sequence of
 * exchanges, so the order of those calls is the format. A style's Folder says where its file lies,
 * and an empty one stands for the user's fabric folder. LoadFabricStyles collects the file names
 * first and then has each new style load itself through LoadFabricFile.
 */
#include "styles/FabricStyle.h"

#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/serial/File.h"
#include "platform/text/StringTable.h"
#include "styles/EmbeddedRecord.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleNames.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kFabricFolder = "Styles/Fabric";
constexpr const char* kFabricExtension = ".FAB";
constexpr const char* kOverwriteQuestion = "The style '%s' already exists, would you like to overwrite it?";
/// The oldest six file versions know no fabric style data.
constexpr std::uint16_t kDownLevelSchemas[]
    = {NoSchema, NoSchema, NoSchema, NoSchema, NoSchema, NoSchema, CFabricStyle::CurrentSchema};
/// An alphabet entry takes at least its two numbers and an empty name.
constexpr std::size_t kAlphabetMinBytes = 9;

CObject* CreateLetteringStyles()
{
    return new CLetteringStyles();
}

CObject* CreateFabricStyle()
{
    return new CFabricStyle();
}

/// Whether the file name is a style name followed by the style extension.
bool IsStyleFileName(const std::string& file)
{
    const std::string_view extension = kFabricExtension;
    // The comparison is case-sensitive and the name must be longer than the extension: "Wool.FAB"
    // passes, "Wool.fab" and a bare ".FAB" do not. LoadFabricStyles relies on this when it cuts
    // the name at its last dot.
    return file.size() > extension.size() && file.ends_with(extension);
}

std::string OverwriteQuestion(const std::string& name)
{
    return FilledText(kOverwriteQuestion, name);
}

void ExchangeTexts(CArchive& ar, std::vector<std::string>& texts)
{
    if (ar.IsStoring()) {
        ar.WriteCount(texts.size());
        for (const std::string& text : texts)
            ar << text;
        return;
    }
    // Reading fills a separate vector, so an exception halfway leaves `texts` as it was.
    std::vector<std::string> read(ar.ReadCount(4));
    for (std::string& text : read)
        ar >> text;
    texts = std::move(read);
}

} // namespace

const CRuntimeClass CLetteringStyles::classRecord{"CLetteringStyles",
    VersionableSchema | CLetteringStyles::CurrentSchema, &CreateLetteringStyles, &CObject::classRecord, {}};
const CRuntimeClass CFabricStyle::classRecord{"CFabricStyle", VersionableSchema | CFabricStyle::CurrentSchema,
    &CreateFabricStyle, &CLetteringStyles::classRecord, kDownLevelSchemas};

std::filesystem::path FabricStyleFolder()
{
    return UserDataFolder() / kFabricFolder;
}

std::vector<FabricStyleEntry> LoadFabricStyles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FabricStyleFolder(), error)) {
        std::string file = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsStyleFileName(file))
            files.push_back(std::move(file));
    }
    // A directory iterator promises no order, so sorting makes the list repeatable.
    std::sort(files.begin(), files.end());
    std::vector<FabricStyleEntry> styles;
    styles.reserve(files.size());
    for (const std::string& file : files) {
        FabricStyleEntry& entry = styles.emplace_back();
        entry.fileName = file.substr(0, file.rfind('.'));
        // This constructor creates defaults at once. The result of the load is not looked at, so
        // after a failed one the entry still holds a usable set of construction values.
        entry.style = std::make_unique<CFabricStyle>(nullptr);
        entry.style->LoadFabricFile(entry.fileName);
    }
    return styles;
}

bool DeleteFabricStyleFile(const std::string& name)
{
    if (!IsPlainStyleName(name))
        return false;
    std::error_code error;
    // The overload with an error code gives false instead of throwing, for a missing file as well
    // as for one that cannot be removed. The path is built from the user's folder, not from the
    // Folder of a style.
    return std::filesystem::remove(FabricStyleFolder() / (name + kFabricExtension), error);
}

CLetteringStyles::CLetteringStyles() = default;

CLetteringStyles::CLetteringStyles(const CPrjDefaults* defaults) : Defaults(std::make_unique<CPrjDefaults>())
{
    if (defaults)
        *Defaults = *defaults;
}

// Defined here because the header only declares CPrjDefaults, and unique_ptr needs the complete
// type to delete it.
CLetteringStyles::~CLetteringStyles() = default;

void CLetteringStyles::Serialize(CArchive& ar)
{
    ExchangeField(ar, Text);
    ExchangeTexts(ar, Texts);
    // No count is stored with these values, so kValueCount is part of the layout.
    for (std::int32_t& value : Values)
        ExchangeField(ar, value);
    if (ar.IsStoring())
        ar.WriteObject(Defaults.get());
    else
        Defaults.reset(ar.ReadOwnedObjectOf<CPrjDefaults>());
}

void CLetteringStyles::SerializeSchema(CArchive& ar, std::uint32_t ownSchema)
{
    // When storing, the current base schema goes out as a number; when loading, the stored number
    // replaces it and governs the base part.
    std::int32_t baseSchema = CurrentSchema;
    ExchangeField(ar, baseSchema);
    ar.SetObjectSchema(static_cast<std::uint32_t>(baseSchema));
    // The qualified name bypasses virtual dispatch. A plain Serialize would enter
    // CFabricStyle::Serialize again and recurse without end.
    CLetteringStyles::Serialize(ar);
    ar.SetObjectSchema(ownSchema);
}

void CLetteringStyles::CopyFrom(const CLetteringStyles& other)
{
    Text = other.Text;
    Texts = other.Texts;
    Values = other.Values;
    // Defaults that exist on both sides are assigned in place, which keeps pointers to the held
    // object valid. Otherwise the object is dropped or created, so that both styles agree on
    // having one.
    if (!other.Defaults)
        Defaults.reset();
    else if (Defaults)
        *Defaults = *other.Defaults;
    else
        Defaults = std::make_unique<CPrjDefaults>(*other.Defaults);
}

void CFabricStyleAlphabet::Serialize(CArchive& ar)
{
    ExchangeFields(ar, Enabled, Number, Name);
}

CFabricStyle::CFabricStyle() = default;

CFabricStyle::CFabricStyle(const CPrjDefaults* defaults) : CLetteringStyles(defaults), Folder(FabricStyleFolder())
{
}

CFabricStyle::~CFabricStyle() = default;

std::int32_t CFabricStyle::FindAlphabet(const std::string& name, std::int32_t number) const
{
    for (const CFabricStyleAlphabet& alphabet : Alphabets)
        if (alphabet.Name == name && alphabet.Number == number)
            return alphabet.Enabled;
    return 0;
}

void CFabricStyle::SerializeOwnValues(CArchive& ar)
{
    ExchangeFields(ar, Name, TailLength, TrimType, ColumnFeed, ThreadFeed, SewSpeed, MaterialThickness,
        ThreadBreakDetection, BobbinBreakDetection, ApplyAll, FeedMode);
    std::int32_t count = static_cast<std::int32_t>(Alphabets.size());
    ExchangeField(ar, count);
    if (ar.IsStoring()) {
        for (CFabricStyleAlphabet& alphabet : Alphabets)
            alphabet.Serialize(ar);
        return;
    }
    // The sign is checked before the cast to unsigned below, where a negative count would become a
    // huge one.
    if (count < 0)
        throw CArchiveException(CArchiveException::endOfFile, "fabric style: negative alphabet count");
    // A damaged count is measured against the remaining data before any alphabet is created: 1000
    // alphabets need at least 9000 bytes. The product is formed in 64 bits because the largest
    // count times 9 does not fit in 32.
    ar.EnsureAvailable(static_cast<std::uint64_t>(count) * kAlphabetMinBytes);
    // Alphabets are appended, so a style must start reading with an empty list, as the fresh one
    // in LoadFabricFile does.
    for (std::int32_t i = 0; i < count; ++i)
        Alphabets.emplace_back().Serialize(ar);
}

void CFabricStyle::Serialize(CArchive& ar)
{
    // A loading archive knows the schema of the record it is in; a storing one is asked which
    // schema its target version takes. With NoSchema nothing is written or read.
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema == NoSchema)
        return;
    SerializeSchema(ar, schema);
    if (schema == 1 || schema == CurrentSchema)
        SerializeOwnValues(ar);
}

bool CFabricStyle::SaveStyleFile(const std::string& name)
{
    // Set first, because the question below and SerializeOwnValues both take the name from the
    // member.
    Name = name;
    if (!IsPlainStyleName(name))
        return false;
    const std::filesystem::path path = (Folder.empty() ? FabricStyleFolder() : Folder) / (name + kFabricExtension);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const PromptMessage question{OverwriteQuestion(Name), PromptButtons::YesNo, PromptIcon::Error, 0, {}};
        if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
            return false;
    }
    // The style is built in memory and reaches the disk in one step, so an error during
    // serializing leaves an existing file alone. The inner block ends the archive before the bytes
    // are used.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(Defaults.get());
        SerializeOwnValues(ar);
        ar.Close();
    }
    const auto& bytes = file.Bytes();
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

bool CFabricStyle::LoadFabricFile(const std::string& name)
{
    if (!IsPlainStyleName(name))
        return false;
    CDiskFile file;
    if (!file.Open((Folder.empty() ? FabricStyleFolder() : Folder) / (name + kFabricExtension), CDiskFile::Mode::read))
        return false;
    // Read into a style of its own, so that a damaged file changes nothing.
    CFabricStyle read;
    try {
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CPrjDefaults> defaults(ar.ReadOwnedObjectOf<CPrjDefaults>());
        if (!defaults)
            return false;
        read.Defaults = std::move(defaults);
        read.SerializeOwnValues(ar);
    } catch (const std::exception&) {
        return false;
    }
    // From here on the file has been read completely. Text, Texts, Values and Folder are not part
    // of it and keep their present contents, as do the autofeed values.
    if (Defaults)
        *Defaults = *read.Defaults;
    else
        Defaults = std::move(read.Defaults);
    Name = read.Name;
    for (auto [target, source] :
        {std::pair{&TailLength, read.TailLength}, {&TrimType, read.TrimType}, {&ColumnFeed, read.ColumnFeed},
            {&ThreadFeed, read.ThreadFeed}, {&SewSpeed, read.SewSpeed}, {&MaterialThickness, read.MaterialThickness},
            {&ThreadBreakDetection, read.ThreadBreakDetection}, {&BobbinBreakDetection, read.BobbinBreakDetection},
            {&ApplyAll, read.ApplyAll}, {&FeedMode, read.FeedMode}})
        *target = source;
    Alphabets = std::move(read.Alphabets);
    return true;
}

// Folder is not copied: the target goes on loading and saving in its own place.
void CFabricStyle::CopyFrom(const CFabricStyle& other)
{
    CLetteringStyles::CopyFrom(other);
    Alphabets = other.Alphabets;
    Name = other.Name;
    TailLength = other.TailLength;
    TrimType = other.TrimType;
    ColumnFeed = other.ColumnFeed;
    ThreadFeed = other.ThreadFeed;
    SewSpeed = other.SewSpeed;
    MaterialThickness = other.MaterialThickness;
    ThreadBreakDetection = other.ThreadBreakDetection;
    BobbinBreakDetection = other.BobbinBreakDetection;
    ApplyAll = other.ApplyAll;
    FeedMode = other.FeedMode;
    AutofeedLowerLimit = other.AutofeedLowerLimit;
    AutofeedUpperLimit = other.AutofeedUpperLimit;
    AutofeedUpperLimitAdjust = other.AutofeedUpperLimitAdjust;
}

} // namespace corvantia
