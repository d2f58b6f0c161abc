#include "ui/workbook/containers.h"

#include "platform/errors.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace tavelmor {
namespace {

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using Held = std::unique_ptr<T, Unref>;

void StartLibrary()
{
    static std::once_flag started;
    std::call_once(started, gsf_init);
}

[[noreturn]] void RaiseDamaged()
{
    throw EFileError("Dosya okunamadı: bozuk ya da beklenen türde değil.");
}

void Check(bool written)
{
    if (!written)
        throw EFileError("Dosyanın içeriği hazırlanamadı.");
}

/// The part's data, or with `kept` null only whether it is whole. The size that the package's directory gives may be a
/// lie, up to 4 GB for a file of a few bytes, so the part is read in steps and takes only the memory that its data
/// fill; a damaged part ends at the first step that its data cannot fill.
void ReadPart(GsfInput* part, QByteArray* kept)
{
    constexpr gsf_off_t kStep = 1 << 20;
    QByteArray scratch;
    QByteArray& bytes = kept ? *kept : scratch;
    for (gsf_off_t left = gsf_input_size(part); left > 0;) {
        const qsizetype step = qsizetype(std::min(left, kStep));
        const qsizetype at = kept ? bytes.size() : 0;
        bytes.resize(at + step);
        if (!gsf_input_read(part, step, reinterpret_cast<guint8*>(bytes.data() + at)))
            RaiseDamaged();
        left -= step;
    }
}

/// Fills `parts`, or with `parts` null only checks them.
void ReadFolder(GsfInfile* folder, const QByteArray& prefix, const QByteArray& only, PackageParts* parts)
{
    for (int index = 0; index < gsf_infile_num_children(folder); ++index) {
        const QByteArray path = prefix + gsf_infile_name_by_index(folder, index);
        if (!only.isEmpty() && !only.startsWith(path))
            continue;
        const Held<GsfInput> child(gsf_infile_child_by_index(folder, index));
        if (!child)
            RaiseDamaged();
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            ReadFolder(GSF_INFILE(child.get()), path + '/', only, parts);
            continue;
        }
        ReadPart(child.get(), parts ? &(*parts)[path] : nullptr);
    }
}

void ReadPackage(const QByteArray& package, const QByteArray& only, PackageParts* parts)
{
    StartLibrary();
    const Held<GsfInput> memory(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(package.constData()), package.size(), false));
    const Held<GsfInfile> root(gsf_infile_zip_new(memory.get(), nullptr));
    if (!root)
        RaiseDamaged();
    ReadFolder(root.get(), {}, only, parts);
}

void WriteFile(GsfOutfile* folder, const char* name, const QByteArray& bytes)
{
    const Held<GsfOutput> file(gsf_outfile_new_child(folder, name, false));
    Check(file && gsf_output_write(file.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.constData())) &&
          gsf_output_close(file.get()));
}

void WriteFolder(GsfOutfile* folder, const PackageParts& parts)
{
    std::map<QByteArray, PackageParts> subfolders;
    for (const auto& [path, bytes] : parts) {
        if (const qsizetype slash = path.indexOf('/'); slash >= 0)
            subfolders[path.left(slash)][path.mid(slash + 1)] = bytes;
        else
            WriteFile(folder, path, bytes);
    }
    for (const auto& [name, content] : subfolders) {
        const Held<GsfOutput> subfolder(gsf_outfile_new_child(folder, name, true));
        WriteFolder(GSF_OUTFILE(subfolder.get()), content);
        Check(gsf_output_close(subfolder.get()));
    }
}

QByteArray Written(GsfOutfile* (*open)(GsfOutput*), const PackageParts& parts)
{
    StartLibrary();
    const Held<GsfOutput> memory(gsf_output_memory_new());
    const Held<GsfOutfile> root(open(memory.get()));
    WriteFolder(root.get(), parts);
    Check(gsf_output_close(GSF_OUTPUT(root.get())));
    return {reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()))),
            gsf_output_size(memory.get())};
}

} // namespace

PackageParts ReadPackage(const QByteArray& package, const QByteArray& only)
{
    PackageParts parts;
    ReadPackage(package, only, &parts);
    return parts;
}

void CheckPackage(const QByteArray& package)
{
    ReadPackage(package, {}, nullptr);
}

QByteArray WritePackage(const PackageParts& parts)
{
    // Spreadsheet programs refuse the 64-bit headers that the library would otherwise reserve.
    const auto open = [](GsfOutput* sink) {
        return GSF_OUTFILE(g_object_new(GSF_OUTFILE_ZIP_TYPE, "sink", sink, "zip64", 0, nullptr));
    };
    return Written(open, parts);
}

QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& stream)
{
    return Written(gsf_outfile_msole_new, {{streamName, stream}});
}

} // namespace tavelmor
