#pragma once

#include "platform/serial/Object.h"

namespace corvantia {

/// Three settings of the outline of a vector line. The first is the flag that a line uses as its closed state;
/// the other two are carried with their defaults. The record has no stored form of its own (its archiving
/// writes nothing): the line stores its closed state itself.
class COutlineParams : public CObject {
public:
    int m_nFlag = 1;
    int m_nSetting2 = 0;
    int m_nSetting3 = 1;
};

} // namespace corvantia
