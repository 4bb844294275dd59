#pragma once

#include "DocumentFixtures.h"

#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "fillengine/params/StitchParams.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/time/Clock.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace corvantia::testing {

/// The library's pattern type of decorative stitches.
inline constexpr int kDecorativeStitch = 2;

/// A walk of that kind through the points, its wireframe made.
inline std::unique_ptr<CWalk> RunThrough(int kind, std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(kind);
    walk->ValidateStitchType();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// A library pattern fill of that kind made of the objects.
inline void AddPatternFill(CCustomFactory& library, const std::string& name, int type, const CustomOutlineList& objects)
{
    auto fill = std::make_unique<CPatternFill>();
    std::vector<const COutlines*> source;
    for (const auto& object : objects)
        source.push_back(object.get());
    fill->SetOutlines(source, 1.0);
    fill->SetNameAndDensity(name, CPatternFill::DefaultDensity);
    fill->m_nType = type;
    library.AddPatternFill(std::move(fill), nullptr);
}

/// A sequin pattern (a run to the drop, the drop, a run out and back) and a round-cornered square shape of
/// 40 units.
inline void AddSequinPatterns(CCustomFactory& library)
{
    CustomOutlineList pattern;
    pattern.push_back(RunThrough(WalkKind::kNormal, {{-30, 0}, {0, 0}}));
    pattern.push_back(std::make_unique<CSequin>());
    pattern.push_back(RunThrough(WalkKind::kNormal, {{0, 0}, {20, 0}, {0, 0}}));
    AddPatternFill(library, "Cup", CustomType::kSequinPattern, pattern);

    auto shape = std::make_unique<CVectorFill>(nullptr);
    for (const CPoint2D& p : {CPoint2D(-20, -20), CPoint2D(20, -20), CPoint2D(20, 20), CPoint2D(-20, 20)})
        shape->MainPoints().Append(p, PointKind::Corner);
    shape->MainPoints().front()->SetType(PointKind::OutlineStart);
    shape->CalcWireframeAt({}, 4);
    CustomOutlineList shapes;
    shapes.push_back(std::move(shape));
    AddPatternFill(library, "Square", CustomType::kSequinShape, shapes);
}

/// Fills the library with the decorative stitch "Zigzag", the sequin pattern "Cup" and the sequin shape "Square".
inline void AddFixturePatterns(CCustomFactory& library)
{
    auto zigzag = RunThrough(WalkKind::kNormal, {{0, 0}, {15, 30}, {30, 0}, {45, 30}, {60, 0}});
    zigzag->GenerateStitches(1);
    auto stitch = std::make_unique<CSpecialStitch>();
    stitch->SetOutlines({zigzag.get()});
    stitch->SetName("Zigzag");
    library.AddSpecialStitch(std::move(stitch), nullptr);
    AddSequinPatterns(library);
}

/// While it lives, patterns are made at one fixed time in one time zone, so that a library filled in any process
/// holds the same identities.
class FixedPatternTime {
public:
    FixedPatternTime() : m_zone(std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt)
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        SetCurrentClock(&m_clock);
    }
    ~FixedPatternTime()
    {
        SetCurrentClock(nullptr);
        if (m_zone)
            ::setenv("TZ", m_zone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    FixedPatternTime(const FixedPatternTime&) = delete;
    FixedPatternTime& operator=(const FixedPatternTime&) = delete;

private:
    /// 1 March 2024, 09:30 UTC.
    static constexpr std::chrono::seconds kMadeAt{1709285400};
    std::optional<std::string> m_zone;
    ManualClock m_clock{Clock::WallTime(kMadeAt)};
};

/// A square fill of 400 units whose stitch type takes the fixture's patterns.
inline std::unique_ptr<COutlineGroup> PatternedFill(int stitchType, CPoint2D corner = {})
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    const double x = corner.x;
    const double y = corner.y;
    group->AddFillOutline({{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y + 400}});
    group->Style().Params.MainFill.StitchType = stitchType;
    group->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Zigzag";
    CDecorativeParams& sequin = *group->Style().GetFillSequinParams();
    sequin.m_strSequinPattern = "Cup";
    sequin.m_strSequinShape = "Square";
    if (stitchType == CSGFillParams::kSequin)
        sequin.m_nKind = CDecorativeParams::kSequinKind;
    group->CalcWireframeAt({}, 4);
    return group;
}

} // namespace corvantia::testing
