/*
** A wall clock that starts at one instant in every process and moves on by 10 ms at each
** reading, loaded into the office day by tools/office-day-compare (LD_PRELOAD): two builds
** that read the clock alike then print the same times and store the same time keys, so
** their PDFs and tables can be compared byte for byte. The monotonic clock, which waits
** measure, runs on as it is.
*/
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stddef.h>
#include <sys/time.h>
#include <time.h>

static const time_t kStart = 1797152400; /* 2026-12-13 09:00:00 UTC */
static atomic_long readings;

static void NextReading(struct timespec* ts) {
  long n = atomic_fetch_add(&readings, 1);
  ts->tv_sec = kStart + n / 100;
  ts->tv_nsec = (n % 100) * 10000000L;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  static int (*real)(clockid_t, struct timespec*);
  if (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE) {
    NextReading(ts);
    return 0;
  }
  if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
  return real(id, ts);
}

int gettimeofday(struct timeval* tv, void* zone) {
  struct timespec ts;
  (void)zone;
  NextReading(&ts);
  if (tv) {
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
  }
  return 0;
}

time_t time(time_t* t) {
  struct timespec ts;
  NextReading(&ts);
  if (t) *t = ts.tv_sec;
  return ts.tv_sec;
}
