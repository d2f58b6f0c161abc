/*
 * Draws serial numbers from definitions kept in one of two sets of tables, picked by the request's
 * flexible flag. GenerateSerialNumber takes the first active definition in code order that fits,
 * builds its prefix, then draws the running number in a transaction and pads it to the
 * definition's length.
 */
#include "core/lib/serial_numbers.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QElapsedTimer>

namespace tavelmor {
namespace {

constexpr const char* placeholder = "($StokKodu)";

QString GetSerialDefTable(bool flexible)
{
    return flexible ? "ESNYAPNUM" : "OTOSERINUM";
}

QString GetSerialStockLinkTable(bool flexible)
{
    // The link table is named after the definition table: OTOSERINUM gives OTOSERINUMSTOK.
    return GetSerialDefTable(flexible) + "STOK";
}

bool Applies(const DbRow& definition, const SerialRequest& request)
{
    // KISIT holds an SQL condition that the database evaluates on the item's own row. With
    // BagliStoklar at "1" the linked item list replaces it. An item missing from ESNSTOKANA
    // matches no definition, even one without a condition.
    QString condition = definition["KISIT"].AsString().trimmed();
    if (definition[spare::otoserinum::BagliStoklar].AsString() == "1")
        condition = "STOK_KODU IN (SELECT STOKKODU FROM " + GetSerialStockLinkTable(request.flexible) +
                    " WHERE YAPNUMKODSTOK = :tanim)";
    const QString sql = "SELECT STOK_KODU FROM ESNSTOKANA WHERE STOK_KODU = :stok";
    // The newline before the closing bracket keeps a trailing line comment in the condition from
    // swallowing it.
    return !SelectReadOnly(condition.isEmpty() ? sql : sql + " AND (" + condition + "\n)",
                           {{"stok", request.stockCode}, {"tanim", definition["YAPNUMKOD"]}}, 1)
                .IsEmpty();
}

DbRow FindDefinition(const SerialRequest& request)
{
    // A per-item request without an item finds nothing, even when it names a definition.
    if (request.perStockItem && request.stockCode.isEmpty())
        return {};
    const QString sql = "SELECT * FROM " + GetSerialDefTable(request.flexible) + " WHERE AKTIF = 'E'" +
                        (request.definition.isEmpty() ? "" : " AND YAPNUMKOD = :tanim") + " ORDER BY YAPNUMKOD";
    for (const DbRow& definition : Select(sql, {{"tanim", request.definition}})) {
        if (!request.perStockItem || Applies(definition, request))
            return definition;
    }
    return {};
}

/// A text that cannot end its literal, nor its line.
QString ScriptLiteral(QString text)
{
    text.removeIf([](QChar character) { return !character.isPrint(); });
    // Quotes are doubled, so a"b becomes "a""b" in the script.
    return '"' + text.replace("\"", "\"\"") + '"';
}

QString Prefix(const DbRow& definition, const QString& stockCode)
{
    const QString kind = definition["SD"].AsString();
    if (kind == "C") {
        QString script = definition["SCRIPTCODE"].AsString();
        auto* scripts = FindService<CodeScripts>();
        return scripts && !script.isEmpty() ? scripts->OtoKodUret(script.replace(placeholder, ScriptLiteral(stockCode)))
                                            : QString();
    }
    // The text is upper-cased before the replacement, so the placeholder must be too. The script
    // above keeps its case and matches the placeholder as written.
    QString text = AsciiUpper(definition["BASLANGICKAREKTER"].AsString()).trimmed();
    // Here the text is a query whose first value is the prefix; the item code goes in as a
    // parameter, not as text.
    if (kind == "D")
        return SelectReadOnly(text.replace(AsciiUpper(placeholder), "CAST(:stok AS varchar(255))"),
                              {{"stok", stockCode}}, 1)[0][0]
            .AsString();
    return text.replace(AsciiUpper(placeholder), stockCode);
}

qint64 DrawNumber(const QString& table, const Variant& definition)
{
    const Params key = {{"tanim", definition}};
    Transaction transaction;
    // The update comes first, for its lock on the row.
    Execute("UPDATE " + table + " SET SONNUMARA = SONNUMARA + 1 WHERE YAPNUMKOD = :tanim", key);
    // SONNUMARA holds the next number to give out: at 41 the update makes it 42 and 41 is
    // returned. The row stays locked until the commit, so another station cannot read the same
    // value.
    const qint64 number =
        SelectValue("SELECT SONNUMARA - 1 FROM " + table + " WHERE YAPNUMKOD = :tanim", key).AsInt64();
    transaction.Commit();
    return number;
}

} // namespace

QString GenerateSerialNumber(const SerialRequest& request)
{
    const DbRow definition = FindDefinition(request);
    if (!definition) {
        QElapsedTimer clock;
        clock.start();
        return request.flexible ? QString::number(clock.msecsSinceReference()) : QString();
    }
    // The prefix comes before the draw, so a script or query that throws uses up no number.
    const QString prefix = Prefix(definition, request.stockCode);
    const qint64 number = DrawNumber(GetSerialDefTable(request.flexible), definition["YAPNUMKOD"]);
    // UZUNLUK covers prefix and number together: with length 10, prefix "AB" and number 41, eight
    // places remain and the serial is AB00000041.
    return prefix + PadLeft(QString::number(number), definition["UZUNLUK"].AsInteger() - int(prefix.size()), u'0');
}

QString BarkodSeriNoGetir(const QString& stockCode, const QString& barcode)
{
    return SelectValue("SELECT SERI_NO FROM SERITRA WHERE STOK_KODU = :stok AND BARKOD = :barkod AND GCKOD = 'G'",
                       {{"stok", stockCode}, {"barkod", barcode}})
        .AsString();
}

} // namespace tavelmor
