/*
 * Turns the lines that share a document's GUID into an HTML page, and takes back the latest of
 * that document's postings. ReadVoucherHistory reads the lines in one query, splits them into
 * vouchers and lets VoucherBlock render them in key order around one running total, while it also
 * writes the postings as plain text that can be compared later. DeleteLastPosting works in a
 * transaction: it holds the month numbers, then the headers, then the lines, and calls LastPosting
 * again after the months and after the lines, because a reading made before a lock may be out of
 * date.
 */
#include "ledger/vouchers/voucher_history.h"

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "platform/errors.h"

#include <algorithm>

namespace tavelmor {

namespace {

// Leaves the body and the table open; ReadVoucherHistory appends the closing tags. The row classes
// styled here must match the attributes that the row builders below pass.
constexpr const char* kPageHead = R"(<html><head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<style>
body { margin: 5px; background-color: #fff; font-family: Arial; font-size: 11px; color: #444444 }
body, td, th, p, div, span, input, text, textarea { font-family: Arial; font-size: 11px; color: #444444 }
.mainHeader td { background-color: rgb(53,92,140); color: #fff; font-weight: bold }
.TavMas { background-color: #e2e9ed; font-weight: bold }
.toplam td { color: #d32222; font-weight: bold }
.TersFis td { color: rgb(181,30,30) }
.FisNoTr td { font-weight: bold; background-color: #eee }
</style></head>
<body oncontextmenu="return false">
<table align="center" style="border:1px solid #e2e9ed; border-collapse:collapse; empty-cells:show" border="1"
       bordercolor="#dddddd" cellpadding="2" width="95%">
)";

/// A cell's text; a number stands right.
struct Cell {
    // The constructors are implicit so that one braced list can mix database values, texts and
    // formatted figures. A database value stands right according to its own type.
    Cell(const Variant& value) : text(value.AsString()), number(value.IsNumber()) {}
    Cell(const QString& text, bool number = false) : text(text), number(number) {}
    Cell(const char* text) : text(text) {}

    QString text;
    bool number;
};

// The attributes go in as they are, so pass only markup fixed in the code. Cell texts are escaped,
// so a "<" in a description shows as a character.
QString TableRow(const QString& attributes, const QList<Cell>& cells)
{
    QString html = "<tr " + attributes + ">";
    for (const Cell& cell : cells)
        html += (cell.number ? R"(<td align="right">)" : "<td>") + cell.text.toHtmlEscaped() + "</td>";
    return html + "</tr>\n";
}

/// A caption over a column of numbers stands right, as they do.
QString Captions(const QString& attributes, std::initializer_list<Caption> captions, QList<int> numberColumns = {})
{
    // Column numbers count from 0, and `column++` runs once for each caption, so the list {0, 3}
    // marks the first and fourth.
    QString html = "<tr " + attributes + ">";
    for (int column = 0; const Caption& caption : captions) {
        html += (numberColumns.contains(column++) ? R"(<td align="right">)" : "<td>") + caption.Text().toHtmlEscaped() +
                "</td>";
    }
    return html + "</tr>\n";
}

/// Amounts and quantities as the user's settings show them: a quantity of 2,125 is not 2,13.
struct Figures {
    // Held by reference, so the display settings must outlive this object; ReadVoucherHistory
    // builds one only for the length of each call.
    const NumberDisplay& display;

    Cell operator()(TNDSType kind, Decimal value) const
    {
        // The value is already text here, so the flag is what makes the cell stand right.
        return {FloatToNumberStr(display.places.at(kind), display.kind == notSifirGosterme, value), true};
    }
};

struct Totals {
    Decimal debit;
    Decimal credit;

    QString Html(Message caption, const Figures& figure) const
    {
        // Six cells, to match the six captions of the inner table: the sums fall under the debit
        // and credit columns.
        return TableRow(R"(class="toplam")",
                        {"", "", caption.Text(), figure(ndstTutar, debit), figure(ndstTutar, credit), ""});
    }
};

// Needs at least one line, since the heading is taken from the first; the joined header fields are
// the same on all lines of a voucher. `running` is carried from call to call: after vouchers with
// debits of 100 and 40, the second block shows 40 as its own total and 140 as the running one.
QString VoucherBlock(const QList<DbRow>& lines, Totals& running, const Figures& figure)
{
    const DbRow& first = lines.front();
    QString html =
        TableRow(R"(class="FisNoTr")", {first["FISNO"], first["TARIH"], VoucherTypeName(first["FISTIP"].AsString()),
                                        first["MASACIK1"], first["MASACIK2"]});
    html += R"(<tr><td style="padding-left:25px;" colspan="5"><table width="100%">)" +
            Captions(R"(style="font-weight:bold")", {1393, 503, 1102, 2143, 1379, 609}, {0, 3, 4, 5});
    Totals own;
    for (const DbRow& line : lines) {
        // A line stores one amount and a side, so the other column gets 0. Reversing lines are
        // added with the sign they are stored with; only their row class differs.
        const bool isDebit = SideOf(line["BA"]) == Side::Debit;
        const Decimal debit = isDebit ? line["TUTAR"].AsDecimal() : 0;
        const Decimal credit = isDebit ? 0 : line["TUTAR"].AsDecimal();
        html += TableRow(line["KAYITSEKLI"].AsString() == kPostingEntry ? "" : R"(class="TersFis")",
                         {line["SIRA"], line["HES_KOD"], line["CLC_ACCOUNTNAME"], figure(ndstTutar, debit),
                          figure(ndstTutar, credit), figure(ndstMiktar, line["MIKTAR"].AsDecimal())});
        own.debit += debit;
        own.credit += credit;
    }
    // Must come before the rows below are built, so that the running row already includes this
    // voucher.
    running.debit += own.debit;
    running.credit += own.credit;
    return html + own.Html(Message{644}, figure) + running.Html(Message{774}, figure) + "</table></td></tr>\n";
}

/// The lines of a posting, in TAVFIS and TBLTAVFIS alike.
constexpr const char* kIsPosting = "GUID = :guid AND GUID <> '' AND COALESCE(ISLEMSIRANO, 0) = :islem";
/// How often the deletion holds the months anew where the posting's vouchers moved while it waited for them.
constexpr int kHoldingPasses = 5;
constexpr Message kPostingKeptChanging{14612};

/// The vouchers of the document's latest posting, in the order of their keys, each with the posting's number, its
/// count of lines in it and the first of them; read in one statement, so that the posting is one.
DbRows LastPosting(const QString& guid)
{
    // A missing ISLEMSIRANO counts as 0, both in the search for the highest and in the match. With
    // lines numbered null, 1, 2 and 2, the two lines of posting 2 are taken; if all are null, all
    // of them form posting 0.
    return Select(R"(SELECT YIL_KODU, AY_KODU, FISNO, COALESCE(ISLEMSIRANO, 0) AS ISLEMSIRANO, MIN(SIRA) AS SIRA,
                            COUNT(*) AS ADET
                     FROM TAVFIS
                     WHERE GUID = :guid AND GUID <> ''
                       AND COALESCE(ISLEMSIRANO, 0) = (SELECT COALESCE(MAX(ISLEMSIRANO), 0) FROM TAVFIS
                                                       WHERE GUID = :guid AND GUID <> '')
                     GROUP BY YIL_KODU, AY_KODU, FISNO, COALESCE(ISLEMSIRANO, 0)
                     ORDER BY YIL_KODU, AY_KODU, FISNO)",
                  {{"guid", guid}});
}

/// Oldest first, each once.
QList<Period> MonthsOf(const DbRows& vouchers)
{
    QList<Period> months;
    for (const DbRow& voucher : vouchers) {
        // Compares with the last month only, which is enough because LastPosting sorts by year and
        // month: months 1, 1, 2 give 1, 2. Unsorted rows would bring repeats.
        if (const Period period = VoucherKey::Of(voucher).period; months.isEmpty() || months.back() != period)
            months += period;
    }
    return months;
}

QList<VoucherKey> KeysOf(const DbRows& vouchers)
{
    QList<VoucherKey> keys;
    for (const DbRow& voucher : vouchers)
        keys += VoucherKey::Of(voucher);
    return keys;
}

// True for an empty `some`, so a posting that has vanished passes both checks in DeleteLastPosting
// and reaches its test for emptiness instead of causing another pass.
template <typename T>
bool Within(const QList<T>& some, const QList<T>& all)
{
    return std::ranges::all_of(some, [&](const T& one) { return all.contains(one); });
}

} // namespace

QString VoucherHistoryPage(const QString& guid, const NumberDisplay& display)
{
    return ReadVoucherHistory(guid, display).page;
}

VoucherHistory ReadVoucherHistory(const QString& guid, const NumberDisplay& display)
{
    VoucherHistory history;
    QList<QList<DbRow>> vouchers;
    // The inner join drops lines whose voucher has no header in TAVMAS. The order by key keeps a
    // voucher's lines together, which the grouping below relies on.
    for (const DbRow& line : Select(R"(SELECT f.*, m.MASACIK1, m.MASACIK2, m.FISTIP FROM TAVFISEKR f
                                       JOIN TAVMAS m ON m.YIL_KODU = f.YIL_KODU AND m.AY_KODU = f.AY_KODU
                                                    AND m.MAS_FISNO = f.FISNO
                                       WHERE f.GUID = :guid AND f.GUID <> ''
                                       ORDER BY f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA)",
                                    {{"guid", guid}})) {
        // A change of key starts a new group. The group gets its line at once, so `front()` never
        // meets an empty one.
        if (vouchers.isEmpty() || VoucherKey::Of(vouchers.back().front()) != VoucherKey::Of(line))
            vouchers.emplace_back();
        vouchers.back() += line;
        QStringList fields;
        for (const char* column : {"YIL_KODU", "AY_KODU", "FISNO", "FISTIP", "SIRA", "ISLEMSIRANO", "KAYITSEKLI",
                                   "HES_KOD", "TARIH", "BA", "TUTAR", "MIKTAR"})
            fields += line[column].AsString();
        history.postings += fields.join(u'|') + u'\n';
    }
    // Without lines both texts stay empty, rather than giving a page of bare captions.
    if (vouchers.isEmpty())
        return {};

    QString html = kPageHead + Captions(R"(class="mainHeader")", {532, 533, 1354, 535, 536});
    Totals running;
    for (const QList<DbRow>& lines : vouchers)
        html += VoucherBlock(lines, running, Figures{display});
    history.page = html + "</table></body></html>";
    return history;
}

PostingDeletion DeleteLastPosting(const QString& guid, const std::function<bool(Period)>& holdNumbers,
                                  const std::function<bool()>& asSeen)
{
    // What is read before the months are held only tells which months to hold: another station may renumber, move or
    // delete the posting's vouchers, or post anew, until then. What is read once they are held, and so are the
    // headers and lines that it names, goes; where it names a voucher outside them, the deletion holds anew.
    QList<Period> months = MonthsOf(LastPosting(guid));
    // Each pass starts a new transaction and takes all its months again; a `continue` leaves the
    // pass uncommitted.
    for (int pass = 0; pass < kHoldingPasses; ++pass) {
        Transaction transaction;
        for (const Period period : months) {
            if (!holdNumbers(period)) {
                transaction.Rollback();
                return {.numbersHeld = period};
            }
        }
        const DbRows named = LastPosting(guid);
        // Fewer months than held are fine, more are not: if month 3 is held and the posting now
        // lies in 3 and 4, the next pass holds both.
        if (!Within(MonthsOf(named), months)) {
            months = MonthsOf(named);
            continue;
        }
        // Headers by number, then lines, as renumbering, merging and deleting vouchers take them.
        QList<VoucherKey> held;
        for (const DbRow& voucher : named) {
            // A key refused here stays out of `held`, so if the next reading still names that
            // voucher, the pass is repeated.
            if (const VoucherKey key = VoucherKey::Of(voucher); LockVoucherHeader(key))
                held += key;
        }
        LockVoucherLines(held);
        const DbRows vouchers = LastPosting(guid);
        if (!Within(KeysOf(vouchers), held)) {
            months = MonthsOf(vouchers);
            continue;
        }
        // Asked only under the locks, so that the answer still holds when the lines go. The result
        // carries no month, which tells this case from numbers held elsewhere.
        if (vouchers.IsEmpty() || (asSeen && !asSeen())) {
            transaction.Rollback();
            return {};
        }
        for (const DbRow& voucher : vouchers) {
            const VoucherKey key = VoucherKey::Of(voucher);
            const Params posting = key.ToParams({{"guid", guid}, {"islem", voucher["ISLEMSIRANO"]}});
            // TBLTAVFIS also counts lines hidden from the session. With 4 lines stored and 4 in
            // the posting the whole voucher goes; with 6 stored, only the posting's 4 are deleted
            // below and the voucher stays.
            if (SelectValue(QString("SELECT COUNT(*) FROM TBLTAVFIS") + kWhereLines, key.ToParams()) ==
                voucher["ADET"]) {
                DeleteVoucher(key);
                continue;
            }
            // Each day of the lines that go counts, not the voucher's first line's, which may stay.
            for (const Variant& day : SelectValues(QString("SELECT DISTINCT TARIH FROM TAVFIS") + kWhereLines + "AND " +
                                                       kIsPosting + " ORDER BY TARIH",
                                                   posting)) {
                // Naming a line marks this as a partial deletion, so a document lock against
                // changes refuses it as well as one against deletion. The given date makes the
                // guards judge that day.
                if (const auto refusal =
                        CheckVoucherChange({key, Access::Delete, voucher["SIRA"].AsInteger(), day.AsDate()}))
                    RaiseWarning(refusal->reason);
            }
            // The count must match what was read under the locks: if 4 were read and 3 deleted,
            // the warning leaves before the commit, and the vouchers already handled in this pass
            // are not committed either.
            if (Execute(QString("DELETE FROM TAVFIS") + kWhereLines + "AND " + kIsPosting, posting) !=
                voucher["ADET"].AsInteger())
                RaiseWarning(
                    QString(key.ToString() + " numaralı fişte son kaydın satırları okunduğu gibi silinemedi."));
        }
        transaction.Commit();
        return {.deleted = true};
    }
    // Reached when every pass found the posting outside what it held. RaiseWarning must not
    // return, as no result follows.
    RaiseWarning(kPostingKeptChanging);
}

bool DeleteLastPosting(const QString& guid)
{
    // The holder waits and then reports success, and no `asSeen` is given, so false here can only
    // mean that there was nothing to delete.
    return DeleteLastPosting(guid,
                             [](Period period) {
                                 LockVoucherNumbers(period);
                                 return true;
                             })
        .deleted;
}

} // namespace tavelmor
