#include "core/lib/text_checks.h"

#include "core/lib/conversions.h"

#include <algorithm>

namespace tavelmor::TTavUtilsOprLib {

bool AtLeastOneNumeric(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar each) { return each >= u'0' && each <= u'9'; });
}

bool IsOnlyLetter(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar each) { return each.unicode() < 0x80 && each.isLetter(); });
}

bool IsOnlyNumeric(const QString& text)
{
    return DataCheck::IsFloat(text);
}

} // namespace tavelmor::TTavUtilsOprLib
