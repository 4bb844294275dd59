/*
 * Turns the ordinary tree pages into pages for one part of a border or applique by changing two
 * things after the base constructor has run: the key prefix and the tree path. Layout and
 * behaviour stay with the base classes, so a change to a base page reaches its variants too.
 * MakeVariantPages then creates one page of each class for the sheet.
 */
#include "app/panels/TreePageVariants.h"

namespace corvantia {

namespace {

// Each prefix ends in a dot because it is joined directly to a page's own key: "applique.cover."
// and "pullcomp.PullComp" give "applique.cover.pullcomp.PullComp".
constexpr const char* kBorders = "autoborders.";
constexpr const char* kOutline = "applique.outline.";
constexpr const char* kTackdown = "applique.tackdown.";
constexpr const char* kCover = "applique.cover.";

/// Gives a page its prefix and path; done before the page builds its rows.
void Place(CDynTreePageBase& page, const char* prefix, const char* treePath)
{
    page.SetKeyPrefix(prefix);
    page.SetTreePath(treePath);
}

} // namespace

CAutoBordersFillTreeProp::CAutoBordersFillTreeProp(QWidget* parent) : CFillTreeProp(parent)
{
    // kTreePath here is this class's constant, which hides the one in the base. A base constructor
    // that sets a path has done so by now, so this call has the last word.
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownFillTreeProp::CAppliqueTackdownFillTreeProp(QWidget* parent) : CFillTreeProp(parent)
{
    // The same prefix is used by the tackdown's walk page, so both edit values under
    // "applique.tackdown." although they sit at different paths.
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverFillTreeProp::CAppliqueCoverFillTreeProp(QWidget* parent) : CFillTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

CAutoBordersUnderlayTreeProp::CAutoBordersUnderlayTreeProp(QWidget* parent) : CUnderlayTreeProp(parent)
{
    // The base's second argument keeps its default of false, so this is the plain underlay form
    // without the width bands. Its switch is read as "autoborders.underlay.AutoUnderlay".
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownUnderlayTreeProp::CAppliqueTackdownUnderlayTreeProp(QWidget* parent) : CUnderlayTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverUnderlayTreeProp::CAppliqueCoverUnderlayTreeProp(QWidget* parent) : CUnderlayTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

CAutoBordersPullCompTreeProp::CAutoBordersPullCompTreeProp(QWidget* parent) : CPullCompTreeProp(parent)
{
    // The base page's BuildControls adds its keys without a prefix, so nothing there needs to know
    // about this variant.
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownPullCompTreeProp::CAppliqueTackdownPullCompTreeProp(QWidget* parent) : CPullCompTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverPullCompTreeProp::CAppliqueCoverPullCompTreeProp(QWidget* parent) : CPullCompTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

CAutoBordersWalkTreeProp::CAutoBordersWalkTreeProp(QWidget* parent) : CWalkTreeProp(parent)
{
    Place(*this, kBorders, kTreePath);
}

CAppliqueOutlineWalkTreeProp::CAppliqueOutlineWalkTreeProp(QWidget* parent) : CWalkTreeProp(parent)
{
    // The only page that uses the outline prefix; the outline has a walk page and no top stitching
    // pages.
    Place(*this, kOutline, kTreePath);
}

CAppliqueTackdownWalkTreeProp::CAppliqueTackdownWalkTreeProp(QWidget* parent) : CWalkTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAutoBordersCornersTreeProp::CAutoBordersCornersTreeProp(QWidget* parent) : CCornersTreeProp(parent)
{
    // The corner pictures come from the base page's AfterBuild and do not depend on the prefix.
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownCornersTreeProp::CAppliqueTackdownCornersTreeProp(QWidget* parent) : CCornersTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverCornersTreeProp::CAppliqueCoverCornersTreeProp(QWidget* parent) : CCornersTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

CAutoBordersEffectsTreeProp::CAutoBordersEffectsTreeProp(QWidget* parent) : CEffectsTreeProp(parent)
{
    // Effects exist as a variant for automatic borders only; tackdown and cover have no such page.
    Place(*this, kBorders, kTreePath);
}

CAutoBordersFilterTreeProp::CAutoBordersFilterTreeProp(QWidget* parent) : CFilterTreeProp(parent)
{
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownFilterTreeProp::CAppliqueTackdownFilterTreeProp(QWidget* parent) : CFilterTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverFilterTreeProp::CAppliqueCoverFilterTreeProp(QWidget* parent) : CFilterTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

CAutoBordersSinglelineTreeProp::CAutoBordersSinglelineTreeProp(QWidget* parent) : CSinglelineTreeProp(parent)
{
    // The base's RefreshControl reads the side through KeyPrefix(), so the custom-side labels
    // follow "autoborders.singleline.Type" and not the plain page's value.
    Place(*this, kBorders, kTreePath);
}

CAppliqueTackdownSinglelineTreeProp::CAppliqueTackdownSinglelineTreeProp(QWidget* parent) : CSinglelineTreeProp(parent)
{
    Place(*this, kTackdown, kTreePath);
}

CAppliqueCoverSinglelineTreeProp::CAppliqueCoverSinglelineTreeProp(QWidget* parent) : CSinglelineTreeProp(parent)
{
    Place(*this, kCover, kTreePath);
}

// Builds 22 pages: eight for automatic borders, one for the outline, seven for the tackdown and
// six for the cover, which has no walk page. A new variant class must be added here as well, or it
// is not among the pages returned.
std::vector<std::unique_ptr<CDynTreePageBase>> MakeVariantPages()
{
    std::vector<std::unique_ptr<CDynTreePageBase>> pages;
    // Created with the default null parent; the returned vector owns the pages.
    pages.push_back(std::make_unique<CAutoBordersFillTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersSinglelineTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersUnderlayTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersPullCompTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersCornersTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersEffectsTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersFilterTreeProp>());
    pages.push_back(std::make_unique<CAutoBordersWalkTreeProp>());
    pages.push_back(std::make_unique<CAppliqueOutlineWalkTreeProp>());
    // The tackdown's walk page comes before its top stitching page and the pages below that one.
    pages.push_back(std::make_unique<CAppliqueTackdownWalkTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownFillTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownSinglelineTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownUnderlayTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownPullCompTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownCornersTreeProp>());
    pages.push_back(std::make_unique<CAppliqueTackdownFilterTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverFillTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverSinglelineTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverUnderlayTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverPullCompTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverCornersTreeProp>());
    pages.push_back(std::make_unique<CAppliqueCoverFilterTreeProp>());
    return pages;
}

} // namespace corvantia
