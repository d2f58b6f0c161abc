#pragma once

#include "platform/variant.h"

#include <QList>
#include <QString>

#include <functional>

namespace tavelmor {

class Caption;

inline constexpr int kOwnMessageModule = 12;
inline constexpr int kGeneralMessageModule = 255;
inline constexpr int kCurrentMessageModule = -1;

/// An entry of the catalogue, messages/tr/<module>.tsv. A file names the ones it uses:
///
///     namespace msg {
///     constexpr Message IslemTamamlandi{657};  // this module's
///     constexpr Message KayitSilinsinMi{-1398}; // a negative number is a general one
///     constexpr Message CariKodu{10, 4};        // another module's
///     }
struct Message {
    constexpr Message() = default;
    constexpr Message(int entry, int ofModule = kOwnMessageModule)
        : number(entry < 0 ? -entry : entry), module(entry < 0 ? kGeneralMessageModule : ofModule)
    {
    }

    /// Empty for number 0, which is no message.
    QString Text() const;
    /// The text with its `%s` and `%d` filled (see `FormatText`).
    template <class... Arguments>
    Caption Format(const Arguments&... arguments) const;
    Caption FormatList(const QList<Variant>& arguments) const;
    /// Whether the catalogue has it.
    bool Exists() const;
    /// Whether `text` holds this message, with anything in place of its placeholders.
    bool OccursIn(const QString& text) const;

    friend constexpr bool operator==(const Message&, const Message&) = default;

    int number = 0;
    int module = kOwnMessageModule;
};

/// A text for people: a message, its number, or the text itself. Take this wherever a caption or a notice is passed.
class Caption {
public:
    Caption() = default;
    Caption(int number) : source_(number) {}
    Caption(Message message) : source_(message) {}
    Caption(QString text);
    Caption(const char* text);
    /// A text that was made from a message.
    Caption(QString text, Message source);

    QString Text() const;
    bool IsEmpty() const;
    /// The message it came from; number 0 for plain text.
    Message Source() const { return source_; }

private:
    QString text_;
    Message source_;
};

template <class... Arguments>
Caption Message::Format(const Arguments&... arguments) const
{
    return FormatList({Variant(arguments)...});
}

/// A message of the session's current module, or a general one for a negative number.
QString GetMesaj(int number);
QString GetModulMesaj(int number, int module = kCurrentMessageModule);

/// The session turns `kCurrentMessageModule` into its module number, and raises for a module that does not exist.
void SetMessageModuleResolver(std::function<int(int module)> resolver);
/// Hears, on the asking thread, of each message that the catalogue lacks; its text then reads "[12/657]".
/// The default writes a line to standard error. Returns the previous one.
std::function<void(Message)> SetMissingMessageHandler(std::function<void(Message)> handler);

} // namespace tavelmor
