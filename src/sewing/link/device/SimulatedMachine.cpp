#include "sewing/link/device/SimulatedMachine.h"

#include "formats/io/StitchFileIO.h"
#include "sewing/link/protocol/MachineCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

constexpr char kIdentityFile[] = "identity";
constexpr char kUnpluggedFile[] = "unplugged";
constexpr char kScriptFile[] = "script";
constexpr char kTrafficFile[] = "traffic.log";
constexpr char kReadyFile[] = "ready";
constexpr char kChangedFile[] = "changed";
constexpr char kSewingFile[] = "sewing";
constexpr int kMemories = 3;

std::uint16_t U16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t U32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8)
        | (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
void Put16(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v)
{
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A machine path split into folders and a file, with its slot; nothing when a part could leave the memory's
/// folder.
struct MachinePath {
    std::vector<std::string> folders;
    std::string file;
    int slot = 0;
};

std::optional<MachinePath> ParseMachinePath(const std::string& text)
{
    MachinePath path;
    std::string part;
    std::vector<std::string> parts;
    for (char c : text) {
        if (c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    path.file = parts.back();
    parts.pop_back();
    for (const std::string& p : parts)
        if (!p.empty())
            path.folders.push_back(p);
    const std::size_t colon = path.file.rfind(':');
    if (colon != std::string::npos && path.file.size() - colon == 4) {
        path.slot = std::atoi(path.file.c_str() + colon + 1);
        path.file.erase(colon);
    }
    for (const std::string& p : path.folders)
        if (p == "." || p == ".." || p.find('/') != std::string::npos)
            return std::nullopt;
    if (path.file == "." || path.file == ".." || path.file.find('/') != std::string::npos
        || path.file.find(':') != std::string::npos)
        return std::nullopt;
    return path;
}

/// The slot and the name of a file of a memory folder; slot 0 for a file outside the slots.
std::pair<int, std::string> SlotOf(const std::string& fileName)
{
    if (fileName.size() > 4 && fileName[3] == '=' && std::all_of(fileName.begin(), fileName.begin() + 3, ::isdigit))
        return {std::atoi(fileName.substr(0, 3).c_str()), fileName.substr(4)};
    return {0, fileName};
}

std::string OnDiskName(const std::string& name, int slot)
{
    if (slot <= 0)
        return name;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d=", slot % 1000);
    return prefix + name;
}

struct ScriptLine {
    std::uint32_t code = 0;
    int state = 0;
    int reason = 0;
    int condition = 0;
    int kind = -1;
    int times = 1; // -1: always
};

std::optional<ScriptLine> ParseScriptLine(const std::string& line)
{
    std::istringstream in(line);
    std::string code;
    ScriptLine s;
    if (!(in >> code >> s.state))
        return std::nullopt;
    s.code = static_cast<std::uint32_t>(std::strtoul(code.c_str(), nullptr, 0));
    std::string option;
    while (in >> option) {
        const std::size_t eq = option.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = option.substr(0, eq), value = option.substr(eq + 1);
        const int number = value == "always" ? -1 : std::atoi(value.c_str());
        if (key == "reason")
            s.reason = number;
        else if (key == "condition")
            s.condition = number;
        else if (key == "kind")
            s.kind = number;
        else if (key == "times")
            s.times = number;
    }
    return s;
}

/// One simulated machine, opened on its folder.
class SimulatedMachine final : public MachineDevice {
public:
    explicit SimulatedMachine(fs::path folder) : m_folder(std::move(folder)) { }

    bool Call(std::uint32_t code, const CommandBlock& command, ReplyBlock& reply) override;
    bool WritePacket(std::span<const std::uint8_t> packet) override;
    int ReadPacket(std::span<std::uint8_t> buffer) override;

private:
    enum class Expect { Nothing, Name, Design, NewName, FolderName };

    bool Present() const { return fs::exists(m_folder / kIdentityFile) && !fs::exists(m_folder / kUnpluggedFile); }
    void Note(const std::string& line) const;
    std::optional<ScriptLine> TakeScripted(std::uint32_t code, int kind);
    fs::path MemoryFolder(int memory) const { return m_folder / ("memory" + std::to_string(memory)); }
    /// The machine keeps the folder it was last set to in each memory.
    fs::path CurrentFolderFile(int memory) const { return m_folder / ("current" + std::to_string(memory)); }
    /// The file a machine path names in a memory, found by its name and slot; empty when there is none.
    std::optional<fs::path> Resolve(int memory, const std::string& text, bool mustExist) const;
    std::vector<std::uint8_t> Listing(int memory) const;
    void Answer(ReplyBlock& reply, int state) const { reply[0] = static_cast<std::uint8_t>(state); }
    void QueueRead(std::vector<std::uint8_t> bytes);
    int Identity(std::string* name) const;
    void Named(std::uint32_t code, const CommandBlock& command);
    void Finish();

    fs::path m_folder;
    Expect m_expect = Expect::Nothing;
    std::uint32_t m_namedCode = 0;
    int m_memory = 1;
    std::size_t m_expectLength = 0;
    std::vector<std::uint8_t> m_incoming;
    std::string m_name;
    std::string m_newName;
    std::vector<std::uint8_t> m_outgoing;
    std::size_t m_outgoingAt = 0;
};

void SimulatedMachine::Note(const std::string& line) const
{
    const fs::path log = m_folder / kTrafficFile;
    if (!fs::exists(log))
        return;
    std::ofstream out(log, std::ios::app);
    out << line << '\n';
}

std::optional<ScriptLine> SimulatedMachine::TakeScripted(std::uint32_t code, int kind)
{
    const fs::path file = m_folder / kScriptFile;
    if (!fs::exists(file))
        return std::nullopt;
    std::istringstream in(ReadText(file));
    std::vector<std::string> lines;
    std::optional<ScriptLine> taken;
    for (std::string line; std::getline(in, line);) {
        const std::optional<ScriptLine> s = ParseScriptLine(line);
        if (!taken && s && s->code == code && (s->kind < 0 || s->kind == kind)) {
            taken = s;
            if (s->times < 0) {
                lines.push_back(line);
            } else if (s->times > 1) {
                std::ostringstream rest;
                rest << "0x" << std::hex << s->code << std::dec << ' ' << s->state << " reason=" << s->reason
                     << " condition=" << s->condition << " kind=" << s->kind << " times=" << s->times - 1;
                lines.push_back(rest.str());
            }
            continue;
        }
        lines.push_back(line);
    }
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    return taken;
}

std::optional<fs::path> SimulatedMachine::Resolve(int memory, const std::string& given, bool mustExist) const
{
    // A name without a leading backslash lies in the memory's current folder.
    std::string text = given;
    if (!text.empty() && text[0] != '\\' && memory >= 1 && memory <= kMemories) {
        const fs::path current = CurrentFolderFile(memory);
        std::string folder = fs::exists(current) ? ReadText(current) : "\\";
        if (folder.empty() || folder.back() != '\\')
            folder += '\\';
        text = folder + text;
    }
    const std::optional<MachinePath> path = ParseMachinePath(text);
    if (!path || memory < 1 || memory > kMemories)
        return std::nullopt;
    fs::path folder = MemoryFolder(memory);
    for (const std::string& f : path->folders)
        folder /= f;
    if (path->file.empty())
        return folder;
    std::error_code error;
    if (path->slot > 0) {
        // A design goes into its slot whatever name it had there before.
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (SlotOf(entry.path().filename().string()).first == path->slot)
                return entry.path();
    }
    const fs::path file = folder / OnDiskName(path->file, path->slot);
    if (fs::exists(file) || path->slot > 0)
        return mustExist && !fs::exists(file) ? std::nullopt : std::optional<fs::path>(file);
    // Without a slot the plain name is meant, wherever the design sits.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (SlotOf(entry.path().filename().string()).second == path->file)
            return entry.path();
    return mustExist ? std::nullopt : std::optional<fs::path>(file);
}

std::vector<std::uint8_t> SimulatedMachine::Listing(int memory) const
{
    std::vector<std::uint8_t> listing(4, 0);
    const fs::path current = CurrentFolderFile(memory);
    const std::optional<fs::path> folder = Resolve(memory, fs::exists(current) ? ReadText(current) : "\\", false);
    std::vector<std::pair<int, std::string>> entries;
    std::error_code error;
    if (folder)
        for (const auto& entry : fs::directory_iterator(*folder, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory())
                entries.push_back({-1, name});
            else
                entries.push_back(SlotOf(name));
        }
    std::sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
    for (const auto& [number, name] : entries) {
        const std::size_t at = listing.size();
        listing.resize(at + 8 + name.size() + 1, 0);
        Put32(listing.data() + at, static_cast<std::uint32_t>(8 + name.size() + 1));
        Put32(listing.data() + at + 4, static_cast<std::uint32_t>(number));
        std::memcpy(listing.data() + at + 8, name.data(), name.size());
    }
    Put32(listing.data(), static_cast<std::uint32_t>(entries.size()));
    return listing;
}

void SimulatedMachine::QueueRead(std::vector<std::uint8_t> bytes)
{
    m_outgoing = std::move(bytes);
    m_outgoingAt = 0;
}

int SimulatedMachine::Identity(std::string* name) const
{
    std::istringstream in(ReadText(m_folder / kIdentityFile));
    int id = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("id=", 0) == 0)
            id = std::atoi(line.c_str() + 3);
        else if (line.rfind("name=", 0) == 0 && name)
            *name = line.substr(5);
    }
    return id;
}

void SimulatedMachine::Named(std::uint32_t code, const CommandBlock& command)
{
    m_namedCode = code;
    m_memory = U16(command.data());
    m_expect = Expect::Name;
    m_expectLength = U16(command.data() + 2);
    m_incoming.clear();
}

bool SimulatedMachine::Call(std::uint32_t code, const CommandBlock& command, ReplyBlock& reply)
{
    char line[48];
    std::snprintf(line, sizeof line, "call 0x%08x", static_cast<unsigned>(code));
    Note(line);
    if (!Present())
        return false;
    const int kind = code == kStateQuery ? command[0] : -1;
    if (const std::optional<ScriptLine> scripted = TakeScripted(code, kind)) {
        Answer(reply, scripted->state);
        reply[2] = static_cast<std::uint8_t>(scripted->reason);
        reply[4] = static_cast<std::uint8_t>(scripted->condition);
        if (scripted->state == kReplyReady && IsNamedCommand(code))
            Named(code, command);
        return true;
    }
    switch (code) {
    case kStateQuery: {
        const int value = command[0] == kQueryReadyToSew ? fs::exists(m_folder / kReadyFile)
            : command[0] == kQueryDataChanged            ? fs::exists(m_folder / kChangedFile)
                                                         : 1;
        Answer(reply, value ? kReplyReady : kReplyRefused);
        return true;
    }
    case kSetFolder:
    case kSendName:
    case kReceiveName:
    case kDeleteName:
    case kRenameOldName:
    case kFolderPath:
    case kSelectName:
        Named(code, command);
        Answer(reply, kReplyReady);
        return true;
    case kReadListing: {
        const int memory = U16(command.data());
        if (memory < 1 || memory > kMemories) {
            Answer(reply, kReplyRefused);
            return true;
        }
        QueueRead(Listing(memory));
        Put16(reply.data() + 6, static_cast<std::uint32_t>(m_outgoing.size()));
        Answer(reply, kReplyReady);
        return true;
    }
    case kSendData:
        m_expect = Expect::Design;
        m_expectLength = U32(command.data());
        m_incoming.clear();
        Answer(reply, m_namedCode == kSendName && Resolve(m_memory, m_name, false) ? kReplyReady : kReplyRefused);
        if (m_expectLength == 0 && reply[0] == kReplyReady)
            Finish();
        return true;
    case kReceiveData: {
        std::optional<fs::path> file;
        if (m_namedCode == kReceiveName && m_memory == kReadyMemory && fs::exists(m_folder / kReadyFile))
            file = Resolve(1, ReadText(m_folder / kReadyFile), true);
        else if (m_namedCode == kReceiveName)
            file = Resolve(m_memory, m_name, true);
        if (!file || fs::is_directory(*file)) {
            Answer(reply, kReplyRefused);
            return true;
        }
        QueueRead(ReadFileBytes(*file));
        Put32(reply.data() + 4, static_cast<std::uint32_t>(m_outgoing.size()));
        Answer(reply, kReplyReady);
        return true;
    }
    case kDeleteExecute: {
        const std::optional<fs::path> file
            = m_namedCode == kDeleteName ? Resolve(m_memory, m_name, true) : std::nullopt;
        std::error_code error;
        Answer(reply, file && !fs::is_directory(*file) && fs::remove(*file, error) ? kReplyReady : kReplyRefused);
        return true;
    }
    case kRenameNewName:
    case kFolderExecute:
        m_expect = code == kRenameNewName ? Expect::NewName : Expect::FolderName;
        m_expectLength = code == kRenameNewName ? U16(command.data() + 2) : U16(command.data() + 2);
        m_incoming.clear();
        Answer(reply, kReplyReady);
        return true;
    case kIdentity: {
        std::string name;
        reply[2] = static_cast<std::uint8_t>(Identity(&name));
        Answer(reply, kReplyReady);
        if (command[0] == 1) {
            std::vector<std::uint8_t> bytes(name.begin(), name.end());
            bytes.push_back(0);
            QueueRead(std::move(bytes));
            Put16(reply.data() + 6, static_cast<std::uint32_t>(m_outgoing.size()));
        }
        return true;
    }
    case kSelectExecute: {
        const std::optional<fs::path> file
            = m_namedCode == kSelectName ? Resolve(m_memory, m_name, true) : std::nullopt;
        if (!file || m_memory != 1) {
            Answer(reply, kReplyRefused);
            return true;
        }
        std::ofstream(m_folder / kReadyFile, std::ios::trunc) << m_name;
        Answer(reply, kReplyReady);
        return true;
    }
    case kSewingState: {
        std::istringstream in(ReadText(m_folder / kSewingFile));
        int a = 0, b = 0;
        std::uint32_t c = 0;
        in >> a >> b >> c;
        reply[2] = static_cast<std::uint8_t>(a);
        reply[3] = static_cast<std::uint8_t>(b);
        Put32(reply.data() + 4, c);
        Answer(reply, kReplyReady);
        return true;
    }
    case kReadReadyName: {
        std::string name = fs::exists(m_folder / kReadyFile) ? ReadText(m_folder / kReadyFile) : std::string();
        const std::size_t slash = name.rfind('\\');
        name = slash == std::string::npos ? name : name.substr(slash + 1);
        std::vector<std::uint8_t> bytes(name.begin(), name.end());
        bytes.push_back(0);
        QueueRead(std::move(bytes));
        Put16(reply.data() + 6, static_cast<std::uint32_t>(m_outgoing.size()));
        Answer(reply, kReplyReady);
        return true;
    }
    default:
        Answer(reply, kReplyRefused);
        return true;
    }
}

void SimulatedMachine::Finish()
{
    const Expect done = m_expect;
    m_expect = Expect::Nothing;
    std::error_code error;
    if (done == Expect::Name) {
        m_name.assign(reinterpret_cast<const char*>(m_incoming.data()),
            strnlen(reinterpret_cast<const char*>(m_incoming.data()), m_incoming.size()));
        if (m_namedCode == kSetFolder && m_memory >= 1 && m_memory <= kMemories && ParseMachinePath(m_name))
            std::ofstream(CurrentFolderFile(m_memory), std::ios::trunc) << m_name;
        return;
    }
    const std::string text(reinterpret_cast<const char*>(m_incoming.data()),
        strnlen(reinterpret_cast<const char*>(m_incoming.data()), std::min(m_incoming.size(), m_expectLength)));
    if (done == Expect::Design) {
        const std::optional<fs::path> file = Resolve(m_memory, m_name, false);
        const std::optional<MachinePath> path = ParseMachinePath(m_name);
        if (!file || !path)
            return;
        // A design sent to a slot replaces what the slot held, under its new name.
        const fs::path target = file->parent_path() / OnDiskName(path->file, path->slot);
        if (*file != target)
            fs::remove(*file, error);
        fs::create_directories(target.parent_path(), error);
        m_incoming.resize(m_expectLength);
        WriteFileBytes(target, m_incoming);
    } else if (done == Expect::NewName && m_namedCode == kRenameOldName) {
        const std::optional<fs::path> file = Resolve(m_memory, m_name, true);
        const std::optional<MachinePath> renamed = ParseMachinePath(text);
        if (file && renamed && renamed->folders.empty() && !renamed->file.empty())
            fs::rename(
                *file, file->parent_path() / OnDiskName(renamed->file, SlotOf(file->filename().string()).first), error);
    } else if (done == Expect::FolderName && m_namedCode == kFolderPath) {
        const std::optional<fs::path> folder = Resolve(m_memory, m_name, true);
        const std::optional<MachinePath> renamed = ParseMachinePath(text);
        if (folder && renamed && renamed->folders.empty() && !renamed->file.empty())
            fs::rename(*folder, folder->parent_path() / renamed->file, error);
    }
}

bool SimulatedMachine::WritePacket(std::span<const std::uint8_t> packet)
{
    Note("write " + std::to_string(packet.size()));
    if (!Present() || m_expect == Expect::Nothing)
        return false;
    m_incoming.insert(m_incoming.end(), packet.begin(), packet.end());
    const std::size_t wanted = m_expect == Expect::Name ? 1 : m_expectLength;
    if (m_incoming.size() >= wanted)
        Finish();
    return true;
}

int SimulatedMachine::ReadPacket(std::span<std::uint8_t> buffer)
{
    Note("read " + std::to_string(buffer.size()));
    if (!Present())
        return -1;
    const std::size_t count = std::min(buffer.size(), m_outgoing.size() - m_outgoingAt);
    std::memcpy(buffer.data(), m_outgoing.data() + m_outgoingAt, count);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(count), buffer.end(), 0);
    m_outgoingAt += count;
    return static_cast<int>(buffer.size());
}

} // namespace

