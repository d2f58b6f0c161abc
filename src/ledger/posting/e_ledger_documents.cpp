#include "ledger/posting/e_ledger_documents.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"

#include <QSet>

namespace tavelmor {

namespace {

using Options = TPrepCekSenetParamData;

/// One of the four modules of cheques and notes.
struct Paper {
    const char* modul;
    const char* table;
    Options::Source Options::*options;
    bool cheque;
    /// The document type of a single paper that comes in, and of one that is handed on.
    const char* received;
    const char* given;
    /// Where a paper that is handed on must have gone to count as a payment; null for anywhere.
    const char* paymentPlaces;
};

constexpr Paper kPapers[] = {
    {"07", "MSEN", &Options::MSen, false, "M.Senet", "S.Ciro", "T"},
    {"08", "BSEN", &Options::BSen, false, "B.Senet", "B.Senet", nullptr},
    {"09", "MCEK", &Options::MCek, true, "M.Çek", "Ç.Ciro", "CT"},
    {"10", "BCEK", &Options::BCek, true, "B.Çek", "B.Çek", nullptr},
};

/// The third character of the key.
enum class Slip { Received, Given, NoDocument, SinglePaper };

/// What a line says about its paper.
struct PaperLine {
    const Paper& paper;
    Options::Source options;
    bool allBranches;
    Slip slip;
    /// The slip's number, or the single paper's.
    QString keyNumber;
    /// The paper's number or serial, where the description has one.
    QString described;

    bool ByDueDate() const { return paper.cheque && TEDefterOzelPrmHelper::CekKayitlarindaVadeTarihiKullanilsin(); }
    QString SlipColumn() const
    {
        return slip == Slip::Given ? "SC_VERB_NO" : slip == Slip::Received ? "SC_ALB_NO" : "SC_NO";
    }
};

PaperLine ReadPaperLine(const Paper& paper, const DbRow& row, const Options* options)
{
    const QString key = row["ENTEGREFKEY"].AsString();
    const QString kind = key.mid(2, 1);
    PaperLine line{paper, options ? options->*paper.options : Options::Source{}, options && options->SubeDahil,
                   kind == "A"   ? Slip::Received
                   : kind == "V" ? Slip::Given
                   : kind == "K" ? Slip::NoDocument
                                 : Slip::SinglePaper,
                   key.mid(3, 15)};
    if (!options)
        line.options.TavDetay =
            SelectValue(QString("SELECT SC_TAVDETAY FROM %1PAR").arg(paper.table)).AsString() == "E";
    const QString description = row["ACIKLAMA"].AsString();
    if (const qsizetype at = description.indexOf("NO:"); at >= 0)
        line.described =
            line.options.TavDetayVudSCNo ? description.mid(at + 3) : CekSenetNoDuzenle(description.mid(at + 3, 15));
    return line;
}

bool BordroTekCekSenetMi(const PaperLine& line)
{
    return line.slip != Slip::SinglePaper &&
           SelectValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :bordro").arg(line.paper.table, line.SlipColumn()),
                       {{"bordro", line.keyNumber}})
                   .AsInteger() == 1;
}

DbRow FindPaper(const PaperLine& line)
{
    const bool named = line.options.TavDetay && !line.described.isEmpty();
    const QString branch = line.allBranches ? "" : " AND C.SUBE_KODU = :sube";
    const QString which = !named ? "" : line.options.TavDetayVudSCNo ? " AND C.CEKSERI = :no" : " AND C.SC_NO = :no";
    const QString date = line.ByDueDate() ? "C.VADETRH" : line.slip == Slip::Given ? "C.SC_CIKTRH" : "C.SC_GIRTRH";
    const QString columns = "SELECT C.SC_NO, C.SC_ALB_NO, C.CEKSERI, C.SC_YERI, C.SC_CIKTRH, ";
    const Params params{{"bordro", line.keyNumber}, {"no", line.described}, {"sube", Session().GetSubeKodu()}};

    if (line.slip != Slip::Given)
        return SelectRow(columns + date + " AS TARIH FROM " + line.paper.table + " C WHERE C." + line.SlipColumn() +
                             " = :bordro" + which + branch + " ORDER BY C.SC_NO",
                         params);
    // A paper that was handed on may have come back since; then only its history knows the slip.
    return SelectRow(columns + "COALESCE(" + date + ", L.TARIH) AS TARIH FROM " + line.paper.table +
                         R"( C LEFT JOIN TBLCEKSENLOG L ON L.SC_NO = C.SC_NO AND L.SC_VERB_NO = :bordro
                               WHERE (C.SC_VERB_NO = :bordro OR (L.SC_NO IS NOT NULL)" +
                         branch + "))" + which +
                         " ORDER BY CASE WHEN C.SC_VERB_NO = :bordro THEN 0 ELSE 1 END, C.SC_NO",
                     params);
}

TEDefterBelgeRec DocumentOf(const PaperLine& line, const DbRow& found)
{
    const Paper& paper = line.paper;
    // Only a line of a slip can be reported as its slip: a single paper's line has none.
    const bool slipRule = line.slip != Slip::SinglePaper &&
                          (paper.cheque ? TEDefterOzelPrmHelper::CekKayitlarindaBordroKullanilsin()
                                        : TEDefterOzelPrmHelper::SenetKayitlarindaBordroKullanilsin()) &&
                          !BordroTekCekSenetMi(line);
    const bool perPaper = line.options.TavDetay && !slipRule;
    const QString serial = found["CEKSERI"].AsString();
    const QString place = found["SC_YERI"].AsString();

    TEDefterBelgeRec document;
    if (perPaper)
        document.BELGE_TIPI = line.slip == Slip::Received ? paper.received : paper.given;
    else
        document.BELGE_TIPI = paper.cheque ? "Çek Bordrosu" : "Senet Bordrosu";

    if (perPaper && !line.described.isEmpty())
        document.BELGE_NO = serial.isEmpty() ? found["SC_NO"].AsString() : serial.left(25);
    else if (line.slip != Slip::SinglePaper)
        document.BELGE_NO = line.keyNumber;
    else if (!line.options.TavDetay)
        document.BELGE_NO = serial.isEmpty() ? found["SC_NO"].AsString() : serial;

    if (!paper.paymentPlaces || line.slip == Slip::Received ||
        (line.slip == Slip::Given && place.size() == 1 && QString(paper.paymentPlaces).contains(place)))
        document.S_YEDEK1 = paper.cheque ? "Çek" : "Senet";
    // A whole slip has no one due date.
    const bool slipDate = line.described.isEmpty() && line.slip == Slip::Given && line.ByDueDate();
    document.TARIH = found[slipDate ? "SC_CIKTRH" : "TARIH"].AsDate();
    return document;
}

} // namespace

// clang-format off
namespace TEDefterOzelPrmHelper {
bool DekontBelgeTuruBosKalabilsin() { return GetPrgParamBool("EDEFTER", "DEKONT_BELGE_TURU_BOS_KALABILSIN"); }
bool BelgeNoDuzenle() { return GetPrgParamBool("GENEL", "BELGENODUZENLE"); }
bool ResYevmiyeProseduruKullanilsin() { return GetPrgParamBool("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN"); }
bool KasaTekrarliKayitlarKontrolEdilsin() { return GetPrgParamBool("EDEFTER", "KASA_TEKRARLI_KAYIT"); }
bool CekKayitlarindaVadeTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "CEK_VADE_TARIHI_KULLANILSIN"); }
bool CekKayitlarindaBordroKullanilsin() { return GetPrgParamBool("EDEFTER", "CEK_BORDRO_BILGISI_KULLANILSIN"); }
bool SenetKayitlarindaBordroKullanilsin() { return GetPrgParamBool("EDEFTER", "SENET_BORDRO_BILGISI_KULLANILSIN"); }
bool KasaKayitlarindaEkKontrolYapilsin() { return GetPrgParamBool("EDEFTER", "KASA_EK_KONTROL"); }
bool FaturaKayitlarindaKayitTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "FATURA_KAYIT_TARIHI_KULLANILSIN"); }
bool DekontKayitlarindaIslemTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "DEKONT_ISLEM_TARIHI_KULLANILSIN"); }
} // namespace TEDefterOzelPrmHelper
// clang-format on

