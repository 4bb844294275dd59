#pragma once

#include <array>
#include <memory>

namespace corvantia {

class CHoop;
class CMeasurements;
class CMultiRingTable;
class CRingTable;

/// What the multi-ring set-up shows, sizes and offsets in the user's hoop unit.
struct MultiRingValues {
    static constexpr int kMaxRings = 10;

    int outerType = 0;
    float outerXSize = 0.0f;
    float outerYSize = 0.0f;
    int ringCount = 0;
    std::array<float, kMaxRings> xOffset{};
    std::array<float, kMaxRings> yOffset{};
};

/// The rules of the multi-ring set-up of a hoop: its outer hoop and the positions of up to ten rings, read from
/// the hoop's rows and written back by Apply, each Apply one change of the database.
class CMultiRingEdit {
public:
    CMultiRingEdit(CHoop& hoop, const CMeasurements& units);
    ~CMultiRingEdit();
    CMultiRingEdit(const CMultiRingEdit&) = delete;
    CMultiRingEdit& operator=(const CMultiRingEdit&) = delete;

    /// Reads the outer hoop and the rings. A multi-ring whose rings are fewer than it counts keeps the count
    /// shown but stores the number of rings it has; a reference to a missing row becomes 0 in the hoop.
    void Load();

    /// Saves the outer hoop, and with more than one ring the multi-ring and its rings. False, with the database
    /// as it was, when the database refused a write.
    bool Apply();
    /// Saves the outer hoop alone, as before its custom outline is edited.
    bool SaveOuterHoop();

    CHoop& Hoop() const { return m_hoop; }
    bool Editable() const;
    int OfferedTypeCount() const;

    MultiRingValues values;

private:
    bool WriteAll();
    bool WriteOuterHoop();
    bool WriteRings();
    /// Runs a write as one change of the database; a refused one is undone, told, and the values loaded again.
    bool AsOneChange(bool (CMultiRingEdit::*write)());
    float ToPoints(float value) const;
    float FromPoints(float value) const;

    CHoop& m_hoop;
    const CMeasurements& m_units;
    std::unique_ptr<CMultiRingTable> m_multiRing;
    std::unique_ptr<CRingTable> m_outer;
};

} // namespace corvantia
