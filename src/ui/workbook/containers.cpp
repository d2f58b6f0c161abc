#include "ui/workbook/containers.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gsf/gsf.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace tavelmor {

namespace msg {
constexpr Message DosyaBozuk{14924};
constexpr Message IcerikHazirlanamadi{14925};
} // namespace msg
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
    throw EFileError(msg::DosyaBozuk);
}

void Check(bool written)
{
    if (!written)
        throw EFileError(msg::IcerikHazirlanamadi);
}

/// The most that compression makes of a byte: a part cannot unpack to more than so many times the package's bytes.
constexpr qint64 kLargestRatio = 1032;

/// Whether a part of the package, or all of its parts together, could unpack to that many bytes.
bool CouldHold(const QByteArray& package, qint64 size)
{
    return size <= kLargestRatio * package.size();
}

/// The part's data, or with `kept` null only whether it is whole. The size that the package's directory gives may be a
/// lie, up to 4 GB for a file of a few bytes, which the unpacker then fills with what it finds: a part larger than the
/// package could hold is damaged, and the others are read in steps, so that a damaged one ends at the first step that
/// its data cannot fill.
void ReadPart(const QByteArray& package, GsfInput* part, QByteArray* kept)
{
    constexpr gsf_off_t kStep = 1 << 20;
    if (!CouldHold(package, gsf_input_size(part)))
        RaiseDamaged();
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

using TakePart = std::function<void(const QByteArray& path, GsfInput* part)>;

void ReadFolder(GsfInfile* folder, const QByteArray& prefix, const QByteArray& only, const TakePart& take)
{
    for (int index = 0; index < gsf_infile_num_children(folder); ++index) {
        const QByteArray path = prefix + gsf_infile_name_by_index(folder, index);
        if (!only.isEmpty() && !only.startsWith(path))
            continue;
        const Held<GsfInput> child(gsf_infile_child_by_index(folder, index));
        if (!child)
            RaiseDamaged();
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            ReadFolder(GSF_INFILE(child.get()), path + '/', only, take);
            continue;
        }
        take(path, child.get());
    }
}

void ReadPackage(const QByteArray& package, const QByteArray& only, const TakePart& take)
{
    StartLibrary();
    const Held<GsfInput> memory(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(package.constData()), package.size(), false));
    const Held<GsfInfile> root(gsf_infile_zip_new(memory.get(), nullptr));
    if (!root)
        RaiseDamaged();
    // Readers differ in which of two parts of one name they take, the parser of workbooks the first: a package that
    // holds two is damaged. So is one whose parts together unpack to more than its bytes could hold, since the entries
    // of its directory give the same packed data many times over, to be unpacked as often. Each part is held to the
    // limit before it is added, also one that is not unpacked: a size near the largest number would carry the sum past
    // it, back below the limit.
    std::set<QByteArray> read;
    qint64 unpacked = 0;
    ReadFolder(root.get(), {}, only, [&](const QByteArray& path, GsfInput* part) {
        const qint64 size = gsf_input_size(part);
        if (!read.insert(path).second || !CouldHold(package, size) || !CouldHold(package, unpacked += size))
            RaiseDamaged();
        take(path, part);
    });
}

/// What the package's directory says of its parts.
struct Directory {
    /// The unpacked size of each part, folders left out.
    std::multimap<QByteArray, quint64> sizes;
    /// Whether it keeps a size or a place in the 64-bit records.
    bool large = false;
    /// Whether the older fields of its end place another directory than the 64-bit records do.
    bool twice = false;
};

