/*
 * Keeps and evaluates the rules that give a report date relative to a base day. A rule joins a
 * date policy, which picks a day, with a day policy and a constant, which shift it or name a fixed
 * day; Calculate applies the three together. Rules are stored as JSON, singly or as a list, and
 * reading them back goes through the setters, whose order matters because they affect one another.
 * The list's Clone is built on that round trip.
 */
#include "reporting/drafts/dynamic_date.h"

#include "core/db/record_json.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {
namespace {

namespace msg {
// Both tables are indexed by the policy's number, so their order must follow the enumerations.
constexpr Message DatePolicies[] = {{-6793}, {-6794}, {-6795}, {-6796}, {-4377},
                                    {-6797}, {-6798}, {-6799}, {0},     {-6344}};
constexpr Message DayPolicies[] = {{-6789}, {-6790}, {-6791}, {-6792}};
constexpr Message GunAyYilTarihDegil{14742};
} // namespace msg

constexpr int kLastDayOfMonth = 31;
constexpr int kLastDayOfWeek = 7;
constexpr auto kListKey = "DINAMIKTARIH";

QDateTime EndOfDay(QDate date)
{
    return QDateTime(date, QTime(23, 59, 59, 999));
}

} // namespace

void TRaporTaslakDinamikTarih::SetDatePolicy(TDatePolicy policy)
{
    // Setting the same policy again keeps the day policy and the constant; a different one clears
    // both.
    if (policy == datePolicy_)
        return;
    datePolicy_ = policy;
    dayPolicy_ = TDayPolicy::dpNone;
    constValue_ = 0;
}

void TRaporTaslakDinamikTarih::SetDayPolicy(TDayPolicy policy)
{
    dayPolicy_ = policy;
    if (policy == TDayPolicy::dpNone)
        constValue_ = 0;
}

void TRaporTaslakDinamikTarih::SetConstValue(int value)
{
    // A negative value is ignored and the old one stays. With dpConst the value is capped: 45
    // becomes 31 for a day of the month, and 9 becomes 7 for a day of the week.
    if (value < 0)
        return;
    if (dayPolicy_ == TDayPolicy::dpConst) {
        if (datePolicy_ == TDatePolicy::dtpDayofMonth)
            value = std::min(value, kLastDayOfMonth);
        else if (datePolicy_ == TDatePolicy::dtpDayofWeek)
            value = std::min(value, kLastDayOfWeek);
    }
    constValue_ = value;
}

QDateTime TRaporTaslakDinamikTarih::Calculate(const QDateTime& base) const
{
    const QDate day = base.date();
    // The Monday of the week; a Sunday counts as the day before the next week, as it always has.
    const int sundayFirst = day.dayOfWeek() % 7 + 1;
    // Wednesday has dayOfWeek 3, so sundayFirst is 4 and the base moves back 2 days; Sunday gives
    // 1 and moves on 1 day. The time of day is kept.
    const QDateTime monday = base.addDays(2 - sundayFirst);
    QDateTime result = base;
    switch (datePolicy_) {
    case TDatePolicy::dtpNone: break;
    case TDatePolicy::dtpFirstDayofWeek: result = monday; break;
    case TDatePolicy::dtpLastDayofWeek: result = monday.addDays(6); break;
    case TDatePolicy::dtpFirstDayofMonth: result = QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0)); break;
    case TDatePolicy::dtpLastDayofMonth: result = EndOfDay(LastDayOfMonth(day)); break;
    case TDatePolicy::dtpFirstDayofYear: result = QDateTime(QDate(day.year(), 1, 1), QTime(0, 0)); break;
    case TDatePolicy::dtpLastDayofYear: result = EndOfDay(QDate(day.year(), 12, 31)); break;
    case TDatePolicy::dtpDayofMonth: {
        // The cap of 31 does not fit every month: 31 in April, like 0, is no valid date and raises
        // the warning.
        const QDate fixed(day.year(), day.month(), constValue_);
        if (!fixed.isValid())
            RaiseWarning(msg::GunAyYilTarihDegil.Format(QString("%1").arg(constValue_, 2, 10, QChar('0')),
                                                        QString("%1").arg(day.month(), 2, 10, QChar('0')), day.year()));
        result = QDateTime(fixed, QTime(0, 0));
        break;
    }
    case TDatePolicy::dtpDayofWeek:
        // Below 1 there is no weekday to take; the base date stays.
        if (constValue_ >= 1)
            result = QDateTime(monday.date().addDays(constValue_ - 1), QTime(0, 0));
        break;
    // Takes the clock's day and not the base.
    case TDatePolicy::dtpToday: result = QDateTime(Today(), QTime(0, 0)); break;
    }
    // The shift comes last, on the day already picked: for 15 March, dtpFirstDayofMonth with
    // dpNegative and 1 gives the last day of February. dpNone and dpConst shift nothing.
    if (dayPolicy_ == TDayPolicy::dpPozitif)
        result = result.addDays(constValue_);
    else if (dayPolicy_ == TDayPolicy::dpNegative)
        result = result.addDays(-constValue_);
    return result;
}

