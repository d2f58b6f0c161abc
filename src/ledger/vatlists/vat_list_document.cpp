/*
 * Turns list lines into the XML text from which the workbook is laid out. Undated lines are
 * dropped, the rest are sorted, and each becomes one element whose fields depend on the list kind.
 * The lines are borrowed pointers, read only during the call, and the pointer list is a copy, so
 * the caller's order stays as it was.
 */
#include "ledger/vatlists/vat_list_document.h"

#include "core/lib/text_helpers.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace tavelmor {

namespace {

/// Without grouping, with the decimal comma: 1234,5.
QString Number(Decimal value)
{
    return value.ToString().replace('.', ',');
}

} // namespace

QString VatListDocument(TIndTip kind, QList<const VatListLine*> lines)
{
    lines.removeIf([](const VatListLine* line) { return !line->rec.AlisTarihi.isValid(); });
    // Lines of equal date and name keep the order in which the caller gathered them, because the
    // sort is stable.
    std::stable_sort(lines.begin(), lines.end(), [](const VatListLine* a, const VatListLine* b) {
        // The year comes first so that comparing text compares dates: 20250315 sorts before
        // 20250401, whereas 15.03.2025 would sort after 01.04.2025.
        const QString left = a->rec.AlisTarihi.toString("yyyyMMdd") + a->rec.SaticiUnvan;
        const QString right = b->rec.AlisTarihi.toString("yyyyMMdd") + b->rec.SaticiUnvan;
        return QString::localeAwareCompare(left, right) < 0;
    });

    QString text = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>";
    // The document only carries the lines into the list's workbook: a control character that it cannot hold is left
    // out of the workbook's cell, and the list is made all the same.
    QXmlStreamWriter xml(&text);
    xml.writeStartElement("KDVListesi");
    xml.writeStartElement("Belgeler");
    for (const VatListLine* line : lines) {
        const TIndKDVRec& rec = line->rec;
        const auto field = [&](const char* name, const QString& value, int width = -1) {
            // Blanks are trimmed before the cut, so they use up none of the width: "  ABCD" at
            // width 3 gives "ABC". A negative width means no cut.
            xml.writeTextElement(name, width < 0 ? value.trimmed() : FirstCharacters(value.trimmed(), width));
        };
        xml.writeStartElement("Fatura");
        field("Tarih", rec.AlisTarihi.toString("dd.MM.yyyy"));
        field("Seri", rec.FtSeri, 3);
        field("SiraNo", rec.FtFisNo, 20);
        field("Satici", rec.SaticiUnvan, 100);
        field("SaticiVergiNo", rec.SaticiVKNo, 15);
        // Goods and quantity have no width here, so a text that the window left over its limit
        // with a warning passes whole.
        field("MalTip", rec.MalCins);
        field("Miktar", rec.MalMiktar);
        field("KDVsizTutar", Number(rec.KDVMatrah));
        field("KDVOran", Number(rec.KDVOran));
        field("KDV", Number(rec.KDV));
        field("GGBNo", rec.GGBNo, 18);
        if (kind == itBorc) {
            field("KDVDonem", rec.KDVDonem, 6);
            field("AraciVergiNo", rec.AraciVKNo, 15);
            field("TevOlmIndKdvTut", Number(rec.TevOlmIndKdvTut));
            field("Beyan2OdenKdvTut", Number(rec.Beyan2OdenKdvTut));
            field("TopIndKdvTut", Number(rec.TopIndKdvTut));
        } else {
            field("IadeIslemTuru", rec.IadeIslemTuru, 50);
            field("ZeminSistemNo", rec.ZeminSistemNo, 50);
            field("TapuKayitYevNum", rec.TapuKayitYevNum, 50);
            field("SektorNum", rec.SektorNum, 50);
            field("AltSektorNum", rec.AltSektorNum, 50);
            field("KonutTeslimiYapilanKisi", rec.KonutTeslimiYapilanKisi, 50);
        }
        // The reduced-rate list still gets this element, but empty.
        field("VergiDaire", kind == itBorc ? rec.VergiDaire : QString(), 50);
        field("TavFisNo", rec.TavFisNo, 15);
        field("TavHesKod", rec.TavHesapKodu, 35);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    return text;
}

} // namespace tavelmor
