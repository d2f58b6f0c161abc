/*
 * Decides whether an entry of the program table applies, from a condition written as a name with
 * an optional value after a colon. `ConditionHolds` handles the general names itself and looks the
 * others up in `currencyRules`, which compare one-letter settings. Some conditions ask the user,
 * so testing one can show a message and should happen only when the program is really being
 * started.
 */
#include "entry/program_conditions.h"

#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KayitlarDegisecek{1227};
constexpr Message OnceEnflasyonDuzeltmesi{1406};
} // namespace msg

/// A one-letter setting.
struct Letter {
    QString value;

    // An empty or longer value is in no set, so a negated rule such as "inflation-vouchers" holds
    // for it.
    bool In(QStringView letters) const { return value.size() == 1 && letters.contains(value[0]); }
};

/// The kind of foreign-currency accounting as the session has it and as it is stored, and the consolidated method.
struct Currency {
    Letter kind, stored, method;
};

using CurrencyRule = bool (*)(const Currency&);

// clang-format off
const std::pair<const char*, CurrencyRule> currencyRules[] = {
    {"foreign-currency",   [](const Currency& c) { return c.kind.In(u"T") || c.stored.In(u"E"); }},
    // The foreign-currency trial balance has nothing to show in books kept only in liras.
    {"currency-books",     [](const Currency& c) { return !c.kind.In(u"T") || c.stored.In(u"E"); }},
    {"inflation",          [](const Currency& c) { return c.kind.In(u"I") || c.stored.In(u"E"); }},
    {"inflation-vouchers", [](const Currency& c) { return !c.stored.In(u"TUA"); }},
    {"non-monetary",       [](const Currency& c) { return c.stored.In(u"IEBN"); }},
    {"stock-transfer",     [](const Currency& c) { return c.kind.In(u"EIB"); }},
    {"ifrs",               [](const Currency& c) { return c.kind.In(u"UA"); }},
    {"ifrs-run",           [](const Currency& c) { return c.kind.In(u"UA") && Ask(msg::KayitlarDegisecek); }},
    {"valuation",          [](const Currency& c) { return c.kind.In(u"I"); }},
    {"valuation-run",      [](const Currency& c) { return c.kind.In(u"I") && Ask(msg::KayitlarDegisecek); }},
    {"inflation-run",      [](const Currency& c) {
        // E runs unasked, T, U and A are refused unasked, and anything else, such as I, needs the
        // user's consent.
        return c.stored.In(u"E") || (!c.stored.In(u"TUA") && Ask(msg::KayitlarDegisecek));
    }},
    {"import-inflation",   [](const Currency& c) {
        return c.kind.In(u"E") || (c.kind.In(u"IB") && Ask(msg::KayitlarDegisecek));
    }},
    {"non-monetary-run",   [](const Currency& c) {
        return c.stored.In(u"EN") || (c.stored.In(u"IB") && Ask(msg::OnceEnflasyonDuzeltmesi));
    }},
    {"stock-accounts",     [](const Currency& c) {
        return (c.kind.In(u"I") && c.method.In(u"I")) || (c.kind.In(u"ET") && c.method.In(u"E")) || c.kind.In(u"BN");
    }},
    {"stock-run",          [](const Currency& c) {
        const bool applies = (c.stored.In(u"IE") && c.method.value == c.stored.value) || c.stored.In(u"BNA");
        return applies && (c.stored.In(u"EN") || Ask(msg::OnceEnflasyonDuzeltmesi));
    }},
};
// clang-format on

} // namespace

bool ConditionHolds(const QString& condition, int program)
{
    const QString name = condition.section(u':', 0, 0);
    const QString value = condition.section(u':', 1);
    if (name.isEmpty())
        return true;
    // The right is that of the program passed in, not of the entry's own context.
    if (name == "change-right" || name == "delete-right")
        return HakVeTarihKilidiKontrol(nmTavelmor, program, name == "change-right" ? Access::Change : Access::Delete);
    if (name == "ask")
        return Ask(value.toInt());
    if (name == "version") {
        // A missing part counts as 0, so "version:9.0" tests for 9.0.0.
        const QStringList parts = value.split(u'.');
        return IsVersionAtLeast(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
    }
    for (const auto& [ruleName, rule] : currencyRules) {
        if (name == ruleName) {
            const AccountingSettings settings = TavSettings();
            // The order must follow the members of `Currency`: kind, stored, method.
            return rule({{settings.TavDovizliKod}, {settings.TavDovizliTavelmor}, {settings.TavYedek8}});
        }
    }
    // A misspelt name in the table raises an error instead of quietly skipping the entry.
    throw Exception(QString("Program tablosunda bilinmeyen koşul: %1").arg(condition));
}

} // namespace tavelmor
