#pragma once

#include "geometry/points/Point2D.h"
#include "platform/serial/Object.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

/// The identifier of a custom stitch pattern or tie: its name and the time the pattern was made, whose eight
/// 16-bit fields (year, month, day of week, day, hour, minute, second, millisecond) are kept in pairs, the
/// first of each pair in the low half.
class CCustomID : public CObject {
public:
    static constexpr int CurrentSchema = 1;

    std::string m_strName;
    int m_nValues[4] = {0, 0, 0, 0};

    bool operator==(const CCustomID& other) const;
    /// The name and the time it was made (local date, hour without a leading zero, minutes, AM or PM), on two
    /// lines or on one with two blanks between them.
    std::string GetDisplayText(bool twoLines) const;
    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;
};

/// Bits of the lock and trim word of a design object and of the project defaults, as the "Lock / Trim" page sets
/// them.
namespace LockFlag {
inline constexpr int TieInAfterTrim = 0x01;
inline constexpr int TieIn = 0x02;
inline constexpr int TieOff = 0x04;
inline constexpr int AutoTie = 0x08;
inline constexpr int AutoTrim = 0x10;
inline constexpr int TieOffBeforeTrim = 0x20;
/// The bits that ask for a tie-in, and those that ask for a tie-off.
inline constexpr int AnyTieIn = TieInAfterTrim | TieIn | TieOffBeforeTrim;
inline constexpr int AnyTieOff = TieInAfterTrim | TieOff | TieOffBeforeTrim;
} // namespace LockFlag

/// The tie-in or tie-off settings of a design object: which tie, how wide, how many stitches,
/// and the stitches of a user-defined tie with the name of its pattern.
class CTieParams : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    static constexpr double DefaultWidth = 4.0;

    CTieParams() = default;
    CTieParams(const CTieParams& other) : CObject(other) { *this = other; }
    /// Copies the settings and the custom stitches; a record that names a custom tie keeps its own
    /// stitches when the source has none.
    CTieParams& operator=(const CTieParams& other);
    bool operator==(const CTieParams& other) const;

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Appends the custom tie, fitted to the tie's length, at a point of the object's end, its last stitch
    /// heading along the direction (away from it at the end of the object). Needs two custom stitches or none.
    void PlaceCustomTie(CPoint2D at, CPoint2D direction, std::vector<CExpandedPoint>& target, bool atStart) const;
    /// Appends the custom tie at an end stitch, pointing toward its neighbour, which differs from it.
    void PlaceCustomTieAtStitch(
        CPoint2D end, CPoint2D neighbour, std::vector<CExpandedPoint>& target, bool atStart) const;

    /// The tie chosen on the page (a combo index); above 4 the custom tie.
    int Style = 0;
    double Width = DefaultWidth;
    int NumStitches = 0;
    int RotateCustTie = 0;
    std::vector<CExpandedPoint> m_customStitches;
    std::string m_strCustomName;
    /// Identifier of the custom pattern; null when there is none.
    std::unique_ptr<CCustomID> m_pCustomId;
};

} // namespace corvantia
