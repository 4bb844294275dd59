/*
 * Translates between style group names and the integer codes of fill and walk stitches by
 * searching constant tables from the top. Walk types use one table in both directions, while fill
 * types use two, because more names can set a type than a type can report. The public functions
 * only pick the table, and the two templates do the search.
 */
#include "styles/StyleGroupNames.h"

#include "fillengine/params/StitchParams.h"

#include <array>

namespace corvantia {
namespace {

struct NamedType {
    const char* name;
    int type;
};

constexpr std::array kFillGroupNames{NamedType{"Fill.Satin", CSGFillParams::kSatin},
    NamedType{"Fill.Fill", CSGFillParams::kFill}, NamedType{"Fill.ZigZag", CSGFillParams::kZigZag},
    NamedType{"Fill.EStitch", CSGFillParams::kEStitch}, NamedType{"Fill.EdgeFill", CSGFillParams::kEdgeFill},
    NamedType{"Fill.Tackle", CSGFillParams::kTackle}, NamedType{"Fill.Decorative", CSGFillParams::kDecorative},
    NamedType{"Fill.Sequin", CSGFillParams::kSequin}};

/// Narrow satin and narrow fill are set by their group but have no group name of their own.
constexpr int kNarrowSatin = 20;
constexpr int kNarrowFill = 21;
// Used from name to type only. "Fill.NarrowSatin" sets 20 here, but kFillGroupNames has no row for
// it. A new fill type with a group of its own needs a row in both tables.
constexpr std::array kFillGroupTypes{NamedType{"Fill.Satin", CSGFillParams::kSatin},
    NamedType{"Fill.NarrowSatin", kNarrowSatin}, NamedType{"Fill.ZigZag", CSGFillParams::kZigZag},
    NamedType{"Fill.Fill", CSGFillParams::kFill}, NamedType{"Fill.NarrowFill", kNarrowFill},
    NamedType{"Fill.EStitch", CSGFillParams::kEStitch}, NamedType{"Fill.EdgeFill", CSGFillParams::kEdgeFill},
    NamedType{"Fill.Decorative", CSGFillParams::kDecorative}, NamedType{"Fill.Sequin", CSGFillParams::kSequin},
    NamedType{"Fill.Tackle", CSGFillParams::kTackle}};

constexpr std::array kWalkGroupNames{NamedType{"Walk.Normal", CSGStitchLineParams::kWalkNormal},
    NamedType{"Walk.Bean", CSGStitchLineParams::kWalkBean},
    NamedType{"Walk.Decorative", CSGStitchLineParams::kWalkDecorative},
    NamedType{"Walk.Jump", CSGStitchLineParams::kWalkJump}, NamedType{"Walk.Sequin", CSGStitchLineParams::kWalkSequin}};

// The first matching row wins, so the order would matter if two rows shared a code.
template <std::size_t N> std::string NameOfType(const std::array<NamedType, N>& table, int type)
{
    for (const NamedType& entry : table)
        if (entry.type == type)
            return entry.name;
    return {};
}

// Compares the whole name, case included, so "fill.satin" matches nothing. Callers must set type
// beforehand, as it then keeps that value.
template <std::size_t N> void TypeOfName(const std::array<NamedType, N>& table, const std::string& name, int& type)
{
    for (const NamedType& entry : table)
        if (name == entry.name) {
            type = entry.type;
            return;
        }
}

} // namespace

std::string FillTypeGroupName(int type)
{
    return NameOfType(kFillGroupNames, type);
}

std::string WalkTypeGroupName(int type)
{
    return NameOfType(kWalkGroupNames, type);
}

void FillTypeOfGroup(const std::string& name, int& type)
{
    TypeOfName(kFillGroupTypes, name, type);
}

void WalkTypeOfGroup(const std::string& name, int& type)
{
    TypeOfName(kWalkGroupNames, name, type);
}

} // namespace corvantia
