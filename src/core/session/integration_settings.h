#pragma once

#include "platform/decimal.h"

#include <QString>

#include <array>

namespace tavelmor {

[[noreturn]] void RaiseBadSlotNumber();

/// Settings numbered from 1. Any other number raises.
template <class T, int Count>
class NumberedSettings {
public:
    T& operator[](int number) { return values_[Index(number)]; }
    const T& operator[](int number) const { return values_[Index(number)]; }
    static constexpr int size() { return Count; }

private:
    static int Index(int number)
    {
        if (number < 1 || number > Count)
            RaiseBadSlotNumber();
        return number - 1;
    }

    std::array<T, Count> values_{};
};

/// Whether one kind of cheque or note is posted, and to which portfolio account.
struct TEnt {
    bool ent = false;
    QString hes_kod;
};

struct TCari_entegre {
    bool tav_mustd = false; ///< Customers post to their own account, not to `must_hes_kod`.
    bool tav_satd = false;  ///< Suppliers post to their own account, not to `sat_hes_kod`.
    QString must_hes_kod;
    QString sat_hes_kod;
};

struct TStok_entegre {
    bool alis_hes_det = false; ///< Purchases post to each item's own accounts.
    bool satis_hes_det = false;
    QString alis_hes_kod;
    QString iadeal_hes_kod;
    QString satis_hes_kod;
    QString iadesat_hes_kod;
    QString sat_hes_kod1;
    QString sat_hes_kod2;
    QString sat_hes_kod3;
};

struct TFatura_entegre {
    bool satis_fatura_ent = false;
    bool alis_fatura_ent = false;
    bool depo_trans_ent = false;
    bool mik_tava_gecsin = false; ///< Quantities pass to the voucher's lines.
    QChar hangi_miktar = u' ';
    QString yuvarlamakodu;
    QString alacakyuvarlamakodu;

    // Sales accounts by special code 1.
    bool okod1_sattavkodd = false;
    int satis_kod_adeti = 0;
    NumberedSettings<QChar, 4> CodeValue;
    NumberedSettings<QChar, 4> SalesCode;

    // Discounts and extra costs.
    bool sat_isk_ent = false;
    bool alis_isk_ent = false;
    bool sat_isk_al_degis = false;
    bool ozelkod2degisim = false;
    QChar ozelkod2degeri = u' ';
    bool malbazinda_iskonto = false;
    bool alisk_mbaz = false;
    bool satisk_mbaz = false;
    QChar hangi_iskonto = u' ';
    QChar alisk_hangi_satkod = u' ';
    QChar satisk_hangi_satkod = u' ';
    NumberedSettings<QString, 7> PurchaseAccCode;
    NumberedSettings<QString, 7> SalesDiscountAccCode;
    NumberedSettings<QString, 2> PurchaseCostCode;
    NumberedSettings<QString, 2> SalesCostCode;

    // VAT rates, and the accounts of each.
    bool birden_fazla_kdv = false;
    bool kod2_kdv = false;
    bool malBazKdv = false;
    int kac_kdv = 0;
    NumberedSettings<Decimal, 7> VATRatio;
    NumberedSettings<QString, 7> DiscountedVATAccCode;
    NumberedSettings<QString, 7> PromiseVATAccCode;
    NumberedSettings<QString, 7> iadekdvind;
    NumberedSettings<QString, 7> iadekdvode;

    /// A rate as a whole number; one exactly halfway goes to its even neighbour.
    int Get_VATRatio(int number) const;
};

/// How the commercial documents of the session's branch are posted to the books.
struct IntegrationSettings {
    TFatura_entegre Ent_F;
    TStok_entegre Ent_S;
    TCari_entegre Ent_C;
    TEnt Ent_Ms; ///< Customers' notes.
    TEnt Ent_Mc; ///< Customers' cheques.
    TEnt Ent_Bs; ///< The company's own notes.
    TEnt Ent_Bc; ///< The company's own cheques.

    /// VAT rate 1 to 7, rounded to two places.
    Decimal GetKdvOranArr(int number) const;
};

/// Those of the calling thread's session.
IntegrationSettings& Integration();

} // namespace tavelmor
