#include "declarations/pages/annex_rows.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/pages/page_text.h"
#include "platform/formats.h"
#include "platform/messages.h"
#include "platform/whole_characters.h"

#include <algorithm>

namespace tavelmor::pages {

namespace msg {
constexpr Message TamSayiDegil{11470};
constexpr Message SayiDegil{11471};
constexpr Message TarihDegil{11472};
constexpr Message HucreDuzeltilmeli{11473};
constexpr Message TerkinToplamiSayisal{11474};
constexpr Message PosetVknGecersiz{11475};
constexpr Message AlanZorunlu{11476};
constexpr Message DigerIndirimAciklamali{11477};
constexpr Message DigerIndirimAciklamasiz{11478};
constexpr Message GencGirisimciSiniri{11479};
constexpr Message DonemFormatiYanlis{11519};
constexpr Message Donem2024Oncesi{11520};
constexpr Message SorumluOdemeTarihi{11521};
constexpr Message SorumluTutar{11522};
constexpr Message MahsupVergiTuru{11523};
constexpr Message MahsupDonemi{11524};
constexpr Message MahsupDosyaNo{11525};
constexpr Message MahsupDosyaNo20{11526};
constexpr Message AgiGvKucuk{11527};
constexpr Message AgiGvBuyuk{11528};
constexpr Message AgiDv{11529};
constexpr Message EnFazlaKarakter{3218};
} // namespace msg

namespace {

/// The row of an annex's value.
const QString kRow = spare::beyanbasim::EkSatirNo;

/// The key of an annex's rows: the page's, with the annex.
const QString kAnnexKey = R"(BEYANKOD = :kod AND KAYNAKADI = :kaynak AND KAYITTIP = 'S' AND DUZELTMEYAPANKUL = :ek
                             AND VDKOD = COALESCE(:vd, '') AND ISLETME_KODU = COALESCE(session_unit(), -1)
                             AND )" +
                          kRow + R"( IS NOT NULL)";

Params AnnexKeyParams(const StoredKey& key, const AnnexDefinition& annex)
{
    return {{"kod", key.beyanKod}, {"kaynak", key.kaynakAdi}, {"ek", annex.id}, {"vd", key.vdKod}};
}

/// The code list of a statement annex's lines.
QString StatementList(const AnnexDefinition& annex)
{
    if (annex.Is("gelirTablosu"))
        return "GelirTablosu";
    if (annex.Is("aktif"))
        return "ayrintiliBilancoAktif";
    if (annex.Is("pasif"))
        return "ayrintiliBilancoPasif";
    return {};
}

/// A stored amount as it is edited, with its sign.
QString EditedAmount(const QString& stored)
{
    return stored.trimmed().isEmpty() ? stored : FormatPlain(StoredAmount(stored).Round(2));
}

/// The social security notices show their wages, bonuses, bases and income tax withheld grouped, as the payroll's
/// import writes them ("40.000"), also when they are read back.
bool IsGroupedNoticeAmount(const AnnexDefinition& annex, const QString& field)
{
    if (annex.uuid != "6b00d3eb-eda3-447e-8358-bf99da4979b5")
        return false;
    for (const char* name : {"HakEdilenUcret", "PrimIkramiye", "Agi", "GvKesinti", "IlgiliDonemGvMatrah"}) {
        if (field.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

} // namespace

AnnexRows LoadAnnexRows(const StoredKey& key, const AnnexDefinition& annex)
{
    AnnexRows rows{AnnexSheet(int(annex.columns.size())), {}};
    int last = 1;
    const DbRows stored = Select("SELECT ALANADI, ALANDEGER, " + kRow + " FROM BEYANBASIM WHERE " + kAnnexKey +
                                     " ORDER BY " + kRow + ", INCKEYNO",
                                 AnnexKeyParams(key, annex));
    for (const DbRow& record : stored) {
        const QString field = record["ALANADI"].AsString();
        const QString value = record["ALANDEGER"].AsString();
        const int row = int(record[kRow].AsInteger());
        last = std::max(last, row);
        const int column = annex.FindColumnOfField(field);
        if (!field.contains(u'#'))
            rows.header << AnnexHeaderValue{field, value.trimmed()};
        if (column < 0 || row < 1)
            continue;
        const AnnexDataType type = annex.columns[column].type;
        if (IsGroupedNoticeAmount(annex, field) && !value.trimmed().isEmpty())
            rows.sheet.SetCell(column + 1, row, AnnexAmount(StoredAmount(value).Round(2)));
        else
            rows.sheet.SetCell(column + 1, row, type == adInt || type == adDbl ? EditedAmount(value) : value);
    }
    const QString list = StatementList(annex);
    if (!list.isEmpty()) {
        const DbRows lines =
            Select("SELECT KOD, ACIKLAMA FROM TBLBEYANREHBER WHERE TAG = :tag ORDER BY SIRA, KOD", {{"tag", list}});
        rows.sheet.SetRowCount(std::max(lines.Count(), 1) + 1);
        for (int r = 0; r < lines.Count(); ++r) {
            rows.sheet.SetCell(1, r + 1, lines[r]["KOD"].AsString());
            rows.sheet.SetCell(2, r + 1, lines[r]["ACIKLAMA"].AsString());
        }
        CalculateAnnexCells(annex, rows.sheet);
    } else {
        rows.sheet.SetRowCount(last + 1);
    }
    for (int r = 1; r < rows.sheet.RowCount(); ++r)
        rows.sheet.SetCell(0, r, QString::number(r));
    return rows;
}

bool RowHasValue(const AnnexDefinition& annex, const AnnexCells& cells, int row)
{
    // Only the columns that the user fills count, the last one too, as a workplace's zone picked before the rest of
    // its row. One that the annex works out or fixes does not: it shows 0 in a row left empty, as the tax withheld
    // from an athlete whose row was added and never typed into, which was kept as a row of its own.
    for (int col = 1; col <= annex.columns.size(); ++col) {
        const QString text = cells.Cell(col, row);
        if (!annex.columns[col - 1].readOnly && !text.isEmpty() && text != "0.0")
            return true;
    }
    return false;
}

namespace {

/// A whole number as the identity numbers are: digits alone. A number without "." or "," is not enough: a sign or an
/// exponent, as in -123456789 or 1234567e10, made an identity number of one that none is.
bool IsTamSayi(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// A column's text that is no number of its kind: the reason, else empty.
QString TypeProblem(AnnexDataType type, const QString& text)
{
    switch (type) {
    case adInt: {
        QString plain = text.trimmed();
        const bool grouped = PointsGroupThousands(plain);
        plain.remove(kThousandSeparator);
        if (!grouped || !IsInteger(plain))
            return msg::TamSayiDegil.Format(text).Text();
        return {};
    }
    case adDbl: {
        const QString plain = text.trimmed();
        return DataCheck::IsFloat(plain) && PointsGroupThousands(plain) ? QString()
                                                                        : msg::SayiDegil.Format(text).Text();
    }
    case adDtTm: return DataCheck::IsDate(text.trimmed()) ? QString() : msg::TarihDegil.Format(text).Text();
    default: return {};
    }
}

/// The checks of the 109 annex (col 1 the kind of payment, "3" an offset against a refund) and of the social
/// security annex's minimum-wage exemptions.
std::optional<QString> ResponsibleVatProblem(const AnnexDefinition& annex, const AnnexCells& cells, int p, int r,
                                             const AnnexCheckContext& context)
{
    const auto col = [&](int c) { return cells.Cell(c, r); };
    if (annex.Is("sorumlu109")) {
        const bool offset = col(1) == "3";
        if (p == 1 && !col(2).isEmpty()) {
            const std::optional<int> year = FirstYearOfPeriod(col(2));
            if (!year)
                return msg::DonemFormatiYanlis.Text();
            if (*year < 2024)
                return msg::Donem2024Oncesi.Text();
        }
        if (p == 2 && !context.cleared && col(3).isEmpty())
            return msg::SorumluOdemeTarihi.Text();
        if (p == 3 && !context.cleared && cells.Number(4, r) <= Decimal())
            return msg::SorumluTutar.Text();
        if (p == 4 && offset && col(5).isEmpty())
            return msg::MahsupVergiTuru.Text();
        if (p == 5 && offset && !col(6).isEmpty() && !FirstYearOfPeriod(col(6)))
            return msg::DonemFormatiYanlis.Text();
        if (p == 5 && offset && !context.cleared && col(6).isEmpty())
            return msg::MahsupDonemi.Text();
        if (p == 6 && offset && col(7).isEmpty())
            return msg::MahsupDosyaNo.Text();
        if (p == 6 && offset && col(7).size() != 20)
            return msg::MahsupDosyaNo20.Text();
    }
    if (annex.Is("sgk") && (p == 33 || p == 35)) {
        const std::optional<Decimal> income = MinimumWageCeiling("GV", context.year, context.month);
        const std::optional<Decimal> stamp = MinimumWageCeiling("DV", context.year, context.month);
        if (p == 33 && income) {
            const Decimal computed = cells.Number(32, r);
            const Decimal exempt = cells.Number(33, r);
            if (computed < *income && exempt > computed)
                return msg::AgiGvKucuk.Format(r, AnnexAmount(*income)).Text();
            if (computed > *income && exempt > *income)
                return msg::AgiGvBuyuk.Format(r, AnnexAmount(*income), AnnexAmount(*income)).Text();
        }
        if (p == 35 && stamp && cells.Number(35, r) > *stamp)
            return msg::AgiDv.Format(r, AnnexAmount(*stamp)).Text();
    }
    return std::nullopt;
}

std::optional<QString> AnnexRuleProblem(const AnnexDefinition& annex, const AnnexCells& cells, int p, int r,
                                        const AnnexCheckContext& context)
{
    if (std::optional<QString> problem = ResponsibleVatProblem(annex, cells, p, r, context))
        return problem;
    const auto col = [&](int c) { return cells.Cell(c, r); };
    if (const std::optional<QString> required = RequiredColumns(annex.caption);
        required && p >= 1 && p < int(annex.columns.size())) {
        // A row that holds nothing is not stored, and so not asked to be complete.
        bool needed = *required == "*" && RowHasValue(annex, cells, r);
        for (const QString& each : required->split(u' ', Qt::SkipEmptyParts))
            needed = needed || (each != "*" && !col(each.toInt()).isEmpty());
        if (needed && col(p).isEmpty())
            return msg::AlanZorunlu.Format(cells.Cell(p, 0)).Text();
    }
    for (const LengthRule& rule : LengthRules(annex.caption)) {
        const QString text = col(rule.col);
        if (p + 1 != rule.col || (rule.conditionCol > 0 && col(rule.conditionCol) != rule.conditionText))
            continue;
        const bool broken = rule.kind == LengthRule::Longest ? text.size() > rule.length
                            : text.isEmpty()                 ? false
                            : rule.kind == LengthRule::Exact ? text.size() != rule.length
                                                             : !IsTamSayi(text);
        if (broken)
            return rule.message;
    }
    // Checked where its column is, the last of nine: at a tenth position that no row has, an amount of letters
    // went into the return.
    if (annex.Is("gvk80Isyeri") && p + 1 == 9 && !col(9).isEmpty() && !DataCheck::IsFloat(col(9)))
        return msg::TerkinToplamiSayisal.Text();
    // A row that holds nothing is not stored, so it does not keep an emptied annex from being saved.
    const bool stored = RowHasValue(annex, cells, r);
    if (annex.Is("plastikPoset") && stored && p == 2 && col(3).size() != 10 && col(3).size() != 11)
        return msg::PosetVknGecersiz.Format(r).Text();
    if (annex.Is("tamTevkifatIthalat") && stored && p <= 3 && col(p + 1).isEmpty())
        return msg::AlanZorunlu.Format(cells.Cell(p + 1, 0)).Text();
    if (annex.Is("indirimler") && p == 0) {
        if (col(1) == "150" && col(3).isEmpty())
            return msg::DigerIndirimAciklamali.Text();
        if (col(1) != "150" && !col(3).isEmpty())
            return msg::DigerIndirimAciklamasiz.Text();
    }
    if (annex.Is("istisnalar") && p == 0 && col(1) == "206" && SafeStrToFloat(col(2)) > Decimal(330000))
        return msg::GencGirisimciSiniri.Text();
    return std::nullopt;
}

} // namespace

std::optional<int> FirstYearOfPeriod(const QString& text)
{
    if (text.size() != 15 || text[7] != u'-')
        return std::nullopt;
    for (const int separator : {4, 12}) {
        if (text[separator] != u'/' && text[separator] != u'.')
            return std::nullopt;
    }
    for (const auto& [from, length] : {std::pair(0, 4), std::pair(5, 2), std::pair(8, 4), std::pair(13, 2)}) {
        if (!IsTamSayi(text.mid(from, length)))
            return std::nullopt;
    }
    return text.left(4).toInt();
}

std::optional<AnnexProblem> CheckAnnexRows(const AnnexDefinition& annex, const AnnexCells& cells,
                                           const AnnexCheckContext& context)
{
    const int columns = int(annex.columns.size());
    for (int r = 1; r < cells.RowCount(); ++r) {
        for (int p = 0; p < columns; ++p) {
            const QString text = cells.Cell(p + 1, r);
            if (!text.isEmpty()) {
                QString problem = TypeProblem(annex.columns[p].type, text);
                // A text longer than a stored value keeps, pasted from a workbook, is told in the program's words
                // before the save would fail in the database's.
                if (problem.isEmpty() && CharacterCount(text) > kStoredValueLength)
                    problem = msg::EnFazlaKarakter.Format(QString::number(kStoredValueLength)).Text();
                if (!problem.isEmpty())
                    return AnnexProblem{p + 1, r, msg::HucreDuzeltilmeli.Text() + "\r\n" + problem};
            }
            if (const std::optional<QString> problem = AnnexRuleProblem(annex, cells, p, r, context))
                return AnnexProblem{p + 1, r, *problem};
        }
    }
    return std::nullopt;
}

void SaveAnnexRows(const StoredKey& key, const AnnexDefinition& annex, const AnnexCells& cells,
                   const QList<AnnexHeaderValue>& header, const AnnexSaveProgress& progress)
{
    // A statement binds at most 65535 values: a long annex goes in inserts of this many records, all in one
    // transaction, and the window tells how far they have come.
    constexpr int kRecordsPerInsert = 2000;
    Params base = AnnexKeyParams(key, annex);
    base << Param("kul", Session().GetKullaniciAdi());
    Params params = base;
    QStringList values;
    const auto add = [&](const QString& field, const QString& value, int row) {
        const int i = int(values.size());
        values << QString("(:kod, :kaynak, 'S', :a%1, :d%1, :kul, CURRENT_TIMESTAMP, :ek, %2, COALESCE(:vd, ''), "
                          "COALESCE(session_unit(), -1))")
                      .arg(i)
                      .arg(row);
        params << Param(QString("a%1").arg(i), field) << Param(QString("d%1").arg(i), value);
    };
    const int rows = cells.RowCount() - 1;
    const auto insert = [&](int reached) {
        if (values.isEmpty())
            return;
        if (progress && reached > 0)
            progress(reached, rows);
        Execute(R"(INSERT INTO BEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, KAYITYAPANKUL,
                                           KAYITTARIHI, DUZELTMEYAPANKUL, )" +
                    kRow + R"(, VDKOD, ISLETME_KODU)
                   VALUES )" +
                    values.join(",\n"),
                params);
        values.clear();
        params = base;
    };

    Transaction transaction;
    // Two stations that save the annex at once take turns: a deletion that waited for the other's would not see the
    // rows that the other wrote, and both stations' rows would stay.
    LockUntilTransactionEnds(QStringList{"BEYANBASIM", key.beyanKod, key.kaynakAdi, annex.id, key.vdKod}.join('/'));
    Execute("DELETE FROM BEYANBASIM WHERE " + kAnnexKey, AnnexKeyParams(key, annex));
    for (const AnnexHeaderValue& value : header)
        add(value.name, value.value, 1);
    const int columns = int(annex.columns.size());
    int stored = 0;
    for (int r = 1; r <= rows; ++r) {
        if (!RowHasValue(annex, cells, r))
            continue;
        ++stored;
        for (int p = 0; p < columns; ++p) {
            const QString text = cells.Cell(p + 1, r);
            QString value = text;
            if (annex.columns[p].type == adInt)
                value = QString::number(SafeStrToInt(text));
            else if (annex.columns[p].type == adDbl)
                // An amount left empty stays empty: stored as 0, it came back as 0 in every row.
                value = text.trimmed().isEmpty() ? QString() : FloatToDBStr(SafeStrToFloat(text));
            add(annex.columns[p].id + "#" + QString::number(stored), value, stored);
        }
        if (values.size() >= kRecordsPerInsert)
            insert(r);
    }
    insert(rows);
    transaction.Commit();
}

} // namespace tavelmor::pages
