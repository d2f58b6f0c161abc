/*
 * Converts amounts and period keys between the forms that pages, expressions and the database use.
 * Amounts pass through Decimal: one set of functions reads text into it, another writes it out
 * with the separator or grouping the receiver expects. Period keys are built from year, kind and
 * months, and PreviousPeriodKey takes such a key apart again by position, so the two must agree on
 * the layout.
 */
#include "declarations/pages/page_text.h"

#include "core/lib/conversions.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/messages.h"
#include "platform/variant.h"

namespace tavelmor::pages {

namespace {

/// What converting a text that is no whole number says, in the platform's words.
constexpr Message TamSayiDegil{14935};

} // namespace

QString ScriptNumberStr(const QString& text)
{
    return SafeStrToFloat(text).Round(2).ToString();
}

QString HtmlEncodeStr(QString text)
{
    // The ampersand must go first; replaced later, it would turn the "&lt;" just written into
    // "&amp;lt;".
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
}

QString GetNavigateObjName(const QString& address)
{
    for (const char* key : {"ObjName", "ClearFrm", "RehberCall"}) {
        // The extra 1 steps over the character after the key, the "=" of "ObjName=". The keys are
        // tried in list order, whatever their order in the address.
        if (const qsizetype at = address.indexOf(QLatin1String(key)); at >= 0)
            return address.mid(at + qsizetype(qstrlen(key)) + 1);
    }
    return address.mid(10);
}

QString GetNavigateEkAlanId(const QString& address)
{
    const qsizetype at = address.lastIndexOf(u'%');
    return at < 0 ? QString() : address.mid(at + 1).trimmed();
}

Decimal StoredAmount(const QString& text)
{
    return ReadStoredAmount(text).value_or(Decimal());
}

std::optional<Decimal> ReadStoredAmount(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    // Decimal::Parse is given a "." as separator. Without a session there is no separator to ask
    // for, and the text is parsed as it stands.
    if (HasSession() && Session().GetSayiAyirac() != u'.')
        plain.replace(Session().GetSayiAyirac(), u'.');
    return Decimal::Parse(plain);
}

QString StoredAmountText(Decimal value)
{
    QString text = value.ToString();
    if (HasSession() && Session().GetSayiAyirac() != u'.')
        text.replace(u'.', Session().GetSayiAyirac());
    return text;
}

QString FormatAmount(Decimal value)
{
    return FormatTrimmed(value.Round(2).Abs(), 2);
}

QString FormatSignedAmount(Decimal value)
{
    return FormatTrimmed(value.Round(2), 2);
}

QString FormatAmountStr(const QString& text)
{
    return text.trimmed().isEmpty() ? text : FormatAmount(SafeStrToFloat(text));
}

QString DbAmountToStr(const QString& text)
{
    return text.trimmed().isEmpty() ? text : FormatPlain(StoredAmount(text).Round(2).Abs());
}

QString DatabaseText(const Variant& value)
{
    return value.IsNumber() ? StoredAmountText(value.AsDecimal()) : value.AsString();
}

QString GetAyListKod(const QStringList& months)
{
    QString code;
    // Months arrive counted from 0, so "0" and "2" give "0103".
    for (const QString& month : months)
        code += QString::number(month.toInt() + 1).rightJustified(2, u'0');
    return code;
}

QString GetBeyanKod(const QString& year, int periodKind, const QStringList& months)
{
    // Year 2025, kind 1 and months 0, 1, 2 give "20252010203": four digits of year, one of kind,
    // then two for each month.
    return year.trimmed() + QString::number(periodKind + 1) + GetAyListKod(months);
}

PeriodDays PeriodDaysOf(int year, int firstMonth, int lastMonth)
{
    const QDate last(year, lastMonth, 1);
    // Year 2025 with months 11 to 1 runs from 1 November 2024 to 31 January 2025.
    return {QDate(firstMonth > lastMonth ? year - 1 : year, firstMonth, 1), last.addDays(last.daysInMonth() - 1)};
}

QString PreviousPeriodKey(const QString& key)
{
    // The first five characters are the year and the kind, which stay unchanged, so a result lies
    // in the same year as the key.
    const QString head = key.left(5);
    const int first = key.mid(5, 2).toInt();
    const auto months = [&](int from, int to) {
        QString text = head;
        for (int month = from; month <= to; ++month)
            text += QString::number(month).rightJustified(2, u'0');
        return text;
    };
    if (key.mid(4, 1) == "1")
        return first <= 1 ? key : months(first - 1, first - 1);
    // "20252040506" gives "20252010203"; a first month below 4 has no earlier quarter in the year.
    return first < 4 ? QString() : months(first - 3, first - 1);
}

int MonthCodeNumber(const QString& code)
{
    const QString trimmed = code.trimmed();
    bool converts = false;
    // toInt yields 0 when it fails, which is the wanted answer for a blank code; any other failure
    // is raised below.
    const int month = trimmed.toInt(&converts);
    if (!converts && !trimmed.isEmpty())
        throw EConvertError(TamSayiDegil.Format(trimmed));
    return month;
}

} // namespace tavelmor::pages
