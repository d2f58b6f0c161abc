// Text as people type it and files hold it: numbers, dates, times, the masks of a report's columns, and bytes of
// either text encoding. Whatever the text, a reader answers or refuses; a refusal in words is an exception of ours.

#include "../tolerate.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/variant.h"

#include <cstddef>
#include <cstdint>

using namespace tavelmor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = DecodeText(bytes);
    (void)Decimal::Parse(bytes);
    (void)Decimal::Parse(QStringView(text));
    (void)ParseNumber(text);
    (void)ParseDate(text);
    (void)ParseTime(text);
    (void)ParseDateTime(text);
    const Variant typed(text);
    Tolerate([&] { (void)typed.AsDecimal(); });
    Tolerate([&] { (void)typed.AsInteger(); });
    Tolerate([&] { (void)typed.AsDouble(); });
    Tolerate([&] { (void)typed.AsDate(); });
    Tolerate([&] { (void)typed.AsDateTime(); });
    Tolerate([&] { (void)typed.AsTime(); });
    // The same text as a mask, of a number and of a date.
    Tolerate([&] { (void)FormatFloat(text, -1234.5_d); });
    Tolerate([&] { (void)FormatDateTime(text, QDateTime(QDate(2025, 12, 31), QTime(14, 30, 5))); });
    (void)TurkishUpper(text);
    (void)TurkishToAscii(text);
    (void)EncodeText(text, TextEncoding::Windows1254);
    (void)InLatin5(text);
    return 0;
}
