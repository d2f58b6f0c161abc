#include "ledger/deleted/voucher_restore.h"

#include "core/db/bulk_writer.h"
#include "core/db/db_errors.h"
#include "core/db/query.h"
#include "core/db/record_json.h"
#include "core/db/row_writer.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/books/journal_results.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/integration_key.h"
#include "ledger/posting/posting_line.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_tags.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/whole_characters.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message NumaraKullanilmis{2967};
constexpr Message HesapYok{14692};
constexpr Message SilinenFisOkunamadi{14770};
constexpr Message EntegrasyonAnahtariDegil{14902};
constexpr Message DekontNumarasiSayiDegil{14903};
} // namespace msg

constexpr int kNumberWidth = 15;
constexpr int kKeyWidth = 50;
/// The voucher entry, whose document a restored voucher is.
constexpr int kVoucherProgram = 4;

QString Text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

/// A line's date as the line is written with it: images logged before dates were kept in the database's form give it
/// as the screens show it, 15.12.2025.
QDate LineDate(const QJsonValue& line)
{
    return ParseDate(Text(line["TARIH"]).left(10));
}

/// What a statement reads, in a probe of its own. A module that the company does not have, or whose documents it
/// keeps without the columns asked for, has none of them.
template <class Read>
auto Probed(const Read& read) -> decltype(read())
{
    static const QStringList columnMissing{"42703", "42S22"};
    try {
        Transaction probe;
        auto found = read();
        probe.Commit();
        return found;
    } catch (const EKovDataBaseError& error) {
        if (ExceptionIsDBErrorKind(error, DbErrorKind::TableMissing) || columnMissing.contains(error.Failure.State))
            return {};
        throw;
    }
}

/// Whether the statement finds a row.
bool Finds(const QString& sql, const Params& values)
{
    return Probed([&] { return Exists(sql, values); });
}

/// Whether a document of the table held the key before keys were cut by characters. A line stored before then holds
/// its document's key cut to 50 units with a character outside the basic plane in it, so one character short or with
/// half of one at its end: that document is found by the key's start.
bool FindsFormerCut(const QString& table, const QString& key)
{
    const qsizetype characters = CharacterCount(key);
    if (key.size() != kKeyWidth || (characters == kKeyWidth && !key.endsWith(u'?')))
        return false;
    const QString start = key.endsWith(u'?') ? key.chopped(1) : key;
    const QStringList documents = Probed([&] {
        return SelectTexts("SELECT ENTEGREFKEY FROM " + table +
                               " WHERE left(ENTEGREFKEY, :length) = :start AND length(ENTEGREFKEY) > :length",
                           {{"length", CharacterCount(start)}, {"start", start}});
    });
    return std::ranges::any_of(documents,
                               [&key](const QString& document) { return FormerlyStoredKey(document) == key; });
}

/// The year of an image that names none: that of its lines' days in its month, as a voucher is of the year its lines
/// are dated in, where the company's year would put them into that month of another year; the company's where no line
/// tells it.
int YearOfLines(const QJsonObject& image, int month)
{
    for (const QJsonValue& line : image["Kalem"].toArray()) {
        if (const QDate date = LineDate(line); date.isValid() && date.month() == month)
            return date.year();
    }
    return Session().GetSirketYili();
}

/// The key that the deleted voucher had.
VoucherKey KeyOfImage(const QJsonObject& image)
{
    const int month = Text(image["AY_KODU"]).toInt();
    const QString year = Text(image["YIL_KODU"]).trimmed();
    return {{year.isEmpty() ? YearOfLines(image, month) : year.toInt(), month},
            Text(image["MAS_FISNO"]).trimmed().rightJustified(kNumberWidth, u'0')};
}

