// The text files of fixed-width lines that the chart and the vouchers are imported from, read as their imports read
// them: the file's lines, each line's fields cut at their columns, an account line checked whole, and every field
// converted as a cell of each type, the conversion that the voucher lines and the spreadsheet imports share. What
// the voucher import checks against the books needs a company, and is not reached here.

#include "core/session/session.h"
#include "ledger/imports/chart_text_import.h"
#include "ledger/imports/fixed_width_file.h"
#include "platform/errors.h"
#include "platform/table/table_column.h"
#include "text_file_input.h"
#include "ui/excel/import_targets.h"

#include <cstddef>
#include <cstdint>

using namespace tavelmor;

namespace {

/// The columns of a voucher's detail line, and some more of an account line.
constexpr std::pair<int, int> kFields[] = {{1, 2},    {3, 15},   {18, 35},  {53, 8},  {61, 1},   {62, 50},
                                           {112, 28}, {140, 28}, {168, 15}, {183, 3}, {186, 28}, {214, 3},
                                           {217, 28}, {36, 1},   {137, 8},  {145, 1}};
constexpr CellType kTypes[] = {CellType::Text, CellType::Integer, CellType::Number, CellType::Date, CellType::Check};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An account line is stamped with the user who imports it, and a session without a company touches no database.
    static TBasisClass session;
    AttachSession(&session);
    const std::optional<QStringList> read = TextFileLines(data, size, "text-import-fuzz");
    if (!read)
        return 0;
    const QStringList& lines = *read;
    QStringList errors;
    for (int number = 1; number <= lines.size(); ++number) {
        const QString& line = lines[number - 1];
        (void)ParseChartLine(line, number, errors);
        const FixedWidthLine fields(line);
        for (const auto& [column, width] : kFields) {
            const QString text = fields.Cut(column, width);
            for (const CellType type : kTypes) {
                try {
                    (void)ImportColumn{.name = "f", .caption = "f", .optional = true, .type = type}.Convert(text);
                } catch (const Exception&) {
                }
            }
        }
        (void)FieldError("ALAN", number, 1, 2);
    }
    return 0;
}
