#include "app/view/CustomShapeMenu.h"

#include "app/shell/ShellTexts.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomShapePlacement.h"
#include "document/patterns/ShapePlacement.h"
#include "objects/core/PatternLibrary.h"
#include "platform/text/StringTable.h"

#include <QMenu>

#include <algorithm>
#include <array>
#include <strings.h>

namespace corvantia {

namespace {

constexpr int kInputEditMode = 0;
constexpr const char* kShapesCategory = "Shapes";

struct BuiltInEntry {
    int text;
    int shape;
};

constexpr std::array kBuiltInEntries{
    BuiltInEntry{IDS_SHAPE_SQUARE, BuiltInShape::kSquare},
    BuiltInEntry{IDS_SHAPE_RECTANGLE, BuiltInShape::kRectangle},
    BuiltInEntry{IDS_SHAPE_CIRCLE, BuiltInShape::kCircle},
    BuiltInEntry{IDS_SHAPE_ELLIPSE, BuiltInShape::kEllipse},
    BuiltInEntry{IDS_SHAPE_STAR, BuiltInShape::kStar},
};

bool IsShapesCategory(const std::string& category)
{
    return strcasecmp(category.c_str(), kShapesCategory) == 0;
}

/// Whether a tool that takes new shapes can place the custom: a shape can, an embroidery shape cannot.
bool IsListed(const CCustom& custom)
{
    return !custom.PatternName().empty() && custom.CustomKind() == CustomType::kShape;
}

/// The categories in case-insensitive order; names that compare equal keep the library's order.
std::vector<std::string> SortedCategories(const CCustomFactory& library)
{
    std::vector<std::string> names;
    library.CollectCategories(names, -1);
    // The built-in shapes are always at hand, whether or not a custom of the library is filed under "Shapes".
    if (std::none_of(names.begin(), names.end(), IsShapesCategory))
        names.push_back(kShapesCategory);
    std::stable_sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

void Choose(COru4View& view, const CurrentCustomShape& shape)
{
    CustomShapePlacement().SetCurrentShape(shape);
    view.SelectCustomShapeInput();
}

} // namespace

QString CurrentCustomShapeName()
{
    const ICustomShapePlacement& placement = CustomShapePlacement();
    if (!placement.HasCurrentShape())
        return QString();
    const CurrentCustomShape& shape = placement.CurrentShape();
    if (!shape.name.empty() && shape.builtInShape == 0)
        return QString::fromStdString(shape.name);
    for (const BuiltInEntry& entry : kBuiltInEntries)
        if (entry.shape == shape.builtInShape)
            return QString::fromStdString(LookupText(entry.text));
    return QString();
}

void FillCustomShapeMenu(QMenu& menu, COru4View& view)
{
    menu.clear();
    auto* library = dynamic_cast<CCustomFactory*>(GetPatternLibrary());
    // Shapes are placed by an outline-like input; placing them into what is being edited is not available.
    if (!library || view.Document().GetEditMode() != kInputEditMode || !view.IsAutoShapeUsable())
        return;
    for (const std::string& category : SortedCategories(*library)) {
        const PatternFillFilter filter{category, 1, 0, -1};
        const bool builtIns = IsShapesCategory(category);
        QMenu* sub = nullptr;
        auto subMenu = [&] { return sub ? sub : (sub = menu.addMenu(QString::fromStdString(category))); };
        if (builtIns)
            for (const BuiltInEntry& entry : kBuiltInEntries)
                QObject::connect(subMenu()->addAction(QString::fromStdString(LookupText(entry.text))),
                    &QAction::triggered, &menu, [&view, shape = entry.shape] {
                        Choose(view, {{}, 0, shape});
                    });
        const int count = library->CountPatternFills(filter);
        for (int n = 1; n <= count; ++n) {
            CPatternFill* fill = library->GetPatternFillAt(n, filter);
            if (!fill || !IsListed(*fill))
                continue;
            CurrentCustomShape shape{fill->PatternName(), fill->CustomKind(), 0};
            QObject::connect(subMenu()->addAction(QString::fromStdString(shape.name)), &QAction::triggered, &menu,
                [&view, shape] { Choose(view, shape); });
        }
    }
}

} // namespace corvantia
