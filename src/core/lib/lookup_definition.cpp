/*
 * Reads and writes the XML of lookup definitions through one set of Describe overloads, so that
 * both directions share the same names and nesting. FromXml runs them with a Reader, which fills a
 * definition that starts with its defaults; ToXml runs them with a Writer, which appends to a new
 * document. Either node is a light handle on a DOM element, passed by value while the document
 * itself stays shared.
 */
#include "core/lib/lookup_definition.h"

#include "platform/errors.h"
#include "platform/variant.h"

#include <QDomDocument>

namespace tavelmor {

namespace msg {
constexpr Message RehberTanimiOkunamadi{14844};
} // namespace msg
namespace {

// Each element is described once, for a `Node` that either reads or writes it.

void Describe(auto node, TParamType& it)
{
    node.Always("DataField", it.DataField);
    node.Always("DefaultValue", it.DefaultValue);
}

void Describe(auto node, TAksiyonType& it)
{
    node.Always("ID", it.ID);
    node.Optional("Caption", it.Caption);
    node.Optional("AktifSatir", it.AktifSatir);
    node.Child("params").List("param", it.params);
}

void Describe(auto node, TKolonType& it)
{
    node.Always("Adi", it.Adi);
    node.Always("Baslik", it.Baslik);
    node.Always("SahaTipi", it.SahaTipi);
    node.Always("Arama", it.Arama);
    node.Always("NDSTipi", it.NDSTipi);
    node.Optional("Filter", it.Filter);
    node.Optional("ColWidth", it.ColWidth);
}

void Describe(auto node, TKolonlarType& it)
{
    node.Always("GeriyeDonus", it.GeriyeDonus);
    node.Always("IlkSiralama", it.IlkSiralama);
    // The last argument must equal the member's initial value: the writer leaves out a 1, and the
    // reader then keeps the 1 that the struct starts with.
    node.Optional("IlkSiralamaType", it.IlkSiralamaType, 1);
    node.List("Kolon", it.Kolon);
}

void Describe(auto node, TVeriTabaniType& it)
{
    node.Always("AktifVT", it.AktifVT);
    node.Always("KovrelPrg", it.KovrelPrg);
    node.Always("VTTip", it.VTTip);
    node.Always("VTSunucuAdi", it.VTSunucuAdi);
    node.Always("VTAdi", it.VTAdi);
    node.Always("VTKullanici", it.VTKullanici);
    node.Always("VTSifre", it.VTSifre);
}

void Describe(auto node, TRehberType& it)
{
    node.Always("SQL", it.SQL);
    node.Always("Numara", it.Numara);
    node.Always("Baslik", it.Baslik);
    node.Always("GridYukle", it.GridYukle);
    node.Optional("Restriction", it.Restriction);
    node.Optional("Versiyon", it.Versiyon);
    node.Optional("ViewName", it.ViewName);
    node.Optional("type", it.type);
    node.Optional("Caption", it.Caption);
    node.Optional("CustomizationId", it.CustomizationId, -1);
    node.Optional("Customized", it.Customized);
    node.Optional("NDSModulNo", it.NDSModulNo, -1);
    node.Optional("NDSProgNo", it.NDSProgNo, -1);
    node.Optional("OtoDegistir", it.OtoDegistir, true);
    Describe(node.Child("Kolonlar"), it.Kolonlar);
    Describe(node.Child("VeriTabani"), it.VeriTabani);
    // Reading has to look, as the list is still empty then; writing leaves the element out when
    // there are no actions.
    if (node.reads || !it.Aksiyonlar.empty())
        node.Child("Aksiyonlar").List("Aksiyon", it.Aksiyonlar);
}

void Describe(auto node, TKovrelRehberType& it)
{
    node.Always("Baslik", it.Baslik);
    node.List("Rehber", it.Rehber);
}

struct Reader {
    static constexpr bool reads = true;
    QDomElement element;

    // An absent attribute reads as empty text, which is also how the text members start.
    void Always(const char* name, QString& value) const { value = element.attribute(name); }
    void Always(const char* name, int& value) const
    {
        // Keeps the member's default when the attribute is absent; text that is no number becomes
        // 0.
        value = element.hasAttribute(name) ? element.attribute(name).toInt() : value;
    }
    void Always(const char* name, bool& value) const
    {
        value = element.hasAttribute(name) ? Variant(element.attribute(name)).AsBool() : value;
    }
    template <class T>
    void Optional(const char* name, T& value, const T& = {}) const
    {
        // The default is ignored because the member already holds it; the parameter only lets both
        // nodes take the same call.
        Always(name, value);
    }
    // A missing child becomes a null element, which has no attributes and no children, so all
    // below it keeps its defaults.
    Reader Child(const char* name) const { return {element.firstChildElement(name)}; }
    void List(const char* name, auto& items) const
    {
        for (QDomElement child = element.firstChildElement(name); !child.isNull();
             child = child.nextSiblingElement(name))
            Describe(Reader{child}, items.emplace_back());
    }
};

struct Writer {
    static constexpr bool reads = false;
    QDomElement element;

    void Always(const char* name, const Variant& value) { element.setAttribute(name, value.AsString()); }
    template <class T>
    void Optional(const char* name, const T& value, const T& absent = {})
    {
        if (value != absent)
            Always(name, value);
    }
    Writer Child(const char* name)
    {
        // Appended before it is filled: the handle refers to the node in the document, so later
        // attributes land there.
        return {element.appendChild(element.ownerDocument().createElement(name)).toElement()};
    }
    void List(const char* name, auto& items)
    {
        for (auto& item : items)
            Describe(Child(name), item);
    }
};

constexpr const char* rootName = "KovrelRehber";

} // namespace

TKovrelRehberType TKovrelRehberType::FromXml(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml) || document.documentElement().tagName() != rootName)
        throw Exception(msg::RehberTanimiOkunamadi);
    TKovrelRehberType definition;
    Describe(Reader{document.documentElement()}, definition);
    return definition;
}

QString TKovrelRehberType::ToXml() const
{
    QDomDocument document;
    // Describe takes its members by non-const reference for the reader's sake, so a const
    // definition needs a copy.
    TKovrelRehberType definition = *this;
    Describe(Writer{document.appendChild(document.createElement(rootName)).toElement()}, definition);
    // -1 adds no line breaks or indentation.
    return document.toString(-1);
}

} // namespace tavelmor
