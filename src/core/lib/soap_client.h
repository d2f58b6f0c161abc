#pragma once

#include "platform/errors.h"

#include <QDomDocument>
#include <QString>

#include <optional>
#include <vector>

namespace tavelmor {

/// The service answered with a fault; the text is its own.
struct ESoapFault : Exception {
    using Exception::Exception;
};

/// An element of a request. One with neither a text nor children was not given, and is left out.
struct SoapElement {
    SoapElement(QString elementName, std::optional<QString> value);
    SoapElement(QString elementName, qint64 value);
    SoapElement(QString elementName, std::vector<SoapElement> members);

    QString name;
    std::optional<QString> text;
    std::vector<SoapElement> children;
};

/// Where a service is; both are the deployment's to say.
struct SoapEndpoint {
    QString url;
    QString targetNamespace;
};

struct SoapAnswer {
    QDomDocument document;
    QDomElement header; ///< Null without one.
    QDomElement result; ///< "<operation>Result"
};

/// Calls an operation of a document/literal SOAP 1.1 service, whose action is the namespace and the operation's name.
SoapAnswer CallSoap(const SoapEndpoint& endpoint, const QString& operation, const std::vector<SoapElement>& arguments,
                    const std::vector<SoapElement>& headers = {});

/// The answer of a service to the operation, as it came. Raises `ESoapFault` for a fault, else an error when the body
/// holds no answer to the operation.
SoapAnswer ReadSoapAnswer(const QByteArray& bytes, const QString& operation);

/// The first child of that name, under whatever prefix; null when there is none.
QDomElement SoapChild(const QDomElement& parent, const QString& name);
/// Its text; nothing when it was not given.
std::optional<QString> SoapText(const QDomElement& parent, const QString& name);

} // namespace tavelmor
