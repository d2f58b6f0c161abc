// The invoice source of the VAT lists: purchase invoices with their withholding for the deductible list, sales
// invoice lines below the full rate summed by invoice and rate for the reduced-rate list. The same statements for one
// invoice and for thousands: the purchases with their goods lines, then the cards of those lines' stock codes.

#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "ledger/vat/posted_line_price.h"
#include "ledger/vatlists/stock_card_columns.h"
#include "ledger/vatlists/vat_list.h"
#include "ledger/vatlists/vat_list_grouped.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace tavelmor {

namespace {

/// What marks an invoice whose extension row holds no number.
const QString kNoNumber = "XXXXXXXXXXXXXX";
/// The longest goods names and quantity texts gathered for an invoice.
constexpr int kLongestText = 4000;
/// The full rate, from which sales are no longer reduced-rate.
constexpr int kFullRate = 20;

struct Restriction {
    QString condition;
    QString order;
};

/// The condition and order made anew from the frame's choices over the invoice header's real columns.
Restriction RestrictionOf(const QString& state)
{
    if (!state.contains("<?xml"))
        return {};
    ViewFilter filter{.fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS")};
    filter.SetFullData(state);
    return {filter.SQLTxt(), filter.OrderSql()};
}

/// The column of the card that names the goods; STOK_ADI for any that is not offered.
StockCardColumn NameColumn(const QString& stored)
{
    const StockCardColumn card{"STOK_ADI"};
    // The card's own name needs no look at which columns it offers.
    if (stored.trimmed().isEmpty() || AsciiUpper(stored.trimmed()) == card.column)
        return card;
    return OfferedColumn(GoodsNameColumns(), stored).value_or(card);
}

/// The goods name of a card `card` with its extension `extension`, as text, and the join that it needs of the card's
/// extra columns.
struct GoodsNameSql {
    QString name;
    QString join;
    /// The card's own name, by which goods are told apart by their codes.
    bool byCode = false;

    GoodsNameSql(const StockCardColumn& column, const QString& card, const QString& extension)
        : name(CastToVarcharSQL(StockCardExpression(column, {card, extension, card + "X"}))),
          join(ExtraColumnsJoin(column, "TBLSTSABITSAHATABLOESLEME", card + "X", card)),
          byCode(column.column == "STOK_ADI" && column.table == StockCardTable::Card)
    {
    }
};

/// The unit of a line by its selector: the card's first three, or the extra unit of its extension.
const char* kUnit = R"((CASE SH.OLCUBR WHEN 0 THEN COALESCE(ST.OLCU_BR1, '') WHEN 1 THEN COALESCE(ST.OLCU_BR1, '')
                       WHEN 2 THEN COALESCE(ST.OLCU_BR2, '') WHEN 3 THEN COALESCE(ST.OLCU_BR3, '')
                       WHEN 4 THEN COALESCE(IBR.OLCUBIRIMI, '') WHEN 5 THEN COALESCE(IBR.OLCUBIRIMI, '') END))";

/// The places of the columns that both invoice forms read alike, found once for all the rows.
struct InvoiceColumns {
    explicit InvoiceColumns(const DbColumns& columns)
        : entries(columns),
          alisTarihi(columns.PlaceOf("ALISTARIHI")),
          ftSeriNo(columns.PlaceOf("FTSERI_NO")),
          ftFisNo(columns.PlaceOf("FTFIS_NO")),
          gibFatirsNo(columns.PlaceOf("GIB_FATIRS_NO")),
          fatirsNo(columns.PlaceOf("FATIRS_NO")),
          bform(columns.PlaceOf("BFORM")),
          ftirsip(columns.PlaceOf("FTIRSIP")),
          cariKodu(columns.PlaceOf("CARI_KODU")),
          isletme(columns.PlaceOf("ISLETME_KODU")),
          sube(columns.PlaceOf("SUBE_KODU")),
          incKey(columns.PlaceOf("INCKEY_NO"))
    {
    }
    ListEntryColumns entries;
    int alisTarihi, ftSeriNo, ftFisNo, gibFatirsNo, fatirsNo, bform, ftirsip, cariKodu, isletme, sube, incKey;
};

/// The series and number of a line's document: those entered, else the e-document's or the invoice's own.
void SetSeries(TIndKDVRec& rec, const DbRow& row, const InvoiceColumns& columns)
{
    const QString entered = row[columns.ftFisNo].AsString();
    if (!entered.isEmpty() && entered != kNoNumber) {
        rec.FtSeri = row[columns.ftSeriNo].AsString();
        rec.FtFisNo = entered;
        return;
    }
    const QString gib = row[columns.gibFatirsNo].AsString();
    const QString number = gib.isEmpty() ? row[columns.fatirsNo].AsString() : gib;
    if (row[columns.bform].AsString() == "E") {
        rec.FtSeri = FirstCharacters(number, 1);
        rec.FtFisNo = CharactersFrom(number, 1);
    } else {
        rec.FtFisNo = number;
    }
}

/// What both invoice forms take alike of a row.
VatListLine LineOf(const DbRow& row, TIndTip kind, const InvoiceColumns& columns)
{
    VatListLine line;
    TIndKDVRec& rec = line.rec;
    rec.IndTip = kind;
    rec.AlisTarihi = row[columns.alisTarihi].AsDate();
    SetSeries(rec, row, columns);
    SetListEntries(rec, row, columns.entries);
    line.fatirsNo = row[columns.fatirsNo].AsString();
    line.ftirsip = row[columns.ftirsip].AsString();
    line.cariKod = row[columns.cariKodu].AsString();
    line.isletme = row[columns.isletme].AsInteger();
    line.sube = row[columns.sube].AsInteger();
    line.incKey = row[columns.incKey].AsInteger();
    return line;
}

