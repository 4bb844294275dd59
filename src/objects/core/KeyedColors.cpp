#include "objects/core/KeyedColors.h"

#include "archive/XArchive.h"
#include "colors/ColorInfo.h"

namespace corvantia {

namespace {

void ExchangeColor(CXArchive& ar, CColorInfo& color)
{
    ar.Value("RGB", color.m_nColor);
    ar.Value("Index", color.m_nColorIndex);
    ar.Value("Code", color.m_nCode);
    ar.Value("Chart", color.m_strType);
    ar.Value("Name", color.m_strName);
}

} // namespace

void ExchangeKeyedColors(CXArchive& ar, CColorInfo& own, std::vector<CColorInfo>& extra, bool always)
{
    if (ar.IsStoring()) {
        if ((!always && extra.empty()) || !ar.ObjectBegin("Colors"))
            return;
        const auto store = [&ar](CColorInfo& color) {
            ar.ObjectBegin("Color");
            ExchangeColor(ar, color);
            ar.ObjectEnd();
        };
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
    while (ar.ObjectBegin("Color")) {
        CColorInfo color;
        ExchangeColor(ar, color);
        ar.ObjectEnd();
        if (first)
            own.Copy(color);
        else
            extra.push_back(std::move(color));
        first = false;
    }
    ar.ObjectEnd();
}

} // namespace corvantia
