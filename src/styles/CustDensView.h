#pragma once

#include "properties/values/CustData.h"

#include <memory>
#include <string>

namespace corvantia {

class CSGCustDensCurve;

/// A custom density curve as a property value; keyed files keep it as a short path text
/// ("0 0 m 50 30.5 a 100 100 L ").
class CCustDensView final : public CCustData {
public:
    CCustDensView();
    ~CCustDensView() override;

    void CopyFromView(const CCustDensView& other);

    std::string GetTypeName() const override;
    void CopyFrom(const CCustData& other) override;
    bool IsEqual(const CCustData& other) const override;
    bool IsMixed() const override { return Mixed != 0; }
    void SetMixed() override { Mixed = 1; }
    std::unique_ptr<CCustData> Clone() const override;
    bool Merge(const CCustData& other) override;
    void Serialize(CXArchive& archive) override;

    /// The path text of the curve, and the curve read back from one.
    std::string PathText() const;
    void ReadPathText(const std::string& text);

    int Mixed = 0;
    std::unique_ptr<CSGCustDensCurve> Curve;
};

/// True when the text is exactly the one character.
bool IsSingleChar(const std::string& text, char character);

} // namespace corvantia