const QString kListColumns = QString(R"(
    COALESCE(FATUIRSEK.%1, FATUIRS.TARIH) ALISTARIHI, FATUIRSEK.FTSERI_NO, FATUIRSEK.FTFIS_NO,
    COALESCE(FATUIRSEK.CARIUNVAN, CASABIT.CARI_ISIM) CARIUNVAN,
    COALESCE(FATUIRSEK.CARIKIMLIKVERGI_NO, CASABITEK.TCKIMLIKNO, CASABIT.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
    FATUIRSEK.GGB_NO, FATUIRSEK.KDVDONEMI, FATUIRSEK.ARACIKIMLIKVERGI_NO, FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP,
    FATUIRS.CARI_KODU, FATUIRS.ISLETME_KODU, FATUIRS.SUBE_KODU, FATUIRS.GIB_FATIRS_NO, FATUIRS.BFORM,
    FATUIRSEK.IADEISLEMTURU, FATUIRSEK.ZEMINSISTEMNO, FATUIRSEK.TAPUKAYITYEVNUM, FATUIRSEK.SEKTORNUM,
    FATUIRSEK.ALTSEKTORNUM, FATUIRSEK.KONUTTESLIMIYAPILAN, FATUIRSEK.INCKEY_NO,
    COALESCE(FATUIRSEK.VERGI_DAIRESI, CASABIT.VERGI_DAIRESI) VERGI_DAIRESI)")
                                 .arg(spare::indkdv::AlisTarihi);

/// A purchase's withholding as the deductible list shows it: what the invoice withheld, to the amount decimals.
const char* kWithheld = "-ROUND(FATUIRS.FAT_ALTM2, :ondalik)";

const char* kParties = R"(
    LEFT JOIN CASABIT ON CASABIT.CARI_KOD = FATUIRS.CARI_KODU
    LEFT JOIN TBLCASABITEK CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD)";

/// What periods after the list's paid of a purchase's withholding.
const char* kPaidLater = R"(
    LEFT JOIN (SELECT REFINCKEYNO, SUM(ODENENTEVKIFAT) SONRAODENEN FROM TBLFATUIRSEKTEVKIFAT
               WHERE DONEM > :donem GROUP BY REFINCKEYNO) TEV3 ON TEV3.REFINCKEYNO = FATUIRSEK.INCKEY_NO)";

/// Purchase invoices of the range, those with paid withholding recorded for the period, and those since the
/// withholding limit date whose withholding is not yet paid in full.
struct PurchaseSet {
    QString from;
    QString where;
    Params params;
};

/// The purchases that the conditions of the list may keep, in parts that the server finds by index, each apart: those
/// of the range and of the days since the withholding limit date before it by their dates, and, of any other date,
/// those whose withholding was paid in the period by their numbers, from the keys of the period's paid rows.
const char* kPurchasesByIndex = R"((FATUIRS.TARIH BETWEEN :bas AND :bit
             OR FATUIRS.TARIH > :sinir AND FATUIRS.TARIH < :bas
             OR FATUIRS.FATIRS_NO = ANY (ARRAY(
                 SELECT PE.FATIRS_NO FROM TBLFATUIRSEK PE
                 WHERE PE.FTIRSIP = '2' AND PE.INCKEY_NO = ANY (ARRAY(
                     SELECT PT.REFINCKEYNO FROM TBLFATUIRSEKTEVKIFAT PT WHERE PT.DONEM = :donem))))))";

PurchaseSet Purchases(const VatListRequest& request, const VatListOptions& options, const Restriction& restriction)
{
    PurchaseSet set;
    set.from = R"(FATUIRS
        LEFT JOIN FATUIRSEK ON FATUIRSEK.FATIRS_NO = FATUIRS.FATIRS_NO AND FATUIRSEK.CARI_KODU = FATUIRS.CARI_KODU
                               AND FATUIRSEK.FTIRSIP = FATUIRS.FTIRSIP AND FATUIRSEK.SUBE_KODU = FATUIRS.SUBE_KODU
        LEFT JOIN (SELECT REFINCKEYNO, SUM(ODENENTEVKIFAT) TOPODENTEV FROM TBLFATUIRSEKTEVKIFAT
                   WHERE DONEM <= :donem GROUP BY REFINCKEYNO) TEV ON TEV.REFINCKEYNO = FATUIRSEK.INCKEY_NO
        LEFT JOIN TBLFATUIRSEKTEVKIFAT TEV2 ON TEV2.REFINCKEYNO = FATUIRSEK.INCKEY_NO AND TEV2.DONEM = :donem)";
    set.where = QString(R"(FATUIRS.FTIRSIP = '2' AND %1
        AND (FATUIRS.TARIH BETWEEN :bas AND :bit OR TEV2.DONEM = :donem
             OR (%2 > COALESCE(TEV.TOPODENTEV, 0)
                 AND FATUIRS.TARIH > :sinir AND FATUIRS.TARIH < :bas)))")
                    .arg(kPurchasesByIndex, kWithheld);
    if (options.sadeceKdvliMatrah)
        set.where += " AND FATUIRS.KDV > 0";
    if (!restriction.condition.isEmpty())
        set.where += " AND (" + restriction.condition + ")";
    set.params = {{"donem", VatListPeriod(request.year, request.month)},
                  {"bas", request.from},
                  {"bit", request.to},
                  {"ondalik", request.amountDecimals},
                  {"sinir", kTevkifatSinirTarihi}};
    return set;
}

