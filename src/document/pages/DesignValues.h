#pragma once

#include "document/pages/PageExchange.h"

#include <string>

namespace corvantia {

class CDesign;

/// The values of the design page: a design's name and how it repeats, merged over the selected designs, where
/// a value that differs among them stays mixed and is stored nowhere.
class CDesignValues {
public:
    /// The repeat kind is mixed.
    static constexpr int kMixedKind = -1;
    /// The preview switch is mixed.
    static constexpr int kMixedPreview = 2;

    /// How copies are laid out across: not at all, by a count and spacing, or by a number of needles. The
    /// design keeps no choice of its own: it is worked out from the count when loading.
    enum class Across : int { Disabled = 0, Count = 1, Needles = 3 };

    /// "Needles (12/4)", or "Needles (Disabled)" for no needles; blank inside for a mixed value.
    static std::string NeedleText(int needles);

    /// The first design sets the values, each further one merges with them.
    void Load(const CDesign& design, bool first);
    /// Writes every value that is not mixed into the design, names it unless the name is empty, and lays out
    /// its copies again.
    void Store(CDesign& design) const;

    std::string name;
    Across across = Across::Disabled;
    /// The repeat kind (`RepeatMode`).
    int repeatKind = 0;
    int needles = 2;
    int countAcross = 1;
    int countDown = 1;
    /// Internal points.
    double spacingAcross = 254.0;
    double spacingDown = 254.0;
    int preview = 1;
};

} // namespace corvantia
