/*
 * Answers small questions of format and configuration from the parameter row, the custom and
 * special parameters and BFORMMAS. Nothing is cached here, so each call asks its source again.
 * BelgeNoDuzenle is the only one with logic of its own, and it calls itself for numbers with
 * several letter series.
 */
#include "ledger/posting/ledger_options.h"

#include "core/db/connection.h"
#include "core/db/spare_columns.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"

namespace tavelmor {

namespace {

int NumberOption(const QString& name)
{
    return GetCustomParamValue("TAVELMOR", name).trimmed().toInt();
}

QString WithoutLeadingZeros(QString text)
{
    while (text.startsWith(u'0'))
        text.remove(0, 1);
    return text;
}

} // namespace

QString TutarFormatiGetir()
{
    const int decimals = TavSettings().TavParam[spare::tavaprm::TutarOndalik].AsInteger();
    // 2 decimals give "#,##0.00"; zero or less drops the point as well.
    return decimals > 0 ? "#,##0." + QString(decimals, u'0') : QString("#,##0");
}

int YevBasimAciklamaPrm()
{
    return NumberOption("YEVBASIMACIKLAMA");
}

int YevBasimHesapAdiPrm()
{
    return NumberOption("YEVBASIMHESAPADI");
}

int YevDefterAciklamaPrm()
{
    return NumberOption("YEVDEFTERACIKLAMA");
}

bool BFormTavfisAktif()
{
    const QString companies = GetCustomParamValue("TAVELMOR", "BFORMTAVFIS");
    return companies != "0" && SplitDelimited(u';', companies).contains(Session().GetSirket(), Qt::CaseInsensitive);
}

QString GetBFormDovizKurTipi(RateSourceKind kind)
{
    if (!Session().Doviz_Takibi)
        return {};
    // The columns stand in the order of RateSourceKind, which counts from 1: SalesInvoice, 2,
    // takes index 1, SATISFATDOVKUR.
    return SelectRow("SELECT ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR FROM BFORMMAS")[int(kind) - 1].AsString();
}

QString BelgeNoDuzenle(const QString& number)
{
    // Sixteen characters are the number of an electronic invoice, whose zeros count.
    if (number.size() == 16 || !GetPrgParamBool("GENEL", "BELGENODUZENLE"))
        return number;
    const QString text = WithoutLeadingZeros(number);
    const QString series = text.left(std::max<qsizetype>(text.indexOf(u'0'), 0));
    QString rest = text.mid(series.size());
    // Zeros after a letter are padding, but after a digit they belong to the number: A000123
    // becomes A123, while A10023 splits into A1 and 0023 and stays as it is.
    if (series.isEmpty() || !series.back().isDigit())
        rest = WithoutLeadingZeros(rest);
    // A further series is treated in turn: A00B007 leaves B007, which gives B7, and so AB7. The
    // comparison with `number` ends the recursion where nothing was taken off, as for ABC12.
    if (!rest.isEmpty() && rest[0] >= u'A' && rest[0] <= u'Z' && rest != number)
        rest = BelgeNoDuzenle(rest);
    return series + rest;
}

QString KisaTarihMetni(QDate date)
{
    return date.toString("yyMMdd");
}

bool TablodaAlanVarMi(const QString& table, const QString& field, const ConnectionPtr& connection)
{
    const ConnectionPtr asked = connection ? connection : ThreadConnection();
    // The condition is never true, so no rows are fetched, yet the result still describes its
    // columns.
    return asked->Select("SELECT * FROM " + table + " WHERE 1 = 2").Columns().IndexOf(field) >= 0;
}

} // namespace tavelmor
