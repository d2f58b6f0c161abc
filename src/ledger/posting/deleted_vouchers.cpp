#include "ledger/posting/deleted_vouchers.h"

#include "core/db/query.h"
#include "core/db/record_json.h"
#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/vouchers/voucher_tags.h"
#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

namespace tavelmor {

namespace {

constexpr int kVoucherEntryProgram = 4;

void Describe(QJsonObject& image, const QString& prefix, const TXQuery& query)
{
    image[prefix + "TableName"] = query.TableName;
    image[prefix + "OprTableName"] = query.OprTableName;
    image[prefix + "MasterFields"] = query.MasterFields().join("\r\n");
    image[prefix + "IsItWorkPlace"] = query.IsItWorkPlace();
    image[prefix + "SQL.Text"] = query.SQL();
}

/// The row as it is stored: a column without a value is null, where its field shows 0, which a restore would write
/// back as a value: a document row's base and VAT that nobody typed would come back typed as 0.
QJsonObject StoredJson(const TXQuery& query)
{
    QJsonObject record = QueryRecordToJsonObject(query);
    for (const TField* field : query.Fields()) {
        if (query.StoredIsNull(*field))
            record[field->FieldName()] = QJsonValue();
    }
    return record;
}

QJsonObject LineJson(const TXQuery& lines)
{
    QJsonObject line = StoredJson(lines);
    line["INCKEYNOEK"] = QJsonValue();
    return line;
}

/// The statement goes into the image, so its values are literals. It reads `from`, and the image names `table`.
void OpenOn(TXQuery& query, const QString& table, const QString& from, const QString& numberColumn,
            const QStringList& masterFields, const VoucherKey& key)
{
    query.SetSQL(QString("SELECT * FROM %1 WHERE YIL_KODU = %2 AND AY_KODU = %3 AND %4 = ")
                     .arg(from, QString::number(key.period.year), QString::number(key.period.month), numberColumn) +
                 SQLQuotedStr(key.number));
    query.SetTable(table, masterFields);
    query.Open();
}

} // namespace

QJsonObject FisJsonHazirla(const TXQuery& header, const TXQuery& lines)
{
    QJsonObject image = StoredJson(header);
    Describe(image, {}, header);
    Describe(image, "TavFis.", lines);
    image["Kalem"] = QJsonArray();
    return image;
}

void FisKalemJsonEkle(QJsonObject& image, const TXQuery& lines)
{
    QJsonArray all = image.take("Kalem").toArray();
    all.append(LineJson(lines));
    image["Kalem"] = all;
}

VoucherImage VoucherImage::Read(const VoucherKey& key)
{
    TXQuery header;
    TXQuery lines;
    lines.OprTableName = "TAVFIS";
    OpenOn(header, "TAVMAS", "TAVMAS", "MAS_FISNO", {"AY_KODU", "MAS_FISNO", "YIL_KODU"}, key);
    // The deletion of the header takes every line with it, also those of a branch that the session does not see, and a
    // restore brings back what the image holds: the image holds them all.
    OpenOn(lines, "TAVFIS", "TBLTAVFIS", "FISNO", {"AY_KODU", "FISNO", "SIRA", "YIL_KODU"}, key);
    VoucherImage image{.key = key,
                       .date = lines["TARIH"].AsDate(),
                       .type = header["FISTIP"].AsString(),
                       .description = header["MASACIK1"].AsString(),
                       .json = FisJsonHazirla(header, lines)};
    for (; !lines.Eof(); lines.Next())
        FisKalemJsonEkle(image.json, lines);
    // A line's document row, the e-ledger's document and the deductible VAT's data of it, goes with its line.
    TXQuery documents;
    QHash<int, QJsonObject> documentOf;
    documents.RecSQL(QString("SELECT * FROM TBLTAVFISEK") + kWhereDocuments, key.ToParams());
    for (; !documents.Eof(); documents.Next())
        documentOf.insert(documents["TAVSIRA"].AsInteger(), StoredJson(documents));
    if (!documentOf.isEmpty()) {
        QJsonArray all = image.json.take("Kalem").toArray();
        for (QJsonValueRef line : all) {
            QJsonObject withDocument = line.toObject();
            if (const auto document = documentOf.constFind(withDocument["SIRA"].toVariant().toInt());
                document != documentOf.cend())
                withDocument[kDocumentRowKey] = *document;
            line = withDocument;
        }
        image.json["Kalem"] = all;
    }
    // The tags leave the voucher's number with it, and its restore gives them back.
    if (const QJsonArray tags = VoucherTagsImage(key); !tags.isEmpty())
        image.json[kVoucherTagsKey] = tags;
    // The list shows the totals that the voucher showed the session.
    for (const DbRow& row :
         Select(QString("SELECT BA, SUM(TUTAR) AS TUTAR FROM TAVFIS") + kWhereLines + "GROUP BY BA", key.ToParams()))
        (SideOf(row["BA"]) == Side::Debit ? image.debit : image.credit) += row["TUTAR"].AsDecimal();
    return image;
}

bool DeletedVouchersAreKept()
{
    return Session().GetUrunTipi() == ptCommercial && IsVersionAtLeast(9, 0, 33) &&
           SilinenKayitTakipAktif(nmTavelmor, kVoucherEntryProgram);
}

void SilinenKayitLogla(const VoucherImage& voucher)
{
    const QString text = QString::fromUtf8(QJsonDocument(voucher.json).toJson(QJsonDocument::Compact));
    const QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE)(text);
    InsertRow("SILINENKAYITLAR", {{"ISLETME_KODU", Session().Isletme_Kodu},
                                  {"SUBE_KODU", Session().GetSubeKodu()},
                                  {"MODUL_NO", nmTavelmor},
                                  {"PROGRAM_NO", kVoucherEntryProgram},
                                  {"KEY1", QString::number(voucher.key.period.month)},
                                  {"KEY2", voucher.key.number},
                                  {"KEY3", QString::number(voucher.key.period.year)},
                                  {"INFOCOLUMN1", DateToDBStr(voucher.date)},
                                  {"INFOCOLUMN2", voucher.type},
                                  {"INFOCOLUMN3", voucher.description},
                                  {"INFOCOLUMN4", FloatToDBStr(voucher.debit)},
                                  {"INFOCOLUMN5", FloatToDBStr(voucher.credit)},
                                  {"SILINEN_KAYIT", Variant(bytes)},
                                  {"KAYITYAPANKUL", Session().GetKullaniciAdi().left(12)},
                                  {"KAYITTARIHI", Now()}});
}

} // namespace tavelmor
