#pragma once

#include <string>

namespace corvantia {

/// Group name of a fill stitch type ("Fill.Satin", ...), empty for a type without a group of its own.
std::string FillTypeGroupName(int type);
/// Group name of a walk type ("Walk.Normal", ...), empty for other codes.
std::string WalkTypeGroupName(int type);
/// The fill stitch type that a group name sets; other names leave `type`.
void FillTypeOfGroup(const std::string& name, int& type);
/// The walk type that a group name sets; other names leave `type`.
void WalkTypeOfGroup(const std::string& name, int& type);

} // namespace corvantia
