#pragma once

namespace corvantia {

class COutlines;
class CPropManagerBase;

/// Exchanges the value of a machine function that has a page of its own (borer, speed, comment) with a store,
/// in the direction the store is set to; a borer whose width changed is stitched again. False for every other
/// object.
bool ExchangeFunctionProperties(CPropManagerBase& manager, COutlines& object);

} // namespace corvantia
