/*
 * Checks the table of persistent classes and compares it with the runtime classes that are
 * actually registered. The tests register hand-made records under names from the table, then look
 * at the faults the check reports for each. The last test reads file settings from a profile with
 * no entries, where the built-in defaults must show through.
 */
#include "platform/serial/Object.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/ControllerMessages.h"
#include "platform/startup/FileSettings.h"
#include "platform/startup/PersistentClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace corvantia;

namespace {

// Matches only at the start of a fault. A class name alone therefore covers whatever fault is
// reported for that class, which the negative checks rely on.
bool Mentions(const std::vector<std::string>& faults, std::string_view text)
{
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) == 0; });
}

} // namespace

TEST(StartupRegistration, TheClassTableHoldsEveryPersistentClassOnce)
{
    const auto classes = PersistentClasses();
    // The counts are pinned, so adding or removing a class, or changing which are fixed, must be
    // matched here.
    EXPECT_EQ(classes.size(), 117u);
    EXPECT_EQ(std::count_if(classes.begin(), classes.end(), [](const auto& e) { return e.fixed; }), 11);
    std::set<std::string_view> names;
    for (const PersistentClassEntry& entry : classes)
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    // An assertion that ends the test, because the next line dereferences the result.
    ASSERT_NE(FindPersistentClass("CPrjDefaults"), nullptr);
    EXPECT_EQ(FindPersistentClass("CPrjDefaults")->schema, 43u);
    EXPECT_EQ(FindPersistentClass("COru4CntrItem")->schema, 0u);
    EXPECT_TRUE(FindPersistentClass("BezierStruct")->fixed);
    EXPECT_EQ(FindPersistentClass("CView"), nullptr);
}

TEST(StartupRegistration, TheCheckNamesClassesRegisteredOtherwiseOrNotAtAll)
{
    // Static, because the registrations are not undone and the records should outlive the test
    // body. The table has CGPValidColor with schema 1, so the 2 is a fault. The plain schema 1 of
    // CGPColorSet and CGPStoredImages is accepted, and so is the versionable flag on CSelGroups.
    static const CRuntimeClass wrongFlag{"CGPColorSet", 1, &CreateInstance<CObject>, nullptr, {}};
    static const CRuntimeClass wrongSchema{"CGPValidColor", 2, &CreateInstance<CObject>, nullptr, {}};
    static const CRuntimeClass right{"CGPStoredImages", 1, &CreateInstance<CObject>, nullptr, {}};
    static const CRuntimeClass versionable{"CSelGroups", VersionableSchema | 1, &CreateInstance<CObject>, nullptr, {}};
    for (const CRuntimeClass* record : {&wrongFlag, &wrongSchema, &right, &versionable})
        RegisterRuntimeClass(*record);
    // The same flag is a fault here, because the table marks this class as fixed.
    static const CRuntimeClass flagged{"CGPGarmentImage", VersionableSchema | 1, &CreateInstance<CObject>, nullptr, {}};
    RegisterRuntimeClass(flagged);

    const std::vector<std::string> faults = CheckPersistentClasses();
    EXPECT_TRUE(Mentions(faults, "CGPValidColor (schema 1, fixed) is registered with schema 2"));
    EXPECT_TRUE(Mentions(faults, "CGPGarmentImage (schema 1, fixed) is registered as versionable"));
    // Holds only while nothing linked into the test program registers CLettering.
    EXPECT_TRUE(Mentions(faults, "CLettering (schema 13) is not registered"));
    EXPECT_FALSE(Mentions(faults, "CGPColorSet"));
    EXPECT_FALSE(Mentions(faults, "CGPStoredImages"));
    EXPECT_FALSE(Mentions(faults, "CSelGroups"));
}

TEST(StartupRegistration, FileSettingsTakeTheirDefaultsFromAnEmptyProfile)
{
    SettingsProfile profile;
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kGenWalkThreshold), 20);
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kMinimizeColorChanges), 0);
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kCurveSmooth), -1);
    // A stored value takes precedence over the default of 20.
    profile.WriteInt("File", "GenWalkThreshold", 35);
    EXPECT_EQ(ReadFileSetting(profile, FileSettings::kGenWalkThreshold), 35);
    EXPECT_EQ(std::size(ControllerMessage::kAll), 13u);
}
