#pragma once

// The element tree of a declaration's file. A child is created when it is first touched, read or written, and placed
// after the children that were touched before it: the order of the file is the order in which its writer first
// touches the elements, as the authority's schemas expect of the writers.

#include "core/lib/xml_losses.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace tavelmor {

/// An element: its name, attributes in the order they were first set, its text, and its children.
class XmlNode {
public:
    explicit XmlNode(QString name);
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    const QString& Name() const { return name_; }

    /// The first child of that name; appended empty when there is none.
    XmlNode& Child(const QString& name);
    /// Another child of that name, always appended: an item of a repeated element.
    XmlNode& AddChild(const QString& name);
    /// Another child of that name at `position` among the children, those from there on moving one place back; -1
    /// or any other place outside 0 to the count appends it.
    XmlNode& InsertChild(const QString& name, int position);
    int ChildCount() const { return int(children_.size()); }
    /// The child at that position. Raises for one outside 0 to count - 1.
    XmlNode& ChildAt(int index);
    void RemoveChildAt(int index);
    void ClearChildren();
    /// The first child of that name, touching nothing; null when there is none.
    const XmlNode* FindChild(const QString& name) const;
    /// The children in file order.
    QList<const XmlNode*> Children() const;

    QString Text() const { return text_; }
    void SetText(const QString& text);
    /// Where its text was typed, as its writer knows it, for the refusal of a text that the file cannot hold; empty:
    /// it is named by the element, as an attribute always is.
    const QString& Source() const { return source_; }
    void SetSource(const QString& source);

    /// The text of child `name`, which reading creates.
    QString ChildText(const QString& name);
    void SetChildText(const QString& name, const QString& text);
    /// A child holding a 32-bit integer in decimal digits; reading a child that holds none gives 0.
    int ChildInteger(const QString& name);
    void SetChildInteger(const QString& name, int value);

    /// Empty when it is not set.
    QString Attribute(const QString& name) const;
    /// Sets it where it stands, or adds it after the others.
    void SetAttribute(const QString& name, const QString& value);
    const QList<std::pair<QString, QString>>& Attributes() const { return attributes_; }

private:
    QString name_;
    QString text_;
    QString source_;
    QList<std::pair<QString, QString>> attributes_;
    std::vector<std::unique_ptr<XmlNode>> children_;
};

/// A declaration's file: one root element, written in ISO-8859-9 with two blanks of indent for each level.
class XmlDocument {
public:
    explicit XmlDocument(const QString& rootName);
    ~XmlDocument();

    XmlNode& Root() { return root_; }
    const XmlNode& Root() const { return root_; }
    /// "ISO-8859-9" unless set; the declaration names it and the bytes follow it. Only ISO-8859-9 and UTF-8 are known.
    void SetEncoding(const QString& encoding);
    QString Encoding() const { return encoding_; }

    /// The file: the XML declaration, then the tree, each element on a line of its own; an element without text or
    /// children is written empty ("<beyanimYok/>"). A character that the encoding lacks becomes a character reference.
    /// A text that no XML can hold refuses the file, naming by `place` the source of the first element that lost some
    /// (see `XmlNode::Source`), or the element where it has none.
    QByteArray ToBytes(const XmlLosses::Place& place = {}) const;
    /// Writes `ToBytes` to the file, whole or not at all. Raises `EFileError`.
    void SaveToFile(const QString& path) const;

private:
    XmlNode root_;
    QString encoding_;
};

} // namespace tavelmor
