// Number formatting for labels and readouts, written to give the texts the
// Windows C runtime gave (three-digit exponents in the general form, the
// fixed-point digit conversion with its decimal-point position), and the
// range helpers of logarithmic axes.
#include "chart_internal.h"

#include <readout_number.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

char g_buffer[512];

const char* Store(const std::string& text) {
  snprintf(g_buffer, sizeof g_buffer, "%s", text.c_str());
  return g_buffer;
}

// The digits of |value| with `decimals` decimals, leading zeros removed, and
// the position of the decimal point relative to the first digit.
struct FixedDigits {
  std::string digits;
  int point = 0;
};

FixedDigits FixedConversion(double value, int decimals) {
  if (decimals > 340) decimals = 340;
  // At most 309 integer digits, the point and 340 decimals.
  char buffer[700];
  snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
  std::string text = buffer;
  size_t dot = text.find('.');
  int integerDigits = static_cast<int>(dot == std::string::npos ? text.size() : dot);
  std::string all = dot == std::string::npos ? text : text.substr(0, dot) + text.substr(dot + 1);
  size_t firstNonZero = all.find_first_not_of('0');
  FixedDigits result;
  if (firstNonZero == std::string::npos) {
    result.point = -decimals;
    return result;
  }
  result.digits = all.substr(firstNonZero);
  result.point = integerDigits - static_cast<int>(firstNonZero);
  return result;
}

// The general form with `precision` significant digits, as the Windows C
// runtime printed it: trailing zeros dropped, exponents with a sign and at
// least three digits.
std::string GeneralForm(double value, int precision) {
  if (precision <= 0) precision = 1;
  if (precision > 40) precision = 40;
  char sci[80];
  snprintf(sci, sizeof sci, "%.*e", precision - 1, std::fabs(value));
  std::string digits;
  const char* p = sci;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exponent = *p == 'e' ? atoi(p + 1) : 0;
  std::string out;
  if (value < 0) out.push_back('-');
  auto trimmedFraction = [](std::string fraction) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction;
  };
  if (exponent < -4 || exponent >= precision) {
    out += digits.substr(0, 1);
    std::string fraction = trimmedFraction(digits.substr(1));
    if (!fraction.empty()) out += "." + fraction;
    char exp[16];
    snprintf(exp, sizeof exp, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  } else if (exponent >= 0) {
    out += digits.substr(0, static_cast<size_t>(exponent) + 1);
    std::string fraction = trimmedFraction(digits.substr(static_cast<size_t>(exponent) + 1));
    if (!fraction.empty()) out += "." + fraction;
  } else {
    std::string fraction = trimmedFraction(std::string(static_cast<size_t>(-exponent - 1), '0') + digits);
    out += "0";
    if (!fraction.empty()) out += "." + fraction;
  }
  return out;
}

}  // namespace

const char* ftoa(double value, int precision, int format) {
  if (value == 0.0) return "0";
  if (std::isnan(value)) return Store("nan");
  if (std::isinf(value)) return Store(value < 0 ? "-inf" : "inf");
  std::string out;
  if (format == 4) {
    out = GeneralForm(value, precision);
    if (!out.empty() && out.back() == '.') out.pop_back();
    size_t e = out.find('e');
    if (e != std::string::npos) {
      if (e > 0 && out[e - 1] == '.') {
        out.erase(e - 1, 1);
        --e;
      }
      size_t digit = e + 1;
      if (digit < out.size() && (out[digit] == '+' || out[digit] == '-')) ++digit;
      if (digit < out.size() && out[digit] == '0') out.erase(digit, 1);
    }
  } else {
    bool exponential = format == 1 || format == 3;
    int decimals = precision;
    if (exponential) {
      decimals = precision + static_cast<int>(std::floor(std::log10(9.99 / std::fabs(value))));
      if (decimals < 0) decimals = 0;
    }
    if (decimals < 0) decimals = 0;
    FixedDigits fixed = FixedConversion(value, decimals);
    const std::string& d = fixed.digits;
    auto digitAt = [&](size_t i) { return i < d.size() ? d[i] : '0'; };
    // A value that rounds to zero reads "0.0", without a sign.
    if (value < 0 && !(!exponential && readout::RoundsToZero(value, decimals))) out.push_back('-');
    if (!exponential) {
      if (fixed.point >= 1) {
        for (int i = 0; i < fixed.point; ++i) out += digitAt(static_cast<size_t>(i));
        if (precision > 0) out += '.';
        if (d.size() > static_cast<size_t>(fixed.point)) out += d.substr(static_cast<size_t>(fixed.point));
      } else {
        out += "0";
        if (-fixed.point <= decimals) {
          out += '.';
          out += std::string(static_cast<size_t>(-fixed.point), '0');
          out += d;
        }
      }
    } else {
      out += digitAt(0);
      if (precision > 0) {
        out += '.';
        for (int i = 1; i <= precision; ++i) out += digitAt(static_cast<size_t>(i));
      }
      int exponent = fixed.point - 1;
      if (format == 1) {
        out += "x10" + std::to_string(exponent);
      } else {
        out += "e";
        if (fixed.point > 0) out += "+";
        out += std::to_string(exponent);
      }
    }
  }
  if (out == "-0") return "0";
  return Store(out);
}

void ScaleLog(double* a, double* b) {
  double larger = *a > *b ? *a : *b;
  if (!(larger > 0.0)) {
    *a = 0.0;
    *b = 0.0;
    return;
  }
  double& smaller = *a > *b ? *b : *a;
  if (smaller < 1.0) smaller = 1.0;
}

double Convert12(double a1, double a2, double b1, double b2, double v) {
  return (v - a1) / (a2 - a1) * (b2 - b1) + b1;
}
