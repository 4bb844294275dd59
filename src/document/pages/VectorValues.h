#pragma once

#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CVectorObject;

/// The values of the "Vector Fill" page of vector fills, lines and letterings, and of the project defaults'
/// vector values: brush colour, pen colour, pen width and curve smoothing. Loaded from the defaults or merged over
/// the objects, where a value that differs becomes mixed and is not stored. Moving the smoothing slider previews
/// the smoothing on the objects, which keep their points until the page is applied or cancelled.
class CVectorValues {
public:
    /// A colour of "Clear": no brush, or no pen.
    static constexpr int kClear = -1;
    /// A colour, width or smoothing that differs between the objects.
    static constexpr int kMixedColour = -2;
    static constexpr double kMixedWidth = 0.0;
    static constexpr int kMixedSmoothing = 50;
    static constexpr int kNoSmoothing = -1;
    /// The named entries of the colour lists, "Black" to "Yellow", then "Clear" and "Other".
    static constexpr int kNamedColours = 7;
    static constexpr int kClearEntry = 7;
    static constexpr int kOtherEntry = 8;

    /// The colour reference of a named entry.
    static int NamedColour(int entry);
    /// The entry that shows a colour: its name, "Clear", or "Other"; -1 (no entry) for a mixed colour.
    static int EntryOf(int colour);

    void LoadFromDefaults(const CPrjDefaults& defaults);
    void StoreToDefaults(CPrjDefaults& defaults) const;
    /// Pass 0 takes the first vector object, pass 1 merges a further one, pass 2 ends loading; other objects
    /// are passed over.
    void LoadFromObject(COutlines* object, int pass);
    /// Writes the values that are not mixed, and the previewed smoothing when there was a preview.
    void StoreToObject(COutlines& object) const;

    /// Smooths every listed object to the level; the first preview keeps their points to take it back.
    void Preview();
    bool IsPreviewing() const { return m_previewing; }
    /// OK and Apply keep the previewed points: a later preview keeps a new copy.
    void KeepPreview();
    /// Cancel puts back every object's points and smoothing as they were before the first preview.
    void CancelPreview();
    const std::vector<CVectorObject*>& Objects() const { return m_objects; }

    int brush = kMixedColour;
    int pen = kMixedColour;
    /// Points, rounded to a tenth.
    double width = kMixedWidth;
    int smoothing = 0;
    int restoreSmoothing = kNoSmoothing;
    /// The page shows a line's controls: no brush.
    bool linePage = false;
    /// Storing smooths the objects to the level as well: a preview was taken back so that the undo step
    /// records the outlines from before it.
    bool applySmoothing = false;

private:
    std::vector<CVectorObject*> m_objects;
    bool m_previewing = false;
};

} // namespace corvantia
