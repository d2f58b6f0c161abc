#pragma once

// The hand correction of what the e-ledger's preparation wrote: the journal lines of a month that a selection picks,
// with their document data, and the saving of the lines that the user changed.

#include "core/db/params.h"
#include "ledger/posting/voucher.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavelmor {

enum THesapTuru { htAna, htGrup, htMuavin, htHepsi };
enum TFisTip { ftMahsup, ftTahsil, ftTediye, ftAcilis, ftKapanis, ftHepsi };

/// The lines to correct.
struct TYevmiyeDetayData {
    THesapTuru HesapTuru = htHepsi;
    QString AltTavKodu;
    QString UstTavKodu;
    /// A pattern of LIKE.
    QString TavKodMaske;
    QString AltHaricTavKodu;
    QString UstHaricTavKodu;
    QString AltGrupKodu;
    QString UstGrupKodu;
    QString AyKodu;
    /// 0 voucher dates, 1 voucher numbers, 2 document dates.
    int Tarih_Fis_Aralik = 0;
    QDate BasTrh;
    QDate BitTrh;
    QString BasAralik;
    QString BitAralik;
    QString KullNo;
    /// Any other value chooses no type.
    int FisTip = -1;
    bool BelgeTurBos = false;
    bool BelgeNoBos = false;
    bool OdemeTurBos = false;
    QString YilKodu;
};

/// The lines' statement: FISNO, TARIH, HES_KOD, HS_ADI, BA, TUTAR, BFORMCARIKODU, BFORMBELGENO, ACIKLAMA,
/// ACIKLAMA2, HESAPISMI, REF_KOD, PROJE_KODU, SIRA and the document's BELGE_TIPI, BELGE_NO, BELGE_TARIH, ODEME_TURU
/// and KAYNAKDOVKUR, by voucher and line, the line's SUBE_KODU, and the VERSION of the line and its document row, which
/// changes with every write of either. A line without a document row has its columns empty.
struct JournalDetailQuery {
    QString sql;
    Params params;
};
JournalDetailQuery JournalDetailStatement(const TYevmiyeDetayData& selection);

/// A voucher number as the books keep it: fifteen digits. Raises `EConvertError` on what is no number.
QString VoucherNumberText(const QString& typed);

/// One changed line, as it is to be stored.
struct JournalDetailLine {
    QString fisNo;
    int sira = 0;
    QDate tarih;
    QString bformCariKodu, bformBelgeNo, aciklama, aciklama2, hesapIsmi;
    /// Empty leaves the line's code as it is.
    QString refKod, projeKodu;
    QString belgeTipi, belgeNo;
    /// None stores no date.
    QDate belgeTarihi;
    QString odemeTuru, kaynakDovKur;
    /// The VERSION that the statement read with the line: the line is saved only while it is still the one read.
    /// Without one, the line is saved as it now stands.
    std::optional<qint64> version;
};

/// The program of the correction, whose rights and date lock bind every line it changes.
inline constexpr int kJournalDetailProgram = 265;

/// Why the user may not change a line of that date here, or an empty text when the user may.
QString JournalDetailRefusal(QDate date);

/// Stores the lines in one transaction, each with its document row, which a line without one gets. Refuses, writing
/// nothing, when a line's date lies outside the user's date lock, or the line's or its document's date in a month
/// whose e-ledger has been produced, or when another station has changed, deleted or renumbered a line, or its
/// document row, since it was read. The month's voucher numbers are taken by `numbersTaken` where it is given: false,
/// with nothing written, where it could not take them; else the save waits for them as long as it takes.
bool SaveJournalDetails(int year, int month, const std::vector<JournalDetailLine>& lines,
                        const std::function<bool(Period)>& numbersTaken = {});

} // namespace tavelmor
