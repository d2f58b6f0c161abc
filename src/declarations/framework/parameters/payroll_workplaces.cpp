#include "declarations/framework/parameters/payroll_workplaces.h"

#include "core/lib/sql_text.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace tavelmor {

namespace msg {
constexpr Message BordroIsyeriYok{3242};
} // namespace msg

QStringList PersonelSirketiKodlari(const QString& text)
{
    QString list = text.trimmed();
    if (list.startsWith('(') && list.endsWith(')'))
        list = list.mid(1, list.size() - 2);
    QStringList codes;
    QString code;
    bool quoted = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar letter = list[i];
        if (letter == '\'') {
            // A doubled quote inside a quoted code stands for itself.
            if (quoted && i + 1 < list.size() && list[i + 1] == '\'') {
                code += letter;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (letter == ',' && !quoted) {
            codes << code.trimmed();
            code.clear();
        } else {
            code += letter;
        }
    }
    codes << code.trimmed();
    codes.removeAll(QString());
    return codes;
}

QString PersonelSirketiListesi(const QString& text, const QStringList& workplaces)
{
    const QStringList codes = PersonelSirketiKodlari(text);
    if (codes.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& code : codes) {
        if (!workplaces.contains(code))
            RaiseWarning(msg::BordroIsyeriYok.Format(code));
        quoted << SQLQuotedStr(code);
    }
    return "(" + quoted.join(",") + ")";
}

} // namespace tavelmor
