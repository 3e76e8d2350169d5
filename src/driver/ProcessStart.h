#pragma once
// What the program settles about its process before anything else:
// - descriptors 0, 1 and 2 that the caller left closed are opened on /dev/null,
//   so that no file of the run becomes standard error and receives messages;
// - SIGPIPE and SIGXFSZ are ignored: a write to a pipe without a reader or past
//   the file size limit fails (EPIPE, EFBIG) like any other failed write, and the
//   run ends with a message and exit status 2, its temporary files removed;
// - SIGINT, SIGTERM and SIGHUP remove the temporary files of unfinished outputs
//   (installInterruptCleanup).
namespace kolvan {

void prepareProcess();

}  // namespace kolvan
