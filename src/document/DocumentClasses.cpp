#include "document/DocumentClasses.h"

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
#include "objects/functions/MarkerFunctions.h"
#include "products/garment/ColorComboData.h"
#include "sequencing/GroupSequencer.h"

namespace corvantia {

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
}

} // namespace corvantia
