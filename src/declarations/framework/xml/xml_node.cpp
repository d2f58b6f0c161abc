/*
 * Holds an XML document as a tree of owned nodes and turns it into bytes. Writers fill the tree
 * through `Child` and `SetText`, which find or append elements. `ToBytes` walks it depth first
 * with a stream writer into a string, refuses the result if a text was lost on the way, and only
 * then puts the XML declaration before it and encodes the whole. `SaveToFile` writes what
 * `ToBytes` returns.
 */
#include "declarations/framework/xml/xml_node.h"

#include "core/lib/xml_losses.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QXmlStreamWriter>

namespace tavelmor {
namespace {

constexpr char kLatin5[] = "ISO-8859-9";
constexpr int kIndent = 2;

/// Writes `node` and its children; `losses` notes the first element that lost a character.
void Write(QXmlStreamWriter& xml, const XmlNode& node, XmlLosses& losses)
{
    // An attribute is named by its element; only the text has a source.
    const auto check = [&](bool text) { losses.Note(text && !node.Source().isEmpty() ? node.Source() : node.Name()); };
    const QList<const XmlNode*> children = node.Children();
    if (children.isEmpty() && node.Text().isEmpty())
        xml.writeEmptyElement(node.Name());
    else
        xml.writeStartElement(node.Name());
    // Attributes must follow the opening tag directly, before any text or child; the stream writer
    // still takes them after `writeEmptyElement`. The loss check comes after each write, so that a
    // loss is put down to the right element.
    for (const auto& [name, value] : node.Attributes()) {
        xml.writeAttribute(name, value);
        check(false);
    }
    if (children.isEmpty()) {
        // An empty element has no end tag to write: a `writeEndElement` for it would close its
        // parent instead.
        if (!node.Text().isEmpty()) {
            xml.writeCharacters(node.Text());
            check(true);
            xml.writeEndElement();
        }
        return;
    }
    // Mixed content does not occur in the authority's schemas; an element with children holds no text.
    for (const XmlNode* child : children)
        Write(xml, *child, losses);
    xml.writeEndElement();
}

} // namespace

XmlNode::XmlNode(QString name) : name_(std::move(name)) {}

XmlNode::~XmlNode() = default;

XmlNode& XmlNode::Child(const QString& name)
{
    for (const auto& child : children_) {
        if (child->name_ == name)
            return *child;
    }
    return AddChild(name);
}

XmlNode& XmlNode::AddChild(const QString& name)
{
    // Each node has its own allocation, so references to it stay valid while the list grows or
    // siblings are inserted; only its own removal ends them.
    return *children_.emplace_back(std::make_unique<XmlNode>(name));
}

XmlNode& XmlNode::InsertChild(const QString& name, int position)
{
    // With 3 children, position 1 puts the new one second, while 3, -1 and 7 all append it.
    if (position < 0 || position > ChildCount())
        position = ChildCount();
    return **children_.insert(children_.begin() + position, std::make_unique<XmlNode>(name));
}

XmlNode& XmlNode::ChildAt(int index)
{
    if (index < 0 || index >= ChildCount())
        throw Exception(QString("List index out of bounds (%1)").arg(index));
    return *children_[std::size_t(index)];
}

void XmlNode::RemoveChildAt(int index)
{
    // Called only for its range check, since `erase` does none.
    ChildAt(index);
    children_.erase(children_.begin() + index);
}

void XmlNode::ClearChildren()
{
    children_.clear();
}

const XmlNode* XmlNode::FindChild(const QString& name) const
{
    for (const auto& child : children_) {
        if (child->name_ == name)
            return child.get();
    }
    return nullptr;
}

QList<const XmlNode*> XmlNode::Children() const
{
    QList<const XmlNode*> children;
    children.reserve(qsizetype(children_.size()));
    for (const auto& child : children_)
        children << child.get();
    return children;
}

void XmlNode::SetText(const QString& text)
{
    text_ = text;
}

void XmlNode::SetSource(const QString& source)
{
    source_ = source;
}

QString XmlNode::ChildText(const QString& name)
{
    return Child(name).Text();
}

void XmlNode::SetChildText(const QString& name, const QString& text)
{
    Child(name).SetText(text);
}

int XmlNode::ChildInteger(const QString& name)
{
    // `toInt` gives 0 for a text that is no number, so an empty child and an unreadable one look
    // the same to the caller.
    return Child(name).Text().trimmed().toInt();
}

void XmlNode::SetChildInteger(const QString& name, int value)
{
    Child(name).SetText(QString::number(value));
}

QString XmlNode::Attribute(const QString& name) const
{
    for (const auto& [key, value] : attributes_) {
        if (key == name)
            return value;
    }
    return {};
}

void XmlNode::SetAttribute(const QString& name, const QString& value)
{
    // A linear search that keeps the place of an attribute already set, so the order in the file
    // is that of the first settings.
    for (auto& [key, held] : attributes_) {
        if (key == name) {
            held = value;
            return;
        }
    }
    attributes_.append({name, value});
}

XmlDocument::XmlDocument(const QString& rootName) : root_(rootName), encoding_(kLatin5) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::SetEncoding(const QString& encoding)
{
    encoding_ = encoding;
}

QByteArray XmlDocument::ToBytes(const XmlLosses::Place& place) const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(kIndent);
    XmlLosses losses(xml);
    Write(xml, root_, losses);
    xml.writeEndDocument();
    // A file that would say less than the declaration holds is not written at all.
    losses.Refuse(root_.Name(), place);
    const QString declaration = QString(R"(<?xml version="1.0" encoding="%1"?>)").arg(encoding_) + '\n';
    // Auto-formatting may put line breaks around the tree. Trimming them leaves the root right
    // below the declaration and one line break at the end; no content is cut, as the text starts
    // and ends with a tag.
    const QString body = text.trimmed() + '\n';
    // Case does not matter here, so "iso-8859-9" takes this branch too, while the declaration
    // keeps the spelling that was set.
    if (encoding_.compare(kLatin5, Qt::CaseInsensitive) == 0)
        return InLatin5(declaration + body);
    return (declaration + body).toUtf8();
}

void XmlDocument::SaveToFile(const QString& path) const
{
    // The bytes are complete before the file is touched, so a refused text leaves an existing file
    // as it was.
    WriteFileBytes(path, ToBytes());
}

} // namespace tavelmor
