/*
 * Counts and hashes names, and writes and reads back the two files that describe a tree. Names
 * from a list and names read off the disk go through the same Add, so their digests can be
 * compared whatever order each source gives. The record is bare numbers without labels, so the
 * writer and the reader must keep the same field order.
 */
#include "bench/tree_record.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// FNV-1a, then a final mix so that sums of close names spread.
uint64_t NameHash(const char* name, size_t length) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < length; ++i) {
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed, and
    // the same name would hash differently from one platform to another.
    hash = (hash ^ static_cast<unsigned char>(name[i])) * 0x100000001b3ULL;
  }
  hash = (hash ^ (hash >> 31)) * 0x94d049bb133111ebULL;
  return hash ^ (hash >> 29);
}

std::string RecordPath(const std::string& root) { return root + "/TREE"; }
std::string SharedPath(const std::string& root) { return root + "/SHARED"; }

std::ostream& operator<<(std::ostream& out, const NameDigest& digest) {
  return out << digest.count << ' ' << digest.sum;
}

std::istream& operator>>(std::istream& in, NameDigest& digest) {
  return in >> digest.count >> digest.sum;
}

}  // namespace

void NameDigest::Add(const char* name, size_t length) {
  ++count;
  // Unsigned addition commutes and wraps without error, which makes the sum independent of order;
  // a name added twice counts twice.
  sum += NameHash(name, length);
}

NameDigest DigestOf(const std::vector<std::string>& names) {
  NameDigest digest;
  for (const std::string& name : names) digest.Add(name.data(), name.size());
  return digest;
}

NameDigest DigestOfDirectory(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    throw std::runtime_error("cannot read " + directory + ": " + std::strerror(errno));
  }
  NameDigest digest;
  while (dirent* entry = readdir(dir)) {
    // The type test also leaves out "." and "..", which are directories.
    if (entry->d_type == DT_REG) digest.Add(entry->d_name, std::strlen(entry->d_name));
  }
  closedir(dir);
  return digest;
}

void WriteTreeRecord(const std::string& root, const TreeRecord& record,
                     const std::vector<std::string>& shared) {
  std::ofstream out(RecordPath(root));
  out << record.files << '\n'
      << record.reference << '\n'
      << record.deletion << '\n'
      << record.left << '\n'
      << record.shared << '\n';
  std::ofstream names(SharedPath(root), std::ios::binary);
  for (const std::string& name : shared) names << name << '\n';
  if (!out || !names) throw std::runtime_error("cannot write the record of " + root);
}

TreeRecord ReadTreeRecord(const std::string& root) {
  std::ifstream in(RecordPath(root));
  TreeRecord record;
  in >> record.files >> record.reference >> record.deletion >> record.left >> record.shared;
  // A missing file and a short or malformed one both end here: once one read fails, the later ones
  // do nothing and the stream stays failed.
  if (!in) throw std::runtime_error("no tree record in " + root + " (make_tree ROOT N all)");
  return record;
}

std::vector<std::string> ReadSharedNames(const std::string& root) {
  std::ifstream in(SharedPath(root), std::ios::binary);
  if (!in) throw std::runtime_error("no list of shared names in " + root);
  std::vector<std::string> names;
  // getline clears `name` before filling it, so the string can be used again after the move.
  for (std::string name; std::getline(in, name);) names.push_back(std::move(name));
  return names;
}
