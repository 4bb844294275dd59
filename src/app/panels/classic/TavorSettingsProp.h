#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/ThreadProperties.h"
#include "colors/ColorSetting.h"
#include "document/pages/PageContext.h"

#include <QScrollArea>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace corvantia {

class CFabricStyle;
class COru4Doc;
class COru4PropertySheet;

/// Colour cells of 25 pixels in rows, scrolled vertically; a click on a cell tells its index.
class CVrAdvCheckerCtrl : public QScrollArea {
public:
    static constexpr int kCellSize = 25;

    explicit CVrAdvCheckerCtrl(QWidget* parent);

    /// Shows one cell for each of these thread colours (0x00BBGGRR, as the designs keep them).
    void SetColors(std::vector<std::int32_t> colors);
    int CellCount() const { return static_cast<int>(m_colors.size()); }
    const std::vector<std::int32_t>& Colors() const { return m_colors; }
    void SetCellClicked(std::function<void(int)> handler) { m_clicked = std::move(handler); }
    /// The cell under a point of the cells' own widget, counting scrolled rows; -1 for none.
    int CellAt(QPoint point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Columns() const;
    void Relayout();

    std::vector<std::int32_t> m_colors;
    std::function<void(int)> m_clicked;
};

/// The drawing beside the edits: two layers of material, the thread over them and its feed.
class CTavorFeedDrawing : public QWidget {
public:
    static constexpr int kHeight = 80;

    explicit CTavorFeedDrawing(QWidget* parent);
    void SetFeeds(int materialFeed, int columnFeed, int runFillFeed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_material = 0;
    int m_column = 0;
    int m_runFill = 0;
};

/// The classic "Tavor" page: the values the multi-head machine sews the project with, for the design as a
/// whole or, with "Settings By Color", for each colour step, and the thread types whose values a colour can
/// take. In the fabric styles' sheet it edits a style's machine values and hides all that concerns colours.
class CTavorSettingsProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = MakePageId(0x80000000u, 0);
    static constexpr const char* kCaption = "Tavor";
    /// The title of the sheet that "Color Sequence..." opens.
    static constexpr const char* kColorSequenceCaption = "Settings";

    struct Range {
        int least;
        int most;
    };
    static constexpr Range kColumnFeed{10, 90};
    static constexpr Range kRunFillFeed{60, 130};
    static constexpr Range kSpeed{300, 1500};
    static constexpr int kSpeedStep = 50;
    static constexpr Range kMaterialFeed{0, 40};
    static constexpr Range kAutofeed{0, 40};
    /// Thread types before this one are edited only when the profile's "EditThreadSettings" allows it.
    static constexpr int kFirstUserType = 4;

    CTavorSettingsProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    /// The colour step whose values the page shows, 1-based; 0 for none.
    void SetColorNumber(int number);
    void ShowColorSettings();
    void SetSettingsByColor(bool on);
    /// Remembers the values of a thread type row to apply to the current colour.
    void PickThreadType(int row);
    /// Copies the picked thread type into the page and into the current colour's setting.
    void ApplyThread();
    /// "Color Sequence...": the design's colour sequence on a page of its own, in a modal sheet; the colour cells
    /// show the sequence as it is afterwards.
    void EditColorSequence();
    /// The sequence's sheet that the next "Color Sequence..." opens, given before it runs; tests answer it.
    void SetColorSequenceSheetRunner(std::function<void(COru4PropertySheet&)> runner)
    {
        m_runSequenceSheet = std::move(runner);
    }
    QPushButton& ColorSequenceButton() const { return *m_colorSequence; }
    /// Opens the thread type's own page alone, when the row may be edited, and lists the types again after it.
    bool EditThreadType(int row);
    static bool IsThreadTypeEditable(int row);

    void SaveToFabricStyle(CFabricStyle& style) const;
    void LoadFromFabricStyle(const CFabricStyle& style);
    COru4Doc* GetDocument() const;

    const CVrColorSetting& Values() const { return m_values; }
    bool SettingsByColor() const { return m_settingsByColor; }
    const std::vector<CVrColorSetting>& ColorSettings() const { return m_colorSettings; }
    int ColorNumber() const { return m_colorNumber; }
    QSpinBox& ColumnFeedBox() const { return *m_columnFeed; }
    QSpinBox& RunFillFeedBox() const { return *m_runFillFeed; }
    QSpinBox& SpeedBox() const { return *m_speed; }
    QSpinBox& MaterialFeedBox() const { return *m_materialFeed; }
    QCheckBox& ByColorBox() const { return *m_byColor; }
    QCheckBox& ThreadBreakBox() const { return *m_threadBreak; }
    QCheckBox& BobbinBreakBox() const { return *m_bobbinBreak; }
    QComboBox& TailLengthList() const { return *m_tail; }
    QTreeWidget& ThreadTypeList() const { return *m_threadTypes; }
    QPushButton& ApplyThreadButton() const { return *m_applyThread; }
    CVrAdvCheckerCtrl& Checker() const { return *m_checker; }
    CTavorFeedDrawing& Drawing() const { return *m_drawing; }
    /// The thread types' sheet the next right click opens, given before it runs; tests answer it.
    void SetThreadSheetRunner(std::function<void(CThreadPropertiesSheet&)> runner) { m_runSheet = std::move(runner); }

private:
    void BuildControls();
    QSpinBox* AddSpin(QGridLayout* grid, int row, const char* label, Range range, int step);
    bool EditsFabricStyle() const;
    void LoadColorSettings();
    void RefreshColorChecker();
    void LoadThreadTypes();
    void FillThreadTypeList();
    void ShowValues();
    void ShowColorControls();
    /// A value the user changed: clamped, shown, and stored in the current colour's setting when sewn by colour.
    void OnValueEdited();
    void StoreInCurrentColor(const CVrColorSetting& previous);
    CVrColorSetting* CurrentColorSetting();
    std::vector<std::int32_t> StepColors() const;

    CVrColorSetting m_values;
    bool m_settingsByColor = false;
    int m_colorNumber = 1;
    std::vector<CVrColorSetting> m_colorSettings;
    std::array<ThreadSettings, ThreadSettings::kTypeCount> m_threadTypeValues;
    bool m_threadTypesLoaded = false;
    std::optional<CVrColorSetting> m_picked;
    bool m_showing = false;
    std::function<void(CThreadPropertiesSheet&)> m_runSheet;
    std::function<void(COru4PropertySheet&)> m_runSequenceSheet;

    QSpinBox* m_columnFeed = nullptr;
    QSpinBox* m_runFillFeed = nullptr;
    QSpinBox* m_speed = nullptr;
    QSpinBox* m_materialFeed = nullptr;
    QSpinBox* m_lower = nullptr;
    QSpinBox* m_upper = nullptr;
    QCheckBox* m_upperAdjust = nullptr;
    QCheckBox* m_threadBreak = nullptr;
    QCheckBox* m_bobbinBreak = nullptr;
    QButtonGroup* m_feedControl = nullptr;
    QComboBox* m_tail = nullptr;
    QComboBox* m_trim = nullptr;
    QCheckBox* m_byColor = nullptr;
    QLabel* m_colorLabel = nullptr;
    QLineEdit* m_colorNumberEdit = nullptr;
    QLabel* m_colorHint = nullptr;
    CVrAdvCheckerCtrl* m_checker = nullptr;
    CTavorFeedDrawing* m_drawing = nullptr;
    QWidget* m_threadGroup = nullptr;
    QTreeWidget* m_threadTypes = nullptr;
    QPushButton* m_applyThread = nullptr;
    QPushButton* m_colorSequence = nullptr;
};

} // namespace corvantia
