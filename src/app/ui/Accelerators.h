#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// One entry of an accelerator table: Win32 accelerator flags, the key and the command it runs.
struct AccelEntry {
    unsigned char flags = 0;
    unsigned short key = 0;
    int command = 0;

    friend bool operator==(const AccelEntry&, const AccelEntry&) = default;
};

using AccelTable = std::vector<AccelEntry>;

/// A window whose keyboard shortcuts an accelerator manager sets.
class AcceleratorTarget {
public:
    virtual ~AcceleratorTarget() = default;
    /// The shortcuts in force.
    virtual AccelTable CurrentAcceleratorTable() const = 0;
    /// Replaces the shortcuts; false leaves the old ones in force.
    virtual bool InstallAcceleratorTable(const AccelTable& table) = 0;
};

/// One key binding of a command. Locked bindings are built in and can never be removed; free ones are the user's.
class CAccelsOb {
public:
    CAccelsOb() = default;
    CAccelsOb(unsigned char flags, unsigned short key, bool locked) : m_cVirt(flags), m_wKey(key), m_bLocked(locked) { }
    virtual ~CAccelsOb() = default;
    CAccelsOb(const CAccelsOb&) = default;
    CAccelsOb& operator=(const CAccelsOb&) = default;

    /// The text kept in the shortcut file: the modifiers, then "#" and the key's number ("Ctrl+Shift+#116").
    std::string GetStorageText() const;
    /// The text shown to the user: the modifiers, then the key's name ("Ctrl+Shift+F5").
    std::string GetDisplayText() const;
    /// Reads a storage text; a key part that is neither "#" and digits nor one character leaves key 0.
    bool ParseStorageText(const std::string& text);

    bool IsEqual(unsigned short key, bool ctrl, bool alt, bool shift) const;

    unsigned char m_cVirt = 0;
    unsigned short m_wKey = 0;
    bool m_bLocked = false;
};

/// A command that may carry shortcuts: its number, its name and its bindings in the order they were added.
class CCmdAccelOb {
public:
    CCmdAccelOb() = default;
    CCmdAccelOb(int id, std::string name) : m_wIDCommand(id), m_strName(std::move(name)) { }
    CCmdAccelOb(unsigned char flags, int id, unsigned short key, std::string name, bool locked);
    virtual ~CCmdAccelOb() = default;

    void AddAccel(unsigned char flags, unsigned short key, bool locked);
    void RemoveUserAccels();
    void CopyFrom(const CCmdAccelOb& other);
    void Reset();

    int m_wIDCommand = 0;
    std::string m_strName;
    std::vector<std::unique_ptr<CAccelsOb>> m_Accels;
};

/// The command-to-key map of a window: built-in keys locked, the user's keys free and kept in
/// "Accelerators.xml". It builds the window's shortcuts from the map.
class CAcceleratorManager {
public:
    CAcceleratorManager() = default;
    CAcceleratorManager(const CAcceleratorManager& other) { *this = other; }
    /// A deep copy of the map; the connected window stays.
    CAcceleratorManager& operator=(const CAcceleratorManager& other);
    ~CAcceleratorManager();

    void Connect(AcceleratorTarget* target) { m_target = target; }

    /// The name of a command: its text after the last line break, or the whole text.
    static std::string CommandName(int id);

    void CreateEntry(int id);
    bool SetAccel(unsigned char flags, int id, unsigned short key, const std::string& name, bool locked);
    /// Adds the keys of a table (null: the connected window's) that run the command; the last result.
    bool AddCommandAccel(int id, const std::string& name, const AccelTable* table, bool locked);
    bool DeleteEntry(int id);
    bool SaveDefaults();
    void ResetToDefaults();

    bool SaveCustomAccelerators(const std::filesystem::path& file) const;
    bool LoadCustomAccelerators(const std::filesystem::path& file);

    /// The user's shortcuts kept as the binary values "Accelerators" and "Accelerators Size" of a section of a
    /// settings profile, which the manager remembers for SaveToRegistry. Loading replaces the user's keys of every
    /// command the values name and rebuilds the window's shortcuts; false, with the map as it was, when the values
    /// are missing or cannot be read.
    bool LoadFromRegistry(SettingsProfile* root, const std::string& section);
    /// Writes the user's keys to the section the last load named; true when both values were written.
    bool SaveToRegistry();

    /// The table of every binding, with the lower-case twin of every plain character.
    AccelTable BuildAcceleratorTable() const;
    /// Installs the table in the connected window; false leaves the window's shortcuts as they were.
    bool CreateAcceleratorTable();

    bool DefaultsSaved() const { return m_bDefaultsSaved; }
    const std::map<int, std::unique_ptr<CCmdAccelOb>>& Commands() const { return m_commands; }
    CCmdAccelOb* Command(int id);
    const std::map<std::string, int>& Names() const { return m_names; }

    /// The user's shortcut file in the settings folder.
    static std::filesystem::path DefaultFile();

private:
    AcceleratorTarget* m_target = nullptr;
    std::map<std::string, int> m_names;
    std::map<int, std::unique_ptr<CCmdAccelOb>> m_commands;
    std::map<int, std::unique_ptr<CCmdAccelOb>> m_defaults;
    bool m_bDefaultsSaved = false;
    SettingsProfile* m_registryRoot = nullptr;
    std::string m_registrySection;
};

} // namespace corvantia
