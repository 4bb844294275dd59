#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CAlphabetIdentifier;
class CAlphabetMap;
class CAlphabetOFA;
class CLetterSave;
class CTrueTypeParams;

/// Where lettering takes the outlines of its letters from. The program installs one over its alphabet map; a
/// program without one reads the alphabets of the user's and the shipped alphabet folders.
class ILetterSource {
public:
    virtual ~ILetterSource() = default;
    /// A copy of the letter as the alphabet stores it, drawn about its origin with the baseline at y = 0; null
    /// when the alphabet cannot be opened or has no such letter. A letter that a font makes is made under the
    /// TrueType parameters.
    virtual std::unique_ptr<CLetterSave> FetchLetter(
        const CAlphabetIdentifier& alphabet, char16_t code, const CTrueTypeParams& trueType)
        = 0;
    /// The height of the alphabet's capitals above the baseline, in the alphabet's own units; 0 when the alphabet
    /// cannot be opened or holds no letter with height.
    virtual double CapitalHeight(const CAlphabetIdentifier& alphabet) = 0;
    /// Whether the identifier names an alphabet that can be used.
    virtual bool CanUse(const CAlphabetIdentifier& alphabet) = 0;
    /// Stores the letter, drawn as `FetchLetter` gives it, into the alphabet under the code, so that it is
    /// fetched from then on; a font's letter goes into the TrueType-mapped alphabet of the font's name. False,
    /// with nothing stored, when the alphabet cannot take letters (the oldest form) or the file cannot be written.
    virtual bool StoreLetter(const CAlphabetIdentifier& alphabet, char16_t code, const CLetterSave& letter) = 0;
};

/// Alphabets of the newer forms opened through an alphabet map and kept open while the source lives; alphabets of
/// the oldest form come from the process's ALP alphabet map, which the caller fills.
class CAlphabetLetterSource : public ILetterSource {
public:
    /// The map stays the caller's and must outlive the source.
    explicit CAlphabetLetterSource(CAlphabetMap& map);
    ~CAlphabetLetterSource() override;

    std::unique_ptr<CLetterSave> FetchLetter(
        const CAlphabetIdentifier& alphabet, char16_t code, const CTrueTypeParams& trueType) override;
    double CapitalHeight(const CAlphabetIdentifier& alphabet) override;
    bool CanUse(const CAlphabetIdentifier& alphabet) override;
    bool StoreLetter(const CAlphabetIdentifier& alphabet, char16_t code, const CLetterSave& letter) override;
    /// Closes the open alphabets, so that changed files are read again.
    void Forget();

private:
    struct OpenAlphabet;
    OpenAlphabet* Open(const CAlphabetIdentifier& alphabet);
    double OldestCapitalHeight(const CAlphabetIdentifier& alphabet);

    CAlphabetMap& m_map;
    std::map<std::string, std::unique_ptr<OpenAlphabet>> m_open;
    std::map<std::string, double> m_oldestHeights;
};

/// An alphabet that lettering can be given: its name and its identifier type (2 stitched, 3 TrueType-mapped).
struct AlphabetChoice {
    std::string name;
    int type = 0;
    friend bool operator==(const AlphabetChoice&, const AlphabetChoice&) = default;
};

/// The alphabets of the user's alphabet folder and of those the program ships, stitched ones first, each group
/// sorted by name; a name in both folders is the user's.
std::vector<AlphabetChoice> ListAlphabets();
/// Forgets the alphabets the default source opened, so that changed alphabet files are read again.
void RefreshAlphabets();

/// The source lettering uses now: the one installed, else one over the alphabet folders of the current host.
ILetterSource& CurrentLetterSource();
/// Installs the program's source (null: the default again); the caller keeps it alive while it is installed.
void SetCurrentLetterSource(ILetterSource* source);
/// The source installed, or null while the default is in use.
ILetterSource* InstalledLetterSource();

/// Installs a source while it lives and puts the one before it back afterwards.
class ScopedLetterSource {
public:
    explicit ScopedLetterSource(ILetterSource& source) : m_previous(InstalledLetterSource())
    {
        SetCurrentLetterSource(&source);
    }
    ~ScopedLetterSource() { SetCurrentLetterSource(m_previous); }
    ScopedLetterSource(const ScopedLetterSource&) = delete;
    ScopedLetterSource& operator=(const ScopedLetterSource&) = delete;

private:
    ILetterSource* m_previous;
};

} // namespace corvantia
