/*
 * Translates between hoop values and the texts and lists of the hoop dialogs.
 */
#include "app/dialogs/hoops/HoopDialogFields.h"

#include "hoops/tables/HoopTables.h"
#include "platform/units/Measurements.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>

namespace corvantia {

void FillHoopTypeList(QComboBox& list, int count)
{
    list.clear();
    for (int type = 0; type < count; ++type)
        list.addItem(QString::fromUtf8(HoopTypeName(type)), type);
}

QString HoopUnitText(const CMeasurements& units)
{
    return QString::fromStdString(units.GetUnitsText(units.GetUnits(PV_HOOPS)));
}

// Eight significant digits hide the noise of widening a float: 0.1f shows as 0.1.
QString HoopNumberText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 8);
}

float HoopNumber(const QLineEdit& field)
{
    bool ok = false;
    const float value = field.text().trimmed().toFloat(&ok);
    // Qt also parses "inf" and "nan", so those are turned into 0 here.
    return ok && std::isfinite(value) ? value : 0.0f;
}

// "12.5" is not a whole number and gives 0, not 12.
int HoopWholeNumber(const QLineEdit& field)
{
    bool ok = false;
    const int value = field.text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace corvantia
