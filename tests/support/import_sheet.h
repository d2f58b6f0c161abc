#pragma once

#include "platform/variant.h"
#include "support/ledger_fixture.h"
#include "ui/excel/import_row.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace tavelmor {

class ImportPreview;
class MessageLog;
class TBasisKovForm;

/// A row of a workbook to import: its values by the preview's field names.
using SheetRow = QMap<QString, Variant>;

/// What a row of the wizard's preview came to, and what the preview shows of it first: its status text.
struct RowOutcome {
    TImportDataStatus status;
    QString shown;
};
/// The outcome of each row of the preview, in its order.
QList<RowOutcome> PreviewOutcomes(ImportPreview& preview);

/// Writes `rows` to the workbook `file` under the captions of the import wizard's preview, in the preview's order of
/// columns, and only the columns that the first row holds: dates, numbers and texts as such.
void WriteUnderPreviewCaptions(ImportPreview& preview, const QList<SheetRow>& rows, const QString& file);

/// The import wizard that has just opened over `window`; null when none did.
TBasisKovForm* OpenedWizard(const TBasisKovForm& window);
/// Takes the wizard to its preview without a workbook, as rows to type, where it shows the import's columns.
ImportPreview& PreviewLayout(TBasisKovForm& wizard);

/// What the wizard's import does with a window that it offers on the way, as the account card does for a missing
/// account group: leaves it to the test, or closes it as a user who wants none of it does.
enum class OfferedWindows { Left, Closed };

/// Works the wizard on the workbook as a user would: file, sheet, preview, and the import when the preview lets it
/// run; then closes it. What became of each row, or nothing when the wizard stopped before its preview. A row refused
/// without a reason, or for one in a database's or library's words, fails the test; `what` tells which workbook.
std::optional<QList<RowOutcome>> WorkImportWizard(TBasisKovForm& wizard, const QString& path, const QString& what,
                                                  OfferedWindows offered);

/// Each notice that the test has not claimed must be a message of the catalogue, in the program's own words; then
/// they are gone. `what` tells what was done, for a failure's report.
void ExpectOwnWords(MessageLog& messages, const QString& what);

/// A company whose tests import workbooks through the wizard: a folder for the workbooks, and closed windows gone,
/// with what they had left to do, before the books are looked at or dropped.
class ImportWizardTest : public LedgerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void Settle();

    QTemporaryDir folder;
};

} // namespace tavelmor