/// What the server sends of each goods line of an invoice, between these separators: the stock code, the line's own
/// text, its unit selector and its quantity. The lines come in no order; the cards put them in the order of the goods.
constexpr QChar kLineSeparator{0x1e};
constexpr QChar kFieldSeparator{0x1f};

/// The goods lines of each listed purchase, with its VAT base, in one pass over the lines: FISNO, STHAR_FTIRSIP,
/// STHAR_ACIKLAMA, SUBE_KODU, BASE and GOODS, the lines as `kLineSeparator` and `kFieldSeparator` divide them, the
/// first debit line that the purchase stands posted to, not its VAT nor a reversing entry, of a posting that no
/// reversal has cancelled, such as that of an invoice cancelled and entered again under its number, and else of its
/// latest posting (TAVFISNO, TAVHESKOD), and the sales invoices' extra field of the branch (EK_ALAN).
/// Which of the lines have a card, what it names them and in which units is the cards' part (`GoodsCards`), read once
/// for each stock code rather than for each line. Of the purchases it reads those of one of `kLineParts` parts, by a
/// hash of their numbers.
constexpr int kLineParts = 2;
QString PurchaseLines(const PurchaseSet& set, const VatListOptions& options, int part)
{
    const bool positive = GetPrgParamBool("TAVELMOR", "INDKDVKKOLIMIKTAR");
    // The base counts the lines that the scoped view shows; the goods every line of the invoice with a stock code.
    // A price difference line counts at its price's absolute value, as the invoice posts it.
    // Each listed purchase finds its lines by their document number, so that a year's lines of every kind are not
    // read to pair with a month's purchases; the OFFSET keeps the lines' sub-select apart, which the server would
    // otherwise pair with the purchases by hashing all of them, as the fetch has it do elsewhere. Grouped by number,
    // account and branch alone (the side is the purchases'), the lines come in the purchases' order, and are not
    // sorted. Branches number their purchases each for itself: a line or a posting of another branch is the
    // purchase's only where that branch has no purchase of the number from the seller, as a dispatch note's. The
    // posting's key holds the number padded with blanks to its 15 characters, which the purchase's own number lacks;
    // a key written without the padding is found too.
    return QString(R"(SELECT G.*, MF.FISNO TAVFISNO, MF.HES_KOD TAVHESKOD FROM (
    SELECT K.FATIRS_NO FISNO, CAST('2' AS varchar) STHAR_FTIRSIP, K.CARI_KODU STHAR_ACIKLAMA, K.SUBE_KODU,
           SUM((CASE WHEN SH.STHAR_GCMIK <> 0 THEN SH.STHAR_GCMIK ELSE 1 END) * )" +
                   PostedLinePrice("SH") + R"()
               FILTER (WHERE SH.SUBE_KODU = ANY (CAST((SELECT session_branches()) AS integer[])) AND COALESCE(SH.%5, 0) <> -1%1) BASE,
           string_agg(concat_ws(chr(31), SH.STOK_KODU, COALESCE(SH.EKALAN, ''), COALESCE(SH.OLCUBR, -1),
                                (CASE SH.STHAR_GCMIK WHEN 0 THEN 1 ELSE SH.STHAR_GCMIK END) *
                                (CASE WHEN SH.CEVRIM > 0 THEN SH.CEVRIM ELSE 1 END)), chr(30))
               FILTER (WHERE SH.STOK_KODU IS NOT NULL AND (SH.%5 %2 0 OR SH.%5 IS NULL)) GOODS,
           (SELECT EK_ALAN FROM TBLSFATUPRM WHERE SUBE_KODU = session_branch()) EK_ALAN
    FROM (SELECT DISTINCT FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU, FATUIRS.SUBE_KODU FROM %3 WHERE %4
          AND %6 = %7) K
    LEFT JOIN LATERAL (SELECT SH.SUBE_KODU, SH.STHAR_GCMIK, SH.STHAR_NF, SH.STHAR_HTUR, SH.%5, SH.STOK_KODU,
                              SH.EKALAN, SH.OLCUBR, SH.CEVRIM, SH.STHAR_KDV FROM TBLSTHAR SH
                       WHERE SH.FISNO = K.FATIRS_NO AND SH.STHAR_FTIRSIP = '2' AND SH.STHAR_ACIKLAMA = K.CARI_KODU
                         AND (SH.SUBE_KODU = K.SUBE_KODU
                              OR NOT EXISTS (SELECT 1 FROM TBLFATUIRS O
                                             WHERE O.SUBE_KODU = SH.SUBE_KODU AND O.FTIRSIP = '2'
                                               AND O.FATIRS_NO = K.FATIRS_NO AND O.CARI_KODU = K.CARI_KODU))
                       OFFSET 0) SH ON true
    GROUP BY K.FATIRS_NO, K.CARI_KODU, K.SUBE_KODU) G
    LEFT JOIN LATERAL (SELECT T.FISNO, T.HES_KOD FROM TAVFIS T
                       WHERE T.ENTEGREFKEY IN ('012' || RPAD(G.FISNO, 15) || G.STHAR_ACIKLAMA,
                                               '012' || G.FISNO || G.STHAR_ACIKLAMA)
                         AND T.BA = '1'
                         AND T.HES_KOD NOT LIKE '191%' AND T.HES_KOD NOT LIKE '192%'
                         AND COALESCE(TRIM(T.KAYITSEKLI), '') IN ('', 'D')
                         AND (T.SUBE_KODU = G.SUBE_KODU
                              OR NOT EXISTS (SELECT 1 FROM TBLFATUIRS O
                                             WHERE O.SUBE_KODU = T.SUBE_KODU AND O.FTIRSIP = '2'
                                               AND O.FATIRS_NO = G.FISNO AND O.CARI_KODU = G.STHAR_ACIKLAMA))
                       ORDER BY )" VAT_LIST_REVERSED_POSTING("T") R"(, COALESCE(T.ISLEMSIRANO, 0) DESC, T.YIL_KODU,
                                T.AY_KODU, T.FISNO, T.SIRA
                       LIMIT 1) MF ON true)")
        .arg(options.sadeceKdvliMatrah ? " AND SH.STHAR_KDV > 0" : "", positive ? ">=" : "<=", set.from, set.where,
             spare::sthar::Koli)
        .arg(PartOfSQL("FATUIRS.FATIRS_NO", kLineParts))
        .arg(part);
}

