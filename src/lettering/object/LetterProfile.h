#pragma once

#include <map>

namespace corvantia {

class CLetter;

/// Where a letter has ink, band by band up its height, as a layout sizes it: the leftmost and rightmost ink in
/// each band, measured from the left of the letter's box. Kerning sets two letters so that their ink keeps a
/// white space between them in every band that both reach, rather than their boxes.
class LetterProfile {
public:
    /// The profile of the letter's outlines under the layout's horizontal and vertical scale and slant (radians),
    /// in bands of the given height above and below the baseline.
    LetterProfile(const CLetter& letter, double scaleX, double scaleY, double slant, double bandHeight);

    bool Empty() const { return m_bands.empty(); }
    /// How far the next letter's box must start after this one's so that in every band both reach their ink is
    /// `white` apart; none when they share no band.
    bool AdvanceTo(const LetterProfile& next, double white, double& advance) const;

private:
    struct Extent {
        double left;
        double right;
    };
    void AddSegment(double ax, double ay, double bx, double by);
    void AddInk(int band, double left, double right);

    double m_bandHeight;
    std::map<int, Extent> m_bands;
};

} // namespace corvantia
