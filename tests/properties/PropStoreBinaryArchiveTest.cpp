#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

using namespace corvantia;

namespace {

/// A style's parameters, kept under a root element as a style file holds them.
struct Style {
    double width = 35.0;
    int corners = 2;
    std::string name = "Satin";
    int underlay = 1;

    void Exchange(CPropManagerBase& store)
    {
        store.SetSection("column.");
        store.ExchangeDouble("Width", &width);
        store.ExchangeInt("Corners", &corners);
        store.ExchangeString("Name", &name);
        store.SetSection("underlay.");
        store.ExchangeEnum("Type", &underlay, OnOffList());
        store.SetSection("");
    }
};

} // namespace

TEST(PropStoreArchive, ValuesRoundTripThroughTheBinaryKeyedArchive)
{
    corvantia::testing::TempFolder folder;
    const auto path = folder / "style.bin";
    Style saved;
    saved.width = 42.5;
    saved.name = "Wide satin";
    saved.underlay = 0;
    {
        CXBinStoreArchive archive;
        ASSERT_TRUE(archive.OpenFile(path));
        ASSERT_TRUE(archive.WriteHeader());
        archive.ObjectBegin("Style");
        CPropManager store;
        store.SetArchive(&archive);
        saved.Exchange(store);
        archive.ObjectEnd();
        archive.Finalize();
    }

    CXBinReadArchive archive;
    ASSERT_TRUE(archive.OpenFile(path)) << archive.LastError();
    ASSERT_TRUE(archive.ObjectBegin("Style"));
    CPropManager store;
    store.SetArchive(&archive);
    store.SetDefining(false);
    store.SetOptionFlags(kDefineArchiveValues);
    Style loaded;
    loaded.width = 0;
    loaded.corners = 0;
    loaded.name.clear();
    loaded.Exchange(store);
    EXPECT_EQ(loaded.width, 42.5);
    EXPECT_EQ(loaded.corners, 2);
    EXPECT_EQ(loaded.name, "Wide satin");
    EXPECT_EQ(loaded.underlay, 0);
    EXPECT_EQ(store.ChangedKeys(),
        (std::vector<std::string>{"column.Width", "column.Corners", "column.Name", "underlay.Type"}));
}
