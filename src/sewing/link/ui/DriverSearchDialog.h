#pragma once

#include "sewing/link/driver/DriverSearch.h"

class QWidget;

namespace corvantia::sewing {

/// The "Search USB Driver" dialog over the window: it searches behind a wait message, tells the result and, where
/// the result offers it and the user is root, removes the driver's files or resets its stale machines. Answers the
/// search result.
int RunDriverSearch(QWidget* owner, const DriverLocations& locations = DriverLocations::System());

} // namespace corvantia::sewing