QJsonObject TRaporTaslakDinamikTarih::ToJsonObject() const
{
    // Keys in the order in which they are applied when read back.
    return {{"ControlName", ControlName},   {"ClassName", ControlClassName},
            {"Description", Description},   {"DatePolicy", int(datePolicy_)},
            {"DayPolicy", int(dayPolicy_)}, {"ConstValue", constValue_},
            {"KisitLbIndx", KisitLbIndx},   {"Tag", Tag}};
}

std::unique_ptr<TRaporTaslakDinamikTarih> TRaporTaslakDinamikTarih::FromJsonObject(const QJsonObject& json)
{
    auto rule = std::make_unique<TRaporTaslakDinamikTarih>();
    rule->ControlName = json["ControlName"].toString();
    rule->ControlClassName = json["ClassName"].toString();
    rule->Description = json["Description"].toString();
    const int date = json["DatePolicy"].toInt();
    const int dayPolicy = json["DayPolicy"].toInt();
    // The date policy must be set first, as a change of it clears the other two, and the day
    // policy before the constant, because dpNone clears the constant and dpConst caps it. Numbers
    // outside the enumerations count as none.
    rule->SetDatePolicy(date >= 0 && date < kDatePolicyCount ? TDatePolicy(date) : TDatePolicy::dtpNone);
    rule->SetDayPolicy(dayPolicy >= 0 && dayPolicy < kDayPolicyCount ? TDayPolicy(dayPolicy) : TDayPolicy::dpNone);
    rule->SetConstValue(json["ConstValue"].toInt());
    rule->KisitLbIndx = json["KisitLbIndx"].toInt();
    rule->Tag = json["Tag"].toInt();
    return rule;
}

QString TRaporTaslakDinamikTarih::Serialize() const
{
    // The stored rules have always written the letters beyond ASCII with small hex digits.
    return AsciiJson(ToJsonObject(), HexCase::Lower);
}

std::unique_ptr<TRaporTaslakDinamikTarih> TRaporTaslakDinamikTarih::Deserialize(const QString& text)
{
    return FromJsonObject(QJsonDocument::fromJson(text.toUtf8()).object());
}

QString TRaporTaslakDinamikTarih::DatePolicyToString(TDatePolicy policy)
{
    if (policy == TDatePolicy::dtpDayofWeek)
        return "Haftanın Sabit Günü";
    return msg::DatePolicies[int(policy)].Text();
}

QString TRaporTaslakDinamikTarih::DayPolicyToString(TDayPolicy policy)
{
    return msg::DayPolicies[int(policy)].Text();
}

TRaporTaslakDinamikTarih& TRaporTaslakDinamikTarihList::Add()
{
    // The list holds pointers, so the returned reference stays valid when further rules are added.
    return *Items.emplace_back(std::make_unique<TRaporTaslakDinamikTarih>());
}

QString TRaporTaslakDinamikTarihList::Serialize() const
{
    QJsonArray rules;
    for (const auto& rule : Items)
        rules += rule->ToJsonObject();
    return AsciiJson({{kListKey, rules}}, HexCase::Lower);
}

std::unique_ptr<TRaporTaslakDinamikTarihList> TRaporTaslakDinamikTarihList::Deserialize(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text without the list gives null, while an empty array gives an empty list. The difference
    // matters to FillDateRules, which fills a draft just when its list is null.
    if (!document.isObject() || !document.object()[kListKey].isArray())
        return nullptr;
    auto list = std::make_unique<TRaporTaslakDinamikTarihList>();
    for (const QJsonValue& rule : document.object()[kListKey].toArray())
        list->Items.push_back(TRaporTaslakDinamikTarih::FromJsonObject(rule.toObject()));
    return list;
}

std::unique_ptr<TRaporTaslakDinamikTarihList> TRaporTaslakDinamikTarihList::Clone() const
{
    // A field missing from ToJsonObject or FromJsonObject would be lost in the copy, and so also
    // when the rules dialog is cancelled and the copy put back.
    return Deserialize(Serialize());
}

} // namespace tavelmor
