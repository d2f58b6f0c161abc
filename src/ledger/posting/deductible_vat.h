#pragma once

// The document behind a purchase or a sale with VAT, as the tax authority's lists want it.

#include "ledger/posting/voucher.h"

#include <optional>

namespace tavelmor {

/// Purchases, whose VAT is deducted, and sales.
enum TIndTip : char { itBorc = 'B', itAlacak = 'A' };
enum class VatSource : char { Invoice = 'F', Receipt = 'D', Cash = 'K', Voucher = 'M' };

struct TIndKDVRec {
    QDate AlisTarihi;
    QString FtSeri;
    QString FtFisNo;
    /// The other party's title and tax or identity number.
    QString SaticiUnvan;
    QString SaticiVKNo;
    QString MalCins;
    QString MalMiktar;
    Decimal KDVMatrah;
    Decimal KDV;
    QString GGBNo; ///< The customs declaration.
    QString AraciVKNo;
    QString KDVDonem; ///< "202503"
    QString VergiDaire;
    QString TavFisNo;
    QString TavHesapKodu;
    bool IlkKayit = false;
    /// Corrections to an invoice's VAT and its base; 0 leaves the stored ones.
    Decimal KDVEkDeger;
    Decimal KDVMatrahEkDeger;
    QString IadeIslemTuru;
    QString ZeminSistemNo;
    QString TapuKayitYevNum;
    QString SektorNum;
    QString AltSektorNum;
    QString KonutTeslimiYapilanKisi;
    TIndTip IndTip = itBorc;
    Decimal KDVOran;

    // Withholding, which only the lists work out.
    Decimal TevKdvTut;
    Decimal OdenTevKdvTut;
    Decimal ToplamTevOdenenTut;
    Decimal TevOlmIndKdvTut;
    Decimal Beyan2OdenKdvTut;
    Decimal TopIndKdvTut;
};

/// Branches number their invoices each for itself: an invoice is known by its branch too, the session's where it is
/// not given, as an invoice is entered in its own branch.
struct InvoiceKey {
    QChar FTIRSIP;
    QString FATIRS_NO;
    QString CARI_KODU;
    std::optional<int> SUBE_KODU;
};

struct ReceiptLineKey {
    int SUBE_KODU = 0;
    QString DEKSERI_NO;
    int DEKDEKONT_NO = 0;
    int DEKSIRA_NO = 0;
};

/// Whether entry asks for these documents on that side. `exportRegistered` concerns sales invoices only.
bool IndKDVPrmVarMi(VatSource source, TIndTip side, bool exportRegistered = false);

// Each writer updates the row, or inserts it where there is none. A sale's invoice or receipt has a row for each rate.
// A row is its document's branch's: a journal line's and a cash movement's writers take it from `branch` where the
// session writes another branch's document, as the head office's lists do, and else from the session.

void TavFisEkIndKDVYaz(const TIndKDVRec& record, const VoucherKey& voucher, int line,
                       std::optional<int> branch = std::nullopt);
void FatUirsEkIndKDVYaz(const TIndKDVRec& record, const InvoiceKey& invoice);
void DekOtraEkIndKDVYaz(const TIndKDVRec& record, const ReceiptLineKey& line, const QString& text = {});
void KasaEkIndKDVYaz(const TIndKDVRec& record, const QString& cashRegister, QDate date, int line,
                     std::optional<int> branch = std::nullopt);

/// Lets the user enter the document of a stored line, or of an invoice, and stores it; false when the user cancels.
/// `record` brings the side and what is offered while nothing is stored, and takes what was entered. A line's row takes
/// `branch`, the line's own, where it is given: the head office enters the documents of a branch's lines too.
bool IndKDVTavGirisCagir(const VoucherKey& voucher, int line, TIndKDVRec& record,
                         std::optional<int> branch = std::nullopt);
bool IndKDVFatGirisCagir(const InvoiceKey& invoice, TIndKDVRec& record);

} // namespace tavelmor
