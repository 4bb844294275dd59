#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

namespace corvantia {

class CMeasurements;

/// The message of a hoop dialog whose lists could not be filled.
inline constexpr const char* kHoopDialogInitError = "Revu Divovov Initialization Error.";

/// Fills a hoop type list with the first `count` shape kinds, each item's data its kind.
void FillHoopTypeList(QComboBox& list, int count);

/// The name of the user's hoop unit, as the unit labels beside the sizes show it.
QString HoopUnitText(const CMeasurements& units);

/// A size or offset as its field shows it, and the number a field holds (0 for one that holds none).
QString HoopNumberText(float value);
float HoopNumber(const QLineEdit& field);
int HoopWholeNumber(const QLineEdit& field);

} // namespace corvantia
