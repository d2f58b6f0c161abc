#include "core/lib/report_list.h"

#include "core/lib/conversions.h"
#include "core/session/session.h"
#include "platform/errors.h"

#include <QTextStream>

namespace tavelmor {
namespace {

constexpr const char* kRootTag = "RaporListesi";
constexpr const char* kListTag = "Raporlar";
constexpr const char* kItemTag = "Rapor";

QDomElement ChildOrNew(QDomElement parent, const char* name)
{
    const QDomElement child = parent.firstChildElement(name);
    return child.isNull() ? parent.appendChild(parent.ownerDocument().createElement(name)).toElement() : child;
}

} // namespace

TRaporType::TRaporType(const QDomElement& element) : element_(element) {}

int TRaporType::Tip() const
{
    return Number("Tip");
}

int TRaporType::Modul() const
{
    return Number("Modul");
}

QString TRaporType::Grup() const
{
    return Text("Grup");
}

QString TRaporType::Baslik() const
{
    return Text("Baslik");
}

QString TRaporType::DosyaAdi() const
{
    return Text("DosyaAdi");
}

void TRaporType::SetTip(quint8 type)
{
    SetText("Tip", QString::number(type));
}

void TRaporType::SetModul(int modul)
{
    SetText("Modul", QString::number(modul));
}

void TRaporType::SetGrup(const QString& group)
{
    SetText("Grup", group);
}

void TRaporType::SetBaslik(const QString& title)
{
    SetText("Baslik", title);
}

void TRaporType::SetDosyaAdi(const QString& fileName)
{
    SetText("DosyaAdi", fileName);
}

QString TRaporType::Text(const char* name) const
{
    return element_.firstChildElement(name).text();
}

int TRaporType::Number(const char* name) const
{
    if (!IsInteger(Text(name)))
        throw EConvertError(QString("Rapor listesindeki %1 değeri ('%2') bir tam sayı değil.").arg(name, Text(name)));
    return Text(name).toInt();
}

void TRaporType::SetText(const char* name, const QString& text)
{
    QDomElement child = ChildOrNew(element_, name);
    while (child.hasChildNodes())
        child.removeChild(child.firstChild());
    child.appendChild(element_.ownerDocument().createTextNode(text));
}

TReportList::TReportList()
{
    ClearReportList();
}

void TReportList::ClearReportList()
{
    document_ = QDomDocument();
    document_.appendChild(document_.createElement(kRootTag));
}

QString TReportList::XMLData() const
{
    constexpr int kNoIndent = -1;
    QString xml;
    QTextStream stream(&xml);
    document_.documentElement().save(stream, kNoIndent);
    return xml;
}

void TReportList::SetXMLData(const QString& xml)
{
    QDomDocument parsed;
    QString problem = QString("Kök öğe %1 olmalıdır.").arg(kRootTag);
    if (!parsed.setContent(xml, &problem) || parsed.documentElement().tagName() != kRootTag)
        throw EConvertError("Rapor listesi okunamadı: " + problem);
    document_ = parsed;
}

QList<QDomElement> TReportList::ItemElements() const
{
    QList<QDomElement> elements;
    const QDomElement list = document_.documentElement().firstChildElement(kListTag);
    for (QDomElement item = list.firstChildElement(kItemTag); !item.isNull(); item = item.nextSiblingElement(kItemTag))
        elements += item;
    return elements;
}

QList<TRaporType> TReportList::Items() const
{
    QList<TRaporType> items;
    for (const QDomElement& element : ItemElements())
        items.emplaceBack(element);
    return items;
}

TRaporType TReportList::Add()
{
    return TRaporType(
        ChildOrNew(document_.documentElement(), kListTag).appendChild(document_.createElement(kItemTag)).toElement());
}

TRaporType TReportList::Insert(int position)
{
    QDomElement next = ItemElements().value(position);
    return next.isNull()
               ? Add()
               : TRaporType(next.parentNode().insertBefore(document_.createElement(kItemTag), next).toElement());
}

TReportList& PrepareReportList()
{
    return Session().Owned<TReportList>();
}

} // namespace tavelmor
