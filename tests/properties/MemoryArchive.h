#pragma once

#include "archive/XArchive.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace corvantia::testing {

/// A keyed archive held as a tree in memory, for checking what the property store writes and feeding it what
/// it reads. Elements keep their order; loading enters the next unvisited child of a name.
class MemoryArchive final : public CXArchive {
public:
    struct Element {
        std::string name;
        std::variant<std::monostate, int, double, std::string> value;
        std::vector<std::unique_ptr<Element>> children;
        bool visited = false;

        Element* Child(const std::string& childName) const
        {
            for (const auto& child : children)
                if (child->name == childName)
                    return child.get();
            return nullptr;
        }
    };

    /// A storing archive, or one that reads the tree of another archive.
    using CXArchive::Read;
    using CXArchive::Write;

    explicit MemoryArchive(bool storing) : CXArchive(storing) { m_path.push_back(&m_root); }
    MemoryArchive(const MemoryArchive& written) : CXArchive(false)
    {
        Copy(written.m_root, m_root);
        m_path.push_back(&m_root);
    }

    const Element& Root() const { return m_root; }
    int Begins() const { return m_begins; }
    int Ends() const { return m_ends; }

    /// The tree as text: name=value, children in braces.
    std::string Dump() const { return Dump(m_root); }

    bool ObjectBegin(std::string_view name) override
    {
        Element* current = m_path.back();
        if (IsStoring()) {
            current->children.push_back(std::make_unique<Element>());
            current->children.back()->name = name;
            m_path.push_back(current->children.back().get());
            ++m_begins;
            return true;
        }
        for (const auto& child : current->children) {
            if (!child->visited && child->name == name) {
                child->visited = true;
                m_path.push_back(child.get());
                ++m_begins;
                return true;
            }
        }
        return false;
    }
    void ObjectEnd() override
    {
        ++m_ends;
        if (m_path.size() > 1)
            m_path.pop_back();
    }
    int GetCurrentChildrenCount() override { return static_cast<int>(m_path.back()->children.size()); }

    void Write(int value) override { m_path.back()->value = value; }
    void Write(double value) override { m_path.back()->value = value; }
    void Write(const std::string& value) override { m_path.back()->value = value; }
    bool Read(int& value) override { return Take(value); }
    bool Read(double& value) override { return Take(value); }
    bool Read(std::string& value) override { return Take(value); }

private:
    template <typename T> bool Take(T& value)
    {
        if (const T* held = std::get_if<T>(&m_path.back()->value)) {
            value = *held;
            return true;
        }
        return false;
    }

    static void Copy(const Element& from, Element& to)
    {
        to.name = from.name;
        to.value = from.value;
        for (const auto& child : from.children) {
            to.children.push_back(std::make_unique<Element>());
            Copy(*child, *to.children.back());
        }
    }

    static std::string Dump(const Element& element)
    {
        std::string text;
        for (const auto& child : element.children) {
            text += child->name;
            if (const int* i = std::get_if<int>(&child->value))
                text += "=" + std::to_string(*i);
            else if (const double* d = std::get_if<double>(&child->value))
                text += "=" + std::to_string(*d);
            else if (const std::string* s = std::get_if<std::string>(&child->value))
                text += "='" + *s + "'";
            if (!child->children.empty())
                text += "{" + Dump(*child) + "}";
            text += " ";
        }
        return text;
    }

    Element m_root;
    std::vector<Element*> m_path;
    int m_begins = 0;
    int m_ends = 0;
};

} // namespace corvantia::testing
