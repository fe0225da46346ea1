/*
 * Turns record values into field texts and field texts back into numbers. The three readers share
 * readNumber, and the Single and 16-bit ones narrow its Double afterwards.
 */
#include "data/checkcontrol.h"

#include "platform/messages.h"
#include "platform/vbnum.h"

namespace CheckControl {
namespace {

double readNumber(const QString& text)
{
    // Val stops at a comma and would read "1,234.5" as 1, so a text that is wholly numeric goes
    // through CDbl.
    return vb::IsNumeric(text) ? vb::CDbl(text) : vb::Val(text);
}

} // namespace

QString FormatValue(double value, double unsetValue, const QString& format)
{
    return value == unsetValue ? QString() : vb::Format(value, format);
}

QString FormatValue(float value, float unsetValue, const QString& format)
{
    return value == unsetValue ? QString() : vb::Format(value, format);
}

QString FormatValue(int16_t value, int16_t unsetValue, const QString& format)
{
    return value == unsetValue ? QString() : vb::Format(value, format);
}

float StrToSng(const QString& text)
{
    // Empty is tested first, because Val would read it as 0, which is a real entry.
    return text.isEmpty() ? vb::kUnsetSingle : vb::CSng(readNumber(text));
}

double StrToDbl(const QString& text)
{
    return text.isEmpty() ? vb::kUnsetDouble : readNumber(text);
}

int16_t StrToInt(const QString& text)
{
    return text.isEmpty() ? vb::kUnsetInt : vb::CInt(readNumber(text));
}

void ShowInputErrMsg(int16_t kind, const QString& itemName)
{
    if (kind != 0)
        return;
    msg::MsgBox(msg::NotEntered(itemName),
                msg::vbInformation + msg::vbOKOnly, msg::appTitle());
}

} // namespace CheckControl
