#pragma once

// The current-account side of a document: its movement, and the account of the books that it posts to.

#include "platform/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace tavelmor {

enum class RowOperation : char { Insert = 'I', Update = 'U', Delete = 'D' };

/// One movement of a customer's or a supplier's account, under the names of its columns.
struct Cahar_rec {
    QString CARI_KOD;
    QDate TARIH;
    QDate VADE_TARIHI;
    QString BELGE_NO;
    QString ACIKLAMA;
    QString HKA;
    Decimal BORC;
    Decimal ALACAK;
    int DOVIZ_TURU = 0;
    Decimal DOVIZ_TUTAR;
    QString RAPOR_KODU;
    QString EK_KOD;
    QString HAREKET_TURU;
    int SUBE_KODU = 0;
    Decimal MIKTAR;
    Decimal KAPATILMIS_TUTAR;
    int ODEME_GUNU = 0;
    QString PLASIYER_KODU;
    /// A delete without `INC_KEY_NUMBER` takes the movements whose keys start with this one.
    QString ENT_REF_KEY;
    QString RAPOR_KODU2;
    int INC_KEY_NUMBER = 0;
    RowOperation operation = RowOperation::Insert;
    QString PROJE_KODU;
    QString ONAYTIPI = "A";
    int ONAYNUM = 0;
    int BAGLANTI_NO = 0;
};

struct CaharResult {
    /// Set when nothing was written, because this account is locked.
    QString lockedAccount;
    /// Of an inserted movement; else -1.
    int newKey = -1;

    explicit operator bool() const { return lockedAccount.isEmpty(); }
};

/// Writes, changes or removes the movement, with its amounts rounded to the user's decimals.
[[nodiscard]] CaharResult CaharKaydiYaz(const Cahar_rec& movement, bool log = false);

/// The account that the current account's movements post to: a collective one, the contract's, or its own.
/// Empty when it has none, or when documents are not posted.
QString BaglantiHesapKodlariGetir(const QString& cariKod, int contract);

struct CariTypeAndCurrency {
    /// Customers of all kinds read as 'A', and suppliers as 'S'.
    QChar type;
    bool dovizli = false;
    int currency = 0;
};

/// Nothing for an unknown account.
std::optional<CariTypeAndCurrency> CariTipDovizGetir(const QString& cariKod);
bool DovizliCariMi(const QString& cariKod);

/// Lets the user pick a current account by its account in the books, which is returned; empty for no choice.
QString CariTavRehber();

/// An installation's own wording of the voucher lines of current accounts.
struct CariLineDescriptions {
    static constexpr const char* kServiceName = "Cari fiş açıklamaları";
    virtual ~CariLineDescriptions() = default;
    virtual QString GetCariTavAciklama(int modul, int program, int kind, const QString& cariKod) = 0;
};

/// That wording in the running program; `fallback` where there is none.
QString CariTavAciklamaGetir(int kind, const QString& cariKod, const QString& fallback);

struct OpenItemRequest {
    QString cariKod;
    bool option = false;
    int optionValue = 0;
    /// The keys of the movements to close; without a list the user chooses among all.
    std::optional<QList<int>> items;
    QWidget* owner = nullptr;
    bool secondOption = false;
};

/// Matches a current account's debits with its credits.
struct OpenItemClosing {
    static constexpr const char* kServiceName = "Özel hesap kapatma";
    virtual ~OpenItemClosing() = default;
    /// The classic dialog; true when it closed items.
    virtual bool OzelHesapKapatmaEx(const OpenItemRequest& request) = 0;
    virtual void FormGoster(const OpenItemRequest& request) = 0;
};

/// Whether a closing was run, or its window opened.
bool OzelHesapKapatmaCalistir(const OpenItemRequest& request);

} // namespace tavelmor
