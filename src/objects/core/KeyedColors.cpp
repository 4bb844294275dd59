#include "objects/core/KeyedColors.h"

#include "archive/XArchive.h"
#include "colors/ColorInfo.h"

#include <string>

namespace corvantia {

namespace {

/// A stored repeat of -1 stands for a colour without a needle pattern.
constexpr int kNoNeedlePattern = -1;

/// The needle pattern of a colour: its length, one needle per position, and the move between repeats.
void ExchangeKeyedNeedlePattern(CXArchive& ar, CColorInfo& color)
{
    if (ar.IsStoring()) {
        CNeedlePattern* pattern = color.GetNeedlePattern();
        if (!pattern)
            return;
        int length = pattern->GetLength();
        ar.Value("shuttle.repeat", length);
        if (ar.ObjectBegin("shuttle.NeedlePattern")) {
            for (int position = 0; position < length; ++position) {
                int needle = pattern->GetNeedle(position);
                ar.Value("Needle" + std::to_string(position + 1), needle);
            }
            ar.ObjectEnd();
        }
        ar.Value("shuttle.repeatmove", pattern->m_nRepeatMove);
        return;
    }
    int length = kNoNeedlePattern;
    if (!ar.Value("shuttle.repeat", length) || length == kNoNeedlePattern)
        return;
    if (!color.GetNeedlePattern()) {
        const CNeedlePattern fresh;
        color.SetNeedlePattern(&fresh);
    }
    CNeedlePattern& pattern = *color.GetNeedlePattern();
    pattern.SetLength(length);
    if (ar.ObjectBegin("shuttle.NeedlePattern")) {
        for (int position = 0; position < pattern.GetLength(); ++position) {
            int needle = 0;
            ar.Value("Needle" + std::to_string(position + 1), needle);
            pattern.SetNeedle(position, needle);
        }
        ar.ObjectEnd();
    }
    ar.Value("shuttle.repeatmove", pattern.m_nRepeatMove);
}

/// Colours written by earlier builds kept their chart, code, name and index under other keys; a file that
/// lacks the current key is read from the earlier one, so those files keep their colour details.
template <class T> void ExchangeWithEarlierKey(CXArchive& ar, std::string_view key, std::string_view earlier, T& value)
{
    if (!ar.Value(key, value) && ar.IsLoading())
        ar.Value(earlier, value);
}

} // namespace

int SerializeKeyedColor(CXArchive& ar, std::string_view element, CColorInfo& color)
{
    const bool named = !element.empty();
    if (named && !ar.ObjectBegin(element))
        return 0;
    ar.Value("RGB", color.m_nColor);
    ExchangeWithEarlierKey(ar, "type", "Chart", color.m_strType);
    ExchangeWithEarlierKey(ar, "code", "Code", color.m_nCode);
    ExchangeWithEarlierKey(ar, "name", "Name", color.m_strName);
    if (ar.IsLoading() || color.m_nColorRefIdx != 0)
        ar.Value("ColorRefIdx", color.m_nColorRefIdx);
    ExchangeWithEarlierKey(ar, "ColorIndex", "Index", color.m_nColorIndex);
    ExchangeKeyedNeedlePattern(ar, color);
    if (named)
        ar.ObjectEnd();
    return 1;
}

void ExchangeKeyedColors(CXArchive& ar, CColorInfo& own, std::vector<CColorInfo>& extra, bool always)
{
    if (ar.IsStoring()) {
        if ((!always && extra.empty()) || !ar.ObjectBegin("Colors"))
            return;
        const auto store = [&ar](CColorInfo& color) { SerializeKeyedColor(ar, "Color", color); };
        store(own);
        for (CColorInfo& color : extra)
            store(color);
        ar.ObjectEnd();
        return;
    }
    if (!ar.ObjectBegin("Colors"))
        return;
    extra.clear();
    bool first = true;
    for (;;) {
        CColorInfo color;
        if (!SerializeKeyedColor(ar, "Color", color))
            break;
        if (first)
            own.Copy(color);
        else
            extra.push_back(std::move(color));
        first = false;
    }
    ar.ObjectEnd();
}

} // namespace corvantia
