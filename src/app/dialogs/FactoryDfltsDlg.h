#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;

namespace corvantia {

class COru4Doc;
class COutlines;
class CPrjDefaults;

/// The modal dialog "Restore Factory Defaults": the ticked groups of settings take the values of new, untouched
/// defaults, in the application's and the document's project defaults and, unless "Don't change selected items" is
/// ticked, in the objects concerned, which are made again. Everything it changes is one undo step of the document.
///
/// The objects concerned are those of every design (project), of the current group, or the selection, by the
/// document's working mode; with background pictures selected nothing is restored.
class CFactoryDfltsDlg : public QDialog {
public:
    static constexpr const char* kCaption = "Restore Factory Defaults";
    /// The command that names the undo step and the text that the step shows.
    static constexpr int kStitchesChangeCommand = 45317;
    static constexpr int kRestoreTextId = 45014;

    /// `applicationDefaults` may be null (no application defaults to restore); `saveApplicationDefaults` runs
    /// after OK in every mode.
    CFactoryDfltsDlg(COru4Doc& document, CPrjDefaults& docDefaults, CPrjDefaults* applicationDefaults,
        std::function<void()> saveApplicationDefaults, QWidget* parent = nullptr);

    /// Takes the working mode and enables the boxes of the object kinds that occur.
    void OnInitDialog();
    /// Restores the ticked groups and closes with OK.
    void OnOK();
    void accept() override { OnOK(); }
    int exec() override;

    /// Restores the ticked groups for the objects of the list, or only in the defaults with KeepObjects.
    void RestoreObjects(const std::vector<COutlines*>& objects);

    // Each restore takes the factory values from `factory` into both defaults and, where the group concerns
    // objects, into the object's stitch parameters when one is given.
    void RestoreWorkspace(const CPrjDefaults& factory);
    void RestoreWalk(const CPrjDefaults& factory, COutlines* object);
    void RestoreColumn1(const CPrjDefaults& factory, COutlines* object);
    void RestoreColumn2(const CPrjDefaults& factory, COutlines* object);
    void RestoreSingleLine(const CPrjDefaults& factory, COutlines* object);
    void RestoreLettering(const CPrjDefaults& factory, COutlines* object);
    void RestoreComplexFill(const CPrjDefaults& factory, COutlines* object);
    void RestorePalette(const CPrjDefaults& factory);
    void RestoreGrid(const CPrjDefaults& factory);

    /// The box of a group, for the window and for tests; in the order of the members below.
    QCheckBox& Box(std::int32_t CFactoryDfltsDlg::*member) const;

    COru4Doc* Document;
    CPrjDefaults* DocDefaults;
    std::int32_t DesignMode = 0;
    std::int32_t CheckComplexFill = 0;
    std::int32_t CheckColumn1 = 0;
    std::int32_t CheckColumn2 = 0;
    std::int32_t CheckWorkspace = 0;
    std::int32_t CheckGrid = 0;
    std::int32_t CheckLettering = 0;
    std::int32_t CheckPalette = 0;
    std::int32_t CheckSingleLine = 0;
    std::int32_t CheckWalk = 0;
    std::int32_t KeepObjects = 0;

private:
    struct BoxEntry {
        std::int32_t CFactoryDfltsDlg::*member;
        QCheckBox* box;
    };
    /// Moves the box states into the members (`toMembers`) or the members into the boxes.
    void DoDataExchange(bool toMembers);
    /// Both defaults that a restore writes: the application's (when there are any) and the document's.
    std::vector<CPrjDefaults*> BothDefaults() const;
    /// The objects of the current working mode; empty in the pictures mode.
    std::vector<COutlines*> ObjectsConcerned() const;
    void RestoreColumnKind(const CPrjDefaults& factory, COutlines* object, bool corners, bool capFlags);
    /// The ticked object groups, restored into one object; false when none matched its kind.
    bool RestoreKindOf(const CPrjDefaults& factory, COutlines& object);

    CPrjDefaults* m_pApplicationDefaults;
    std::function<void()> m_saveApplicationDefaults;
    std::vector<BoxEntry> m_boxes;
};

} // namespace corvantia
