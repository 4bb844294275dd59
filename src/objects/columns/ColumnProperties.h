#pragma once

namespace corvantia {

class CColumn;
class CPrjDefaults;
class CPropManagerBase;
class CSingleline;

/// Shows or edits a column's stitch settings through its style record under the "Fill" property group. When
/// `column` is null it shows or edits the column defaults: the defaults' style with the project's column values,
/// which edits go back to. When values are stored the column is regenerated, unless the manager's option flags ask
/// for no regeneration (0x20) or for a deferred one (2).
void ApplyColumnProperties(CPropManagerBase& manager, CColumn* column, CPrjDefaults* defaults);

/// The same for a single line under the "Singleline" group, which adds its position and width. Shown values
/// take the width from the width points; stored ones rename the line after its position.
void ApplySinglelineProperties(CPropManagerBase& manager, CSingleline* line, CPrjDefaults* defaults);

/// Makes the two exchanges above the defaults' exchanges of the column kinds.
void RegisterColumnPropertyExchanges();

} // namespace corvantia
