#include "ledger/vatlists/vat_list_grouped.h"

#include "core/db/internal_log.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/vat/vat_summary_parameters.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"

#include <QRegularExpression>

#include <map>

namespace tavelmor {

namespace msg {
constexpr Message ListedeAlanYok{14764};
} // namespace msg

namespace {

/// The documents of the session's business unit.
const char* kOfUnit = "SUBE_KODU IN (SELECT SUBE_KODU FROM TBLSUBELER WHERE ISLETME_KODU = :isletme)";

void Mark(const VatListGroupedSource& source, const VatListRequest& request)
{
    for (const VatListMarking& marking : source.markings) {
        // A decided document keeps its mark; one that the rule leaves undecided is not written at all.
        Execute(QString(R"(UPDATE %1 SET %2 = %3
                           WHERE %2 IS NULL AND %3 IS NOT NULL AND TARIH BETWEEN :bas AND :bit AND %4)")
                    .arg(marking.table, marking.column, marking.rule, kOfUnit),
                {{"bas", request.from}, {"bit", request.to}, {"isletme", Session().Isletme_Kodu}});
    }
    for (const VatListMarking& marking : source.markings)
        WriteInternalLog(marking.table, "INDIRILECEK KDV SAHALARI GUNCELLENDI");
}

/// The grouping columns that the table has, as the parameters name them (TAVFIS.ACIKLAMA,TAVFIS.FISNO).
QStringList GroupingColumns(const VatListGroupedSource& source, const QString& stored)
{
    const VatSourceTable table{source.table, QChar(char(source.source))};
    QStringList offered;
    for (const ReportField& field : VatSourceFields(table, {}))
        offered << field.column.toUpper();
    const QString prefix = QString(source.table) + ".";
    QStringList columns;
    for (QString item : stored.split(',', Qt::SkipEmptyParts)) {
        item = item.trimmed().toUpper();
        if (item.startsWith(prefix))
            item = item.mid(prefix.size());
        if (!item.isEmpty() && !columns.contains(item)) {
            if (!offered.contains(item))
                RaiseWarning(msg::ListedeAlanYok.Format(prefix, item));
            columns << item;
        }
    }
    return columns;
}

QString Joined(const QStringList& columns, const QString& pattern, const QString& separator)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << QString(pattern).replace("%c", "\"" + column.toLower() + "\"");
    return parts.join(separator);
}

/// The columns of the listed line's group, to compare with the line before and to keep with the line: GROUP_1,
/// GROUP_2...
QString GroupValues(const QStringList& columns)
{
    QString text;
    for (int column = 0; column < columns.size(); ++column)
        text += QString(", T.\"%1\" GROUP_%2").arg(columns[column].toLower()).arg(column + 1);
    return text;
}

QString Or(const QString& condition, const QString& otherwise)
{
    return condition.isEmpty() ? otherwise : "(" + condition + ")";
}

/// A sum's expression with its words filled in one pass: a stored restriction that holds the text of another word,
/// as a value typed into its frame may, keeps that text as typed.
QString Filled(const QString& expression, const std::map<QString, QString>& words)
{
    static const QRegularExpression word(R"(\{(\w+)\})");
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(expression)) {
        const auto found = words.find(match.captured(1));
        if (found == words.end())
            continue;
        text += expression.mid(from, match.capturedStart() - from) + found->second;
        from = match.capturedEnd();
    }
    return text + expression.mid(from);
}

} // namespace

QSet<QString> GroupTextColumns(const VatListGroupedSource& source)
{
    QSet<QString> texts;
    for (const ReportField& field : VatSourceFields({source.table, QChar(char(source.source))}, {})) {
        if (IsTextFieldType(field.type))
            texts << field.column.toUpper();
    }
    return texts;
}

QString CaseBlindGroupValue(const QString& expression)
{
    return QString("COALESCE(TRANSLATE(%1, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), '')")
        .arg(expression);
}

QString GeneralRestrictionOfSums(const VatListGroupedSource& source, TIndTip kind)
{
    const std::optional<VatListSourceParameters> parameters = ReadVatListSourceParameters(source.source, kind);
    if (!parameters)
        return "true";
    const QString general =
        StoredCondition(parameters->genel, VatSourceFields({source.table, QChar(char(source.source))}, "ASIL"));
    return Or(general, "true");
}

