#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace corvantia {

class CImage;

class COru4Doc;
class COru4PropertyPage;
class COru4PropertySheet;
class COutlines;
class CPrjDefaults;
class DigitizePoint;

/// Makes one classic page.
using ClassicPageFactory = std::function<std::unique_ptr<COru4PropertyPage>()>;

/// Makes the page of that id (its bit in one of the two flag words) whenever a page set asks for the bit.
void RegisterClassicPage(std::uint64_t pageId, ClassicPageFactory factory);

/// What a page set shows and what it edits.
struct ClassicPageSet {
    std::string caption;
    QWidget* parent = nullptr;
    /// The pages asked for: a bit a page, in the two words of the page ids.
    std::uint32_t pagesLow = 0;
    std::uint32_t pagesHigh = 0;
    int mode = 0;
    COru4Doc* document = nullptr;
    /// The defaults edited, or null for the document's own.
    CPrjDefaults* defaults = nullptr;
    COutlines* givenObject = nullptr;
    /// The one digitised point selected in the view, which the wireframe point page edits.
    DigitizePoint* selectedPoint = nullptr;
    /// The page shown first: where the set ended last time.
    std::uint64_t startPageId = 0;
    /// The background pictures of a picture page set (mode 6).
    std::vector<CImage*> pictures;
};

/// A page set that is ready to show: the sheet and the pages it holds, in the order of the page set, without those that
/// have nothing to edit. The page context is set for it.
struct PreparedPageSet {
    std::vector<std::unique_ptr<COru4PropertyPage>> pages;
    std::unique_ptr<COru4PropertySheet> sheet;

    PreparedPageSet();
    PreparedPageSet(PreparedPageSet&&) noexcept;
    ~PreparedPageSet();
};
PreparedPageSet PreparePropertyPages(const ClassicPageSet& set);

/// Builds the page set, runs its sheet and answers the id of the page shown last; 0 when no page had anything to
/// edit.
std::uint64_t BuildPropertyPages(const ClassicPageSet& set);

} // namespace corvantia
