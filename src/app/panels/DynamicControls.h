#pragma once

#include "properties/values/Markers.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QIcon;
class QPoint;

namespace corvantia {

struct CRect2D;
class CDynamicControls;
class CSpinArrows;

/// The measurement kind of a plain number shown without units.
inline constexpr int kPlainNumber = 14;

/// The main window's popup marker: kPopupOpenMarker while a popup of built controls is open, 0 otherwise.
/// Clickable controls open no popup while it is set.
inline constexpr int kPopupOpenMarker = 5;
int& PopupMarker();

/// Limits and formatting of a number edit. Minimum and maximum are internal units; the spin step is in the units
/// the user sees.
struct NumberEditRange {
    double initialValue = 3.0;
    double minimum = 0.0;
    double maximum = 100.0;
    int decimals = 0;
    int measureKind = kPlainNumber;
    double spinStep = 1.0;
    double scale = 1.0;
};

/// The value handler of a custom window built into a control set.
class CDymamicWindowInterface {
public:
    virtual ~CDymamicWindowInterface() = default;
    virtual void TakeFirstValue(const void* value) = 0;
    virtual const void* GetValue() = 0;
    virtual void MergeValue(const void* value) = 0;
    virtual void Refresh() = 0;

    CDynamicControls* m_builder = nullptr;
    std::string m_key;
};

/// Builds labelled property controls at run time and exchanges their values by property key. A page, bar or
/// popup derives from it, names its parent widget, calls the builder operations in display order from
/// BuildControls, then ArrangeControls. Values of every selected object are merged into the rows, so that a
/// property on which they disagree shows as mixed; edits come back through OnValueChanged with the key.
///
/// The builder owns every record and every widget it creates; the parent widget is the host's.
class CDynamicControls {
public:
    /// Kinds of control records.
    enum Kind : int {
        kCombo = 1,
        kNumberEdit = 2,
        kGroup = 3,
        kEnd = 5,
        kRow = 6,
        kCheckBox = 7,
        kRadio = 8,
        kButton = 9,
        kTextEdit = 10,
        kIconRadio = 11,
        kStatic = 12,
        kSlider = 13,
        kListBox = 14,
        kCustomWindow = 15,
        kValueHolder = 16,
        kPlaceholder = 17,
        kColorButton = 18,
    };

    /// Flags of control records.
    enum Flag : std::uint32_t {
        kHasGroupBox = 0x1,
        kRadioGroup = 0x2,
        kAlignColumns = 0x4,
        kCustomCombo = 0x8,
        kComboItemsSet = 0x10,
        kCollapseChanged = 0x20,
        kHidden = 0x40,
        kDisabled = 0x80,
        kCollapsed = 0x100,
        kColorSwatch = 0x200,
        kStretch = 0x400,
        kCentre = 0x800,
        kListsChildren = 0x1000,
        kToggleButton = 0x2000,
    };

    /// The value flag that marks a value overriding its default.
    static constexpr std::uint32_t kOverridesDefault = 2;
    /// The id of the first widget a builder creates.
    static constexpr int kFirstControlId = 41000;
    /// The widget property that holds a control's id, for the builder's own widgets and for existing ones.
    static constexpr const char* kControlIdProperty = "corvantiaControlId";

    /// Disable modes of a key: how a row without a value is taken out of sight instead of being greyed.
    enum DisableMode : int { kGrey = 0, kHideWhenDisabled = 1, kCollapseWhenDisabled = 2 };

