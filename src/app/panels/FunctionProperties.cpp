/*
 * Connects the value of a single machine function object to a property store. The object's type
 * code picks a page and section prefix from a fixed table, its value is copied into a
 * CStyleTextValueParams, and that is exchanged with the store under the page's group. Unless the
 * store is defining, the values are then written back to the object. Reading and writing choose by
 * dynamic_cast, so a new kind of function needs a table row and a branch in both.
 */
#include "app/panels/FunctionProperties.h"

#include "app/panels/FunctionPages.h"
#include "objects/core/ObjectTypes.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "properties/store/PropManagerBase.h"
#include "styles/StyleSubRecords.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kRestitch = 1;

struct FunctionPage {
    int type;
    const char* page;
    const char* section;
};

constexpr FunctionPage kFunctionPages[] = {
    {ObjectTypeCode::kBorerObject, CBorerTreeProp::kTreePath, "function.Borer."},
    {ObjectTypeCode::kSpeed, CSpeedTreeProp::kTreePath, "function.Speed."},
    {ObjectTypeCode::kComment, CCommentTreeProp::kTreePath, "function.Comment."},
    {ObjectTypeCode::kStop, CStopTreeProp::kTreePath, "function.Stop."},
    {ObjectTypeCode::kThreadFeed, CThreadFeedTreeProp::kTreePath, "function.ThreadFeed."},
    {ObjectTypeCode::kPragma, CPragmaTreeProp::kTreePath, "function.Pragma."},
};

const FunctionPage* PageOf(const COutlines& object)
{
    for (const FunctionPage& page : kFunctionPages)
        if (page.type == object.ObjectType())
            return &page;
    return nullptr;
}

// Fills just the field that belongs to the object's class; the other fields keep the defaults of
// CStyleTextValueParams.
void ReadValues(COutlines& object, CStyleTextValueParams& values)
{
    if (auto* borer = dynamic_cast<CBorer*>(&object))
        values.Width = borer->GetWidth();
    else if (auto* speed = dynamic_cast<CSpeed*>(&object))
        values.SpeedValue = speed->GetSpeed();
    else if (auto* comment = dynamic_cast<CComment*>(&object)) {
        values.Argument = comment->GetArgument();
        values.CommentText = comment->GetText();
    } else if (auto* stop = dynamic_cast<CStop*>(&object))
        values.Count = static_cast<std::int32_t>(stop->GetStoredValue());
    else if (auto* feed = dynamic_cast<CThreadFeed*>(&object))
        values.ThreadFeedValue = feed->GetValue();
    else if (auto* pragma = dynamic_cast<CPragma*>(&object))
        values.Function = pragma->GetValue();
}

void WriteValues(COutlines& object, const CStyleTextValueParams& values)
{
    if (auto* borer = dynamic_cast<CBorer*>(&object)) {
        // The width is exchanged as a real number but kept whole: 12.4 rounds to 12 and leaves a
        // borer of width 12 alone, while 12.5 rounds to 13.
        const int width = static_cast<int>(std::lround(values.Width));
        if (width != borer->GetWidth()) {
            // The new width must be set before stitching, which works from the borer as it then
            // is.
            borer->SetWidth(width);
            borer->GenerateStitches(kRestitch);
        }
    } else if (auto* speed = dynamic_cast<CSpeed*>(&object)) {
        speed->SetSpeed(values.SpeedValue);
    } else if (auto* comment = dynamic_cast<CComment*>(&object)) {
        comment->SetArgument(static_cast<std::int16_t>(values.Argument));
        comment->SetText(values.CommentText);
    } else if (auto* stop = dynamic_cast<CStop*>(&object)) {
        stop->SetValue(static_cast<std::int16_t>(values.Count));
    } else if (auto* feed = dynamic_cast<CThreadFeed*>(&object)) {
        feed->SetValue(static_cast<std::uint8_t>(values.ThreadFeedValue));
    } else if (auto* pragma = dynamic_cast<CPragma*>(&object)) {
        pragma->SetValue(static_cast<std::uint8_t>(values.Function));
    }
}

} // namespace

bool ExchangeFunctionProperties(CPropManagerBase& manager, COutlines& object)
{
    const FunctionPage* page = PageOf(object);
    // An object without a row is refused before the store is touched.
    if (!page)
        return false;
    CStyleTextValueParams values;
    ReadValues(object, values);
    manager.BeginGroup(page->page, false);
    values.ExchangeProperties(manager, page->section, static_cast<std::uint32_t>(page->type));
    manager.SetSection("");
    // The values are written back even when the exchange changed nothing, which is why WriteValues
    // compares a borer's width before stitching it again.
    if (!manager.IsDefining())
        WriteValues(object, values);
    return true;
}

} // namespace corvantia
