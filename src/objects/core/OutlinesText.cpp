#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "platform/numbers/NumberText.h"
#include "platform/numbers/Rounding.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

constexpr int kPointsPerLine = 5;

/// A coordinate as the path text holds it: rounded to thousandths, six significant digits.
std::string Number(double v)
{
    return FormatGeneral(std::floor(v * 1000.0 + 0.5) / 1000.0);
}

void AppendPair(std::string& text, const CPoint2D& p)
{
    text += Number(p.x);
    text += ' ';
    text += Number(p.y);
    text += ' ';
}

std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !separator(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

bool IsOperator(std::string_view token)
{
    return std::isalpha(static_cast<unsigned char>(token.front())) != 0;
}

/// The number a token reads as, like the C library reads a leading number: 0 when it holds none.
double TokenValue(std::string_view token)
{
    if (const auto value = ParseNumber(token))
        return *value;
    return LeadingInteger(token);
}

} // namespace

int COutlines::PathText(bool storing, DigitizePointList& list, std::string& text, bool writeClose)
{
    if (storing)
        WritePathText(list, text, writeClose);
    else
        ReadPathText(list, text);
    return 1;
}

void COutlines::WritePathText(const DigitizePointList& list, std::string& text, bool writeClose)
{
    DigitizePoint* previousOut = nullptr;
    const DigitizePoint* previous = nullptr;
    int index = 0;
    for (DigitizePoint* point : list) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(point, &in, &out);
        if (!previous) {
            AppendPair(text, point->GetPoint());
            text += "m ";
        } else if (previousOut || in) {
            AppendPair(text, (previousOut ? previousOut : previous)->GetPoint());
            AppendPair(text, (in ? in : point)->GetPoint());
            AppendPair(text, point->GetPoint());
            text += point->GetType() == PointKind::SmoothBezier ? "c " : "C ";
        } else {
            AppendPair(text, point->GetPoint());
            switch (point->GetType()) {
            case PointKind::Curve:
                text += "a ";
                break;
            case PointKind::OutlineStart:
                text += "m ";
                break;
            default:
                text += "L ";
            }
        }
        if (point->GetData() != 0)
            text += std::to_string(static_cast<std::int32_t>(point->GetData())) + " S ";
        if (index > 0 && index % kPointsPerLine == 0)
            text += "\r\n";
        previous = point;
        previousOut = out;
        ++index;
    }
    if (!IsClosed() || list.empty())
        return;
    DigitizePoint* first = list.front();
    DigitizePoint* last = list.back();
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* firstOut = nullptr;
    FindAttachedAtPoint(first, &firstIn, &firstOut);
    if ((firstIn || previousOut) && last->GetPoint() != first->GetPoint()) {
        AppendPair(text, (previousOut ? previousOut : last)->GetPoint());
        AppendPair(text, (firstIn ? firstIn : first)->GetPoint());
        AppendPair(text, first->GetPoint());
        text += first->GetType() == PointKind::SmoothBezier ? "c " : "C ";
        text += "cp ";
    } else if (writeClose) {
        text += "cp ";
    }
}

void COutlines::ReadPathText(DigitizePointList& list, std::string_view text)
{
    std::vector<double> stack;
    bool olderCurves = false;
    DigitizePoint* lastRead = nullptr;
    auto pop = [&stack] {
        const double v = stack.back();
        stack.pop_back();
        return v;
    };
    for (std::string_view token : Tokens(text)) {
        if (!IsOperator(token)) {
            stack.push_back(TokenValue(token));
            continue;
        }
        if (token == "cp") {
            m_bClosed = 1;
            // The closing curve came back as a copy of the first point: the implicit form takes it off again.
            if (ObjectType() != ObjectTypeCode::kColumnMatched)
                SplitAtPoint(&list, nullptr, 0, nullptr);
        } else if (token == "S" && !stack.empty()) {
            const double value = pop();
            if (lastRead)
                lastRead->SetData(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        } else if ((token == "C" || token == "c") && stack.size() >= 6) {
            const double y = pop(), x = pop(), y2 = pop(), x2 = pop(), y1 = pop(), x1 = pop();
            DigitizePoint* before = list.back();
            if (!before) {
                lastRead = list.Append({x, y}, PointKind::Corner);
            } else {
                const short kind = token == "c" ? PointKind::SmoothBezier : PointKind::CuspBezier;
                lastRead = list.Append({x, y}, kind);
                if (CPoint2D(x1, y1) != before->GetPoint()) {
                    DigitizePoint* keepIn = nullptr;
                    FindAttachedAtPoint(before, &keepIn, nullptr);
                    const DigitizePoint handle({x1, y1}, PointKind::BezierHandle);
                    AttachAtPoint(before, keepIn, &handle);
                }
                if (CPoint2D(x2, y2) != lastRead->GetPoint()) {
                    const DigitizePoint handle({x2, y2}, PointKind::BezierHandle);
                    AttachAtPoint(lastRead, &handle, nullptr);
                }
            }
        } else if ((token == "L" || token == "l" || token == "m") && stack.size() >= 2) {
            const double y = pop(), x = pop();
            const short kind = token == "m" && !list.empty() ? PointKind::OutlineStart : PointKind::Corner;
            lastRead = list.Append({x, y}, kind);
        } else if (token == "a" && stack.size() >= 2) {
            const double y = pop(), x = pop();
            lastRead = list.Append({x, y}, PointKind::Curve);
            olderCurves = true;
        }
        stack.clear();
    }
    m_bSmoothCurves = olderCurves ? 0 : 1;
}

} // namespace corvantia
