/*
 * Parses a tab-separated resource into lookup tables and answers questions about an annex from
 * them. The first lookup builds the tables in one static object, and later ones read it unchanged,
 * so references into it stay valid. A line's first field picks its table and its second is the
 * key, mostly the annex's caption. A key that a table lacks gives an empty, zero or absent answer
 * rather than an error. The minimum-wage ceiling alone does not come from the resource but from
 * the withholding declaration's exemption amounts.
 */
#include "declarations/pages/annex_rules.h"

#include "core/db/spare_columns.h"
#include "declarations/withholding/muhsgk_checks.h"
#include "platform/turkish_text.h"

#include <QHash>
#include <QStringList>

#include <limits>

namespace tavelmor::pages {

namespace {

// Expands a blank-separated list of codes and ranges: "5 10-12" gives 5, 10, 11 and 12. A single
// code is kept as written, but a range passes through numbers, so "01-03" gives 1, 2 and 3 without
// their zeros. A range whose end is below its start adds nothing.
QSet<QString> Codes(const QString& text)
{
    QSet<QString> codes;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const int dash = item.indexOf(u'-');
        if (dash < 0) {
            codes << item;
            continue;
        }
        const int last = item.mid(dash + 1).toInt();
        for (int code = item.left(dash).toInt(); code <= last; ++code)
            codes << QString::number(code);
    }
    return codes;
}

struct Rules {
    // Each entry is an annex and a column title joined by a tab, the annex being its caption or
    // "uuid:" and its UUID. IsComputedColumn must build the same text to find it.
    QSet<QString> computed;
    QHash<QString, QList<StatementTotal>> statements;
    QHash<QString, QSet<QString>> absolute;
    QHash<QString, QSet<QString>> fixed;
    QHash<QString, QString> captions;
    QHash<QString, QList<LengthRule>> lengths;
    QHash<QString, QString> required;
    QHash<QString, Decimal> rates;
    // Picks and fills stay as split lines in the resource's order, the kind at 0, because they are
    // searched by pattern and not by key.
    QList<QStringList> picks;
    QList<QStringList> fills;

    Rules()
    {
        for (const QString& line : ReadTextFile(":/declarations/pages/annex_rules.tsv").split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // The second field is read unchecked, so a line of a known kind must have at least
            // two. Later fields go through value(), which gives an empty text, and so 0 as a
            // number, when they are left out.
            const QStringList f = line.split(u'\t');
            const QString& kind = f[0];
            if (kind == "ro")
                computed << f[1] + u'\t' + f.value(2);
            else if (kind == "grp" || kind == "tot")
                statements[f[1]] << StatementTotal{f.value(2), Codes(f.value(3)), Codes(f.value(4)), kind == "tot"};
            else if (kind == "abs")
                absolute[f[1]] = Codes(f.value(2));
            else if (kind == "fix")
                fixed[f[1]] = Codes(f.value(2));
            else if (kind == "name")
                captions[f[1]] = f.value(2);
            else if (kind == "pick")
                picks << f;
            else if (kind == "fill")
                fills << f;
            else if (kind == "len")
                lengths[f[1]] << LengthRule{LengthRule::Longest, f.value(2).toInt(), f.value(3).toInt(), 0, {},
                                            f.value(4)};
            else if (kind == "exact")
                lengths[f[1]] << LengthRule{LengthRule::Exact,           f.value(2).toInt(),
                                            f.value(3).toInt(),          f.value(4).section(u'=', 0, 0).toInt(),
                                            f.value(4).section(u'=', 1), f.value(5)};
            else if (kind == "whole")
                lengths[f[1]] << LengthRule{LengthRule::Whole, f.value(2).toInt(), 0, 0, {}, f.value(3)};
            else if (kind == "rate")
                rates[f[1]] = Decimal::Parse(f.value(2)).value_or(Decimal());
            else if (kind == "req")
                required[f[1]] = f.value(2);
        }
    }
};

// The static is built on the first call and lives as long as the program, which lets
// StatementTotals hand out a reference into it.
const Rules& TheRules()
{
    static const Rules rules;
    return rules;
}

} // namespace

QString AnnexCaption(const QString& key)
{
    return TheRules().captions.value(key);
}

QList<LengthRule> LengthRules(const QString& caption)
{
    return TheRules().lengths.value(caption);
}

