#pragma once

// A stream writer of XML leaves out the characters that no document can hold (the control characters other than tab
// and the line ends, and the two that end the basic plane) and only raises its error flag. A file that would say
// less than it was given is refused instead, in words that name where the first text that lost some was typed, so
// that the user can mend that text.

#include <QString>

#include <functional>

class QXmlStreamWriter;

namespace tavelmor {

class XmlLosses {
public:
    /// Names a text's source as the user knows it: the field where it is typed.
    using Place = std::function<QString(const QString& source)>;

    explicit XmlLosses(QXmlStreamWriter& xml);

    /// After a text or an attribute from `source` was written: its element, or what the caller knows the text by,
    /// such as the column that it was read from.
    void Note(const QString& source);
    /// `writeTextElement`, noted under `source`, or under the element where none is given.
    void TextElement(const QString& name, const QString& text, const QString& source = {});
    /// Whether the writer has lost any character so far.
    bool Lost() const;
    /// Raises `EKovrelWarning`, a text for the user to mend, when the writer lost any character, naming by `place`
    /// the source of the first text that lost some, or `whole` where none was noted. Without `place` the source is
    /// named as it was noted.
    void Refuse(const QString& whole, const Place& place = {}) const;

private:
    QXmlStreamWriter& xml_;
    QString failed_;
};

} // namespace tavelmor
