#pragma once

// A date criterion of a draft that is computed from today whenever the draft is read, so that a draft saved with
// "first day of the month" asks for another date every month.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace tavelmor {

enum class TDatePolicy : quint8 {
    dtpNone,
    dtpFirstDayofWeek,
    dtpLastDayofWeek,
    dtpFirstDayofMonth,
    dtpLastDayofMonth,
    dtpFirstDayofYear,
    dtpLastDayofYear,
    dtpDayofMonth,
    dtpDayofWeek,
    dtpToday,
};
inline constexpr int kDatePolicyCount = 10;

enum class TDayPolicy : quint8 { dpNone, dpConst, dpPozitif, dpNegative };
inline constexpr int kDayPolicyCount = 4;

class TRaporTaslakDinamikTarih {
public:
    /// The name of a control of the parameter window, or empty for a restriction row.
    QString ControlName;
    QString ControlClassName;
    /// The criterion's caption when the rule was made; a restriction row whose caption changed is left alone.
    QString Description;
    /// The restriction row, or -1.
    int KisitLbIndx = -1;
    /// For a restriction row: 0 its value or the first bound of a range, 1 the second bound.
    int Tag = 0;

    TDatePolicy DatePolicy() const { return datePolicy_; }
    TDayPolicy DayPolicy() const { return dayPolicy_; }
    int ConstValue() const { return constValue_; }
    /// Another date policy clears the day policy and the constant.
    void SetDatePolicy(TDatePolicy policy);
    /// `dpNone` clears the constant.
    void SetDayPolicy(TDayPolicy policy);
    /// Ignores a negative value; a fixed day is kept within the month or the week.
    void SetConstValue(int value);

    /// The date for `base`. A fixed day that the month lacks raises.
    QDateTime Calculate(const QDateTime& base) const;

    QString Serialize() const;
    static std::unique_ptr<TRaporTaslakDinamikTarih> Deserialize(const QString& text);

    static QString DatePolicyToString(TDatePolicy policy);
    static QString DayPolicyToString(TDayPolicy policy);

private:
    friend class TRaporTaslakDinamikTarihList;
    QJsonObject ToJsonObject() const;
    static std::unique_ptr<TRaporTaslakDinamikTarih> FromJsonObject(const QJsonObject& json);

    TDatePolicy datePolicy_ = TDatePolicy::dtpNone;
    TDayPolicy dayPolicy_ = TDayPolicy::dpNone;
    int constValue_ = 0;
};

/// A draft's rules, stored as {"DINAMIKTARIH": [...]}.
class TRaporTaslakDinamikTarihList {
public:
    std::vector<std::unique_ptr<TRaporTaslakDinamikTarih>> Items;

    TRaporTaslakDinamikTarih& Add();
    QString Serialize() const;
    /// Null for a text that is not such a list.
    static std::unique_ptr<TRaporTaslakDinamikTarihList> Deserialize(const QString& text);
    std::unique_ptr<TRaporTaslakDinamikTarihList> Clone() const;
};

} // namespace tavelmor
