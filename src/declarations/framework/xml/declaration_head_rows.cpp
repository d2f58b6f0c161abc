/*
 * Turns a family's options into an ordered list of rows, each pairing a path in the file with the
 * source of its value and, where needed, a format and a condition for writing it. No form is read
 * here: the XML writer walks the rows later and creates elements as it meets them, so the order of
 * the `Add` calls becomes the order of the file. `RowsToWrite` thins such a list for a declaration
 * with nothing to declare, and `SetSchemaLocation` works on the document itself.
 */
#include "declarations/framework/xml/declaration_head_rows.h"

#include "declarations/framework/xml/xml_node.h"

#include <initializer_list>
#include <utility>

namespace tavelmor {
namespace {

using Child = std::pair<const char*, const char*>;

/// When an identity text stands: the register number and the e-mail only with more than blanks.
Presence TypedPresence(const QString& element)
{
    return element != u"ticSicilNo" && element != u"eposta" ? Presence::IfTyped : Presence::IfFilled;
}

/// An identity block: the element stands even when empty; each child only when it is given, and an attribute always.
void AddIdentity(RowList<XmlRow>& rows, const QString& block, ValueFormat format, std::initializer_list<Child> children)
{
    // This row stands before the children's, so that the block gets its place in the file even
    // when none of them is written.
    rows.Add({.path = block, .source = "=", .format = ValueFormat::Text});
    for (const auto& [element, control] : children) {
        if (element[0] == '@')
            rows.Add({.path = block + "/" + element, .source = control, .format = ValueFormat::Text});
        else
            rows.Add({.path = block + "/" + element,
                      .source = control,
                      .format = format,
                      .presence = TypedPresence(element)});
    }
}

/// A block after the taxpayer's, its texts without the blanks around them.
void AddBlock(RowList<XmlRow>& rows, const HeadIdentity& block)
{
    const QString path = "genel/" + block.element;
    rows.Add({.path = path, .source = "=", .format = ValueFormat::Text});
    const auto text = [&](const char* element, const QString& control) {
        rows.Add({.path = path + "/" + element,
                  .source = control,
                  .format = ValueFormat::Trimmed,
                  .presence = TypedPresence(element)});
    };
    // The order is not that of the taxpayer's block, where `soyadi` comes before `tcKimlikNo` and
    // `adi` after it, so the two cannot share one list.
    text("vergiNo", block.vergiNo);
    text("tcKimlikNo", block.tcKimlikNo);
    text("adi", block.adi);
    text("soyadi", block.soyadi);
    text("alanKodu", block.alanKodu);
    text("telNo", block.telNo);
    if (block.sifat)
        rows.Add({.path = path + "/@sifat", .source = "$sifat", .format = ValueFormat::Text});
    text("ticSicilNo", block.ticSicilNo);
    text("eposta", block.eposta);
}

} // namespace

RowList<XmlRow> DeclarationHeadRows(const HeadRowsOptions& options)
{
    RowList<XmlRow> rows;
    rows.Add({.path = "@kodVer", .source = "$kodVer"});
    if (options.paraBirimi)
        rows.Add({.path = "@paraBirimi", .source = "$paraBirimi"});
    rows.Add({.path = "genel/idari/vdKodu", .source = "$vdKodu"});
    rows.Add({.path = "genel/idari/donem/yil", .source = "$yil", .format = ValueFormat::Integer});
    rows.Add({.path = "genel/idari/donem/tip", .source = "$donemTipi"});
    rows.Add({.path = "genel/idari/donem/ay", .source = "$ay", .format = ValueFormat::Integer});
    if (options.dilim)
        rows.Add({.path = "genel/idari/donem/dilim", .source = "$dilim", .format = ValueFormat::Integer});
    // The writer later looks up `vergiNo` and `tcKimlikNo` under `genel/mukellef` by these names
    // to build the file's name; a path changed here must be changed there too.
    AddIdentity(rows, "genel/mukellef", options.mukellefAsEntered ? ValueFormat::Text : ValueFormat::Trimmed,
                {{"vergiNo", "txtVergiKimlikNo"},
                 {"soyadi", "txtSoyadi"},
                 {"tcKimlikNo", "txtTcKimlikNo"},
                 {"adi", "txtAdi"},
                 {"alanKodu", "txtIrtibatTel__1"},
                 {"telNo", "txtIrtibatTel__2"},
                 {"ticSicilNo", "txtTicSicilNo"},
                 {"eposta", "txtEposta"}});
    QList<HeadIdentity> blocks = options.kimlikler;
    // A family's own blocks replace both defaults, so `duzenleyen` has an effect only while the
    // list is empty.
    if (blocks.isEmpty()) {
        // The values go by position into the fields of `HeadIdentity`, and all but the last are
        // strings: two swapped names would still compile and put a text into the wrong element.
        blocks.append({"hsv", "txtDuzenlemeVergiKNo", "txtDuzenlemeTCKimlikNo", "txtDuzenlemeAdi", "txtDuzenlemeSoyadi",
                       "txtDuzenlemeTelNo__1", "txtDuzenlemeTelNo__2", "txtDuzenlemeTicaretSicilNo",
                       "txtDuzenlemeEPosta", true});
        if (options.duzenleyen)
            blocks.append({"duzenleyen", "txtBynDuzVergiKNo", "txtBynDuzTCKimlikNo", "txtBynDuzAdi", "txtBynDuzSoyadi",
                           "txtBynDuzTelNo__1", "txtBynDuzTelNo__2", "txtBynDuzTicSicilNo", "txtBynDuzEPosta"});
    }
    for (const HeadIdentity& block : blocks)
        AddBlock(rows, block);
    if (options.beyanimYok)
        rows.Add({.path = "beyanimYok", .source = "chkBeyanEdilecekBilgimYok", .presence = Presence::IfChecked});
    return rows;
}

RowList<XmlRow> RowsToWrite(const RowList<XmlRow>& rows, bool beyanimYok)
{
    RowList<XmlRow> kept;
    for (const XmlRow& row : rows) {
        // The slash keeps the match to whole segments: "ozel" and "ozel/indirimler" go, while a
        // path such as "ozellik" would stay.
        if (!beyanimYok || !(row.path == u"ozel" || row.path.startsWith(u"ozel/")))
            kept.Add(row);
    }
    return kept;
}

void SetSchemaLocation(XmlDocument& document, const QString& schemaFile)
{
    XmlNode& root = document.Root();
    // A new attribute is added after those already set, so calling this before or after the rows
    // are written decides whether these two stand before or after `kodVer`. A second call only
    // replaces the values.
    root.SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    root.SetAttribute("xsi:noNamespaceSchemaLocation", schemaFile);
}

} // namespace tavelmor
