#pragma once

// The opening lines of the carried-forward VAT list: purchases of earlier periods whose quantities were not used up
// when the list began, entered once per invoice line (from an invoice of a company database of the suite) or typed
// freely. A line is the business unit's and branch's of the session that entered it, and found again by that key.

#include "platform/decimal.h"
#include "platform/errors.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavelmor {

struct CarriedForwardParameters;

struct CarriedForwardOpening {
    bool serbest = false;
    QString sirket; ///< the company database whose invoice it is
    int stharInckeyNo = 0;
    QDate tarih;
    QString fisNo; ///< left-padded with "0" to 15 characters
    QString cariKod;
    QString stokKodu;
    int kalemSiraNo = 0;
    Decimal faturaMiktar;
    Decimal kalanMiktar; ///< still to be used by the computation
    Decimal kdvOrani;
    Decimal vudFiyat;
    QString ggbNo;
    bool fason = false;
    QString fasonUrunKodu;
    QString resmiBelgeNo; ///< left-padded with "0" to 16 characters

    Decimal KullanilanMiktar() const { return faturaMiktar - kalanMiktar; }
    Decimal VudTutar() const { return faturaMiktar * vudFiyat; }
};

/// Whether the suite's company list holds the company.
bool CompanyKnown(const QString& sirket);

/// An invoice number or an official document number as the lines keep it: trimmed and padded with "0" in front.
QString PaddedNumber(const QString& number, int width);

/// The stored line of that key of the session's unit and branch.
std::optional<CarriedForwardOpening> FindCarriedForwardOpening(bool serbest, const QString& fisNo,
                                                               const QString& cariKod, int kalemSiraNo);

/// What a line taken from an invoice brings from the invoice's company: its date, official number and customs number,
/// and of its line the stock, the quantity, the rate and the price. Empty when the company has no such purchase.
std::optional<CarriedForwardOpening> InvoiceLineOf(const QString& sirket, const QString& fisNo, const QString& cariKod,
                                                   int kalemSiraNo);
/// The same, raising with what is missing when the company has no such purchase.
CarriedForwardOpening RequireInvoiceLine(const QString& sirket, const QString& fisNo, const QString& cariKod,
                                         int kalemSiraNo);
/// The program of the opening lines, whose rights in another company let the user read that company's purchases.
inline constexpr int kCarriedForwardOpeningsProgram = 224;
/// The company as the suite lists it; raises for one that it does not know.
QString RequireKnownCompany(const QString& sirket);
/// Lets the session's user read another company's purchases from now on: only for a user of that company with the
/// right to query the opening lines there, or an administrator of it, proven by the password there.
bool ProveOtherCompany(const QString& sirket, const QString& password);
/// Whether the session's user may read the company's purchases: the session's own, or one proven before.
bool CompanyReadable(const QString& sirket);
/// The company as the suite lists it; raises for one that it does not know, or that the user may not read.
QString RequireCompany(const QString& sirket);
/// Whether the company's card of the stock is of the contract-work kind.
bool IsSubcontractStock(const QString& sirket, const QString& stokKodu);
/// The product that the line's subcontracting was worked for, where the parameters keep it (the line's stock card or
/// the invoice's line): empty unless it names a product that has a recipe.
QString SubcontractedProductOf(const CarriedForwardOpening& line, const CarriedForwardParameters& parameters);

/// Whether the company has the purchase invoice of that supplier.
bool PurchaseInvoiceExists(const QString& sirket, const QString& fisNo, const QString& cariKod);

/// Raises with the text of what a line may not be: no quantity, more left than bought, a company that the suite does
/// not know, an invoice or line that its company does not have.
void CheckCarriedForwardOpening(const CarriedForwardOpening& line);

/// A new line refused because another station entered a line of its key meanwhile: the stored one is to be changed.
struct EOpeningEnteredMeanwhile : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// Stores a new line, or changes the stored one of its key; raises when the stored one is not the session's, and
/// `EOpeningEnteredMeanwhile` for a new one whose key is stored already.
void SaveCarriedForwardOpening(const CarriedForwardOpening& line, bool isNew);
/// Removes the stored line of its key; raises when there is none of the session's.
void DeleteCarriedForwardOpening(const CarriedForwardOpening& line);

} // namespace tavelmor
