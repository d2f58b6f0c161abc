#pragma once

// An account's turnover by the current accounts and bank accounts that its lines are about.

#include "ledger/reports/range_fields.h"
#include "ledger/trialbalances/turnover.h"
#include "reporting/result/report_cell.h"

namespace tavelmor {

/// The current accounts and bank accounts of a range.
class Counterparties {
public:
    explicit Counterparties(const CodeRange& range);

    /// The lines of the query that are about one of them, by account and `Slice::counterparty`. With
    /// `exchangeDifferences`, a code that exists only with the suffix "42" stands for that one.
    Turnovers Read(TurnoverQuery query, bool exchangeDifferences) const;
    QString NameOf(const QString& code) const;

    /// The code, leading to the card of whatever has it.
    static ReportCell CodeCell(const QString& code);

private:
    QHash<QString, QString> names_;
};

/// The option, and the range that it enables.
class TCounterpartyFields : public TFrame {
public:
    TCounterpartyFields();

    /// None unless the detail is asked for.
    std::optional<CodeRange> Value() const;

protected:
    void Loaded() override;

private:
    TKovCheckBox& cbCariDetay = Add<TKovCheckBox>("cbCariDetay", 2509);
    TCodeRange& Cari_Edit = Add<TCodeRange>(
        "Cari_Edit",
        ExistingCodes({.Table = "CASABIT", .Columns = {{"CARI_KOD", 305}, {"CARI_ISIM", 307}}, .Title = 306}));
};

} // namespace tavelmor
