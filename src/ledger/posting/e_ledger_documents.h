#pragma once

// What the e-ledger's preparation works with: its options, and the documents behind the month's lines.

#include "ledger/posting/voucher_lines.h"

#include <vector>

namespace tavelmor {

/// The document that was found for one line.
struct TEDefterBelgeRec : TavfisekRec {
    /// None was found: the line gets a row if it has none, and else keeps what it has.
    bool FNullKey = false;
    int SUBE_KODU = 0;
};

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

struct TPrepCekSenetParamData : TEntegPrepParamData {
    struct Source {
        /// The module posts a line for each cheque or note.
        bool TavDetay = false;
        /// Its description then names the printed serial, not the number.
        bool TavDetayVudSCNo = false;
        QString Seri;
    };

    Source MSen; ///< Customers' notes.
    Source BSen; ///< The company's own.
    Source MCek;
    Source BCek;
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

/// The documents of a month's lines, in the order of the e-ledger. A line is a row with FISNO, SIRA and SUBE_KODU.
class ELedgerDocuments {
public:
    /// Gives the document its line, and the next place in the month.
    void Add(const DbRow& line, TEDefterBelgeRec document);
    /// For a line whose document was not found.
    void BosBelgeBilgisiEkle(const DbRow& line, const TBFormMasInfo* info = nullptr);
    /// For a line that a cheque or a note posted; it also has ENTEGREFKEY and ACIKLAMA. Without `options` the
    /// module's own parameters count.
    void CekSenetBelgeBilgisiHazirla(const DbRow& line, const TPrepCekSenetParamData* options,
                                     const TBFormMasInfo* info = nullptr);
    /// Stores them. Unless told to `replace`, it leaves alone a line that has a document type.
    void EDefterBelgeBilgileriYaz(Period period, bool replace) const;

    std::vector<TEDefterBelgeRec> Records;
    /// The place that was given last.
    int AySira = 0;
};

/// A cheque's number as it is stored, from a description that has dropped its zeros.
QString CekSenetNoDuzenle(const QString& number);

} // namespace tavelmor
