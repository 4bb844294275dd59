/*
 * Finds the first page with contents in a PDF held in memory and hands those contents to
 * PlayContents. Read locates the last startxref, ReadXref and ReadTrailer follow the
 * cross-reference sections from newest to oldest into m_table, and WalkPages then descends from
 * the Root. Objects are parsed on demand: Lookup and GetElement resolve references through
 * LoadObject, whose Parse call stores the result in the table on meeting "n g obj". The object
 * pointers passed around are borrowed from m_objects. m_file is a view of the caller's bytes that
 * Read sets and clears, so parsing has to happen while Read runs.
 */
#include "artwork/vector/PdfReader.h"

#include "archive/compression/CompressData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// "startxref" is looked for in this many bytes at the end of the file.
constexpr std::size_t kTrailerWindow = 100;
// Ten digits of offset, a space, five digits of generation, a space, the letter n or f and a
// two-byte line end.
constexpr std::size_t kXrefEntryBytes = 20;
/// A table sized by its highest object number, for a trailer without a usable size, holds at most this many.
constexpr int kLargestGuessedTable = 9999;
/// Objects nest at most this deep, and page trees, reference chains and cross-reference sections as far.
constexpr int kDeepestNesting = 64;
constexpr int kMostSections = 64;
/// What the streams of one document inflate to, at most.
constexpr std::size_t kLargestInflated = 64u << 20;
// PDF space has 72 points to the inch, so an inch becomes 254 design units and one unit is a tenth
// of a millimetre.
constexpr double kPointsToDesign = 254.0 / 72.0;

