/*
 * Turns a workbook into a file or a byte array and reads the ".vts" form back. One table ties each
 * kind to its extension, its description and its writer, so names, dialog filters and writing all
 * draw on the same entry. Writing to a path runs through WriteWhole, which puts the new file in
 * place only once it is complete and raises otherwise. The CSV and tabbed kinds walk the sheets
 * one after another; the other kinds hand the whole workbook to their writer.
 */
#include "ui/workbook/workbook_file.h"

#include "core/lib/text_helpers.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/formula.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace tavelmor {

namespace msg {
constexpr Message DosyaTuruTaninmiyor{14932};
} // namespace msg
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The mark goes out once, before the first sheet; the sheets then follow each other with nothing
// put between them here.
template <void (*WriteSheet)(const Worksheet&, QIODevice&)>
void WriteSheets(const TRaporBook& book, QIODevice& out)
{
    out.write(kByteOrderMark);
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        WriteSheet(book.Sheet(sheet), out);
}

struct FileKind {
    const char* extension;
    const char* description;
    void (*write)(const TRaporBook&, QIODevice&);
};

// In the order of `BookFile`.
constexpr FileKind kFileKinds[] = {
    {".xlsx", "Excel Çalışma Kitabı", WriteXlsx},
    {".xltx", "Excel Şablonu", WriteXltx},
    {".xls", "Excel 97-2003 Kitabı", [](const TRaporBook& book, QIODevice& out) { out.write(XlsBytes(book, false)); }},
    {".xlt", "Excel 97-2003 Şablonu", [](const TRaporBook& book, QIODevice& out) { out.write(XlsBytes(book, true)); }},
    {".csv", "Noktalı Virgülle Ayrılmış Metin", WriteSheets<WriteCsv>},
    {".txt", "Sekmeyle Ayrılmış Metin", WriteSheets<WriteTabbedText>},
    {".htm", "Web Sayfası", WriteHtml},
    {".html", "HTML Belgesi", WriteHtml},
    {".xml", "XML Elektronik Tablosu", WriteXmlSpreadsheet},
    {".pdf", "PDF Belgesi", WritePdf},
    {".vts", "Rapor Sonucu", [](const TRaporBook& book, QIODevice& out) { out.write(VtsBytes(book)); }},
};

// `BookFile` counts from 1 and the table from 0, so Vts, number 11, is entry 10. The number is not
// checked: it must be one of the enumerators.
const FileKind& KindOf(BookFile kind)
{
    return kFileKinds[int(kind) - 1];
}

// A disk that fills midway takes the first part of a large write and says nothing: the rest is handed again, which
// the disk then refuses with its reason, and a file that missed any of what it was handed is never put in place.
class WholeSaveFile final : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    bool Whole() const { return whole_; }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        qint64 done = 0;
        // Of 100 bytes with 60 taken, the next pass hands over the 40 from offset 60. A pass that
        // takes nothing ends the loop, so a full disk cannot keep it spinning.
        while (done < length) {
            const qint64 written = QSaveFile::writeData(data + done, length - done);
            if (written <= 0) {
                // Remembered because callers such as WriteSheets ignore what `write` returns;
                // WriteWhole asks for it afterwards.
                whole_ = false;
                return done > 0 ? done : -1;
            }
            done += written;
        }
        return done;
    }

private:
    bool whole_ = true;
};

void WriteWhole(const QString& path, const std::function<void(QIODevice&)>& write)
{
    // Until `commit`, the bytes go to a temporary file. Leaving without it, by a failure or by an
    // exception from `write`, drops that file and keeps the old one.
    WholeSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const SumsKept kept;
        write(file);
        if (file.Whole() && file.commit())
            return;
    }
    RaiseUnwritable(path, file.errorString());
}

} // namespace

QString ExtensionOf(BookFile kind)
{
    return KindOf(kind).extension;
}

std::optional<BookFile> BookFileOf(const QString& path)
{
    // No extension here is the end of another, as each starts with its own dot: "a.html" does not
    // end in ".htm". The order therefore decides only the number: "RAPOR.CSV" matches entry 4 and
    // gives 5, Csv.
    for (const FileKind& kind : kFileKinds) {
        if (AsciiLower(path).endsWith(kind.extension))
            return BookFile(&kind - kFileKinds + 1);
    }
    return std::nullopt;
}

QString WithExtension(const QString& path, BookFile kind)
{
    const std::optional<BookFile> present = BookFileOf(path);
    // For Vts, "a.xlsx" loses 5 characters and becomes "a.vts", while "rapor.v2" has no known
    // extension, loses none and becomes "rapor.v2.vts".
    return path.chopped(present ? ExtensionOf(*present).size() : 0) + ExtensionOf(kind);
}

QString FileFilterOf(BookFile kind)
{
    return QString("%1 (*%2)").arg(KindOf(kind).description, ExtensionOf(kind));
}

QStringList GetSaveDialogFilter()
{
    QStringList filters;
    for (size_t number = 1; number <= std::size(kFileKinds); ++number)
        filters << FileFilterOf(BookFile(number));
    return filters;
}

void WriteWorkbook(const TRaporBook& book, const QString& path, BookFile kind)
{
    WriteWhole(path, [&](QIODevice& out) { KindOf(kind).write(book, out); });
}

void WriteWorkbook(const TRaporBook& book, const QString& path)
{
    const std::optional<BookFile> kind = BookFileOf(path);
    // Raised before a file is opened, so nothing at the path is touched.
    if (!kind)
        throw EFileError(msg::DosyaTuruTaninmiyor.Format(path));
    WriteWorkbook(book, path, *kind);
}

void WriteSheetAsText(const Worksheet& sheet, const QString& path)
{
    WriteWhole(path, [&sheet](QIODevice& out) {
        out.write(kByteOrderMark);
        WriteTabbedText(sheet, out);
    });
}

void SaveToFile(const TRaporBook& book, const QString& path)
{
    WriteWorkbook(book, WithExtension(path, BookFile::Vts), BookFile::Vts);
}

void LoadFromFile(TRaporBook& book, const QString& path)
{
    ReadVts(book, ReadFileBytes(WithExtension(path, BookFile::Vts)));
}

QByteArray SaveToBytes(const TRaporBook& book)
{
    const SumsKept kept;
    return VtsBytes(book);
}

void LoadFromBytes(TRaporBook& book, const QByteArray& bytes)
{
    ReadVts(book, bytes);
}

// Gives each sheet a name of at most 31 units that differs from the earlier ones in more than
// case. Forbidden characters become spaces, and the sheets themselves keep their names.
QStringList FileSheetNames(const TRaporBook& book)
{
    constexpr int kLongestName = 31;
    static const QRegularExpression forbidden(R"([\[\]:*?/\\'\x00-\x1F])");
    QStringList names;
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet) {
        const QString wanted = QString(book.Sheet(sheet).SheetName).replace(forbidden, " ").trimmed();
        QString name = FirstUnits(wanted, kLongestName);
        // The first mark tried is the sheet's own number: a third sheet called "Ad" like the first
        // becomes "Ad(3)", and a nameless second sheet "(2)". The text gives way to the mark, 28
        // units beside "(3)", and the number rises until the name is free.
        for (int copy = sheet; name.isEmpty() || names.contains(name, Qt::CaseInsensitive); ++copy) {
            const QString mark = QString("(%1)").arg(copy);
            name = FirstUnits(wanted, kLongestName - mark.size()) + mark;
        }
        names << name;
    }
    return names;
}

} // namespace tavelmor
