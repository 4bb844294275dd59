/*
 * Creates value definitions by kind code and holds their key text, which is allocated only when a
 * key is set. The kind is fixed at construction and tells the store which class it may cast a
 * definition to, so MakeValueDef must pair each code with the class that reports it.
 */
#include "properties/values/ValueDef.h"

#include "properties/values/CustData.h"
#include "properties/values/Markers.h"

namespace corvantia {

namespace {

// A shared empty string lets Key return a reference even without names.
const std::string kNoKey;

} // namespace

CValueDef::~CValueDef() = default;

const std::string& CValueDef::Key() const
{
    return names ? names->key : kNoKey;
}

void CValueDef::SetKey(std::string key)
{
    if (!names)
        names = std::make_unique<ValueDefNames>();
    names->key = std::move(key);
}

CCustValueDef::CCustValueDef() : CValueDef(kCustValue)
{
}

// Defined here, where CCustData is a complete type, as destroying the payload requires.
CCustValueDef::~CCustValueDef() = default;

std::unique_ptr<CValueDef> MakeValueDef(int kind)
{
    switch (kind) {
    case kDoubleValue:
        return std::make_unique<CDoubleValueDef>();
    case kUnitsValue:
        return std::make_unique<CUnitsValueDef>();
    case kIntValue:
        return std::make_unique<CIntValueDef>();
    case kStringValue:
        return std::make_unique<CStringValueDef>();
    case kColorValue:
        return std::make_unique<CColorValueDef>();
    case kEnumValue:
        return std::make_unique<CEnumValueDef>();
    case kEllipsisValue:
        return std::make_unique<CEllipsisValueDef>();
    case kComplexValue:
        return std::make_unique<CComplexValueDef>();
    case kBoolValue:
        return std::make_unique<CBoolValueDef>();
    case kCustValue:
        return std::make_unique<CCustValueDef>();
    case kCollectionValue:
        return std::make_unique<CCollectionValueDef>();
    // kFindOnlyValue lands here too, so callers must expect null.
    default:
        return nullptr;
    }
}

bool CEnumValueDef::IsChosenEmpty() const
{
    return text == kEmptyText;
}

} // namespace corvantia
