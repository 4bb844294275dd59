#pragma once

#include "platform/graphics/ColorRef.h"

#include <string>

namespace corvantia {

/// Marks a colour value as palette-relative, as the thread table hands its colours out.
inline constexpr ColorRef kPaletteColorFlag = 0x02000000;

/// One thread of the home machine's fixed thread table. The code is the key that JEF colour tables store.
struct JefThread {
    int code;
    const char* number;
    const char* name;
    ColorRef rgb;
};

/// Finds the first row of the table with the code. On success stores the row, the palette-relative colour, the
/// name and the number (any output may be null); otherwise leaves the outputs as they were and answers false.
bool FindThreadByCode(int code, int* row, ColorRef* rgb, std::string* name, std::string* number);

/// The palette-relative colour of the thread, or the flag alone when the code is not in the table.
ColorRef GetThreadRgb(int code);
bool GetThreadChartName(int code, std::string& out);
bool GetThreadChartNumber(int code, std::string& out);

/// The number of rows of the table.
int JefThreadCount();

} // namespace corvantia
