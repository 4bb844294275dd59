#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

class CCustomFactory;
class CPrjDefaults;
class SettingsProfile;

/// What printing a design sheet includes; the print dialog keeps a record of the same form.
struct PrintOptions {
    int nPrintMode = 0;
    bool bPrintDesign = true;
    bool bPrintStatus = true;
    bool bPrintBackground = false;
    bool bPrintOrigin = false;
    bool bPrintGrid = false;
    bool bPrintLogo = false;
    std::string strLogo;
};

/// A position on the screen; (-1, -1) means none was kept.
struct SheetPosition {
    int x = -1;
    int y = -1;
};

/// The application's settings kept in the profile section "Defaults": print options, the last digitizing mode,
/// the last page of each kind of property sheet, two processing switches, the property sheet's position and the
/// application's project defaults.
/// Nothing is saved before a load completed, so a start that failed early leaves the profile alone.
class AppDefaults {
public:
    AppDefaults();
    ~AppDefaults();
    AppDefaults(const AppDefaults&) = delete;
    AppDefaults& operator=(const AppDefaults&) = delete;

    void Load(SettingsProfile& profile, const std::string& loadPath);
    void Save(SettingsProfile& profile) const;
    bool Loaded() const { return m_loaded; }

    PrintOptions m_printOptions;
    int m_nLastDigitizingMode = 8;
    std::uint64_t m_dwLastAppPage = 0;
    std::uint64_t m_dwLastProjectPage = 0;
    std::uint64_t m_dwLastCurrDesignPage = 0;
    std::uint64_t m_dwLastSelOutlinesPage = 0;
    std::uint64_t m_dwLastGraphicsPage = 0;
    std::uint64_t m_dwLastColorPage = 0;
    bool m_bScaleXY = true;
    bool m_bStitchProcessing = true;
    int m_nActualSizeZoom = 100;
    SheetPosition m_ptPropSheetPos;
    std::string m_strLoadPath;
    /// The application's project defaults, which new helper documents copy; the factory defaults until a load
    /// finds stored ones.
    std::unique_ptr<CPrjDefaults> m_pPrjDefaults;

private:
    bool m_loaded = false;
};

/// An older version kept a library of decorative stitches in the section "Defaults" ("Custom Factory Size" and
/// "Custom Factory"): its stitches join the user's library, and both values are removed whether or not they
/// could be read, so the import is tried once.
void ImportSettingsPatternLibrary(SettingsProfile& profile, CCustomFactory& library);

} // namespace corvantia
