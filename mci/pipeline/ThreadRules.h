// Which thread owns what in the media layer, and the order in which locks may be taken. No code;
// the rules every file of the layer keeps.
//
// Threads
// - The requesting thread (a program's GUI thread): every mciSendCommandA, so every device's
//   request side, the device table and the time formats. It never waits on the sound server or a
//   drive: it posts to workers and reads snapshots.
// - One worker per open device's transport (StreamWorker): the runs, the source (positioned and read
//   only there), the ring's writing side and the output's whole life (acquire, start, finish, stop,
//   abandon). It ends on its own after the transport quit, and may outlive the device. Until it has
//   an output, its first run starts a chooser thread that acquires one (loads the output's module,
//   connects) while the source gets ready, and hands it over; the worker waits for it.
// - The output's own thread: libpulse's one mainloop thread of the process (PulseConnection), or
//   SDL's audio thread. It reads the ring and publishes the frames played (PlayedClock, or SDL's
//   atomic count); it never waits on a disk, a drive or a lock held by the requesting thread.
// - Per CD audio device, a DiscLoader thread (tables of contents, CD-TEXT) and, for a real drive, a
//   DrivePoller thread (status ioctls, tray moves). A SoundFont loader while one loads.
// The layer's own threads are named for profiles and debuggers (ThreadName.h): mci-worker,
// mci-output (the chooser), mci-disc, mci-drive; libpulse's is threaded-ml.
//
// What the requesting thread reads
// - A device's snapshot: its mode, position, length, current track and last run's error, from the
//   worker's fields under the worker's lock (which nobody holds while calling into an output, a
//   source or a drive) and the output's published count (atomics). MCI_STATUS reads nothing else.
// - A change is told through the notification descriptor (Notifications.h), never by being asked.
//
// Locks, in the only order they may nest (each may be taken alone)
//   device (CdAudioDevice) -> worker (StreamWorker) -> notification queue
//   output (PulseConnection's lock, SDL's lock) -> worker's lock only through the wake callback,
//   which takes nothing else
// A worker never holds its lock while calling the output or the source; the requesting thread never
// takes an output's lock.
//
// Statics
// Anything static that a thread which ends on its own can reach (the shared sound-server connection,
// the notification queue, SDL's lock, the virtual trays, loaded modules) is created on first use and
// never destroyed: `static T* const x = new T;`, so that a worker still ending at exit finds it alive.
#pragma once
