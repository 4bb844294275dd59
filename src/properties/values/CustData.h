#pragma once

#include <memory>
#include <string>

namespace corvantia {

class CXArchive;

/// The payload of a custom definition: a value of a class of its own that the store copies, compares, merges and
/// archives through this interface.
class CCustData {
public:
    virtual ~CCustData() = default;

    /// Names the payload's class; payloads of different names never compare equal.
    virtual std::string GetTypeName() const = 0;

    /// Copies the mixed flag and the value of other when it has the same type name.
    virtual void CopyFrom(const CCustData& other) = 0;

    /// Same type name, same mixed flag and an equal value.
    virtual bool IsEqual(const CCustData& other) const = 0;

    /// Set when the values of a selection differ.
    virtual bool IsMixed() const = 0;
    virtual void SetMixed() = 0;

    virtual std::unique_ptr<CCustData> Clone() const = 0;

    /// IsEqual, and SetMixed when not equal; returns the equality.
    virtual bool Merge(const CCustData& other) = 0;

    /// Writes the value when the archive is storing, reads it otherwise.
    virtual void Serialize(CXArchive& archive) = 0;
};

} // namespace corvantia