/// A stock card as the goods lines read it.
struct GoodsCard {
    QString name;
    /// By the line's selector: the card's first unit (0 and 1), its second (2), its third (3), the extra unit of its
    /// extension (4 and 5).
    std::array<QString, 4> units;
    /// Its goods' place in the order of the goods: by stock code, or by name where the names tell goods apart (equal
    /// names, equal places), as the server compares them.
    int place = 0;

    const QString& Unit(int selector) const
    {
        static const QString none;
        switch (selector) {
        case 0:
        case 1: return units[0];
        case 2: return units[1];
        case 3: return units[2];
        case 4:
        case 5: return units[3];
        default: return none;
        }
    }
};

/// The cards of the stock codes, by one statement however many there are.
QHash<QString, GoodsCard> GoodsCards(const QSet<QStringView>& codes, const GoodsNameSql& goods)
{
    // Also for no codes, so that the statements are the same however the lines fall into the parts.
    QHash<QString, GoodsCard> cards;
    QStringList wanted;
    wanted.reserve(codes.size());
    for (const QStringView code : codes)
        wanted << code.toString();
    const DbRows rows =
        Select(QString(R"(SELECT ST.STOK_KODU, COALESCE(%1, '') NAME, COALESCE(ST.OLCU_BR1, '') BR1,
                   COALESCE(ST.OLCU_BR2, '') BR2, COALESCE(ST.OLCU_BR3, '') BR3, COALESCE(IBR.OLCUBIRIMI, '') BR4,
                   dense_rank() OVER (ORDER BY %2) PLACE
                   FROM TBLSTSABIT ST
                   LEFT JOIN TBLSTSABITEK STEK ON STEK.STOK_KODU = ST.STOK_KODU
                   LEFT JOIN TBLSTBIRIM IBR ON IBR.INCKEYNO = STEK.%3%4
                   WHERE ST.STOK_KODU = ANY (CAST(:codes AS varchar[])))")
                   .arg(goods.name, goods.byCode ? "ST.STOK_KODU" : goods.name, spare::stsabitek::EkBirim, goods.join),
               {{"codes", wanted}});
    cards.reserve(rows.Count());
    for (const DbRow& row : rows) {
        GoodsCard& card = cards[row[0].AsString()];
        card.name = row[1].AsString();
        for (int unit = 0; unit < 4; ++unit)
            card.units[size_t(unit)] = row[2 + unit].AsString();
        card.place = row[6].AsInteger();
    }
    return cards;
}

/// One goods line of an invoice as `PurchaseLines` sends it.
struct GoodsLine {
    QStringView code;
    QStringView text;
    int selector = -1;
    Decimal quantity;
};

QList<GoodsLine> GoodsLinesOf(QStringView lines)
{
    QList<GoodsLine> goods;
    goods.reserve(lines.count(kLineSeparator) + 1);
    for (const QStringView line : qTokenize(lines, kLineSeparator, Qt::SkipEmptyParts)) {
        std::array<QStringView, 4> fields;
        size_t count = 0;
        for (const QStringView field : qTokenize(line, kFieldSeparator)) {
            if (count == fields.size()) {
                ++count;
                break;
            }
            fields[count++] = field;
        }
        if (count != fields.size())
            continue;
        goods.append({fields[0], fields[1], fields[2].toInt(), Decimal::Parse(fields[3]).value_or(Decimal())});
    }
    return goods;
}

/// The name of a line: its own text where it has one, else the card's; `servicesOnly` keeps the texts of services
/// alone, as the sales invoices' extra-field parameter says unless it is "H".
QStringView LineName(QStringView code, const QString& cardName, QStringView text, bool servicesOnly)
{
    return (!servicesOnly || code.startsWith(u"HIZ")) && !text.isEmpty() ? text : QStringView(cardName);
}

