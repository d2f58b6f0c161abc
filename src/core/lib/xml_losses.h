#pragma once

// A stream writer of XML leaves out the characters that no document can hold (the control characters other than tab
// and the line ends, and the two that end the basic plane) and only raises its error flag. A file that would say
// less than it was given is refused instead, in words that name the first element that lost some, so that the user
// can mend that text.

#include <QString>

class QXmlStreamWriter;

namespace tavelmor {

class XmlLosses {
public:
    explicit XmlLosses(QXmlStreamWriter& xml);

    /// After a text or an attribute of `element` was written.
    void Note(const QString& element);
    /// `writeTextElement`, noted.
    void TextElement(const QString& name, const QString& text);
    /// Raises `EKovrelWarning`, a text for the user to mend, when the writer lost any character, naming the first
    /// element that lost some, or `whole` where none was noted.
    void Refuse(const QString& whole) const;

private:
    QXmlStreamWriter& xml_;
    QString failed_;
};

} // namespace tavelmor
