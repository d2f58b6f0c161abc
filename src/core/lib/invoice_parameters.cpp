/*
 * Fills the parameters that govern commercial documents. A text resource, read once, tells for
 * each field its type, its table and column, and its defaults; FaturaParametreDoldur reads the
 * fields by these rules and then corrects them in two passes, first for the side's own row, then
 * for the other modules. The passes read values that earlier steps have set, so their order is
 * part of the result. PARAM takes only listed names, for reading as for writing.
 */
#include "core/lib/invoice_parameters.h"

#include "core/lib/conversions.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/integration_settings.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace msg {
constexpr Message IskontoTamSayiDegil{14843};
} // namespace msg
namespace {

struct FieldRule {
    QString type;
    QString table;
    QString column;
    QString whenEmpty;
    QString whenMissing;
};

const QHash<QString, FieldRule>& Fields()
{
    static const QHash<QString, FieldRule> fields = [] {
        QHash<QString, FieldRule> read;
        for (const QString& line : ReadTextFile(":/core/lib/invoice_parameters.txt").split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('#'))
                continue;
            const auto part = [&line](int index) { return line.section('|', index, index).trimmed(); };
            // The parts are trimmed, so a default that is a space has to be written as an
            // underscore.
            const QString whenEmpty = part(3).replace('_', ' ');
            // "STOK.KOD" splits into table and column; without a dot the table stays empty, which
            // means the side's own row. An empty fifth part repeats the default before it, while
            // "-" says that a missing column gives an empty text.
            read[AsciiUpper(part(0))] = {part(1), part(2).contains('.') ? part(2).section('.', 0, 0) : QString(),
                                         part(2).section('.', -1), whenEmpty,
                                         part(4).isEmpty() ? whenEmpty : part(4).remove('-')};
        }
        return read;
    }();
    return fields;
}

QString KnownField(const QString& field)
{
    // Set and operator[] both pass through here, so "Yuvarlama" and "YUVARLAMA" are one field, and
    // a misspelt name raises instead of reading as empty.
    QString name = AsciiUpper(field);
    if (!Fields().contains(name))
        throw Exception(field + " adında bir fatura parametresi yok.");
    return name;
}

Variant ReadField(const FieldRule& rule, const DbRow& row)
{
    // Only a row that lacks the column counts as missing. With no row at all, the text types take
    // `whenEmpty`.
    const bool missing = row && !row.Has(rule.column);
    const Variant value = missing ? Variant() : row[rule.column];
    if (rule.type == "I")
        return value.AsInteger();
    if (rule.type == "D")
        return value.AsDecimal();
    const QString text = value.AsString();
    if (rule.type == "B")
        return text.startsWith(u'E');
    // A letter that is a control character counts as none; a text keeps what it holds.
    if (text.isEmpty() || (rule.type == "C" && text.front() < u' '))
        return missing ? rule.whenMissing : rule.whenEmpty;
    return rule.type == "S" ? text : FirstCharacters(text, rule.type == "C" ? 1 : rule.type.toInt());
}

/// The number of steps of a stepped discount: "E" has three, "H" and nothing none.
int DiscountSteps(const QString& text)
{
    // The letters are dealt with before the number check, which would refuse them: " 5 " gives 5,
    // "X" raises.
    if (text.startsWith(u'E'))
        return 3;
    if (text.isEmpty() || text.startsWith(u'H'))
        return 0;
    if (!IsInteger(text.trimmed()))
        throw EConvertError(msg::IskontoTamSayiDegil.Format(text));
    return text.trimmed().toInt();
}

