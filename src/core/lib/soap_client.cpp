#include "core/lib/soap_client.h"

#include "core/lib/rest_client.h"

#include <QXmlStreamWriter>

namespace tavelmor {

namespace {

constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

void Write(QXmlStreamWriter& xml, const QString& space, const SoapElement& element)
{
    if (!element.text && element.children.empty())
        return;
    xml.writeStartElement(space, element.name);
    if (element.text)
        xml.writeCharacters(*element.text);
    for (const SoapElement& child : element.children)
        Write(xml, space, child);
    xml.writeEndElement();
}

QString Envelope(const QString& space, const QString& operation, const std::vector<SoapElement>& arguments,
                 const std::vector<SoapElement>& headers)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeNamespace(kEnvelopeNamespace, "soap");
    xml.writeDefaultNamespace(space);
    xml.writeStartElement(kEnvelopeNamespace, "Envelope");
    if (!headers.empty()) {
        xml.writeStartElement(kEnvelopeNamespace, "Header");
        for (const SoapElement& header : headers)
            Write(xml, space, header);
        xml.writeEndElement();
    }
    xml.writeStartElement(kEnvelopeNamespace, "Body");
    xml.writeStartElement(space, operation);
    for (const SoapElement& argument : arguments)
        Write(xml, space, argument);
    xml.writeEndDocument();
    return text;
}

/// Raises the fault that the answer holds, if any.
SoapAnswer ReadAnswer(const QByteArray& bytes, const QString& operation)
{
    SoapAnswer answer;
    answer.document.setContent(bytes, true);
    const QDomElement body = SoapChild(answer.document.documentElement(), "Body");
    if (const QDomElement fault = SoapChild(body, "Fault"); !fault.isNull())
        throw ESoapFault(SoapChild(fault, "faultstring").text());
    answer.header = SoapChild(answer.document.documentElement(), "Header");
    const QDomElement response = SoapChild(body, operation + "Response");
    if (response.isNull())
        throw Exception(QString("Servisin %1 isteğine verdiği yanıt okunamadı.").arg(operation));
    answer.result = SoapChild(response, operation + "Result");
    return answer;
}

} // namespace

SoapElement::SoapElement(QString elementName, std::optional<QString> value)
    : name(std::move(elementName)), text(std::move(value))
{
}

SoapElement::SoapElement(QString elementName, qint64 value) : name(std::move(elementName)), text(QString::number(value))
{
}

SoapElement::SoapElement(QString elementName, std::vector<SoapElement> members)
    : name(std::move(elementName)), children(std::move(members))
{
}

SoapAnswer CallSoap(const SoapEndpoint& endpoint, const QString& operation, const std::vector<SoapElement>& arguments,
                    const std::vector<SoapElement>& headers)
{
    const QStringList lines{"Content-Type: text/xml; charset=utf-8", "Accept: text/xml",
                            "SOAPAction: \"" + endpoint.targetNamespace + operation + "\""};
    const QString request = Envelope(endpoint.targetNamespace, operation, arguments, headers);
    try {
        return ReadAnswer(VRestClient().PerformPOSTMethod(endpoint.url, request, lines), operation);
    } catch (const EHttpProtocolError& error) {
        // A fault comes with status 500, and says more than the status does.
        if (error.Body.contains("Fault>"))
            ReadAnswer(error.Body, operation);
        throw;
    }
}

QDomElement SoapChild(const QDomElement& parent, const QString& name)
{
    QDomElement child = parent.firstChildElement();
    while (!child.isNull() && child.localName() != name)
        child = child.nextSiblingElement();
    return child;
}

std::optional<QString> SoapText(const QDomElement& parent, const QString& name)
{
    const QDomElement child = SoapChild(parent, name);
    return child.isNull() ? std::nullopt : std::optional(child.text());
}

} // namespace tavelmor
