/*
 * Builds the list once, on the first call, and hands every caller the same constant list, whose
 * reference stays good until the program ends.
 */
#include "support/hostile_texts.h"

namespace tavelmor {

const QStringList& HostileTexts()
{
    static const QStringList texts{
        "'; DROP TABLE TBLMUPLAN; --",
        "\"çift\" 'tek' `ters`",
        "%_\\",
        "$1",
        "<script>alert(1)</script>",
        "ĞÜŞİÖÇğüşıöç",
        "99999999999999999999999999",
        "-99999999999999999999999999",
        "-0,01",
        "1e308",
        "NaN",
        QString(10000, u'x'),
    };
    return texts;
}

} // namespace tavelmor
