#include "declarations/framework/parameters/parameter_macros.h"

#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/widgets/component.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/memo.h"
#include "ui/controls/radio_group.h"

#include <QComboBox>

#include <optional>

namespace tavelmor {

namespace msg {
constexpr Message FormSahasiYanlisKullanimi{3175};
} // namespace msg

namespace {

constexpr QLatin1StringView kTextSuffix{".TEXT)"};
constexpr QLatin1StringView kIndexSuffix{".ITEMINDEX)"};
constexpr QLatin1StringView kValueSuffix{".VALUE)"};

QString Quoted(const QString& value, MacroMode mode)
{
    if (mode == MacroMode::Sql)
        return SQLQuotedStr(value);
    // The script language doubles a quote inside its string literals.
    return '"' + QString(value).replace('"', "\"\"") + '"';
}

enum class Asked { Text, Index, Value };

/// What a list asks for: its item's text, its index, or its stored value.
std::optional<QString> ListValue(int index, Asked asked, const QString& itemText,
                                 const std::optional<QString>& storedValue, const QString& token, MacroMode mode)
{
    if (index < 0)
        return Quoted({}, mode);
    switch (asked) {
    case Asked::Index: return QString::number(index);
    case Asked::Value:
        if (!storedValue)
            RaiseWarning(msg::FormSahasiYanlisKullanimi.Format(token));
        return Quoted(*storedValue, mode);
    case Asked::Text: break;
    }
    return Quoted(itemText, mode);
}

/// The value that replaces the token; none when the token names no field that gives one.
std::optional<QString> FieldValue(const QString& token, MacroMode mode, const ComponentOwner* form)
{
    const QString upper = token.toUpper();
    // The suffix tests go in this order, as the oldest texts rely on it.
    Asked asked;
    if (upper.contains(".ITEMINDEX"))
        asked = Asked::Index;
    else if (upper.contains(".VALUE"))
        asked = Asked::Value;
    else
        asked = Asked::Text;

    QString name = token.mid(2);
    for (const QLatin1StringView suffix : {kTextSuffix, kIndexSuffix, kValueSuffix}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    Component* component = form ? form->FindComponent(name) : nullptr;
    if (!component)
        return std::nullopt;
    // A memo is an edit of several lines.
    if (const auto* edit = dynamic_cast<const TCustomEdit*>(component))
        return Quoted(edit->Text(), mode);
    if (const auto* memo = dynamic_cast<const TMemo*>(component))
        return Quoted(memo->Text(), mode);
    if (const auto* combo = dynamic_cast<const TKovComboBox*>(component)) {
        const int index = combo->ItemIndex();
        return ListValue(index, asked, combo->Items().value(index), combo->Values().value(index), token, mode);
    }
    if (const auto* combo = dynamic_cast<const QComboBox*>(component)) {
        const int index = combo->currentIndex();
        return ListValue(index, asked, combo->itemText(index), std::nullopt, token, mode);
    }
    if (const auto* group = dynamic_cast<const TRadioGroup*>(component)) {
        const int index = group->ItemIndex();
        return ListValue(index, asked, group->Items().value(index), std::nullopt, token, mode);
    }
    return std::nullopt;
}

QString SessionValue(const QString& name)
{
    const TBasisClass& session = Session();
    if (name == "KovrelKullanici")
        return QString::number(session.GetKullaniciNo());
    if (name == "KovrelGrup")
        return QString::number(session.GetKullaniciGrupNo());
    if (name == "KovrelIsletme")
        return QString::number(session.Isletme_Kodu);
    if (name == "KovrelSube")
        return QString::number(session.GetSubeKodu());
    return {};
}

/// Replaces each token from `open` to the first ")" after it that `value` answers. What replaced a token is not
/// scanned again, so that a field's text cannot bring tokens of its own into the statement.
template <class ValueOf>
QString ReplaceTokens(const QString& text, QLatin1StringView open, ValueOf value)
{
    QString result;
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, position);
        const qsizetype close = start < 0 ? -1 : text.indexOf(')', start);
        if (close < 0)
            break;
        const QString token = text.mid(start, close - start + 1);
        const std::optional<QString> replacement = value(token);
        result += QStringView(text).mid(position, start - position);
        result += replacement ? *replacement : token;
        position = close + 1;
    }
    result += QStringView(text).mid(position);
    return result;
}

} // namespace

QString MakrolariCoz(const QString& text, MacroMode mode, const ComponentOwner* form)
{
    // The session's numbers first: the fields' texts, which come last, are scanned by neither pass.
    const QString session = ReplaceTokens(text, QLatin1StringView("$("), [](const QString& token) {
        return std::optional<QString>(SessionValue(token.mid(2, token.size() - 3)));
    });
    return ReplaceTokens(session, QLatin1StringView("#("), [&](const QString& token) {
        const QString upper = token.toUpper();
        if (!upper.endsWith(kTextSuffix) && !upper.endsWith(kIndexSuffix) && !upper.endsWith(kValueSuffix))
            return std::optional<QString>();
        return FieldValue(token, mode, form);
    });
}

} // namespace tavelmor
