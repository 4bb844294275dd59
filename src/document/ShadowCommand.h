#pragma once

#include "document/ShadowCasterPrints.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;

/// What the Create Shadow dialog edits: how far and in which direction the shadow lies, how much of it the
/// objects above cover, and whether it is sewn as shifted copies or as one shadow fill.
struct ShadowChoices {
    /// The stitch type rows: shifted copies sewn as they are, or one fill of what the objects leave uncovered.
    static constexpr int kSatin = 0;
    static constexpr int kFill = 1;

    int addColorChange = 1;
    int alternate = 0;
    double angle = -45.0;
    double offset = 25.0;
    double overlap = 8.0;
    int stitchType = kSatin;
    int stitchTop = 1;
    /// The dialog opened on a shadow and its values were kept: the shadow is updated in place.
    int editingExisting = 0;
    /// One lettering is involved.
    int letteringMode = 0;
    /// Satin copies can be chosen: columns or lettering are involved.
    int stitchTypeChoosable = 0;
    /// The shadow that the selection already has; only looks.
    COutlines* existingShadow = nullptr;
};

/// The command "Object/Shadow..." (45992): offered when a selected object has an outline, is lettering, or is a
/// shadow.
bool CanCreateShadow(COru4Doc& document);
/// The choices the dialog opens with for the selection: those of its shadow when it has one.
ShadowChoices LoadShadowChoices(COru4Doc& document);
/// Builds the shadow of the selection (of the current design's objects when nothing is selected), replacing the
/// one it had, or updates the shadow in place; one undo step. A shadow fill that cannot be made leaves the
/// design and its undo list as they were and says so. True when the design changed.
bool CreateShadow(COru4Doc& document, const ShadowChoices& choices);

ShadowCasterPrints TakeShadowCasterPrints(COru4Doc& document);
/// Makes every shadow fill whose casters changed since the prints were taken again from the casters as they are
/// now, shifted by the shadow's offset. A shadow that no caster is left for stays as it was.
void FollowShadowCasters(COru4Doc& document, const ShadowCasterPrints& before);

/// Gives objects about to be pasted into the document a shadow link of their own wherever the document already
/// uses theirs, the same new link for those that shared one: a pasted shadow then follows the pasted objects that
/// cast it, and the shadow it was copied from keeps to its own.
void RelinkPastedShadows(COru4Doc& document, const std::vector<std::unique_ptr<COutlines>>& pasted);

} // namespace corvantia
