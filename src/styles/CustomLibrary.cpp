#include "styles/CustomLibrary.h"

namespace corvantia {
namespace {

ICustomLibrary* g_library = nullptr;

} // namespace

ICustomLibrary* GetCustomLibrary()
{
    return g_library;
}

void SetCustomLibrary(ICustomLibrary* library)
{
    g_library = library;
}

} // namespace corvantia
