/*
 * Copies the format to the output character by character and, at the first "%" that starts an
 * acceptable numeric conversion, lets snprintf print the value. The conversion is rebuilt from
 * checked pieces, so snprintf gets a format with exactly one argument of the matching type. For
 * 12.5, "%0.1f %%" gives "12.5 %".
 */
#include "CheckedFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace NS_Widgets {

namespace {
// Longest width or precision taken from a format; keeps the output short.
constexpr int kMaxDigits = 2;

bool isFlag(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(' ') || c == QLatin1Char('#')
        || c == QLatin1Char('0');
}
} // namespace

QString formatChecked(const QString& format, double value)
{
    QString out;
    bool converted = false;
    const int n = static_cast<int>(format.size());
    int i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        // Try to read one conversion: flags, width, precision, letter.
        int j = i + 1;
        QByteArray conversion("%");
        while (j < n && isFlag(format.at(j)) && conversion.size() < 8)
            conversion += format.at(j++).toLatin1();
        int digits = 0;
        while (j < n && format.at(j).isDigit() && format.at(j).unicode() < 128) {
            if (++digits > kMaxDigits)
                break;
            conversion += format.at(j++).toLatin1();
        }
        // A third width digit rejects the conversion: "%123f" comes out unchanged, since the "%"
        // is printed and the rest follows as text.
        bool ok = digits <= kMaxDigits;
        if (ok && j < n && format.at(j) == QLatin1Char('.')) {
            conversion += '.';
            ++j;
            int precision = 0;
            while (j < n && format.at(j).isDigit() && format.at(j).unicode() < 128) {
                if (++precision > kMaxDigits) {
                    ok = false;
                    break;
                }
                conversion += format.at(j++).toLatin1();
            }
        }
        const char letter = ok && j < n ? format.at(j).toLatin1() : '\0';
        const bool floating = letter == 'f' || letter == 'F' || letter == 'e' || letter == 'E' || letter == 'g'
            || letter == 'G';
        const bool integral = letter == 'd' || letter == 'i';
        // The index moves one place, so the characters after the "%" are read again as plain text;
        // after one number, a second "%d" prints as "%d".
        if (converted || !(floating || integral)) {
            // Not a conversion we pass a number to: print the "%" itself.
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // snprintf cuts longer output at 159 characters, so a huge "%f" value cannot overrun the
        // buffer.
        char buffer[160];
        if (floating) {
            conversion += letter;
            std::snprintf(buffer, sizeof buffer, conversion.constData(), value);
        } else {
            // Both integral letters become "d" and the value is cut toward zero, so 2.9 prints 2;
            // NaN prints 0 and 3e9 prints 2147483647.
            conversion += 'd';
            // Bounded first: a number outside int has no defined conversion.
            const double bounded = std::isnan(value) ? 0.0 : std::clamp(value, double(INT_MIN), double(INT_MAX));
            std::snprintf(buffer, sizeof buffer, conversion.constData(), static_cast<int>(bounded));
        }
        out += QString::fromLatin1(buffer);
        converted = true;
        i = j + 1;
    }
    return out;
}

} // namespace NS_Widgets
