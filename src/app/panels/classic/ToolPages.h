#pragma once

#include "app/panels/classic/PropertyPages.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace corvantia {

class COru4Doc;
class DigitizePoint;

/// Makes the program's own classic pages the ones that the page-set builder makes for their ids, in place of any
/// page registered for those ids before.
void RegisterClassicPages();

/// The classic pages that a tool-bar button's tool opens: those of the objects it makes, on the selection when
/// it holds such objects, else on the project defaults. Nothing for a button without pages.
std::optional<ClassicPageSet> ToolPageSet(int commandId, COru4Doc& document);

/// Runs the tool's page set over the document, starting on the page where the tool's set ended last time;
/// false when the button has no pages.
bool OpenToolPages(int commandId, COru4Doc& document, QWidget* parent);

/// The classic pages that Properties opens in place of the object properties sheet: the stitch point page while
/// the user edits one stitch of the one selected object, the wireframe point page while one point of it is
/// selected, the design pages when only designs are selected, the drop zone page when only garment application
/// areas are and the vector page when only vector objects are. Nothing otherwise.
std::optional<ClassicPageSet> PropertiesPageSet(COru4Doc& document, DigitizePoint* selectedPoint = nullptr);

/// The pages of the whole project ("Project..."): the project settings, the grid and the display aids of every
/// design's objects.
ClassicPageSet ProjectPageSet(COru4Doc& document);

/// The pages of "Fabric Styles...": the fabric styles page, shown first, beside the pages whose values a fabric
/// style keeps. They edit the style; the document takes it on Apply.
ClassicPageSet FabricStylesPageSet(COru4Doc& document);
/// Runs that set with the document in its fabric styles mode for the time it is open.
void OpenFabricStyles(COru4Doc& document, QWidget* parent);

/// The pages of Design Notes: the design's notes, shown first, beside the project settings and the grid.
ClassicPageSet DesignNotesPageSet(COru4Doc& document);

/// The cross-stitch page over the selected pictures, or the selected objects, which it turns into a new cross
/// stitch ("Cross Stitch...").
ClassicPageSet CrossStitchConversionPageSet(COru4Doc& document);

/// The colour sheet that the palette bar's Properties opens (33063): the colour selection (0x8000), the options
/// (0x10000) and the background (0x1000000) pages over every design, as far as the program has them.
inline constexpr int kColorPropertiesCommand = 33063;
ClassicPageSet ColorPageSet(COru4Doc& document);

/// Runs a page set, starting on the page where the last set of that command ended when it holds that page.
void OpenPageSet(int commandId, ClassicPageSet set, QWidget* parent);
/// Makes the next set of the command open on that page.
void SetLastPage(int commandId, std::uint64_t pageId);

} // namespace corvantia
