#pragma once

// What the accounting windows show of the stock module: configuration descriptions and the captions of its fields.

#include <QStringList>

namespace tavelmor {

/// " S.GEN_ACIK alias " for the field "S.YAPACIK"; a field without a table is of ESNYAPMAS. Empty for no field.
QString EsnekYapAciklamaKolonu(const QString& field, const QString& alias);
/// The statement of a configuration's description. With `ofStock` it must be that stock's, or, where
/// ESNEKYAP/ORTAK_YAPKOD is set, one that all stocks share.
QString EsnekYapAciklamaSQL(bool ofStock, const QString& configuration, const QString& stock);
/// Empty when the stock has no such configuration.
QString EsnekYapAciklamaGetir(const QString& configuration, const QString& stock);

/// Appends the captions of the stock card's fields. Callers store positions in this list, so its order is fixed.
void StokBaslikListesiDoldur(QStringList& captions);

} // namespace tavelmor
