/*
 * Builds the JEF records a send dialog sends and hands out their destination numbers. Designs come
 * in as images in memory, are loaded and measured against the send limits, and are stored as newly
 * written images; one over the limits can be cut into pieces that become consecutive records.
 * Numbering works on a separate table with two use bits for each number, so a number can be held
 * by the machine, by the send list or by both, and is free only when neither bit is set.
 */
#include "sewing/dialogs/send/SendList.h"

#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace corvantia::sewing {

namespace {

bool WithinLimits(const CJefDocument& design)
{
    return design.StitchUnits() <= kMaxSendUnits && design.Colors() <= kMaxSendColours;
}

} // namespace

bool IsGroupLetter(std::uint8_t mark)
{
    return (mark >= 'a' && mark <= 'z') || (mark >= 'A' && mark <= 'Z');
}

// A null pointer counts as an empty name. "rose.DST" becomes "rose.jef", while "rose.JEF" stays as
// it is, because the lower-casing serves the comparison only.
std::string JefDesignName(const char* given)
{
    std::string name = given ? given : "";
    if (name.empty())
        return "Untitled.jef";
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + ".jef";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "jef" ? name : name.substr(0, dot + 1) + "jef";
}

std::string BaseName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Base "rose" with sequence 2 gives "rose02#A.jef" for the mark 'A' and "rose#2.jef" for the mark
// '3' or 0.
std::string NumberedDesignName(const std::string& base, int sequence, std::uint8_t groupMark)
{
    char suffix[32];
    if (IsGroupLetter(groupMark))
        std::snprintf(suffix, sizeof suffix, "%02d#%c.jef", sequence, groupMark);
    else
        std::snprintf(suffix, sizeof suffix, "#%d.jef", sequence);
    return base + suffix;
}

bool SendList::AddDesign(const std::uint8_t* image, int size, const std::string& name, std::uint8_t mark, int sequence)
{
    CJefDocument design;
    if (!design.LoadWithEnhancement(image, size) || !WithinLimits(design))
        return false;
    std::string recordName = name;
    if (mark != 0 && sequence != 0) {
        design.SetGroupMark(mark, static_cast<std::uint8_t>(sequence));
        recordName = NumberedDesignName(BaseName(name), sequence, m_groupMark);
    }
    std::vector<std::uint8_t> bytes = design.WriteImage();
    if (bytes.empty())
        return false;
    m_records.push_back({recordName, 0, std::move(bytes)});
    return true;
}

bool SendList::AddSplitDesign(const std::uint8_t* image, int size, const std::string& designName)
{
    CJefDocument design;
    if (!design.LoadWithEnhancement(image, size))
        return false;
    // A design within the limits goes in uncut, with mark and sequence 0, so it keeps its own name
    // and the group mark is not used up.
    if (WithinLimits(design))
        return AddDesign(image, size, designName, 0, 0);
    const std::string base = BaseName(designName);
    const CJefMachine machine(CJefMachine::kSewingMachine);
    int position = 0;
    for (int piece = 1; position < design.StitchUnits(); ++piece) {
        CJefDocument part;
        const int before = position;
        // The loop runs on the position that ExtractPiece moves forward. A piece that does not
        // move it ends the work with false, since the loop would otherwise never finish.
        if (!design.ExtractPiece(kMaxSendUnits, kMaxSendColours, &position, 0, 0, part) || position <= before)
            return false;
        if (!machine.ChooseHoop(part))
            return false;
        part.SetGroupMark(m_groupMark, static_cast<std::uint8_t>(piece));
        std::vector<std::uint8_t> bytes = part.WriteImage();
        if (bytes.empty())
            return false;
        m_records.push_back({NumberedDesignName(base, piece, 0), 0, std::move(bytes)});
    }
    m_split = true;
    // Reached only once the last piece is stored: '3' is followed by '4', and '9' by '1'.
    m_nextGroupMark = m_groupMark >= '9' ? '1' : static_cast<std::uint8_t>(m_groupMark + 1);
    return true;
}

void DestinationNumbers::MarkOnMachine(int number)
{
    if (InRange(number))
        m_use[number - 1] |= kOnMachine;
}

void DestinationNumbers::Take(int number)
{
    if (InRange(number))
        m_use[number - 1] |= kInSendList;
}

// Clears the send list's bit alone, so kBoth falls back to kOnMachine and not to kFree.
void DestinationNumbers::Release(int number)
{
    if (InRange(number))
        m_use[number - 1] &= static_cast<std::uint8_t>(~kInSendList);
}

int DestinationNumbers::LowestFree() const
{
    for (int n = 1; n <= kDestinationNumbers; ++n)
        if (At(n) == kFree)
            return n;
    return 0;
}

int DestinationNumbers::FreeAfter(int after) const
{
    for (int n = after + 1; n <= kDestinationNumbers; ++n)
        if (At(n) == kFree)
            return n;
    return LowestFree();
}

int DestinationNumbers::SearchFrom(int from) const
{
    for (int n = from + 1; n <= kDestinationNumbers; ++n)
        if (At(n) == kFree)
            return n;
    for (int n = 1; n <= from && n <= kDestinationNumbers; ++n)
        if (At(n) == kFree)
            return n;
    return 0;
}

int DestinationNumbers::NextFree(int n, bool up) const
{
    if (InRange(n) && At(n) == kFree)
        return n;
    if (up) {
        for (int k = n + 1; k <= kDestinationNumbers; ++k)
            if (At(k) == kFree)
                return k;
        for (int k = 1; k <= n && k <= kDestinationNumbers; ++k)
            if (At(k) == kFree)
                return k;
    } else {
        // Going down from a used 5, this tries 4 to 1 and then 100 down to 6.
        for (int k = std::min(n - 1, kDestinationNumbers); k >= 1; --k)
            if (At(k) == kFree)
                return k;
        for (int k = kDestinationNumbers; k > n && k >= 1; --k)
            if (At(k) == kFree)
                return k;
    }
    return 0;
}

// With 1 and 3 on the machine, three records get 2, 4 and 5. When no number is free, counting
// simply goes on, with 1 after 100, and records are given numbers already in use.
void DestinationNumbers::Number(std::vector<SendRecord>& records)
{
    int number = LowestFree();
    if (number == 0)
        number = 1;
    for (SendRecord& record : records) {
        record.number = number;
        Take(number);
        const int next = FreeAfter(number);
        number = next != 0 ? next : number % kDestinationNumbers + 1;
    }
}

} // namespace corvantia::sewing