void ELedgerDocuments::Add(const DbRow& line, TEDefterBelgeRec document)
{
    document.AYSIRA = ++AySira;
    document.TAVSIRA = line["SIRA"].AsInteger();
    document.TAVFISNO = line["FISNO"].AsString();
    document.SUBE_KODU = line["SUBE_KODU"].AsInteger();
    Records.push_back(std::move(document));
}

void ELedgerDocuments::BosBelgeBilgisiEkle(const DbRow& line, const TBFormMasInfo* info)
{
    Add(line, {{.KAYNAKDOVKUR = info ? info->DigerKaynakDovizKur : QString()}, true});
}

void ELedgerDocuments::CekSenetBelgeBilgisiHazirla(const DbRow& line, const TPrepCekSenetParamData* options,
                                                   const TBFormMasInfo* info)
{
    for (const Paper& paper : kPapers) {
        if (!line["ENTEGREFKEY"].AsString().startsWith(paper.modul))
            continue;
        const PaperLine paperLine = ReadPaperLine(paper, line, options);
        if (const DbRow found = paperLine.slip == Slip::NoDocument ? DbRow() : FindPaper(paperLine)) {
            TEDefterBelgeRec document = DocumentOf(paperLine, found);
            document.KAYNAKDOVKUR = info ? info->DigerKaynakDovizKur : QString();
            return Add(line, document);
        }
    }
    BosBelgeBilgisiEkle(line);
}

void ELedgerDocuments::EDefterBelgeBilgileriYaz(Period period, bool replace) const
{
    QSet<std::pair<QString, int>> stored;
    for (const DbRow& row :
         Select("SELECT TAVFISNO, TAVSIRA FROM TBLTAVFISEK WHERE TAVYIL_KODU = :yil AND TAVAY_KODU = :ay",
                {{"yil", period.year}, {"ay", period.month}}))
        stored.insert({row[0].AsString(), row[1].AsInteger()});

    for (const TEDefterBelgeRec& document : Records) {
        const std::pair line(document.TAVFISNO, document.TAVSIRA);
        if (!stored.contains(line)) {
            InsertDocumentRow(document, period, document.SUBE_KODU);
            stored.insert(line);
        } else if (!document.FNullKey) {
            UpdateDocumentRow(document, period, true, replace ? "" : "AND COALESCE(BELGE_TIPI, ' ') IN ('', ' ')");
        }
    }
}

QString CekSenetNoDuzenle(const QString& number)
{
    if (number.isEmpty() || number.startsWith(u'0') || !TEDefterOzelPrmHelper::BelgeNoDuzenle())
        return number;
    if (number[0] >= u'A' && number[0] <= u'Z')
        return number[0] + PadLeft(number.mid(1, 14), 14, u'0');
    return PadLeft(number, 15, u'0');
}

} // namespace tavelmor
