#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Doc;
class COutlines;

/// Turns the shapes of vector artwork into stitch objects of the embroidery design: a whole selection at once, or
/// one shape at a time under the user's eye. An interactive conversion leaves the tool with the document: its source
/// shape waits marked in the vector layer, its result is selected and marked, and the user may give the result
/// another type, flatten it against the shapes above it, go on to the next shape or finish.
///
/// The document owns the tool. Operations that end the tool say so; the document lets it go once they return.
class CSingleVectorTool {
public:
    /// Whole values of an object's state-flag word that the tool writes.
    static constexpr int kNotInvolved = 0;
    static constexpr int kSourceMark = 1024;
    static constexpr int kResultMark = 512;

    /// Requested types: the stitch kinds a shape may become.
    static constexpr int kAutomatic = -1;
    static constexpr int kRun = 0x10000001;
    static constexpr int kBeanRun = 0x20000001;
    static constexpr int kSingleLine = 0x10000008;
    static constexpr int kComplexFill = 0x10000010;
    static constexpr int kAutomaticSplitFill = 0x10000011;
    static constexpr int kSingleDirectionFill = 0x10000012;
    static constexpr int kLettering = 0x10000100;

    /// The overlap a caller passes to keep the tool's own.
    static constexpr double kKeepOverlap = 1.7976931348623157e308;
    /// The overlap that flattening shrinks the covering shapes by, when the profile holds none.
    static constexpr int kDefaultFlattenOverlap = 5;

    /// Starts with the flatten overlap of the profile.
    CSingleVectorTool();

    /// What the caller does with the tool after an operation.
    enum class Outcome { Keep, End };

    /// Converts the shape, or without one the selection (the children of a selected vector layer), into stitch
    /// objects of the requested type, appended to the embroidery design as one undo step and selected. A run of
    /// several shapes, or of one with the automatic type, is one-shot and ends the tool; one shape made a complex fill
    /// stays interactive.
    Outcome Convert(COru4Doc& document, COutlines* shape, bool keepOwnColours, int requestedType, bool complexFill,
        bool flatten, double overlap);
    /// Gives the current result another type; nothing when it already has it.
    void SetEmbroideryType(int requestedType);
    /// Flattens a shape against the shapes that lie above it in its layer. With a piece list the pieces of the given
    /// source are appended to it and nothing else changes; without one, the shape of the current interactive
    /// conversion is flattened and its pieces replace the selected result (with `replace`, as one undo step).
    void Flatten(COutlines* source, bool replace, std::vector<std::unique_ptr<COutlines>>* pieces);
    /// The first object of the embroidery designs that the current conversion made, or null.
    COutlines* FindCurrentObject() const;
    /// Clears the mark of every object of the design, through its nested designs.
    static void ClearMarks(CDesign& design);
    /// The commands of the context bar: "SingleVector.Options", "SingleVector.Flatten", "SingleVector.Next" and
    /// "SingleVector.Finish".
    Outcome OnCommand(COru4Doc& document, const std::string& command);
    /// The tool ends when the selection no longer starts with an object it marked.
    Outcome OnSelectionChanged(COru4Doc& document);
    /// Clears the mark of the current result; the caller then lets the tool go.
    void End();

    double GetFlattenOverlap() const { return m_dFlattenOverlap; }
    void SetFlattenOverlap(double overlap) { m_dFlattenOverlap = overlap; }

private:
    struct Run;
    void ConvertShape(Run& run, COutlines& shape);
    void ConvertPiece(Run& run, COutlines& piece, bool firstPiece);
    void PlaceResults(Run& run);
    /// The objects of the layer from the shape on, in the order they are drawn: the shape, then what covers it.
    std::vector<COutlines*> CollectCovering(COutlines* source) const;
    /// The pieces of the first collected object that the later ones leave, small pieces and holes dropped.
    std::vector<std::unique_ptr<COutlines>> SubtractCovering(std::vector<COutlines*>& order);
    void ReplaceSelected(std::vector<std::unique_ptr<COutlines>> results, bool replace);

    COru4Doc* m_pDocument = nullptr;
    double m_dFlattenOverlap = kDefaultFlattenOverlap;
};

} // namespace corvantia