/// The company amounts that a firm valuation took off the lines, and keeps for its run made again, stayed under the
/// deleted voucher's key: they go to the lines that come back tied to their documents, as the run gives them back by
/// the line's key and document. One that a line now under the old key holds, of the same document, stays with it.
void MoveKeptAmounts(const VoucherKey& deleted, const VoucherKey& restored)
{
    if (deleted == restored)
        return;
    Execute(R"(UPDATE TBLZOBTAVSIFIR s SET YIL_KODU = :hyil, AY_KODU = :hay, FISNO = :hfisno
               WHERE s.YIL_KODU = :yil AND s.AY_KODU = :ay AND s.FISNO = :fisno
                 AND EXISTS (SELECT 1 FROM TBLTAVFIS f WHERE f.YIL_KODU = :hyil AND f.AY_KODU = :hay
                             AND f.FISNO = :hfisno AND f.SIRA = s.SIRA AND f.ENTEGREFKEY = s.SATIR_ENTEGREFKEY)
                 AND NOT EXISTS (SELECT 1 FROM TBLTAVFIS o WHERE o.YIL_KODU = s.YIL_KODU AND o.AY_KODU = s.AY_KODU
                                 AND o.FISNO = s.FISNO AND o.SIRA = s.SIRA AND o.ENTEGREFKEY = s.SATIR_ENTEGREFKEY))",
            deleted.ToParams(
                {{"hyil", restored.period.year}, {"hay", restored.period.month}, {"hfisno", restored.number}}));
}

/// Where the document of an integration key is looked for: the row of its table with these values.
struct SourceLookup {
    QString table;
    QList<std::pair<QString, QString>> columns;
    /// The table keeps the key itself, and may hold it as it was before keys were cut by characters.
    bool byKey = false;

    /// The condition, its values named from `prefix`.
    QString Condition(const QString& prefix, Params& values) const
    {
        QStringList terms;
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const QString name = QString("%1%2").arg(prefix).arg(column);
            terms << columns[column].first + " = :" + name;
            values.append({name, columns[column].second});
        }
        return table + " WHERE " + terms.join(" AND ");
    }

    /// The lookups of one table and columns go into one statement.
    QString Kind() const
    {
        QStringList names{table};
        for (const auto& column : columns)
            names << column.first;
        return names.join(u'\x1f');
    }
};

