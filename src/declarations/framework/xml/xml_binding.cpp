/*
 * Reads an indented text file into a tree of the elements a schema allows, then lets a writer
 * reach the nodes of the XML tree only along it. `Load` parses a file once and keeps the result. A
 * binding pairs one node with its tree element, and `Require` or `Items` checks a step against the
 * tree before the node is changed, so a wrong name raises without leaving a stray element behind.
 * `Child`, `Item`, `Add` and `Insert` hand back a new binding one level further down.
 */
#include "declarations/framework/xml/xml_binding.h"

#include "declarations/framework/version_descriptor.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace tavelmor {
namespace {

constexpr int kIndent = 2;
constexpr char kIntegerSuffix[] = ":integer";

[[noreturn]] void Malformed(const QString& path, int line, const QString& what)
{
    throw Exception(QString("The element tree %1, line %2: %3.").arg(path).arg(line).arg(what));
}

XmlTree::Element Parse(const QString& path)
{
    XmlTree::Element top;
    // The open elements by depth: `open[d]` takes the lines of depth d.
    QList<XmlTree::Element*> open{&top};
    const QStringList lines = ReadTextFile(path).split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const QString& text = lines[index];
        // A comment has its '#' in the very first column; after an indent the line is read as an
        // element.
        if (text.trimmed().isEmpty() || text.startsWith('#'))
            continue;
        const qsizetype blanks = text.size() - QStringView(text).trimmed().size();
        // A line may go at most one level below an open record or collection. With only the root
        // and one record open, 4 blanks give depth 4 / 2 = 2, which is not below the size 2, and
        // the line is refused.
        if (blanks % kIndent != 0 || blanks / kIndent >= open.size())
            Malformed(path, index + 1, "the indent is no level below an open record");
        // Drops the entries deeper than this line: with the root, a record and its collection
        // open, 2 blanks keep 2 / 2 + 1 = 2 entries, and the record is the parent again. It also
        // keeps the pointers valid, since a list of children grows only after the pointers to its
        // earlier members are gone.
        open.resize(blanks / kIndent + 1);
        XmlTree::Element& parent = *open.last();
        if (parent.kind == XmlTree::Kind::Collection && !parent.children.isEmpty())
            Malformed(path, index + 1, "a collection has one record of items");
        XmlTree::Element element;
        element.name = text.trimmed();
        element.kind = XmlTree::Kind::Text;
        if (element.name.endsWith(kIntegerSuffix)) {
            // The size of the array counts the closing null, so 9 - 1 = 8 characters are cut.
            element.name.chop(qsizetype(std::size(kIntegerSuffix)) - 1);
            element.kind = XmlTree::Kind::Integer;
        } else if (element.name.endsWith('/')) {
            element.name.chop(1);
            element.kind = XmlTree::Kind::Record;
        } else if (element.name.endsWith("[]")) {
            element.name.chop(2);
            element.kind = XmlTree::Kind::Collection;
        }
        // Compared after the suffix is cut: "vergi" and "vergi:integer" under one parent are the
        // same name.
        if (parent.Find(element.name))
            Malformed(path, index + 1, QString("\"%1\" comes twice").arg(element.name));
        if (parent.kind == XmlTree::Kind::Collection && element.kind != XmlTree::Kind::Record)
            Malformed(path, index + 1, "the items of a collection are records");
        parent.children.append(std::move(element));
        XmlTree::Element& added = parent.children.last();
        if (added.kind == XmlTree::Kind::Record || added.kind == XmlTree::Kind::Collection)
            open.append(&added);
    }
    return top;
}

int CountOf(const XmlTree::Element& element, XmlTree::Kind kind)
{
    int count = 0;
    for (const XmlTree::Element& child : element.children)
        count += (child.kind == kind ? 1 : 0) + CountOf(child, kind);
    return count;
}

/// A fault of the writer: it names an element, or a kind of one, that the schema does not have.
[[noreturn]] void NotInTree(const XmlTree::Element& parent, const QString& child)
{
    throw EDescriptorKey(parent.name + "/" + child);
}

} // namespace

const XmlTree::Element* XmlTree::Element::Find(const QString& child) const
{
    for (const Element& element : children) {
        if (element.name == child)
            return &element;
    }
    return nullptr;
}

