#pragma once

#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_definition.h"
#include "declarations/pages/stored_values.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavelmor::pages {

/// A value of the panels above and below an annex's rows, by its stored name ("Vkn", "chbMadde19").
struct AnnexHeaderValue {
    QString name;
    QString value;
};

/// An annex's stored rows: a record a cell, under the page's key (its period, source, unit and tax office) and the
/// annex's id, the row's number (`spare::beyanbasim::EkSatirNo`) and "id#row" as its name.
struct AnnexRows {
    AnnexSheet sheet;
    QList<AnnexHeaderValue> header;
};

/// The annex's stored rows in their places (rows 1, 2 and 5 give five rows), amounts with their sign, and the
/// values of its panels. A statement annex shows the lines of its code list, with the amounts stored for them.
AnnexRows LoadAnnexRows(const StoredKey& key, const AnnexDefinition& annex);

/// A row to store: one that holds a value (neither empty nor "0.0") in a column that the user fills.
bool RowHasValue(const AnnexDefinition& annex, const AnnexCells& cells, int row);

/// The first cell that does not hold what its column or its annex asks for, with what to tell the user.
struct AnnexProblem {
    int col = 0;
    int row = 0;
    QString text;
};
/// What the checks read beside the rows: the declaration's year and month, and whether the rows were cleared or read
/// again since the last save, which lets some required cells of the 109 annex be empty.
struct AnnexCheckContext {
    int year = 0;
    int month = 0;
    bool cleared = false;
};
std::optional<AnnexProblem> CheckAnnexRows(const AnnexDefinition& annex, const AnnexCells& cells,
                                           const AnnexCheckContext& context = {});
/// The first year of a period text "2024/01-2024/03" ("." also separates year and month); none when it is not of
/// that form.
std::optional<int> FirstYearOfPeriod(const QString& text);

/// Told, before each insert, the last row whose records it holds, and the number of rows.
using AnnexSaveProgress = std::function<void(int row, int rows)>;
/// Replaces the annex's stored rows by the panels' values and the rows that hold a value, numbered without gaps,
/// in one transaction; a long annex takes several inserts.
void SaveAnnexRows(const StoredKey& key, const AnnexDefinition& annex, const AnnexCells& cells,
                   const QList<AnnexHeaderValue>& header, const AnnexSaveProgress& progress = {});

} // namespace tavelmor::pages