/// The keys seen so far and their places: looked for along the few that an invoice has, and by hashing beyond.
template <class Key>
class SeenKeys {
public:
    /// The key's place, and whether it is new.
    std::pair<qsizetype, bool> Insert(const Key& key)
    {
        constexpr qsizetype kAlong = 32;
        if (keys_.size() < kAlong) {
            if (const qsizetype place = keys_.indexOf(key); place >= 0)
                return {place, false};
        } else {
            if (hashed_.isEmpty()) {
                for (qsizetype place = 0; place < keys_.size(); ++place)
                    hashed_.insert(keys_[place], place);
            }
            if (const auto known = hashed_.constFind(key); known != hashed_.cend())
                return {*known, false};
            hashed_.insert(key, keys_.size());
        }
        keys_ << key;
        return {keys_.size() - 1, true};
    }

private:
    QVarLengthArray<Key, 16> keys_;
    QHash<Key, qsizetype> hashed_;
};

/// A goods name and its quantities of one invoice.
struct Goods {
    QString name;
    /// By goods and unit, in the order in which they first come: the unit and the quantity.
    QList<std::pair<QStringView, Decimal>> quantities;
};

/// The cards by the stock codes, looked up without copying the codes.
using CardsByCode = QHash<QStringView, const GoodsCard*>;

/// The goods name and quantities of one purchase from its lines with a card, in the order of the goods and then of
/// their units; `byCode` tells goods apart by their stock codes, else by their names.
Goods GoodsOf(const QList<GoodsLine>& lines, const CardsByCode& cards, const VatListSourceParameters& parameters,
              bool byCode, bool servicesOnly)
{
    struct Carded {
        const GoodsLine* line;
        const GoodsCard* card;
        QStringView unit;
    };
    QVarLengthArray<Carded, 16> carded;
    for (const GoodsLine& line : lines) {
        if (const GoodsCard* card = cards.value(line.code))
            carded.push_back({&line, card, card->Unit(line.selector)});
    }
    const auto before = [](const Carded& a, const Carded& b) {
        return a.card->place != b.card->place ? a.card->place < b.card->place : a.unit < b.unit;
    };
    // The few lines of an invoice are put in order where they stand; equal ones keep theirs.
    if (carded.size() <= 16) {
        for (qsizetype at = 1; at < carded.size(); ++at) {
            for (qsizetype to = at; to > 0 && before(carded[to], carded[to - 1]); --to)
                std::swap(carded[to], carded[to - 1]);
        }
    } else {
        std::stable_sort(carded.begin(), carded.end(), before);
    }

    Goods of;
    SeenKeys<std::pair<QStringView, QStringView>> named;
    SeenKeys<std::pair<QStringView, QStringView>> kept;
    // The name's length in characters, which its limits count.
    qsizetype nameLength = 0;
    for (const Carded& item : carded) {
        const QStringView name = LineName(item.line->code, item.card->name, item.line->text, servicesOnly);
        if (const auto [place, added] = named.Insert({item.line->code, name}); added) {
            const qsizetype length = CharacterCount(name);
            if (place == 0) {
                of.name = name.toString();
                nameLength = length;
            } else if (nameLength + 1 + length <= kLongestText) {
                of.name += ',';
                of.name += name;
                nameLength += 1 + length;
                if (parameters.nameLimit > 0 && nameLength > parameters.nameLimit && !parameters.malCinsStr.isEmpty()) {
                    of.name = parameters.malCinsStr;
                    nameLength = CharacterCount(of.name);
                }
            }
        }
        const QStringView goods = byCode ? item.line->code : QStringView(item.card->name);
        if (const auto [place, added] = kept.Insert({goods, item.unit}); added)
            of.quantities.append({item.unit, item.line->quantity});
        else
            of.quantities[place].second += item.line->quantity;
    }
    // Under the long-name text all quantities of a unit are summed.
    if (!parameters.malCinsStr.isEmpty() && of.name == parameters.malCinsStr) {
        QList<std::pair<QStringView, Decimal>> byUnit;
        SeenKeys<QStringView> units;
        for (const auto& [unit, quantity] : of.quantities) {
            if (const auto [place, added] = units.Insert(unit); added)
                byUnit.append({unit, quantity});
            else
                byUnit[place].second += quantity;
        }
        of.quantities = byUnit;
    }
    of.name = FirstCharacters(of.name, kLongestText);
    return of;
}

QString QuantityText(const Goods& goods, int decimals)
{
    QString text;
    for (const auto& [unit, quantity] : goods.quantities) {
        if (!text.isEmpty())
            text += u", ";
        text += FormatFloatMask(decimals, true, true, quantity);
        text += ' ';
        text += unit;
    }
    return FirstCharacters(text, kLongestText);
}

/// What the lines of a purchase give it: the sum of its VAT base, and the name and quantities of its goods; and the
/// journal voucher and account that it was posted to.
struct PurchaseGoods {
    Decimal base;
    QString name;
    QString quantities;
    QString voucher;
    QString account;
};

/// A listed purchase: its number, its seller's account (they are all purchases) and its branch.
struct PurchaseKey {
    QStringView number;
    QStringView account;
    int branch = 0;

    bool operator==(const PurchaseKey&) const = default;
};

size_t qHash(const PurchaseKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.number, key.account, key.branch);
}

