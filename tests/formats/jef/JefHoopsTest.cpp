#include "formats/jef/JefHoops.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// Expanded stitches built record by record, converted to a loaded JEF document with colours numbered from 1.
class ExpBuilder {
public:
    ExpBuilder& Stitches(int count, int dx, int dy)
    {
        for (int i = 0; i < count; ++i)
            m_exp.insert(m_exp.end(), {Byte(dx), Byte(dy)});
        return *this;
    }
    ExpBuilder& ColorChange()
    {
        m_exp.insert(m_exp.end(), {0x80, 0x01, 0, 0});
        return *this;
    }
    ExpBuilder& Move(int dx, int dy)
    {
        m_exp.insert(m_exp.end(), {0x80, 0x04, Byte(dx), Byte(dy)});
        return *this;
    }
    bool LoadInto(CJefDocument& design) const
    {
        Bytes exp = m_exp;
        exp.insert(exp.end(), {0x80, 0x10});
        Bytes jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()))));
        int size = 0;
        if (!ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size))
            return false;
        std::vector<JefColorCode> codes;
        for (int i = 0; i < CountExpColors(exp.data(), static_cast<int>(exp.size())); ++i)
            codes.push_back({i, 10 + i});
        AssignColorCodes(jef.data(), codes.data(), static_cast<int>(codes.size()));
        return design.LoadWithEnhancement(jef.data(), size);
    }

private:
    static std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(v)); }
    Bytes m_exp;
};

CJefDocument DesignWith(int hoop, JefExtents extents)
{
    CJefDocument design;
    EXPECT_TRUE(ExpBuilder().Stitches(4, 10, 10).LoadInto(design));
    design.SetHoopCode(hoop);
    design.SetExtents(extents.left, extents.top, extents.right, extents.bottom);
    return design;
}

/// Sums the stitch data's movement (y downward) and counts its stitches.
struct Travel {
    int x = 0, y = 0, stitches = 0;
};
Travel TravelOf(const CJefDesign& design)
{
    Travel t;
    const auto data = design.StitchData();
    for (std::size_t at = 0; at + 2 <= data.size();) {
        if (data[at] != 0x80) {
            t.x += static_cast<std::int8_t>(data[at]);
            t.y -= static_cast<std::int8_t>(data[at + 1]);
            ++t.stitches;
            at += 2;
        } else if (data[at + 1] == 0x10) {
            break;
        } else {
            t.x += static_cast<std::int8_t>(data[at + 2]);
            t.y -= static_cast<std::int8_t>(data[at + 3]);
            at += 4;
        }
    }
    return t;
}

TEST(JefHoops, TableAndSizes)
{
    EXPECT_EQ(GetHoopDimensions(5), (JefSize{2000, 2800}));
    EXPECT_EQ(GetHoopDimensions(25), (JefSize{1200, 1210}));
    EXPECT_EQ(GetHoopDimensions(26), (JefSize{}));
    EXPECT_EQ(GetHoopDimensions(-1), (JefSize{}));
    EXPECT_EQ(GetHoopSize(DesignWith(3, {600, 500, 600, 500})), (JefSize{1260, 1100}));
    // An unknown code measures the design itself, twice its larger reach on each axis.
    EXPECT_EQ(GetHoopSize(DesignWith(40, {300, 100, 200, 450})), (JefSize{600, 900}));
    EXPECT_EQ(GetHoopExtents(DesignWith(40, {300, 100, 200, 450})), (JefExtents{300, 100, 200, 450}));
}

