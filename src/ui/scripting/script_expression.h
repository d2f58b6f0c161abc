#pragma once

#include "platform/errors.h"
#include "platform/variant.h"

#include <QString>

#include <functional>

namespace tavelmor {

/// A script's expression that cannot be read or worked out; the text says where and why.
class EScriptError : public Exception {
public:
    using Exception::Exception;
};

/// What a name of an expression stands for: null (VBScript's Empty) when the name is unknown.
using ScriptNames = std::function<Variant(const QString& name)>;

/// Works out one VBScript expression. Numbers are `Decimal`, written with "." ("1234.5"); texts stand in double quotes,
/// a doubled one inside; True and False are the truth values. Operators by VBScript's precedence: ^, unary -, * /,
/// \, Mod, + -, &, = <> < > <= >=, Not, And, Or, Xor. Functions: IIf(test, a, b), whose chosen branch is worked out
/// again when it is a text, as VBScript's Eval does; Eval(text); Abs, Int, Fix, Round(x[, places]), CDbl, Len.
/// A name outside these is asked of `names`, and is Empty without them. Empty counts as 0 or "" as its neighbour needs.
/// Raises `EScriptError`.
Variant EvaluateScriptExpression(const QString& text, const ScriptNames& names = {});

/// A value as a condition: a number is true unless it is 0, a text must read as a number or as True or False.
bool ScriptTruth(const Variant& value);

} // namespace tavelmor
