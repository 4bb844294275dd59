/*
 * Holds a fixed table of persistent classes and compares it with the classes registered in the
 * running program. CheckPersistentClasses looks up each table name through FindRuntimeClass and
 * reports differences as text, changing nothing. It has to run after the classes have registered,
 * or it reports them as missing. The comparison goes one way: a class that is registered but
 * absent from the table is not noticed.
 */
#include "platform/startup/PersistentClasses.h"

#include "platform/serial/RuntimeClass.h"

#include <algorithm>

namespace corvantia {

namespace {

// Each row gives the class name, the schema number and whether that schema is fixed. The row for
// CDesign thus expects schema 5 and a versionable class, the row for BezierStruct schema 1 and a
// fixed one. A change to the schema of a registered class needs the same change here, or the check
// reports the class. Schema 0, as in COru4CntrItem, is an ordinary number and is compared like the
// others.
constexpr PersistentClassEntry kClasses[] = {
    {"CDesign", 5, false},
    {"CRepeatParams", 1, false},
    {"DigitizePoint", 4, false},
    {"DigitizePt", 1, false},
    {"COutlines", 23, false},
    {"BezierStruct", 1, true},
    {"CStitchParam", 16, false},
    {"CFillOutlineParams", 5, false},
    {"CLetterParam", 4, false},
    {"CShadowParams", 4, false},
    {"CAdvColWidthParams", 2, false},
    {"CDecorativeParams", 2, false},
    {"CFilterParams", 1, false},
    {"CTieParams", 2, false},
    {"CSpecialEffects", 2, false},
    {"CArrangeBlock", 2, false},
    {"CAutoBlattStitch", 2, false},
    {"CBlockEnd", 2, false},
    {"CBoreWidth", 2, false},
    {"CComment", 3, false},
    {"CCord", 2, false},
    {"CDesignBlock", 2, false},
    {"CDesignCall", 2, false},
    {"CFestoon", 2, false},
    {"CColorChange", 2, false},
    {"CDesignMarker", 1, false},
    {"CReturnOrigin", 1, false},
    {"CTrim", 2, false},
    {"CSpeed", 2, false},
    {"CBorer", 3, false},
    {"CSequin", 2, false},
    {"CMirror", 2, false},
    {"CNeedlePosition", 2, false},
    {"CPragma", 2, false},
    {"CRepeatBegin", 2, false},
    {"CRotation", 2, false},
    {"CScale", 2, false},
    {"CStop", 2, false},
    {"CStupfel", 2, false},
    {"CThreadFeed", 2, false},
    {"CVectorUnit", 2, false},
    {"CDirectionPoints", 1, false},
    {"CExpStitch", 3, false},
    {"CColumn", 7, false},
    {"CColumn1", 5, false},
    {"CColumn2", 5, false},
    {"CCmplxSatin", 7, false},
    {"CSingleline", 7, false},
    {"CTransGuide", 2, false},
    {"CPrjDefaults", 43, false},
    {"CFabricStyle", 2, false},
    {"CPaletteColor", 3, false},
    {"CColorInfo", 2, false},
    {"COru4Palette", 5, false},
    {"CNeedlePattern", 1, false},
    {"CVrColorSetting", 5, false},
    {"CVrNeedleGroup", 1, false},
    {"COru4Doc", 25, false},
    {"COru4CntrItem", 0, false},
    {"COru4Grid", 4, false},
    {"CDesignNotes", 2, false},
    {"CCmplxFill", 12, false},
    {"CCmplxFillOutline", 3, false},
    {"COutlineGroup", 3, false},
    {"CDirectionLine", 1, false},
    {"CSpliceLine", 2, false},
    {"CApplique", 3, false},
    {"CApplicationArea", 1, false},
    {"CApplicationAreaParams", 1, false},
    {"CApplicationArea3D", 1, false},
    {"CWalk", 12, false},
    {"CManual", 2, false},
    {"CConnector", 1, false},
    {"CCrossStitchParams", 4, false},
    {"CCrossStitchWalk", 6, false},
    {"CDecorativeWalk", 3, false},
    {"CSequinObject", 4, false},
    {"CVectorFill", 4, false},
    {"CVectorLine", 3, false},
    {"CVectorLettering", 1, false},
    {"CShadowFill2", 1, false},
    {"CNextOrigin", 3, false},
    {"CBridgeTransform", 1, false},
    {"CLettering", 13, false},
    {"CLetter", 14, false},
    {"CLetterSave", 1, false},
    {"CLetteringParams", 5, false},
    {"CLetterParams2", 3, false},
    {"CGroupNamesParams", 1, false},
    {"CAutoBorderParams", 5, false},
    {"CTrueTypeParams", 2, false},
    {"CLetteringBaseLine", 1, false},
    {"CLetteringArcBaseLine", 1, false},
    {"CLetteringCustomBaseLine", 1, false},
    {"CLetteringVerticalBaseLine", 1, false},
    {"CLetteringProjectiveBaseLine", 2, false},
    {"CLetteringDistortionBaseLine", 3, false},
    {"CLetteringStyles", 1, false},
    {"CGroup", 2, false},
    {"CSelGroups", 1, false},
    {"CImage", 38, false},
    {"CCustomFactory", 3, false},
    {"CCustomID", 1, false},
    {"CSpecialStitch", 2, false},
    {"CPatternFill", 6, false},
    {"CLtr", 4, false},
    {"COldLetter", 2, false},
    {"CProductItem", 1, true},
    {"CProductMaster", 1, true},
    {"CGPColorChangeImageData", 1, true},
    {"CGPColorSet", 1, true},
    {"CGPColorComboData", 1, true},
    {"CGPValidColor", 1, true},
    {"CGPGarmentImage", 1, true},
    {"CGPColorLayer", 1, true},
    {"CGPViewGraphics", 1, true},
    {"CGPStoredImages", 1, true},
};

// Begins each fault line with what the table expects, for example "CDesign (schema 5)" or
// "BezierStruct (schema 1, fixed)".
std::string Describe(const PersistentClassEntry& entry)
{
    return std::string(entry.name) + " (schema " + std::to_string(entry.schema) + (entry.fixed ? ", fixed)" : ")");
}

} // namespace

std::span<const PersistentClassEntry> PersistentClasses()
{
    // The span refers to a constant table that lives as long as the program, so it may be kept.
    return kClasses;
}

const PersistentClassEntry* FindPersistentClass(std::string_view name)
{
    // Searches from the start and compares names exactly, case included. The result points into
    // the constant table and stays valid; the caller does not own it.
    const auto found = std::find_if(std::begin(kClasses), std::end(kClasses),
        [&](const PersistentClassEntry& entry) { return entry.name == name; });
    return found == std::end(kClasses) ? nullptr : found;
}

std::vector<std::string> CheckPersistentClasses()
{
    std::vector<std::string> faults;
    // The tests run from the most basic fault to the least, and a class gets at most one line, for
    // the first test it fails. A class with a wrong schema and a wrong versionability shows only
    // the schema until that is put right.
    for (const PersistentClassEntry& entry : kClasses) {
        const CRuntimeClass* record = FindRuntimeClass(entry.name);
        // This test must come first, as the later ones read through the record.
        if (!record)
            faults.push_back(Describe(entry) + " is not registered");
        else if (record->CurrentSchema() != entry.schema)
            faults.push_back(Describe(entry) + " is registered with schema " + std::to_string(record->CurrentSchema()));
        else if (record->IsVersionable() == entry.fixed)
            faults.push_back(
                Describe(entry) + (entry.fixed ? " is registered as versionable" : " is registered as fixed"));
        else if (!record->m_pfnCreateObject)
            faults.push_back(Describe(entry) + " cannot be created by name");
    }
    return faults;
}

} // namespace corvantia