TEST(JefHoops, SewingMachineChoosesTheSmallestHoopThatHoldsTheDesign)
{
    const CJefMachine machine(CJefMachine::kSewingMachine);
    struct Case {
        JefExtents extents;
        int chosen; // -1: no hoop of the list
    };
    const Case cases[] = {{{600, 500, 600, 500}, 3}, {{1100, 900, 1100, 900}, 6}, {{1100, 1100, 1100, 1100}, -1},
        {{200, 200, 200, 200}, 3}};
    for (const Case& c : cases) {
        CJefDocument design = DesignWith(3, c.extents);
        SCOPED_TRACE(c.extents.left);
        EXPECT_EQ(machine.ChooseHoop(design), c.chosen >= 0);
        EXPECT_EQ(design.Header().hoopCode, c.chosen >= 0 ? c.chosen : 3);
    }
    // A design whose hoop code is unknown is measured by its own extents, and the 50 mm hoop then holds it.
    CJefDocument small = DesignWith(40, {200, 200, 200, 200});
    EXPECT_TRUE(machine.ChooseHoop(small));
    EXPECT_EQ(small.Header().hoopCode, 1);
    CJefDocument any = DesignWith(3, {10, 10, 10, 10});
    EXPECT_FALSE(CJefMachine(CJefMachine::kAnyMachine).ChooseHoop(any));
}

TEST(JefHoops, SewingMachineRules)
{
    const CJefMachine machine(CJefMachine::kSewingMachine);
    const CJefDocument wide = DesignWith(20, {1150, 950, 1150, 950});
    EXPECT_TRUE(machine.DesignFitsHoop(wide, 20)); // judged by the 240 x 200 mm hoop
    EXPECT_TRUE(machine.DesignFitsHoop(wide, Jef::kAnyHoop));
    EXPECT_FALSE(machine.DesignFitsHoop(wide, 15));
    const CJefDocument small = DesignWith(4, {10, 10, 10, 10});
    for (int never : {0, 2, 4, 5, 15})
        EXPECT_FALSE(machine.DesignFitsHoop(small, never)) << never;
    EXPECT_TRUE(CJefMachine(CJefMachine::kAnyMachine).DesignFitsHoop(small, 4));
    EXPECT_FALSE(machine.DesignFitsHoop(CJefDocument{}, 6));
}

