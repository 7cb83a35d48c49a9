#include "bench/bench_names.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace {

constexpr std::string_view kPlain =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kAccents[] = {"\xc3\xa9", "\xc3\xbc"};  // é, ü
constexpr size_t kLongestName = 40;

// splitmix64: the same sequence on every platform and library.
class Random {
 public:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  size_t Below(size_t bound) { return static_cast<size_t>(Next() % bound); }

 private:
  uint64_t state_ = 0x44757065Ull;
};

// One name of `length` characters; one in twenty holds a dot inside it, one
// in twenty an accented letter.
std::string RandomName(Random& random) {
  const size_t length = 1 + random.Below(kLongestName);
  const size_t kind = random.Below(20);
  const size_t dot_at = (kind == 0 && length >= 3) ? 1 + random.Below(length - 2) : 0;
  const size_t accent_at = kind == 1 ? random.Below(length) : length;
  std::string name;
  for (size_t i = 0; i < length; ++i) {
    if (i == dot_at && dot_at != 0) {
      name += '.';
    } else if (i == accent_at) {
      name += kAccents[random.Below(2)];
    } else {
      name += kPlain[random.Below(kPlain.size())];
    }
  }
  return name;
}

std::string FoldCase(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// `name` with the case of every ASCII letter flipped; nothing when it has
// no ASCII letter.
std::optional<std::string> CaseTwin(std::string name) {
  bool changed = false;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
      changed = true;
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
      changed = true;
    }
  }
  if (!changed) return std::nullopt;
  return name;
}

// Names no two of which differ in letter case alone.
class FreshNames {
 public:
  std::string Next() {
    for (;;) {
      std::string name = RandomName(random_);
      if (taken_.insert(FoldCase(name)).second) return name;
    }
  }

 private:
  Random random_;
  std::unordered_set<std::string> taken_;
};

}  // namespace

BenchNames MakeBenchNames(size_t count) {
  FreshNames fresh;
  BenchNames names;
  const size_t shared = count / 2;
  for (size_t i = 0; i < shared; ++i) names.shared.push_back(fresh.Next());
  names.reference = names.shared;
  names.deletion = names.shared;
  for (size_t i = shared; i < count; ++i) {
    const std::string reference_only = fresh.Next();
    names.reference.push_back(reference_only);
    std::optional<std::string> twin;
    if (i % 10 == 0) twin = CaseTwin(reference_only);
    names.deletion.push_back(twin ? *twin : fresh.Next());
  }
  return names;
}