    struct ControlIDStruct {
        std::string key;
        int kind = 0;
        std::uint32_t flags = 0;
        int labelId = 0;
        int controlId = 0;
        int spinId = 0;
        int unitsId = 0;
        QRect bounds;
        int margin = 2;
        /// Width (group) or height (row) of the widest visible child when last arranged; a re-arrangement
        /// changes the container's extent across its stacking direction by the change of it.
        int shownCross = 0;
        /// Bound to existing controls: the arrangement leaves their windows where their dialog placed them.
        bool bound = false;
        std::vector<ControlIDStruct*> children;
        QWidget* window = nullptr;
        CDymamicWindowInterface* handler = nullptr;
        int valueCount = 0;
        std::string textValue;
        int intValue = 0;
        double doubleValue = 0.0;
        double lastValue = 3.0;
        double minimum = 0.0;
        double maximum = 100.0;
        int decimals = 0;
        int measureKind = kPlainNumber;
        double spinStep = 1.0;
        double scale = 1.0;
        std::uint32_t valueFlags = 0;
        int readOnly = 0;
        /// Slider range (the track bar keeps it, but mixed values show its middle).
        int sliderMinimum = 0;
        int sliderMaximum = 100;
    };
    using Record = ControlIDStruct;

    CDynamicControls();
    virtual ~CDynamicControls();
    CDynamicControls(const CDynamicControls&) = delete;
    CDynamicControls& operator=(const CDynamicControls&) = delete;

    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    QWidget* ParentWindow() const { return m_parent; }
    void SetKeyPrefix(std::string prefix) { m_keyPrefix = std::move(prefix); }
    const std::string& KeyPrefix() const { return m_keyPrefix; }
    void SetBuilt(bool built) { m_built = built; }
    bool IsBuilt() const { return m_built; }

    // Options that hosts set directly.
    bool m_unitsTextOff = false;
    int m_disableModeOverride = kGrey;
    bool m_keepEnabledWithoutValue = false;
    bool m_fixedExtent = false;
    std::string m_enableFilter;

    // Builders, in display order; each returns its record, which the caller may adjust.
    Record* BeginGroup(std::string key, std::string label, std::uint32_t flags);
    Record* BeginRow(std::string key, std::string label, std::uint32_t flags);
    Record* EndGroup();
    Record* AddComboBox(std::string key, std::string label, int width, int height, bool custom, bool dropList);
    Record* AddStatic(std::string key, std::string text, int width, int height);
    Record* AddColorSwatch(std::string key, std::string label, int width, int height);
    /// A labelled colour picker button; the option names its default entry (CColorPickerButton::DefaultEntry).
    Record* AddColorButton(std::string key, std::string label, int width, int height, int pickerOption);
    Record* AddNumberEdit(
        std::string key, std::string label, std::string units, const NumberEditRange& range, bool readOnlyEdit = false);
    /// A number edit over existing controls of the parent window, found by id (a label or units id may be 0). The
    /// key takes no prefix.
    Record* BindNumberEdit(std::string key, int labelId, int editId, int unitsId, const NumberEditRange& range);
    /// A check box over an existing one of the parent window, found by id. The key takes no prefix.
    Record* BindCheckBox(std::string key, int controlId);
    Record* AddTextEdit(std::string key, std::string label, int width, int height, bool multiLine = false);
    Record* AddListBox(std::string key, std::string label, int width, int height);
    Record* AddSlider(std::string key, std::string label, int width, int minimum, int maximum);
    Record* AddButton(std::string key, std::string text, int inset);
    Record* AddCheckBox(std::string key, std::string text);
    Record* AddRadioButton(std::string key, std::string text);
    /// A button showing the picture and no text: with `check` an on/off button that holds the key's value (a
    /// check box record), else a push button.
    Record* AddIconButton(std::string key, const QIcon& picture, int width, int height, bool check);
    /// An option of a radio group shown as a picture button; the label is its tool tip. The key is the group's
    /// key, a dot and the option's value, as for radio buttons.
    Record* AddIconRadioButton(std::string key, std::string label, const QIcon& picture);
    Record* AddCustomWindow(std::string key, QWidget* window, CDymamicWindowInterface* handler);
    Record* AddValueHolder(std::string key);
    Record* AddPlaceholder(std::string key, int width, int height);

