#pragma once

// What the e-ledger's preparation works with: its options and the special parameters that steer it.

#include "ledger/posting/voucher_lines.h"

#include <vector>

namespace tavelmor {

/// From the taxpayer's record.
struct TBFormMasInfo {
    /// The sources of exchange rates.
    QString KaynakDovizKur;
    QString AlisFatKaynakDovizKur;
    QString SatisFatKaynakDovizKur;
    QString DigerKaynakDovizKur;
    bool EnvanterDefteriOlusturulsun = false;
    QDate DefterDonemBaslangic;
    QDate DefterDonemBitis;
};

struct TEDefterParamData {
    int Ay = 0;
    int Yil = 0;
    bool SubelerDahil = false;
    /// Documents that lines have already may be overwritten.
    bool MevcutKayitlarDegistirilsin = false;
    QDate BasTarih;
    QDate BitTarih;
    QString SqlQuery;
};

// clang-format off
enum TPrepEntegKeyType {
    prepEntNone, prepEntFatura, prepEntDekont, prepEntCekSenet, prepEntMustahsil, prepEntKasa, prepEntCari,
    prepEntBanka, prepEntPersonel, prepEntDisTicaret, prepEntKeysiz,
};
// clang-format on

/// The options for the lines of one source.
struct TEntegPrepParamData {
    TPrepEntegKeyType Tip = prepEntNone;
    /// Other branches' documents count.
    bool SubeDahil = false;
};

struct TPrepFaturaParamData : TEntegPrepParamData {
    /// The dispatch note's date stays the document's.
    bool AlisIrsTarihiKalsin = false;
    bool SatisIrsTarihiKalsin = false;
};

/// The outcome of a cash balance's check.
struct TKasaBakKont {
    QString UyariStr;
    QString KasaKontPol;
    bool BakSonuc = false;
};

/// The special parameters of the preparation.
namespace TEDefterOzelPrmHelper {
bool DekontBelgeTuruBosKalabilsin();
bool BelgeNoDuzenle();
bool ResYevmiyeProseduruKullanilsin();
bool KasaTekrarliKayitlarKontrolEdilsin();
bool CekKayitlarindaVadeTarihiKullanilsin();
bool CekKayitlarindaBordroKullanilsin();
bool SenetKayitlarindaBordroKullanilsin();
bool KasaKayitlarindaEkKontrolYapilsin();
bool FaturaKayitlarindaKayitTarihiKullanilsin();
bool DekontKayitlarindaIslemTarihiKullanilsin();
} // namespace TEDefterOzelPrmHelper

} // namespace tavelmor
