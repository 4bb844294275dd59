#pragma once

#include <memory>

namespace corvantia {

class CDesign;
class COru4Doc;

/// "Save applique outlines": a new design holding, for every applique of the document in sewing order, the
/// placement line of each of its outlines as a walk, built from fresh default settings. Empty without appliques.
std::unique_ptr<CDesign> BuildAppliqueOutlines(const COru4Doc& document);

/// Whether any design of the document holds an applique, nested groups included.
bool HoldsAppliques(const COru4Doc& document);

} // namespace corvantia
