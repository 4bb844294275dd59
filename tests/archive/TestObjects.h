#pragma once

#include "archive/XArchive.h"
#include "archive/XObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// A persistent object holding one value of every kind the keyed archive exchanges.
class Leaf : public CXObject {
public:
    int i = 0;
    long l = 0;
    unsigned long ul = 0;
    short s = 0;
    unsigned short us = 0;
    char c = 0;
    unsigned char uc = 0;
    unsigned int ui = 0;
    float f = 0;
    double d = 0;
    std::string text;
    std::string label;
    std::vector<std::uint8_t> blob;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool Serialize(CXArchive& ar) override
    {
        ar.Attribute("Label", label);
        ar.Value("I", i);
        ar.Value("L", l);
        ar.Value("UL", ul);
        Exchange(ar, "S", s);
        Exchange(ar, "US", us);
        Exchange(ar, "C", c);
        Exchange(ar, "UC", uc);
        Exchange(ar, "UI", ui);
        Exchange(ar, "F", f);
        ar.Value("D", d);
        ar.Value("Text", text);
        ar.ValueBin("Blob", blob);
        return true;
    }
    bool Equals(const CXObject& other) const override
    {
        const auto* o = dynamic_cast<const Leaf*>(&other);
        return o && i == o->i && l == o->l && ul == o->ul && s == o->s && us == o->us && c == o->c && uc == o->uc
            && ui == o->ui && f == o->f && d == o->d && text == o->text && label == o->label && blob == o->blob;
    }
    static const CRuntimeClass classRecord;

private:
    template <class T> static void Exchange(CXArchive& ar, std::string_view key, T& value)
    {
        if (ar.ObjectBegin(key)) {
            ar.Exchange(value);
            ar.ObjectEnd();
        }
    }
};

/// A persistent object with children made by their element names, a list of names, and an object written through
/// two pointers, which archives that keep object identity store once.
class Branch : public CXObject {
public:
    std::string name;
    std::vector<std::unique_ptr<CXObject>> children;
    CStringArray notes;
    std::unique_ptr<CXObject> owned;
    CXObject* alias = nullptr;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;
    static const CRuntimeClass classRecord;
};

void RegisterTestClasses();

/// A tree with nested objects, attributes, blocks and every value type; with a shared object when asked.
std::unique_ptr<Branch> SampleTree(bool withShared);

} // namespace corvantia::testing
