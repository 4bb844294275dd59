/*
 * Holds the shortcuts of each command, moves them to and from an XML file and builds the table
 * that the target installs. Commands are owned in a map by id, and a second map from name to id
 * changes along with it. Locked shortcuts survive a reset and are not written to the file. Adding
 * or resetting shortcuts leaves the installed table as it was until CreateAcceleratorTable runs,
 * which LoadCustomAccelerators sees to itself.
 */
#include "app/ui/Accelerators.h"

#include "app/frame/Commands.h"
#include "app/ui/VirtualKeys.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/files/UserFolders.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

constexpr const char* kFileName = "Accelerators.xml";
constexpr unsigned short kUnknownId = 65535;

struct Modifier {
    const char* name;
    unsigned char flag;
};

constexpr std::array kModifiers = {Modifier{"Ctrl", FCONTROL}, Modifier{"Alt", FALT}, Modifier{"Shift", FSHIFT}};

std::string ModifierPrefix(unsigned char flags)
{
    std::string prefix;
    for (const Modifier& modifier : kModifiers)
        if (flags & modifier.flag)
            prefix += std::string(modifier.name) + "+";
    return prefix;
}

std::string Trimmed(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    // For a text of spaces only, first is the end and last.base() the beginning, so the test fails
    // and the result is empty.
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

} // namespace

// The key is stored as its number, so the text does not depend on key names: Ctrl and Shift with
// key 83 give Ctrl+Shift+#83. A shortcut without a key gives an empty text.
std::string CAccelsOb::GetStorageText() const
{
    if (m_wKey == 0)
        return {};
    return ModifierPrefix(m_cVirt) + "#" + std::to_string(m_wKey);
}

std::string CAccelsOb::GetDisplayText() const
{
    if (m_wKey == 0)
        return {};
    return ModifierPrefix(m_cVirt) + VirtualKeyName(m_wKey);
}

// Reads what GetStorageText writes, and also a single character as the key. In Ctrl+#83 the last
// plus is at 4, so the key part is #83 and m_wKey becomes 83; Alt+X gives the code of X. A name
// such as F5 leaves m_wKey at 0. The answer is true even then, so only m_wKey tells whether a key
// was found.
bool CAccelsOb::ParseStorageText(const std::string& text)
{
    const std::size_t lastPlus = text.rfind('+');
    m_cVirt = 0;
    for (const Modifier& modifier : kModifiers)
        if (text.find(std::string(modifier.name) + "+") != std::string::npos)
            m_cVirt |= modifier.flag;
    const std::string trimmed = Trimmed(text);
    m_cVirt |= FVIRTKEY;
    std::string key = trimmed;
    if (lastPlus != std::string::npos && lastPlus + 1 < text.size())
        key = Trimmed(text.substr(lastPlus + 1));
    m_wKey = 0;
    if (key.size() > 1 && key[0] == '#' && std::all_of(key.begin() + 1, key.end(), ::isdigit))
        m_wKey = static_cast<unsigned short>(std::stoul(key.substr(1)) & 0xFFFF);
    else if (key.size() == 1)
        m_wKey = static_cast<unsigned char>(key[0]);
    return true;
}

// Ignores flag bits other than the three modifiers, such as FVIRTKEY, so it is looser than the
// comparison in SetAccel.
bool CAccelsOb::IsEqual(unsigned short key, bool ctrl, bool alt, bool shift) const
{
    return m_wKey == key && ((m_cVirt & FCONTROL) != 0) == ctrl && ((m_cVirt & FALT) != 0) == alt
        && ((m_cVirt & FSHIFT) != 0) == shift;
}

CCmdAccelOb::CCmdAccelOb(unsigned char flags, int id, unsigned short key, std::string name, bool locked)
    : m_wIDCommand(id), m_strName(std::move(name))
{
    AddAccel(flags, key, locked);
}

void CCmdAccelOb::AddAccel(unsigned char flags, unsigned short key, bool locked)
{
    m_Accels.push_back(std::make_unique<CAccelsOb>(flags, key, locked));
}

void CCmdAccelOb::RemoveUserAccels()
{
    std::erase_if(m_Accels, [](const std::unique_ptr<CAccelsOb>& accel) { return !accel->m_bLocked; });
}

// Copies the shortcut objects themselves, as each is owned by one command. They are added to those
// already here, so an exact copy needs an empty object to start from, as in operator=.
void CCmdAccelOb::CopyFrom(const CCmdAccelOb& other)
{
    m_wIDCommand = other.m_wIDCommand;
    m_strName = other.m_strName;
    for (const auto& accel : other.m_Accels)
        m_Accels.push_back(std::make_unique<CAccelsOb>(*accel));
}

