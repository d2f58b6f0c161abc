/*
 * Parses a declaration's XML into one DOM document and hands out light handles on its elements,
 * turning an unreadable file, a wrong root or a bad number into `EDefinition`.
 */
#include "declarations/pages/definition.h"

#include "declarations/pages/page_messages.h"

#include <QFile>

namespace tavelmor::pages {

bool DefinitionNode::Has(const QString& attribute) const
{
    return element_.hasAttribute(attribute);
}

QString DefinitionNode::Text(const QString& attribute) const
{
    return element_.attribute(attribute);
}

int DefinitionNode::Int(const QString& attribute) const
{
    // Blanks around the number are allowed, so " 12 " reads as 12. An absent attribute reads as ""
    // and fails the conversion just as "x" does; the message gives the tag, its Id and the
    // attribute.
    bool number = false;
    const int value = element_.attribute(attribute).trimmed().toInt(&number);
    if (!number)
        throw EDefinition(QString(Tag() + " " + Text("Id") + ": " + attribute + " = \"" + Text(attribute) + "\""));
    return value;
}

void DefinitionNode::Set(const QString& attribute, const QString& value)
{
    element_.setAttribute(attribute, value);
}

QList<DefinitionNode> DefinitionNode::Children(const QString& tag) const
{
    // Only direct children are listed. Qt takes an empty tag as matching every element, and text
    // or comments between the elements are passed over.
    QList<DefinitionNode> children;
    for (QDomElement child = element_.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
        children << DefinitionNode(child);
    return children;
}

DefinitionNode DefinitionNode::Parent() const
{
    // The root element's parent is the document, which is no element, so climbing past the root
    // ends in a null node.
    return DefinitionNode(element_.parentNode().toElement());
}

Definition Definition::Load(const QByteArray& xml)
{
    Definition definition;
    definition.document_ = std::make_shared<QDomDocument>();
    QString error;
    int line = 0;
    int column = 0;
    if (!definition.document_->setContent(xml, &error, &line, &column))
        throw EDefinition(msg::XmlOkunamadi.Format(QString("%1 (%2:%3)").arg(error).arg(line).arg(column)));
    // Well-formed XML with another root is refused here, so `Root` always gives a `Beyanname`
    // element.
    if (definition.document_->documentElement().tagName() != "Beyanname")
        throw EDefinition(msg::XmlOkunamadi.Format(definition.document_->documentElement().tagName()));
    return definition;
}

Definition Definition::FromResource(const QString& name)
{
    QFile file(":/declarations/pages/definitions/" + name + ".xml");
    if (!file.open(QIODevice::ReadOnly))
        throw EDefinition(msg::XmlOkunamadi.Format(name + ": " + file.errorString()));
    return Load(file.readAll());
}

DefinitionNode Definition::Root() const
{
    return DefinitionNode(document_->documentElement());
}

} // namespace tavelmor::pages
