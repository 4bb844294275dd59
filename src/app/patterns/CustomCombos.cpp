/*
 * Fills a combo box with customs and finds them again. Filling stores a bare pointer as item data,
 * which both searches read back through ComboItemCustom. The box owns nothing, so the customs must
 * outlive its items.
 */
#include "app/patterns/CustomCombos.h"

#include "document/patterns/Custom.h"
#include "styles/TieParams.h"

#include <QComboBox>
#include <QVariant>

namespace corvantia {

namespace {

/// A custom's name with the time it was made; its name alone until its file gave it an identity.
QString OneLineText(const CCustom& custom)
{
    const CCustomID* id = custom.PatternId();
    return QString::fromStdString(id ? id->GetDisplayText(false) : custom.m_strName);
}

} // namespace

int FillCustomCombo(const std::vector<CCustom*>& customs, QComboBox& combo)
{
    int added = 0;
    for (CCustom* custom : customs) {
        // addItem drops the item silently once the box holds its maxCount, so the count tells
        // whether it went in.
        const int before = combo.count();
        // Stored as void* made from a CCustom*, since ComboItemCustom casts it back to exactly
        // that type. The list must hold no null entry, because each one is dereferenced here.
        combo.addItem(OneLineText(*custom), QVariant::fromValue(static_cast<void*>(custom)));
        if (combo.count() > before)
            ++added;
    }
    return added;
}

CCustom* ComboItemCustom(const QComboBox& combo, int index)
{
    if (index < 0 || index >= combo.count())
        return nullptr;
    return static_cast<CCustom*>(combo.itemData(index).value<void*>());
}

int SelectComboItemByData(QComboBox& combo, const CCustom* custom)
{
    for (int i = 0; i < combo.count(); ++i)
        if (ComboItemCustom(combo, i) == custom) {
            combo.setCurrentIndex(i);
            return i;
        }
    return -1;
}

int SelectComboItemById(QComboBox& combo, const CCustomID& id)
{
    for (int i = 0; i < combo.count(); ++i) {
        const CCustom* custom = ComboItemCustom(combo, i);
        if (custom && custom->PatternId() && *custom->PatternId() == id) {
            combo.setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

} // namespace corvantia