/// What the lines of the listed purchases give each of them, by the purchase's key, whose texts are held here.
struct PurchasesGoods {
    struct Read {
        QString number;
        QString account;
        int branch = 0;
        DbRow row;
        QString text;
        QList<GoodsLine> goods;
    };
    std::vector<Read> read;
    QHash<PurchaseKey, PurchaseGoods> byPurchase;
};

/// The lines of the purchases that `PurchaseLines` reads, and the cards of their stock codes, made into what each
/// purchase takes of them.
void ReadPurchaseGoods(PurchasesGoods& purchases, const QString& statement, const Params& params,
                       const GoodsNameSql& goodsName, const VatListSourceParameters& parameters, int quantityDecimals)
{
    // Pairing the lines with their invoices by hashing, as the list's statement does. The rows are taken apart as
    // they come, while the server groups the rest.
    Execute("SET LOCAL enable_nestloop = off");
    DbStream stream = SelectStream(statement, params);
    const int branch = stream.Columns().PlaceOf("SUBE_KODU");
    const int base = stream.Columns().PlaceOf("BASE");
    const int goodsColumn = stream.Columns().PlaceOf("GOODS");
    const int ekAlan = stream.Columns().PlaceOf("EK_ALAN");
    const int voucher = stream.Columns().PlaceOf("TAVFISNO");
    const int account = stream.Columns().PlaceOf("TAVHESKOD");
    std::vector<PurchasesGoods::Read>& rows = purchases.read;
    QSet<QStringView> codes;
    for (const DbRow& row : stream) {
        PurchasesGoods::Read& read = rows.emplace_back(PurchasesGoods::Read{
            row[0].AsString(), row[2].AsString(), row[branch].AsInteger(), row, row[goodsColumn].AsString(), {}});
        read.goods = GoodsLinesOf(read.text);
        for (const GoodsLine& line : read.goods)
            codes.insert(line.code);
    }
    const QHash<QString, GoodsCard> cards = GoodsCards(codes, goodsName);
    CardsByCode byCodes;
    byCodes.reserve(cards.size());
    for (auto card = cards.cbegin(); card != cards.cend(); ++card)
        byCodes.insert(card.key(), &card.value());

    const bool servicesOnly = rows.empty() || rows.front().row[ekAlan].AsString() != "H";
    purchases.byPurchase.reserve(qsizetype(rows.size()));
    for (const PurchasesGoods::Read& read : rows) {
        PurchaseGoods& purchase = purchases.byPurchase[{read.number, read.account, read.branch}];
        purchase.base = read.row[base].AsDecimal();
        purchase.voucher = read.row[voucher].AsString();
        purchase.account = AccountHead(read.row[account].AsString());
        if (read.goods.isEmpty())
            continue;
        const Goods named = GoodsOf(read.goods, byCodes, parameters, goodsName.byCode, servicesOnly);
        purchase.name = named.name;
        purchase.quantities = QuantityText(named, quantityDecimals);
    }
}

