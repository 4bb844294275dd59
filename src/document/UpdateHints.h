#pragma once

namespace corvantia {

/// The numbers a document sends its observers after a change. Views, the object tree and the stitch list
/// redraw what the hint names; 0 redraws everything.
enum UpdateHint : int {
    HintAll = 0,
    /// The selection or the project settings that the views show changed.
    HintSelectionChanged = 45003,
    /// A colour of the palette changed. The document's `ChangedColorIndex` names the palette entry while the hint
    /// is told, or none (-1): then every view is drawn again in full, which the grid and origin switches ask for
    /// as well.
    HintColorChanged = 45004,
    /// The colour settings of the profile changed: the palette bars read them again.
    HintColorSettingsChanged = 45005,
    /// The objects sewn in the document's current colour are to be drawn again.
    HintCurrentColorBlock = 45006,
    HintDocumentOpened = 45010,
    HintFileImported = 45011,
    /// The point where the design starts, as the views mark it, moved; the views redraw where its marker was and
    /// where it is now.
    HintStartPointMoved = 45012,
    /// The pictures changed as a whole, such as a picture that gave way to the artwork it held.
    HintPicturesReplaced = 45101,
    /// A background picture was moved, scaled or otherwise changed in place.
    HintPictureChanged = 45102,
    /// A picture joined the selected pictures, the selected pictures were let go, or another picture took
    /// their place.
    HintPictureSelected = 45103,
    HintPicturesDeselected = 45104,
    HintPictureSelectionReplaced = 45105,
    /// The project's size or place in the views changed.
    HintProjectFitted = 45013,
    /// An object deleted selected stitches of its own; the hint that records the change follows.
    HintStitchesDeleted = 45016,
    HintInputMode = 45017,
    HintNewDesign = 45200,
    HintObjectSelected = 45202,
    HintObjectRenamed = 45203,
    HintWireframesReplaced = 45204,
    HintObjectsChanged = 45303,
    /// An edited object changed without its list moving.
    HintObjectEdited = 45304,
    HintReplacedElements = 45305,
    /// Objects were hidden, shown, locked or unlocked.
    HintVisibilityChanged = 45307,
    HintGroupChanged = 45308,
    HintObjectInserted = 45309,
    /// The object became the one being edited.
    HintObjectFocused = 45310,
    HintObjectDeselected = 45311,
    /// The selection was emptied before a new one is made.
    HintSelectionCleared = 45312,
    HintDesignChanged = 45313,
    HintStitchesChanged = 45317,
    HintUndoRedo = 45319,
    /// The design's start point moved.
    HintStartPoint = 45320,
    /// Palette-related properties changed (repeats, active needles).
    HintPaletteProperties = 45321,
    /// Stitches or points of the object were selected: the current stitch moved.
    HintStitchesSelected = 45400,
    /// The selection of points or stitches was emptied: the current stitch is none.
    HintPointsDeselected = 45401,
    /// A search made the object the selection, and its current stitch when it looked for stitches: the views
    /// bring it into sight.
    HintObjectFound = 45402,
};

} // namespace corvantia
