#pragma once

#include "app/panels/options/OptionPage.h"

#include <vector>

class QCheckBox;
class QPushButton;

namespace corvantia {

/// "File Associations": the stitch file types that the desktop opens with the program. A checked type makes the
/// program its default application on Apply; an unchecked one stops being the program's, leaving another
/// program's default alone. The program's own designs go to it as well.
class CFileAssocDlg : public COptionPage {
public:
    static constexpr const char* kCaption = "File Associations";

    CFileAssocDlg();

    bool UpdateData(bool save) override;
    bool OnApply() override;

    /// The box of a type of `AssociableTypes`; null for the type that has none.
    QCheckBox* Box(int index) const { return m_boxes.at(static_cast<std::size_t>(index)); }
    QPushButton& AddAllButton() const { return *m_addAll; }
    QPushButton& RemoveAllButton() const { return *m_removeAll; }

protected:
    void OnInitDialog() override;

private:
    void SetAll(bool associate);

    std::vector<bool> m_bAssociate;
    std::vector<QCheckBox*> m_boxes;
    QPushButton* m_addAll = nullptr;
    QPushButton* m_removeAll = nullptr;
};

} // namespace corvantia
