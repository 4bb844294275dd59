#pragma once

#include "geometry/points/Rect2D.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CCmplxFill;
class CCustom;
class CCustomEdit;
class CCustomFactory;
class CMeasurements;
class COru4Doc;
class COutlines;
class CPatternFill;
class CSpecialStitch;
class PatternFillProfiles;
class Prompts;

/// The fields of the editor's forms on which a refusal puts the focus.
enum class EditFormField { Name, CreatedStitchLength, TestHeight, TestWidth };

/// Why OK of an editor form stored nothing: the message shown and the field that gets the focus.
struct EditFormRefusal {
    std::string message;
    EditFormField focus = EditFormField::Name;
};

/// The windowless part of the pattern editor's form: the preview objects on which the custom being made is
/// tried with the form's test settings, and what OK stores. The form's window shows the values, hands edits back
/// and draws the preview objects.
class CCustomEditForm {
public:
    virtual ~CCustomEditForm();
    CCustomEditForm(const CCustomEditForm&) = delete;
    CCustomEditForm& operator=(const CCustomEditForm&) = delete;

    /// Whether a document hint brings the form up to date.
    static bool IsFormUpdateHint(int hint);
    /// Brings the values and the preview up to date with the editor's document; `general` for a general update.
    virtual void Update(COru4Doc& document, bool general) = 0;
    /// Checks the values and stores the custom in the library, then deals with the old version of an edited
    /// custom, asking through the prompts and replacing it in the open documents. Nothing, and the form keeps
    /// its custom, when a value is refused.
    virtual std::optional<EditFormRefusal> Accept(
        CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts)
        = 0;

    /// The preview control's area in pixels; the preview lies in design units about its centre.
    void SetPreviewPixels(int width, int height);
    std::vector<COutlines*> PreviewObjects() const;
    void ClearPreview();
    const CCustomEdit& Request() const { return m_request; }
    /// The objects that make up the custom: the children of the document's designs, in order.
    static std::vector<const COutlines*> DesignObjects(const COru4Doc& document);

    /// A value was typed into a field whose change is applied when the field is left.
    bool dirty = false;

protected:
    CCustomEditForm(const CCustomEdit& request, const CMeasurements& units);
    /// The preview's area in design units, y upwards, its centre at the origin.
    CRect2D PreviewArea() const;
    /// After storing `stored`: the old version of the edited custom is replaced in the open documents and
    /// deleted as the user answers.
    void SettleOldVersion(
        CCustomFactory& library, CCustom& stored, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts) const;

    const CCustomEdit& m_request;
    const CMeasurements& m_units;
    std::vector<std::unique_ptr<COutlines>> m_previewObjects;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
};

/// The form of a pattern fill: its name, default density and the size it is tried at on a preview fill.
class CPatternFillEditForm final : public CCustomEditForm {
public:
    /// The default density of a new pattern fill, in design units.
    static constexpr double kDefaultDensity = 3.0;

    CPatternFillEditForm(const CCustomEdit& request, const CMeasurements& units);
    ~CPatternFillEditForm() override;

    void Update(COru4Doc& document, bool general) override;
    std::optional<EditFormRefusal> Accept(
        CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts) override;
    /// Makes the preview fill, a square of the preview area sewn in the new pattern, when the document has
    /// objects; false without any.
    bool BuildPreview(const COru4Doc& document);
    /// The preview fill takes the form's density and test size and sews again.
    void ApplyPreviewSettings();
    /// Leaving a changed field: the preview takes its values.
    void CommitEdits(const COru4Doc& document);

    CPatternFill& NewPatternFill() const { return *m_newFill; }
    CCmplxFill* PreviewFill() const { return m_previewFill; }

    std::string name;
    /// In the user's units of density and of pattern fill sizes.
    double density = 0.0;
    double testHeight = 0.0;
    double testWidth = 0.0;
    std::string createdHeightText;
    std::string createdWidthText;

private:
    std::unique_ptr<CPatternFill> m_newFill;
    CCmplxFill* m_previewFill = nullptr;
    /// The new pattern's outlines as the preview fill's rows read them.
    std::unique_ptr<PatternFillProfiles> m_profiles;
};

/// The form of a decorative stitch: its name, the length it was made at and the size it is tried at on a
/// preview run laid in one of five directions.
class CSpecialStitchEditForm final : public CCustomEditForm {
public:
    /// The preview run's directions, as the form's list offers them.
    enum Direction { kHorizontal = 0, kVertical = 1, kDiagonal = 2, kRightAngle = 3, kCurve = 4 };
    static constexpr double kSmallestPercent = 5.0;
    static constexpr double kLargestPercent = 500.0;
    /// The shortest created length, in the stitch length unit as shown, that makes a stitch.
    static constexpr double kShortestCreatedLength = 4.0;

    CSpecialStitchEditForm(const CCustomEdit& request, const CMeasurements& units);
    ~CSpecialStitchEditForm() override;

    void Update(COru4Doc& document, bool general) override;
    std::optional<EditFormRefusal> Accept(
        CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts) override;
    /// Lays the preview run in the form's direction; false when the document has no objects.
    bool BuildSampleWalk(const COru4Doc& document);
    /// The preview run takes the form's size and stitch length and sews in the new stitch.
    void ApplySampleSettings();
    /// Leaving a changed field, or choosing a direction: the preview takes the values.
    void CommitEdits(const COru4Doc& document);

    CSpecialStitch& NewSpecialStitch() const { return *m_newStitch; }

    /// Percent of the stitch's own size.
    double testHeight = 100.0;
    double testWidth = 100.0;
    /// In the user's stitch length unit.
    double stitchLength = 0.0;
    int walkDirection = kHorizontal;
    std::string name;
    std::string createdLengthText;
    double createdLength = 0.0;

private:
    std::unique_ptr<CSpecialStitch> m_newStitch;
    int m_previewDirection = -1;
};

} // namespace corvantia