bool IsSpace(std::uint8_t c)
{
    // PDF counts the null byte as white space but not the vertical tab, so std::isspace would not
    // do here.
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

bool IsDelimiter(std::uint8_t c)
{
    // These end a name without any space between, so "/Type/Page" reads as two names.
    switch (c) {
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

int HexValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::uint8_t> DecodeAsciiHex(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    // The first digit of a pair waits here, -1 meaning that none does.
    int high = -1;
    for (const std::uint8_t c : data) {
        if (c == '>')
            break;
        const int v = HexValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // An odd last digit counts as if a zero followed: "7>" gives the byte 0x70.
    if (high >= 0)
        out.push_back(static_cast<std::uint8_t>(high * 16));
    return out;
}

std::vector<std::uint8_t> DecodeAscii85(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    std::uint32_t group[5];
    int count = 0;
    // Turns n base-85 digits into n - 1 bytes. Missing digits count as 84, the highest, because
    // zeros would round the last byte down: digits 14 and 66 padded with 84 give 46 in the top
    // byte, padded with zeros 45.
    const auto flush = [&](int n) {
        // Five digits can exceed 32 bits, as 85 to the fifth power is more than 2 to the 32nd, so
        // the sum needs the wider type.
        std::uint64_t value = 0;
        for (int i = 0; i < 5; ++i)
            value = value * 85 + (i < n ? group[i] : 84);
        for (int i = 0; i < n - 1; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
    };
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t c = data[i];
        if (c == '~')
            break;
        if (IsSpace(c))
            continue;
        // A z between groups is short for four zero bytes. Inside a group it fails the range test
        // below and is skipped.
        if (c == 'z' && count == 0) {
            out.insert(out.end(), 4, 0);
            continue;
        }
        if (c < '!' || c > 'u')
            continue;
        group[count++] = c - '!';
        if (count == 5) {
            flush(5);
            count = 0;
        }
    }
    // Two to four digits left over give one to three bytes; a single one cannot fill a byte and is
    // dropped.
    if (count > 1)
        flush(count);
    return out;
}

std::vector<std::uint8_t> DecodeRunLength(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::uint8_t length = data[i++];
        if (length == 128)
            break;
        // A length below 128 copies the next length + 1 bytes, cut short at the end of the data;
        // one above 128 repeats the next byte 257 - length times. So 2 copies three bytes and 254
        // repeats one byte three times.
        if (length < 128) {
            const std::size_t n = std::min<std::size_t>(length + 1u, data.size() - i);
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                data.begin() + static_cast<std::ptrdiff_t>(i + n));
            i += n;
        } else if (i < data.size()) {
            out.insert(out.end(), 257u - length, data[i++]);
        }
    }
    return out;
}

} // namespace

CPdfReader::CPdfReader(EmfWriter* drawing) : m_drawing(drawing)
{
}

CPdfReader::~CPdfReader() = default;

CPdfObj* CPdfReader::NewObject(int type)
{
    // Each object has its own allocation, so pointers to it stay valid while the vector grows and
    // until m_objects lets it go.
    m_objects.push_back(std::make_unique<CPdfObj>());
    m_objects.back()->type = type;
    return m_objects.back().get();
}

bool CPdfReader::At(std::size_t position, std::string_view text) const
{
    // The position is tested first, so the subtraction cannot wrap. Only the given bytes are
    // compared, whatever follows them.
    return position <= m_file.size() && m_file.size() - position >= text.size()
        && std::equal(text.begin(), text.end(), m_file.begin() + static_cast<std::ptrdiff_t>(position));
}

std::size_t CPdfReader::SkipSpace(std::size_t position) const
{
    while (position < m_file.size()) {
        if (IsSpace(m_file[position])) {
            ++position;
        } else if (m_file[position] == '%') {
            // A comment runs up to its line end, which the next round skips as white space. The
            // result may be the file size, so callers test it before reading a byte.
            while (position < m_file.size() && m_file[position] != '\n' && m_file[position] != '\r')
                ++position;
        } else {
            break;
        }
    }
    return position;
}

CPdfObj* CPdfReader::ParseObject(std::size_t position, std::size_t& consumed)
{
    return Parse(position, consumed, 0);
}

CPdfObj* CPdfReader::Parse(std::size_t start, std::size_t& consumed, int depth)
{
    // Counted from start, skipped white space included, so a caller just adds it to its position.
    // It stays zero whenever nothing is returned.
    consumed = 0;
    if (depth > kDeepestNesting)
        return nullptr;
    std::size_t position = SkipSpace(start);
    if (position >= m_file.size())
        return nullptr;
    CPdfObj* object = nullptr;
    const std::uint8_t c = m_file[position];
    // This has to come before the test for a single '<', which would take a dictionary for a hex
    // string.
    if (At(position, "<<"))
        object = ParseDictionary(start, position, depth);
    else if (c == '[')
        object = ParseArray(position, depth);
    else if (c == '(')
        object = ParseLiteralString(position);
    else if (c == '<')
        object = ParseHexString(position);
    else if (c == '/')
        object = ParseName(position);
    else if (At(position, "true") || At(position, "false")) {
        object = NewObject(CPdfObj::Boolean);
        object->integer = c == 't' ? 1 : 0;
        position += c == 't' ? 4 : 5;
    } else if (At(position, "null")) {
        object = NewObject(CPdfObj::Null);
        position += 4;
    } else if (c == '+' || c == '-' || IsDigit(c))
        object = ParseNumberOrReference(position, depth);
    if (object)
        consumed = position - start;
    return object;
}

CPdfObj* CPdfReader::ParseDictionary(std::size_t, std::size_t& position, int depth)
{
    CPdfObj* dictionary = NewObject(CPdfObj::Dictionary);
    position += 2;
    while (true) {
        position = SkipSpace(position);
        // A dictionary is given up as a whole when the file ends before ">>", a key is no name or
        // a value cannot be read.
        if (position >= m_file.size())
            return nullptr;
        if (At(position, ">>")) {
            position += 2;
            break;
        }
        std::size_t used = 0;
        CPdfObj* key = Parse(position, used, depth + 1);
        if (!key || key->type != CPdfObj::Name)
            return nullptr;
        position += used;
        CPdfObj* value = Parse(position, used, depth + 1);
        if (!value)
            return nullptr;
        position += used;
        // When a key occurs twice, the later value replaces the earlier one.
        dictionary->entries[key->text] = value;
    }
    // A dictionary followed by "stream" turns into a stream object in place, so the stream's keys
    // stay in the same entries.
    const std::size_t after = SkipSpace(position);
    if (At(after, "stream")) {
        position = after + 6;
        ReadStreamData(*dictionary, position);
    }
    return dictionary;
}

void CPdfReader::ReadStreamData(CPdfObj& dictionary, std::size_t& position)
{
    // Only CR LF or a single LF belongs to the keyword. A lone CR is left as the first byte of the
    // data.
    if (At(position, "\r\n"))
        position += 2;
    else if (At(position, "\n"))
        position += 1;
    // The length may be a reference, in which case another object is loaded from elsewhere in the
    // file before this one is finished.
    const CPdfObj* length = Lookup(&dictionary, "Length");
    // Without a positive length that fits in the rest of the file the object stays a plain
    // dictionary without data.
    if (!length || length->type != CPdfObj::Integer || length->integer <= 0
        || static_cast<std::uint64_t>(length->integer) > m_file.size() - position)
        return;
    const auto size = static_cast<std::size_t>(length->integer);
    dictionary.type = CPdfObj::Stream;
    // The raw bytes are copied first and then decoded in place, so data holds the decoded form
    // after the filters have run.
    dictionary.data.assign(m_file.begin() + static_cast<std::ptrdiff_t>(position),
        m_file.begin() + static_cast<std::ptrdiff_t>(position + size));
    position += size;
    ApplyFilter(dictionary, Lookup(&dictionary, "Filter"));
    const std::size_t after = SkipSpace(position);
    if (At(after, "endstream"))
        position = after + 9;
}

CPdfObj* CPdfReader::ParseArray(std::size_t& position, int depth)
{
    CPdfObj* array = NewObject(CPdfObj::Array);
    ++position;
    while (true) {
        position = SkipSpace(position);
        // An array cut off by the end of the file keeps the elements read so far, unlike a
        // dictionary.
        if (position >= m_file.size())
            break;
        if (m_file[position] == ']') {
            ++position;
            break;
        }
        std::size_t used = 0;
        CPdfObj* element = Parse(position, used, depth + 1);
        // An element that cannot be read ends the array where it stands.
        if (!element || used == 0)
            break;
        array->elements.push_back(element);
        position += used;
    }
    return array;
}

CPdfObj* CPdfReader::ParseLiteralString(std::size_t& position)
{
    CPdfObj* string = NewObject(CPdfObj::String);
    // Counts open parentheses. Balanced inner ones belong to the text and just the outer pair is
    // dropped: "(a(b)c)" gives "a(b)c".
    int depth = 1;
    ++position;
    while (position < m_file.size()) {
        const std::uint8_t c = m_file[position++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                break;
        } else if (c == '\\' && position < m_file.size()) {
            const std::uint8_t next = m_file[position++];
            switch (next) {
            case '(':
            case ')':
            case '\\':
                string->text.push_back(static_cast<char>(next));
                continue;
            case 'n':
                string->text.push_back('\n');
                continue;
            case 'r':
                string->text.push_back('\r');
                continue;
            case 't':
                string->text.push_back('\t');
                continue;
            // A backslash before a line end joins the two lines, so nothing is added, and CR LF
            // counts as one line end.
            case '\r':
                if (position < m_file.size() && m_file[position] == '\n')
                    ++position;
                continue;
            case '\n':
                continue;
            default:
                break;
            }
            // Three octal digits name one byte: \101 is 1 * 64 + 0 * 8 + 1 = 65, the letter A. The
            // mask keeps the low eight bits, so \777, which is 511, gives 255.
            if (next >= '0' && next <= '7' && position + 1 < m_file.size() && m_file[position] >= '0'
                && m_file[position] <= '7' && m_file[position + 1] >= '0' && m_file[position + 1] <= '7') {
                const int value = (next - '0') * 64 + (m_file[position] - '0') * 8 + (m_file[position + 1] - '0');
                string->text.push_back(static_cast<char>(value & 0xff));
                position += 2;
            }
            continue;
        }
        string->text.push_back(static_cast<char>(c));
    }
    return string;
}

CPdfObj* CPdfReader::ParseHexString(std::size_t& position)
{
    // The bytes go into data, whereas a literal string fills text, so code that reads a String has
    // to consider both.
    CPdfObj* string = NewObject(CPdfObj::String);
    ++position;
    int high = -1;
    while (position < m_file.size()) {
        const std::uint8_t c = m_file[position++];
        if (c == '>')
            return string;
        if (IsSpace(c))
            continue;
        const int v = HexValue(c);
        // One byte that is neither a digit nor white space makes the whole string unreadable,
        // where DecodeAsciiHex skips such bytes.
        if (v < 0)
            return nullptr;
        if (high < 0) {
            high = v;
        } else {
            string->data.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return string;
}

CPdfObj* CPdfReader::ParseName(std::size_t& position)
{
    CPdfObj* name = NewObject(CPdfObj::Name);
    ++position;
    while (position < m_file.size() && !IsSpace(m_file[position]) && !IsDelimiter(m_file[position])) {
        const std::uint8_t c = m_file[position++];
        // '#' and two hex digits stand for one byte: "A#42" gives "AB", as 4 * 16 + 2 = 66. A '#'
        // without two such digits is kept as it is.
        if (c == '#' && position + 1 < m_file.size() && HexValue(m_file[position]) >= 0
            && HexValue(m_file[position + 1]) >= 0) {
            name->text.push_back(static_cast<char>(HexValue(m_file[position]) * 16 + HexValue(m_file[position + 1])));
            position += 2;
            continue;
        }
        name->text.push_back(static_cast<char>(c));
    }
    return name;
}

CPdfObj* CPdfReader::ParseNumberOrReference(std::size_t& position, int depth)
{
    const std::size_t start = position;
    if (m_file[position] == '+' || m_file[position] == '-')
        ++position;
    bool point = false;
    // At most one point is taken, so a second one ends the number.
    while (position < m_file.size() && (IsDigit(m_file[position]) || (m_file[position] == '.' && !point))) {
        point = point || m_file[position] == '.';
        ++position;
    }
    const std::string text(
        m_file.begin() + static_cast<std::ptrdiff_t>(start), m_file.begin() + static_cast<std::ptrdiff_t>(position));
    if (point) {
        CPdfObj* real = NewObject(CPdfObj::Real);
        char* end = nullptr;
        real->real = std::strtod(text.c_str(), &end);
        // Several hundred digits overflow to infinity. Zero is stored instead, so that no infinite
        // value gets into later arithmetic.
        if (!std::isfinite(real->real))
            real->real = 0.0;
        return real;
    }
    const bool digits = text.find_first_of("0123456789") != std::string::npos;
    long long value = 0;
    // Adding digits stops once the value reaches the int limit, which keeps the long long from
    // overflowing. 99999999999 stops at 9999999999 and is then cut to 2147483647.
    for (const char c : text)
        if (IsDigit(static_cast<std::uint8_t>(c)) && value < std::numeric_limits<int>::max())
            value = value * 10 + (c - '0');
    value = std::min<long long>(value, std::numeric_limits<int>::max());
    if (!text.empty() && text.front() == '-')
        value = -value;
    // A sign without any digit is no number.
    if (!digits)
        return nullptr;

    // "n g R" and "n g obj": one white-space byte each between the parts.
    std::size_t p = position;
    if (value >= 1 && p + 1 < m_file.size() && IsSpace(m_file[p]) && IsDigit(m_file[p + 1])) {
        ++p;
        long long generation = 0;
        while (p < m_file.size() && IsDigit(m_file[p]) && generation < std::numeric_limits<int>::max())
            generation = generation * 10 + (m_file[p++] - '0');
        while (p < m_file.size() && IsDigit(m_file[p]))
            ++p;
        if (p < m_file.size() && IsSpace(m_file[p])) {
            const int number = static_cast<int>(value);
            const int gen = static_cast<int>(generation);
            if (At(p + 1, "R")) {
                position = p + 2;
                // An object already loaded is returned itself in place of a reference. Entries can
                // therefore hold either form, objects can be shared and loops are possible, which
                // is why tree walks need their own guard.
                if (number < static_cast<int>(m_table.size()) && m_table[static_cast<std::size_t>(number)].loaded
                    && m_table[static_cast<std::size_t>(number)].generation == gen)
                    return m_table[static_cast<std::size_t>(number)].loaded;
                CPdfObj* reference = NewObject(CPdfObj::Reference);
                reference->number = number;
                reference->generation = gen;
                return reference;
            }
            // LoadObject depends on this branch to fill its entry. Four bytes are skipped, the
            // space and "obj", and a closing "endobj" is optional.
            if (At(p + 1, "obj")) {
                std::size_t used = 0;
                CPdfObj* object = Parse(p + 4, used, depth + 1);
                if (!object)
                    return nullptr;
                position = p + 4 + used;
                const std::size_t after = SkipSpace(position);
                if (At(after, "endobj"))
                    position = after + 6;
                if (number < static_cast<int>(m_table.size())) {
                    RefEntry& entry = m_table[static_cast<std::size_t>(number)];
                    // The number and generation written in the file must agree with the table, so
                    // an offset that leads to another object does not fill the wrong entry.
                    if (entry.number == number && entry.generation == gen)
                        entry.loaded = object;
                }
                return object;
            }
        }
    }
    CPdfObj* integer = NewObject(CPdfObj::Integer);
    integer->integer = value;
    return integer;
}

CPdfObj* CPdfReader::LoadObject(int number, int generation)
{
    if (number < 0 || number >= static_cast<int>(m_table.size()))
        return nullptr;
    RefEntry& entry = m_table[static_cast<std::size_t>(number)];
    if (entry.number != number || entry.generation != generation || entry.free || entry.offset >= m_file.size())
        return nullptr;
    // While an entry is loading this returns null. The depth test limits loads started from within
    // loads, since each calls Parse with a nesting depth of zero again. A load refused here is not
    // marked as failed.
    if (entry.loaded || entry.loading || m_loadDepth > kDeepestNesting)
        return entry.loaded;
    // An object whose parts refer back to it, such as a stream whose length is itself, resolves to nothing.
    entry.loading = true;
    ++m_loadDepth;
    std::size_t used = 0;
    // The result is taken from the table entry and not from this call, because only an object with
    // matching numbers gets there.
    Parse(static_cast<std::size_t>(entry.offset), used, 0);
    --m_loadDepth;
    entry.loading = false;
    // No object has the number -1, so later requests fail at the first tests and the same bytes
    // are not parsed again.
    if (!entry.loaded)
        entry.number = -1;
    return entry.loaded;
}

CPdfObj* CPdfReader::Resolve(CPdfObj* object)
{
    // A reference to a reference is followed, a chain that loops ending in nothing.
    for (int step = 0; object && object->type == CPdfObj::Reference; ++step) {
        if (step > kDeepestNesting)
            return nullptr;
        object = LoadObject(object->number, object->generation);
    }
    return object;
}

CPdfObj* CPdfReader::Lookup(const CPdfObj* dictionary, std::string_view key)
{
    // A missing dictionary gives null just like a missing key, so lookups can be chained and only
    // the last result tested.
    if (!dictionary)
        return nullptr;
    const auto found = dictionary->entries.find(key);
    return found == dictionary->entries.end() ? nullptr : Resolve(found->second);
}

CPdfObj* CPdfReader::GetElement(const CPdfObj* array, std::size_t index)
{
    if (!array || index >= array->elements.size())
        return nullptr;
    return Resolve(array->elements[index]);
}

bool CPdfReader::Decode(const std::string& name, std::vector<std::uint8_t>& data)
{
    const std::string filter = Lower(name);
    if (filter == "asciihexdecode") {
        data = DecodeAsciiHex(data);
    } else if (filter == "ascii85decode") {
        data = DecodeAscii85(data);
    } else if (filter == "flatedecode") {
        std::vector<std::uint8_t> inflated
            = CDecompressData::Decompress2(data.data(), data.size(), kLargestInflated - m_inflated);
        m_inflated += inflated.size();
        data = std::move(inflated);
    } else if (filter == "runlengthdecode") {
        // These known filters are not decoded here, and false stops the chain. A name not listed
        // at all leaves the data as it is and counts as done.
        data = DecodeRunLength(data);
    } else if (filter == "lzwdecode" || filter == "ccittfaxdecode" || filter == "jbig2decode" || filter == "dctdecode"
        || filter == "jpxdecode" || filter == "crypt") {
        return false;
    }
    return true;
}

bool CPdfReader::ApplyFilter(CPdfObj& stream, const CPdfObj* filter)
{
    if (!filter)
        return true;
    if (filter->type == CPdfObj::Name)
        return Decode(filter->text, stream.data);
    if (filter->type != CPdfObj::Array)
        return true;
    // Filters run in array order, each on the output of the one before: ASCII85Decode then
    // FlateDecode first turns text into bytes and then inflates them. Elements that are not names
    // are passed over.
    for (std::size_t i = 0; i < filter->elements.size(); ++i) {
        const CPdfObj* name = GetElement(filter, i);
        if (name && name->type == CPdfObj::Name && !Decode(name->text, stream.data))
            return false;
    }
    return true;
}

bool CPdfReader::ReadXrefSection(std::uint64_t offset, std::vector<RefEntry>& collected, std::size_t& end)
{
    if (offset >= m_file.size())
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(m_file.data()), m_file.size());
    // The keyword is searched for from the offset onwards, so an offset that falls somewhat before
    // it still works.
    const std::size_t xref = bytes.find("xref", static_cast<std::size_t>(offset));
    if (xref == std::string_view::npos)
        return false;
    std::size_t p = xref + 4;
    while (true) {
        while (p < m_file.size() && IsSpace(m_file[p]))
            ++p;
        // Each subsection starts with its first object number and its count. Anything but a digit,
        // normally "trailer", ends the section.
        if (p >= m_file.size() || !IsDigit(m_file[p]))
            break;
        long long first = 0, count = 0;
        while (p < m_file.size() && IsDigit(m_file[p]) && first < std::numeric_limits<int>::max())
            first = first * 10 + (m_file[p++] - '0');
        while (p < m_file.size() && IsSpace(m_file[p]))
            ++p;
        while (p < m_file.size() && IsDigit(m_file[p]) && count < std::numeric_limits<int>::max())
            count = count * 10 + (m_file[p++] - '0');
        // The line end after the counts, then the entries of exactly twenty bytes.
        while (p < m_file.size() && (m_file[p] == ' ' || m_file[p] == '\r' || m_file[p] == '\n'))
            ++p;
        bool ended = false;
        for (long long i = 0; i < count; ++i) {
            // Byte 11 is the first digit of the generation, so this also notices entries that are
            // out of step. What was collected until then is kept.
            if (m_file.size() - p < kXrefEntryBytes || !IsDigit(m_file[p + 11])) {
                ended = true;
                break;
            }
            RefEntry entry;
            std::uint64_t entryOffset = 0;
            for (std::size_t k = 0; k < 10; ++k)
                if (IsDigit(m_file[p + k]))
                    entryOffset = entryOffset * 10 + (m_file[p + k] - '0');
            int generation = 0;
            for (std::size_t k = 11; k < 16; ++k)
                if (IsDigit(m_file[p + k]))
                    generation = generation * 10 + (m_file[p + k] - '0');
            // Entries carry no number of their own: a subsection "3 2" describes objects 3 and 4.
            const long long number = first + i;
            if (number > std::numeric_limits<int>::max())
                break;
            entry.number = static_cast<int>(number);
            entry.generation = generation;
            entry.offset = entryOffset;
            entry.free = m_file[p + 17] == 'f';
            collected.push_back(entry);
            p += kXrefEntryBytes;
        }
        if (ended)
            break;
    }
    end = p;
    return true;
}

void CPdfReader::ReadTrailer(std::size_t from, std::vector<RefEntry>& collected, int highest)
{
    const std::string_view bytes(reinterpret_cast<const char*>(m_file.data()), m_file.size());
    const std::size_t trailer = bytes.find("trailer", from);
    CPdfObj* dictionary = nullptr;
    if (trailer != std::string_view::npos) {
        std::size_t used = 0;
        dictionary = ParseObject(trailer + 7, used);
        if (dictionary && dictionary->type != CPdfObj::Dictionary)
            dictionary = nullptr;
    }
    // Sections come newest first, so the first usable Root is the current one and older trailers
    // do not replace it.
    if (dictionary && !m_root) {
        const auto root = dictionary->entries.find("Root");
        if (root != dictionary->entries.end() && root->second->type == CPdfObj::Reference && root->second->number > 0)
            m_root = root->second;
    }
    // The table is sized once, and entries of older sections beyond that size are dropped below.
    // It is still empty here, so a Size given as a reference cannot be resolved and the guess
    // applies: a highest number of 12 makes 13 slots, as numbering starts at zero.
    if (m_tableSize < 0) {
        const CPdfObj* size = dictionary ? Lookup(dictionary, "Size") : nullptr;
        // A size beyond what the file could hold is no size: every object takes a byte at least.
        if (size && size->type == CPdfObj::Integer && size->integer > 0
            && static_cast<std::uint64_t>(size->integer) <= m_file.size())
            m_tableSize = static_cast<int>(size->integer);
        else if (highest >= 1 && highest <= kLargestGuessedTable)
            m_tableSize = highest + 1;
        if (m_tableSize > 0)
            m_table.resize(static_cast<std::size_t>(m_tableSize));
    }
    for (const RefEntry& entry : collected) {
        if (entry.number < 0 || entry.number >= static_cast<int>(m_table.size()))
            continue;
        RefEntry& slot = m_table[static_cast<std::size_t>(entry.number)];
        // Sections read earlier are newer: they keep their entries.
        if (slot.number == entry.number && (entry.number != 0 || slot.offset != 0 || slot.free))
            continue;
        slot = entry;
    }
    if (!dictionary)
        return;
    // Older sections are followed only after this one's entries are in place, because the first
    // entry stored for a number wins.
    const auto prev = dictionary->entries.find("Prev");
    if (prev != dictionary->entries.end() && prev->second->type == CPdfObj::Integer && prev->second->integer > 0)
        ReadXref(static_cast<std::uint64_t>(prev->second->integer));
}

void CPdfReader::ReadXref(std::uint64_t offset)
{
    // A chain of sections that comes back to one already read ends there.
    if (m_sectionsRead.size() >= kMostSections || !m_sectionsRead.insert(offset).second)
        return;
    // Entries are held back here because the size of the table is known only from the trailer that
    // follows them.
    std::vector<RefEntry> collected;
    std::size_t end = 0;
    if (!ReadXrefSection(offset, collected, end))
        return;
    int highest = 0;
    for (const RefEntry& entry : collected)
        highest = std::max(highest, entry.number);
    ReadTrailer(end, collected, highest);
}

int CPdfReader::WalkPages(CPdfObj* node, bool stopAfterFirst)
{
    return WalkPages(node, stopAfterFirst, 0);
}

int CPdfReader::WalkPages(CPdfObj* node, bool stopAfterFirst, int depth)
{
    // Every node is walked once: kids that lead back up the tree end there.
    if (!node || depth > kDeepestNesting || !m_pagesWalked.insert(node).second)
        return 0;
    const CPdfObj* type = Lookup(node, "Type");
    if (type && type->IsName("Pages")) {
        const CPdfObj* kids = Lookup(node, "Kids");
        if (!kids || kids->type != CPdfObj::Array)
            return 0;
        // Kids are tried in order until one reports a page played, so later pages are left alone.
        for (std::size_t i = 0; i < kids->elements.size(); ++i) {
            CPdfObj* kid = GetElement(kids, i);
            if (WalkPages(kid, true, depth + 1) == 1)
                return 1;
        }
        return 0;
    }
    if (!type || !type->IsName("Page"))
        return 0;
    CPdfObj* contents = Lookup(node, "Contents");
    const CPdfObj* userUnit = Lookup(node, "UserUnit");
    // UserUnit enlarges the point: with a value of 2 one step in the contents covers 508 / 72,
    // about 7.06, design units.
    const double unit = userUnit && userUnit->IsNumber() ? userUnit->Value() : 1.0;
    m_stack.clear();
    m_state.transformation = CAffineTransformation();
    m_state.transformation.Scale(unit * kPointsToDesign, unit * kPointsToDesign);
    // A page without contents counts as not found, and the search goes on with the next kid.
    if (!contents)
        return 0;
    PlayContents(contents);
    return 1;
}

int CPdfReader::Read(std::span<const std::uint8_t> file, CVectorConversion::PathList& output)
{
    m_file = file;
    const std::size_t window = std::min(kTrailerWindow, file.size());
    const std::string_view tail(reinterpret_cast<const char*>(file.data()) + file.size() - window, window);
    // The last occurrence is taken, as each update appended to a PDF ends with a startxref of its
    // own.
    const std::size_t found = tail.rfind("startxref");
    if (found == std::string_view::npos) {
        m_file = {};
        return 0;
    }
    // Turns the place in the window into one in the file, past the nine letters: in a file of 5000
    // bytes, 70 gives 5000 - 100 + 70 + 9 = 4979.
    std::size_t p = file.size() - window + found + 9;
    while (p < file.size() && IsSpace(file[p]))
        ++p;
    std::uint64_t offset = 0;
    // Stops as soon as the offset reaches the file size, and ReadXrefSection refuses such an
    // offset.
    while (p < file.size() && IsDigit(file[p]) && offset < file.size())
        offset = offset * 10 + (file[p++] - '0');
    ReadXref(offset);
    if (CPdfObj* root = Resolve(m_root))
        if (CPdfObj* pages = Lookup(root, "Pages"))
            WalkPages(pages, true);
    m_file = {};
    // Without a drawing the result is the paths in m_output, which are appended to what output
    // already holds. With a drawing, output is left untouched. Either way 1 means that a startxref
    // was found, not that something was drawn.
    if (!m_drawing) {
        CentreOutput();
        for (auto& path : m_output)
            output.push_back(std::move(path));
        m_output.clear();
    }
    return 1;
}

int ReadPdfArtwork(std::span<const std::uint8_t> file, EmfWriter* drawing, CVectorConversion::PathList& output)
{
    // Read does not reset the table or the set of sections read, so each file gets a reader of its
    // own.
    CPdfReader reader(drawing);
    return reader.Read(file, output);
}

} // namespace corvantia
