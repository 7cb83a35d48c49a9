// SourceLocation: where a line stands in the code, for every compiler the
// project builds with. It is std::source_location where the standard library
// has it; clang 14 cannot compile the standard library's own (it lacks the
// builtin behind it), so there it is a type of the program's own made of the
// older builtins, with the same members.
#pragma once

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>

using SourceLocation = std::source_location;

#else
#include <cstdint>

struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          uint_least32_t line = __builtin_LINE(),
                                          uint_least32_t column = __builtin_COLUMN()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.function_ = function;
    where.line_ = line;
    where.column_ = column;
    return where;
  }
  constexpr SourceLocation() noexcept = default;
  constexpr uint_least32_t line() const noexcept { return line_; }
  constexpr uint_least32_t column() const noexcept { return column_; }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  uint_least32_t line_ = 0;
  uint_least32_t column_ = 0;
};

#endif
