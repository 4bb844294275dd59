/*
 * Wraps a density curve as a property value that can be copied, compared, merged and archived.
 * Each view owns its curve, and copying assigns the curve's contents instead of sharing the
 * pointer. Archiving goes through the path text: PathText writes the nodes and ReadPathText
 * rebuilds them, so coordinates are stored to three decimals. The Mixed flag is not part of that
 * text.
 */
#include "styles/CustDensView.h"

#include "archive/XArchive.h"
#include "fillengine/params/CustDensParams.h"
#include "platform/numbers/NumberText.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace corvantia {
namespace {

constexpr const char* kTypeName = "CustDensity";
constexpr double kDecimals = 1000.0;

// Rounds to three decimals: 30.4996 gives floor(30500.1) / 1000, which is 30.5.
double Rounded(double value)
{
    const double rounded = std::floor(value * kDecimals + 0.5) / kDecimals;
    return rounded == 0.0 ? 0.0 : rounded;
}

// The cast relies on the type name alone, so no other CCustData class may answer "CustDensity".
// Another kind gives null, which makes CopyFrom do nothing and IsEqual false.
const CCustDensView* SameKind(const CCustData& other)
{
    return other.GetTypeName() == kTypeName ? static_cast<const CCustDensView*>(&other) : nullptr;
}

} // namespace

CCustDensView::CCustDensView() : Curve(std::make_unique<CSGCustDensCurve>())
{
}

CCustDensView::~CCustDensView() = default;

void CCustDensView::CopyFromView(const CCustDensView& other)
{
    Mixed = other.Mixed;
    *Curve = *other.Curve;
}

std::string CCustDensView::GetTypeName() const
{
    return kTypeName;
}

void CCustDensView::CopyFrom(const CCustData& other)
{
    if (const CCustDensView* view = SameKind(other))
        CopyFromView(*view);
}

bool CCustDensView::IsEqual(const CCustData& other) const
{
    const CCustDensView* view = SameKind(other);
    return view && view->Mixed == Mixed && *view->Curve == *Curve;
}

std::unique_ptr<CCustData> CCustDensView::Clone() const
{
    auto copy = std::make_unique<CCustDensView>();
    copy->CopyFromView(*this);
    return copy;
}

// On a difference this view keeps its own curve and is only marked as mixed. The flag takes part
// in the comparison, so a mixed and an unmixed view differ even with equal curves.
bool CCustDensView::Merge(const CCustData& other)
{
    const bool equal = IsEqual(other);
    if (!equal)
        Mixed = 1;
    return equal;
}

std::string CCustDensView::PathText() const
{
    std::string text;
    const auto& nodes = Curve->Data().nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The first node is written as "m" whatever its kind, and "m" is read back as a corner.
        const char* command = i == 0 ? "m" : (nodes[i].kind == CustDensPoint::kCorner ? "L" : "a");
        text += FormatGeneral(Rounded(nodes[i].x)) + ' ' + FormatGeneral(Rounded(nodes[i].y)) + ' ' + command + ' ';
    }
    return text;
}

void CCustDensView::ReadPathText(const std::string& text)
{
    Curve->curveFlag = 0;
    Curve->BeginAddSplinePoints();
    std::istringstream tokens(text);
    tokens.imbue(std::locale::classic());
    std::vector<std::string> pending;
    for (std::string token; tokens >> token;) {
        // Coordinates come before their command, so tokens that do not begin with a letter wait
        // here until one does.
        if (!std::isalpha(static_cast<unsigned char>(token[0]))) {
            pending.push_back(token);
            continue;
        }
        const bool corner = token == "L" || token == "m" || token == "l";
        const bool smooth = token == "a";
        // Only the last two waiting tokens count: "7 50 30.5 a" adds a smooth point at 50, 30.5.
        // With fewer than two the command adds nothing.
        if ((corner || smooth) && pending.size() >= 2) {
            const double x = ParseNumber(pending[pending.size() - 2]).value_or(0.0);
            const double y = ParseNumber(pending.back()).value_or(0.0);
            Curve->AddPoint(x, y, corner ? CustDensPoint::kCorner : CustDensPoint::kSmooth);
        }
        // Unknown commands also use up their numbers, so these cannot slip into the next point.
        pending.clear();
    }
    Curve->EndAddSplinePoints();
}

void CCustDensView::Serialize(CXArchive& archive)
{
    if (archive.IsStoring()) {
        archive.Write(PathText());
        return;
    }
    std::string text;
    archive.Read(text);
    ReadPathText(text);
}

bool IsSingleChar(const std::string& text, char character)
{
    return text.size() == 1 && text[0] == character;
}

} // namespace corvantia
