#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/PageContext.h"
#include "styles/FabricStyle.h"

#include <QListWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace corvantia {

class CFabricStyle;
class CTavorSettingsProp;

/// The classic "Fabric Styles" page: picks a fabric style, saves the values of the sheet's other pages into it
/// under a name, deletes one, marks the alphabets and fonts that suit the fabric, and hands the chosen style to
/// the document, which applies it to the project, the selection or only to new objects.
class CFabricStylesProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0, 32);
    static constexpr const char* kCaption = "Fabric Styles";
    /// The first entry of the style box, which stands for no style.
    static constexpr const char* kNoStyleText = "No Fabric Style";
    static constexpr const char* kEmptyNameText = "Please enter a fabric style name.";
    static constexpr const char* kReservedNameText
        = "%s is a name that is reserved by Varno.\nPlease select another name for your fabric style.";
    static constexpr const char* kSaveChangesText
        = "There have changes made to the selected fabric style.\nWould you like to save these changes?";
    /// The names of the styles that come with the program, which the user may not save under.
    static constexpr std::array<const char*, 6> kReservedNames{
        "Denim", "Tackle Twill", "Poplin Cap", "Terry Cloth", "Fleece", "Pique"};

    /// The kinds of the alphabet list, in its order, and the prefixes of their entries.
    enum AlphabetKind {
        kOfaAlphabet = FabricAlphabetKind::kStitched,
        kMappedAlphabet = FabricAlphabetKind::kMapped,
        kOldestAlphabet = FabricAlphabetKind::kOldest,
        kTrueTypeFont = FabricAlphabetKind::kTrueType
    };
    static constexpr std::array<const char*, 4> kKindPrefixes{"OA", "TTM", "EA", "TT"};

    struct FontListStruct {
        int kind = kOfaAlphabet;
        std::string name;
        std::string secondName;
        int number = 0;
    };

    CFabricStylesProp();
    ~CFabricStylesProp() override;

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    /// The handlers of the page's buttons and of a change of the style box.
    void OnSave();
    void OnDelete();
    void OnSelectAll();
    void OnClearAll();
    void OnCodeSheet();
    void OnStyleChanged();

    /// The style the page edits, null while "No Fabric Style" is chosen.
    CFabricStyle* Style() const { return m_pStyle; }
    QComboBox& StyleBox() const { return *m_styles; }
    QListWidget& AlphabetList() const { return *m_alphabets; }
    QCheckBox& UseAllCheck() const { return *m_useAll; }
    QButtonGroup& ApplyTypeGroup() const { return *m_applyType; }
    QPushButton& SaveButton() const { return *m_save; }
    QPushButton& DeleteButton() const { return *m_delete; }
    const std::vector<FontListStruct>& FontList() const { return m_fontList; }

    /// The name of an alphabet list entry: its text after the first hyphen and the blank that follows it.
    static std::string EntryName(const std::string& text);
    static bool IsReservedName(const std::string& name);

private:
    void FillStyleBox();
    void EmptyStyleBox();
    void FillAlphabetList();
    void ShowChecks();
    void LoadPageSet();
    void PassUseAll();
    /// Selects every entry of the box whose text is the name; the last one stays selected.
    void SelectEntriesNamed(const std::string& name, bool ignoreCase);
    CFabricStyle* EntryStyle(int index) const;
    void SetAllChecks(bool checked);
    /// The five parameter pages of the sheet that exist, in the order they store into a style.
    std::vector<COru4VisualObjPropPage*> ParameterPages() const;
    bool SiblingsModified() const;
    void ClearSiblingsModified();

    std::string m_strStyleName;
    int m_nApplyType = 0;
    bool m_bUseAll = true;
    CFabricStyle* m_pStyle = nullptr;
    bool m_bAlphabetsChanged = false;
    /// The style made by the page itself: from the document's, or for a save without a chosen style.
    std::unique_ptr<CFabricStyle> m_ownStyle;
    /// The styles of the box's entries after the first, in its order.
    std::vector<std::unique_ptr<CFabricStyle>> m_entryStyles;
    std::vector<FontListStruct> m_fontList;

    COru4VisualObjPropPage* m_pLockPage = nullptr;
    COru4VisualObjPropPage* m_pStitchPage = nullptr;
    COru4VisualObjPropPage* m_pColumnPage = nullptr;
    COru4VisualObjPropPage* m_pFillPage = nullptr;
    COru4VisualObjPropPage* m_pLetteringPage = nullptr;
    CTavorSettingsProp* m_pMachinePage = nullptr;

    QComboBox* m_styles = nullptr;
    QCheckBox* m_useAll = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QListWidget* m_alphabets = nullptr;
    QButtonGroup* m_applyType = nullptr;
    bool m_filling = false;
};

} // namespace corvantia
