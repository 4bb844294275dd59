#pragma once

#include "artwork/vector/VectorConversion.h"
#include "geometry/transform/AffineTransformation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class EmfWriter;

/// One object of a PDF document as the reader parses it.
struct CPdfObj {
    enum Type {
        Boolean = 1,
        Integer = 2,
        Real = 3,
        String = 4,
        Name = 5,
        Array = 6,
        Dictionary = 7,
        Null = 9,
        Reference = 10,
        Stream = 11,
    };
    int type = Null;
    /// A reference's object number and generation.
    int number = 0;
    int generation = 0;
    /// An integer's value, 1 or 0 for a boolean.
    long long integer = 0;
    double real = 0.0;
    /// A literal string's characters, or a name without its slash.
    std::string text;
    std::vector<CPdfObj*> elements;
    std::map<std::string, CPdfObj*, std::less<>> entries;
    /// A stream's data after its filters, or the bytes of a hexadecimal string.
    std::vector<std::uint8_t> data;

    bool IsNumber() const { return type == Integer || type == Real; }
    double Value() const { return type == Real ? real : static_cast<double>(integer); }
    bool IsName(std::string_view name) const { return type == Name && text == name; }
};

/// Reads the artwork of the first page of a PDF document that has contents: the file's cross-reference
/// sections and trailer, its objects as they are needed, their stream filters, the page tree, and the paths and
/// colours of the page's content streams. Paths become the paths of a list, in design units and centred on the
/// origin, or are drawn into a metafile (0.1 mm, y up).
class CPdfReader {
public:
    /// Draws into the metafile when one is given; it stays the caller's.
    explicit CPdfReader(EmfWriter* drawing = nullptr);
    ~CPdfReader();
    CPdfReader(const CPdfReader&) = delete;
    CPdfReader& operator=(const CPdfReader&) = delete;

    /// 1 when the file's last 100 bytes hold "startxref", else 0. The paths of the page join the list.
    int Read(std::span<const std::uint8_t> file, CVectorConversion::PathList& output);

    /// One object at the position, and the bytes it took; none when nothing can be parsed there.
    CPdfObj* ParseObject(std::size_t position, std::size_t& consumed);
    /// The object of that number, parsed on first use; none outside the table, for a free or mismatched entry,
    /// or an offset beyond the file.
    CPdfObj* LoadObject(int number, int generation);
    /// The value of a dictionary's key, a reference resolved; none when the key is absent.
    CPdfObj* Lookup(const CPdfObj* dictionary, std::string_view key);
    /// An element of an array, a reference resolved; none outside it.
    CPdfObj* GetElement(const CPdfObj* array, std::size_t index);
    /// Decodes a stream's data in place by a filter name or an array of them; false for a filter it cannot
    /// decode, whose data then stay as they are.
    bool ApplyFilter(CPdfObj& stream, const CPdfObj* filter);
    /// 1 when a page with contents was played below the node.
    int WalkPages(CPdfObj* node, bool stopAfterFirst);

    /// Plays the contents of a page: a stream, or an array of them that share one state.
    int PlayContents(CPdfObj* contents);
    /// 1 when the token is an operator the reader handles; the caller then empties the operands.
    int DoOperator(const std::string& token, std::vector<std::string>& operands);

private:
    struct RefEntry {
        int number = 0;
        int generation = 0;
        CPdfObj* loaded = nullptr;
        bool free = false;
        std::uint64_t offset = 0;
        bool loading = false;
    };
    struct GraphicState {
        std::uint32_t strokeColor = 0;
        std::uint32_t fillColor = 0;
        CAffineTransformation transformation;
        int strokeSpace = 0;
        int fillSpace = 0;
        double lineWidth = 1.0;
    };

    CPdfObj* NewObject(int type);
    CPdfObj* Parse(std::size_t position, std::size_t& consumed, int depth);
    CPdfObj* ParseDictionary(std::size_t start, std::size_t& position, int depth);
    CPdfObj* ParseArray(std::size_t& position, int depth);
    CPdfObj* ParseLiteralString(std::size_t& position);
    CPdfObj* ParseHexString(std::size_t& position);
    CPdfObj* ParseName(std::size_t& position);
    CPdfObj* ParseNumberOrReference(std::size_t& position, int depth);
    void ReadStreamData(CPdfObj& dictionary, std::size_t& position);
    std::size_t SkipSpace(std::size_t position) const;
    bool At(std::size_t position, std::string_view text) const;
    CPdfObj* Resolve(CPdfObj* object);
    void ReadXref(std::uint64_t offset);
    bool ReadXrefSection(std::uint64_t offset, std::vector<RefEntry>& collected, std::size_t& end);
    void ReadTrailer(std::size_t from, std::vector<RefEntry>& collected, int highest);
    bool Decode(const std::string& name, std::vector<std::uint8_t>& data);
    int WalkPages(CPdfObj* node, bool stopAfterFirst, int depth);

    void PlayStream(const std::vector<std::uint8_t>& data);
    bool PathOperator(const std::string& token, std::vector<std::string>& operands);
    bool PaintOperator(const std::string& token);
    bool StateOperator(const std::string& token, std::vector<std::string>& operands);
    void AddPathPoint(const CPoint2D& position, int kind, bool segment);
    void ClosePath();
    void ClearPath() { m_path.clear(); }
    void EmitPath(bool stroke, bool fill, bool evenOdd);
    void DrawPath(bool stroke, bool fill, bool evenOdd);
    double PaintedWidth() const;
    CPoint2D Place(const CPoint2D& point) const;
    void CentreOutput();

    std::span<const std::uint8_t> m_file;
    std::vector<RefEntry> m_table;
    int m_tableSize = -1;
    CPdfObj* m_root = nullptr;
    std::vector<std::unique_ptr<CPdfObj>> m_objects;
    std::set<std::uint64_t> m_sectionsRead;
    std::set<const CPdfObj*> m_pagesWalked;
    int m_loadDepth = 0;
    std::size_t m_inflated = 0;

    GraphicState m_state;
    std::vector<GraphicState> m_stack;
    CPoint2D m_current;
    bool m_subpathStart = true;
    std::vector<ContourPoint> m_path;
    int m_layer = 0;
    EmfWriter* m_drawing;
    CVectorConversion::PathList m_output;
};

/// Reads a PDF document's first page into the list, or draws it into the metafile when one is given.
int ReadPdfArtwork(std::span<const std::uint8_t> file, EmfWriter* drawing, CVectorConversion::PathList& output);

} // namespace corvantia
