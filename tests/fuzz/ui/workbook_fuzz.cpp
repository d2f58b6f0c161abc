// Workbooks that users choose to import from, read as the spreadsheet import reads them. An input is the file itself;
// or, after "parts\n", the parts of a package separated by a zero byte and in the order of `kParts`, packed here so
// that the parsers see sound packages of any content; or, after "biff\n", the records of an XLS file's stream, put into
// a compound document here; or, after "book\n", the same under the stream's name of the 1995 format and before. A
// reader gives sheets or refuses in words; it never crashes, hangs or takes the machine's memory.

#include "../input_file.h"
#include "platform/errors.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/containers.h"

#include <cstddef>
#include <cstdint>

using namespace tavelmor;

namespace {

constexpr const char* kParts[] = {"[Content_Types].xml",
                                  "_rels/.rels",
                                  "xl/workbook.xml",
                                  "xl/_rels/workbook.xml.rels",
                                  "xl/sharedStrings.xml",
                                  "xl/styles.xml",
                                  "xl/worksheets/sheet1.xml",
                                  "xl/worksheets/sheet2.xml",
                                  "xl/worksheets/_rels/sheet1.xml.rels",
                                  "xl/tables/table1.xml"};

QByteArray Packed(const QByteArray& input)
{
    PackageParts parts;
    const QList<QByteArray> pieces = input.split('\0');
    for (qsizetype index = 0; index < pieces.size() && index < qsizetype(std::size(kParts)); ++index)
        parts[kParts[index]] = pieces[index];
    return WritePackage(parts);
}

QByteArray FileOf(const QByteArray& input)
{
    if (input.startsWith("parts\n"))
        return Packed(input.mid(6));
    if (input.startsWith("biff\n"))
        return WriteCompoundDocument("Workbook", input.mid(5));
    if (input.startsWith("book\n"))
        return WriteCompoundDocument("Book", input.mid(5));
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QByteArray file = FileOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)ReadWorkbook(InputFile(file, "workbook-fuzz", ".xlsx"));
    } catch (const Exception&) {
    }
    return 0;
}
