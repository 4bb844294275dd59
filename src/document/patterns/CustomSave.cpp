/*
 * Files design objects in the pattern library and renames patterns. The kind and the sequin switch
 * are first turned into a CustomSaveTarget, and that target then steers both the search for an
 * existing name and the storing of the new pattern. Saving does not look for a clash itself, so a
 * caller that cares calls FindSameNamedCustom beforehand. Renaming works on a pattern already at
 * hand and needs no target.
 */
#include "document/patterns/CustomSave.h"

#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "properties/values/ListDef.h"

#include <strings.h>

namespace corvantia {

namespace {

/// The tie list's entries as tie kinds: both ends, tie-in, tie-off.
constexpr int kTieKinds[] = {TieKind::kBoth, TieKind::kTieIn, TieKind::kTieOut};
constexpr int kAsDigitized = 1;

// strcasecmp folds case byte by byte, so accented letters in UTF-8 text match only when their
// bytes are equal.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

PatternFillFilter FilterOf(const CustomSaveTarget& target)
{
    return PatternFillFilter{target.category, target.flagA, 0, target.type};
}

} // namespace

CustomSaveTarget ChooseSaveTarget(bool sequin, int kind, const std::string& category)
{
    if (sequin) {
        // The category is dropped for sequins. Kind 1 (kDesign) has no sequin form and ends as a
        // tie, as does kTie.
        const int type = kind == CustomSaveKind::kShape ? CustomType::kSequinShape
            : kind == CustomSaveKind::kDecorativeStitch ? CustomType::kSequinPattern
                                                        : CustomType::kTie;
        return CustomSaveTarget{false, type, {}, 0};
    }
    // Only the decorative stitch goes to the special stitches; an unknown kind is filed as a tie.
    switch (kind) {
    case CustomSaveKind::kShape:
        return CustomSaveTarget{false, CustomType::kShape, category, 1};
    case CustomSaveKind::kDesign:
        return CustomSaveTarget{false, CustomType::kEmbroideryShape, category, 0};
    case CustomSaveKind::kDecorativeStitch:
        return CustomSaveTarget{true, CustomType::kDecorativeStitch, {}, 0};
    default:
        return CustomSaveTarget{false, CustomType::kTie, {}, 0};
    }
}

std::vector<std::string> SaveCategories(CCustomFactory& library, int kind)
{
    std::vector<std::string> categories;
    if (kind == CustomSaveKind::kShape || kind == CustomSaveKind::kDesign)
        library.CollectCategories(categories, kind);
    if (categories.empty())
        library.CollectCategories(categories, -1);
    // Filling in the defaults changes the library itself, so this query can leave it with
    // categories it did not have before.
    if (categories.empty()) {
        if (library.Categories().empty())
            library.SetDefaultCategories();
        categories = library.Categories();
    }
    return categories;
}

CCustom* FindSameNamedCustom(const CCustomFactory& library, const CustomSaveTarget& target, const std::string& name)
{
    if (target.specialStitch) {
        for (int i = 0; i < library.GetSpecialStitchCount(); ++i)
            if (CSpecialStitch* stitch = library.GetSpecialStitchAt(i);
                stitch && SameNameIgnoringCase(stitch->m_strName, name))
                return stitch;
        return nullptr;
    }
    const PatternFillFilter filter = FilterOf(target);
    // Pattern fills are numbered from 1 within the filter, while the special stitches above count
    // from 0. Count and lookup need the same filter, or the numbers would refer to different sets.
    const int count = library.CountPatternFills(filter);
    for (int i = 1; i <= count; ++i)
        if (CPatternFill* fill = library.GetPatternFillAt(i, filter);
            fill && SameNameIgnoringCase(fill->m_strName, name))
            return fill;
    return nullptr;
}

CCustom* SaveObjectsAsCustom(CCustomFactory& library, const std::vector<const COutlines*>& objects,
    const std::string& name, const CustomSaveTarget& target, const CustomSaveOptions& options)
{
    if (target.specialStitch) {
        auto stitch = std::make_unique<CSpecialStitch>();
        stitch->SetOutlines(objects);
        stitch->SetName(name);
        // The plain pointer is taken before the move empties the unique_ptr; the caller receives
        // it without owning it.
        CSpecialStitch* added = stitch.get();
        library.AddSpecialStitch(std::move(stitch), nullptr);
        return added;
    }
    auto fill = std::make_unique<CPatternFill>();
    fill->SetOutlines(objects, 1.0);
    fill->SetNameAndDensity(name, CPatternFill::DefaultDensity);
    fill->m_nType = target.type;
    if (!target.category.empty())
        fill->m_categories = {target.category};
    fill->SetVarnoShapeFlag(options.makerShape);
    fill->SetOriginalShapeFlag(options.originalShape);
    if (target.type == CustomType::kTie) {
        // A tie choice outside 0 to 2 falls back to both ends: 2 gives kTieOut, 7 gives kBoth.
        fill->m_nTieKind = kTieKinds[options.tie >= 0 && options.tie < 3 ? options.tie : 0];
        fill->m_bR1 = options.rotation == kAsDigitized;
    }
    CPatternFill* added = fill.get();
    library.AddPatternFill(std::move(fill), nullptr);
    return added;
}

bool RenameCustom(CCustom& custom, const std::string& name)
{
    // The file is renamed first, so a refusal leaves the custom's own name matching its file.
    if (name.empty() || !custom.RenameFile(name))
        return false;
    custom.SetIDName(name);
    CustomListChanges::MarkAll();
    return true;
}

} // namespace corvantia
