/*
 * Declares the page classes that repeat the fill, underlay, pull compensation, corner, walk,
 * effects, filter and single-line pages for borders and appliques. Each class adds no more than a
 * path constant and a constructor; the constructor hands that path and its part's prefix to the
 * page, and the controls come from the base. "::" separates the levels of a path, so one path that
 * extends another sits below it in the tree.
 */
#pragma once

#include "app/panels/EffectsPages.h"
#include "app/panels/FillTreePage.h"
#include "app/panels/RunTreePages.h"
#include "app/panels/TopStitchingPages.h"

#include <memory>
#include <vector>

// The pages of the parts of lettering borders and of appliques: each is an ordinary page whose keys carry the
// prefix of its part ("autoborders.", "applique.outline.", "applique.tackdown.", "applique.cover.") and which
// sits at a path of its own in the sheet.

namespace corvantia {

// The other border pages lie beside this one under "Letters::Auto Borders", not below it.
class CAutoBordersFillTreeProp : public CFillTreeProp {
public:
    // Hides the base's constant of the same name. Code that names the base class still gets the
    // base's path, since a static constant is not virtual.
    static constexpr const char* kTreePath = "Letters::Auto Borders::Top Stitching";
    explicit CAutoBordersFillTreeProp(QWidget* parent = nullptr);
};

// Parent level of the tackdown's underlay, pull compensation, corner, filter and single-line
// pages. Their paths repeat this text in full, so renaming it means changing those five as well.
class CAppliqueTackdownFillTreeProp : public CFillTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)";
    explicit CAppliqueTackdownFillTreeProp(QWidget* parent = nullptr);
};

// Heads five pages in the same way as the tackdown's top stitching page, with "Applique::Cover(Top
// Stitching)" repeated in each of their paths.
class CAppliqueCoverFillTreeProp : public CFillTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)";
    explicit CAppliqueCoverFillTreeProp(QWidget* parent = nullptr);
};

// Offers the plain underlay form; the constructor has no parameter for the width bands of
// CUnderlayTreeProp.
class CAutoBordersUnderlayTreeProp : public CUnderlayTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Underlay";
    explicit CAutoBordersUnderlayTreeProp(QWidget* parent = nullptr);
};

class CAppliqueTackdownUnderlayTreeProp : public CUnderlayTreeProp {
public:
    // The first two levels must stay equal to CAppliqueTackdownFillTreeProp::kTreePath, or this
    // page would land under a separate branch.
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)::Underlay";
    explicit CAppliqueTackdownUnderlayTreeProp(QWidget* parent = nullptr);
};

class CAppliqueCoverUnderlayTreeProp : public CUnderlayTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)::Underlay";
    explicit CAppliqueCoverUnderlayTreeProp(QWidget* parent = nullptr);
};

class CAutoBordersPullCompTreeProp : public CPullCompTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Pull Comp";
    // The default null parent lets MakeVariantPages create the page without arguments; explicit
    // keeps a QWidget pointer from turning into a page by itself.
    explicit CAutoBordersPullCompTreeProp(QWidget* parent = nullptr);
};

class CAppliqueTackdownPullCompTreeProp : public CPullCompTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)::Pull Comp";
    explicit CAppliqueTackdownPullCompTreeProp(QWidget* parent = nullptr);
};

class CAppliqueCoverPullCompTreeProp : public CPullCompTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)::Pull Comp";
    explicit CAppliqueCoverPullCompTreeProp(QWidget* parent = nullptr);
};

class CAutoBordersWalkTreeProp : public CWalkTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Walk";
    explicit CAutoBordersWalkTreeProp(QWidget* parent = nullptr);
};

// Sits directly under "Applique", with no pages below it.
class CAppliqueOutlineWalkTreeProp : public CWalkTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Outline(Walk)";
    explicit CAppliqueOutlineWalkTreeProp(QWidget* parent = nullptr);
};

// A sibling of "Applique::Tackdown(Top Stitching)": the tackdown has one entry for walk and one
// for top stitching, and both store under the same key prefix.
class CAppliqueTackdownWalkTreeProp : public CWalkTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Walk)";
    explicit CAppliqueTackdownWalkTreeProp(QWidget* parent = nullptr);
};

class CAutoBordersCornersTreeProp : public CCornersTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Corners";
    explicit CAutoBordersCornersTreeProp(QWidget* parent = nullptr);
};

// Inherits m_pictures with its base, so each corner page keeps the widget ids of its own picture
// labels.
class CAppliqueTackdownCornersTreeProp : public CCornersTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)::Corners";
    explicit CAppliqueTackdownCornersTreeProp(QWidget* parent = nullptr);
};

class CAppliqueCoverCornersTreeProp : public CCornersTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)::Corners";
    explicit CAppliqueCoverCornersTreeProp(QWidget* parent = nullptr);
};

class CAutoBordersEffectsTreeProp : public CEffectsTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Effects";
    explicit CAutoBordersEffectsTreeProp(QWidget* parent = nullptr);
};

// Shown as "Advanced" in the tree, as are the tackdown and cover versions; the class name follows
// the base page instead.
class CAutoBordersFilterTreeProp : public CFilterTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Advanced";
    explicit CAutoBordersFilterTreeProp(QWidget* parent = nullptr);
};

class CAppliqueTackdownFilterTreeProp : public CFilterTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)::Advanced";
    explicit CAppliqueTackdownFilterTreeProp(QWidget* parent = nullptr);
};

class CAppliqueCoverFilterTreeProp : public CFilterTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)::Advanced";
    explicit CAppliqueCoverFilterTreeProp(QWidget* parent = nullptr);
};

// Same base as the tackdown and cover versions below; the side chosen on one does not affect the
// others, because each reads its type under its own prefix.
class CAutoBordersSinglelineTreeProp : public CSinglelineTreeProp {
public:
    static constexpr const char* kTreePath = "Letters::Auto Borders::Singleline";
    explicit CAutoBordersSinglelineTreeProp(QWidget* parent = nullptr);
};

class CAppliqueTackdownSinglelineTreeProp : public CSinglelineTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Tackdown(Top Stitching)::Singleline";
    explicit CAppliqueTackdownSinglelineTreeProp(QWidget* parent = nullptr);
};

// Last of the cover's pages here, but MakeVariantPages places it right after the cover's fill
// page.
class CAppliqueCoverSinglelineTreeProp : public CSinglelineTreeProp {
public:
    static constexpr const char* kTreePath = "Applique::Cover(Top Stitching)::Singleline";
    explicit CAppliqueCoverSinglelineTreeProp(QWidget* parent = nullptr);
};

/// One of each prefixed page, in the order the sheet lists them: those of lettering's automatic borders, then
/// those of the applique's outline, tackdown and cover.
std::vector<std::unique_ptr<CDynTreePageBase>> MakeVariantPages();

} // namespace corvantia
