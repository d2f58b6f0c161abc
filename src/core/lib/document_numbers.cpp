/*
 * Counts document numbers up, fills them to a fixed width and averages due days. The two number
 * functions keep no state and share the width of 15 characters. OrtalamaVade adds to its sums at
 * each call, so each set of amounts needs a fresh object.
 */
#include "core/lib/document_numbers.h"

#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"

namespace tavelmor {

namespace msg {
constexpr Message SerininSonNumarasi{14819};
} // namespace msg
namespace {

constexpr int numberLength = 15;

QString SeriesTable(int module)
{
    switch (module) {
    case nmMCek: return "MCEKNO";
    case nmBCek: return "BCEKNO";
    case nmMSen: return "MSENNO";
    default: return "BSENNO";
    }
}

} // namespace

QString FaturaNoArttir(const QString& number)
{
    const QString given = number.left(numberLength);
    qsizetype start = given.size();
    // Stops at the first character from the end that is no digit: "AB12C009" leaves start at 5,
    // and only "009" is counted up.
    while (start > 0 && given[start - 1] >= u'0' && given[start - 1] <= u'9')
        --start;
    if (start == given.size())
        return given;
    // At most 15 digits are converted, which a 64-bit number holds. Padding keeps the width, but
    // nines can outgrow it: "A99" gives "A100".
    const QString next = given.left(start) +
                         PadLeft(QString::number(given.mid(start).toLongLong() + 1), int(given.size() - start), u'0');
    // Cut to length it would be a number that has been used.
    if (next.size() > numberLength)
        RaiseWarning(msg::SerininSonNumarasi.Format(given));
    return next;
}

QString CompleteCekSenetNo(const QString& text, int module)
{
    if (text.trimmed().isEmpty())
        return {};
    const QString series = module > 0 ? SelectValue("SELECT SERI FROM " + SeriesTable(module)).AsString() : QString();
    // With series "C", "C12" keeps its letter and pads "12" to 14 characters.
    return text.left(1) == series ? series + PadLeft(text.mid(1), numberLength - 1, u'0')
                                  : PadLeft(text, numberLength, u'0');
}

int OrtalamaVade::Ekle(int day, Decimal amount)
{
    amountSum += amount;
    weightedSum += amount * day;
    // 100 on day 10 and 300 on day 30 give 10,000 / 400 = 25.
    return amountSum == 0 ? 0 : Variant(Decimal::MulDiv(weightedSum, 1, amountSum, 0)).AsInteger();
}

} // namespace tavelmor
