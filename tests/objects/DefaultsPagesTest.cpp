/*
 * Carries an edited default value from one set of project defaults to another through a property
 * store, for three kinds of object. Each case supplies an edit and a way to read the value back,
 * and the shared loop runs both exchanges.
 */
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvantia {
namespace {

TEST(DefaultsPages, AppliquesBorersAndSplitOutlinesEditTheDefaultsStyle)
{
    RegisterDesignCoreClasses();
    struct Case {
        const char* name;
        int kind;
        std::function<void(CPrjDefaults&)> edit;
        std::function<double(CPrjDefaults&)> value;
    };
    // The borer is edited through FunctionWidth but read through the style's text values, so its
    // case holds only if the two stay in step.
    const Case cases[] = {
        {"applique", ObjectTypeCode::kApplique,
            [](CPrjDefaults& d) { d.DefaultStyle.GetAppliqueParams()->ColumnWidth = 44; },
            [](CPrjDefaults& d) { return double(d.DefaultStyle.GetAppliqueParams()->ColumnWidth); }},
        {"borer", ObjectTypeCode::kBorerObject, [](CPrjDefaults& d) { d.FunctionWidth = 70.0; },
            [](CPrjDefaults& d) { return d.DefaultStyle.GetTextValueParams()->Width; }},
        {"split outline", 1,
            [](CPrjDefaults& d) {
                constexpr int kSplitKind = 2;
                d.DefaultStyle.GetStitchLineParams()->OutlineType = kSplitKind;
                d.DefaultStyle.GetStitchLineParams()->Tiled = 1;
            },
            [](CPrjDefaults& d) { return double(d.DefaultStyle.GetStitchLineParams()->Tiled); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrjDefaults edited;
        c.edit(edited);
        CPropManager store;
        store.SetObjectTypeCode(c.kind);
        edited.ExchangeProperties(store, false);

        CPrjDefaults defaults;
        // The untouched value is kept to prove that the edit really differs from the default.
        const double before = c.value(defaults);
        // The first exchange filled the store; with defining switched off, the same call now takes
        // values out of it.
        store.SetDefining(false);
        store.SetKeyFilterMode(kKeyFilterAll);
        defaults.ExchangeProperties(store, false);
        EXPECT_NE(c.value(defaults), before);
        EXPECT_EQ(c.value(defaults), c.value(edited));
        EXPECT_EQ(defaults.StyleHasChanged, 1);
    }
}

} // namespace
} // namespace corvantia