    // Lookups.
    Record* FindControl(const std::string& key) const;
    Record* FindById(int id) const;
    QWidget* Window(int id) const;
    /// An existing child of the parent window that carries an id; null when there is none.
    QWidget* FindChildWindow(int id) const;
    std::string GetLabelText(const std::string& key) const;
    /// The key of the row whose control, label or units lie at a position of the parent window, or an empty text.
    std::string KeyAt(const QPoint& parentPosition) const;
    const void* GetCustomWindowValue(const std::string& key) const;
    void SetReadOnly(const std::string& key, bool readOnly);
    void SetHideWhenDisabled(const std::string& key, bool collapse);
    /// Makes the control of a key clickable: the cursor over it becomes the hand, and a left click reports
    /// OnControlClicked unless a popup is open.
    void MakeClickable(const std::string& key);
    /// Makes the label of a key a link: the cursor over it becomes the hand, and a left click on it (on the
    /// control when the row has no label) reports OnLinkClicked unless a popup is open.
    void AddLinkControl(const std::string& key);
    const std::vector<std::unique_ptr<Record>>& Records() const { return m_records; }

    // Values by key.
    virtual void ResetControlState(Record* record = nullptr);
    void SetControlState(const std::string& key, int count, bool nested);
    void SetComboItems(const std::string& key, const std::vector<std::string>& names, const std::vector<int>& values);
    virtual void SetCustomValue(const std::string& key, const void* value, bool reset, std::uint32_t valueFlags);
    virtual void SetIntValue(const std::string& key, int value, bool reset, std::uint32_t valueFlags);
    virtual void SetDoubleValue(const std::string& key, double value, bool reset, std::uint32_t valueFlags);
    virtual void SetStringValue(
        const std::string& key, const std::string& text, int value, bool reset, std::uint32_t valueFlags);
    /// Collect mode: until EndCollect the setters append their values to the children of the key's record and
    /// the getters read those children in turn, whatever key they are given. With `fromListBox` the children
    /// start as the items of the key's list box; otherwise a list box's items are refilled by the setters.
    void BeginCollect(const std::string& key, bool fromListBox);
    /// Keeps the children collected so far and deletes the others.
    void EndCollect();
    bool IsCollecting() const { return m_collect != nullptr; }
    /// The texts of a list box's collected values, in order.
    std::vector<std::string> CollectedTexts(const std::string& key) const;
    /// Makes the texts the collected values of a list box and shows them.
    void SetCollectedTexts(const std::string& key, const std::vector<std::string>& texts);
    virtual std::string GetStringValue(const std::string& key) const;
    virtual double GetDoubleValue(const std::string& key) const;
    virtual int GetIntValue(const std::string& key) const;

    // Display and state.
    virtual void RefreshControl(Record* record = nullptr);
    void EnableRecord(Record& record, bool enable);
    void HideRecord(Record& record, bool hide);
    void CollapseRecord(Record& record, bool collapse);

    // Arrangement.
    void ArrangeControls();
    Record* GetActiveRoot() const;
    bool ShowRoot(int index);
    QRect ContentExtent() const { return m_contentExtent; }
    /// Sets the content extent of a host that sizes itself (with `m_fixedExtent`, the arrangement keeps it).
    void SetContentExtent(const QRect& extent) { m_contentExtent = extent; }
    /// The size the active top-level record had when it was arranged, before any of its rows folded away.
    QSize ArrangedSize() const;
    /// The room the arrangement leaves left of and above the first row; 4 and 4 unless the host says otherwise.
    void SetLayoutMargins(int left, int top)
    {
        m_leftMargin = left;
        m_topMargin = top;
    }
    /// Moves the windows of a record and of every nested record. A scale other than 1 stretches the record's own
    /// windows about its centre; nested records are only moved.
    void MoveRecord(Record& record, int dx, int dy, double sx = 1.0, double sy = 1.0);
    /// The rectangle of whole units nearest to a record of doubles, halves going up.
    static QRect BoundsToRect(const CRect2D& bounds);

