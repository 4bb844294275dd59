#pragma once

#include <array>
#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CStitchParam;

/// The stitch records of an applique that its page edits: the outline run, and the two column records of the
/// tackdown and the cover.
namespace AppliqueRecord {
inline constexpr int kOutline = 0;
inline constexpr int kFirstColumn = 1;
inline constexpr int kSecondColumn = 2;
inline constexpr int kCount = 3;
} // namespace AppliqueRecord

/// The same stitch record of every applique a page edits, or of the defaults.
using AppliqueRecords = std::vector<CStitchParam*>;

/// The values of the applique page: a copy of the stitch records of each applique loaded, or of the defaults,
/// which the applique's sub-pages show merged and change where they are not mixed. Applying writes each copy
/// back into its own applique, which then sews again.
class CAppliqueValues {
public:
    /// The tackdown kinds of the loaded appliques differ.
    static constexpr int kMixedTackdown = -1;

    CAppliqueValues();
    ~CAppliqueValues();
    CAppliqueValues(CAppliqueValues&&) noexcept;
    CAppliqueValues& operator=(CAppliqueValues&&) noexcept;

    static bool EditsObject(const COutlines& object);

    /// Forgets what was loaded.
    void Clear();
    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Adds an applique's records; false for an object the page leaves alone.
    bool LoadFromObject(COutlines& object);
    /// Writes the applique's own copy back and sews it again; false for an object that was not loaded.
    bool StoreToObject(COutlines& object) const;
    /// Writes the records loaded from the defaults, or else those of the first applique, into the defaults.
    void StoreToDefaults(CPrjDefaults& defaults) const;

    bool IsEmpty() const { return m_entries.empty(); }
    /// That record of every applique loaded, in the order they were loaded.
    AppliqueRecords Records(int which) const;
    /// The kind of tackdown the loaded appliques share (`CApplique::kWalkTackdown` or `kColumnTackdown`), or
    /// `kMixedTackdown`.
    int TackdownType() const;

private:
    struct Entry {
        /// The applique the copies came from; null for the defaults.
        const COutlines* object = nullptr;
        std::array<std::unique_ptr<CStitchParam>, AppliqueRecord::kCount> records;
        int tackdownType = 0;
    };
    const Entry* Find(const COutlines* object) const;

    std::vector<Entry> m_entries;
};

} // namespace corvantia
