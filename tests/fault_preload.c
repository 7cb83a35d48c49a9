/* A library preloaded into the dupezap binary by the fault tests: it counts
 * the program's calls of openat, fstatat, statx, fstat, getdents64 and
 * openat2 (both through syscall), unlinkat, flock, read, write, renameat2
 * and linkat, and makes a
 * chosen call fail with a chosen errno. It is set up by environment
 * variables:
 *   DUPEZAP_FAULT_CALL    the call to fail (openat, fstatat, statx, fstat,
 *                         getdents64, openat2, unlinkat, flock, read,
 *                         write, renameat2, linkat)
 *   DUPEZAP_FAULT_AT      which call of it fails, counted from 1
 *   DUPEZAP_FAULT_ERRNO   the errno, by name (EIO, ENOSPC, ...) or number
 *   DUPEZAP_FAULT_STICKY  when set, every later call of it fails as well
 *   DUPEZAP_FAULT_FD      when set, only read and write calls on this
 *                         descriptor are counted and failed
 * Reads of the kernel's own tables (under /proc and /sys: the mount table,
 * which the program may do without) are neither counted nor failed.
 *   DUPEZAP_FAULT_LOG     a file that gets one line per removal that
 *                         succeeded ("unlink NAME") and one for the fault
 *                         ("fault CALL K"), in order
 *   DUPEZAP_FAULT_COUNTS  a file that gets, at exit, one line "CALL COUNT"
 *                         per call
 *   DUPEZAP_STOP_SIGNAL   a signal number: writes to a pipe are passed on
 *                         PIPE_BUF bytes at most (a short write, as a pipe
 *                         may give), so that one waits only when the pipe
 *                         is full; the first write that finds it full raises
 *                         the signal just before it is passed on, as if it
 *                         came between the program's last look at its stop
 *                         requests and the write; logged as "signal N"
 *   DUPEZAP_STOP_NONBLOCKING  when set, the program's standard output is
 *                         made non-blocking as it starts
 *   DUPEZAP_FAULT_SWAP    a file that, right after the first linkat that
 *                         succeeds, is renamed over the name just linked
 *                         from, as another program swapping files would
 * It is built without sanitizers: it must not come before their runtime. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum Call {
  kOpenat,
  kFstatat,
  kStatx,
  kFstat,
  kGetdents64,
  kOpenat2,
  kUnlinkat,
  kFlock,
  kRead,
  kWrite,
  kRenameat2,
  kLinkat,
  kCalls
};

static const char* const kNames[kCalls] = {"openat",     "fstatat", "statx",     "fstat",
                                           "getdents64", "openat2", "unlinkat",  "flock",
                                           "read",       "write",   "renameat2", "linkat"};

static long counts[kCalls];
static int chosen = -1;
static long fail_at;
static int fail_errno;
static int sticky;
static int only_fd = -1;
static int log_fd = -1;
static int stop_signal;
static int stop_signal_sent;
static int set_up;
static const char* swap_in;

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_read)(int, void*, size_t);
static int (*real_openat)(int, const char*, int, ...);
static int (*real_fstatat)(int, const char*, struct stat*, int);
static int (*real_statx)(int, const char*, int, unsigned int, struct statx*);
static int (*real_fstat)(int, struct stat*);
static int (*real_unlinkat)(int, const char*, int);
static int (*real_flock)(int, int);
static long (*real_syscall)(long, ...);
static int (*real_renameat2)(int, const char*, int, const char*, unsigned int);
static int (*real_linkat)(int, const char*, int, const char*, int);

static int ErrnoByName(const char* text) {
  static const struct {
    const char* name;
    int value;
  } kErrnos[] = {{"EIO", EIO},
                 {"ENOSPC", ENOSPC},
                 {"EPIPE", EPIPE},
                 {"EACCES", EACCES},
                 {"EPERM", EPERM},
                 {"EROFS", EROFS},
                 {"ENOMEDIUM", ENOMEDIUM},
                 {"EMEDIUMTYPE", EMEDIUMTYPE},
                 {"ENXIO", ENXIO},
                 {"ENODEV", ENODEV},
                 {"EBUSY", EBUSY},
                 {"ENOENT", ENOENT},
                 {"ETXTBSY", ETXTBSY},
                 {"EMFILE", EMFILE},
                 {"ENOMEM", ENOMEM},
                 {"EBADF", EBADF},
                 {"EFBIG", EFBIG},
                 {"EDQUOT", EDQUOT},
                 {"ENOLCK", ENOLCK},
                 {"EWOULDBLOCK", EWOULDBLOCK},
                 {"EINTR", EINTR},
                 {"EXDEV", EXDEV},
                 {"ELOOP", ELOOP}};
  for (size_t i = 0; i < sizeof kErrnos / sizeof kErrnos[0]; ++i) {
    if (strcmp(kErrnos[i].name, text) == 0) return kErrnos[i].value;
  }
  /* A name this table lacks would fail the call with errno 0, which no
   * kernel gives: the test is wrong, not the program. */
  char* end;
  const long number = strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || number <= 0) {
    fprintf(stderr, "fault_preload: no errno %s\n", text);
    abort();
  }
  return (int)number;
}