/// The package's directory, its entries walked one after the other from where its end says it starts, as far as they
/// go, whatever the count at its end says. Some writers give every part, however small, its sizes and the directory
/// its place in the 64-bit records, the older fields saying only that they are there.
Directory ReadDirectory(const QByteArray& package)
{
    constexpr qsizetype kEndBytes = 22;
    constexpr qsizetype kEntryBytes = 46;
    constexpr qsizetype kLocatorBytes = 20;
    constexpr qsizetype kEnd64Bytes = 56;
    constexpr quint32 kIn64Bits = 0xFFFFFFFF;
    constexpr quint16 kSizes64 = 0x0001;
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(package.constData() + at); };
    const auto number = [&](qsizetype at) { return qFromLittleEndian<quint32>(package.constData() + at); };
    const auto large = [&](qsizetype at) { return qFromLittleEndian<quint64>(package.constData() + at); };
    Directory read;
    const qsizetype end = package.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || end + kEndBytes > package.size())
        return read;
    quint64 directory = number(end + 16);
    // The unpacker reads the directory that the 64-bit records just before the end place, whatever the end's older
    // fields say: where those give another place, the package holds two directories, which no writer makes.
    if (const qsizetype locator = end - kLocatorBytes;
        locator >= kEnd64Bytes && package.mid(locator, 4) == QByteArrayView("PK\x06\x07", 4)) {
        const quint64 end64 = large(locator + 8);
        if (end64 > quint64(locator - kEnd64Bytes) ||
            package.mid(qsizetype(end64), 4) != QByteArrayView("PK\x06\x06", 4))
            return read;
        const quint64 placed = large(qsizetype(end64) + 48);
        read.twice = directory != kIn64Bits && directory != placed;
        directory = placed;
        read.large = true;
    }
    for (qsizetype at = directory > quint64(end) ? end : qsizetype(directory);
         at + kEntryBytes <= end && package.mid(at, 4) == QByteArrayView("PK\x01\x02", 4);) {
        const qsizetype nameBytes = word(at + 28);
        const qsizetype extraBytes = word(at + 30);
        const QByteArray name = package.mid(at + kEntryBytes, nameBytes);
        quint64 size = number(at + 24);
        read.large = read.large || size == kIn64Bits || number(at + 20) == kIn64Bits || number(at + 42) == kIn64Bits;
        // The 64-bit record holds the unpacked size first, where the older field says that it is there.
        for (qsizetype field = at + kEntryBytes + nameBytes, fieldsEnd = std::min(field + extraBytes, end);
             size == kIn64Bits && field + 4 <= fieldsEnd; field += 4 + word(field + 2)) {
            if (word(field) == kSizes64 && word(field + 2) >= 8 && field + 12 <= fieldsEnd)
                size = large(field + 4);
        }
        if (!name.endsWith('/'))
            read.sizes.emplace(name, size);
        at += kEntryBytes + nameBytes + extraBytes + word(at + 32);
    }
    return read;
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

/// Spreadsheet programs refuse the 64-bit headers that the library would otherwise reserve.
GsfOutfile* OpenPackage(GsfOutput* sink)
{
    return GSF_OUTFILE(g_object_new(GSF_OUTFILE_ZIP_TYPE, "sink", sink, "zip64", 0, nullptr));
}

void CopyFolder(GsfInfile* from, GsfOutfile* to, const QByteArray& prefix, const QByteArray& edited,
                const std::function<QByteArray(QByteArray)>& edit)
{
    constexpr gsf_off_t kStep = 1 << 20;
    for (int index = 0; index < gsf_infile_num_children(from); ++index) {
        const char* name = gsf_infile_name_by_index(from, index);
        const QByteArray path = prefix + name;
        const Held<GsfInput> child(gsf_infile_child_by_index(from, index));
        if (!child)
            RaiseDamaged();
        const bool folder = GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0;
        const Held<GsfOutput> copy(gsf_outfile_new_child(to, name, folder));
        Check(bool(copy));
        if (folder) {
            CopyFolder(GSF_INFILE(child.get()), GSF_OUTFILE(copy.get()), path + '/', edited, edit);
        } else if (path == edited) {
            QByteArray bytes(qsizetype(gsf_input_size(child.get())), Qt::Uninitialized);
            if (!gsf_input_read(child.get(), bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
                RaiseDamaged();
            bytes = edit(bytes);
            Check(gsf_output_write(copy.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.constData())));
        } else {
            QByteArray step;
            for (gsf_off_t left = gsf_input_size(child.get()); left > 0;) {
                step.resize(qsizetype(std::min(left, kStep)));
                if (!gsf_input_read(child.get(), step.size(), reinterpret_cast<guint8*>(step.data())))
                    RaiseDamaged();
                Check(gsf_output_write(copy.get(), step.size(), reinterpret_cast<const guint8*>(step.constData())));
                left -= step.size();
            }
        }
        Check(gsf_output_close(copy.get()));
    }
}

} // namespace

PackageParts ReadPackage(const QByteArray& package, const QByteArray& only)
{
    PackageParts parts;
    ReadPackage(package, only, [&](const QByteArray& path, GsfInput* part) { ReadPart(package, part, &parts[path]); });
    return parts;
}

void TakeParts(const QByteArray& package, const std::function<bool(const QByteArray& path)>& wanted,
               const std::function<void(const QByteArray& path, const QByteArray& part)>& take)
{
    ReadPackage(package, {}, [&](const QByteArray& path, GsfInput* part) {
        if (!wanted(path))
            return;
        QByteArray bytes;
        ReadPart(package, part, &bytes);
        take(path, bytes);
    });
}

