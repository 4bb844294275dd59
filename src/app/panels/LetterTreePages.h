#pragma once

#include "app/panels/DynTreePageBase.h"

class QComboBox;

namespace corvantia {

class CAlphabetPreview;

/// The "Letters" page of the object properties: the alphabet with its bold and italic toggles, letter height,
/// width and slant, the text with its kern and trim marks, the baseline with its arc and envelope, the
/// connections, the justification and the stitch order of the selected letterings.
class CLetterTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Letters";

    explicit CLetterTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    /// The mark buttons put their character at the caret of the text, which then counts as edited; the code
    /// sheet button opens the alphabet's code sheet.
    void OnValueChanged(const std::string& key) override;
    /// Typing in the text marks it edited until the next full refresh.
    void OnValueEditing(const std::string& key) override;
    /// An edited text is reported even when it was typed back to what it was.
    bool AcceptEditedText(const std::string& key) const override;
    /// A full refresh gives the alphabet preview the lettering's text, none when the letterings differ in it.
    void RefreshControl(Record* record = nullptr) override;
    /// The floating preview of the text in the alphabet pointed at while the alphabet list is open.
    CAlphabetPreview& Preview() const { return *m_preview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InsertMark(char16_t mark);
    void OpenCodeSheet();
    /// Lists the alphabets of the lettering's kind as the alphabet box opens, the shown one kept chosen.
    void FillAlphabetBox();
    QComboBox* AlphabetBox() const;
    void PreviewAlphabetAt(int index);

    CAlphabetPreview* m_preview = nullptr;
    /// The text as the last full refresh read it.
    std::string m_lastText;
    /// Whether the user edited the text since the last full refresh.
    bool m_textEdited = false;
};

/// "Letters::Spacing": automatic kerning, line, horizontal and vertical spacing, and the word space.
class CLetterSpacingTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Letters::Spacing";

    explicit CLetterSpacingTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// "Letters::Monogram": the monogram switch and the height and density of the first, middle and last letter.
class CLetterMonogramTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Letters::Monogram";

    explicit CLetterMonogramTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// "Letters::Auto Borders": whether borders are sewn round the letters, their stitch type and width, and whether
/// they come last, after a colour change, and with or without the letters.
class CLetterAutoBordersTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders";

    explicit CLetterAutoBordersTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

} // namespace corvantia
