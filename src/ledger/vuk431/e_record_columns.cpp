/*
 * Builds the column table of each record family and turns the values that the columns read into
 * text. A builder lists captions, elements, order and reading functions; for all but the serial
 * table, a second pass then adds page captions and kinds of figure. That pass finds columns by
 * their exact element or caption, so renaming one here without the other silently drops its
 * setting. A caller takes a table from ColumnsOf, calls a column's value function with an
 * ERecordRef, and passes the result to ValueText or ShownText.
 */
#include "ledger/vuk431/e_record_columns.h"

#include <cmath>

namespace tavelmor {
namespace {

using enum EValueForm;

EValue AsText(const QString& text)
{
    return {.form = EValueForm::Text, .text = text};
}

EValue AsNum(double number)
{
    return {.form = Number, .number = number};
}

EValue When(QDate date)
{
    return {.form = Date, .date = date};
}

// DOC or LINE opens a lambda and a call, and END closes both: DOC(AsNum) KDV END becomes a
// function that returns AsNum(r.document->KDV). The lambda captures nothing, which lets it convert
// to the plain function pointer in ERecordColumn. The pointer is followed without a null test, so
// a record column needs the document set in the ERecordRef, and a line column the line.
#define DOC(expr) [](const ERecordRef& r) { return expr(r.document->
#define LINE(expr) [](const ERecordRef& r) { return expr(r.line->
#define END );                                                                                                         \
    }

// The ten totals of a document, in the order of the file and the sheet.
QList<ERecordColumn> DocumentTotals(int firstOrder, double width)
{
    // The orders run from firstOrder to firstOrder + 9, so a caller must keep ten places free:
    // invoices pass 16 and fill 16 to 25, foreign trade passes 25 and fills 25 to 34.
    return {
        {"KDV", "KDV", firstOrder, Number, width, DOC(AsNum) KDV END},
        {"ÖTV", "OTV", firstOrder + 1, Number, width, DOC(AsNum) OTV END},
        {"Satır Bazı İsk.", "SatIsk", firstOrder + 2, Number, width, DOC(AsNum) SatIsk END},
        {"Mal.Faz.İsk.", "MFazIsk", firstOrder + 3, Number, width, DOC(AsNum) MFazIsk END},
        {"Fat.Alt.İsk-1", "GenIsk1T", firstOrder + 4, Number, width, DOC(AsNum) GenIsk1T END},
        {"Fat.Alt.İsk-2", "GenIsk2T", firstOrder + 5, Number, width, DOC(AsNum) GenIsk2T END},
        {"Fat.Alt.İsk-3", "GenIsk3T", firstOrder + 6, Number, width, DOC(AsNum) GenIsk3T END},
        {"Maliyet -1", "FatAltM1", firstOrder + 7, Number, width, DOC(AsNum) FatAltM1 END},
        {"Maliyet -2", "FatAltM2", firstOrder + 8, Number, width, DOC(AsNum) FatAltM2 END},
        {"Genel Toplam", "BelgeToplamTutar", firstOrder + 9, Number, width, DOC(AsNum) GenelToplam END},
    };
}

// Journal, document and party: the first nine columns of every document family.
QList<ERecordColumn> DocumentHead()
{
    // The party captions keep their "%1" here; CaptionFor puts the role word in when the kind is
    // known.
    return {
        {"Yevmiye Tarihi", "YevmiyeTarih", 1, Date, 12, DOC(When) YevmiyeTarih END},
        {"Yevmiye No", "YevmiyeNo", 2, Text, 15, DOC(AsText) YevmiyeNo END},
        {"Belge Tarihi", "BelgeTarih", 3, Date, 10, DOC(When) BelgeTarih END},
        {"Belge Seri", "BelgeSeriNo", 4, Text, 10, DOC(AsText) BelgeSeriNo END},
        {"Belge Sıra", "BelgeSiraNo", 5, Text, 15, DOC(AsText) BelgeSiraNo END},
        {"%1 Kod", "CariKod", 6, Text, 15, DOC(AsText) CariKod() END},
        {"%1 Ünvanı", "CariUnvan", 7, Text, 15, DOC(AsText) CariUnvan END},
        {"%1 Soyadı", "CariSoyad", 8, Text, 20, DOC(AsText) CariSoyad END},
        {"%1 TCKNo", "CariVergiTCKNo", 9, Text, 20, DOC(AsText) CariVergiTCKNo END},
    };
}

EColumnTable InvoiceColumns()
{
    EColumnTable table;
    // The gap between the head's places 1 to 9 and the totals' 16 to 25 belongs to the line
    // elements, 10 to 15. A new element in either list therefore shifts the numbers in the other.
    table.records = DocumentHead() + DocumentTotals(16, 20);
    // The unit price is shown but has no element in the file, hence the empty name and order 0;
    // later steps can find it only by its caption. The quantity is a text column because it reads
    // MalMiktarStr.
    table.lines = {
        {"Ürün Kodu", "UrunKodu", 10, Text, 0, LINE(AsText) UrunKodu END},
        {"Ürün Adı", "UrunAd", 11, Text, 0, LINE(AsText) UrunAd END},
        {"Mal Cinsi", "MalCins", 12, Text, 0, LINE(AsText) MalCins END},
        {"Mal Miktarı", "MalMiktar", 13, Text, 0, LINE(AsText) MalMiktarStr END},
        {"Ölçü Birimi", "OlcuBrm", 14, Text, 0, LINE(AsText) OlcuBrm END},
        {"Birim Fiyat", "", 0, Number, 0, LINE(AsNum) BirimFiyat END},
        {"Tutar", "MalTutar", 15, Number, 0, LINE(AsNum) MalTutar END},
    };
    return table;
}

EColumnTable ForeignTradeColumns()
{
    EColumnTable table;
    table.records = DocumentHead();
    table.records += {
        {"Ülke Kodu", "UlkeKodu", 10, Text, 20, DOC(AsText) UlkeKodu END},
        {"Ülke Adı", "", 0, Text, 20, DOC(AsText) UlkeAd END},
        {"Gümrük İdaresi", "GumrukIdare", 11, Text, 20, DOC(AsText) GumrukIdare END},
        {"Fiili İthalat Tarihi", "FiiliTarih", 12, Date, 20, DOC(When) FiiliTarih END},
        {"Fiili İthalat Miktarı", "FiiliMiktar", 13, Number, 20, DOC(AsNum) FiiliMiktar END},
        {"Gümrük Beyan.Tescil Trh.", "GumrukBeyanTescilTar", 14, Date, 20, DOC(When) GumrukBeyanTescilTar END},
        {"Gümrük Beyan.Tescil No", "GumrukBeyanTescilNo", 15, Text, 20, DOC(AsText) GumrukBeyanTescilNo END},
    };
    table.records += DocumentTotals(25, 20);
    table.records += {
        {"Banka Ad", "Banka", 35, Text, 20, DOC(AsText) Banka END},
        {"Şube Ad", "Sube", 36, Text, 20, DOC(AsText) Sube END},
        {"Hesap No", "Hesap", 37, Text, 20, DOC(AsText) Hesap END},
        {"IBAN No", "Iban", 38, Text, 20, DOC(AsText) Iban END},
    };
    table.lines = {
        {"Ürün Kodu", "UrunKodu", 16, Text, 0, LINE(AsText) UrunKodu END},
        {"Ürün Adı", "UrunAd", 17, Text, 0, LINE(AsText) UrunAd END},
        {"G.T.İ.P No", "GTIPNo", 18, Text, 0, LINE(AsText) GTIPNo END},
        {"Mal Cinsi", "MalCins", 19, Text, 0, LINE(AsText) MalCins END},
        {"Brüt Miktar", "BrutMiktar", 20, Number, 0, LINE(AsNum) MalBrutMiktar END},
        {"Vud Miktar", "VudMiktar", 21, Number, 0, LINE(AsNum) MalVudMiktar END},
        {"Mal Miktarı", "MalMiktar", 22, Text, 0, LINE(AsText) MalMiktarStr END},
        {"Ölçü Birimi", "OlcuBrm", 23, Text, 0, LINE(AsText) OlcuBrm END},
        {"Birim Fiyat", "", 0, Number, 0, LINE(AsNum) BirimFiyat END},
        {"Tutar", "MalTutar", 24, Number, 0, LINE(AsNum) MalTutar END},
    };
    return table;
}

// These pair with END as DOC and LINE do, and need the stock record or its component set in the
// ERecordRef.
#define STOCK(expr) [](const ERecordRef& r) { return expr(r.stock->
#define PART(expr) [](const ERecordRef& r) { return expr(r.component->

EColumnTable StockColumns()
{
    EColumnTable table;
    // The macros paste whatever stands before END, so a nested field such as DonemData.DevirMik
    // and a call such as DonemData.DevirTut() both work. The lines stay empty, as this family has
    // none.
    table.records = {
        {"Ürün Kodu", "UrunKodu", 1, Text, 12, STOCK(AsText) StokKodu END},
        {"Ürün Adı", "UrunAd", 2, Text, 15, STOCK(AsText) StokAd END},
        {"Grup Kodu", "GrupKod", 3, Text, 10, STOCK(AsText) GrupKod END},
        {"Grup Adı", "GrupAd", 4, Text, 10, STOCK(AsText) GrupAd END},
        {"Ölçü Br-1", "OlcuBrm1", 5, Text, 15, STOCK(AsText) OlcuBrm1 END},
        {"Ölçü Br-2", "OlcuBrm2", 6, Text, 15, STOCK(AsText) OlcuBrm2 END},
        {"Ölçü Br-3", "OlcuBrm3", 7, Text, 20, STOCK(AsText) OlcuBrm3 END},
        {"Devir Miktarı", "DevirMik", 8, Number, 20, STOCK(AsNum) DonemData.DevirMik END},
        {"Devir Tutarı", "DevirTut", 9, Number, 15, STOCK(AsNum) DonemData.DevirTut() END},
        {"Dönem Bakiye Mik", "DonemBakiyeMik", 10, Number, 15, STOCK(AsNum) DonemData.DonemBakiyeMik() END},
        {"Dönem Sonu Mik", "DonemSonuMik", 11, Number, 15, STOCK(AsNum) DonemData.DonemSonuMik() END},
        {"Dönem Sonu Maliyet", "DonemSonuMaliyet", 12, Number, 15, STOCK(AsNum) DonemData.DonemSonuMaliyet END},
        {"Dönem Sonu Tutar", "DonemSonuTutar", 13, Number, 15, STOCK(AsNum) DonemData.DonemSonuTutar END},
        {"Kod-1", "Kod1", 14, Text, 20, STOCK(AsText) Kod1 END},
        {"Kod-2", "Kod2", 15, Text, 20, STOCK(AsText) Kod2 END},
        {"Kod-3", "Kod3", 16, Text, 20, STOCK(AsText) Kod3 END},
        {"Kod-4", "Kod4", 17, Text, 20, STOCK(AsText) Kod4 END},
        {"Kod-5", "Kod5", 18, Text, 20, STOCK(AsText) Kod5 END},
        {"Tür", "Tur", 19, Text, 20, STOCK(AsText) Tur END},
        {"MGrup", "MGrup", 20, Text, 20, STOCK(AsText) MGrup END},
    };
    return table;
}

EColumnTable RecipeColumns()
{
    EColumnTable table;
    // Product and component read fields of the same names from two different records; the elements
    // tell them apart by their beginnings, as in MamulUrunKodu and BilesenUrunKodu.
    table.records = {
        {"Ürün Kodu", "MamulUrunKodu", 1, Text, 12, STOCK(AsText) StokKodu END},
        {"Ürün Adı", "MamulUrunAd", 2, Text, 15, STOCK(AsText) StokAd END},
        {"Üretim Miktarı", "UretimMiktar", 3, Number, 15, STOCK(AsNum) UretimMiktar END},
        {"Fire Miktarı", "FireMiktar", 4, Number, 15, STOCK(AsNum) FireMiktar END},
    };
    // The unit column yields an empty text for every component and has no element, so it takes a
    // place in the row but none in the file.
    table.lines = {
        {"Ürün Kodu", "BilesenUrunKodu", 5, Text, 0, PART(AsText) StokKodu END},
        {"Ürün Adı", "BilesenUrunAd", 6, Text, 0, PART(AsText) StokAd END},
        {"Miktar", "Miktar", 7, Number, 0, PART(AsNum) Miktar END},
        {"Ölçü Birimi", "", 0, Text, 0, [](const ERecordRef&) { return AsText({}); }},
    };
    return table;
}

#define SERIAL(expr) [](const ERecordRef& r) { return expr(r.serial->
#define SERIALPART(expr) [](const ERecordRef& r) { return expr(r.serialComponent->

// Of the serial-detail window only: recipe serial numbers are neither a page nor a part of the file.
EColumnTable SerialColumns()
{
    EColumnTable table;
    table.records = {
        {"Ürün Seri No", "", 0, Text, 0, SERIAL(AsText) SeriNo END},
        {"Ürün Kodu", "", 0, Text, 0, SERIAL(AsText) StokKodu END},
        {"Ürün Adı", "", 0, Text, 0, SERIAL(AsText) StokAd END},
        {"Üretim Miktarı", "", 0, Number, 0, SERIAL(AsNum) UretimMiktar END},
        {"Fire Miktarı", "", 0, Number, 0, SERIAL(AsNum) FireMiktar END},
    };
    table.lines = {
        {"Ürün Seri No", "", 0, Text, 0, SERIALPART(AsText) SeriNo END},
        {"Ürün Kodu", "", 0, Text, 0, SERIALPART(AsText) StokKodu END},
        {"Ürün Adı", "", 0, Text, 0, SERIALPART(AsText) StokAd END},
        {"Miktar", "", 0, Number, 0, SERIALPART(AsNum) Miktar END},
    };
    // This table does not go through WithPageFormsOf, so its figures are set here. There, "Üretim
    // Miktarı" would match no quantity name, having no element, and would end up as an amount.
    for (QList<ERecordColumn>* columns : {&table.records, &table.lines}) {
        for (ERecordColumn& column : *columns) {
            if (column.form == Number)
                column.figure = ndstMiktar;
        }
    }
    return table;
}

/// Gives the columns named by their captions a caption of their own on the result page.
void OnPage(QList<ERecordColumn>& columns, const QList<std::pair<const char*, const char*>>& captions)
{
    // Captions are compared whole, and a pair that matches no column changes nothing. Placeholders
    // in the page caption are stored unfilled.
    for (const auto& [caption, page] : captions) {
        for (ERecordColumn& column : columns) {
            if (column.caption == QString::fromUtf8(caption))
                column.pageCaption = QString::fromUtf8(page);
        }
    }
}

void Figures(QList<ERecordColumn>& columns, const QStringList& elements, TNDSType figure)
{
    // The caption counts only where the column has no element, which is how "Birim Fiyat" is
    // reached. The form is not looked at, so the text column MalMiktar gets a figure too.
    for (ERecordColumn& column : columns) {
        if (elements.contains(column.element) || (column.element.isEmpty() && elements.contains(column.caption)))
            column.figure = figure;
    }
}

/// Amounts unless named as quantities or prices.
void AmountsByDefault(EColumnTable& table)
{
    // Only number columns still at ndstNone are touched, so this must come after every step that
    // names quantities or prices; run earlier, it would not spoil those but would hide which
    // columns are still undecided.
    for (QList<ERecordColumn>* columns : {&table.records, &table.lines}) {
        for (ERecordColumn& column : *columns) {
            if (column.form == Number && column.figure == ndstNone)
                column.figure = ndstTutar;
        }
    }
}

// Works on its own copy of the table and returns it. The order matters: figures by name first,
// then what the family changes, and the default for amounts last.
EColumnTable WithPageFormsOf(EColumnTable table, ERecordFamily family)
{
    const QStringList quantities{"MalMiktar",      "FiiliMiktar",  "BrutMiktar",   "VudMiktar",  "DevirMik",
                                 "DonemBakiyeMik", "DonemSonuMik", "UretimMiktar", "FireMiktar", "Miktar"};
    Figures(table.records, quantities, ndstMiktar);
    Figures(table.lines, quantities, ndstMiktar);
    Figures(table.records, {"DonemSonuMaliyet"}, ndstFiyat);
    Figures(table.lines, {"Birim Fiyat"}, ndstFiyat);
    // Some page captions keep the role word and some drop it: "%1 Ünvanı" becomes "%1 Ünvan",
    // while "%1 Kod" becomes the fixed "Cari Kodu".
    const QList<std::pair<const char*, const char*>> head{{"Belge Tarihi", "Belge Tarih"},
                                                          {"Belge Seri", "Belge SeriNo"},
                                                          {"Belge Sıra", "Belge SiraNo"},
                                                          {"%1 Kod", "Cari Kodu"},
                                                          {"%1 Ünvanı", "%1 Ünvan"},
                                                          {"%1 Soyadı", "%1 Soyad"},
                                                          {"ÖTV", "OTV"},
                                                          {"Maliyet -1", "Maliyet-1"},
                                                          {"Maliyet -2", "Maliyet-2"}};
    // The foreign-trade case overwrites line figures set above: the unit price stops being a
    // price, and the line amount is already a quantity when the default for amounts runs. The
    // record columns keep their figures.
    switch (family) {
    case ERecordFamily::Invoice: OnPage(table.records, head); break;
    case ERecordFamily::ForeignTrade:
        OnPage(table.records, head);
        OnPage(table.records, {{"Fiili İthalat Tarihi", "Fiili %2 Tarihi"},
                               {"Fiili İthalat Miktarı", "Fiili %2 Miktarı"},
                               {"Gümrük Beyan.Tescil Trh.", "Gümrük Beyan. Tescil Trh."},
                               {"Gümrük Beyan.Tescil No", "Gümrük Beyan. Tescil No"},
                               {"Banka Ad", "Banka Adı"},
                               {"Şube Ad", "Şube Adı"}});
        OnPage(table.lines, {{"Brüt Miktar", "Brüt Miktarı"}, {"Vud Miktar", "Vud Miktarı"}});
        // The page shows a foreign-trade line's quantity text as it stands, and all its figures as quantities.
        for (ERecordColumn& column : table.lines)
            column.figure = column.form == Number ? ndstMiktar : ndstNone;
        break;
    case ERecordFamily::Stock: OnPage(table.records, {{"MGrup", "Mali Grup"}}); break;
    case ERecordFamily::Recipe:
    case ERecordFamily::Serial: break;
    }
    AmountsByDefault(table);
    return table;
}

#undef DOC
#undef LINE
#undef STOCK
#undef PART
#undef SERIAL
#undef SERIALPART
#undef END

QString WithoutTrailingZeros(QString text)
{
    // The test for a point protects whole numbers: "100" stays as it is, while "12.500" becomes
    // "12.5" and "3.00" becomes "3".
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

} // namespace

const EColumnTable& ColumnsOf(ERecordFamily family)
{
    // The first call builds all five tables, whichever family it asks for. Later calls return the
    // same objects, so a reference or a column pointer taken from them stays valid while the
    // program runs.
    static const EColumnTable invoice = WithPageFormsOf(InvoiceColumns(), ERecordFamily::Invoice);
    static const EColumnTable foreignTrade = WithPageFormsOf(ForeignTradeColumns(), ERecordFamily::ForeignTrade);
    static const EColumnTable stock = WithPageFormsOf(StockColumns(), ERecordFamily::Stock);
    static const EColumnTable recipe = WithPageFormsOf(RecipeColumns(), ERecordFamily::Recipe);
    static const EColumnTable serial = SerialColumns();
    switch (family) {
    case ERecordFamily::Invoice: return invoice;
    case ERecordFamily::ForeignTrade: return foreignTrade;
    case ERecordFamily::Stock: return stock;
    case ERecordFamily::Recipe: return recipe;
    case ERecordFamily::Serial: break;
    }
    return serial;
}

QString CaptionFor(const ERecordColumn& column, const EKayitKind& kind)
{
    // QString::arg warns when a text has no placeholder, so captions without "%1" are returned
    // unchanged.
    return column.caption.contains("%1") ? column.caption.arg(QString::fromUtf8(kind.role)) : column.caption;
}

QString ShownText(const ERecordColumn& column, const EValue& value)
{
    // Only the MalMiktar column is changed, as "12.5" to "12,5"; other columns, number columns
    // included, keep the point.
    return column.element == "MalMiktar" ? ValueText(value).replace('.', ',') : ValueText(value);
}

QString NumberText(double value)
{
    // NaN fails every comparison, so it would slip past the range test below into the exponent
    // form.
    if (std::isnan(value))
        return "NaN";
    // Zero has no logarithm and lies below the range of the plain form. Negative zero equals 0 as
    // well, so no "-0" is written.
    if (value == 0)
        return "0";
    // The logarithm needs a positive number; the sign returns because the value itself is
    // formatted.
    const double magnitude = std::fabs(value);
    // The decimals are chosen to give 15 significant digits. For 1234.5 the logarithm rounds down
    // to 3, which leaves 11 decimals, and trimming gives "1234.5"; for 0.00012 it rounds down to
    // -4, which gives 18 decimals and "0.00012". The lower bound of 0 covers a value just under
    // 1e15 whose logarithm rounds up to 15.
    if (magnitude >= 1e-5 && magnitude < 1e15)
        return WithoutTrailingZeros(
            QString::number(value, 'f', std::max(0, 14 - int(std::floor(std::log10(magnitude))))));
    // Exponent form, as 1E-6 or 1.5E20.
    QString text = QString::number(value, 'E', 14);
    // Mantissa and exponent are cleaned apart, since trimming zeros from the whole text would
    // damage an exponent such as 20. From "1.50000000000000E+20" come "1.5" and 20, joined as
    // "1.5E20"; reading the exponent as an integer drops its plus sign and leading zeros.
    const qsizetype e = text.indexOf('E');
    return WithoutTrailingZeros(text.left(e)) + 'E' + QString::number(text.mid(e + 1).toInt());
}

QString DateText(QDate date)
{
    return date.isValid() ? date.toString("dd.MM.yyyy") : QString();
}

QString ValueText(const EValue& value)
{
    // The form alone decides which field is read. A text passes through unchanged, so a quantity
    // held as text is neither rounded nor trimmed.
    switch (value.form) {
    case EValueForm::Number: return NumberText(value.number);
    case EValueForm::Date: return DateText(value.date);
    case EValueForm::Text: break;
    }
    return value.text;
}

} // namespace tavelmor
