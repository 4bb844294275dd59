/*
 * Brings a design's 256-byte summary up to date, entirely within the constructor. The stored bytes
 * are unpacked into fields, the fields are measured afresh from the stitches if the design has
 * blocks, and the result is packed back over the same bytes. On the way the design's colour table
 * receives the thread length and stitch count of each entry. The order matters: measuring keeps
 * stored colour and code 53 counts that are already at least 1, so unpacking must come first.
 */
#include "tools/blockconverter/files/DesignSummary.h"

#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/PathName.h"
#include "tools/blockconverter/records/StitchCodes.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace corvantia::kestrol {

namespace {

namespace offset {
// Byte positions in the summary. Values of two or three bytes are stored lowest byte first, so the
// stitch count fills bytes 23 to 25.
constexpr std::size_t code = 15, stitchCount = 23, colourCount = 39, code53Count = 40, value42 = 42;
constexpr std::size_t area = 43, width = 45, height = 47, endDx = 49, endDy = 51, leftExtent = 53, upExtent = 55;
constexpr std::size_t value57 = 57, functionSequence = 58, value118 = 118, value120 = 120, dateMark = 121;
// The year, month and day lie inside the ten bytes that Unpack reads as date text from 121 on,
// right behind the two mark characters.
constexpr std::size_t year = 123, month = 125, day = 126, value145 = 145, value146 = 146, block147 = 147;
constexpr std::size_t text182 = 182, threadConsumption = 242;
} // namespace offset

constexpr std::size_t kCodeLength = 5;
constexpr std::size_t kTextField = 60;
// Reading stops one short of the field, so a text that fills all 60 bytes comes back with 59
// characters.
constexpr std::size_t kTextLength = 59;
constexpr std::size_t kDateText = 10;
constexpr int kValue146Unit = 5;
constexpr int kColourChange = 8;
constexpr int kCountedFunction = 53;
// The factor for the whole design has fewer digits than the one for the colour entries, so the
// entries' sum can differ slightly from the total. Merging the two would change stored results.
constexpr double kThreadPerUnit = 1.6666666 / 10000.0;
constexpr double kEntryThreadPerUnit = 1.6666666666666667 / 10000.0;
constexpr std::array<std::int32_t, 4> kSplitLimits{40, 66, 80, 120};
// These limits apply to dates given as text; the binary form does not pass through them.
constexpr int kEarliestYear = 1980, kLatestYear = 2020;

/// Half away from zero, clamped to 32 bits; NaN gives 0.
std::int32_t RoundAway(double v)
{
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for it as for values out of range.
    if (std::isnan(v))
        return 0;
    const double r = std::round(v);
    if (r >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

// Cuts towards zero by flooring the magnitude, so -2.7 gives -2. The negative end is clamped to
// -2147483647, because the sign is applied after clamping.
std::int32_t TruncateClamped(double v)
{
    return v < 0.0 ? -RoundAway(std::floor(-v)) : RoundAway(std::floor(v));
}

// The result is signed: bytes FF FF give -1. A caller that wants 0 to 65535 must cast it back to
// unsigned.
std::int16_t Get16(const std::array<std::uint8_t, 256>& b, std::size_t at)
{
    return std::int16_t(b[at] | (b[at + 1] << 8));
}

// Only the low 16 bits are kept, so -1 survives a round trip through Get16 but 70000 comes back as
// 4464.
void Put16(std::array<std::uint8_t, 256>& b, std::size_t at, std::int32_t v)
{
    b[at] = std::uint8_t(v & 0xFF);
    b[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}

/// The characters of a field up to its first zero byte, at most `limit` of them.
std::string TextAt(const std::array<std::uint8_t, 256>& b, std::size_t at, std::size_t width, std::size_t limit)
{
    std::string text;
    for (std::size_t k = 0; k < width && k < limit && b[at + k] != 0; ++k)
        text.push_back(char(b[at + k]));
    return text;
}

// The rest of the field is zeroed, which wipes a longer earlier text. A text as long as the field
// leaves no closing zero, so readers must limit themselves by width.
void PutText(std::array<std::uint8_t, 256>& b, std::size_t at, std::size_t width, const std::string& text)
{
    for (std::size_t k = 0; k < width; ++k)
        b[at + k] = k < text.size() ? std::uint8_t(text[k]) : 0;
}

enum class DateOrder { monthDayYear, dayMonthYear, yearMonthDay };

/// The order of the parts of a short date in the system's default locale, read once.
DateOrder SystemDateOrder()
{
    static const DateOrder order = [] {
        locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        // The format is copied into a string before the locale is freed, as the returned pointer
        // belongs to the locale. Without a locale the month-first format stands in.
        const std::string format = locale ? ::nl_langinfo_l(D_FMT, locale) : "%m/%d/%y";
        if (locale)
            ::freelocale(locale);
        // A missing specifier gives npos, the largest value, so the smaller result is the one that
        // was found and a part missing altogether sorts last.
        const auto at = [&format](const char* a, const char* b) {
            const std::size_t p = format.find(a), q = format.find(b);
            return std::min(p, q);
        };
        const std::size_t d = at("%d", "%e"), m = at("%m", "%b"), y = at("%y", "%Y");
        // "%Y-%m-%d" has year 0, month 3 and day 6 and is year first. A format with none of these
        // specifiers passes both tests and ends as month first.
        if (y < m && m < d)
            return DateOrder::yearMonthDay;
        if (d < m)
            return DateOrder::dayMonthYear;
        return DateOrder::monthDayYear;
    }();
    return order;
}

// The clock counts in UTC, so near midnight this can differ from the local date.
std::chrono::year_month_day Today()
{
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

std::chrono::year_month_day DateOf(std::time_t time)
{
    return std::chrono::year_month_day{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::from_time_t(time))};
}

} // namespace

CDesignSummary::CDesignSummary(CRefDesign& design)
{
    // The path must be set before Unpack, which looks up the file's modification date through it.
    SourcePath = design.sourcePath;
    std::copy(design.summary.begin(), design.summary.end(), Bytes.begin());
    Unpack();
    if (design.GetBlockCount() > 0)
        Measure(design);
    // This runs without blocks too, so an emptied design gets its colour entries reset to zero.
    ThreadPerColour(design);
    Pack();
    std::copy(Bytes.begin(), Bytes.end(), design.summary.begin());
}

// Reads either the binary form that Pack writes or a written date with '/' or '-' between its
// parts. Text that cannot be used gives back the date passed in.
std::chrono::year_month_day CDesignSummary::DateFromText(const std::string& text, std::chrono::year_month_day date)
{
    if (text.empty())
        return date;
    if (text.size() >= 6 && text[0] == 'O' && text[1] == 'D') {
        // The year's low byte comes first: CF 07 is 07CF, or 1999.
        const unsigned year = std::uint8_t(text[2]) | (std::uint8_t(text[3]) << 8);
        return std::chrono::year_month_day{std::chrono::year(int(year)), std::chrono::month(std::uint8_t(text[4])),
            std::chrono::day(std::uint8_t(text[5]))};
    }
    if (text.size() < 6)
        return date;
    std::string parts[3];
    std::size_t part = 0;
    for (const char c : text) {
        if (c == '/' || c == '-') {
            if (++part == 3)
                break;
        } else {
            parts[part].push_back(c);
        }
    }
    if (part < 2)
        return date;
    std::string joined;
    // Single digits are padded so that the numbers fall at fixed positions: "5/7/98" becomes
    // "05/07/98".
    for (std::size_t k = 0; k < 3; ++k) {
        if (parts[k].size() == 1)
            parts[k].insert(0, "0");
        joined += (k ? "/" : "") + parts[k];
    }
    // The filler lifts a date with a two-digit year over the length test below, and atoi stops at
    // it, so "98##" still reads as 98.
    if (joined.size() == 8)
        joined += "##";
    if (joined.size() <= 9)
        return date;
    const auto number = [&joined](std::size_t at) { return at < joined.size() ? std::atoi(joined.c_str() + at) : 0; };
    int year = 0, month = 0, day = 0;
    switch (SystemDateOrder()) {
    case DateOrder::monthDayYear:
        month = number(0), day = number(3), year = number(6);
        break;
    case DateOrder::dayMonthYear:
        day = number(0), month = number(3), year = number(6);
        break;
    case DateOrder::yearMonthDay:
        // Positions 5 and 8 assume a four-digit year. With "98/05/07" position 5 is a slash, the
        // month reads as 0 and the range test returns the fallback date.
        year = number(0), month = number(5), day = number(8);
        break;
    }
    // Together with the range test this accepts two-digit years from 80 to 99; 05 becomes 1905 and
    // is refused.
    if (year <= 99)
        year += 1900;
    if (year < kEarliestYear || year > kLatestYear || month < 1 || month > 12 || day < 1 || day > 31)
        return date;
    return std::chrono::year_month_day{
        std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
}

void CDesignSummary::Unpack()
{
    Code = TextAt(Bytes, offset::code, kCodeLength, kCodeLength);
    StitchCount
        = Bytes[offset::stitchCount] | (Bytes[offset::stitchCount + 1] << 8) | (Bytes[offset::stitchCount + 2] << 16);
    ColourCount = Bytes[offset::colourCount];
    Code53Count = Bytes[offset::code53Count];
    Value42 = Bytes[offset::value42];
    Area = Get16(Bytes, offset::area);
    Width = Get16(Bytes, offset::width);
    Height = Get16(Bytes, offset::height);
    EndDx = Get16(Bytes, offset::endDx);
    EndDy = Get16(Bytes, offset::endDy);
    LeftExtent = Get16(Bytes, offset::leftExtent);
    UpExtent = Get16(Bytes, offset::upExtent);
    Value57 = Bytes[offset::value57];
    FunctionSequence = TextAt(Bytes, offset::functionSequence, kTextField, kTextLength);
    Value118 = Bytes[offset::value118];
    Value120 = Bytes[offset::value120];
    std::string dateText = TextAt(Bytes, offset::dateMark, kDateText, kDateText);
    dateText = dateText.substr(0, dateText.find(' '));
    // Without date text the date is today. With it, the file's modification date is the fallback,
    // used only if the text itself gives no date.
    std::chrono::year_month_day start = Today();
    if (!dateText.empty()) {
        FileStatus status;
        CPathName(SourcePath).GetStatus(status);
        if (status.modified != 0)
            start = DateOf(status.modified);
    }
    Date = DateFromText(dateText, start);
    Value145 = Bytes[offset::value145];
    // The byte counts in steps of 5, and Pack divides again and drops the remainder: 12 is stored
    // as 2 and read back as 10.
    Value146 = std::int16_t(Bytes[offset::value146] * kValue146Unit);
    std::copy_n(Bytes.begin() + offset::block147, Block147.size(), Block147.begin());
    Text182 = TextAt(Bytes, offset::text182, kTextField, kTextLength);
    // Without the unsigned cast a stored 40000 would come back as -25536.
    ThreadConsumption = float(std::uint16_t(Get16(Bytes, offset::threadConsumption)));
}

void CDesignSummary::Measure(const CRefDesign& design)
{
    StitchCount = 0;
    JumpCount = 0;
    FunctionSequence.clear();
    LengthBins = {};
    SplitCounts = {};
    // Starts at 1 because the stitches before the first change already have a colour.
    int colours = 1, code53 = 0;
    double total = 0.0;
    // The first move is measured from the origin, whereas the extremes below start at the first
    // stitch.
    std::int32_t px = 0, py = 0;
    const StitchPoint first = design.GetFirstStitch();
    std::int32_t minX = RoundAway(first.x), maxX = minX, minY = RoundAway(first.y), maxY = minY;
    for (int i = 0; i < design.GetBlockCount(); ++i)
        for (int j = 0; j < design.GetStitchCount(i); ++j) {
            const StitchPoint s = design.GetStitch(i, j);
            const std::int32_t x = RoundAway(s.x), y = RoundAway(s.y);
            const auto dx = std::int16_t(x - px), dy = std::int16_t(py - y);
            const int code = s.flag;
            ++StitchCount;
            if ((code == kColourChange && design.Code8IsColourChange) || IsNeedleCode(code))
                ++colours;
            if (code == kCountedFunction)
                ++code53;
            if (code != kStitchCode && code != kLongStitchCode) {
                // Long jumps are entered under the plain jump code, and codes beyond the field's
                // 60 bytes are dropped.
                if (FunctionSequence.size() < kTextField)
                    FunctionSequence.push_back(char(code == kLongJumpCode ? kJumpCode : code));
                if (IsJumpCode(code))
                    ++JumpCount;
            }
            const double len = std::hypot(double(dx), double(dy));
            total += len;
            const std::int32_t l = RoundAway(len);
            // Bin 6 takes what the tests below leave: lengths above 80 and zero moves whose code
            // is neither stitch nor jump. Lengths are rounded first, so 7.5 counts as 8 and falls
            // in bin 3.
            std::size_t bin = 6;
            if (l == 0 && (IsStitchCode(code) || IsJumpCode(code)))
                bin = 0;
            else if (l >= 1 && l <= 3)
                bin = 1;
            else if (l >= 4 && l <= 7)
                bin = 2;
            else if (l >= 8 && l <= 40)
                bin = 3;
            else if (l >= 41 && l <= 60)
                bin = 4;
            else if (l >= 61 && l <= 80)
                bin = 5;
            ++LengthBins[bin];
            const std::int32_t m = std::max<std::int32_t>(dx, dy);
            for (std::size_t k = 0; k < kSplitLimits.size(); ++k) {
                const std::int32_t limit = kSplitLimits[k];
                // Each stitch counts once per limit, and a move above the limit adds its quotient
                // rounded up. A move of 100 adds 1 + 3 = 4 at limit 40, 1 + 2 = 3 at 66 and at 80,
                // and 1 at 120.
                SplitCounts[k] += 1;
                if (m > limit)
                    SplitCounts[k] += m / limit + (m % limit != 0 ? 1 : 0);
            }
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            px = x, py = y;
        }
    // A count already stored wins over the measured one; only a value below 1 is replaced.
    if (ColourCount < 1)
        ColourCount = std::int16_t(colours);
    if (Code53Count < 1)
        Code53Count = std::int16_t(code53);
    Width = std::int16_t(std::abs(minX) + std::abs(maxX));
    Height = std::int16_t(std::abs(minY) + std::abs(maxY));
    // The product is formed in 32 bits before the division drops the remainder: 250 by 300 gives 7
    // here and 750 in AreaF.
    Area = std::int16_t(std::int32_t(Width) * Height / 10000);
    AreaF = float(Width) * float(Height) / 100.0f;
    if (AreaF < 1e-10f)
        AreaF = 0.0f;
    ThreadConsumption = float(total * kThreadPerUnit);
    const StitchPoint last = design.GetLastStitch();
    EndDx = std::int16_t(std::abs(RoundAway(last.x) - RoundAway(first.x)));
    EndDy = std::int16_t(std::abs(RoundAway(first.y) - RoundAway(last.y)));
    // The first point is truncated here but the extremes are rounded, so a first x of 10.6 that is
    // also the leftmost gives 10 against 11 and a left extent of 1.
    const std::int32_t fx = TruncateClamped(first.x), fy = TruncateClamped(first.y);
    LeftExtent = std::int16_t(std::abs(fx - minX));
    UpExtent = std::int16_t(std::abs(maxY - fy));
    RightExtent = std::int16_t(std::abs(fx - maxX));
    DownExtent = std::int16_t(std::abs(minY - fy));
}

void CDesignSummary::ThreadPerColour(CRefDesign& design) const
{
    // Clearing first keeps a second run from adding to the earlier figures.
    for (ColourEntry& entry : design.colours) {
        entry.threadLength = 0.0;
        entry.stitchCount = 0;
    }
    std::size_t colour = 0;
    std::int32_t px = 0, py = 0;
    for (int i = 0; i < design.GetBlockCount(); ++i)
        for (int j = 0; j < design.GetStitchCount(i); ++j) {
            const StitchPoint s = design.GetStitch(i, j);
            const std::int32_t x = RoundAway(s.x), y = RoundAway(s.y);
            const auto dx = std::int16_t(x - px), dy = std::int16_t(py - y);
            px = x, py = y;
            design.colours[colour].threadLength += std::hypot(double(dx), double(dy)) * kEntryThreadPerUnit;
            ++design.colours[colour].stitchCount;
            // The colour switches after the stitch has been booked, so the move that carries the
            // change still counts for the old colour. The remainder keeps the index inside the
            // table.
            if (s.flag == kColourChange && design.Code8IsColourChange)
                colour = (colour + 1) % design.colours.size();
            else if (IsNeedleCode(s.flag))
                colour = std::size_t(NeedleOfCode(s.flag) - 1) % design.colours.size();
        }
}

// Bytes without a field here keep the values that were copied from the design.
void CDesignSummary::Pack()
{
    PutText(Bytes, offset::code, kCodeLength, Code);
    Bytes[offset::stitchCount] = std::uint8_t(StitchCount & 0xFF);
    Bytes[offset::stitchCount + 1] = std::uint8_t((StitchCount >> 8) & 0xFF);
    Bytes[offset::stitchCount + 2] = std::uint8_t((StitchCount >> 16) & 0xFF);
    Bytes[offset::colourCount] = std::uint8_t(ColourCount);
    Bytes[offset::code53Count] = std::uint8_t(Code53Count);
    Bytes[offset::value42] = std::uint8_t(Value42);
    Put16(Bytes, offset::area, Area);
    Put16(Bytes, offset::width, Width);
    Put16(Bytes, offset::height, Height);
    Put16(Bytes, offset::endDx, EndDx);
    Put16(Bytes, offset::endDy, EndDy);
    Put16(Bytes, offset::leftExtent, LeftExtent);
    Put16(Bytes, offset::upExtent, UpExtent);
    Bytes[offset::value57] = std::uint8_t(Value57);
    PutText(Bytes, offset::functionSequence, kTextField, FunctionSequence);
    Bytes[offset::value118] = std::uint8_t(Value118);
    Bytes[offset::value120] = std::uint8_t(Value120);
    // The date goes out in binary form even if it was read as text. Only bytes 121 to 126 are
    // written, and those six are all that DateFromText needs.
    Bytes[offset::dateMark] = 'O';
    Bytes[offset::dateMark + 1] = 'D';
    Put16(Bytes, offset::year, int(Date.year()));
    Bytes[offset::month] = std::uint8_t(unsigned(Date.month()));
    Bytes[offset::day] = std::uint8_t(unsigned(Date.day()));
    Bytes[offset::value145] = Value145;
    Bytes[offset::value146] = std::uint8_t(Value146 / kValue146Unit);
    std::copy(Block147.begin(), Block147.end(), Bytes.begin() + offset::block147);
    PutText(Bytes, offset::text182, kTextField, Text182);
    const std::int32_t thread = TruncateClamped(ThreadConsumption);
    // A use that truncates to zero, such as 0.4, is stored as 1.
    Put16(Bytes, offset::threadConsumption, thread == 0 ? 1 : thread);
}

} // namespace corvantia::kestrol
