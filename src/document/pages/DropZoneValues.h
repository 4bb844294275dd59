#pragma once

#include <string>
#include <vector>

namespace corvantia {

class CApplicationArea;
class COutlines;

/// The values of the "Drop Zone Properties" page over the garment application areas of the selection: what the
/// area stands for, its name and outputs, its size in the design size's unit and, for a three-dimensional zone,
/// its visible part, baselines and preview design. The first selected area gives the values; every selected area
/// takes them.
class CDropZoneValues {
public:
    /// What the area stands for.
    static constexpr int kDropZone = 0;
    static constexpr int kSuggestedArea = 1;
    static constexpr int kGraphicsObject = 2;
    /// How the baselines of a three-dimensional zone run.
    static constexpr int kTopAndBottom = 0;
    static constexpr int kLeftAndRight = 1;

    /// Takes the values of the first selected object; false, changing nothing but the unit, when it is no
    /// application area.
    bool Load(const std::vector<COutlines*>& selection);
    /// Gives every application area of the list the values. The size changes of the first area: a further one is
    /// compared with the size the first was given.
    void Store(const std::vector<COutlines*>& list);

    /// The flat area of the first selected area, and whether it has a picture.
    CApplicationArea* Area() const { return m_pArea; }
    bool HasGraphics() const;
    /// The area was given a picture: it now stands for a graphics object.
    void GraphicsAdded();

    int areaType = kDropZone;
    std::string areaId;
    int embroidery = 1;
    int print = 1;
    /// The size as typed, in the design size's unit, whose text is `units`.
    std::string width;
    std::string height;
    std::string units;
    int enable3D = 0;
    int baselines = kTopAndBottom;
    int visibleXFrom = 0;
    int visibleXTo = 100;
    int visibleYFrom = 0;
    int visibleYTo = 100;
    std::string picture3D;
    int preview = 0;

private:
    /// The size in whole design units that a typed size is compared with.
    int m_nWidth = 0;
    int m_nHeight = 0;
    CApplicationArea* m_pArea = nullptr;
};

} // namespace corvantia
