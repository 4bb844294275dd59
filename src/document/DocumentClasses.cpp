/*
 * Prepares the program for reading native files and undo steps by running the registration
 * functions of the modules, and installs the reader that garment previews use for design files.
 * That reader imports the file into a temporary document and takes over what the preview needs
 * before the document is destroyed.
 */
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "colors/Oru4Palette.h"
#include "document/PictureTracing.h"
#include "document/pages/LetteringValues.h"
#include "document/pages/PageExchange.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MarkerFunctions.h"
#include "products/areas/ApplicationArea3D.h"
#include "products/garment/ColorComboData.h"
#include "sequencing/GroupSequencer.h"

namespace corvantia {

namespace {

/// A design file read by a document without a window, for the preview of a garment zone.
std::optional<PreviewDesignFile> ReadPreviewDesignFile(const std::filesystem::path& path)
{
    CZIVDesignDocument document;
    if (!document.ImportFile(path))
        return std::nullopt;
    PreviewDesignFile file;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The extent is fetched as left, top, right, bottom but the rectangle takes left, right, top,
    // bottom. Without an extent the field keeps its initial value.
    if (document.GetDesignExtent(left, top, right, bottom))
        file.extent = CRect2D(left, right, top, bottom);
    // The palette is copied and the designs are released from the document, because the local
    // document ends with this function.
    file.palette = std::make_unique<COru4Palette>(*document.GetProjectPalette());
    file.designs = document.ReleaseDesigns();
    return file;
}

} // namespace

void RegisterDocumentClasses()
{
    RegisterDesignCoreClasses();
    RegisterMarkerFunctionClasses();
    RegisterExpandedStitchClasses();
    RegisterPaletteClasses();
    RegisterImageClasses();
    RegisterCustomClasses();
    RegisterCustomFactoryClass();
    RegisterObjectSequencer();
    RegisterPageTexts();
    RegisterFindTexts();
    RegisterPictureTracingTexts();
    RegisterLetteringClasses();
    RegisterAlphabetTexts();
    RegisterLetteringPageTexts();
    RegisterProductClasses();
    SetPreviewDesignReader(&ReadPreviewDesignFile);
}

} // namespace corvantia
