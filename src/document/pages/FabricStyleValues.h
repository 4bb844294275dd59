#pragma once

#include "document/pages/ColumnValues.h"
#include "document/pages/FillValues.h"
#include "document/pages/LetteringValues.h"
#include "document/pages/LockValues.h"
#include "document/pages/StitchValues.h"

#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// What a fabric style gives the objects it is applied to: the values of the stitch, column, fill, lock and
/// lettering pages, as its defaults record holds them. Letterings take only how their letters are sewn: stitch
/// length, connections, stitch order and the fabric; their text, alphabet and layout stay.
class CFabricStyleValues {
public:
    explicit CFabricStyleValues(const CPrjDefaults& styleDefaults);

    /// Gives every object of the list the style's values, those inside designs too, and stitches them again.
    /// Locked objects and those whose outlines cannot be edited keep their own.
    void StoreToObjects(const std::vector<COutlines*>& objects) const;
    void StoreToObject(COutlines& object) const;
    /// Makes the style's values those that new objects start from.
    void StoreToDefaults(CPrjDefaults& defaults) const;

private:
    CStitchValues m_stitch;
    CColumnValues m_column;
    CFillValues m_fill;
    CLockValues m_lock;
    CLetteringValues m_lettering;
};

} // namespace corvantia
