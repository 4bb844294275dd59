#include "lettering/object/AlpLetters.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alp/AlpLetterReader.h"
#include "lettering/letters/LetterSave.h"
#include "objects/runs/Manual.h"
#include "platform/serial/TextCodec.h"

#include <cstdint>
#include <vector>

namespace corvantia {

namespace {

/// Case types of the folded-case mapping: the upper-case letter, or the plain lower-case one.
constexpr int kUpperCase = 1;
constexpr int kLowerCase = 3;
constexpr int kPlainCaseKind = 0;
/// The letters of an alphabet with companion sets are read from its main set.
constexpr int kMainSet = 0;

/// The wireframe mode in which a manual run takes the point as its next stitch.
constexpr int kAddPoint = 2;

CPoint2D PointOf(const DavRecord& record)
{
    const auto value = [](std::uint8_t high, std::uint8_t low) {
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low)));
    };
    return {value(record[1], record[2]), value(record[3], record[4])};
}

bool IsLowerCase(char16_t code)
{
    return code >= u'a' && code <= u'z';
}

} // namespace

char16_t OldestFormCharacter(std::uint8_t byte)
{
    const std::u16string character = Utf8ToUtf16Replacing(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
    return character.size() == 1 ? character[0] : static_cast<char16_t>(byte);
}

std::optional<std::uint8_t> OldestFormByte(char16_t character)
{
    const std::string bytes = Utf8ToCp1252(Utf16ToUtf8(std::u16string(1, character)));
    if (bytes.size() != 1)
        return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(bytes[0]);
    if (byte != '?' || character == u'?')
        return byte;
    // The code page leaves a few bytes unassigned; they stand for themselves.
    if (character > 0xFF || OldestFormCharacter(static_cast<std::uint8_t>(character)) != character)
        return std::nullopt;
    return static_cast<std::uint8_t>(character);
}

std::unique_ptr<CLetterSave> ReadAlpLetter(const std::string& alphabetName, char16_t code)
{
    CAlpLetterReader reader;
    std::string name = alphabetName;
    const std::optional<std::uint8_t> byte = OldestFormByte(code);
    if (!byte || !reader.Open(name))
        return nullptr;
    if (!reader.ReadLetter(*byte, kMainSet, IsLowerCase(code) ? kLowerCase : kUpperCase, kPlainCaseKind))
        return nullptr;
    // Every needle-up starts a run of its own; the points of a run are its stitches.
    auto letter = std::make_unique<CLetterSave>();
    CManual* run = nullptr;
    for (const DavRecord& record : reader.Records()) {
        if (record[0] == alp::FunctionByte) {
            if (record[1] == alp::NeedleUpFunction)
                run = nullptr;
            continue;
        }
        if (!run) {
            letter->GetObjects().push_back(std::make_unique<CManual>());
            run = static_cast<CManual*>(letter->GetObjects().back().get());
        }
        run->CalcWireframeAt(PointOf(record), kAddPoint);
    }
    // A run of one point stitches nothing.
    std::erase_if(letter->GetObjects(), [](const auto& object) { return object->GetOutlineCount(1) < 2; });
    if (letter->GetObjects().empty())
        return nullptr;
    return letter;
}

void FillAlpAlphabetsFrom(const std::filesystem::path& folder)
{
    FillAlpAlphabetMap(&folder, {});
}

} // namespace corvantia
