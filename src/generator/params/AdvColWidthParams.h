#pragma once

#include "platform/serial/Object.h"

#include <array>

namespace corvantia {

class CArchive;
class CParamStream;

/// The advanced column-width table: for thirteen column widths, the X and Y width percentages (factors A and
/// B) and the X and Y width amounts (factors C and D) that a width change applies to a column of that width.
class CAdvColWidthParams : public CObject {
public:
    static constexpr int kSchema = 2;
    static constexpr int kRowCount = 13;

    /// Link bits of `m_nLinkFlags`: a set bit keeps the second column of a pair apart from the first.
    static constexpr int kPercentYApart = 0x01;
    static constexpr int kAmountYApart = 0x02;

    struct Row {
        double width = 0.0;
        double percentX = 100.0; ///< factor A
        double percentY = 100.0; ///< factor B
        double amountX = 0.0; ///< factor C
        double amountY = 0.0; ///< factor D
    };

    /// The four factors that apply to a column of one width.
    struct Factors {
        double percentX = 100.0;
        double percentY = 100.0;
        double amountX = 0.0;
        double amountY = 0.0;
    };

    CAdvColWidthParams();

    /// The factors at a column width, interpolated between the rows around it. Below the first row's width
    /// the percentages are the first row's and its amounts shrink towards no change at width 0; from the
    /// last row's width on the last row holds.
    Factors Lookup(double width) const;

    void Serialize(CParamStream& stream, int schema);
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    /// True when factor B equals factor A in every row while the two are linked.
    bool PercentsLinked() const;
    /// True when factor D equals factor C in every row while the two are linked.
    bool AmountsLinked() const;
    void SetLinks(bool linkPercents, bool linkAmounts);

    /// Fills the table with the built-in preset of the kind (1 and 300 share one, 2 and 400 another, 3 a third,
    /// any other kind the general one). With loadOverride, a table stored for a kind above 0 in the settings
    /// profile replaces the built-in one; a damaged stored table is ignored.
    void SetPreset(int kind, bool loadOverride = false);
    /// Keeps the table in the settings profile as the one of a preset kind above 0, which `SetPreset` with
    /// loadOverride then gives back; false when nothing was stored.
    bool StorePreset(int kind) const;

    int m_nPreset = 0;
    int m_nLinkFlags = 0;
    double m_dAdvValue = 0.0;
    std::array<Row, kRowCount> m_widthTable;
};

} // namespace corvantia
