#include "app/panels/classic/PropertyPages.h"

#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"

#include <map>
#include <span>

namespace corvantia {

namespace {

constexpr int kFlagBits = 32;

std::map<std::uint64_t, ClassicPageFactory>& Factories()
{
    static std::map<std::uint64_t, ClassicPageFactory> factories;
    return factories;
}

/// Pages of the first flag word that come before the others, in this order: the lettering, column, single
/// line, applique and corners pages, then the stitch, stitch point and lock pages, then view, position, position
/// graphics, scale and density curve. The single line page follows the column page, or without one the applique
/// page. The status page always comes last.
constexpr std::uint32_t kColumnPage = 0x10;
constexpr std::uint32_t kAppliquePage = 0x40000;
constexpr std::uint32_t kLeadingPages[]
    = {0x1000, 0x10, 0x40, 0x40000, 0x20000, 0x2, 0x10000000, 0x2000000, 0x1, 0x4, 0x200000, 0x8, 0x4000};
constexpr std::uint32_t kLeadingPagesWithoutColumn[]
    = {0x1000, 0x40000, 0x40, 0x20000, 0x2, 0x10000000, 0x2000000, 0x1, 0x4, 0x200000, 0x8, 0x4000};
constexpr std::uint32_t kStatusPage = 0x100;

/// The page ids asked for: the leading pages in their order, the other bits of the first word, those of the
/// second, and the status page.
std::vector<std::uint64_t> RequestedIds(const ClassicPageSet& set)
{
    std::vector<std::uint64_t> ids;
    std::uint32_t rest = set.pagesLow;
    const bool withColumn = (rest & kColumnPage) != 0 || (rest & kAppliquePage) == 0;
    const std::span<const std::uint32_t> order = withColumn
        ? std::span<const std::uint32_t>(kLeadingPages)
        : std::span<const std::uint32_t>(kLeadingPagesWithoutColumn);
    for (const std::uint32_t page : order)
        if (rest & page) {
            ids.push_back(MakePageId(page, 0));
            rest &= ~page;
        }
    const bool status = (rest & kStatusPage) != 0;
    rest &= ~kStatusPage;
    for (int bit = 0; bit < kFlagBits; ++bit)
        if (rest & (1u << bit))
            ids.push_back(MakePageId(1u << bit, 0));
    for (int bit = 0; bit < kFlagBits; ++bit)
        if (set.pagesHigh & (1u << bit))
            ids.push_back(MakePageId(0, 1u << bit));
    if (status)
        ids.push_back(MakePageId(kStatusPage, 0));
    return ids;
}

} // namespace

PreparedPageSet::PreparedPageSet() = default;
PreparedPageSet::PreparedPageSet(PreparedPageSet&&) noexcept = default;

PreparedPageSet::~PreparedPageSet()
{
    // The sheet lets its pages go before they are deleted; the first loaded page ends the context.
    sheet.reset();
    pages.clear();
}

void RegisterClassicPage(std::uint64_t pageId, ClassicPageFactory factory)
{
    Factories()[pageId] = std::move(factory);
}

PreparedPageSet PreparePropertyPages(const ClassicPageSet& set)
{
    PageContext().active = false;
    SetPageContext(set.mode, set.document, set.defaults, set.givenObject);
    PageContext().selectedPoint = set.selectedPoint;
    PageContext().pictures = set.pictures;
    PageContext().fabricStyles = set.document && set.document->IsFabricStylesMode();
    PreparedPageSet prepared;
    int startIndex = 0;
    for (std::uint64_t id : RequestedIds(set)) {
        const auto factory = Factories().find(id);
        if (factory == Factories().end())
            continue;
        std::unique_ptr<COru4PropertyPage> page = factory->second();
        if (!page || page->IsPageSkipped())
            continue;
        if (id == set.startPageId)
            startIndex = static_cast<int>(prepared.pages.size());
        prepared.pages.push_back(std::move(page));
    }
    prepared.sheet = std::make_unique<COru4PropertySheet>(set.caption, set.parent, startIndex);
    for (const auto& page : prepared.pages)
        prepared.sheet->AddPage(page.get());
    return prepared;
}

std::uint64_t BuildPropertyPages(const ClassicPageSet& set)
{
    std::uint64_t activePage = 0;
    {
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (prepared.pages.empty()) {
            ResetPageContext();
            return 0;
        }
        prepared.sheet->exec();
        activePage = PageContext().activePageId;
    }
    return activePage;
}

} // namespace corvantia
