#pragma once

// The file of one form for the tax authority, from the prepared rows of the business unit and the taxpayer's data.

#include "core/db/rows.h"
#include "ledger/bforms/bform_sides.h"

#include <QByteArray>
#include <QDate>

namespace tavelmor {

class TBFormXml {
public:
    /// Tells and aborts without the taxpayer's record, or when it has neither a tax nor an identity number.
    TBFormXml(TBFormType type, QDate period, QString currency);
    /// In ISO-8859-9. The rows whose reported amount is less than one are left out.
    QByteArray Process() const;
    /// Without extension; both forms of a taxpayer and year have the same.
    QString GetFileName() const;

private:
    const BFormSide& side_;
    QDate period_;
    QString currency_;
    DbRow identities_;
};

} // namespace tavelmor
