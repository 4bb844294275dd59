/*
 * Follows a job from expanded points to a time and a price: a speed for a stitch's length, a tally
 * of speeds, trims and colour changes, and the seconds made from that tally. The first tests call
 * these steps directly with a small speed table, and the fixture then runs EstimateSewTime on a
 * temporary hoop database. An unknown time is nullopt, which is different from a time of 0 and
 * does not prevent a price.
 */
#include "document/costs/SewTimeEstimate.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/MachineTables.h"
#include "platform/host/WindowlessHost.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Stitch length in millimetres with stitches per minute, longest row first.
const std::vector<MachineSpeed> kSpeeds = {{10.0f, 400}, {5.0f, 600}, {2.0f, 900}};

TEST(SewTimeEstimateTest, StitchesRunAtTheSpeedOfTheirLengthInterpolatedBetweenRows)
{
    struct Case {
        double length;
        int maximumSpeed;
        int speed;
    };
    // A length of 7.5 lies midway between the rows for 10 and 5, so it gets 500, midway between
    // 400 and 600. The machine's maximum caps the result: 900 becomes 650.
    const Case cases[] = {
        {4.0, 1200, 700}, // floor((4 - 2) / (5 - 2) * (600 - 900) + 900 + 0.5)
        {12.0, 1200, 400}, // longer than every row
        {10.0, 1200, 400},
        {5.0, 1200, 600},
        {7.5, 1200, 500},
        {1.0, 1200, 900}, // shorter than every row
        {1.0, 650, 650},
        {0.0, 1200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(SewingSpeed(kSpeeds, c.length, c.maximumSpeed), c.speed);
    }
    EXPECT_EQ(SewingSpeed({}, 4.0, 1200), 0);
    // Interpolating between two rows of equal length would divide by 3 - 3 = 0; the first row's
    // speed is taken instead.
    EXPECT_EQ(SewingSpeed({{3.0f, 500}, {3.0f, 800}}, 3.0, 1200), 500);
}

CExpandedPoint Point(int function, double x, double y = 0.0)
{
    return CExpandedPoint(function, CPoint2D{x, y});
}

TEST(SewTimeEstimateTest, StitchesTrimsAndColourChangesAreCountedFromThePointBeforeThem)
{
    using namespace ExpandedFunction;
    const std::vector<CExpandedPoint> points = {Point(Stitch, 0), Point(Stitch, 40), // 4 mm
        Point(4, 40.4), // rounds to the same point: no stitch
        Point(Trim, 160), Point(Stitch, 160), Point(ColorChange, 280), Point(Marker, 300), Point(Stitch, 400),
        Point(Stitch, 410), Point(ColorChange, 410)};
    const StitchTally tally = TallyStitches(points, kSpeeds, 1200);
    // Steps without length after rounding add no speed. The step from 0 to 40 gives 700 and the 1
    // mm from 400 to 410 gives 900. The colour change at the very end counts although no point
    // follows it.
    EXPECT_EQ(tally.speeds, (std::vector<int>{700, 400, 400, 900}));
    EXPECT_EQ(tally.trims, 1);
    EXPECT_EQ(tally.colourChanges, 2);
}

TEST(SewTimeEstimateTest, TrimsAndColourChangesAddTheirSecondsAndTheTotalRoundsToWholeSeconds)
{
    StitchTally tally;
    tally.speeds.assign(120, 600);
    EXPECT_EQ(SewSeconds(tally), 12);
    // A trim takes 3 seconds and a colour change 1.5, so the sum is 22.5 and the half rounds up.
    tally.trims = 2;
    tally.colourChanges = 3;
    EXPECT_EQ(SewSeconds(tally), 23); // 12 + 6 + 4.5
    // A single stitch without a speed makes the whole time unknown.
    tally.speeds.push_back(0);
    EXPECT_EQ(SewSeconds(tally), std::nullopt);
    EXPECT_EQ(SewTimeText(3725), "1:02:05");
    EXPECT_EQ(SewTimeText(0), "0:00:00");
    EXPECT_DOUBLE_EQ(JobCost(1000, 1.0, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(JobCost(12345, 2.5, 10.0), 40.8625);
}

class SewTimeDatabaseTest : public ::testing::Test {
protected:
    SewTimeDatabaseTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data"), m_database(m_host) { }

    std::int32_t AddMachine(const std::string& name, std::int32_t manufacturer = 0)
    {
        CMachineTable machines(*m_database.Database());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        machines.m_manufacturer = manufacturer;
        EXPECT_TRUE(machines.Update());
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    void AddSpeed(std::int32_t machineId, SpeedTableType type, float length, int spm)
    {
        CStitchMetricsTable speeds(*m_database.Database());
        ASSERT_TRUE(speeds.Open());
        speeds.AddNew();
        speeds.m_machineId = machineId;
        speeds.m_speedTableType = static_cast<std::int32_t>(type);
        speeds.m_stitchLength = length;
        speeds.m_spm = spm;
        ASSERT_TRUE(speeds.Update());
    }

    // The host is built from the folder's paths and the database from the host, so this order of
    // declaration must stay.
    testing::TempFolder m_folder;
    WindowlessHost m_host;
    CHoopDatabase m_database;
};

TEST_F(SewTimeDatabaseTest, AMachineWithoutSpeedsGivesNoTimeButAPrice)
{
    const std::int32_t machine = AddMachine("Flat only");
    AddMachine("Other maker", 7);
    AddSpeed(machine, SpeedTableType::Flats, 5.0f, 600);
    const std::vector<EstimateMachine> machines = SewTimeMachines(m_database);
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].name, "Flat only");

    std::vector<CExpandedPoint> points;
    // Points 50 apart are 5 mm stitches, which meet the one speed row at its own length.
    for (int i = 0; i < 1000; ++i)
        points.push_back(Point(ExpandedFunction::Stitch, 50.0 * i));
    SewTimeRequest request;
    request.machineId = machine;
    request.speedTable = SpeedTableType::Flats;
    SewTimeResult flats = EstimateSewTime(points, m_database, request);
    EXPECT_EQ(flats.seconds, 100); // 999 stitches at 600 a minute
    EXPECT_DOUBLE_EQ(flats.cost, 1.0);

    // The machine has no rows for caps, so the time is missing and a problem is reported, while
    // the negative rate gives a price of 0.
    request.speedTable = SpeedTableType::Caps;
    request.costPer1000 = -3.0;
    const SewTimeResult caps = EstimateSewTime(points, m_database, request);
    EXPECT_TRUE(caps.estimated);
    EXPECT_EQ(caps.seconds, std::nullopt);
    EXPECT_FALSE(caps.problem.empty());
    EXPECT_DOUBLE_EQ(caps.cost, 0.0);

    request.machineId = 999;
    EXPECT_EQ(EstimateSewTime(points, m_database, request).seconds, 0);
    EXPECT_FALSE(EstimateSewTime({}, m_database, request).estimated);
}

} // namespace
} // namespace corvantia
