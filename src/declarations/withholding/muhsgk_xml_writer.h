#pragma once

// The file of the withholding and premium-service declaration. What it holds and in which order is the version's XML
// rows (`MuhSgk_15XmlRows`, patched by the later versions), written in the order in which the form's pages are read:
// the head, the tax bases and their totals, the payments, the employee counts and the summary, the insured employees,
// then the annexes in the order of their pages, and last whether the taxpayer will declare in the following months.
// The writer adds what no row can say: the code of each employee-count row, the stamp duty only when there is one,
// the year of an article 33 wage that must be a whole number, and the file's name from the taxpayer's citizen number.

#include "declarations/framework/xml/xml_writer.h"
#include "declarations/withholding/muhsgk_checks.h"

namespace tavelmor {

/// The XML rows of version 15, in file order.
RowList<XmlRow> MuhSgk_15XmlRows();
/// Version 15's rows with the share-benefit list of article 17 last in `ekler`.
RowList<XmlRow> MuhSgk_16XmlRows(RowList<XmlRow> rows);
/// The second variant's version 7: version 15's rows without the payments and the workplaces' annex, which that
/// schema has but the variant never writes.
RowList<XmlRow> MuhSgk2_7XmlRows(RowList<XmlRow> rows);
/// Its version 8: 7's with the share-benefit list after `beyanimVarYok`, last in an `ekler` that an earlier annex
/// made, else in one of its own after `beyanimVarYok`.
RowList<XmlRow> MuhSgk2_8XmlRows(RowList<XmlRow> rows);
/// The rows with `beyanimVarYok` moved to the end, as version 11 of the second variant writes it after its annexes.
RowList<XmlRow> MuhSgkBeyanimVarYokSonda(RowList<XmlRow> rows);
/// The rows of version 19 with the R&D, technology-zone and research-infrastructure employees of version 20, and
/// the month of an article 33 wage as a whole number.
RowList<XmlRow> MuhSgk_20XmlRows(RowList<XmlRow> rows);
/// Version 20's rows with the mine's licence registry number and the ship employees of law 4490 last in `ekler`.
RowList<XmlRow> MuhSgk_21XmlRows(RowList<XmlRow> rows);

/// The writer of every version of the declaration; `rules` are the version's checks, run in order after the window's
/// own.
class TMuhSgkBeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TMuhSgkBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor, MuhSgkKurallar rules);
    /// With the rules of the descriptor's version.
    TMuhSgkBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    bool ValidateFormData() override;
    void SetEncoding() override;
    QString GetHsvSifat() override;
    std::optional<Variant> GetFact(QStringView fact) override;
    std::optional<Variant> GetRowFact(QStringView fact, const QString& grid, int row) override;

private:
    MuhSgkKurallar rules_;
};

} // namespace tavelmor