void CCmdAccelOb::Reset()
{
    m_wIDCommand = 0;
    m_strName = "Empty command";
    m_Accels.clear();
}

CAcceleratorManager::~CAcceleratorManager() = default;

// Gives this manager its own copies, so that editing one leaves the other alone. The target and
// the registry root and section are not taken over: they stay those of the left side.
CAcceleratorManager& CAcceleratorManager::operator=(const CAcceleratorManager& other)
{
    if (this == &other)
        return *this;
    auto copy = [](const std::map<int, std::unique_ptr<CCmdAccelOb>>& from) {
        std::map<int, std::unique_ptr<CCmdAccelOb>> to;
        for (const auto& [id, command] : from) {
            auto duplicate = std::make_unique<CCmdAccelOb>();
            duplicate->CopyFrom(*command);
            to[id] = std::move(duplicate);
        }
        return to;
    };
    m_commands = copy(other.m_commands);
    m_defaults = copy(other.m_defaults);
    m_names = other.m_names;
    m_bDefaultsSaved = other.m_bDefaultsSaved;
    return *this;
}

// Takes what follows the last line break: a hint, a line break and Save give Save. A text without
// a line break is taken whole.
std::string CAcceleratorManager::CommandName(int id)
{
    const std::string text = LookupText(id);
    const std::size_t lineBreak = text.rfind('\n');
    return lineBreak == std::string::npos ? text : text.substr(lineBreak + 1);
}

// The manager keeps ownership. The pointer stays good while other commands are added or deleted,
// as the map holds each command in its own allocation.
CCmdAccelOb* CAcceleratorManager::Command(int id)
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second.get();
}

void CAcceleratorManager::CreateEntry(int id)
{
    const std::string name = CommandName(id);
    if (m_names.contains(name))
        return;
    m_commands[id] = std::make_unique<CCmdAccelOb>(id, name);
    m_names[name] = id;
}

// Keeps names and ids paired: a name held by another id, or an id held under another name, is
// refused, and so is a shortcut the command already has. The same key on another command is not
// looked for here.
bool CAcceleratorManager::SetAccel(
    unsigned char flags, int id, unsigned short key, const std::string& name, bool locked)
{
    if (const auto named = m_names.find(name); named != m_names.end() && named->second != id)
        return false;
    CCmdAccelOb* command = Command(id);
    if (command && command->m_strName != name)
        return false;
    if (command)
        for (const auto& accel : command->m_Accels)
            if (accel->m_cVirt == flags && accel->m_wKey == key)
                return false;
    if (!command) {
        m_commands[id] = std::make_unique<CCmdAccelOb>(id, name);
        command = Command(id);
    }
    command->AddAccel(flags, key, locked);
    m_names[name] = id;
    return true;
}

// Without a table the target's current one is searched, and without a target nothing is found. The
// result is that of the last matching entry, and false when none matches.
bool CAcceleratorManager::AddCommandAccel(int id, const std::string& name, const AccelTable* table, bool locked)
{
    const AccelTable entries = table ? *table : (m_target ? m_target->CurrentAcceleratorTable() : AccelTable{});
    bool result = false;
    for (const AccelEntry& entry : entries)
        if (entry.command == id)
            result = SetAccel(entry.flags, id, entry.key, name, locked);
    return result;
}

bool CAcceleratorManager::DeleteEntry(int id)
{
    CCmdAccelOb* command = Command(id);
    if (!command)
        return true;
    if (std::any_of(command->m_Accels.begin(), command->m_Accels.end(),
            [](const std::unique_ptr<CAccelsOb>& accel) { return accel->m_bLocked; }))
        return false;
    // The name goes first because it is read from the command, which the next line destroys.
    m_names.erase(command->m_strName);
    m_commands.erase(id);
    return true;
}

// Takes one snapshot; while m_bDefaultsSaved is set, further calls return false and leave it
// standing. Commands without unlocked shortcuts get no entry.
bool CAcceleratorManager::SaveDefaults()
{
    if (m_bDefaultsSaved)
        return false;
    for (const auto& [id, command] : m_commands) {
        auto saved = std::make_unique<CCmdAccelOb>(id, command->m_strName);
        for (const auto& accel : command->m_Accels)
            if (!accel->m_bLocked)
                saved->m_Accels.push_back(std::make_unique<CAccelsOb>(*accel));
        if (!saved->m_Accels.empty())
            m_defaults[id] = std::move(saved);
    }
    m_bDefaultsSaved = true;
    return true;
}

