#pragma once

// The file of the monthly VAT return. What it holds and in which order is the version's XML rows (`Kdv1_37XmlRows`,
// patched by each later version); the writer adds what no row can say: the capacity of `hsv`, the VAT borne on
// export-registered deliveries, the Law 7440 payment, the "nothing to declare" branch, the credit-card amount that
// must be entered, and the file's name from the taxpayer's edits.

#include "declarations/framework/xml/xml_writer.h"
#include "declarations/vat1/vat1_checks.h"

namespace tavelmor {

/// The XML rows of version 37, in file order: the head, then `ozel` with its lists, totals and annexes.
RowList<XmlRow> Kdv1_37XmlRows();

/// Version 38's rows with version 40's: the kind of a sale without withholding, the deductions of the "Diğer
/// İndirimler" grid near the end, the sellers' investment annex, an invoice's kind and its series and number in one
/// leaf, the reasons from the deductions carried forward, and the partial withholding's refunds; no Law 7440 payment.
RowList<XmlRow> Kdv1_40XmlRows(RowList<XmlRow> rows);
/// Version 40's rows with the special base's transactions last.
RowList<XmlRow> Kdv1_41XmlRows(RowList<XmlRow> rows);
/// Version 41's rows with the special base's transactions before the other deductions, in a list of a lower-case
/// name whose deduction is taken from the amount and whose amounts are written as amounts; the description of each
/// other transaction.
RowList<XmlRow> Kdv1_42XmlRows(RowList<XmlRow> rows);
/// Version 42's rows with the financial leasing company's tax number last in the sellers' investment annex.
RowList<XmlRow> Kdv1_43XmlRows(RowList<XmlRow> rows);
/// Version 43's rows with the invoices taken out of the VAT carried from the previous period, last in `ekler`.
RowList<XmlRow> Kdv1_44XmlRows(RowList<XmlRow> rows);
/// Version 44's rows with the kind of deduction first in each row of this period's deductible VAT by rate.
RowList<XmlRow> Kdv1_45XmlRows(RowList<XmlRow> rows);

/// The writer of every version of the return. `kodVer` names the file and its schema ("KDV1_37"), whatever version
/// text the declaration holds; `rules` are the version's checks, run in order after the window's own.
class TKDV1BeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TKDV1BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor, QString kodVer,
                               Kdv1Kurallar rules);
    /// With the rules of the descriptor's version.
    TKDV1BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor, QString kodVer);

protected:
    /// The root names its schema, the version's code with ".xsd" (version 41 that of version 40), in no namespace;
    /// from version 42 on it names none.
    void CreateXmlDocument() override;
    bool ValidateFormData() override;
    void SetEncoding() override;
    QString GetHsvSifat() override;
    std::optional<Variant> GetFact(QStringView fact) override;

private:
    /// The chosen item of the Law 7440 payment, from 0; -1 when none is chosen.
    int OdemeSekli7440() const;

    QString kodVer_;
    Kdv1Kurallar rules_;
};

} // namespace tavelmor