/// Raises for a key that cannot be read; none for one that names no document that could still exist.
std::optional<SourceLookup> SourceLookupOf(const QString& key)
{
    if (key.trimmed().isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int module = key.left(2).toInt(&isNumber);
    if (!isNumber)
        throw EConvertError(msg::EntegrasyonAnahtariDegil.Format(key));
    const auto trimmed = [&key](int from, int count) { return key.mid(from - 1, count).trimmed(); };
    switch (module) {
    // The key pads the invoice's number with blanks to its 15 characters, which the invoice's own number lacks.
    case 1: {
        const IntegrationKey parts{key};
        return SourceLookup{
            "FATUIRS",
            {{"CARI_KODU", parts.Field(19)}, {"FTIRSIP", parts.Copy(3, 1)}, {"FATIRS_NO", parts.Field(4, 15)}}};
    }
    case 5: return SourceLookup{"BNKTEMSABIT", {{"KAYITNO", trimmed(18, 15)}}};
    case 6: return SourceLookup{"KASA", {{"ENTEGREFKEY", key}}, true};
    case 7: return SourceLookup{"MSEN", {{"SC_NO", trimmed(4, 15)}}};
    case 8: return SourceLookup{"BSEN", {{"SC_NO", trimmed(4, 15)}}};
    case 9: return SourceLookup{"MCEK", {{"SC_NO", trimmed(4, 15)}}};
    case 10: return SourceLookup{"BCEK", {{"SC_NO", trimmed(4, 15)}}};
    case 11: {
        const int number = trimmed(11, 8).toInt(&isNumber);
        if (!isNumber)
            throw EConvertError(msg::DekontNumarasiSayiDegil.Format(key));
        return SourceLookup{"DEKOTRA", {{"SERI_NO", trimmed(9, 2)}, {"DEKONT_NO", QString::number(number)}}};
    }
    case 21: return SourceLookup{"MUSTAHSI", {{"FATIRS_NO", trimmed(3, 15)}}};
    // A bank document stands while its log or a movement of its accounts holds the key: the bank's log does not hold
    // every movement that a voucher stands for, and a movement whose line came back without its key would be posted
    // again beside it by the bank's next posting.
    case 37:
        return SourceLookup{"(SELECT ENTEGREFKEY FROM BNKLOGTRA UNION ALL "
                            "SELECT ENTEGREFKEY FROM BNKHESTRA WHERE HARTURU <> 0) BANKA",
                            {{"ENTEGREFKEY", key}},
                            true};
    default: return std::nullopt;
    }
}

bool Finds(const SourceLookup& lookup, const QString& key)
{
    Params values;
    const QString condition = lookup.Condition("v", values);
    return Finds("SELECT 1 FROM " + condition, values) || (lookup.byKey && FindsFormerCut(lookup.table, key));
}

/// The answers of `SourceDocumentExists` for the keys of many lines, each asked for in turn: the documents are looked
/// up by a statement for each table, and a key that cannot be read raises when it is asked for, as it would alone.
class SourceDocuments {
public:
    explicit SourceDocuments(const QStringList& keys) : answers_(keys.size())
    {
        // A key met again is looked up once.
        QHash<QStringList, qsizetype> distinct;
        std::vector<std::pair<const SourceLookup*, QString>> lookups;
        std::map<QString, std::vector<qsizetype>> kinds;
        std::vector<std::optional<SourceLookup>> read(keys.size());
        std::vector<qsizetype> lookupOf(keys.size(), -1);
        for (qsizetype index = 0; index < keys.size(); ++index) {
            try {
                read[index] = SourceLookupOf(keys[index]);
            } catch (...) {
                answers_[index].error = std::current_exception();
                continue;
            }
            if (!read[index])
                continue;
            QStringList identity{read[index]->Kind()};
            for (const auto& column : read[index]->columns)
                identity << column.second;
            auto found = distinct.find(identity);
            if (found == distinct.end()) {
                found = distinct.insert(identity, std::ssize(lookups));
                kinds[read[index]->Kind()].push_back(std::ssize(lookups));
                lookups.push_back({&*read[index], keys[index]});
            }
            lookupOf[index] = found.value();
        }
        std::vector<bool> exists(lookups.size(), false);
        for (const auto& [kind, members] : kinds) {
            const SourceLookup& first = *lookups[members.front()].first;
            // The columns looked in hold texts but for a receipt's number (DEKOTRA.DEKONT_NO), an integer, whose text
            // is its digits without zeros before them, as the key's number is written: compared as texts, each value
            // finds what it would find alone, in a statement that is planned once.
            QStringList names{"i"};
            QStringList terms;
            for (qsizetype column = 0; column < first.columns.size(); ++column) {
                names << QString("c%1").arg(column);
                terms << QString("CAST(%1 AS text) = k.c%2").arg(first.columns[column].first).arg(column);
            }
            const qsizetype perStatement = kMostValues / (first.columns.size() + 1);
            for (qsizetype from = 0; from < std::ssize(members); from += perStatement) {
                Params values;
                QStringList rows;
                for (qsizetype member = from; member < std::min<qsizetype>(from + perStatement, std::ssize(members));
                     ++member) {
                    const qsizetype lookup = members[member];
                    QStringList row{QString::number(lookup)};
                    for (const auto& [column, value] : lookups[lookup].first->columns) {
                        const QString name = QString("k%1_%2").arg(member - from).arg(row.size() - 1);
                        row << "CAST(:" + name + " AS text)";
                        values.append({name, value});
                    }
                    rows << '(' + row.join(", ") + ')';
                }
                const QString sql =
                    QString("SELECT k.i FROM (VALUES %1) AS k(%2)\nWHERE EXISTS (SELECT 1 FROM %3 WHERE %4)")
                        .arg(rows.join(",\n"), names.join(", "), first.table, terms.join(" AND "));
                for (const QString& lookup : Probed([&] { return SelectTexts(sql, values); }))
                    exists[lookup.toLongLong()] = true;
            }
        }
        for (qsizetype lookup = 0; lookup < std::ssize(lookups); ++lookup) {
            const auto& [source, key] = lookups[lookup];
            if (!exists[lookup] && source->byKey)
                exists[lookup] = FindsFormerCut(source->table, key);
        }
        for (qsizetype index = 0; index < keys.size(); ++index)
            answers_[index].exists = lookupOf[index] >= 0 && exists[lookupOf[index]];
    }

    /// Whether the document of the key of that line still exists.
    bool Exists(qsizetype index) const
    {
        if (answers_[index].error)
            std::rethrow_exception(answers_[index].error);
        return answers_[index].exists;
    }

private:
    /// The server takes at most 65.535 values in a statement.
    static constexpr qsizetype kMostValues = 60000;

    struct Answer {
        bool exists = false;
        std::exception_ptr error;
    };
    std::vector<Answer> answers_;
};

/// The new rows of one table, checked and stamped one by one as their saves would be, and loaded by one bulk load for
/// the rows that write the same columns, wherever they stand: a voucher of thousands of lines, of which some leave a
/// date empty, comes back in a few statements.
class NewRows {
public:
    explicit NewRows(TXQuery& query) : query_(query) {}

    /// Takes the query's new row, and leaves the query on none.
    void Take()
    {
        RowWriter writer(query_, DataChange::Insert);
        writer.CheckPermission();
        if (writer.HasChanges()) {
            writer.Stamp();
            auto [columns, values] = writer.Written();
            auto run = std::ranges::find(runs_, columns, &Run::columns);
            if (run == runs_.end())
                run = runs_.insert(run, {std::move(columns), {}});
            run->rows.push_back(std::move(values));
        }
        query_.Cancel();
    }

    void Send() const
    {
        for (const Run& run : runs_) {
            BulkWriter load(query_.IUDTableName(), run.columns);
            for (const QList<Variant>& values : run.rows)
                load.Add(std::span(values.constData(), values.size()));
            load.Finish();
        }
    }

private:
    struct Run {
        QStringList columns;
        std::vector<QList<Variant>> rows;
    };

    TXQuery& query_;
    std::vector<Run> runs_;
};

} // namespace

