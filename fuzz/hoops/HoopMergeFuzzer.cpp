// Any bytes as a new hoop database: the merge into a fresh hoop database either takes every hoop it reports, or
// refuses the file and leaves the database without a single row of it.
#include "hoops/merge/HoopMerge.h"
#include "platform/db/SqlDatabase.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

// The schema text is loaded at the first call and kept for the process, so later inputs reuse it
// without another file read.
const std::string& Schema()
{
    static const std::string schema = [] {
        std::ifstream in(HOOP_SCHEMA_FILE, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    return schema;
}

// A failed query or an empty result aborts, so a table lacking from the schema shows up as a
// failure and not as zero rows. The name is pasted into the SQL as it stands, hence the bracketed
// literals at the calls.
std::int64_t Rows(corvantia::SqlDatabase& database, const char* table)
{
    std::vector<corvantia::SqlRow> rows;
    if (!database.Query(std::string("SELECT 0, COUNT(*) FROM ") + table, {}, rows) || rows.empty())
        std::abort();
    return std::get<std::int64_t>(rows.front().values.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("fuzz-hoop-merge-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and closed before the merge opens the path.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    SqlDatabase target;
    if (!target.Open(":memory:", true) || !target.ExecuteScript(Schema()))
        std::abort();
    const HoopMergeResult result = MergeHoopDatabase(target, file);
    const std::int64_t hoops = Rows(target, "[Hoop]");
    // A merge that reports 3 hoops must leave 3 rows; a refused one must leave 0.
    if (result.merged ? hoops != result.hoops : hoops != 0)
        std::abort();
    if (!result.merged)
        for (const char* table : {"[Ring]", "[Point]", "[MultiRing]", "[MachineToHoop]", "[PartNumbers]"})
            if (Rows(target, table) != 0)
                std::abort();
    return 0;
}
