// A lookup across contacts, orders, their items and designs, run and read to its end.

#include "designdb/BenchHome.h"
#include "designdb/DDatabase.h"
#include "designdb/LookupManager.h"
#include "platform/db/SqlDatabase.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace corvantia {
namespace {

using bench::BenchHome;

constexpr int kContacts = 500;
constexpr int kDesigns = 200;

/// Orders spread over the contacts, each with one item of a design.
void FillOrders(int orders)
{
    SqlDatabase& sql = CDDatabase::Shared()->Sql();
    sql.Execute("BEGIN");
    // Contacts and designs go in before the orders that refer to their numbers. Odd contacts are
    // Smiths, the name that the lookup's condition asks for, so they make up half of the 500.
    for (int i = 1; i <= kContacts; ++i)
        sql.Execute("INSERT INTO DCONTACT (CONTACT_ID, FIRSTNAME, LASTNAME) VALUES (?, 'Pat', ?)",
            {std::int64_t{i}, (i % 2 ? "Smith " : "Jones ") + std::to_string(i)});
    for (int i = 1; i <= kDesigns; ++i)
        sql.Execute(
            "INSERT INTO DDESIGN (DESIGN_ID, NAME) VALUES (?, ?)", {std::int64_t{i}, "Design " + std::to_string(i)});
    // The remainder plus 1 stays within 1 to 500: order 499 belongs to contact 500, order 500 to
    // contact 1. Even orders thus go to odd contacts, the Smiths, which makes 5,000 of 10,000
    // orders.
    for (int i = 1; i <= orders; ++i) {
        sql.Execute("INSERT INTO DORDER (ORDER_ID, ORDERNAME, CONTACT_ID, PRICE) VALUES (?, ?, ?, 250000)",
            {std::int64_t{i}, "Order " + std::to_string(i), std::int64_t{i % kContacts + 1}});
        sql.Execute("INSERT INTO DORDER_ITEM (ORDER_ID, DESIGN_ID, QUANTITY) VALUES (?, ?, 12)",
            {std::int64_t{i}, std::int64_t{i % kDesigns + 1}});
    }
    sql.Execute("COMMIT");
}

void BM_FourTableLookup(benchmark::State& state)
{
    BenchHome home;
    DLookupManager* manager = DLookupManager::GetInstance();
    FillOrders(static_cast<int>(state.range(0)));
    // The counts 4 and 1 passed to ExecuteLookup are for this array and the single condition;
    // adding a column means raising the 4.
    const DLookupColumn columns[]
        = {{u"DCONTACT", u"LASTNAME"}, {u"DORDER", u"ORDERNAME"}, {u"DORDER_ITEM", u"QUANTITY"}, {u"DDESIGN", u"NAME"}};
    const DLookupCondition smiths{u"DCONTACT", u"LASTNAME", u"Smith*"};
    // The manager tells each statement on the error stream; that is no part of what is measured.
    std::ostringstream quiet;
    std::streambuf* errors = std::cerr.rdbuf(quiet.rdbuf());
    std::vector<std::u16string> values, tables;
    std::vector<std::vector<SqlValue>> keys;
    long rows = 0;
    for (auto _ : state) {
        if (!manager->ExecuteLookup(columns, 4, &smiths, 1))
            state.SkipWithError("The lookup was refused.");
        // Reset in each round, so the counter reports the rows of the last lookup rather than a
        // sum.
        rows = 0;
        // Ends when a fetch fails or reports the end; the call that sets atEnd adds no row.
        for (bool atEnd = false; manager->GetNextRow(values, keys, tables, atEnd) && !atEnd;)
            ++rows;
        benchmark::DoNotOptimize(rows);
        quiet.str({});
    }
    // The stream has to get its own buffer back before quiet is destroyed, or std::cerr would
    // write through a dangling pointer.
    std::cerr.rdbuf(errors);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FourTableLookup)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