std::optional<DeletedVoucherImage> DeletedVoucherImage::Load(int inckeyno)
{
    const QByteArray bytes =
        SelectValue("SELECT SILINEN_KAYIT FROM SILINENKAYITLAR WHERE INCKEYNO = :no", {{"no", inckeyno}}).AsBytes();
    const QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (!document.isObject())
        RaiseWarning(msg::SilinenFisOkunamadi.Format(error.errorString()));
    const QJsonObject image = document.object();
    return DeletedVoucherImage{.image = image, .key = KeyOfImage(image)};
}

QString ProposeRestoredNumber(const VoucherKey& deleted)
{
    if (!VoucherExists(deleted))
        return deleted.number;
    const QString highest =
        SelectValue("SELECT MAX(MAS_FISNO) FROM TAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay", deleted.ToParams())
            .AsString();
    // Numbers have fifteen digits, which no 32-bit integer holds. The highest that the session sees may be followed by
    // a number of a branch that it does not see.
    return SayidanFisNo(FirstFreeFrom(deleted.period, FisNoSayiya(highest) + 1));
}

bool SourceDocumentExists(const QString& key)
{
    const std::optional<SourceLookup> lookup = SourceLookupOf(key);
    return lookup && Finds(*lookup, key);
}

void RestoreVoucher(const QJsonObject& image, const VoucherKey& key)
{
    const QJsonArray lines = image["Kalem"].toArray();
    AsOneUnit([&] {
        LockVoucherNumbers(key.period);
        // A month whose e-ledger is out may not change, by a restore no more than by any other writer: read once the
        // month's numbers are held, so that a month produced while the restore waited for them is seen. A line comes
        // back to its own branch, and is bound by that branch's e-ledger too.
        const ELedgerLock lock;
        BranchELedgerLocks branches;
        for (const QJsonValue& line : lines) {
            if (const QDate date = LineDate(line); date.isValid()) {
                lock.RequireOpen(date);
                if (const QJsonValue branch = line["SUBE_KODU"]; !branch.isUndefined() && !branch.isNull())
                    branches.RequireOpen(date, branch.toVariant().toInt());
            }
        }
        // The days on which the user may work bind a restored voucher as they bind one typed into the voucher window.
        QSet<QDate> dates;
        for (const QJsonValue& line : lines) {
            if (const QDate date = LineDate(line); date.isValid())
                dates << date;
        }
        for (const QDate date : dates) {
            if (const QString refusal = RightsRefusal(nmTavelmor, kVoucherProgram, Access::Add, date);
                !refusal.isEmpty())
                RaiseWarning(refusal);
        }
        // An account taken out of the chart since takes no line back; the user is told which.
        QSet<QString> accounts;
        for (const QJsonValue& line : lines)
            accounts << Text(line["HES_KOD"]);
        for (const QString& found :
             SelectTexts("SELECT HESAP_KODU FROM TBLMUPLAN WHERE HESAP_KODU IN (:kodlar)", {{"kodlar", accounts}}))
            accounts.remove(found);
        if (!accounts.isEmpty()) {
            QStringList missing = accounts.values();
            missing.sort();
            RaiseWarning(msg::HesapYok.Format(missing.mid(0, 10).join("', '")));
        }
        if (VoucherExists(key))
            RaiseWarning(msg::NumaraKullanilmis);
        // The header and the lines come back with the branches that the image gives them, where a new row would take
        // the session's: a head office that restores a branch's voucher, or a branch a voucher with a line of the head
        // office, puts each line back into the books it was deleted from. An image without a branch gives the
        // session's.
        const auto fromImage = [](TXQuery& query, const QJsonObject& values) {
            QueryRecordFromJson(query, values);
            if (query["SUBE_KODU"].IsNull())
                query["SUBE_KODU"] = Session().GetSubeKodu();
        };
        // The tables and statements that the image names are not taken: these two are the only ones a voucher has.
        TXQuery header;
        header.SetTable("TBLTAVMAS", {"YIL_KODU", "AY_KODU", "MAS_FISNO"});
        header.DefDBValExceptions = "SUBE_KODU";
        header.RecSQL(QString("SELECT * FROM TBLTAVMAS") + kWhereHeader, key.ToParams());
        header.Insert();
        header["YIL_KODU"] = key.period.year;
        header["AY_KODU"] = key.period.month;
        header["MAS_FISNO"] = key.number;
        fromImage(header, image);
        // An entry of the official journal book comes back with its voucher only while no other voucher of the fiscal
        // year in the same books holds it, and while the month's book still ends at it or after it: a book printed
        // again since the deletion has given it to another, of the month or, as the entries run on through the fiscal
        // year, of another month of it, or has ended the month before it, so that the months after, printed again,
        // give it anew. The voucher then waits for the next print, as a new voucher of a printed month does. A fiscal
        // year that starts after January begins its entries anew in that month, so that the same entry of a month of
        // the year before or after is another's. The print holds the month's numbers, which the restore holds by now.
        const int firstMonth = std::clamp(TavSettings().TavBasAy, 1, 12);
        const int fiscalYear = key.period.month >= firstMonth ? key.period.year : key.period.year - 1;
        for (const char* entry : {"RES_YEVM_NO", "IAS_RES_YEVM_NO"}) {
            if (header[entry].IsNull() || header[entry].AsInteger() < 1)
                continue;
            const int number = header[entry].AsInteger();
            QString books = " WHERE YIL_KODU = :yil";
            Params params{{"yil", key.period.year}};
            if (Session().SubeliTavelmor) {
                books += " AND SUBE_KODU = :sube";
                params.append({"sube", header["SUBE_KODU"].AsInteger()});
            }
            const Variant monthEnd = SelectValue(
                QString("SELECT %1 FROM TBLTAVARES")
                        .arg(ResultColumn(QString(entry) == "IAS_RES_YEVM_NO", "YEVMIYE", key.period.month)) +
                    books + " ORDER BY SUBE_KODU",
                params);
            const bool endedBefore = !monthEnd.IsNull() && monthEnd.AsInteger() >= 1 && number > monthEnd.AsInteger();
            QString holders =
                " WHERE ((YIL_KODU = :ilkyil AND AY_KODU >= :ilkay) OR (YIL_KODU = :sonyil AND AY_KODU < :ilkay))";
            Params holderParams{{"ilkyil", fiscalYear}, {"sonyil", fiscalYear + 1}, {"ilkay", firstMonth}};
            if (Session().SubeliTavelmor) {
                holders += " AND SUBE_KODU = :sube";
                holderParams.append({"sube", header["SUBE_KODU"].AsInteger()});
            }
            if (endedBefore || Exists(QString("SELECT 1 FROM TBLTAVMAS") + holders + " AND " + entry + " = :madde",
                                      holderParams + Params{{"madde", number}}))
                header[entry] = 0;
        }
        header.Post();

        TXQuery rows;
        rows.SetTable("TBLTAVFIS", {"YIL_KODU", "AY_KODU", "FISNO", "SIRA"});
        rows.DefDBValExceptions = "SUBE_KODU";
        rows.RecSQL(QString("SELECT * FROM TBLTAVFIS") + kWhereLines, key.ToParams());
        // A line's document row comes back with it, under the line's new key; a line without one, or of an image that
        // holds none, gets none.
        TXQuery documents;
        documents.SetTable("TBLTAVFISEK", {"TAVYIL_KODU", "TAVAY_KODU", "TAVFISNO", "TAVSIRA"});
        documents.DefDBValExceptions = "SUBE_KODU";
        documents.RecSQL(QString("SELECT * FROM TBLTAVFISEK") + kWhereDocuments, key.ToParams());
        NewRows newLines(rows);
        NewRows newDocuments(documents);
        QStringList keys;
        for (const QJsonValue& line : lines)
            keys << FirstCharacters(Text(line["ENTEGREFKEY"]), kKeyWidth);
        // With the first line's key on another voucher no line keeps its key, and no document is looked for.
        const bool keyTaken = !keys.isEmpty() && !keys.front().isEmpty() &&
                              Exists("SELECT 1 FROM TBLTAVFIS WHERE ENTEGREFKEY = :key", {{"key", keys.front()}});
        const SourceDocuments sources(keyTaken ? QStringList() : keys);
        QSet<int> written;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QJsonObject line = lines[index].toObject();
            const int number = line["SIRA"].toVariant().toInt();
            QString integration = keys[index];
            if (keyTaken || !sources.Exists(index))
                integration.clear();
            if (written.contains(number))
                continue;
            written << number;
            rows.Insert();
            rows["YIL_KODU"] = key.period.year;
            rows["AY_KODU"] = key.period.month;
            rows["FISNO"] = key.number;
            rows["SIRA"] = number;
            fromImage(rows, line);
            rows["ENTEGREFKEY"] = TextOrNull(integration);
            // A line no longer tied to its document is no longer of its posting either: the document's next posting
            // finds its earlier lines by that posting's identity, and would delete or reverse this line with them.
            if (integration.isEmpty() && !keys[index].isEmpty())
                rows["GUID"] = Variant();
            const Variant branch = rows["SUBE_KODU"].Value();
            newLines.Take();
            if (const QJsonValue document = line[kDocumentRowKey]; document.isObject()) {
                documents.Insert();
                documents["TAVYIL_KODU"] = key.period.year;
                documents["TAVAY_KODU"] = key.period.month;
                documents["TAVFISNO"] = key.number;
                documents["TAVSIRA"] = number;
                QueryRecordFromJson(documents, document.toObject());
                if (documents["SUBE_KODU"].IsNull())
                    documents["SUBE_KODU"] = branch;
                newDocuments.Take();
            }
        }
        newLines.Send();
        newDocuments.Send();
        MoveKeptAmounts(KeyOfImage(image), key);
        GiveVoucherTags(key, image[kVoucherTagsKey].toArray());
        // Once the caller's unit has committed, as the voucher window opens the restored voucher at once.
        CountManyLines(qsizetype(written.size()));
    });
}

} // namespace tavelmor
