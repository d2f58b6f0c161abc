#pragma once

// The two forms differ only in this table: purchases are the Ba form, sales the Bs form.

#include <QString>

namespace tavelmor {

enum class TBFormType { bftPurchase, bftSale };

struct BFormSide {
    TBFormType type;
    /// `ALISSATIS` of the form's rows.
    QString letter;
    /// `FTIRSIP` of its documents, and `BA` of its journal lines.
    QString documentSide;
    QString journalSide;
    /// The tax number of a foreign counterparty, gathered.
    QString foreignTaxNumber;
    /// The tax number and title under which parties not named one by one are reported, typed by hand.
    QString variousTaxNumber;
    QString variousTitle;
    QString formCode;
    QString listElement;
    QString itemElement;
    QString totalElement;
    QString fileTitle;
    /// The titles of its workbook: the reported rows, and the documents.
    QString reportTitle;
    QString detailTitle;
};

const BFormSide& SideOf(TBFormType type);
const BFormSide& SideOfLetter(const QString& letter);
inline constexpr TBFormType kBFormTypes[] = {TBFormType::bftPurchase, TBFormType::bftSale};

} // namespace tavelmor
