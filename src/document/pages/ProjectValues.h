#pragma once

namespace corvantia {

class COru4Doc;
class CPrjDefaults;
class SettingsProfile;

/// The values of the project page in the units the user reads them in: the workspace size, the largest stitch of
/// the design's objects, the connector stitch length and whether the design ends back at its origin.
class CProjectValues {
public:
    /// The workspace size is refused beyond this, in the unit of design sizes.
    static constexpr double kLargestSize = 10000.0;
    /// What a new document takes when the user saved no defaults of these.
    static constexpr int kFactoryMaxStitch = 127;
    static constexpr int kFactoryConnector = 45;
    static constexpr int kFactoryReturnToOrigin = 1;

    void Load(const CPrjDefaults& defaults);
    /// Writes the five values into the defaults, each cut to whole points.
    void Store(CPrjDefaults& defaults) const;

    /// Stores the values as the page's Apply does: a new largest stitch reaches every object that has an
    /// outline of its own, which stitches again, in one undo step; any other change is one undo step of the
    /// defaults; no change records nothing.
    void Apply(COru4Doc& document, CPrjDefaults& defaults) const;
    /// Stores the values into the application's defaults (and the context's), and as what new documents and
    /// new grids take.
    void SaveAsDefault(COru4Doc& document, CPrjDefaults& defaults, CPrjDefaults* application) const;

    /// The values a new document takes from the user's saved defaults.
    static void LoadNewDocumentSettings(const SettingsProfile& profile, CPrjDefaults& defaults);

    double width = 0;
    double height = 0;
    double maxStitch = 0;
    double connector = 0;
    bool returnToOrigin = false;

private:
    /// Stores a changed largest stitch into the objects, with every other value; false when it did not change.
    bool ApplyMaxStitchLength(COru4Doc& document, CPrjDefaults& defaults) const;
    bool SizeDiffers(const CPrjDefaults& defaults) const;
};

} // namespace corvantia