void CheckPackage(const QByteArray& package)
{
    std::map<QByteArray, gsf_off_t> read;
    ReadPackage(package, {}, [&](const QByteArray& path, GsfInput* part) {
        ReadPart(package, part, nullptr);
        read[path] = gsf_input_size(part);
    });
    // Another reader of the package may walk its directory otherwise, and find there a part that ours did not read, or
    // take the directory that the older fields place, as the parser does.
    const Directory directory = ReadDirectory(package);
    if (directory.twice)
        RaiseDamaged();
    for (const auto& [path, size] : directory.sizes) {
        if (const auto found = read.find(path); found == read.end() || found->second < 0 ||
                                                quint64(found->second) != size || !CouldHold(package, found->second))
            RaiseDamaged();
    }
}

bool BuiltPartsAreWhole(const QString& path)
{
    constexpr gsf_off_t kStep = 1 << 20;
    constexpr qsizetype kKept = 1024;
    StartLibrary();
    const Held<GsfInput> source(gsf_input_stdio_new(QFile::encodeName(path), nullptr));
    const Held<GsfInfile> package(source ? gsf_infile_zip_new(source.get(), nullptr) : nullptr);
    if (!package)
        return false;
    bool whole = true;
    ReadFolder(package.get(), {}, {}, [&](const QByteArray& name, GsfInput* part) {
        if (!whole || !(name.endsWith(".xml") || name.endsWith(".rels")))
            return;
        // The first bytes, which name the root element, and the last, which close it.
        QByteArray first;
        QByteArray last;
        QByteArray step;
        for (gsf_off_t left = gsf_input_size(part); left > 0; left -= step.size()) {
            step.resize(qsizetype(std::min(left, kStep)));
            if (!gsf_input_read(part, step.size(), reinterpret_cast<guint8*>(step.data()))) {
                whole = false;
                return;
            }
            if (first.size() < kKept)
                first += step.left(kKept - first.size());
            last = (last + step).right(kKept);
        }
        // The root is the first element after the declaration, comments and instructions.
        qsizetype at = first.indexOf('<');
        while (at >= 0 && at + 1 < first.size() && (first[at + 1] == '?' || first[at + 1] == '!'))
            at = first.indexOf('<', at + 1);
        qsizetype end = at;
        while (at >= 0 && end + 1 < first.size() && !QByteArrayView(" \t\r\n/>").contains(first[end + 1]))
            ++end;
        const QByteArray root = at >= 0 ? first.mid(at + 1, end - at) : QByteArray();
        // A root without content closes where it opens, as the part's last tag.
        const qsizetype opened = root.isEmpty() ? -1 : first.indexOf('>', at);
        const bool empty = opened > 0 && first[opened - 1] == '/' && gsf_input_size(part) <= kKept &&
                           first.mid(opened + 1).trimmed().isEmpty();
        whole = !root.isEmpty() && (empty || last.trimmed().endsWith("</" + root + ">"));
    });
    return whole;
}

bool KeepsLargeRecords(const QByteArray& package)
{
    return ReadDirectory(package).large;
}

QByteArray WritePackage(const PackageParts& parts)
{
    return Written(OpenPackage, parts);
}

void CopyPackage(const QString& from, const QString& to, const QByteArray& edited,
                 const std::function<QByteArray(QByteArray)>& edit)
{
    StartLibrary();
    const Held<GsfInput> source(gsf_input_stdio_new(QFile::encodeName(from), nullptr));
    const Held<GsfInfile> package(source ? gsf_infile_zip_new(source.get(), nullptr) : nullptr);
    if (!package)
        RaiseDamaged();
    GError* error = nullptr;
    const Held<GsfOutput> target(gsf_output_stdio_new(QFile::encodeName(to), &error));
    if (!target) {
        const QString reason = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        RaiseTemporaryFileFailure(QFileInfo(to).path(), reason);
    }
    const Held<GsfOutfile> copy(OpenPackage(target.get()));
    CopyFolder(package.get(), copy.get(), {}, edited, edit);
    // The package closes its file as it ends, which puts the file in its place.
    Check(gsf_output_close(GSF_OUTPUT(copy.get())) &&
          (gsf_output_is_closed(target.get()) || gsf_output_close(target.get())));
}

QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& stream)
{
    return Written(gsf_outfile_msole_new, {{streamName, stream}});
}

} // namespace tavelmor
