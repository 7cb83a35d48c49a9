// A parameterised test's name from a title: its letters and digits.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

inline std::string TestNameOf(std::string_view title) {
  std::string name;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}