QList<VatListLine> DeductibleInvoices(const VatListRequest& request, const VatListOptions& options,
                                      const VatListSourceParameters& parameters)
{
    const Restriction restriction = RestrictionOf(parameters.genel);
    const PurchaseSet set = Purchases(request, options, restriction);
    const GoodsNameSql goodsName(NameColumn(parameters.stokAdiSahasi), "ST", "STEK");

    // The purchases' lines are read beside the purchases themselves, on the same snapshot of the books, in parts
    // that read at once, by the readers that the fetch was given. A fetch within a caller's transaction is given
    // none: a reader would not see what that transaction wrote, and reads its parts itself.
    std::array<PurchasesGoods, kLineParts> purchaseGoods;
    std::vector<SnapshotReader*> readers;
    std::vector<std::function<void()>> readHere;
    // They read into what is here: they end before this does, whichever way, stopped together.
    const auto stopReaders = qScopeGuard([&] { SnapshotReader::StopEach(readers); });
    for (int part = 0; part < kLineParts; ++part) {
        const auto read = [&, part, statement = PurchaseLines(set, options, part)] {
            ReadPurchaseGoods(purchaseGoods[size_t(part)], statement, set.params, goodsName, parameters,
                              request.quantityDecimals);
        };
        if (part >= request.beside.size()) {
            readHere.push_back(read);
            continue;
        }
        readers.push_back(request.beside[part].get());
        readers.back()->Start(read);
    }

    // The base without the lines' sum, which comes with the goods. The costs of an import file are shared by its
    // invoices in proportion to their totals, as the B forms share them: each invoice bears its part, and the file's
    // invoices together bear the costs once. A file whose invoices carry no totals to share by leaves them whole.
    const QString base = QString(R"(-(CASE WHEN COALESCE(FATUIRS.EXPORTREFNO, '') = '' THEN 0
                ELSE (SELECT COALESCE(SUM(TRA.TUTAR) * COALESCE(FATUIRS.GENELTOPLAM
                          / NULLIF(KSF_GETEXPORTREF_GENELTOPLAM(FATUIRS.EXPORTREFNO), 0), 1), 0)
                      FROM DEKOTRA TRA
                      WHERE TRA.EXPORTREFNO = FATUIRS.EXPORTREFNO AND TRA.SERI_NO = 'IT' AND TRA.B_A = 'B'
                        AND TRA.KOD NOT LIKE '191%' AND TRA.KOD NOT LIKE '192%'
                        AND COALESCE(TRA.EXEXPENSETYPE, 0) NOT IN (0, 1)) END)
        - COALESCE(FATUIRSEK.%1, 0))")
                             .arg(spare::fatuirsek::KdvMatrahEkDeger);
    const QString order = restriction.order.isEmpty() ? QString() : restriction.order + ", ";
    // The server expects a few invoices where a year has tens of thousands: it is to pair them with their
    // extensions and withholding by hashing. The fetch is a transaction of its own.
    Execute("SET LOCAL enable_nestloop = off");
    // The lines are made as the rows arrive.
    DbStream rows = SelectStream(QString("SELECT %1, FATUIRSEK.MALCINS, FATUIRSEK.MALMIKTAR, %2 KDVMATRAH, "
                                         "FATUIRS.KDV + COALESCE(FATUIRSEK.%7, 0) KDV, %8 TEVKIFATTUT, "
                                         "COALESCE(TEV.TOPODENTEV, 0) TOPODENTEV, TEV2.ODENENTEVKIFAT, TEV2.DONEM, "
                                         "COALESCE(TEV3.SONRAODENEN, 0) SONRAODENEN FROM %3 %4 "
                                         "WHERE %5 ORDER BY %6FATUIRS.TARIH, FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU")
                                     .arg(kListColumns, base, set.from, QString(kParties) + kPaidLater, set.where,
                                          order, spare::fatuirsek::KdvEkDeger, kWithheld),
                                 set.params);

    const InvoiceColumns columns(rows.Columns());
    const int donem = rows.Columns().PlaceOf("DONEM");
    const int withheld = rows.Columns().PlaceOf("TEVKIFATTUT");
    const int paidSoFar = rows.Columns().PlaceOf("TOPODENTEV");
    const int recorded = rows.Columns().PlaceOf("ODENENTEVKIFAT");
    const int paidLater = rows.Columns().PlaceOf("SONRAODENEN");
    QList<VatListLine> lines;
    for (const DbRow& row : rows) {
        VatListLine line = LineOf(row, itBorc, columns);
        TIndKDVRec& rec = line.rec;
        line.storedPeriod = row[donem].AsString();
        if (rec.AlisTarihi >= kTevkifatSinirTarihi)
            SetWithholding(line, row[withheld].AsDecimal(), row[paidSoFar].AsDecimal(), row[recorded].AsDecimal(),
                           row[paidLater].AsDecimal(), request, options);
        lines << std::move(line);
    }

    for (const std::function<void()>& read : readHere)
        read();
    // A part that fails stops the other.
    SnapshotReader::WaitEach(readers);
    for (VatListLine& line : lines) {
        const PurchaseKey key{line.fatirsNo, line.cariKod, line.sube};
        const PurchaseGoods* goods = nullptr;
        for (const PurchasesGoods& part : purchaseGoods) {
            if (const auto found = part.byPurchase.constFind(key); found != part.byPurchase.cend())
                goods = &*found;
        }
        TIndKDVRec& rec = line.rec;
        if (goods) {
            rec.KDVMatrah += goods->base;
            rec.TavFisNo = goods->voucher;
            rec.TavHesapKodu = goods->account;
            if (rec.MalCins.isEmpty())
                rec.MalCins = goods->name;
            if (rec.MalMiktar.isEmpty())
                rec.MalMiktar = goods->quantities;
        }
        // Quantities times prices may hold more places than an amount: the list, and the document and workbook made
        // from it, hold the base to the kuruş as the grid shows it.
        rec.KDVMatrah = rec.KDVMatrah.Round(request.amountDecimals);
    }
    return lines;
}

