#pragma once

#include "core/lib/invoice_parameters.h"
#include "reporting/parameters/conditions.h"

#include <QDate>

namespace tavelmor {

class ReportWriter;

/// What the VAT summary is asked for.
struct VatSummaryOptions {
    QDate from;
    QDate to;
    /// A group for each project, within each branch.
    bool byProject = false;
    /// Only these projects, in every source.
    CodeRange projects;
    /// Also the lines whose VAT rate is 0.
    bool zeroRates = false;
    /// All branches as one.
    bool cumulative = false;
    /// A further sheet with the documents of each group.
    bool documents = false;
    /// The withheld VAT beside each rate, and a sheet of it by withholding ratio.
    bool withholding = false;
    /// Of the session's branch, for sales and for purchases.
    FaturaParametreleri invoiceParameters;

    bool Projects() const { return byProject || !projects.IsEmpty(); }
};

/// Bases and VAT by rate, for purchases, sales and both kinds of returns, per branch (and project), from invoices,
/// cash records and receipts.
void WriteVatSummary(const VatSummaryOptions& options, ReportWriter& report);

} // namespace tavelmor
