#include "declarations/vat1/kdv1_amounts.h"

#include <algorithm>

namespace tavelmor {
namespace {

Decimal Max0(Decimal value)
{
    return std::max(value, Decimal());
}

/// The share of the deliveries registered for export that is refunded when they are exported.
constexpr Decimal kIhracIadeOrani = 0.2_d;

} // namespace

Decimal Kdv1Tutarlar::operator[](const QString& name) const
{
    const auto found = values_.find(name);
    return found == values_.end() ? Decimal() : found->second;
}

void Kdv1Tutarlar::Set(const QString& name, Decimal value)
{
    values_[name] = value.Round(decimals_);
}

void Kdv1Tutarlar::Hesapla()
{
    if (digerIndirimler_)
        IndirimleriHesapla();
    MatrahToplamlariniHesapla();
    IstisnaToplamlariniHesapla();
    TeslimVeHizmetBedeliHesapla();
    TecilEdilemeyenKDVHesapla();
    IhracKaydiylaTeslimleriHesapla();
    ToplamlariHesapla();
}

void Kdv1Tutarlar::IndirimleriHesapla()
{
    const Kdv1Tutarlar& t = *this;
    // An invoice taken out (kind 5) lessens what is carried forward rather than adding to it.
    Set("txtOncDonIndKDV", Max0(t["clOncDonIndKDVTut"] - t["clOncDonIndKDVTut5"] * 2));
    // However the two grids were last changed, the deductions are never below 0.
    Set("txtDigIndmlrIndTop", Max0(t["txtDigIndmlrToplam"] + t["txtOncDonIndKDV"]));
    Set("txtIndirimlerToplami", t["txtDigIndmlrIndTop"]);
}

void Kdv1Tutarlar::MatrahToplamlariniHesapla()
{
    const Kdv1Tutarlar& t = *this;
    // The special base (from version 40 on) counts in both.
    Set("txtToplamMatrah", t["clTevUyglnmynIslmlrMatrah"] + t["clKisTevUyMatrah"] + t["cl7440SayKanMatrah"] +
                               t["clOzelMatrah"] + t["clDigIslMatrah"] + t["clIstBagTamTevUygMatrah"]);
    // The taxes of the optional full withholding are the buyer's: their bases count, their taxes do not.
    Set("txtHesaplananKVD", t["txtTevUyglnmynIslmlrVergiTop"] + t["txtKisTevUygIslmlrVergiTop"] +
                                t["txt7440SayKanIslmlrVergiTop"] + t["txtDigIslVergiToplami"] +
                                t["txtOzelMatTesEdIslmlrVergiTop"]);
    Set("txtToplamKDV", t["txtHesaplananKVD"] + t["txtIndirimKDV"]);
}

void Kdv1Tutarlar::IstisnaToplamlariniHesapla()
{
    const Kdv1Tutarlar& t = *this;
    // The VAT borne in partial exemptions is not refundable.
    Set("txtIadeEdilebilirKDVToplami",
        t["txtTamIstYukKDVToplami"] + t["txtIstBagTamTevYukKDVToplami"] + t["txtDigerIadeYukKDVToplami"]);
    Set("txtIstisnaTopTesVeHizTut", t["txtKisIstTesVeHizTutTop"] + t["txtTamIstTesVeHizTutTop"]);
}

void Kdv1Tutarlar::TeslimVeHizmetBedeliHesapla()
{
    const Kdv1Tutarlar& t = *this;
    Set("txtSonHesTesHizKarBedAy", t["txtToplamMatrah"] + t["txtSonHesOzelMatDahOlmBed"] +
                                       t["txtKisIstTesVeHizTutTop"] + t["txtTamIstTesVeHizTutTop"]);
}

void Kdv1Tutarlar::TecilEdilemeyenKDVHesapla()
{
    const Kdv1Tutarlar& t = *this;
    Set("txtIhrKayTesTecEdiKDV", t["txtIhrKayTesHesKDVTop"]);
    const Decimal toplamKdv = t["txtToplamKDV"];
    const Decimal indirimler = t["txtIndirimlerToplami"];
    const Decimal tecilEdilebilir = t["txtIhrKayTesTecEdiKDV"];
    Set("txtIhrKayTesTecEdilmyckKDV",
        toplamKdv - indirimler > Decimal() ? Max0(tecilEdilebilir - toplamKdv + indirimler) : tecilEdilebilir);
}

void Kdv1Tutarlar::IhracKaydiylaTeslimleriHesapla()
{
    const Kdv1Tutarlar& t = *this;
    const Decimal iade = (t["txtIhrKayTesBedeliToplami"] - t["txtIhrKayTesKDVOdeTemEdiMal"]) * kIhracIadeOrani;
    const Decimal tecilEdilemeyen = t["txtIhrKayTesTecEdilmyckKDV"];
    Set("txtIhrKayTesIadeEdilecekKDV", iade <= tecilEdilemeyen ? Max0(iade) : tecilEdilemeyen);
    // The VAT borne beyond what is refunded at export, whatever was shown before.
    Set("txtIhrKayTesYukVerFar", Max0(t["txtIhrKayTesYuklenilenKDV"] - t["txtIhrKayTesIadeEdilecekKDV"]));
}

void Kdv1Tutarlar::ToplamlariHesapla()
{
    const Kdv1Tutarlar& t = *this;
    // The VAT deducted before and added back is owed as the computed VAT is: the results start from their total, as
    // the non-deferrable VAT does.
    const Decimal toplamKdv = t["txtToplamKDV"];
    const Decimal indirimler = t["txtIndirimlerToplami"];
    const Decimal tecilEdilebilir = t["txtIhrKayTesTecEdiKDV"];

    const Decimal fark = toplamKdv - indirimler;
    Set("txtSonHesTecilEdilecekKDV", fark < tecilEdilebilir ? Max0(fark) : tecilEdilebilir);
    Set("txtSonHesOdenmesiGerekKDV", Max0(fark - t["txtSonHesTecilEdilecekKDV"]));
    Set("txtSonHes7440SayKanHesKDV", t["txt7440SayKanIslmlrVergiTop"]);
    Set("txtSonHesBuDonOdeGerKDV", Max0(t["txtSonHesOdenmesiGerekKDV"] - t["txtSonHes7440SayKanHesKDV"]));

    const Decimal fazla = indirimler - toplamKdv;
    const Decimal iadeEdilebilir = t["txtIadeEdilebilirKDVToplami"];
    Set("txtSonHesIadeEdiGerKDV",
        fazla > Decimal() ? (fazla < iadeEdilebilir ? Max0(fazla) : iadeEdilebilir) : Decimal());
    // What is carried forward is not lessened by the refund; it grows by the non-deferrable VAT that the export does
    // not refund.
    Decimal devreden = Max0(fazla);
    const Decimal tecilEdilemeyen = t["txtIhrKayTesTecEdilmyckKDV"];
    const Decimal ihracIade = t["txtIhrKayTesIadeEdilecekKDV"];
    if (tecilEdilemeyen > ihracIade)
        devreden = Max0(devreden + tecilEdilemeyen - ihracIade);
    Set("txtSonHesSonDonDevKDV", devreden);
}

} // namespace tavelmor
