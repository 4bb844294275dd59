#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "hoops/tables/MachineTables.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class CHoop;
class CHoopDatabase;
class CMeasurements;

/// "New Hoop": asks for the name of a new hoop; OK only while the name holds text.
class CNewHoop final : public QDialog {
public:
    explicit CNewHoop(QWidget* parent = nullptr);
    std::string Name() const;
    QLineEdit& NameEdit() const { return *m_name; }

private:
    QLineEdit* m_name = nullptr;
};

/// The hoop page of the project: the machine and hoop of the design, the hoops of the hoop and machine database
/// with their sizes, shapes and machines, and whether the design fits in the sew field. Hoop edits go to the
/// database directly; the document takes the hoop, the machine and the workspace size on Apply.
class CHoopProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x20000000;
    static constexpr const char* kCaption = "Revu Divovov";
    /// The machine shown when the project names none that the database holds.
    static constexpr std::int32_t kFallbackMachineId = 27;

    CHoopProp();
    ~CHoopProp() override;

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    void LoadSelection(std::int32_t fallbackMachineId);
    void FillManufacturers();
    void FillMachines();
    void FillHoops();
    void FillHoopTypes();
    void LoadHoopValues();
    void UpdateControlStates();
    void LoadHoopPicture();
    /// Deletes the current hoop and its list entry; false, told to the user, when the database refused.
    bool RemoveHoop();
    /// Checks the design's stitches against the sew field and tells the user the outcome.
    void TraceDesign();

    void OnManufacturerChanged();
    void OnMachineChanged();
    void OnHoopChanged();
    void OnTypeChanged();
    void OnAddHoop();
    void OnDeleteHoop();
    void OnCustomizeHoops();
    void OnHoopShape(int mode);
    void OnMultiRing();
    void OnChangeMachines();
    void OnSaveAsDefault();
    void OnTrace();

    CHoop* CurrentHoop() const { return m_hoop.get(); }
    const std::optional<CMachineEntry>& CurrentMachine() const { return m_machine; }
    bool IsListEmpty() const { return m_bListEmpty; }

    QComboBox& ManufacturerList() const { return *m_manufacturers; }
    QComboBox& MachineList() const { return *m_machines; }
    QComboBox& HoopList() const { return *m_hoops; }
    QComboBox& TypeList() const { return *m_types; }
    QLineEdit& WidthEdit() const { return *m_width; }
    QLineEdit& HeightEdit() const { return *m_height; }
    QLineEdit& XOffsetEdit() const { return *m_xOffset; }
    QLineEdit& YOffsetEdit() const { return *m_yOffset; }
    QLineEdit& ThicknessEdit() const { return *m_thickness; }
    QLineEdit& MarginEdit() const { return *m_margin; }
    QLineEdit& BitmapEdit() const { return *m_bitmap; }
    QLineEdit& PartNumberEdit() const { return *m_partNumber; }
    QListWidget& AssociatedMachines() const { return *m_associated; }
    QPushButton* Button(int id) const;

private:
    /// Writes a new hoop and its link to the current machine; tells the user and keeps nothing when refused.
    bool AddToDatabase(CHoop& hoop);
    /// The values the page shows, lengths in the hoop unit.
    struct Shown {
        float width = 0;
        float height = 0;
        float xOffset = 0;
        float yOffset = 0;
        float thickness = 0;
        float margin = 0;
        int type = -1;
        std::string bitmap;
        std::string partNumber;
    };

    CHoopDatabase* Database();
    const CMeasurements& Units() const;
    /// Selects the entry of the current machine (by unique id) and the current hoop (by unique id, else the
    /// first).
    void SelectCurrentMachine();
    void SelectCurrentHoop();
    void SelectShownType();
    void RemoveTypeEntry(int type);
    /// What became of the page's values when they went into the hoop and the database.
    enum class HoopStore { Stored, ShapeRefused, WriteRefused };

    bool ApplyHoop();
    /// Moves the shown values into the hoop and writes it back, its sew field rebuilt for a new size.
    HoopStore StoreHoop();
    void SetProjectHoop();
    void MarkSelectionChanged();

    std::unique_ptr<CHoop> m_hoop;
    std::optional<CMachineEntry> m_machine;
    std::vector<CMachineEntry> m_machineEntries;
    std::vector<std::unique_ptr<CHoop>> m_hoopEntries;
    Shown m_shown;
    bool m_bListEmpty = true;
    bool m_bSelectionChanged = false;
    bool m_bSizeChanged = false;
    bool m_bLoading = false;

    QComboBox* m_manufacturers = nullptr;
    QComboBox* m_machines = nullptr;
    QComboBox* m_hoops = nullptr;
    QComboBox* m_types = nullptr;
    QLineEdit* m_partNumber = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_xOffset = nullptr;
    QLineEdit* m_yOffset = nullptr;
    QLineEdit* m_thickness = nullptr;
    QLineEdit* m_bitmap = nullptr;
    QLineEdit* m_margin = nullptr;
    QListWidget* m_associated = nullptr;
    QLabel* m_picture = nullptr;
    std::vector<std::pair<int, QPushButton*>> m_buttons;
};

} // namespace corvantia
