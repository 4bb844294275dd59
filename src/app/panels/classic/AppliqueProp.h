#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/StitchProp.h"
#include "document/pages/AppliqueValues.h"

class QLabel;
class QPushButton;

namespace corvantia {

class CAppliqueCoverProp;
class CAppliqueOutlineProp;

/// The classic "Applique" page: the stitches of the applique's outline run, of its tackdown and of its cover
/// column, each edited on a sub-page of its own that opens alone in an "Applique Properties" sheet. What a
/// sub-page applies reaches the appliques through this page, in one undo step.
class CAppliqueProp final : public COru4VisualObjPropPage {
public:
    static constexpr std::uint64_t kPageId = 0x40000;
    static constexpr std::uint32_t kTypeMask = 0x10002000u;
    /// "Stitches change".
    static constexpr int kApplyHint = 45317;
    static constexpr const char* kCaption = "Applique";
    static constexpr const char* kSubSheetCaption = "Applique Properties";

    CAppliqueProp();
    ~CAppliqueProp() override;

    bool IsPageSkipped() const override;
    void LoadFromDefaults() override;
    void StoreToDefaults(CPrjDefaults& defaults) override;
    void LoadFromObject(COutlines* object, int pass) override;
    void StoreToObject(COutlines& object) override;
    bool UpdateData(bool save) override;

    /// The outline page's values go into the outline record, and the page applies.
    void TransferOutline();
    /// The outline page's values while it is open, else the cover page's, go into the first column record,
    /// and the page applies.
    void TransferFirst();
    /// The cover page's values go into the second column record, and the page applies.
    void TransferSecond();

    /// Open the sub-pages of the outline, the tackdown and the cover.
    void EditOutline();
    void EditTackdown();
    void EditCover();

    const CAppliqueValues& Values() const { return m_values; }
    QPushButton& OutlineButton() const { return *m_outlineButton; }
    QPushButton& TackdownButton() const { return *m_tackdownButton; }
    QPushButton& CoverButton() const { return *m_coverButton; }
    /// The sub-page open now, or null.
    CAppliqueOutlineProp* OpenOutlinePage() const { return m_outlinePage; }
    CAppliqueCoverProp* OpenCoverPage() const { return m_coverPage; }

private:
    /// Runs the sheet of one sub-page, which has loaded its record; true when it ended with OK.
    bool RunSubSheet(COru4PropertyPage& page);
    void EditWithOutlinePage(int record, int applyMode);
    void EditWithCoverPage(int record, int applyMode);
    /// The sub-page held changes: they go into its record and the page counts as modified.
    void TakeChanges(int record, bool changed, bool fromOutlinePage);
    void ShowSummaries();

    CAppliqueValues m_values;
    CAppliqueOutlineProp* m_outlinePage = nullptr;
    CAppliqueCoverProp* m_coverPage = nullptr;
    QPushButton* m_outlineButton = nullptr;
    QPushButton* m_tackdownButton = nullptr;
    QPushButton* m_coverButton = nullptr;
    QLabel* m_outlineSummary = nullptr;
    QLabel* m_tackdownSummary = nullptr;
    QLabel* m_coverSummary = nullptr;
};

/// A column record of an applique on the column page. It loads from and stores into the record that the
/// applique page hands it, never from objects or defaults; its Apply hands the values to the applique page.
class CAppliqueCoverProp final : public CColumnProp {
public:
    /// Apply modes: the first column record (the tackdown), or the second (the cover).
    static constexpr int kApplyFirst = 1;
    static constexpr int kApplySecond = 2;

    /// `corner` is kept for the callers that name one; the page does not use it.
    CAppliqueCoverProp(CAppliqueProp* owner, int corner, int applyMode);
    ~CAppliqueCoverProp() override;

    bool IsPageSkipped() const override { return false; }
    /// Notes the page as the context's active page; nothing loads.
    bool OnSetActive() override;
    bool OnApply() override;

    virtual void LoadFromAppliqueRecord(const AppliqueRecords& records);
    virtual void StoreToAppliqueRecord(const AppliqueRecords& records);

    int ApplyMode() const { return m_applyMode; }
    int Corner() const { return m_corner; }

private:
    CAppliqueProp* m_owner;
    int m_corner;
    int m_applyMode;
};

/// The outline run record of an applique, or a walk tackdown's record, on the stitch page in its plain and
/// bean form. Like the cover page it edits only the record the applique page hands it.
class CAppliqueOutlineProp final : public CStitchProp {
public:
    /// Apply modes: the outline record, or the first column record when the tackdown is a walk.
    static constexpr int kApplyOutline = 0;
    static constexpr int kApplyFirst = 1;

    CAppliqueOutlineProp(CAppliqueProp* owner, int applyMode);
    ~CAppliqueOutlineProp() override;

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;

    virtual void LoadFromAppliqueRecord(const AppliqueRecords& records);
    virtual void StoreToAppliqueRecord(const AppliqueRecords& records);

    int ApplyMode() const { return m_applyMode; }

protected:
    void UpdateControls() override;

private:
    CAppliqueProp* m_owner;
    int m_applyMode;
};

} // namespace corvantia