const XmlTree& XmlTree::Load(const QString& path)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const XmlTree>> trees;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const XmlTree>& tree = trees[path];
    if (!tree) {
        // Parsed into an object of its own first: when `Parse` raises, the entry stays null and
        // the next call reads the file again. The reference handed out stays valid, since entries
        // are never removed and a growing hash moves only the pointers.
        auto parsed = std::make_shared<XmlTree>();
        parsed->top_ = Parse(path);
        tree = std::move(parsed);
    }
    return *tree;
}

bool XmlTree::HasPath(const QString& path) const
{
    // For "ozel/indirimler/indirim[]/vergi", `Find` goes down to the collection `indirimler`, the
    // "[]" segment must then match the name of its one child, and `vergi` is looked up in that
    // record. An empty path ends at the top and gives false.
    const Element* element = &top_;
    for (QStringView segment : QStringView(path).tokenize(u'/', Qt::SkipEmptyParts)) {
        const bool item = segment.endsWith(u"[]");
        if (item) {
            // The repeated item of the collection before it.
            if (element->kind != Kind::Collection || element->children.isEmpty() ||
                element->children.front().name != segment.chopped(2))
                return false;
            element = &element->children.front();
            continue;
        }
        // From a collection the path can go on only through its "[]" item.
        if (element->kind == Kind::Collection)
            return false;
        element = element->Find(segment.toString());
        if (!element)
            return false;
    }
    return element != &top_;
}

int XmlTree::Count(Kind kind) const
{
    return CountOf(top_, kind);
}

// Both are held by address, so the node and the tree must outlive the binding; one whose item was
// deleted or cleared away must not be used again.
XmlBinding::XmlBinding(XmlNode& node, const XmlTree::Element& element) : node_(&node), element_(&element) {}

const XmlTree::Element& XmlBinding::Require(const QString& child, XmlTree::Kind kind, XmlTree::Kind other) const
{
    // Only a record has children by name; the item of a collection is reached through `Items`,
    // never through its name here. A caller that accepts one kind passes it twice.
    const XmlTree::Element* element = element_->kind == XmlTree::Kind::Record ? element_->Find(child) : nullptr;
    if (!element || (element->kind != kind && element->kind != other))
        NotInTree(*element_, child);
    return *element;
}

QString XmlBinding::Text(const QString& child) const
{
    Require(child, XmlTree::Kind::Text, XmlTree::Kind::Text);
    return node_->ChildText(child);
}

void XmlBinding::SetText(const QString& child, const QString& value) const
{
    Require(child, XmlTree::Kind::Text, XmlTree::Kind::Text);
    node_->SetChildText(child, value);
}

int XmlBinding::Integer(const QString& child) const
{
    Require(child, XmlTree::Kind::Integer, XmlTree::Kind::Integer);
    const QString text = node_->ChildText(child).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Unlike `XmlNode::ChildInteger`, which gives 0 for such a text, "2,5" raises here.
    if (!ok)
        throw EConvertError(QString("'%1' is not a valid integer value").arg(text));
    return value;
}

void XmlBinding::SetInteger(const QString& child, int value) const
{
    Require(child, XmlTree::Kind::Integer, XmlTree::Kind::Integer);
    node_->SetChildText(child, QString::number(value));
}

XmlBinding XmlBinding::Child(const QString& child) const
{
    const XmlTree::Element& element = Require(child, XmlTree::Kind::Record, XmlTree::Kind::Collection);
    return XmlBinding(node_->Child(child), element);
}

const XmlTree::Element& XmlBinding::Items() const
{
    if (element_->kind != XmlTree::Kind::Collection || element_->children.isEmpty())
        NotInTree(*element_, "[]");
    return element_->children.front();
}

int XmlBinding::Count() const
{
    // Called for its check alone: it raises when this element is no collection.
    Items();
    return node_->ChildCount();
}

XmlBinding XmlBinding::Item(int index) const
{
    return XmlBinding(node_->ChildAt(index), Items());
}

XmlBinding XmlBinding::Add() const
{
    // No position is -1, so `InsertChild` appends.
    return Insert(-1);
}

XmlBinding XmlBinding::Insert(int index) const
{
    const XmlTree::Element& items = Items();
    return XmlBinding(node_->InsertChild(items.name, index), items);
}

void XmlBinding::Delete(int index) const
{
    Items();
    node_->RemoveChildAt(index);
}

void XmlBinding::Clear() const
{
    Items();
    node_->ClearChildren();
}

} // namespace tavelmor