static void SetUp(void) {
  if (set_up) return;
  set_up = 1;
  real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  real_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  real_openat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
  real_fstatat = (int (*)(int, const char*, struct stat*, int))dlsym(RTLD_NEXT, "fstatat");
  real_statx =
      (int (*)(int, const char*, int, unsigned int, struct statx*))dlsym(RTLD_NEXT, "statx");
  real_fstat = (int (*)(int, struct stat*))dlsym(RTLD_NEXT, "fstat");
  real_unlinkat = (int (*)(int, const char*, int))dlsym(RTLD_NEXT, "unlinkat");
  real_flock = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
  real_syscall = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
  real_renameat2 =
      (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  real_linkat = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
  const char* call = getenv("DUPEZAP_FAULT_CALL");
  for (int i = 0; call && i < kCalls; ++i) {
    if (strcmp(call, kNames[i]) == 0) chosen = i;
  }
  const char* at = getenv("DUPEZAP_FAULT_AT");
  fail_at = at ? atol(at) : 0;
  const char* number = getenv("DUPEZAP_FAULT_ERRNO");
  fail_errno = number ? ErrnoByName(number) : EIO;
  sticky = getenv("DUPEZAP_FAULT_STICKY") != NULL;
  const char* fd = getenv("DUPEZAP_FAULT_FD");
  if (fd) only_fd = atoi(fd);
  const char* stop = getenv("DUPEZAP_STOP_SIGNAL");
  stop_signal = stop ? atoi(stop) : 0;
  swap_in = getenv("DUPEZAP_FAULT_SWAP");
  const char* log = getenv("DUPEZAP_FAULT_LOG");
  if (log) log_fd = real_openat(AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  /* The log must not take a descriptor that the program expects closed. */
  if (log_fd >= 0 && log_fd < 10) {
    int moved = fcntl(log_fd, F_DUPFD_CLOEXEC, 100);
    close(log_fd);
    log_fd = moved;
  }
}

static void Log(const char* what, const char* detail) {
  if (log_fd < 0) return;
  char line[512];
  int length = snprintf(line, sizeof line, "%s %s\n", what, detail);
  if (length > 0)
    real_write(log_fd, line, (size_t)length < sizeof line ? (size_t)length : sizeof line - 1);
}

/* Whether `fd` is open on a file of /proc or /sys. */
static int OnKernelTable(int fd) {
  char link[64];
  char path[16] = {0};
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  if (readlink(link, path, sizeof path - 1) < 0) return 0;
  return strncmp(path, "/proc/", 6) == 0 || strncmp(path, "/sys/", 5) == 0;
}

/* Counts a call; nonzero when it must fail (errno is then set). */
static int Fails(enum Call call, int fd) {
  SetUp();
  if ((call == kRead || call == kWrite) && only_fd >= 0 && fd != only_fd) return 0;
  if (call == kRead && OnKernelTable(fd)) return 0;
  const long count = ++counts[call];
  if ((int)call != chosen || fail_at <= 0) return 0;
  if (count != fail_at && !(sticky && count > fail_at)) return 0;
  if (count == fail_at) {
    char detail[64];
    snprintf(detail, sizeof detail, "%s %ld", kNames[call], count);
    Log("fault", detail);
  }
  errno = fail_errno;
  return 1;
}

__attribute__((destructor)) static void WriteCounts(void) {
  const char* path = getenv("DUPEZAP_FAULT_COUNTS");
  if (!path) return;
  SetUp();
  int fd = real_openat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (int i = 0; i < kCalls; ++i) {
    char line[64];
    int length = snprintf(line, sizeof line, "%s %ld\n", kNames[i], counts[i]);
    real_write(fd, line, (size_t)length);
  }
  close(fd);
}

__attribute__((constructor)) static void MakeOutputNonBlocking(void) {
  if (!getenv("DUPEZAP_STOP_NONBLOCKING")) return;
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags != -1) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
}

/* Cuts a write to a pipe to PIPE_BUF bytes and raises the stop signal, once,
 * before a write that finds the pipe full. */
static size_t StopBeforeFullWrite(int fd, size_t size) {
  if (stop_signal <= 0) return size;
  struct stat status;
  if (real_fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return size;
  if (size > PIPE_BUF) size = PIPE_BUF;
  struct pollfd room = {fd, POLLOUT, 0};
  if (stop_signal_sent || poll(&room, 1, 0) != 0) return size;
  stop_signal_sent = 1;
  char detail[16];
  snprintf(detail, sizeof detail, "%d", stop_signal);
  Log("signal", detail);
  raise(stop_signal);
  return size;
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (Fails(kWrite, fd)) return -1;
  return real_write(fd, buffer, StopBeforeFullWrite(fd, size));
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (Fails(kRead, fd)) return -1;
  return real_read(fd, buffer, size);
}

int openat(int at, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = (mode_t)va_arg(arguments, int);
    va_end(arguments);
  }
  if (Fails(kOpenat, -1)) return -1;
  return real_openat(at, path, flags, mode);
}

int fstatat(int at, const char* path, struct stat* status, int flags) {
  if (Fails(kFstatat, -1)) return -1;
  return real_fstatat(at, path, status, flags);
}

int statx(int at, const char* path, int flags, unsigned int mask, struct statx* status) {
  if (Fails(kStatx, -1)) return -1;
  return real_statx(at, path, flags, mask, status);
}

int fstat(int fd, struct stat* status) {
  if (Fails(kFstat, fd)) return -1;
  return real_fstat(fd, status);
}

int unlinkat(int at, const char* path, int flags) {
  if (Fails(kUnlinkat, -1)) return -1;
  const int result = real_unlinkat(at, path, flags);
  if (result == 0) Log("unlink", path);
  return result;
}

int flock(int fd, int operation) {
  if (Fails(kFlock, fd)) return -1;
  return real_flock(fd, operation);
}

long syscall(long number, ...) {
  va_list arguments;
  va_start(arguments, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(arguments, long);
  va_end(arguments);
  SetUp();
  if (number == SYS_getdents64 && Fails(kGetdents64, (int)a[0])) return -1;
  if (number == SYS_openat2 && Fails(kOpenat2, -1)) return -1;
  return real_syscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

int renameat2(int from, const char* old_name, int to, const char* new_name, unsigned int flags) {
  if (Fails(kRenameat2, -1)) return -1;
  return real_renameat2(from, old_name, to, new_name, flags);
}

int linkat(int from, const char* old_name, int to, const char* new_name, int flags) {
  if (Fails(kLinkat, -1)) return -1;
  const int result = real_linkat(from, old_name, to, new_name, flags);
  if (result == 0 && swap_in) {
    const int saved = errno;
    if (real_renameat2(AT_FDCWD, swap_in, from, old_name, 0) == 0) Log("swap", old_name);
    swap_in = NULL;
    errno = saved;
  }
  return result;
}
