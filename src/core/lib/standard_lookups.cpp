/*
 * Describes the standard lookups, such as accounts, projects, currencies and users, and runs some
 * of them. The functions that return a LookupRequest only name table, columns, title and
 * restriction, so a caller can still change the request before RehberCagir runs it. The
 * transaction type chosen last is kept with the session for EntegRefKod, and the functions at the
 * end take a lookup's answer apart.
 */
#include "core/lib/standard_lookups.h"

#include "core/db/list_condition.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/sql_text.h"
#include "core/session/module_programs.h"
#include "core/session/modules.h"
#include "core/session/session.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message HesapRehberi{488};
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message ProjeKodu{-1851};
constexpr Message ProjeAciklamasi{-1852};
constexpr Message ProjeRehberi{-2144};
constexpr Message IslemTipiRehberi{594, nmAMenu};
constexpr Message IslemTipi{595, nmAMenu};
constexpr Message IslemTipiAdi{596, nmAMenu};
} // namespace msg

constexpr int referenceCodeLength = 8;

// A type of its own because the session's Owned storage is asked for by type; EntegRefKodRehberi
// writes the code and EntegRefKod reads it.
struct SharedReferenceCode {
    QString code;
};

} // namespace

LookupRequest AccountLookup(const QString& restriction)
{
    return {.Table = "MUPLAN",
            .Columns = {{"HESAP_KODU", msg::HesapKodu}, {"HS_ADI", msg::HesapAdi}},
            .Title = msg::HesapRehberi,
            .Restriction = restriction};
}

LookupRequest ProjectLookup()
{
    return {.Table = "PROJE",
            .Columns = {{"PROJE_KODU", msg::ProjeKodu}, {"PROJE_ACIKLAMA", msg::ProjeAciklamasi}},
            .Title = msg::ProjeRehberi,
            .Restriction = "TUR = 'M'"};
}

LookupRequest CurrencyLookup()
{
    return {.Table = "KUR",
            .Columns = {{"SIRA", "Döviz Tipi", ftInteger}, {"ISIM", "Döviz Adı"}, {"BIRIM", "Birim", ftInteger}},
            .Title = "Döviz Rehberi"};
}

LookupRequest TransactionTypeLookup()
{
    return {.Table = "REFERANS",
            .Columns = {{"ENTEG_REF_KOD", msg::IslemTipi}, {"ENTEG_ISIM", msg::IslemTipiAdi}},
            .Title = msg::IslemTipiRehberi};
}

QString ShowF2_Rehber()
{
    LookupRequest request = AccountLookup();
    // A column may be an SQL expression with its own alias. NULL in AGM falls to ELSE and shows as
    // "Muavin".
    request.Columns.push_back({"CASE AGM WHEN 'A' THEN 'Ana' WHEN 'G' THEN 'Grup' ELSE 'Muavin' END AS TIP", "Tipi"});
    return RehberCagir(request);
}

QString DovizRehberi()
{
    // An answer that counts as 0 is no choice: the shared text is emptied, so the caller and later
    // readers of it get nothing instead of "0".
    if (SafeStrToFloat(RehberCagir(CurrencyLookup())) == 0)
        LookupResultText().clear();
    return LookupResultText();
}

LookupRequest UserLookup()
{
    // DISTINCT stands with the first column because SQL takes it only right after SELECT; it holds
    // for the whole row, so a pair of number and name is listed once.
    return {.Table = "REHKULLANP",
            .Columns = {{"DISTINCT KULLANICI_NO", "Kullanıcı No", ftInteger}, {"KULLANICI_ISIM", "Kullanıcı Adı"}},
            .Title = "Kullanıcı Rehberi"};
}

QString KullaniciRehberi()
{
    return RehberCagir(UserLookup());
}

QString ModulRehberi(const QString& restriction)
{
    // The table holds message numbers, so the names come from here.
    QString names = "CASE MODUL_NO WHEN -1 THEN ''";
    // Each module adds a branch, as " WHEN 3 THEN 'name'", with apostrophes in the name doubled.
    // The branch for -1 is there from the start, since a CASE without a WHEN is invalid SQL when
    // the table is empty.
    for (const Variant& module : SelectValues("SELECT MODUL_NO FROM MODUL"))
        names += " WHEN " + module.AsInvariantString() + " THEN " + SQLQuotedStr(GetModulNameStr(module.AsInteger()));
    return RehberCagir({.Table = "MODUL",
                        .Columns = {{"MODUL_NO", "Modül No", ftInteger}, {names + " END AS MODUL_ADI", "Modül Adı"}},
                        .Title = "Modül Rehberi",
                        .Restriction = restriction});
}

QString EntegRefKodRehberi()
{
    // The cut code is both kept and returned; an empty answer replaces the kept code too.
    return Session().Owned<SharedReferenceCode>().code = RehberCagir(TransactionTypeLookup()).left(referenceCodeLength);
}

QString EntegRefKod()
{
    return Session().Owned<SharedReferenceCode>().code;
}

RehberResult SplitRehberResult(const QString& text)
{
    const QStringList parts = text.split(';');
    // The second part counts only when a semicolon closes it: "120; Kasa;" gives "120" and "Kasa",
    // but "120;Kasa" gives "120" and an empty text. Splitting an empty text still gives one part,
    // so parts[0] exists.
    return {parts[0].trimmed(), parts.size() > 2 ? parts[1].trimmed() : QString()};
}

QStringList ChosenKeys(const QString& answer)
{
    // An answer in any other form is one key, taken whole, with its commas and blanks.
    if (!IsLineBracketedCondition(answer))
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    // Group 1 is a quoted value, group 2 a bare one such as a number. The possessive *+ keeps a
    // match from ending inside a doubled apostrophe: 'O''1', 25 gives O'1 and 25.
    static const QRegularExpression value(R"('((?:[^']|'')*+)'|([^\s,()']+))");
    QStringList keys;
    for (const QRegularExpressionMatch& match : value.globalMatch(answer))
        keys += match.hasCaptured(2) ? match.captured(2) : match.captured(1).replace("''", "'");
    return keys;
}

} // namespace tavelmor
