/*
 * Finds the message for an enumerator of a parameter definition, builds the key of a grid cell,
 * and converts between value type names and parameter data types. The message functions index
 * fixed tables by the enumerator's number. The functions keep no changing state and do not call
 * one another.
 */
#include "declarations/framework/parameters/field_parameter.h"

namespace tavelmor {

namespace msg {
constexpr Message SabitDeger{-2126};
constexpr Message Script{-2472};
constexpr Message HesapKodu{-2655};
constexpr Message SqlSorgusu{-4417};

constexpr Message Aylik{749};
constexpr Message Yillik{2293};
constexpr Message GecenAy{3170};
constexpr Message GecenAyaKadarDevir{3171};
constexpr Message GecenYilDevir{3172};

constexpr Message Bakiye{647};
constexpr Message BorcTutari{2143};
constexpr Message AlacakTutari{1379};
constexpr Message BorcBakiye{645};
constexpr Message AlacakBakiye{646};
} // namespace msg

Message TanimTipMesaji(TBynTanimTip kind)
{
    // The index is not checked, so the entries must stand in the order of the enumerators' values,
    // and a new enumerator needs its entry here.
    static constexpr Message texts[] = {msg::SabitDeger, msg::Script, msg::HesapKodu, msg::SqlSorgusu};
    return texts[static_cast<int>(kind)];
}

Message DonemMesaji(TBynDonem period)
{
    static constexpr Message texts[] = {msg::Aylik, msg::Yillik, msg::GecenAy, msg::GecenAyaKadarDevir,
                                        msg::GecenYilDevir};
    return texts[static_cast<int>(period)];
}

Message BakiyeTipMesaji(TBynBakiyeTip kind)
{
    static constexpr Message texts[] = {msg::Bakiye, msg::BorcTutari, msg::AlacakTutari, msg::BorcBakiye,
                                        msg::AlacakBakiye};
    return texts[static_cast<int>(kind)];
}

// Record and column are counted from 0 but written from 1: grid "G", record 0, column 2 gives
// "G#1#3".
QString GetGridCellParamKey(const QString& gridName, int record, int column)
{
    return gridName + "#" + QString::number(record + 1) + "#" + QString::number(column + 1);
}

// Names match exactly, letter case included; an unlisted one, such as "float", counts as a string.
TPrmTanimDataType GetPrmTanimDataType(const QString& valueTypeName)
{
    if (valueTypeName == "Float")
        return TPrmTanimDataType::ptdtDouble;
    if (valueTypeName == "Integer" || valueTypeName == "LargeInt" || valueTypeName == "SmallInt" ||
        valueTypeName == "Word")
        return TPrmTanimDataType::ptdtInteger;
    if (valueTypeName == "DateTime")
        return TPrmTanimDataType::ptdtDateTime;
    return TPrmTanimDataType::ptdtString;
}

// Not a full inverse of `GetPrmTanimDataType`: "LargeInt" comes back as "Integer".
QString ColumnTypeName(TPrmTanimDataType type)
{
    switch (type) {
    case TPrmTanimDataType::ptdtString: return "String";
    case TPrmTanimDataType::ptdtInteger: return "Integer";
    case TPrmTanimDataType::ptdtDouble: return "Float";
    default: return "DateTime";
    }
}

} // namespace tavelmor
