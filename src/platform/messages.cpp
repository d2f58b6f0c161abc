/*
 * Looks up catalogue texts by module and number, fills their placeholders, and tells whether a
 * finished text was made from a given message. `Find` loads the tables on its first call and
 * serves `Text`, `Exists` and `OccursIn`; a miss in `Text` goes to a replaceable handler and
 * yields a bracketed mark. A `Caption` carries ready text, a message to look up later, or both,
 * and `GetModulMesaj` settles which module a bare number belongs to.
 */
#include "platform/messages.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/hook.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>
#include <limits>

namespace tavelmor {
namespace {

constexpr qsizetype kMaxMessageLength = 255;
constexpr int kForeignTradeModule = 48;
constexpr int kInvoiceModule = 1;

using Catalogue = QHash<std::pair<int, int>, QString>;

Hook<std::function<int(int)>> moduleResolver;
Hook<std::function<void(Message)>> missingHandler;

QString Unescaped(QStringView text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The position in this list is also that of the replacement: `\t` gives 1, a tab, and its
        // letter is skipped. An unknown escape such as `\x`, or a lone backslash at the end, gives
        // -1 and is kept.
        const qsizetype escape =
            text[i] == u'\\' && i + 1 < text.size() ? QStringView(u"nt\\").indexOf(text[i + 1]) : -1;
        plain += escape < 0 ? text[i] : QChar(u"\n\t\\"[escape]);
        i += escape >= 0;
    }
    return plain;
}

Catalogue LoadCatalogue()
{
    Catalogue catalogue;
    for (const QFileInfo& file : QDir(":/messages/tr").entryInfoList({"*.tsv"})) {
        const int module = file.baseName().toInt();
        const QString content = ReadTextFile(file.filePath());
        for (const QStringView line : QStringView(content).split(u'\n')) {
            // A line without a tab, or starting with one, is skipped, and a repeated number
            // replaces the earlier text. The cut comes after unescaping, so `\n` counts as one
            // character.
            if (const qsizetype tab = line.indexOf(u'\t'); tab > 0)
                catalogue.insert({module, line.first(tab).toInt()},
                                 Unescaped(line.sliced(tab + 1)).left(kMaxMessageLength));
        }
    }
    return catalogue;
}

const QString* Find(Message message)
{
    static const Catalogue catalogue = LoadCatalogue();
    const int module = message.module == kForeignTradeModule ? kInvoiceModule : message.module;
    const auto found = catalogue.constFind({module, message.number});
    // The pointer stays valid because the const catalogue never changes once loaded.
    return found == catalogue.cend() ? nullptr : &*found;
}

QString ReportMissing(Message message)
{
    // This is a copy, so the handler runs outside the hook's lock and may replace itself.
    if (const auto handler = missingHandler.Get())
        handler(message);
    else
        std::fprintf(stderr, "messages/tr/%d.tsv has no message %d\n", message.module, message.number);
    return QString("[%1/%2]").arg(message.module).arg(message.number);
}

} // namespace

QString Message::Text() const
{
    if (number == 0)
        return {};
    const QString* text = Find(*this);
    return text ? *text : ReportMissing(*this);
}

Caption Message::FormatList(const QList<Variant>& arguments) const
{
    return {FormatText(Text(), arguments), *this};
}

bool Message::Exists() const
{
    return Find(*this) != nullptr;
}

bool Message::OccursIn(const QString& text) const
{
    static const QRegularExpression placeholder(R"(%%|%[-\d:.]*[sdxfnSDXFN])");
    const QString* pattern = Find(*this);
    if (!pattern)
        return false;
    qsizetype from = 0;
    // The fixed pieces must occur in order, each searched for after the one before. "%s: %d adet"
    // splits into "", ":" and "adet", which "Kalem: 5 adet" holds. An empty piece matches
    // anywhere.
    for (const QString& piece : pattern->split(placeholder)) {
        const QString words = piece.trimmed();
        from = text.indexOf(words, from);
        if (from < 0)
            return false;
        from += words.size();
    }
    return true;
}

Caption::Caption(QString text) : text_(std::move(text)) {}

Caption::Caption(const char* text) : text_(QString::fromUtf8(text)) {}

Caption::Caption(QString text, Message source) : text_(std::move(text)), source_(source) {}

QString Caption::Text() const
{
    return text_.isEmpty() ? source_.Text() : text_;
}

bool Caption::IsEmpty() const
{
    return text_.isEmpty() && source_.number == 0;
}

QString GetMesaj(int number)
{
    return GetModulMesaj(number);
}

QString GetModulMesaj(int number, int module)
{
    // `Message` negates a negative number, which would overflow for this one.
    if (number == std::numeric_limits<int>::min())
        throw EMathError("Mesaj numarası geçerli aralığın dışında.");
    // The general module wins over the one passed in: -1398 is entry 1398 of module 255. The
    // resolver, which may raise, is not asked.
    if (number < 0)
        return Message(number).Text();
    const auto resolver = moduleResolver.Get();
    const Message message(number, resolver ? resolver(module) : module);
    // This code's texts are in its own catalogue, also while the session runs it under another module's number.
    return module == kCurrentMessageModule && !message.Exists() ? Message(number).Text() : message.Text();
}

void SetMessageModuleResolver(std::function<int(int)> resolver)
{
    moduleResolver.Set(std::move(resolver));
}

std::function<void(Message)> SetMissingMessageHandler(std::function<void(Message)> handler)
{
    return missingHandler.Set(std::move(handler));
}

} // namespace tavelmor
