#pragma once

#include "document/patterns/CustomFactory.h"

#include <vector>

class QComboBox;

namespace corvantia {

class CCustom;
class CCustomID;

/// Adds each custom of the list to the combo box under its one-line display text, the custom as the item's data;
/// answers how many were added.
int FillCustomCombo(const std::vector<CCustom*>& customs, QComboBox& combo);
template <class T> int FillCustomCombo(const CustomList<T>& list, QComboBox& combo)
{
    std::vector<CCustom*> customs;
    for (const auto& custom : list)
        customs.push_back(custom.get());
    return FillCustomCombo(customs, combo);
}

/// The custom an item of the combo box stands for; null for none.
CCustom* ComboItemCustom(const QComboBox& combo, int index);
/// Selects the first item of the custom, or of a custom of that identity; the index selected, -1 for none.
int SelectComboItemByData(QComboBox& combo, const CCustom* custom);
int SelectComboItemById(QComboBox& combo, const CCustomID& id);

} // namespace corvantia
