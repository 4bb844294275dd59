/*
 * Answers questions about the machine's threads from one constant table, keyed by thread code.
 * FindThreadByCode does the work for the public lookups: it has FindThread search the table and
 * then fills whichever outputs the caller passed. The colour, name and number functions are thin
 * calls to it that ask for a single output. Nothing here changes after start-up, so calls may come
 * in any order.
 */
#include "formats/jef/JefThreadTable.h"

#include <array>

namespace corvantia {

namespace {

// The machine's threads in the order its thread chart lists them; codes 79 to 90 have no thread.
constexpr std::array<JefThread, 83> kThreads{{
    {1, "002", "Black", MakeColorRef(0, 0, 0)},
    {50, "252", "Dark Gray", MakeColorRef(89, 91, 97)},
    {24, "221", "Gray", MakeColorRef(136, 155, 155)},
    {23, "220", "Silver Gray", MakeColorRef(229, 229, 229)},
    {2, "001", "White", MakeColorRef(255, 255, 255)},
    {30, "232", "Navy Blue", MakeColorRef(7, 22, 80)},
    {12, "207", "Blue", MakeColorRef(11, 47, 132)},
    {7, "217", "Sky", MakeColorRef(101, 194, 200)},
    {48, "250", "Emerald Green", MakeColorRef(76, 181, 143)},
    {25, "227", "Pale Aqua", MakeColorRef(152, 214, 189)},
    {41, "243", "Royal Purple", MakeColorRef(84, 5, 113)},
    {8, "208", "Purple", MakeColorRef(171, 90, 150)},
    {15, "209", "Pale Violet", MakeColorRef(172, 156, 199)},
    {21, "216", "Pale Sky", MakeColorRef(160, 184, 204)},
    {26, "228", "Baby Blue", MakeColorRef(178, 225, 227)},
    {10, "225", "Red", MakeColorRef(255, 0, 0)},
    {20, "215", "Wine Red", MakeColorRef(151, 5, 51)},
    {39, "241", "Peony Purple", MakeColorRef(195, 0, 126)},
    {9, "201", "Pink", MakeColorRef(246, 105, 160)},
    {17, "211", "Pale Pink", MakeColorRef(249, 153, 183)},
    {14, "205", "Dark Brown", MakeColorRef(72, 26, 5)},
    {35, "237", "Umber", MakeColorRef(181, 148, 116)},
    {11, "214", "Brown", MakeColorRef(177, 112, 78)},
    {19, "213", "Beige", MakeColorRef(201, 164, 128)},
    {78, "224", "Bamboo", MakeColorRef(227, 172, 129)},
    {4, "203", "Orange", MakeColorRef(255, 102, 0)},
    {34, "236", "Cinnamon", MakeColorRef(226, 161, 136)},
    {18, "212", "Peach", MakeColorRef(250, 179, 129)},
    {13, "003", "Gold", MakeColorRef(228, 195, 93)},
    {16, "210", "Pale Yellow", MakeColorRef(252, 242, 148)},
    {6, "226", "Green", MakeColorRef(35, 115, 54)},
    {5, "219", "Olive Green", MakeColorRef(47, 89, 51)},
    {45, "247", "Meadow Green", MakeColorRef(92, 148, 26)},
    {22, "218", "Yellow Green", MakeColorRef(127, 194, 28)},
    {3, "204", "Yellow", MakeColorRef(255, 255, 23)},
    {46, "248", "Dark Green", MakeColorRef(0, 49, 20)},
    {66, "268", "Olive Drab", MakeColorRef(76, 86, 18)},
    {44, "246", "Moss Green", MakeColorRef(137, 152, 86)},
    {43, "245", "Opal Green", MakeColorRef(202, 224, 192)},
    {58, "260", "Dark Sepia", MakeColorRef(51, 53, 10)},
    {57, "259", "Sepia", MakeColorRef(76, 51, 11)},
    {56, "258", "Sienna", MakeColorRef(77, 52, 25)},
    {55, "257", "Cocoa Brown", MakeColorRef(152, 105, 45)},
    {52, "254", "Hazel", MakeColorRef(177, 88, 24)},
    {53, "255", "Toast", MakeColorRef(203, 138, 7)},
    {69, "271", "Yellow Ocher", MakeColorRef(203, 138, 26)},
    {70, "272", "Old Gold", MakeColorRef(203, 162, 28)},
    {36, "238", "Blond", MakeColorRef(228, 207, 153)},
    {51, "253", "Ivory White", MakeColorRef(255, 255, 242)},
    {71, "273", "Honey Dew", MakeColorRef(255, 152, 5)},
    {72, "274", "Tangerine", MakeColorRef(252, 178, 87)},
    {37, "239", "Sunflower", MakeColorRef(255, 203, 0)},
    {73, "275", "Canary Yellow", MakeColorRef(255, 229, 5)},
    {68, "270", "Mustard", MakeColorRef(228, 222, 121)},
    {33, "235", "Burnt Orange", MakeColorRef(227, 49, 31)},
    {74, "202", "Vermilion", MakeColorRef(240, 51, 31)},
    {32, "234", "Coral", MakeColorRef(249, 103, 107)},
    {31, "233", "Salmon Pink", MakeColorRef(249, 153, 162)},
    {77, "223", "Beige Gray", MakeColorRef(227, 196, 180)},
    {42, "244", "Cardinal Red", MakeColorRef(177, 5, 37)},
    {40, "242", "Burgundy", MakeColorRef(128, 0, 75)},
    {63, "265", "Crimson", MakeColorRef(243, 54, 137)},
    {64, "266", "Floral Pink", MakeColorRef(222, 100, 158)},
    {38, "240", "Orchid Pink", MakeColorRef(225, 173, 212)},
    {60, "262", "Blue Ink", MakeColorRef(13, 33, 126)},
    {59, "261", "Violet Blue", MakeColorRef(82, 58, 151)},
    {65, "267", "Wine", MakeColorRef(152, 65, 97)},
    {54, "256", "Salmon", MakeColorRef(152, 108, 128)},
    {47, "249", "Aquamarine", MakeColorRef(93, 174, 148)},
    {76, "222", "Ocean Blue", MakeColorRef(56, 108, 174)},
    {61, "263", "Solar Blue", MakeColorRef(30, 119, 172)},
    {29, "231", "Slate Blue", MakeColorRef(56, 106, 145)},
    {28, "230", "Bright Blue", MakeColorRef(79, 131, 171)},
    {27, "229", "Powder Blue", MakeColorRef(54, 139, 160)},
    {49, "251", "Peacock Green", MakeColorRef(0, 119, 114)},
    {75, "206", "Bright Green", MakeColorRef(26, 132, 45)},
    {67, "269", "Meadow", MakeColorRef(76, 136, 31)},
    {62, "264", "Green Dust", MakeColorRef(178, 221, 83)},
    {91, "000", "GRAY1", MakeColorRef(63, 63, 63)},
    {92, "000", "GRAY2", MakeColorRef(128, 128, 128)},
    {93, "000", "GRAY3", MakeColorRef(192, 192, 192)},
    {94, "000", "GRAY4", MakeColorRef(220, 220, 220)},
    {95, "000", "GRAY5", MakeColorRef(240, 240, 240)},
}};

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. The row is written only on a match and may be null.
const JefThread* FindThread(int code, int* row)
{
    // The rows follow the chart and not the codes (the first three are 1, 50 and 24), so a binary
    // search or indexing by code would find the wrong thread. Code 2, for example, is found at row
    // 4.
    for (std::size_t i = 0; i < kThreads.size(); ++i) {
        if (kThreads[i].code == code) {
            if (row)
                *row = static_cast<int>(i);
            return &kThreads[i];
        }
    }
    // Codes in the gap from 79 to 90, as well as 0, negative values and anything above 95, end up
    // here.
    return nullptr;
}

} // namespace

// The search is finished before the first output is written, so a caller can preset its variables
// and keep those values when the code is unknown. GetThreadRgb relies on this.
bool FindThreadByCode(int code, int* row, ColorRef* rgb, std::string* name, std::string* number)
{
    int found = 0;
    const JefThread* thread = FindThread(code, &found);
    if (!thread)
        return false;
    // Rows count from 0, so code 1 gives row 0 and code 91 gives row 78.
    if (row)
        *row = found;
    // The table holds plain colours and the flag is added only on the way out, so white leaves as
    // 0x02FFFFFF. Putting the flag into the table as well would add it twice.
    if (rgb)
        *rgb = kPaletteColorFlag + thread->rgb;
    // Assigning to the string copies the text and replaces what it held, so the caller's copy does
    // not depend on the table.
    if (name)
        *name = thread->name;
    // Chart numbers are text because their leading zeros count, as in "002" for code 1.
    if (number)
        *number = thread->number;
    return true;
}

ColorRef GetThreadRgb(int code)
{
    // This preset is the answer for an unknown code, since a failed lookup leaves it alone.
    ColorRef rgb = kPaletteColorFlag;
    FindThreadByCode(code, nullptr, &rgb, nullptr, nullptr);
    // Black has no colour bits, so code 1 returns the same value as an unknown code. A caller that
    // must tell them apart needs the result of FindThreadByCode.
    return rgb;
}

// On false, out still holds its earlier text, so check the result before using it. Code 24 gives
// "Gray".
bool GetThreadChartName(int code, std::string& out)
{
    return FindThreadByCode(code, nullptr, nullptr, &out, nullptr);
}

// A number does not identify a thread: codes 91 to 95 all give "000". Keep the code when the
// thread has to be found again.
bool GetThreadChartNumber(int code, std::string& out)
{
    return FindThreadByCode(code, nullptr, nullptr, nullptr, &out);
}

// The count bounds rows, not codes: rows run from 0 to 82, while codes go up to 95. A loop over
// codes that stopped at this count would miss the last five threads.
int JefThreadCount()
{
    return static_cast<int>(kThreads.size());
}

} // namespace corvantia
