#pragma once

#include <QToolButton>

#include <cstdint>
#include <functional>

namespace corvantia {

/// A button that shows a colour and drops down a menu to choose another: a default entry at the top
/// ("Automatic" or "No Color", by the option it was made with) and "More Colors..." for any colour. Colours are
/// 0x00BBGGRR; the button shows no colour at all while it holds none (a mixed or missing value).
class CColorPickerButton : public QToolButton {
public:
    /// The options that name the default entry.
    enum DefaultEntry : int { kAutomatic = 0, kNoColor = 1 };
    /// The button holds no colour.
    static constexpr std::int32_t kEmpty = -1;
    /// The colour of the default entry.
    static constexpr std::uint32_t kDefaultColor = 0xff000000u;

    CColorPickerButton(int option, QWidget* parent);

    /// The colour shown: kEmpty, kDefaultColor or an RGB value.
    std::uint32_t Color() const { return m_color; }
    void SetColor(std::uint32_t color);
    bool IsEmpty() const { return m_color == static_cast<std::uint32_t>(kEmpty); }
    const char* DefaultText() const;

    /// Reports each colour the user chose.
    std::function<void()> onChosen;

    /// Takes a colour as if the user had chosen it.
    void Choose(std::uint32_t color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ChooseOther();

    int m_option;
    std::uint32_t m_color = static_cast<std::uint32_t>(kEmpty);
};

} // namespace corvantia