std::vector<fs::path> FolderMachineBus::Machines() const
{
    std::vector<fs::path> machines;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_root, error))
        if (entry.is_directory() && fs::exists(entry.path() / kIdentityFile)
            && !fs::exists(entry.path() / kUnpluggedFile) && entry.path().string().size() < kNameBufferSize)
            machines.push_back(entry.path());
    std::sort(machines.begin(), machines.end());
    return machines;
}

std::string FolderMachineBus::InterfacePath(int index)
{
    const std::vector<fs::path> machines = Machines();
    return index >= 0 && static_cast<std::size_t>(index) < machines.size() ? machines[index].string() : std::string();
}

std::unique_ptr<MachineDevice> FolderMachineBus::Open(const std::string& path)
{
    for (const fs::path& machine : Machines())
        if (machine.string() == path)
            return std::make_unique<SimulatedMachine>(machine);
    return nullptr;
}

bool CreateSimulatedMachine(const fs::path& folder, int id, const std::string& name)
{
    std::error_code error;
    for (int memory = 1; memory <= kMemories; ++memory)
        fs::create_directories(folder / ("memory" + std::to_string(memory)) / "EMB", error);
    if (error)
        return false;
    std::ofstream out(folder / kIdentityFile, std::ios::trunc);
    out << "id=" << id << "\nname=" << name << '\n';
    return static_cast<bool>(out);
}

} // namespace corvantia::sewing
