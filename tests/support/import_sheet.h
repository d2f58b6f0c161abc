#pragma once

#include "platform/variant.h"
#include "support/ledger_fixture.h"
#include "ui/excel/import_row.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace tavelmor {

class ImportPreview;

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
