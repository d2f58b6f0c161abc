/*
 * Fills the body of the version 16 return from the form, reading it by control, grid and column
 * name. BuildFamilyJson drives the work: it sets the head members, has AddList turn the non-blank
 * rows of each annex grid into objects through a lambda, and adds the tax note last. Values come
 * from the form, but the columns that decide whether a row is blank come from the descriptor, so
 * the two must belong to the same version. Taxes worked out in the grids are not sent.
 */
#include "declarations/vat2/kdv2_json_writer.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/vat2/kdv2_rows.h"

namespace tavelmor {
namespace {

using namespace kdv2;

constexpr char kOnEk[] = "KDV2_";

/// Sets a text member only when it holds something.
void SetFilled(QJsonObject& object, const char* member, const QString& text)
{
    if (!text.trimmed().isEmpty())
        object[member] = text.trimmed();
}

/// The capacity's word for the choice of `rgDuzenlemeHSV`.
QString SifatTipi(const Variant& choice)
{
    // 0 is a real capacity, so a choice not made has to be told apart before the number is read.
    // It gives an empty text, as an unknown number does.
    if (choice.IsNull() || choice.AsString().isEmpty())
        return {};
    switch (choice.AsInteger()) {
    case 0: return "VERGI_SORUMLUSU";
    case 1: return "MIRASCI";
    case 2: return "KANUNI_TEMSILCI";
    default: return {};
    }
}

} // namespace

// Both arguments are passed on by address and read while the body is built, so they must outlive
// this object.
TKDV2_BeyannamesiJsonHazirla::TKDV2_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TBeyannameJsonHazirla(&form, &descriptor)
{
}

QString TKDV2_BeyannamesiJsonHazirla::Field(const char* control) const
{
    return fBynForm->FieldValue(control).AsString();
}

Variant TKDV2_BeyannamesiJsonHazirla::Cell(const char* grid, int row, const char* column) const
{
    return fBynForm->CellValue(grid, row, column);
}

QString TKDV2_BeyannamesiJsonHazirla::CellText(const char* grid, int row, const char* column) const
{
    return VarToStrDef(Cell(grid, row, column), {});
}

bool TKDV2_BeyannamesiJsonHazirla::IsBlankRow(const char* grid, int row) const
{
    // The result of Find is used unchecked, so the grid must be in the descriptor. One column
    // holding more than spaces makes the row count, even a worked-out column.
    for (const ColumnRow& column : fDescriptor->grids.Find(grid)->columns) {
        if (!fBynForm->CellValue(grid, row, column.name).AsString().trimmed().isEmpty())
            return false;
    }
    return true;
}

void TKDV2_BeyannamesiJsonHazirla::AddList(QJsonObject& body, const char* member, const char* grid,
                                           const std::function<QJsonObject(int row)>& item) const
{
    const int rows = fBynForm->GridRowCount(grid);
    if (rows == 0)
        return;
    // When the grid has rows but all are blank, the member is still written, as an empty array.
    QJsonArray items;
    for (int row = 0; row < rows; ++row) {
        if (!IsBlankRow(grid, row))
            items.append(item(row));
    }
    // toObject gives a copy, empty on the first call, so the changed object must be put back into
    // the body. Lists added by earlier calls stay in it.
    QJsonObject ekler = body["ekler"].toObject();
    ekler[member] = items;
    body["ekler"] = ekler;
}

void TKDV2_BeyannamesiJsonHazirla::BuildFamilyJson(QJsonObject& body)
{
    const TBeyannameBaseData& data = fBynForm->BeyannameBaseData();
    const auto amount = [](const Variant& value) { return VarToJsonFloatStr(value, Decimal()); };
    const auto rate = [](const Variant& value) { return VarToOranDef(value, Decimal()).ToDouble(); };

    body["idariBilgiler"] = IdariBilgiler();
    body["sifat"] = Sifat(SifatTipi(fBynForm->FieldValue("rgDuzenlemeHSV")));
    body["duzenleyen"] = Duzenleyen();

    AddList(body, "tamTevkifatKapsamindaIthalat", TTKI, [&](int row) {
        return QJsonObject{{"islemTuru", kOnEk + CellText(TTKI, row, TTKIIslemTuru)},
                           {"odemeninMuhteviyati", kOnEk + CellText(TTKI, row, TTKIOdemeMuht)},
                           {"tarih", VarToJsonDate(Cell(TTKI, row, TTKISerDolGBTar))},
                           {"sayi", CellText(TTKI, row, TTKISerDolGBSay)}};
    });
    AddList(body, "istegeBagliTamTevkifat", IBTTUK, [&](int row) {
        QJsonObject satici;
        SetFilled(satici, "tckn", CellText(IBTTUK, row, IBTTUKTcNo));
        SetFilled(satici, "vkn", CellText(IBTTUK, row, IBTTUKVkn));
        SetFilled(satici, "adSoyadUnvan", CellText(IBTTUK, row, IBTTUKUnvan));
        // Series and number are joined without a separator: series A and number 123 go as A123.
        return QJsonObject{
            {"satici", satici},
            {"faturaVeBenzeriBelge", QJsonObject{{"tur", kOnEk + CellText(IBTTUK, row, IBTTUKFatTur)},
                                                 {"tarih", VarToJsonDate(Cell(IBTTUK, row, IBTTUKFatBelgeTar))},
                                                 {"seriSiraNo", CellText(IBTTUK, row, IBTTUKFatBelgeSeri) +
                                                                    CellText(IBTTUK, row, IBTTUKFatBelgeSiraNo)}}},
            {"islemTuru", kOnEk + CellText(IBTTUK, row, IBTTUKIslemTur)},
            {"kdvHaricIslemTutari", amount(Cell(IBTTUK, row, IBTTUKIslemTut))},
            {"kdvOrani", rate(Cell(IBTTUK, row, IBTTUKKdvOran))}};
    });
    AddList(body, "kdvKesintisiYapilanlaraAitBildirim", Kesinti, [&](int row) {
        const QString odemeTuru = CellText(Kesinti, row, KesOdemeTuru);
        // Payment code 101 goes as KDV2_1 and 102 as KDV2_2.
        QJsonObject item{{"islemTuru", kOnEk + CellText(Kesinti, row, KesIslemTuru)},
                         {"odemeTuru", kOnEk + QString(odemeTuru == u"101"   ? "1"
                                                       : odemeTuru == u"102" ? "2"
                                                                             : "")}};
        // SetFilled trims the joined name, so a seller with only a surname or title keeps no
        // trailing space, and one with neither gets no member.
        SetFilled(item, "adSoyadUnvan", CellText(Kesinti, row, KesSoyadi) + " " + CellText(Kesinti, row, KesAdi));
        SetFilled(item, "tckn", CellText(Kesinti, row, KesTcNo));
        SetFilled(item, "vkn", CellText(Kesinti, row, KesVKNo));
        SetFilled(item, "kimlikNumarasi", CellText(Kesinti, row, KesYurDisKim));
        item["vergiyeTabiMatrah"] = amount(Cell(Kesinti, row, KesVTMatrah));
        item["kdvOrani"] = rate(Cell(Kesinti, row, KesKdvOran));
        // An operation withheld in full names no share.
        if (const Variant ratio = Cell(Kesinti, row, KesTevOran); ratio.AsString().trimmed() != u"--")
            item["tevkifatOrani"] = JsonStrToFloat(ratio, Decimal()).ToDouble();
        return item;
    });

    // This object is put into the body even when it stays empty. An added VAT of 0,00 is not blank
    // text, so it is still sent.
    QJsonObject vergiBildirimi;
    if (const QString ilave = Field(VBIlaveEdileKdv); !ilave.trimmed().isEmpty())
        vergiBildirimi["ilaveEdilecekKdv"] = amount(SafeStrToFloat(ilave));
    SetFilled(vergiBildirimi, "ihtiraziKayitAciklama", data.Gerekce);
    SetFilled(vergiBildirimi, "duzeltmeAciklama", data.DuzeltmeBeyanAcik);
    body["vergiBildirimi"] = vergiBildirimi;
    body["duzeltmeMi"] = data.DuzeltmeBeyan;
}

} // namespace tavelmor
