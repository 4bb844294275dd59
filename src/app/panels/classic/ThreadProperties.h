#pragma once

#include "app/panels/options/OptionPage.h"

#include <QDialog>

#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace corvantia {

class SettingsProfile;

/// The machine settings of one thread type, as the multi-head machine reads them from the profile's "Settings".
struct ThreadSettings {
    /// Rayon, Polyester, Cotton, Metallic and eight user-defined types.
    static constexpr int kTypeCount = 12;
    static constexpr int kMetallic = 3;

    /// The name of a thread type as lists show it.
    static std::string TypeName(int type);
    /// The factory settings of a type.
    static ThreadSettings Defaults(int type);
    /// The stored settings of a type, each missing one as the factory's; the factory's for a type out of range.
    static ThreadSettings Load(const SettingsProfile& profile, int type);
    /// Brings every value into its range; an upper autofeed limit below the lower becomes the lower.
    void Clamp();
    /// Writes every setting of the type; nothing for a type out of range.
    void Store(SettingsProfile& profile, int type) const;

    std::string name;
    int speed = 1200;
    int columnFeed = 40;
    int runFillFeed = 100;
    int materialFeed = 3;
    /// 0 long, 1 medium, 2 short.
    int tailLength = 1;
    int layerThickness = 1;
    /// 0 normal, 1 metallic.
    int trimType = 0;
    bool threadBreak = true;
    bool bobbinBreak = true;
    /// 0 standard, 1 automatic.
    int feedControlMode = 0;
    int autofeedLower = 1;
    int autofeedUpper = 40;
    bool autofeedUpperAdjust = false;
};

/// "Thread Properties": the machine settings of one thread type, edited by spin boxes and stored in the profile
/// on Apply, each value brought into its range.
class CThreadProperties : public COptionPage {
public:
    static constexpr const char* kCaption = "Thread Properties";

    CThreadProperties(std::string name, int threadType);

    bool UpdateData(bool save) override;
    bool OnApply() override;
    /// The factory settings of the page's type, shown to apply.
    void OnDefault();

    const ThreadSettings& Values() const { return m_values; }
    QLineEdit& NameEdit() const { return *m_name; }
    QSpinBox& SpeedBox() const { return *m_speed; }
    QSpinBox& ColumnFeedBox() const { return *m_columnFeed; }
    QSpinBox& AutofeedLowerBox() const { return *m_lower; }
    QSpinBox& AutofeedUpperBox() const { return *m_upper; }
    QComboBox& TailLengthList() const { return *m_tail; }
    QComboBox& TrimTypeList() const { return *m_trim; }

protected:
    void OnInitDialog() override;

private:
    int m_type;
    ThreadSettings m_values;
    QLineEdit* m_name = nullptr;
    QSpinBox* m_speed = nullptr;
    QSpinBox* m_columnFeed = nullptr;
    QSpinBox* m_runFillFeed = nullptr;
    QSpinBox* m_materialFeed = nullptr;
    QComboBox* m_tail = nullptr;
    QComboBox* m_trim = nullptr;
    QCheckBox* m_threadBreak = nullptr;
    QCheckBox* m_bobbinBreak = nullptr;
    QButtonGroup* m_feedControl = nullptr;
    QSpinBox* m_lower = nullptr;
    QSpinBox* m_upper = nullptr;
    QCheckBox* m_upperAdjust = nullptr;
};

/// The sheet that holds one thread type's page alone, titled by the type's list text.
class CThreadPropertiesSheet : public QDialog {
public:
    CThreadPropertiesSheet(const std::string& listText, int threadType, QWidget* parent);

    CThreadProperties& Page() const { return *m_page; }
    QPushButton* ApplyButton() const { return m_apply; }

private:
    CThreadProperties* m_page = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace corvantia