    // Host callbacks.
    virtual QFont GetControlFont() const;
    /// The font of rows whose value overrides its default; false when the host has none (then no row stands out).
    virtual bool GetEmphasisFont(QFont& font) const;
    virtual void BuildControls() { }
    virtual void AfterBuild() { }
    virtual int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values);
    virtual void OnValueChanged(const std::string& key);
    virtual void OnValueEditing(const std::string& key);
    /// Whether a text edit whose text is back to the value shown still reports it as changed.
    virtual bool AcceptEditedText(const std::string& /*key*/) const { return false; }
    virtual void OnContentSize(int width, int height);
    /// A clickable control was clicked.
    virtual void OnControlClicked(const std::string& key, QWidget* control);
    /// A link label was clicked; `at` is the lower left corner of the link on the screen.
    virtual void OnLinkClicked(const QPoint& at, const std::string& key, QWidget* link);

    /// The number edit's spin arrows stepped to a position; reports the change unless it lands on the value held.
    void OnSpinScroll(Record& record, int position);

private:
    struct Layout;

    Record* AddRecord(std::unique_ptr<Record> record);
    int NextId() { return m_nextId++; }
    int AdoptWidget(QWidget* widget);
    int AdoptExisting(int id);
    int CreateLabel(const std::string& text);
    void PlaceBesideLabel(Record& record, QWidget* control, int x);
    Record* FindOfKind(const std::string& key, std::initializer_list<int> kinds) const;
    static bool IsRadioGroup(const Record& record);
    void ConnectSignals(Record& record);
    void OnNumberEditFinished(Record& record);
    void OnComboChosen(Record& record);
    void OnComboDropDown(Record& record);
    /// Whether the text edit's text is to be reported: changed from its value and not left mixed, or accepted
    /// by the host as edited.
    bool TextEditReports(const Record& record) const;
    void OnTextEditFinished(Record& record);
    void ShowNumber(Record& record);
    std::string NumberText(const Record& record, double value) const;
    void UpdateGroupState(Record& record);
    /// Shows a record's windows in the emphasis font when `emphasis` is set, else in the control font.
    void ShowEmphasis(const Record& record, bool emphasis);
    static bool OverridesDefault(const Record& record);
    int DisableModeOf(const std::string& key) const;
    void ShowRecordWindows(Record& record, bool hide);
    QRect LayoutContainer(Record& container, std::size_t& position, bool horizontal);
    /// Puts the cells of a group's rows in common columns as wide as their widest cell.
    void AlignColumns(Record& group);
    /// Centres the children of a vertical level on its widest child, stretching them to its width when asked.
    void CentreOnWidest(const std::vector<Record*>& level, bool stretch);
    QRect RelayoutRecord(Record& record, QPoint& change);
    std::vector<int> WindowIds(const Record& record) const;
    QRect WindowsBounds(const Record& record) const;

    /// The child of the collect record at the position for a setter, made when the setters run past the last one.
    Record* CollectedChild();
    /// Takes the next collected child for a getter; null past the last one or for a child without a value.
    const Record* NextCollected() const;

    QWidget* m_parent = nullptr;
    int m_nextId = kFirstControlId;
    /// The record whose children collect values, and the next child to use.
    Record* m_collect = nullptr;
    mutable std::size_t m_collectPosition = 0;
    std::string m_keyPrefix;
    std::vector<std::unique_ptr<Record>> m_records;
    std::map<std::string, Record*> m_byKey;
    std::map<int, Record*> m_byId;
    std::map<int, QPointer<QWidget>> m_windows;
    std::map<int, CSpinArrows*> m_spins;
    std::vector<Record*> m_roots;
    std::map<const Record*, QSize> m_arrangedSizes;
    Record* m_activeRoot = nullptr;
    std::map<std::string, int> m_disableModes;
    QRect m_contentExtent;
    int m_leftMargin = 4;
    int m_topMargin = 4;
    bool m_built = false;
    bool m_refreshing = false;
};

} // namespace corvantia