QList<VatListLine> FetchGroupedLines(const VatListGroupedSource& source, const VatListRequest& request,
                                     const VatListOptions& options)
{
    Mark(source, request);
    std::optional<VatListSourceParameters> parameters = ReadVatListSourceParameters(source.source, request.kind);
    if (!parameters) {
        if (!request.goOnWithoutParameters || !request.goOnWithoutParameters())
            Abort();
        parameters.emplace();
    }
    const VatSourceTable table{source.table, QChar(char(source.source))};
    // The stored restrictions are made anew from the frame's choices, over the table's real columns.
    const QString general = StoredCondition(parameters->genel, VatSourceFields(table, "T"));
    const QString generalOfSums = StoredCondition(parameters->genel, VatSourceFields(table, "ASIL"));
    const QString vatOfSums = StoredCondition(parameters->tutar, VatSourceFields(table, "ASIL"));
    QString order;
    if (parameters->genel.contains("<?xml")) {
        ViewFilter filter{.fields = VatSourceFields(table, "T")};
        filter.SetFullData(parameters->genel);
        order = filter.OrderSql();
    }
    QStringList grouping = GroupingColumns(source, parameters->grup);
    for (const QString& column : source.apart) {
        if (!grouping.isEmpty() && !grouping.contains(column))
            grouping << column;
    }
    // Without grouping columns each line is a group of its own.
    const QStringList group = grouping.isEmpty() ? source.lineKey : grouping;
    // The list takes adjacent lines whose grouping texts differ only in the case of their letters for one group, and
    // lines without a text for one group with those of an empty text, as it shows them: the sums group them so too,
    // and the lines come ordered so that such a group's lines are adjacent. A grouping column of another type is
    // matched by its value's text, so that the lines without a value make a group of their own that finds its sums as
    // the others do.
    const QSet<QString> texts = grouping.isEmpty() ? QSet<QString>{} : GroupTextColumns(source);
    const auto keys = [&](const QStringList& columns, const QString& pattern, const QString& separator) {
        QStringList parts;
        for (const QString& column : columns) {
            const auto value = [&](const QString& alias, bool ordered) {
                const QString name = "\"" + column.toLower() + "\"";
                const QString expression = alias.isEmpty() ? name : alias + "." + name;
                if (texts.contains(column))
                    return CaseBlindGroupValue(expression);
                if (grouping.isEmpty() || ordered)
                    return expression;
                return QString("COALESCE(CAST(%1 AS text), '')").arg(expression);
            };
            parts << QString(pattern)
                         .replace("%name", "\"" + column.toLower() + "\"")
                         .replace("%order", value("T", true))
                         .replace("%T", value("T", false))
                         .replace("%ASIL", value("ASIL", false))
                         .replace("%listed", value({}, false));
        }
        return parts.join(separator);
    };

    const QString side = QString("ASIL.%1 = :taraf").arg(source.side);
    // Without a stored VAT restriction no line is told to be one of VAT, and every line of the group counts as it is.
    const QString oppositeVat = vatOfSums.isEmpty() ? QString("false") : QString("ASIL.%1 = :karsi").arg(source.side);
    QStringList sums;
    QStringList sumColumns;
    const std::map<QString, QString> words{{"general", Or(generalOfSums, "true")},
                                           {"vat", Or(vatOfSums, "true")},
                                           {"side", side},
                                           {"oppositeVat", oppositeVat}};
    for (const VatListGroupSum& sum : source.sums) {
        sums << Filled(sum.expression, words) + " " + sum.name;
        sumColumns << QString("COALESCE(S.%1, 0) %1").arg(sum.name);
    }
    // The suite's current-account cards do not all have an extension row; it gives only the identity number, which
    // falls back to the card's tax number, so a line is listed without one rather than left out.
    const QString parties = QString(R"(
            JOIN CASABIT ON CASABIT.CARI_KOD = T.%1
            LEFT JOIN TBLCASABITEK CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD)")
                                .arg(source.counterparty);
    const QString statement =
        QString(R"(
        WITH listed AS (
            SELECT T.* FROM %1 T %2
            WHERE T.INDKDV = 'E' AND T.%3 = :taraf AND T.%4 AND %5 AND (%6)),
        sums AS (
            SELECT %7, %8
            FROM %1 ASIL JOIN (SELECT DISTINCT %9 FROM listed) K ON %10
            GROUP BY %22)
        SELECT COALESCE(EK.%21, T.TARIH) ALISTARIHI, EK.FTSERI_NO,
               COALESCE(EK.CARIUNVAN, CASABIT.CARI_ISIM) CARIUNVAN,
               COALESCE(EK.CARIKIMLIKVERGI_NO, CASABITEK.TCKIMLIKNO, CASABIT.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
               COALESCE(EK.MALCINS, '') MALCINS, EK.GGB_NO, EK.KDVDONEMI, EK.ARACIKIMLIKVERGI_NO, EK.IADEISLEMTURU,
               EK.ZEMINSISTEMNO, EK.TAPUKAYITYEVNUM, EK.SEKTORNUM, EK.ALTSEKTORNUM, EK.KONUTTESLIMIYAPILAN,
               COALESCE(EK.VERGI_DAIRESI, CASABIT.VERGI_DAIRESI) VERGI_DAIRESI, T.TARIH, T.SUBE_KODU,
               T.%11 CARI_KOD, %12, %13%14
        FROM listed T %2
        LEFT JOIN %15
        LEFT JOIN sums S ON %16
        %17
        WHERE (%18) %19
        ORDER BY %20)")
            .arg(source.table, parties, source.side, kOfUnit, Or(general, "true"), source.listed,
                 keys(group, "%ASIL %name", ", "), sums.join(", "), keys(group, "%listed %name", ", "),
                 keys(group, "K.%name = %ASIL", " AND "), source.counterparty, sumColumns.join(", "), source.columns,
                 GroupValues(group), source.extension, keys(group, "S.%name = %T", " AND "), source.joins,
                 source.filter, options.sadeceKdvliMatrah ? QString(" AND (%1)").arg(source.withVat) : QString(),
                 (grouping.isEmpty() ? QString() : keys(grouping, "%order", ", ") + ", ") +
                     (order.isEmpty() ? QString() : order + ", ") + "T.TARIH, " + Joined(source.lineKey, "T.%c", ", "),
                 spare::indkdv::AlisTarihi, keys(group, "%ASIL", ", "));
    // The lines are paired with their groups' sums by hashing: the server, which cannot tell how many lines the range
    // lists, would otherwise work out every group's sums again for each line, a month of thousands of lines taking
    // minutes. The setting is put back for what the transaction does next.
    const QString nestedLoops = SelectValue("SELECT current_setting('enable_nestloop')").AsString();
    Execute("SET LOCAL enable_nestloop = off");
    const DbRows rows =
        Select(statement, {{"taraf", request.kind == itBorc ? source.deductibleSide : source.reducedRateSide},
                           {"karsi", request.kind == itBorc ? source.reducedRateSide : source.deductibleSide},
                           {"tip", QString(QChar(request.kind))},
                           {"bas", request.from},
                           {"bit", request.to},
                           {"donem", VatListPeriod(request.year, request.month)},
                           {"sinir", kTevkifatSinirTarihi},
                           {"ondalik", request.amountDecimals},
                           {"miktar", request.quantityDecimals},
                           {"kullanici", Session().GetKullaniciNo()},
                           {"isletme", Session().Isletme_Kodu}});
    SelectValue("SELECT set_config('enable_nestloop', :setting, true)", {{"setting", nestedLoops}});

    QList<VatListLine> lines;
    QStringList previous;
    for (const DbRow& row : rows) {
        // Adjacent lines of one group make one list line, with the texts of the first; the case of an ASCII letter
        // tells no group from another.
        if (!grouping.isEmpty()) {
            QStringList values;
            for (int column = 1; column <= grouping.size(); ++column)
                values << AsciiUpper(row[QString("GROUP_%1").arg(column)].AsString());
            if (!lines.isEmpty() && values == previous)
                continue;
            previous = values;
        }
        VatListLine line;
        TIndKDVRec& rec = line.rec;
        rec.IndTip = request.kind;
        rec.AlisTarihi = row["ALISTARIHI"].AsDate();
        rec.FtSeri = row["FTSERI_NO"].AsString();
        SetListEntries(rec, row);
        line.cariKod = row["CARI_KOD"].AsString();
        line.sube = row["SUBE_KODU"].AsInteger();
        for (int column = 0; column < group.size(); ++column)
            line.group.append({group[column], row[QString("GROUP_%1").arg(column + 1)]});
        source.fill(line, row, request, options);
        lines << std::move(line);
    }
    return lines;
}

void SetWithholding(VatListLine& line, Decimal withheld, Decimal paidSoFar, Decimal recorded, Decimal paidLater,
                    const VatListRequest& request, const VatListOptions& options)
{
    TIndKDVRec& rec = line.rec;
    line.withholding = true;
    const bool outside = rec.AlisTarihi.year() != request.year || rec.AlisTarihi.month() != request.month;
    Decimal paid = recorded;
    // A document that a later period has paid of is not offered as paid in full once more: that would pay its
    // withholding twice, which its save refuses, as typing the amount is refused.
    if (options.tevkifatTutarGetir && paidSoFar == 0 && paidLater <= 0 && !outside) {
        paid = withheld - paidSoFar;
        line.changed = paid != recorded;
    }
    line.periodPaidAsRead = recorded;
    rec.TevKdvTut = withheld;
    rec.OdenTevKdvTut = paid;
    // What is paid up to the period counts the offered amount in place of the recorded one, so that it less the
    // period's amount is still what earlier periods paid, and an edit cannot pay more than the withholding.
    rec.ToplamTevOdenenTut = paidSoFar - recorded + paid;
    rec.Beyan2OdenKdvTut = paid;
    if (outside) {
        rec.TevOlmIndKdvTut = 0;
        rec.TopIndKdvTut = paid;
    } else {
        rec.TevOlmIndKdvTut = withheld == 0 ? Decimal(0) : rec.KDV - withheld;
        rec.TopIndKdvTut = rec.KDV - withheld + paid;
    }
}

void SetDeductedTotals(VatListLine& line)
{
    if (line.rec.AlisTarihi < kTevkifatSinirTarihi)
        return;
    line.deductedTotals = true;
    line.rec.TevOlmIndKdvTut = 0;
    line.rec.TopIndKdvTut = line.rec.KDV;
}

QString AccountHead(const QString& code)
{
    return code.contains('-') ? code.section('-', 0, 0) : QString();
}

} // namespace tavelmor
