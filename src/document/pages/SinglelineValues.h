#pragma once

#include <string>

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// The values of the single line page: where single-line columns lie beside their line and how wide they are,
/// loaded from the defaults or merged over the objects, and stored back without touching what stayed mixed.
class CSinglelineValues {
public:
    static constexpr int kMixed = -1;
    static constexpr int kCentre = 0;
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;
    static constexpr int kCustom = 3;
    static constexpr int kEvenSplit = 50;

    /// The split text: "%3d%% Left, %3d%% Right" with the left and the right share.
    static std::string SplitText(int split);

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// The first single line sets the values, later ones merge; false for other objects.
    bool LoadFromObject(const COutlines& object);
    /// Ends loading: the width turns into display units.
    void FinishLoading();
    bool StoreToObject(COutlines& object) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;

    int placement = kCentre;
    /// Display units of column widths; 0 mixed.
    double width = 0.0;
    /// Percent of the width right of the line; `kMixed` mixed.
    int split = kEvenSplit;
    /// The defaults offer a custom split.
    bool customOffered = true;
    bool loaded = false;

private:
    bool m_inPoints = false;
};

} // namespace corvantia