/// The rules of the fields that come from the side's own row.
void ApplyOwnRules(PARAM& p, InvoiceSide side)
{
    const TBasisClass& session = Session();
    p.Set("KADEMELI", DiscountSteps(p["KADEMELI"].AsString()));
    const QString rounding = p["Yuvarlama"].AsString();
    // Yes stands for 4 and no for 0; other values are taken as the number itself.
    p.Set("Yuvarlama", rounding.startsWith(u'E') ? 4 : rounding.startsWith(u'H') ? 0 : VarToInt(rounding));

    if (session.Seri_Takibi && p["SIRALAMA_TURU"] != "M")
        p.Set("SIRALAMA_TURU", "G");
    // Settled before IRSKN, which follows from it. It sees IrsSaklansin as the row holds it; the
    // "E" that ApplyOtherModulesRules may set later does not bring the splitting back.
    if (p.Is("IRS_CARI") || p["IrsSaklansin"] == "H" || session.Karma_Koli_Uygulamasi)
        p.Set("IrsaliyeParcalama", "H");
    if (p.Is("IrsaliyeParcalama"))
        p.Set("IRSKN", "E");
    // Only a share between 0 and 100, both excluded, is kept: 45 stays, while 0 and 100 become 30.
    if (p["KKEGMASRAFORAN"] <= 0 || p["KKEGMASRAFORAN"] >= 100)
        p.Set("KKEGMASRAFORAN", 30);
    if (p["KKEGKIRASINIR"] <= 0)
        p.Set("KKEGKIRASINIR", 5'500);
    if (p["KKEGKDVOTVSINIR"] <= 0)
        p.Set("KKEGKDVOTVSINIR", 140'000);
    if (!IsVersionAtLeast(9, 0, 64))
        p.Set("ILACUYGULAMASI", false);
    p.Set("Betekmi", "H");

    // The general parameter covers both sides, the second only its own. For InvoiceSide::Other the
    // outcome is not used.
    const bool byLine =
        GetPrgParamBool("FATURA", "SATIRBAZITEVKIFAT") ||
        GetPrgParamBool("FATURA", side == InvoiceSide::Sales ? "SATISSATIRBAZITEVKIFAT" : "ALISSATIRBAZITEVKIFAT");
    if (side != InvoiceSide::Other && !byLine && Integration().Ent_F.malBazKdv)
        p.Set("TEV_KDV_KOD_DEGIS", "H");
}

void ApplyOtherModulesRules(PARAM& p, InvoiceSide side)
{
    constexpr int productWithoutImportPostings = 2;
    if (!p.Is("TavRef")) {
        p.Set("RefSor", "H");
        p.Set("TavRefUz", 0);
    }
    // 0 decimals is taken as not set, so a quantity without decimals cannot be asked for by 0.
    if (p["MikOndHane"] == 0)
        p.Set("MikOndHane", 3);

    const bool workOrders = IsVersionAtLeast(8, 0, 2) || GetPrgParamBool("TREMVAL", "ASORTIURETIM");
    p.Set("USTISEMRIKULLANIMI", workOrders && p.Is("USTISEMRIKULLANIMI"));
    // "M" counts as yes besides "E", and the field ends as true or false, so the difference
    // between them is lost here.
    p.Set("REZERVASYON_BAKIYE_TAKIP",
          workOrders && (p.Is("REZERVASYON_BAKIYE_TAKIP") || p["REZERVASYON_BAKIYE_TAKIP"] == "M"));
    // Stays on only together with both settings for negative balances.
    p.Set("MRP_REZERVASYON_SISTEMI",
          p.Is("MRP_REZERVASYON_SISTEMI") && p.Is("EKSI_BAKIYE_GOSTERIM") && p.Is("EKSIDE_CIKMA"));

    if (!IsVersionAtLeast(8, 0, 6))
        p.Set("UBLVERSION", 0);
    p.Set("EFATIHRACAT", p.Is("EFATIHRACAT") && p.Is("EFATUYGULANSIN"));
    // Sales alone are forced to keep the delivery note, and EIRSALIYESAKLAKONTROL turns that off.
    if (side == InvoiceSide::Sales && p.Is("EIRSALIYE") && !GetPrgParamBool("FATURA", "EIRSALIYESAKLAKONTROL"))
        p.Set("IrsSaklansin", "E");
    if (p.Is("EARSIVUYGULANSIN"))
        p.Set("GIBEArsiv", "H");
    if (Session().UrunNumarasi == productWithoutImportPostings)
        p.Set("ITHTAVYAZMA", "H");
}

} // namespace

const Variant& PARAM::operator[](const QString& field) const
{
    // The method returns a reference, so the null must outlive the call. A reference into values_
    // may not survive a later Set; copy the value if it is needed longer.
    static const Variant unfilled;
    const auto value = values_.find(KnownField(field));
    return value == values_.end() ? unfilled : *value;
}

bool PARAM::Is(const QString& field) const
{
    const Variant& value = (*this)[field];
    // Fields hold texts from the rows and true or false from the rules, so both forms are asked. A
    // text must be exactly "E".
    return value.IsText() ? value == "E" : value.AsBool();
}

void PARAM::Set(const QString& field, const Variant& value)
{
    values_[KnownField(field)] = value;
}

PARAM FaturaParametreDoldur(const DbRow& row, InvoiceSide side)
{
    QHash<QString, DbRow> tables = {
        {"TAVELMOR", OpenCachedQuery(PRM_TAVELMOR)}, {"STOK", OpenCachedQuery(PRM_STOK)},
        {"URETIM", OpenCachedQuery(PRM_URETIM)},     {"DINDEPO", OpenCachedQuery(PRM_DINDEPO)},
        {"CRM", OpenCachedQuery(PRM_CRM)},           {"MRP", OpenCachedQuery(PRM_MRP)},
        {"EFAT", OpenCachedQuery(PRM_EFAT, true)},   {"EARSIV", OpenCachedQuery(PRM_EARSIV)},
    };
    // The empty key matches the rules that name no table. Without a row those fields are not read,
    // and stay null unless a later rule sets them.
    if (row)
        tables[{}] = row;
    // Rules for ALIS find their table only for purchases; on other sides their fields are left
    // unfilled.
    if (row && side == InvoiceSide::Purchase)
        tables["ALIS"] = row;

    PARAM parameters;
    for (const auto& [field, rule] : Fields().asKeyValueRange()) {
        // A field without a column has no source in the database and gets a value only if one of
        // the rules below sets it.
        if (!rule.column.isEmpty() && tables.contains(rule.table))
            parameters.Set(field, ReadField(rule, tables[rule.table]));
    }
    // Skipped without a row, so that limits such as 30 for KKEGMASRAFORAN are not made up for a
    // side that has no parameters.
    if (row)
        ApplyOwnRules(parameters, side);
    ApplyOtherModulesRules(parameters, side);
    return parameters;
}

FaturaParametreleri GetFaturaParametreleri(int branch)
{
    return {FaturaParametreDoldur(OpenCachedQuery(PRM_SFATURA, false, branch), InvoiceSide::Sales),
            FaturaParametreDoldur(OpenCachedQuery(PRM_AFATURA, false, branch), InvoiceSide::Purchase)};
}

std::array<PARAM, 4> GetEkFaturaParametreleri()
{
    // InvoiceSide::Other still goes through both passes, but not through the steps meant for sales
    // or purchases alone.
    const auto read = [](TKovModulPrm kind) {
        return FaturaParametreDoldur(OpenCachedQuery(kind), InvoiceSide::Other);
    };
    return {read(PRM_ATALEP), read(PRM_ATEKLIF), read(PRM_STALEP), read(PRM_STEKLIF)};
}

} // namespace tavelmor
