#pragma once

#include "app/panels/classic/PropertyPages.h"

#include <optional>

class QWidget;

namespace corvantia {

class COru4Doc;

/// Makes every classic page known to the page-set builder; more calls do nothing.
void RegisterClassicPages();

/// The classic pages that a tool-bar button's tool opens: those of the objects it makes, on the selection when
/// it holds such objects, else on the project defaults. Nothing for a button without pages.
std::optional<ClassicPageSet> ToolPageSet(int commandId, COru4Doc& document);

/// Runs the tool's page set over the document, starting on the page where the tool's set ended last time;
/// false when the button has no pages.
bool OpenToolPages(int commandId, COru4Doc& document, QWidget* parent);

} // namespace corvantia
