/*
 * Turns a map of named byte streams into an in-memory OLE2 compound file and back, using libgsf.
 * Both reading functions go through OpenRoot, which starts the library and opens the root storage
 * directly on the caller's bytes, so those bytes must stay put and unchanged until the root is
 * released. Just the root's direct children are looked at; nothing descends into a storage.
 * Failure shows in the return value alone: empty bytes from the writer, nullopt or false from the
 * readers.
 */
#include "nativefile/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace corvantia {

namespace {

// Drops one reference instead of deleting, because GObjects are reference counted and libgsf may
// hold further references to the same object.
struct GObjectUnref {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <class T> using GsfPtr = std::unique_ptr<T, GObjectUnref>;

// Runs gsf_init once per process, even when several threads arrive together. The writer calls this
// itself and the readers get it through OpenRoot, so it precedes their first libgsf call.
void InitialiseGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

/// The root storage of a compound file over the bytes, which must outlive it; null when they hold none.
GsfPtr<GsfInfile> OpenRoot(const std::vector<std::uint8_t>& bytes, GsfPtr<GsfInput>& input)
{
    InitialiseGsf();
    if (bytes.empty())
        return nullptr;
    // FALSE leaves the buffer in the caller's hands: libgsf reads from it but does not free it.
    input.reset(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!input)
        return nullptr;
    GError* error = nullptr;
    GsfPtr<GsfInfile> root(gsf_infile_msole_new(input.get(), &error));
    // The message is dropped because callers test only for a null root; the guard is there because
    // g_error_free expects a real error.
    if (error)
        g_error_free(error);
    return root;
}

} // namespace

std::vector<std::uint8_t> WriteCompoundFile(const CompoundStreams& streams)
{
    InitialiseGsf();
    GsfPtr<GsfOutput> memory(gsf_output_memory_new());
    std::vector<std::uint8_t> bytes;
    {
        // The inner scope releases the root before the memory sink is read. Closing matters too:
        // each stream is closed before the next one is made, and closing the root writes out the
        // directory and allocation tables.
        GsfPtr<GsfOutfile> root(gsf_outfile_msole_new(memory.get()));
        if (!root)
            return bytes;
        for (const auto& [name, data] : streams) {
            GsfPtr<GsfOutput> stream(gsf_outfile_new_child(root.get(), name.c_str(), FALSE));
            if (!stream)
                return bytes;
            gsf_output_write(stream.get(), data.size(), data.data());
            gsf_output_close(stream.get());
        }
        gsf_output_close(GSF_OUTPUT(root.get()));
    }
    const auto* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const auto size = static_cast<std::size_t>(gsf_output_size(memory.get()));
    // The pointer belongs to the memory sink, so the bytes are copied out while the sink is still
    // alive.
    if (data)
        bytes.assign(data, data + size);
    return bytes;
}

std::optional<CompoundStreams> ReadCompoundFile(const std::vector<std::uint8_t>& bytes)
{
    // Declared before the root so that it is destroyed after it.
    GsfPtr<GsfInput> input;
    GsfPtr<GsfInfile> root = OpenRoot(bytes, input);
    if (!root)
        return std::nullopt;
    CompoundStreams streams;
    const int count = gsf_infile_num_children(root.get());
    for (int i = 0; i < count; ++i) {
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(root.get(), i));
        const char* name = gsf_infile_name_by_index(root.get(), i);
        // A child that cannot be opened or has no name is skipped, so the map can hold fewer
        // entries than the root has children.
        if (!child || !name)
            continue;
        const gsf_off_t size = gsf_input_size(child.get());
        // No stream can be larger than the file that holds it.
        if (size < 0 || static_cast<std::uint64_t>(size) > bytes.size())
            return std::nullopt;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
        // An empty stream skips the read and is kept as an empty vector; for the others a null
        // result means the read failed, which gives up the whole file instead of returning part of
        // it.
        if (size > 0 && !gsf_input_read(child.get(), static_cast<std::size_t>(size), data.data()))
            return std::nullopt;
        streams.emplace(name, std::move(data));
    }
    return streams;
}

// A root without children passes, while a child that cannot be opened counts as a failure, which
// is stricter than the skipping in ReadCompoundFile.
bool HoldsOnlyStreams(const std::vector<std::uint8_t>& bytes)
{
    GsfPtr<GsfInput> input;
    GsfPtr<GsfInfile> root = OpenRoot(bytes, input);
    if (!root)
        return false;
    const int count = gsf_infile_num_children(root.get());
    for (int i = 0; i < count; ++i) {
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(root.get(), i));
        // A storage answers with its number of children; a stream with -1.
        if (!child || (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0))
            return false;
    }
    return true;
}

} // namespace corvantia
