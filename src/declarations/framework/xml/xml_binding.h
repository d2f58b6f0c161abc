#pragma once

// A typed binding of the part of a declaration's file that a family adds under the root, read from a tree file that
// lists the authority's elements (declarations/framework/sample/xml_tree.txt shows the form). Every accessor names a
// child the tree gives its element, with the kind the tree gives it, so that no writer can put an element into the
// file that the schema lacks: such a name is a fault of the writer, and raises. A child is found, or created at the
// end, on its first touch, as `XmlNode` does, so the file holds what the writer touched in that order.

#include "declarations/framework/xml/xml_node.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace tavelmor {

/// The elements of a family's part of the file.
class XmlTree {
public:
    enum class Kind : std::uint8_t { Text, Integer, Record, Collection };
    struct Element {
        QString name;
        Kind kind = Kind::Record;
        /// A record's children in the schema's order; a collection's one child is the record of its items.
        QList<Element> children;

        /// The child of that name; null when the schema has none.
        const Element* Find(const QString& child) const;
    };

    /// The tree of that file (a resource or a path), read once for the process. A line that does not read raises,
    /// naming the file and the line.
    static const XmlTree& Load(const QString& path);

    /// The elements of the file's top lines, as the children of an element that stands for the root.
    const Element& Top() const { return top_; }
    /// Whether a path of a descriptor's row lies in the tree: "ozel/indirimler/indirim[]/vergi", the "[]" marking
    /// the repeated item of its collection.
    bool HasPath(const QString& path) const;
    /// How many elements of that kind the tree holds.
    int Count(Kind kind) const;

private:
    Element top_;
};

/// One element of the file with the schema's element it is: a handle, owning nothing.
class XmlBinding {
public:
    XmlBinding(XmlNode& node, const XmlTree::Element& element);

    XmlNode& Xml() const { return *node_; }
    const XmlTree::Element& Element() const { return *element_; }

    /// A text child: its text, or empty for an empty element; reading creates it.
    QString Text(const QString& child) const;
    /// Writes a text child; an empty text leaves the element present and empty.
    void SetText(const QString& child, const QString& value) const;
    /// An integer child: its value, 0 for an empty element. A text that is no number raises `EConvertError`.
    int Integer(const QString& child) const;
    void SetInteger(const QString& child, int value) const;
    /// A record or collection child.
    XmlBinding Child(const QString& child) const;

    // Of a collection, whose children are its items only.

    int Count() const;
    /// Raises for an index outside 0 to count - 1.
    XmlBinding Item(int index) const;
    /// A new, empty item at the end.
    XmlBinding Add() const;
    /// A new, empty item at that place, or at the end for -1.
    XmlBinding Insert(int index) const;
    void Delete(int index) const;
    void Clear() const;

private:
    /// The schema's child of that name and one of those kinds; raises for another.
    const XmlTree::Element& Require(const QString& child, XmlTree::Kind kind, XmlTree::Kind other) const;
    const XmlTree::Element& Items() const;

    XmlNode* node_;
    const XmlTree::Element* element_;
};

} // namespace tavelmor