QList<VatListLine> ReducedRateSales(const VatListRequest& request, const VatListOptions& options,
                                    const VatListSourceParameters& parameters)
{
    const Restriction restriction = RestrictionOf(parameters.genel);
    QString where = "FATUIRS.FTIRSIP = '1' AND FATUIRS.TARIH BETWEEN :bas AND :bit";
    where +=
        parameters.exportRegistered ? " AND (FATUIRS.EXPORTTYPE = 5 OR FATUIRS.TIPI <> 6)" : " AND FATUIRS.TIPI <> 6";
    if (!restriction.condition.isEmpty())
        where += " AND (" + restriction.condition + ")";
    // The lines of an invoice at one rate are one row; the user's order, then the invoice's and the rate's. Its base
    // and its VAT add each line's to the kuruş, as the invoice shows its lines; a line without a quantity, as a
    // service or a price difference is sold, counts once, as the purchases' lines do, and a price difference kept
    // below zero on its line at its absolute value, as the invoice posts it. An invoice's lines are those of
    // its number and its buyer: another branch's sale of the same number to another buyer keeps its own.
    const QString order = (restriction.order.isEmpty() ? QString() : restriction.order + ", ") +
                          "FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU, FATUIRS.SUBE_KODU, L.STHAR_KDV";
    const GoodsNameSql goodsName(NameColumn(parameters.stokAdiSahasi), "STS", "STSABITEK");
    const QString unit = QString(kUnit).replace("SH.", "ST.").replace("ST.OLCU_BR", "STS.OLCU_BR");
    const DbRows rows = Select(
        QString("SELECT %1, L.STHAR_KDV, FATUIRSEK.MALCINS STORED_MALCINS, FATUIRSEK.MALMIKTAR STORED_MALMIKTAR, "
                "L.MALCINS, L.MALMIKTAR, L.KDVMATRAH, L.KDV FROM FATUIRS "
                // The invoice's lines at each rate below the full one.
                "JOIN LATERAL (SELECT ST.STHAR_KDV, string_agg(DISTINCT %2, ',') MALCINS, "
                "  string_agg(translate(to_char(Q.MIKTAR, 'FM999,999,999,990.00'), ',.', '.,') || ' ' || %3, "
                "             ', ' ORDER BY ST.INCKEYNO) MALMIKTAR, "
                "  SUM(ROUND(Q.MIKTAR * Q.FIYAT, 2)) KDVMATRAH, "
                "  SUM(ROUND(Q.MIKTAR * Q.FIYAT * ST.STHAR_KDV / 100, 2)) KDV "
                "  FROM STHAR ST "
                "  CROSS JOIN LATERAL (SELECT CASE WHEN ST.STHAR_GCMIK <> 0 THEN ST.STHAR_GCMIK ELSE 1 END MIKTAR, "
                "    " +
                PostedLinePrice("ST") +
                " FIYAT) Q "
                "  LEFT JOIN TBLSTSABIT STS ON STS.STOK_KODU = ST.STOK_KODU "
                "  LEFT JOIN TBLSTSABITEK STSABITEK ON STSABITEK.STOK_KODU = STS.STOK_KODU "
                "  LEFT JOIN TBLSTBIRIM IBR ON IBR.INCKEYNO = STSABITEK.%9%8 "
                "  WHERE ST.FISNO = FATUIRS.FATIRS_NO AND ST.STHAR_FTIRSIP = FATUIRS.FTIRSIP "
                "    AND ST.STHAR_ACIKLAMA = FATUIRS.CARI_KODU "
                // A line of another branch that sold under the same number to the same buyer is that branch's
                // invoice's; one of a branch without such an invoice, as a dispatch note's, stays this one's.
                "    AND (ST.SUBE_KODU = FATUIRS.SUBE_KODU OR NOT EXISTS (SELECT 1 FROM FATUIRS O "
                "         WHERE O.SUBE_KODU = ST.SUBE_KODU AND O.FTIRSIP = FATUIRS.FTIRSIP "
                "           AND O.FATIRS_NO = FATUIRS.FATIRS_NO AND O.CARI_KODU = FATUIRS.CARI_KODU)) "
                "    AND ST.STHAR_KDV < :tam %4 GROUP BY ST.STHAR_KDV) L ON true %5 "
                "LEFT JOIN FATUIRSEK ON FATUIRSEK.FATIRS_NO = FATUIRS.FATIRS_NO "
                "AND FATUIRSEK.CARI_KODU = FATUIRS.CARI_KODU AND FATUIRSEK.FTIRSIP = FATUIRS.FTIRSIP "
                "AND FATUIRSEK.SUBE_KODU = FATUIRS.SUBE_KODU AND FATUIRSEK.KDV = L.STHAR_KDV "
                "WHERE %6 ORDER BY %7")
            .arg(QString(kListColumns), goodsName.name, unit, options.sadeceKdvliMatrah ? "AND ST.STHAR_KDV > 0" : "",
                 kParties, where, order, goodsName.join, spare::stsabitek::EkBirim),
        {{"bas", request.from}, {"bit", request.to}, {"tam", kFullRate}});
    const InvoiceColumns columns(rows.Columns());
    const int storedName = rows.Columns().PlaceOf("STORED_MALCINS");
    const int storedQuantity = rows.Columns().PlaceOf("STORED_MALMIKTAR");
    const int rate = rows.Columns().PlaceOf("STHAR_KDV");
    QList<VatListLine> lines;
    for (const DbRow& row : rows) {
        VatListLine line = LineOf(row, itAlacak, columns);
        if (const QString stored = row[storedName].AsString(); !stored.isEmpty())
            line.rec.MalCins = stored;
        if (const QString stored = row[storedQuantity].AsString(); !stored.isEmpty())
            line.rec.MalMiktar = stored;
        line.rec.KDVOran = row[rate].AsDecimal();
        lines << std::move(line);
    }
    return lines;
}

} // namespace

int InvoiceReadersBeside(TIndTip kind)
{
    return kind == itBorc ? kLineParts : 0;
}

Decimal PurchaseWithholding(const VatListLine& line, int amountDecimals)
{
    return SelectValue(QString(R"(SELECT %1 FROM TBLFATUIRS FATUIRS WHERE FATUIRS.SUBE_KODU = :sube
                                  AND FATUIRS.FTIRSIP = :ftirsip AND FATUIRS.FATIRS_NO = :no
                                  AND FATUIRS.CARI_KODU = :cari FOR SHARE)")
                           .arg(kWithheld),
                       {{"sube", line.sube},
                        {"ftirsip", line.ftirsip},
                        {"no", line.fatirsNo},
                        {"cari", line.cariKod},
                        {"ondalik", amountDecimals}})
        .AsDecimal();
}

QList<VatListLine> FetchInvoiceLines(const VatListRequest& request, const VatListOptions& options)
{
    std::optional<VatListSourceParameters> parameters = ReadVatListSourceParameters(VatSource::Invoice, request.kind);
    if (!parameters) {
        if (!request.goOnWithoutParameters || !request.goOnWithoutParameters())
            Abort();
        parameters.emplace();
    }
    return request.kind == itBorc ? DeductibleInvoices(request, options, *parameters)
                                  : ReducedRateSales(request, options, *parameters);
}

} // namespace tavelmor
