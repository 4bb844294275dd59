#pragma once

#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CSpecialEffects;

/// The density curve types of the effects page; 7 to 10 are the inverted forms of 1 to 4.
namespace CurveType {
inline constexpr int kNone = 0;
inline constexpr int kLinear = 1;
inline constexpr int kConvex = 2;
inline constexpr int kExponential = 3;
inline constexpr int kWave = 4;
inline constexpr int kCustom = 5;
/// Objects with differing curves.
inline constexpr int kMix = 6;
inline constexpr int kFirstInverted = 7;
inline constexpr int kLastInverted = 10;
inline constexpr int kCustomAlt = 11;
inline constexpr int kAutoDensity = 16;
} // namespace CurveType

/// A control point of the density curve in the pixels of the curve view; `kind` is 2 for a corner and 3 for a
/// curve point.
struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
    int kind = 2;

    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

/// The values of the effects page: the random edge of columns and their custom density curve, drawn in a view
/// of a given size between a minimum and a maximum density. Densities are display units of densities.
class CEffectsValues {
public:
    static constexpr int kCorner = 2;
    static constexpr int kCurve = 3;
    /// Pixels between the view's edge and its drawing area.
    static constexpr int kInset = 10;
    static constexpr double kDefaultMinimum = 3.0;
    static constexpr double kDefaultMaximum = 20.0;
    /// The densities a curve may reach, in points.
    static constexpr double kLowestDensity = 1.0;
    static constexpr double kHighestDensity = 500.0;
    static constexpr int kMixed = -1;
    static constexpr int kMixedCheck = 2;

    /// The type a stored code shows and whether it shows inverted.
    static void ShownType(int stored, int& type, bool& invert);
    static int StoredType(int type, bool invert);

    /// The size of the view's drawing area, in pixels.
    void SetDrawingSize(int width, int height);
    int DrawingWidth() const { return m_width; }
    int DrawingHeight() const { return m_height; }
    /// The preset curve of the type (0 to 4) in the view, inverted as the page shows.
    void BuildPreset(int type);
    /// A view point as length along the object in percent and density in points.
    void ToCurveSpace(const CurvePoint& point, double& length, double& density) const;
    CurvePoint FromCurveSpace(double length, double density, int kind) const;

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Takes a column's effects: the first sets the values, later ones merge; false for other objects.
    bool LoadFromObject(const COutlines& object);
    /// Checks the density range, telling the user; on failure the density outside it returns to its default.
    bool Validate();
    bool StoreToObject(COutlines& object) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;

    int type = CurveType::kNone;
    bool invert = false;
    double minimumDensity = 0.0;
    double maximumDensity = 0.0;
    /// 0 none, 1 edge one, 2 edge two, 3 both; `kMixed` mixed.
    int edge = 0;
    /// Percent; 0 mixed.
    double edgeWidth = 0.0;
    bool widthEdited = true;
    int autoBlend = 0;
    std::vector<CurvePoint> points;
    bool loaded = false;

private:
    void TakeRecord(const CSpecialEffects& record, int flags);
    void StoreCurve(CSpecialEffects& record) const;
    double DensityPerPixel() const;
    int m_width = 300;
    int m_height = 150;
    int m_firstType = -1;
};

} // namespace corvantia
