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

void DeleteListDefs()
{
    Registry().clear();
}

} // namespace corvantia
