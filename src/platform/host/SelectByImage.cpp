/*
 * Keeps one process-wide creator, which the setter replaces and the create function calls.
 */
#include "platform/host/SelectByImage.h"

#include <utility>

namespace corvantia {

namespace {

SelectByImageCreator& InstalledCreator()
{
    static SelectByImageCreator creator;
    return creator;
}

} // namespace

void SetSelectByImageCreator(SelectByImageCreator creator)
{
    InstalledCreator() = std::move(creator);
}

std::unique_ptr<CSelectByImageDlgInterface> CreateSelectByImageDlg(const SelectByImageRequest& request)
{
    const SelectByImageCreator& creator = InstalledCreator();
    // An empty std::function tests false, and calling it would throw std::bad_function_call.
    return creator ? creator(request) : nullptr;
}

} // namespace corvantia
