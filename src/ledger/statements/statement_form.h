#pragma once

#include "core/db/sql.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/statements/statement_figures.h"

namespace tavelmor {

/// What the windows of all financial statements have: the previous company, a range of projects and the scale.
class TStatementForm : public TTavOnSorguFrm {
public:
    explicit TStatementForm(const ProgramContext& context);

protected:
    /// The options that these controls decide.
    StatementOptions CommonOptions(const StatementPeriod& period) const;
    /// Starts the report under this title, to which the scale is added.
    void StartStatement(const QString& title, ReportWork work);
    /// The company whose books give the previous column, as `typed` names it; nothing when none is named or its books
    /// may not be read, which is told once for what was typed, and again by each run (`run`).
    QString PreviousCompanyOf(const PreviousCompany& typed, bool run);

    TKovEdit& OncekiSirket = Add<TKovEdit>("OncekiSirket", {.MaxLength = 50, .Width = 20, .CharCase = ecUpperCase});
    TKovCheckBox& cbProjeKirilimi = Add<TKovCheckBox>("cbProjeKirilimi", 1895);
    TCodeRange& nedtProje = Add<TCodeRange>("nedtProje", ProjectCodes(false));
    TRadioGroup& olcek = Add<TRadioGroup>(
        "olcek", {.Caption = 806, .Items = {"1", "1,000", "1,000,000", "1,000,000,000", "1,000,000,000,000"}});

private:
    /// The paper's title as the window offers it before the user types one.
    const QString programTitle_;
    /// What was typed when the previous company was last looked at, as a digest, and what came of it.
    QByteArray previousTyped_;
    QString previousCompany_;
    QString previousRefusal_;
};

/// The window of a balance sheet or an income statement, for a month or for a range of dates.
class TPeriodStatementForm : public TStatementForm {
public:
    enum class PeriodKind { Month, Dates };

protected:
    /// `settingsTable` remembers the last run; `footnotes` is the usual file's name in the program's folder.
    TPeriodStatementForm(const ProgramContext& context, PeriodKind kind, QString settingsTable,
                         const QString& footnotes);

    /// Lays out the period, the `choices` and the `boxes` with the common ones, and a second page with `more`.
    void LayOutStatement(const LayoutItems& choices, const LayoutItems& boxes, const LayoutItems& more);
    /// Nothing while the period is not complete. A run's period is the one that the settings keep.
    std::optional<StatementOptions> ReadOptions(bool cumulative);
    QString Title(const StatementPeriod& period, Message statement) const;
    /// Replaces the stored settings. A failure is no reason to keep the window open.
    void SaveSettings(const Params& own = {});
    /// Two empty dates then stand for the company's calendar year.
    void LetEmptyDatesBeTheYear() { emptyDatesAreTheYear_ = true; }

    const PeriodKind kind_;
    const QString settingsTable_;
    const DbRow settings_;
    const QString usualFootnotes_;
    TKovEdit& dipnot = Add<TKovEdit>("dipnot");

private:
    void LoadSettings();
    std::optional<StatementPeriod> ReadPeriod(bool cumulative) const;
    /// The month and the year that the settings keep: by dates, those of the last run's start.
    std::optional<StatementPeriod> KeptPeriod() const;

    // The first two or the last two, by the kind of period.
    TKovrelYilKodu* Yil_kodu = nullptr;
    TKovrelAyKodu* Ay_kodu = nullptr;
    TDateEdit* Trh__1 = nullptr;
    TDateEdit* Trh__2 = nullptr;
    bool emptyDatesAreTheYear_ = false;
    std::optional<StatementPeriod> lastRun_;

    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", "Genel Kısıtlar-1");
    TKovEdit& dbuser = Add<TKovEdit>("dbuser", {.MaxLength = 100, .Width = 20});
    TKovEdit& dbpassword = Add<TKovEdit>("dbpassword", {.Width = 20, .Password = true});
    TRadioGroup& OzetAyrintili = Add<TRadioGroup>("OzetAyrintili", {.Caption = 809, .Items = {804, 805}});
    TRadioGroup& HesapAdi;
    TKovCheckBox& chbIslemGormemis = Add<TKovCheckBox>("chbIslemGormemis", 1551);
    TKovCheckBox& DuzDegerCB = Add<TKovCheckBox>("DuzDegerCB", 2420);
    TKovCheckBox& cbkapanisFis = Add<TKovCheckBox>("cbkapanisFis", 2641);
    TKovCheckBox& cbAyKapanisFis = Add<TKovCheckBox>("cbAyKapanisFis", 3052);
};

/// Whether the session's language reads the chart's second names first.
bool PrefersOtherNames();

} // namespace tavelmor
