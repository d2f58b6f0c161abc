#pragma once

// Small settings that vouchers, their printing and the reports share. The parameter row itself is `TavSettings()`.

#include "core/db/sql.h"

namespace tavelmor {

/// The `FormatFloat` mask of amounts: "#,##0.00".
QString TutarFormatiGetir();

/// Options of the printed voucher and of the journal book; 0 unless set.
int YevBasimAciklamaPrm();
int YevBasimHesapAdiPrm();
int YevDefterAciklamaPrm();
/// Whether this company keeps the documents of the Ba and Bs forms on its voucher lines.
bool BFormTavfisAktif();

enum class RateSourceKind { PurchaseInvoice = 1, SalesInvoice = 2, Other = 3 };
/// What the e-ledger names as the source of such a document's exchange rate; empty without currency tracking.
QString GetBFormDovizKurTipi(RateSourceKind kind);

/// A document's number as descriptions give it: with GENEL/BELGENODUZENLE, A000123 becomes A123.
QString BelgeNoDuzenle(const QString& number);
/// 31.01.2024 gives "240131".
QString KisaTarihMetni(QDate date);

/// `table` is the program's own SQL. Without a connection, the thread's is asked.
bool TablodaAlanVarMi(const QString& table, const QString& field, const ConnectionPtr& connection = {});

} // namespace tavelmor
