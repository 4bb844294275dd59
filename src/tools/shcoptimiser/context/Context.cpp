/*
 * Owns the one context of the library, fills it with defaults and reports the version carried by
 * the library's file name. shcOptGetDefaultContext lends the context to one caller at a time and
 * refuses others until shcOptReleaseContext gets it back. Each loan starts from SetDefaults, so
 * settings made during an earlier loan are lost. The version is worked out once at load time and
 * doesn't depend on the context.
 */
#include "tools/shcoptimiser/context/Context.h"

#include <dlfcn.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace corvantia::shcopt {

// Callers reach these fields through the C interface, so their offsets are part of it: a field
// added or resized ahead of one of them stops the build here.
static_assert(offsetof(ShcOptContext, options) == 0x028);
static_assert(offsetof(ShcOptContext, qstiMoveCount) == 0x04c);
static_assert(offsetof(ShcOptContext, lockNeedleTable) == 0x068);
static_assert(offsetof(ShcOptContext, lockInFile) == 0x080);
static_assert(offsetof(ShcOptContext, lockOutFile) == 0x220);
static_assert(offsetof(ShcOptContext, tie1) == 0x3b4);
static_assert(offsetof(ShcOptContext, ruleALengthLow) == 0x3c2);
static_assert(offsetof(ShcOptContext, suspMaxStitches) == 0x3d0);
static_assert(offsetof(ShcOptContext, thRange) == 0x3d4);
static_assert(offsetof(ShcOptContext, enablePragma) == 0x3ec);

namespace {

constexpr int kMostMajor = 655;
constexpr int kMinorLimit = 100;

ShcOptContext g_context;
bool g_handedOut = false;

std::uint16_t LoadedVersion()
{
    Dl_info info{};
    // Looks up the loaded file that contains this function, which is the library itself.
    if (!dladdr(reinterpret_cast<const void*>(&shcOptGetVersion), &info) || !info.dli_fname)
        return 0;
    std::error_code error;
    // The library may have been loaded through a link with a shorter name; the real file's name is
    // preferred, and the loaded name serves if resolving fails.
    const std::filesystem::path real = std::filesystem::canonical(info.dli_fname, error);
    return VersionFromFileName((error ? std::filesystem::path(info.dli_fname) : real).filename().string());
}

/// Read once, when the library is loaded.
const std::uint16_t g_version = LoadedVersion();

} // namespace

std::uint16_t VersionFromFileName(std::string_view name)
{
    const std::size_t so = name.rfind(".so.");
    if (so == std::string_view::npos)
        return 0;
    const std::string_view version = name.substr(so + 4);
    int major = 0;
    int minor = 0;
    const char* end = version.data() + version.size();
    const auto first = std::from_chars(version.data(), end, major);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.')
        return 0;
    // "name.so.2.15.3" gives 215, since text after the minor number is ignored, and "name.so.2.7"
    // gives 207.
    const auto second = std::from_chars(first.ptr + 1, end, minor);
    // from_chars accepts a minus sign, hence the tests for negative parts.
    if (second.ec != std::errc() || major < 0 || major > kMostMajor || minor < 0 || minor >= kMinorLimit)
        return 0;
    return static_cast<std::uint16_t>(major * 100 + minor);
}

void SetDefaults(ShcOptContext& c, const ThOptiParams& thread)
{
    // Clears the callbacks too, so a caller has to set them after this.
    std::memset(&c, 0, sizeof c);
    c.boreHullBulge = 0.0f;
    c.boreHullElongationLimit = 5.0f;
    c.groupSplitTurn = 2 * kPi / 5;
    c.zigzagTurnLimit = 2 * kPi / 3;
    c.longStitchLimit = 400.0f;
    c.hysteresisStep = 6.25f;
    c.hysteresis = 6.25f;
    c.turnChangeLimit = 2 * kPi / 6;
    c.qstiMoveCount = 2;
    c.flatnessTurnLimit = 2 * kPi / 5;
    c.flatnessTurnChangeLimit = 2 * kPi / 3;
    c.thChangeThreshold = 5;
    c.geflMoveCount = 1;
    c.bstiRunLength = 6;
    c.nearPiTolerance = 0.05f;
    c.borerRowMode = 2;
    c.lockInScale = 1.0;
    c.lockInMinStitches = 4;
    c.lockOutScale = 1.0;
    c.lockOutMinStitches = 4;
    c.tieOn = 1;
    c.tie1 = 8;
    c.tie2 = 4;
    c.tie3 = 4;
    c.tieRestyle = 1;
    c.ruleALengthLow = 3;
    c.ruleALengthHigh = 7;
    c.ruleBLength = 10;
    c.ruleBAngle = 30;
    c.ruleBMode = 1;
    c.suspMinStitches = 1;
    c.suspMaxStitches = 4;
    c.thRange = thread.range;
    c.thValue = thread.thValue;
    c.psValue = thread.psValue;
    c.stitchType = thread.stitchType;
    c.enableTh = thread.enableTh;
    c.enablePs = thread.enablePs;
    c.enableStitchType = thread.enableStitchType;
    c.enableRange = thread.enableRange;
    c.enablePragma = thread.enablePragma;
}

// Reverses the last nine assignments of SetDefaults; fields of thread beyond these keep their
// values.
void CopyThreadFields(const ShcOptContext& c, ThOptiParams& thread)
{
    thread.range = c.thRange;
    thread.thValue = c.thValue;
    thread.psValue = c.psValue;
    thread.stitchType = c.stitchType;
    thread.enableTh = c.enableTh;
    thread.enablePs = c.enablePs;
    thread.enableStitchType = c.enableStitchType;
    thread.enableRange = c.enableRange;
    thread.enablePragma = c.enablePragma;
}

} // namespace corvantia::shcopt

using namespace corvantia::shcopt;

extern "C" {

int16_t shcOptGetDefaultContext(ShcOptContext** context)
{
    constexpr int16_t kHandedOut = -1;
    if (!context)
        return kHandedOut;
    // A refused caller gets a null pointer as well as -1.
    if (g_handedOut) {
        *context = nullptr;
        return kHandedOut;
    }
    ThOptiParams thread{};
    GetParamter(&thread);
    SetDefaults(g_context, thread);
    g_handedOut = true;
    *context = &g_context;
    return 0;
}

void shcOptReleaseContext(ShcOptContext* context)
{
    // A null or foreign pointer is ignored and leaves the loan in place.
    if (context != &g_context)
        return;
    g_context.options = 0;
    g_context.readRecord = nullptr;
    g_context.writeRecord = nullptr;
    g_context.progress = nullptr;
    g_handedOut = false;
}

uint16_t shcOptGetVersion(void)
{
    return g_version;
}

} // extern "C"
