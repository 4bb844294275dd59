#pragma once

#include "styles/LetteringParams.h"

#include <QWidget>

#include <memory>
#include <string>

namespace corvantia {

class CLettering;
class CPrjDefaults;

/// The floating "Preview" window of an alphabet box: the text being typed, sewn in the alphabet chosen or pointed
/// at in the box's list, drawn to fit the window. It stays on top of the sheet and never takes the focus.
class CAlphabetPreview final : public QWidget {
public:
    explicit CAlphabetPreview(QWidget* parent);
    ~CAlphabetPreview() override;

    /// The text without the lettering's marks ("^", U+00A4, U+00AB and U+00BB).
    static std::u16string PreviewText(const std::u16string& text);

    /// Takes the text, its marks removed; redraws when it differs from the one shown.
    void SetPreviewText(const std::u16string& text);
    const std::u16string& GetPreviewText() const { return m_text; }
    void SetAlphabet(const CAlphabetIdentifier& alphabet);
    const CAlphabetIdentifier& GetAlphabet() const { return m_alphabet; }
    /// Shows the window below the widget, or moves it there when it shows.
    void ShowBelow(const QWidget& anchor);
    /// The stitches the window draws; none while there is no text or the alphabet sews none of it.
    std::size_t StitchCount();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Rebuild();

    std::u16string m_text;
    CAlphabetIdentifier m_alphabet;
    std::unique_ptr<CPrjDefaults> m_defaults;
    std::unique_ptr<CLettering> m_lettering;
    bool m_stale = true;
};

} // namespace corvantia
