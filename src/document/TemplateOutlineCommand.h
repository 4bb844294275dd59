#pragma once

namespace corvantia {

class COru4Doc;

/// What Generate Template Outline is asked for: the template's distance from the stitches and its walk, or that
/// the templates go instead. Lengths in points of 0.1 mm.
struct TemplateOutlineRequest {
    static constexpr int kCommand = 45989;

    double offset = 50.0;
    double stitchLength = 38.0;
    bool bean = false;
    bool remove = false;
};

/// Whether the document holds a template outline.
bool HasTemplateOutlines(const COru4Doc& document);

/// Generate Template Outline: a template outline round the stitches of the current design (of every design
/// without one), sewn as a walk or bean walk of the stitch length; with `remove`, every template outline of the
/// document is deleted instead. One undo step; the number of outlines made or deleted.
int RunTemplateOutlineCommand(COru4Doc& document, const TemplateOutlineRequest& request);

} // namespace corvantia
