/*
 * Holds the fixed table that sets the kinds of electronic records apart, with small derivations
 * over the record structures: keys, period balances, stock kinds and line counts. Captions,
 * control names and groups go through KindOf, which uses a kind's number as an index into the
 * table, so the enum and the table must change together. The other functions only read the values
 * they are given or called on.
 */
#include "ledger/vuk431/e_records.h"

#include "platform/decimal.h"

namespace tavelmor {

const std::vector<EKayitKind>& VUK431Kinds()
{
    using enum ERecordFamily;
    // A row must stand at the index equal to its kind's number, for KindOf does not compare the
    // kind field. Values are filled by position, so two swapped strings still compile.
    static const std::vector<EKayitKind> kinds{
        {vuk431detNone, vuk431kayitFatura, Invoice, "", false, "", "", "", "", "", "", "", "", "", " "},
        {vuk431detSatisFat, vuk431kayitFatura, Invoice, "KISIT1", false, "1", "SFATUPRM", "Alıcı", "Satış",
         "Satış Faturaları", "Satış Faturaları", "Satış Faturaları", "SatisFaturalari", "Fatura", "FatSatis"},
        {vuk431detAlisFat, vuk431kayitFatura, Invoice, "KISIT2", false, "2", "AFATUPRM", "Satıcı", "Alış",
         "Alış Faturaları", "Alış Faturaları", "Alış Faturaları", "AlisFaturalari", "Fatura", "FatAlis"},
        {vuk431detIthalat, vuk431kayitDisTicaret, ForeignTrade, "KISIT1", false, "2", "AFATUPRM", "Satıcı", "Ithalat",
         "Ithalat Kayıtları", "İthalat", "Ithalat Kayıtları", "IthalatKayitlari", "Ithalat", "Ithalat"},
        {vuk431detIhracat, vuk431kayitDisTicaret, ForeignTrade, "KISIT2", false, "1", "SFATUPRM", "Alıcı", "Ihracat",
         "Ihracat Kayıtları", "İhracat", "Ihracat Kayıtları", "IhracatKayitlari", "Ihracat", "Ihracat"},
        {vuk431detStok, vuk431kayitStok, Stock, "KISIT1", true, "", "", "", "Stok", "Envanter Kayıtları", "Stok",
         "Stok Kayıtları", "StokKayitlari", "Stok", "Stok"},
        {vuk431detUretimGirdi, vuk431kayitUretim, Stock, "KISIT1", true, "", "", "", "Stok", "Envanter Kayıtları",
         "Üretim Girdileri", "Üretim Girdileri", "UretimGirdileri", "UretimGirdi", "UretimGirdi"},
        {vuk431detUretimCikti, vuk431kayitUretim, Stock, "KISIT1", true, "", "", "", "Stok", "Envanter Kayıtları",
         "Üretim Çıktıları", "Üretim Çıktıları", "UretimCiktilari", "UretimCikti", "UretimCikti"},
        {vuk431detUretimRecete, vuk431kayitUretim, Recipe, "KISIT1", true, "", "", "", "Stok", "Envanter Kayıtları",
         "Üretim Reçeteleri", "Üretim Reçeteleri", "UretimReceteleri", "UretimRecete", "UretimRec"},
        {vuk431detUretimReceteSeri, vuk431kayitFatura, Serial, "", false, "", "", "", "", "", "Üretim Serileri", "", "",
         "", "UretimRecSeri"},
    };
    return kinds;
}

// A number outside the table, negative or too large, gives the vuk431detNone row instead of
// failing; vuk431detStok is 5 and gets the sixth row.
const EKayitKind& KindOf(TVUK431DetayKayitTipi kind)
{
    const auto& kinds = VUK431Kinds();
    return kind >= 0 && size_t(kind) < kinds.size() ? kinds[size_t(kind)] : kinds.front();
}

QString EKayitTabCaption(TVUK431DetayKayitTipi kind)
{
    return kind == vuk431detStok ? "Stok Kayıtları" : QString::fromUtf8(KindOf(kind).sheetName);
}

QString EKayitTabName(TVUK431DetayKayitTipi kind)
{
    // The named cases differ from their suffix: FatSatis would give tsVUKFatSatis.
    switch (kind) {
    case vuk431detSatisFat: return "tsVUKFaturaSatis";
    case vuk431detAlisFat: return "tsVUKFaturaAlis";
    case vuk431detUretimRecete: return "tsVUKUretimRecete";
    default: return "tsVUK" + QString::fromLatin1(KindOf(kind).suffix);
    }
}

TVUK431KayitTip GetKayitTipByDetay(TVUK431DetayKayitTipi kind)
{
    return KindOf(kind).group;
}

namespace {

// An absent date becomes empty text, so that two absent dates compare equal in a key.
QString DateKey(QDate date)
{
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

} // namespace

QString TVUKEKayitBelgeMas::Key() const
{
    return QStringList{KovFTIRSIP, KovFatirsNo, KovCariKod, QString::number(KovSiraNo)}.join('&');
}

// The voucher's date and number take part, so an invoice posted on two vouchers gives two keys.
// Empty parts keep their separators: number A1 and account C1 alone give "&A1&C1&&".
QString TVUKEKayitBelgeMas::BelgeKey() const
{
    return QStringList{DateKey(BelgeTarih), KovFatirsNo, KovCariKod, DateKey(YevmiyeTarih), YevmiyeNo}.join('&');
}

// Leaves out the quantity carried over: 100 in, 80 out and 5 carried over give 20 here and 25 in
// DonemSonuMik.
double TStokDonemData::DonemBakiyeMik() const
{
    return (Decimal::FromDouble(DonemGirisMik) - Decimal::FromDouble(DonemCikisMik)).ToDouble();
}

double TStokDonemData::DonemBakiyeTutar() const
{
    return (Decimal::FromDouble(DonemGirisTutar) - Decimal::FromDouble(DonemCikisTutar)).ToDouble();
}

double TStokDonemData::DonemSonuMik() const
{
    return (Decimal::FromDouble(DonemGirisMik) - Decimal::FromDouble(DonemCikisMik) + Decimal::FromDouble(DevirMik))
        .ToDouble();
}

// Empty text and lower-case letters also end as vuk431mtMamul; vuk431mtNone is never returned.
TVUK431MaterialType MaterialTypeOf(const QString& letter)
{
    static const std::map<QString, TVUK431MaterialType> letters{
        {"I", vuk431mtIlkMadde}, {"B", vuk431mtAmbalaj},   {"T", vuk431mtTicari}, {"F", vuk431mtFason},
        {"D", vuk431mtDiger},    {"Y", vuk431mtYariMamul}, {"A", vuk431mtYanUrun}};
    const auto found = letters.find(letter);
    return found == letters.end() ? vuk431mtMamul : found->second;
}

// Stock cards and serials are not counted: a pool with only those gives 0.
int EKayitPool::LineCount() const
{
    int count = 0;
    for (const TVUKEKayitBelgeMas& document : documents)
        count += int(document.BelgeTraList.size());
    return count;
}

// The pointer leads into the set's own map, so it must not outlive the set; callers must test it
// for null.
const EKayitPool* EKayitSet::Pool(TVUK431DetayKayitTipi kind) const
{
    const auto found = pools.find(kind);
    return found == pools.end() ? nullptr : &found->second;
}

} // namespace tavelmor