namespace {

// The id counts only for an annex without a caption. A pattern with neither prefix must equal the
// caption in full.
bool Matches(const QString& match, const QString& caption, const QString& uuid, const QString& id)
{
    if (match.startsWith("uuid:"))
        return match.mid(5) == uuid;
    if (match.startsWith("id:"))
        return caption.isEmpty() && match.mid(3) == id;
    return match == caption;
}

} // namespace

std::optional<AnnexPickList> PickListOf(const QString& caption, const QString& uuid, const QString& id, int col)
{
    // The first line that fits wins, so where two fit one column their order in the resource
    // decides.
    for (const QStringList& pick : TheRules().picks) {
        if (!Matches(pick[1], caption, uuid, id) || pick.value(2).toInt() != col)
            continue;
        AnnexPickList list{pick.value(3), pick.value(4), {}};
        static const QStringList kShownFields{"KOD", "ACIKLAMA", spare::beyanrehber::Ek1, spare::beyanrehber::Ek2,
                                              "DEGER"};
        // Each item is "FIELD=caption", and items are parted by blanks, so a caption here cannot
        // hold one. A field outside the list above is dropped.
        for (const QString& shown : pick.value(5).split(u' ', Qt::SkipEmptyParts)) {
            const QString field = shown.section(u'=', 0, 0);
            if (kShownFields.contains(field))
                list.columns << std::pair(field, shown.section(u'=', 1));
        }
        return list;
    }
    return std::nullopt;
}

QList<std::pair<int, QString>> FillsOfChoice(const QString& caption, const QString& uuid, int col, const QString& code)
{
    QList<std::pair<int, QString>> cells;
    // Every fitting line adds its cell, so one choice can fill several, and a "*" line applies
    // beside the lines of the code itself. The id passed is empty, so fills are found by caption
    // or UUID.
    for (const QStringList& fill : TheRules().fills) {
        if (Matches(fill[1], caption, uuid, {}) && fill.value(2).toInt() == col &&
            (fill.value(3) == "*" || fill.value(3) == code))
            cells << std::pair(fill.value(4).toInt(), fill.value(5));
    }
    return cells;
}

std::optional<QString> RequiredColumns(const QString& caption)
{
    const auto found = TheRules().required.find(caption);
    return found == TheRules().required.end() ? std::nullopt : std::optional(*found);
}

std::optional<Decimal> MinimumWageCeiling(const QString& kind, int year, int month)
{
    // The withholding declaration's newest edition of the exemptions, so that its checks and the annexes agree: a
    // year after the table takes its last year's amounts, one before it the first year's.
    const auto exemption = [year](int m) { return AsgariUcretIstisnaTutari(std::numeric_limits<int>::max(), year, m); };
    // Any kind other than "GV" is answered with the stamp duty's amount.
    const auto ofKind = [&](const AsgariUcretIstisnasi& e) { return kind == u"GV" ? e.gelirVergisi : e.damgaVergisi; };
    if (month >= 1 && month <= 12)
        return ofKind(exemption(month));
    // A month outside the year is answered only where the year has one pair of amounts for every month.
    const AsgariUcretIstisnasi first = exemption(1);
    // Months 2 to 12 are compared with the first on both amounts, so a change in either one leaves
    // both kinds without an answer.
    for (int m = 2; m <= 12; ++m) {
        const AsgariUcretIstisnasi each = exemption(m);
        if (each.gelirVergisi != first.gelirVergisi || each.damgaVergisi != first.damgaVergisi)
            return std::nullopt;
    }
    return ofKind(first);
}

Decimal AnnexRate(const QString& name)
{
    return TheRules().rates.value(name);
}

bool IsComputedColumn(const QString& caption, const QString& uuid, const QString& title)
{
    // The UUID is tried only when there is one, for annexes that the table names by it instead of
    // by caption.
    return TheRules().computed.contains(caption + u'\t' + title) ||
           (!uuid.isEmpty() && TheRules().computed.contains("uuid:" + uuid + u'\t' + title));
}

const QList<StatementTotal>& StatementTotals(const QString& caption)
{
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const QList<StatementTotal> none;
    const auto found = TheRules().statements.find(caption);
    return found == TheRules().statements.end() ? none : *found;
}

bool IsAbsoluteLine(const QString& caption, const QString& code)
{
    // Codes are compared as text, so the code must be written just as Codes() stored it.
    return TheRules().absolute.value(caption).contains(code);
}

bool IsFixedLine(const QString& caption, const QString& code)
{
    return TheRules().fixed.value(caption).contains(code);
}

} // namespace tavelmor::pages
