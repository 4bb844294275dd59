#include "objects/columns/Column.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvantia {
namespace {

/// One kind of object made from the design's defaults: a value it takes from them, how a user changes that
/// default, and the value the changed default gives.
struct DefaultsRow {
    const char* kind;
    std::function<double(const CPrjDefaults&)> fromDefaults;
    std::function<void(CPrjDefaults&)> change;
    std::function<double(const CPrjDefaults&)> madeWith;
};

template <class Object> std::unique_ptr<Object> Made(const CPrjDefaults& defaults)
{
    return std::make_unique<Object>(&defaults);
}

const std::vector<DefaultsRow>& Rows()
{
    static const std::vector<DefaultsRow> rows = {
        {"matched column", [](const CPrjDefaults& d) { return d.ColumnStitchLength; },
            [](CPrjDefaults& d) { d.ColumnStitchLength = 55.0; },
            [](const CPrjDefaults& d) { return Made<CColumn1>(d)->m_stitchParam.m_dStitchLength; }},
        {"matched column corners", [](const CPrjDefaults& d) { return static_cast<double>(d.MiterAngle); },
            [](CPrjDefaults& d) { d.MiterAngle = 60.0f; },
            [](const CPrjDefaults& d) { return static_cast<double>(Made<CColumn1>(d)->m_fCornerAngleA); }},
        {"free column", [](const CPrjDefaults& d) { return d.ColumnMinStitchLength; },
            [](CPrjDefaults& d) { d.ColumnMinStitchLength = 7.0; },
            [](const CPrjDefaults& d) { return Made<CColumn2>(d)->m_stitchParam.m_filter.m_dMinStitchLength; }},
        {"walk", [](const CPrjDefaults& d) { return d.DefaultStyle.Params.StitchLine.StLength; },
            [](CPrjDefaults& d) { d.DefaultStyle.Params.StitchLine.StLength = 31.0; },
            [](const CPrjDefaults& d) { return Made<CWalk>(d)->GetStitchLength(); }},
        {"manual stitches", [](const CPrjDefaults& d) { return static_cast<double>(d.ConnectorStLength); },
            [](CPrjDefaults& d) { d.ConnectorStLength = 52; },
            [](const CPrjDefaults& d) { return Made<CManual>(d)->m_stitchParam.m_dStitchLength; }},
        {"outline group", [](const CPrjDefaults& d) { return d.DefaultStyle.Params.MainFill.StitchAngle; },
            [](CPrjDefaults& d) { d.DefaultStyle.Params.MainFill.StitchAngle = 35.0; },
            [](const CPrjDefaults& d) { return Made<COutlineGroup>(d)->m_dStitchAngle; }},
    };
    return rows;
}

TEST(NewObjectDefaults, EveryNewObjectTakesTheDesignsCurrentDefaults)
{
    for (const DefaultsRow& row : Rows()) {
        SCOPED_TRACE(row.kind);
        CPrjDefaults defaults;
        EXPECT_DOUBLE_EQ(row.madeWith(defaults), row.fromDefaults(defaults));
        const double before = row.fromDefaults(defaults);
        row.change(defaults);
        ASSERT_NE(row.fromDefaults(defaults), before);
        EXPECT_DOUBLE_EQ(row.madeWith(defaults), row.fromDefaults(defaults)) << "the next object follows the change";
    }
}

} // namespace
} // namespace corvantia
