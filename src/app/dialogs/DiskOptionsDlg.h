#pragma once

#include "formats/disks/DiskOptions.h"
#include "formats/disks/solvane/SolvaneDisk.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace corvantia {

/// "Barudan Options": the needle that each of the 99 colour changes takes. The table is edited on a copy and
/// given back only through OK.
class CFDROptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColours = 99;
    static constexpr int kNeedles = 7;

    CFDROptions(bool hideCancel, const std::array<int, 100>& needles, const QString& title, QWidget* parent = nullptr);

    const std::array<int, 100>& Needles() const { return m_needles; }
    QListWidget& List() const { return *m_list; }
    QSpinBox& Colour() const { return *m_colour; }
    QSpinBox& Needle() const { return *m_needle; }

private:
    void SelectColour(int index);
    void SetNeedle(int needle);
    QString RowText(int index) const;

    std::array<int, 100> m_needles;
    int m_current = 0;
    QListWidget* m_list = nullptr;
    QSpinBox* m_colour = nullptr;
    QSpinBox* m_needle = nullptr;
};

/// "Tajima File Options": the label written into DST files, the jumps a trim becomes and whether the boot record
/// of the disk is rewritten. The write form has no Cancel and leaves the boot record alone.
class CTajOpt : public QDialog {
    Q_OBJECT
public:
    CTajOpt(const TajimaOptions& options, bool writeForm, QWidget* parent = nullptr);

    /// The values shown; the jumps per trim as typed (the disk keeps them within its limits).
    TajimaOptions Options() const;
    QLineEdit& InternalName() const { return *m_name; }
    QLineEdit& JumpsPerTrim() const { return *m_jumps; }
    QCheckBox& UpdateBootRecord() const { return *m_boot; }

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_jumps = nullptr;
    QCheckBox* m_boot = nullptr;
};

/// "Solvane Sizes": the four design heights, with the defaults kept in the profile.
class CSolvaneOptions : public QDialog {
    Q_OBJECT
public:
    explicit CSolvaneOptions(const SolvaneHeights& heights, QWidget* parent = nullptr);

    /// The values shown when OK was pressed; after Cancel those it started with or last loaded.
    SolvaneHeights Heights() const;
    QSpinBox& Field(int i) const { return *m_fields[static_cast<std::size_t>(i)]; }
    QPushButton& Default() const { return *m_default; }
    QPushButton& SaveAsDefault() const { return *m_saveDefault; }

private:
    void Show(const SolvaneHeights& heights);
    SolvaneHeights Shown() const;

    SolvaneHeights m_kept;
    std::array<QSpinBox*, 4> m_fields{};
    QPushButton* m_default = nullptr;
    QPushButton* m_saveDefault = nullptr;
};

/// The disk option dialogs as the program's window shows them, each modal over the window.
class CWindowDiskOptions final : public DiskOptionsDialogs {
public:
    explicit CWindowDiskOptions(QWidget* owner) : m_owner(owner) { }

    bool ShowFdrOptions(std::array<int, 100>& needles, bool hideCancel, const std::string& title) override;
    bool ShowTajimaOptions(TajimaOptions& options, bool writeForm) override;
    bool ShowSolvaneOptions(SolvaneHeights& heights) override;

private:
    QWidget* m_owner;
};

} // namespace corvantia
