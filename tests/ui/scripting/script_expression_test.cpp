#include "ui/scripting/script_expression.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

QString Worked(const QString& expression)
{
    const Variant value = EvaluateScriptExpression(expression, [](const QString& name) -> Variant {
        if (name.compare("Oran", Qt::CaseInsensitive) == 0)
            return Decimal(18);
        return {};
    });
    if (value.GetType() == Variant::Type::Bool)
        return value.AsBool() ? "True" : "False";
    return value.IsText() ? '"' + value.AsString() + '"' : value.AsDecimal().ToString();
}

TEST(ScriptExpression, WorksOutNumbersTextsAndComparisonsAsVBScriptDoes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1234.56+0", "1234.56"},
        {"0.1+0.2", "0.3"},
        {"100 - 20*3", "40"},
        {"-2^2", "-4"},  // the power binds tighter than negation
        {"2^3^2", "64"}, // left to right
        {"7 \\ 2 + 7 mod 2", "4"},
        {"10/4", "2.5"},
        {"(1+2)*3", "9"},
        {"500-100-150 > 0", "True"},
        {"3 <> 3", "False"},
        {"2 <= 2 and 3 >= 4", "False"},
        {"not (1 = 2) or false", "True"},
        {"\"E\" = \"E\"", "True"},
        {"\"a\"\"b\" & 1.5", "\"a\"b1.5\""},
        {"\"5\" + 1", "6"}, // a text that reads as a number adds
        {"\"ab\" + \"c\"", "\"abc\""},
        {"1 < \"a\"", "True"}, // every text comes after every number
        {"E + 1", "1"},        // an unknown name is Empty
        {"oran * 2", "36"},
        {"iif(500-100 > 0, 500-100-150, 0)", "250"},
        {"IIF(0, 1, \"2+3\")", "5"}, // the chosen branch is worked out again
        {"iif(1=1, iif(2>3, 1, 2), 3)", "2"},
        {"eval(\"4*5\")", "20"},
        {"abs(-3.5) + int(-2.5) + fix(-2.5)", "-1.5"},
        {"round(2.675, 2)", "2.68"}, // decimal, half away from zero
        {"round(-2.5)", "-3"},
    };
    for (const auto& [expression, wanted] : cases)
        EXPECT_EQ(Worked(expression), wanted) << expression;
}

TEST(ScriptExpression, RefusesWhatItCannotReadOrWorkOut)
{
    for (const char* bad : {"", "1 +", "(1", "1 2", "\"open", "1 / 0", "5 mod 0", "nosuch(1)", "iif(1, 2)", "1 # 2",
                            "\"abc\" * 2", "eval(\"eval(\"\"x\"\")\") + 1.2.3"}) {
        EXPECT_THROW(EvaluateScriptExpression(bad), EScriptError) << bad;
    }
    // A text that works itself out again and again ends.
    EXPECT_THROW(EvaluateScriptExpression("iif(1, s, 0)", [](const QString&) -> Variant { return "iif(1, s, 0)"; }),
                 EScriptError);
}

} // namespace
} // namespace tavelmor
