#pragma once

// The words that everything about journal vouchers is written in. See docs/guide/vouchers.md.

#include "core/db/params.h"
#include "core/db/rows.h"

#include <QDate>
#include <QString>

namespace tavelmor {

/// The month number that the database keeps for a month of the session's calendar.
int ToDBMonth(int localMonth);

/// A month of the books, as YIL_KODU and AY_KODU store it.
struct Period {
    int year = 0;
    int month = 0;

    static Period Of(QDate date);
    bool IsValid() const;
    Period Previous() const;
    Period Next() const;

    auto operator<=>(const Period&) const = default;
};

/// What tells one voucher from all others, in every branch.
struct VoucherKey {
    Period period;
    QString number;

    /// From YIL_KODU, AY_KODU, and a line's FISNO or a header's MAS_FISNO.
    static VoucherKey Of(const DbRow& row);
    /// `:yil`, `:ay` and `:fisno`, followed by `more`.
    Params ToParams(const Params& more = {}) const;
    /// "2025/03 000000000000001"
    QString ToString() const;

    bool operator==(const VoucherKey&) const = default;
};

/// The conditions that `VoucherKey::ToParams` fills: on TAVMAS, on TAVFIS and on TAVFISEK.
inline constexpr const char* kWhereHeader = " WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO = :fisno ";
inline constexpr const char* kWhereLines = " WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno ";
inline constexpr const char* kWhereDocuments = " WHERE TAVYIL_KODU = :yil AND TAVAY_KODU = :ay AND TAVFISNO = :fisno ";

/// The highest line number that a voucher may have.
inline constexpr int kLastLineNumber = 32767;

/// BA. Like the other codes it binds as its letter: `{"ba", Side::Debit}`.
enum class Side : char { Debit = '1', Credit = '2' };

Side Opposite(Side side);
/// Of a stored BA.
Side SideOf(const Variant& ba);
/// Debit for a positive amount, else credit.
Side SideOfSign(Decimal amount);
/// The amount as it counts in a balance: debits are positive.
Decimal Signed(Side side, Decimal amount);

/// FISTIP.
enum class VoucherType : char { Journal = 'M', Receipt = 'T', Payment = 'E', Opening = 'A', Closing = 'K' };

/// Of a stored FISTIP; an empty one is a journal voucher.
VoucherType VoucherTypeOf(const Variant& fistip);

/// KAYITSEKLI of the lines that a document posted.
inline constexpr const char* kPostingEntry = "D";
inline constexpr const char* kReversingEntry = "T";

/// One line of a voucher, with its e-ledger document. Writers cut texts to their columns, and store empty ones as NULL.
struct TavFis_rec {
    int YIL_KODU = 0;
    int AY_KODU = 0; ///< The database's month.
    QString FISNO;
    int SIRA = 0;
    QString HES_KOD;
    QDate TARIH;
    Side BA = Side::Debit;
    QString ACIKLAMA;
    Decimal TUTAR;
    Decimal MIKTAR;
    QString REF_KOD;
    QString ACIKLAMA2;
    int DOVIZTIP = 0;
    Decimal DOVIZTUT;
    int FIRMADOVTIP = 0;
    Decimal FIRMADOVTUT;
    QString UPDATEKODU;
    QDate EVRAKTARIHI;
    QString HESAPISMI; ///< The third description.
    QString YONTEM;
    QString ENTEGREFKEY;
    QString PROJE_KODU;
    int VadeGunu = 0;
    /// Whether the line belongs to `SubeKodu`; else it belongs to the writer's branch.
    bool SubeGirilecek = false;
    int SubeKodu = 0;
    int ISLEMSIRANO = 0;
    QString KAYITSEKLI;
    QString GUID;
    QString MGECDK;
    QString IslemTipi;

    QString BelgeTipi;
    QString BelgeNumarasi;
    QDate BelgeTarihi;
    int AySira = 0;
    QString OdemeTuru;
    QString KaynakDovKur;

    /// From a whole row of TAVFIS, with its document where the row is one of TAVFISEKR.
    static TavFis_rec Of(const DbRow& row);
    VoucherKey Key() const;
    void SetKey(const VoucherKey& key);
    /// Whether it has an amount in any currency. A line without one is not written.
    bool HasAmount() const;
};

/// The decimals that the user keeps in a program, by default in voucher entry.
struct VoucherDecimals {
    int amount = 2;
    int currency = 2;
    int companyCurrency = 2;
    int quantity = 2;

    static VoucherDecimals Read(int modul = 12, int program = 4);
};

/// The text cut to a column's width; NULL for a blank one.
Variant TextOrNull(const QString& text, int width = -1);
/// NULL for no date, and for the day that stands for none.
Variant DateOrNull(QDate date);

} // namespace tavelmor
