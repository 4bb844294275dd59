#include "document/BatchConversion.h"
#include "document/DstPictureConversion.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

/// Reads the text lists that travel beside design files: a thread chart (the bytes before the first NUL), the
/// colour list of a condensed file that names threads of that chart (the bytes after it), and the whole input as
/// the thread numbers of a Tajima file's list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    std::istringstream chartLines(bytes.substr(0, split));
    const CThreadChild chart = CThreadChild::Read(chartLines, "chart");
    std::istringstream listLines(split == std::string::npos ? std::string() : bytes.substr(split + 1));
    COru4Doc document;
    document.InsertDesign(false);
    ApplyColorList(document, listLines, chart);
    std::istringstream numbers(bytes);
    ReadThreadNumbers(numbers);
    return 0;
}
