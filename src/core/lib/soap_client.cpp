/*
 * Builds SOAP requests, posts them and picks the answers apart. CallSoap wraps the arguments in an
 * envelope and hands the reply to ReadSoapAnswer, which checks the nesting, builds the document,
 * and looks for a fault before the operation's response. Bodies of failed HTTP calls that seem to
 * hold a fault take the same path, so the service's own reason reaches the caller. Elements are
 * matched by local name, whatever prefix the service chose.
 */
#include "core/lib/soap_client.h"

#include "core/lib/rest_client.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ServisNedenBildirmedi{14341};
} // namespace msg

constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

void Write(QXmlStreamWriter& xml, const QString& space, const SoapElement& element)
{
    // A text that is present but empty still writes an empty element; only a missing one is
    // skipped. A parent whose children are all skipped is written empty, since only the size of
    // its list counts.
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
    // Both declarations precede the first element and so land on Envelope. The operation and its
    // arguments then need no prefix, as their namespace is the default one.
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
    // Closes the operation, Body and Envelope, which are still open here.
    xml.writeEndDocument();
    return text;
}

/// The answers of the services nest a few levels; a far deeper one is refused before the document is built, which takes
/// time that grows with the square of the depth: a few megabytes of nested elements would hold the program for minutes.
bool NestsWithinReason(const QByteArray& bytes)
{
    constexpr int kDeepest = 256;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    // Malformed input also ends the loop, so true speaks only for the depth seen until then, not
    // for well-formed text.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The root counts as level 1, so 256 nested elements pass and the 257th is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > kDeepest)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

} // namespace

SoapAnswer ReadSoapAnswer(const QByteArray& bytes, const QString& operation)
{
    const QString unreadable = QString("Servisin %1 isteğine verdiği yanıt okunamadı.").arg(operation);
    if (!NestsWithinReason(bytes))
        throw Exception(unreadable);
    SoapAnswer answer;
    // Namespace processing must be on, because SoapChild compares local names, which are empty
    // without it.
    answer.document.setContent(bytes, true);
    const QDomElement body = SoapChild(answer.document.documentElement(), "Body");
    // A missing Body yields null elements here and below, and so ends in the error for an
    // unreadable answer.
    if (const QDomElement fault = SoapChild(body, "Fault"); !fault.isNull()) {
        const QString reason = SoapChild(fault, "faultstring").text().trimmed();
        throw ESoapFault(reason.isEmpty() ? msg::ServisNedenBildirmedi.Format(operation) : Caption(reason));
    }
    answer.header = SoapChild(answer.document.documentElement(), "Header");
    const QDomElement response = SoapChild(body, operation + "Response");
    if (response.isNull())
        throw Exception(unreadable);
    // May stay null: an operation that returns nothing still needs its response element, but not a
    // result.
    answer.result = SoapChild(response, operation + "Result");
    return answer;
}

SoapElement::SoapElement(QString elementName, std::optional<QString> value)
    : name(std::move(elementName)), text(std::move(value))
{
}

// A number always counts as given, so zero is sent as "0".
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
    // The action is joined without a separator, so the namespace must bring its own: "urn:demo/"
    // and "Get" make "urn:demo/Get".
    const QStringList lines{"Content-Type: text/xml; charset=utf-8", "Accept: text/xml",
                            "SOAPAction: \"" + endpoint.targetNamespace + operation + "\""};
    const QString request = Envelope(endpoint.targetNamespace, operation, arguments, headers);
    try {
        return ReadSoapAnswer(VRestClient().PerformPOSTMethod(endpoint.url, request, lines), operation);
    } catch (const EHttpProtocolError& error) {
        // A fault comes with status 500, and says more than the status does.
        if (error.Body.contains("Fault>"))
            ReadSoapAnswer(error.Body, operation);
        // Reached when the body has no fault marker, or turns out to hold an ordinary answer,
        // which is discarded in favour of the HTTP error.
        throw;
    }
}

QDomElement SoapChild(const QDomElement& parent, const QString& name)
{
    // Looks at direct children only, not at deeper levels.
    QDomElement child = parent.firstChildElement();
    while (!child.isNull() && child.localName() != name)
        child = child.nextSiblingElement();
    return child;
}

// Tells an empty element, which gives an empty text, from an absent one, which gives nothing.
std::optional<QString> SoapText(const QDomElement& parent, const QString& name)
{
    const QDomElement child = SoapChild(parent, name);
    return child.isNull() ? std::nullopt : std::optional(child.text());
}

} // namespace tavelmor
