#pragma once

// The file of one form for the tax authority, from the prepared rows of the business unit and the taxpayer's data.

#include "core/db/rows.h"
#include "core/lib/xml_losses.h"
#include "ledger/bforms/bform_sides.h"

#include <QByteArray>
#include <QDate>

#include <functional>

namespace tavelmor {

/// How the window names the field where a text of the file is typed, for the refusal of one that the file cannot hold.
/// Where one is missing, the column is named.
struct BFormFieldPlaces {
    /// A field of the parties, by its column of BFORMMAS.
    XmlLosses::Place party;
    /// A field of a reported row, by the row (with its SIRANO and UNVAN) and its column of BFORMU.
    std::function<QString(const DbRow& row, const QString& column)> row;
};

class TBFormXml {
public:
    /// Tells and aborts without the taxpayer's record, or when it has neither a tax nor an identity number.
    TBFormXml(TBFormType type, QDate period, QString currency);
    /// In ISO-8859-9. The rows whose reported amount is less than one are left out. A text that the file cannot hold
    /// refuses it, naming its field by `places`.
    QByteArray Process(const BFormFieldPlaces& places = {}) const;
    /// Without extension; both forms of a taxpayer and year have the same.
    QString GetFileName() const;

private:
    const BFormSide& side_;
    QDate period_;
    QString currency_;
    DbRow identities_;
};

} // namespace tavelmor
