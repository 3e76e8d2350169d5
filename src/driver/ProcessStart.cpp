/*
 * Puts the standard descriptors and signal handling in order, and belongs before any file is
 * opened.
 */
#include "driver/ProcessStart.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "output/InterruptCleanup.h"

namespace kolvan {

void prepareProcess() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // Only EBADF means closed; an open descriptor is left as it is. Going upwards matters, since
    // open returns the lowest free number.
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as the lower ones are open.
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      ::dup2(opened, descriptor);
      ::close(opened);
    }
  }
  for (const int signalNumber : {SIGPIPE, SIGXFSZ}) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    static_cast<void>(::sigaction(signalNumber, &ignore, nullptr));
  }
  installInterruptCleanup();
}

}  // namespace kolvan
