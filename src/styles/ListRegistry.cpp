/*
 * Owns the enumeration lists handed to the parameter exchanges: both register functions add to one
 * vector and return plain pointers, which stay valid until DeleteListDefs empties it.
 */
#include "styles/ListRegistry.h"

#include "properties/values/ListDef.h"

#include <memory>
#include <vector>

namespace corvantia {
namespace {

std::vector<std::unique_ptr<CListDef>>& Registry()
{
    static std::vector<std::unique_ptr<CListDef>> lists;
    return lists;
}

} // namespace

CListDef* RegisterListDef(std::string_view text, int styleFlag)
{
    Registry().push_back(std::make_unique<CListDef>(text, styleFlag));
    return Registry().back().get();
}

CDynamicListDef* RegisterDynamicListDef(
    CDynamicListDef::FillCallback fill, void* userData, int extraValue, std::string extraText, int styleFlag)
{
    auto list
        = std::make_unique<CDynamicListDef>(fill, extraValue, std::move(extraText), userData, extraValue, styleFlag);
    // Taken before the move below, which leaves the local owner null.
    CDynamicListDef* made = list.get();
    Registry().push_back(std::move(list));
    return made;
}

void DeleteListDefs()
{
    Registry().clear();
}

} // namespace corvantia
