#pragma once

#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/pages/PageContext.h"

#include <QTest>

#include <cstdint>

namespace corvantia::testing {

/// Builds the classic page set of one page on the document's selection and shows its sheet, as a right-click on
/// the selection does; the set holds no page when the page has nothing to edit.
inline PreparedPageSet ShowSelectionPages(COru4Doc& document, std::uint64_t pageId)
{
    ClassicPageSet set;
    set.caption = "Properties";
    set.pagesLow = static_cast<std::uint32_t>(pageId);
    set.mode = PageMode::kSelection;
    set.document = &document;
    PreparedPageSet prepared = PreparePropertyPages(set);
    if (!prepared.pages.empty()) {
        prepared.sheet->show();
        QTest::qWait(10);
    }
    return prepared;
}

} // namespace corvantia::testing
