#pragma once

namespace corvantia {

/// What a colour page (a page whose id carries the colour-page flag 0x8000) does for spoken commands: focusing
/// its "Find Number" and needle fields, running its two searches, and choosing a colour of its checker or an
/// entry of its list.
class IColorPageVoice {
public:
    virtual ~IColorPageVoice() = default;
    virtual void FocusFindNumber() = 0;
    /// 0 runs the first search action of the page, 1 the second.
    virtual void Search(int which) = 0;
    virtual void FocusNeedle() = 0;
    /// The checker's colour number n (1-based).
    virtual void SelectCheckerColor(int number) = 0;
    /// The page's entry at index (0-based).
    virtual void SelectEntry(int index) = 0;
};

} // namespace corvantia
