#pragma once

// How the HotSync part writes its files: the database copy and J-Pilot's install list.
// TODO(safe-write): this stands in for the program's one safe-write function and goes
// once that is in storage; every caller already passes a writer of the same shape.

#include <QIODevice>
#include <QString>

#include <functional>

namespace brenmoor {

// Writes path whole or not at all: write runs on the new file's device, which is then
// flushed, checked for a device error and committed over the old file. False (with
// *error set to the reason) when anything failed; the old file is then untouched.
// write returns false to abandon the file; it reports its own failures.
bool WriteHotSyncFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error);

} // namespace brenmoor
