// Names the running test in the stitch digests this program writes.

#include "fillengine/regions/StitchDigest.h"

#include <gtest/gtest.h>

namespace corvantia::fixtures {
namespace {

std::string RunningTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("-");
}

const bool kLabelled = (CurrentTestLabel() = &RunningTestName, true);

} // namespace
} // namespace corvantia::fixtures
