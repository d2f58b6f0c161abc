/*
 * Resolves the source text of a table row to its value by the first character: `=` for fixed text,
 * `$` for a fact, otherwise the name of a column or field. Facts are offered to the caller's own
 * function before the common ones are tried.
 */
#include "declarations/framework/declaration_source.h"

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

Variant RowSourceValue(const DeclarationSource& form, const QString& source, const QString& grid, int row,
                       const std::function<std::optional<Variant>(QStringView fact)>& ownFact)
{
    if (source.startsWith(u'='))
        return source.mid(1);
    if (!source.startsWith(u'$'))
        return grid.isEmpty() ? form.FieldValue(source) : form.CellValue(grid, row, source);
    const QStringView fact = QStringView(source).mid(1);
    if (std::optional<Variant> own = ownFact(fact))
        return *own;
    const TBeyannameBaseData& data = form.BeyannameBaseData();
    if (fact == u"kodVer") {
        const QString prefix = BeyannameTipiBilgisi(data.BeyannameTipi).kodVerOnEki;
        // Prefix `KDV1` and version `45` give `KDV1_45`; without a prefix the value is empty, not
        // a lone `_45`.
        return prefix.isEmpty() ? QString() : prefix + "_" + form.GetSurum();
    }
    if (fact == u"vdKodu")
        return data.VergiDairesiNo;
    if (fact == u"yil")
        return data.BasYil;
    if (fact == u"ay")
        return data.BasAy;
    if (fact == u"dilim")
        return data.Donem >= 1 && data.Donem <= 3 ? data.Donem : 0;
    if (fact == u"baslangic")
        return data.GetBasTar();
    if (fact == u"bitis")
        return data.GetBitTar();
    throw EDescriptorKey(source);
}

} // namespace tavelmor
