#include "platform/switches.h"

#include "platform/turkish_text.h"

namespace tavelmor {

qsizetype IndexOfSwitch(const QStringList& arguments, const QString& name)
{
    const QString wanted = AsciiUpper(name.trimmed());
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = AsciiUpper(arguments[i].trimmed());
        if (argument == wanted || argument == u'/' + wanted || argument == u'-' + wanted)
            return i;
    }
    return -1;
}

} // namespace tavelmor
