#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace corvantia {

class SqlDatabase;

/// Hoops numbered up to this one belong to the shipped database and are never brought in from new ones.
constexpr int kLastShippedHoopId = 999;

/// Told after each merged hoop how far the merge has come, out of how many hoops.
using HoopMergeProgress = std::function<void(int position, int range)>;

/// What the merge of one new hoop database did.
struct HoopMergeResult {
    bool merged = false;
    int hoops = 0;
    /// Why nothing was merged; empty when the merge succeeded.
    std::string error;
};

/// Copies the hoops numbered above 999 of a new hoop database, with their outlines, rings, multi-ring sets,
/// machine links and part numbers, into the target database. Only row numbers change: every reference among the
/// copied rows names the new rows, while hoop and machine numbers stay as they were. An older file gains the
/// columns that it lacks. The merge is one transaction on the target: when anything fails, the target is left
/// as it was and the result says why.
HoopMergeResult MergeHoopDatabase(
    SqlDatabase& target, const std::filesystem::path& newDatabase, const HoopMergeProgress& progress = {});

} // namespace corvantia
