/*
 * Supplies an in-memory pattern library for tests. Constructing a FakePatternLibrary registers it
 * through SetPatternLibrary, and Add stores a function that makes a pattern's objects under a name
 * and type. Lookups return the stored pattern, and every request for copies runs that function
 * again, so no two callers share objects.
 */
#pragma once

#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "styles/TieParams.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// A pattern of the fake library: its objects are made afresh for every copy.
class FakePattern : public ILibraryPattern {
public:
    using Objects = std::vector<std::unique_ptr<COutlines>>;

    FakePattern(std::string name, std::function<Objects()> make) : m_name(std::move(name)), m_make(std::move(make))
    {
        m_id.m_strName = m_name;
    }
    const std::string& PatternName() const override { return m_name; }
    const CCustomID* PatternId() const override { return &m_id; }
    // Appends to copies without clearing it, and passes ownership of the new objects to the
    // caller.
    void CopyPatternObjects(Objects& copies) override
    {
        for (auto& object : m_make())
            copies.push_back(std::move(object));
    }
    const CCustomID& Id() const { return m_id; }
    int TieFitting() const override { return fitting; }
    int fitting = 0;

private:
    std::string m_name;
    std::function<Objects()> m_make;
    CCustomID m_id;
};

/// A pattern library held in memory, registered while it lives.
class FakePatternLibrary : public IPatternLibrary {
public:
    FakePatternLibrary() { SetPatternLibrary(this); }
    // Null is registered here and not whatever library was set before, so keep only one of these
    // alive at a time.
    ~FakePatternLibrary() override { SetPatternLibrary(nullptr); }
    FakePatternLibrary(const FakePatternLibrary&) = delete;
    FakePatternLibrary& operator=(const FakePatternLibrary&) = delete;

    FakePattern& Add(int type, const std::string& name, std::function<FakePattern::Objects()> make)
    {
        // For a name and type already present, try_emplace keeps the old pattern and does not use
        // make. The reference stays valid until that pattern is removed, because map nodes do not
        // move.
        return m_patterns.try_emplace({name, type}, name, std::move(make)).first->second;
    }
    ILibraryPattern* FindPattern(const std::string& name, int type) const override
    {
        auto it = m_patterns.find({name, type});
        // The lookup is const but hands out a pattern that may be changed, hence the cast. An
        // unknown name or type gives null.
        return it == m_patterns.end() ? nullptr : const_cast<FakePattern*>(&it->second);
    }
    void AppendPatternNames(int type, std::vector<std::string>& names) const override
    {
        for (const auto& [key, pattern] : m_patterns)
            if (key.second == type)
                names.push_back(key.first);
    }
    bool RemovePattern(const std::string& name, int type) override { return m_patterns.erase({name, type}) > 0; }
    /// Patterns of a category are kept under the kind `kCategoryPattern`.
    ILibraryPattern* FindPatternInCategory(const std::string& name, const std::string&) const override
    {
        return FindPattern(name, kCategoryPattern);
    }
    // Add a pattern with this type to make it findable by category; the category name itself is
    // not compared.
    static constexpr int kCategoryPattern = -1;

private:
    std::map<std::pair<std::string, int>, FakePattern> m_patterns;
};

} // namespace corvantia::testing
