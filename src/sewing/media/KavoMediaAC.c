/* Compiles the flat interface as C, so a change that only a C++ compiler accepts fails the build. */
#include "sewing/media/KavoMediaA.h"

int32_t (*const kJefSizeEntry)(const uint8_t*, int32_t) = GetJefSizeFromExp;
