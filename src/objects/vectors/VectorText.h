#pragma once

#include <string>

namespace corvantia {

/// The kind name by which artwork readers make text that stays lettering in the drawing; the lettering library
/// registers it, and without it a reader leaves text out.
inline constexpr const char* kVectorTextKind = "VectorLettering";

/// What an artwork reader sets of such text: the font and the text itself.
class IVectorText {
public:
    virtual ~IVectorText() = default;
    /// The font size in points and the font's face name (empty for the default face).
    virtual void SetFont(const std::string& name, double size) = 0;
    /// Lays the text out in the font; false, changing nothing, for a text of blanks and control characters alone.
    virtual bool SetText(const std::u16string& text) = 0;
};

} // namespace corvantia