TEST(JefHoops, MovesGoInStepsOfAtMost127)
{
    struct Case {
        int x1, y1;
        Bytes bytes;
    };
    const Case cases[] = {
        {300, 0, {0x80, 0x02, 0x7F, 0x00, 0x80, 0x02, 0x7F, 0x00, 0x2E, 0x00}},
        {10, -6, {0x80, 0x02, 0x05, 0x03, 0x05, 0x03}},
        {0, 0, {0x80, 0x02, 0x00, 0x00, 0x00, 0x00}},
        {-1, 0, {0x80, 0x02, 0x00, 0x00, 0xFF, 0x00}},
        {0, 300, {0x80, 0x02, 0x00, 0x81, 0x80, 0x02, 0x00, 0x81, 0x00, 0xD2}},
        {-254, 127, {0x80, 0x02, 0x81, 0xC1, 0x80, 0x02, 0x81, 0xC0, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        Bytes out = {0xAA};
        WriteJefMove(0, 0, c.x1, c.y1, out);
        Bytes expected = {0xAA};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(JefSplit, TwoAreaHoopSplitsAtAColourChange)
{
    CJefDocument design;
    ASSERT_TRUE(ExpBuilder().Stitches(20, 5, 10).ColorChange().Stitches(30, -4, -10).LoadInto(design));
    design.SetHoopCode(5);
    // The colour change is the two units after the leading move and the twenty stitches.
    const int afterChange = 2 + 20 + 2;
    ASSERT_TRUE(design.SplitForTwoAreaHoop(afterChange));
    const CJefDesignEx& upper = design.UpperPart();
    const CJefDesignEx& lower = design.LowerPart();
    ASSERT_TRUE(upper.IsLoaded());
    ASSERT_TRUE(lower.IsLoaded());
    EXPECT_EQ(upper.Colors(), 1);
    EXPECT_EQ(upper.GetColorCode(0), 10);
    EXPECT_EQ(lower.Colors(), 1);
    EXPECT_EQ(lower.GetColorCode(0), 11);
    EXPECT_EQ(upper.Header().hoopCode, 4);
    EXPECT_EQ(lower.Header().hoopCode, 4);
    EXPECT_EQ(upper.Header().version, static_cast<std::uint32_t>(Jef::kPartVersion));
    EXPECT_FALSE(upper.HasColorValues());
    // The upper part starts 40 mm above the design's origin, so it reaches up to there and its stitches end 200
    // units up from it; the lower part begins with the move from 40 mm below to where its stitches start.
    EXPECT_EQ(TravelOf(upper).stitches, 20);
    EXPECT_EQ(TravelOf(upper).y, 400 - 200);
    EXPECT_EQ(TravelOf(lower).stitches, 1 + 29);
    EXPECT_EQ(TravelOf(lower).y, -400 - 200 + 300);
    // The parts travel with the design's image and come back from it.
    const Bytes image = design.WriteImage();
    CJefDocument reread;
    ASSERT_TRUE(reread.LoadWithEnhancement(image.data(), static_cast<int>(image.size())));
    EXPECT_EQ(reread.LowerPart().StitchData().size(), lower.StitchData().size());

    // A part that does not fit the 200 mm area fails the whole split.
    CJefDocument tall;
    ASSERT_TRUE(ExpBuilder().Stitches(120, 0, 10).ColorChange().Stitches(2, 1, 1).LoadInto(tall));
    tall.SetHoopCode(5);
    EXPECT_FALSE(tall.SplitForTwoAreaHoop(2 + 120 + 2));
    EXPECT_FALSE(tall.UpperPart().IsLoaded());
    EXPECT_FALSE(tall.LowerPart().IsLoaded());
}

TEST(JefSplit, PiecesCoverTheDesignWithinTheirLimits)
{
    CJefDocument design;
    ExpBuilder builder;
    for (int colour = 0; colour < 5; ++colour) {
        if (colour > 0)
            builder.ColorChange();
        builder.Stitches(300, 3, colour % 2 ? 2 : -2).Move(20, 0).Stitches(200, -2, 1);
    }
    ASSERT_TRUE(builder.LoadInto(design));
    struct Case {
        int maxUnits, maxColours;
    };
    for (const Case& c : {Case{400, 78}, Case{100000, 2}, Case{150, 1}}) {
        SCOPED_TRACE(c.maxUnits);
        int position = 0, stitches = 0, x = 0, y = 0, pieces = 0;
        std::vector<int> firstCodes;
        while (position < design.StitchUnits()) {
            CJefDesignEx piece;
            const int before = position;
            ASSERT_TRUE(design.ExtractPiece(c.maxUnits, c.maxColours, &position, x, y, piece));
            ASSERT_GT(position, before);
            EXPECT_LE(piece.StitchUnits(), c.maxUnits + 4); // the leading move may add a few units
            EXPECT_LE(piece.Colors(), c.maxColours);
            EXPECT_EQ(piece.Header().version, static_cast<std::uint32_t>(Jef::kPartVersionWithValues));
            const Travel t = TravelOf(piece);
            stitches += t.stitches - 1; // the stitch of the leading move stands for the piece's first stitch
            x += t.x;
            y += t.y;
            firstCodes.push_back(piece.GetColorCode(0));
            ++pieces;
        }
        EXPECT_EQ(stitches + pieces, 5 * 500);
        const Travel whole = TravelOf(design);
        EXPECT_EQ(x, whole.x);
        EXPECT_EQ(y, whole.y);
        EXPECT_EQ(firstCodes.front(), 10);
        EXPECT_EQ(firstCodes.back(), 14);
    }
    int beyond = design.StitchUnits() + 1;
    CJefDesignEx piece;
    EXPECT_FALSE(design.ExtractPiece(100, 78, &beyond, 0, 0, piece));
}

} // namespace
} // namespace corvantia