void CAcceleratorManager::ResetToDefaults()
{
    if (m_defaults.empty()) {
        for (auto& [id, command] : m_commands)
            command->RemoveUserAccels();
        return;
    }
    for (const auto& [id, saved] : m_defaults) {
        CCmdAccelOb* command = Command(id);
        if (!command)
            continue;
        // The snapshot holds only unlocked shortcuts, so clearing those first keeps them from
        // doubling while the locked ones stay.
        command->RemoveUserAccels();
        for (const auto& accel : saved->m_Accels)
            command->m_Accels.push_back(std::make_unique<CAccelsOb>(*accel));
    }
}

std::filesystem::path CAcceleratorManager::DefaultFile()
{
    return UserConfigFolder() / kFileName;
}

bool CAcceleratorManager::SaveCustomAccelerators(const std::filesystem::path& file) const
{
    CMemFile memory;
    {
        // The inner block destroys both archives before the bytes are taken from memory.
        CArchive archive(&memory, CArchive::store);
        CXmlStoreArchive xml(&archive, true);
        xml.WriteHeader();
        xml.ObjectBegin("CustomAccelerators");
        for (const auto& [id, command] : m_commands) {
            std::vector<std::string> texts;
            for (const auto& accel : command->m_Accels)
                if (!accel->m_bLocked)
                    texts.push_back(accel->GetStorageText());
            if (texts.empty())
                continue;
            xml.ObjectBegin("Accelerator");
            std::string name = command->m_strName;
            unsigned short number = static_cast<unsigned short>(id);
            xml.Attribute("Command", name);
            xml.Attribute("ID", number);
            xml.ObjectBegin("AccelList");
            for (std::string& text : texts)
                xml.Value("accel", text);
            xml.ObjectEnd();
            xml.ObjectEnd();
        }
        xml.ObjectEnd();
        xml.Finalize();
        archive.Flush();
    }
    const std::vector<std::uint8_t>& bytes = memory.Bytes();
    return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

bool CAcceleratorManager::LoadCustomAccelerators(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    if (xml.ObjectBegin("CustomAccelerators")) {
        for (std::string child = xml.BeginFirstChild(); !child.empty(); child = xml.NextElement()) {
            if (child == "Accelerator") {
                std::string name;
                unsigned short number = kUnknownId;
                if (!xml.Attribute("Command", name))
                    xml.Value("Command", name);
                if (!xml.Attribute("ID", number))
                    xml.Value("ID", number);
                // The name decides, and the id serves only when the name is unknown, so an entry
                // still finds its command after ids have changed.
                const auto named = m_names.find(name);
                CCmdAccelOb* command = named != m_names.end() ? Command(named->second) : Command(number);
                if (command && !name.empty() && xml.ObjectBegin("AccelList")) {
                    for (std::string item = xml.BeginFirstChild(); !item.empty(); item = xml.NextElement()) {
                        std::string text;
                        if (item == "accel" && xml.Exchange(text)) {
                            CAccelsOb accel;
                            accel.ParseStorageText(text);
                            command->AddAccel(accel.m_cVirt, accel.m_wKey, false);
                        }
                        // Runs for every child, also one that was not read, so that NextElement
                        // goes on from the list and not from inside the child.
                        xml.ObjectEnd();
                    }
                    xml.ObjectEnd();
                }
            }
            xml.ObjectEnd();
        }
        xml.ObjectEnd();
    }
    CreateAcceleratorTable();
    return true;
}

AccelTable CAcceleratorManager::BuildAcceleratorTable() const
{
    AccelTable table;
    for (const auto& [id, command] : m_commands) {
        for (const auto& accel : command->m_Accels) {
            table.push_back({accel->m_cVirt, accel->m_wKey, id});
            const unsigned short lower
                = static_cast<unsigned short>(accel->m_wKey < 128 ? std::tolower(accel->m_wKey) : accel->m_wKey);
            // Without flags the key is a character and its case counts, so A, 65, also gets an
            // entry for a, 97. Codes of 128 and above are left as they are.
            if (accel->m_cVirt == 0 && lower != accel->m_wKey)
                table.push_back({0, lower, id});
        }
    }
    return table;
}

// Without a target this is false and the table is not even built.
bool CAcceleratorManager::CreateAcceleratorTable()
{
    return m_target && m_target->InstallAcceleratorTable(BuildAcceleratorTable());
}

} // namespace corvantia
