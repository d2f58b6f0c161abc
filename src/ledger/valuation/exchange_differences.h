#pragma once

// The exchange-rate differences of foreign-currency accounts: the report of program 12/272, which can post them, and
// the removal of what it posted, program 12/273.

#include "core/db/params.h"
#include "reporting/parameters/conditions.h"
#include "reporting/parameters/criteria.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavelmor {

class ReportWriter;

/// The lines that both programs take: a blank bound is open.
struct ExchangeDifferenceRange {
    CodeRange accounts;
    QDate from;
    QDate to;
    int firstCurrency = 1;
    /// None bounds nothing.
    std::optional<int> lastCurrency = 20;
    /// The first project bounds only with the breakdown; the last one always, as the window has it.
    bool byProject = false;
    CodeRange projects;
    /// Else the lines of the session's branch and of none. The removal takes no notice of it.
    bool allBranches = false;
    /// The user's restrictions on the accounts, and the sort order of the report, in the fields of the chart of
    /// accounts (ledger/accounts/chart_fields.h) under the name `M`.
    Criteria criteria;

    /// The condition on TAVFIS, with the values of the ranges bound in `params`.
    QString Where(Params& params, const QString& alias) const;
};

struct ExchangeDifferenceOptions {
    ExchangeDifferenceRange range;
    QString gainAccount;
    QString lossAccount;
    /// 1 buying, 2 selling, 3 effective buying, 4 effective selling.
    int rateKind = 1;
    QDate rateDate;
    bool post = true;
    /// For the lines whose accounts demand one.
    QString reference;
};

/// Lists each account and currency with its totals, its balances and the difference at the rate of the day, and posts
/// the differences as one document when asked: each a line on the account and one on the gain or the loss account.
/// The lines end at the rate date, whatever the range's end; lines without a foreign amount, or of a currency without
/// a rate, show no difference and post none. What the user has to be told of, as a currency without a rate, is
/// returned, so that it is told once the posting is committed.
QStringList WriteExchangeDifferences(const ExchangeDifferenceOptions& options, ReportWriter& report);

/// What the removal found.
struct ExchangeDifferenceRemoval {
    int postings = 0;
    int lines = 0;
};

/// Removes, in one transaction, the postings of 12/272 whose lines lie in the range, of whichever branch the session
/// sees: their lines on the revalued currency without a foreign amount. Raises a warning when document integration is
/// off, for then there is nothing that it posted. Where another station posts or removes differences meanwhile, `say`
/// hears so while the removal waits for it; the removal then takes what that station posted.
ExchangeDifferenceRemoval KurFarkiKayitlariniSil(
    const ExchangeDifferenceRange& range, const std::function<void(const QString&)>& say = [](const QString&) {});

/// The name of the chart in the statements, as the windows offer its fields.
inline constexpr const char* kChartAlias = "M";

/// The start of the key of every posting of 12/272.
inline constexpr const char* kExchangeDifferenceKey = "12272";

} // namespace tavelmor
