#pragma once

namespace corvantia {

class COutlineGroup;
class CPrjDefaults;
class CPropManagerBase;

/// Shows or edits an outline group through the manager: the outlines selected inside it under
/// "SplitOutline", else the whole group under "Fill" ("Vector" for a vector shape) with its stitch angle;
/// without a group the defaults' "Fill" group and their own stitch angle. When values are stored the group is
/// retitled and regenerated, unless the manager's option flags ask for no regeneration (0x20) or a deferred
/// one (2).
void ApplySplitProperties(CPropManagerBase& manager, COutlineGroup* group, CPrjDefaults* defaults);

/// Makes the exchange above the defaults' exchange of outline groups and complex fills, and gives appliques and
/// split outlines theirs.
void RegisterFillPropertyExchanges();

} // namespace corvantia
